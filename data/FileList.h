#pragma once
// Every data file of the dictionary, in one list.
#include <string_view>
#include <vector>

#include "platform/engine/Declaration.h"

namespace kvt {

const std::vector<const FileDecl*>& allFileDecls();
// By label, without regard to case; nullptr when there is no such file.
const FileDecl* findFileDecl(std::string_view label);

} // namespace kvt

#pragma once
// Fields bound by label ("PAY:EMPLOYEE_NO", "EMP:Notes") so that run-time expressions such as
// report filters can name them. One registry per thread, as the buffers it points into.
#include <string>
#include <string_view>

#include "platform/engine/DataFile.h"

namespace kvt {

struct BoundField {
    DataFile* file = nullptr;
    const FieldDecl* field = nullptr;  // nullptr for a memo
    int memo = -1;                     // memo index when the binding is a memo
};

void bindFileFields(DataFile& file);
void unbindAllFields();

} // namespace kvt

#pragma once
// The program's one error manager; every window and report reports through it.
#include "platform/ui/ErrorManager.h"

namespace kvt {

extern ErrorManager ProgramErrors;

} // namespace kvt

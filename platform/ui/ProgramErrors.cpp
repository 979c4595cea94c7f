#include "platform/ui/ProgramErrors.h"

namespace kvt {

// Holds no data of its own (all of it is per thread), so it is usable from the first moment of
// the process to the last, whatever the order in which other globals are built.
ErrorManager ProgramErrors;

} // namespace kvt

#include "data/ProgramSettings.h"

namespace kvt {

SettingsFile ProgramSettings;

} // namespace kvt

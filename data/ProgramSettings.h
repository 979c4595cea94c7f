#pragma once
// The program's settings object on ".\KVTAPP.INI"; the print previews keep their settings there.
#include "platform/ini/SettingsFile.h"

namespace kvt {

extern SettingsFile ProgramSettings;

} // namespace kvt

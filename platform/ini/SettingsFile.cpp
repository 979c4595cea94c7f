/*
 * Holds at most one IniFile, made by open() and dropped by close(); while none is open, get()
 * returns the default, put() returns false and fileName() is empty. Opening again replaces the
 * file held.
 */
#include "platform/ini/SettingsFile.h"

namespace kvt {

void SettingsFile::open(std::string windowsPath)
{
    file_.emplace(std::move(windowsPath));
}

void SettingsFile::close()
{
    file_.reset();
}

std::string SettingsFile::fileName() const
{
    return file_ ? file_->windowsPath() : std::string();
}

std::string SettingsFile::get(std::string_view section, std::string_view entry,
                              std::string_view defaultValue) const
{
    return file_ ? file_->get(section, entry, defaultValue) : std::string(defaultValue);
}

bool SettingsFile::put(std::string_view section, std::string_view entry, std::string_view value)
{
    return file_ && file_->put(section, entry, value);
}

} // namespace kvt

#pragma once
// A settings file the program keeps open for its whole run (the program's own ".\KVTAPP.INI"):
// windows and print previews read and write their settings there by section and entry.
// Closed, it reads every entry as its default and writes nothing.
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini/IniFile.h"

namespace kvt {

class SettingsFile {
public:
    SettingsFile() = default;

    void open(std::string windowsPath);
    void close();
    bool isOpen() const { return file_.has_value(); }
    // The name it was opened on; empty when closed.
    std::string fileName() const;

    std::string get(std::string_view section, std::string_view entry,
                    std::string_view defaultValue = {}) const;
    bool put(std::string_view section, std::string_view entry, std::string_view value);

private:
    std::optional<IniFile> file_;
};

} // namespace kvt

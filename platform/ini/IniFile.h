#pragma once
// INI files as Windows programs read and write them, so that files shared with Windows-era
// tools keep working:
// - section and entry names match without regard to ASCII letter case, and blanks around names
//   and values do not count; a value in matching single or double quotes loses the quotes;
// - the first section of a name and the first entry of a name in it are the ones used;
// - lines beginning with ";" are comments;
// - a missing file, section or entry reads as the default given;
// - a name that is no readable regular file (a folder, a pipe, a device, a file that cannot be
//   read) reads as a missing file and is never opened for reading beyond a regular file; it is
//   reported once per run on standard error, and writing to it fails;
// - a write changes one line (or adds the entry, the section or the file) and leaves every
//   other byte as it was; the file keeps its line endings, and a new file gets CR LF.
// A value written is kept on its one line: line breaks in it become blanks.
// Paths are Windows-style and go through mapPath each time the file is used.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvt {

class IniFile {
public:
    explicit IniFile(std::string windowsPath);

    const std::string& windowsPath() const { return windowsPath_; }

    std::string get(std::string_view section, std::string_view entry,
                    std::string_view defaultValue = {}) const;
    // False when a name cannot be written (empty, a line break, "=" in an entry name, "]" in a
    // section name) or the file cannot be written; the file is then unchanged.
    bool put(std::string_view section, std::string_view entry, std::string_view value);

private:
    std::string windowsPath_;
};

// The same rules on a file's text, for reading and changing it without the file.
// The value of an entry; nothing when the text has none.
std::optional<std::string> iniTextValue(std::string_view text, std::string_view section, std::string_view entry);
// The text with the entry set; nothing when the names cannot be written.
std::optional<std::string> iniTextWithValue(std::string_view text, std::string_view section, std::string_view entry,
                                            std::string_view value);
// The section and entry names of every entry line that is inside a section, in file order.
std::vector<std::pair<std::string, std::string>> iniTextEntries(std::string_view text);

std::string iniGet(std::string_view windowsPath, std::string_view section, std::string_view entry,
                   std::string_view defaultValue = {});
bool iniPut(std::string_view windowsPath, std::string_view section, std::string_view entry,
            std::string_view value);

} // namespace kvt

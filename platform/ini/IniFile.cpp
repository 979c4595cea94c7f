#include "platform/ini/IniFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/fs/FileWrite.h"
#include "platform/fs/Paths.h"
#include "platform/text/Text.h"

namespace kvt {

namespace {

namespace stdfs = std::filesystem;

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// One line of the file: its text and the line ending that followed it ("" for a last line
// without one).
struct Line {
    std::string text;
    std::string ending;
};

struct IniText {
    std::vector<Line> lines;
    std::string newline = "\r\n";  // for lines this program adds
};

// A line ends at LF, the CRs before it belonging to its ending; a last line without LF ends
// at its CRs, so a file whose last line ends in a bare CR reads that line's value without it.
IniText splitLines(std::string_view bytes)
{
    IniText ini;
    bool endingSeen = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        const bool last = lf == std::string_view::npos;
        std::size_t textEnd = last ? bytes.size() : lf;
        while (textEnd > start && bytes[textEnd - 1] == '\r')
            --textEnd;
        const std::size_t next = last ? bytes.size() : lf + 1;
        ini.lines.push_back({std::string(bytes.substr(start, textEnd - start)),
                             std::string(bytes.substr(textEnd, next - textEnd))});
        if (!endingSeen && !last) {
            ini.newline = ini.lines.back().ending;
            endingSeen = true;
        }
        start = next;
    }
    return ini;
}

std::string_view withoutByteOrderMark(std::string_view text, std::size_t lineIndex)
{
    if (lineIndex == 0 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    return text;
}

// The name of a section header line, or nothing when the line is not one.
std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trim(line.substr(1, close - 1));
}

struct EntryLine {
    std::string_view name;
    std::string_view value;
};

std::optional<EntryLine> entryOf(std::string_view line)
{
    const std::string_view trimmed = trim(line);
    if (trimmed.empty() || trimmed.front() == ';')
        return std::nullopt;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return EntryLine{trim(line.substr(0, eq)), trim(line.substr(eq + 1))};
}

// Where a section and an entry in it lie in the file.
struct Location {
    std::optional<std::size_t> sectionLine;
    std::optional<std::size_t> entryLine;
    std::size_t lastContentLine = 0;  // the section's last non-blank line
};

Location locate(const IniText& ini, std::string_view section, std::string_view entry)
{
    Location at;
    const std::string_view wantSection = trim(section);
    const std::string_view wantEntry = trim(entry);
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        const std::string_view text = withoutByteOrderMark(ini.lines[i].text, i);
        if (const auto name = sectionName(text)) {
            if (at.sectionLine)
                break;  // the end of the wanted section
            if (equalIgnoringCase(*name, wantSection)) {
                at.sectionLine = i;
                at.lastContentLine = i;
            }
            continue;
        }
        if (!at.sectionLine)
            continue;
        if (!trim(text).empty())
            at.lastContentLine = i;
        const auto found = entryOf(text);
        if (found && equalIgnoringCase(found->name, wantEntry)) {
            at.entryLine = i;
            break;
        }
    }
    return at;
}

// Settings are read entry by entry, so a file that cannot be read would otherwise be reported
// at every read: one line per file and run says it.
void reportUnreadable(const stdfs::path& path, const std::string& why)
{
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!reported.insert(path.string()).second)
        return;
    std::cerr << "KVTAPP: settings file " << path.string() << " cannot be read (" << why
              << "); its defaults are used" << std::endl;
}

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The bytes of a settings file; nothing when there is no file or it cannot be read. Only a
// regular file is opened: a folder, pipe or device at the name is never read from, so nothing
// can block or throw here.
std::optional<std::string> readFile(const stdfs::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            reportUnreadable(path, systemError());
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        reportUnreadable(path, whatStandsAt(st.st_mode));
        return std::nullopt;
    }
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        reportUnreadable(path, systemError());
        return std::nullopt;
    }
    // The name may have been given to something else between the look and the open.
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reportUnreadable(path, whatStandsAt(st.st_mode));
        return std::nullopt;
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reportUnreadable(path, systemError());
            return std::nullopt;
        }
        if (n == 0)
            return bytes;
        bytes.append(buffer, std::size_t(n));
    }
}

// Written whole beside the file and renamed over it, so a failed write never leaves half a file.
bool writeFile(const stdfs::path& path, const std::string& bytes)
{
    // A link the user made stays a link: the file it names is the one rewritten.
    std::error_code ec;
    stdfs::path target = path;
    if (stdfs::is_symlink(stdfs::symlink_status(path, ec))) {
        target = stdfs::weakly_canonical(path, ec);
        if (ec)
            return false;
    }
    return writeWholeFile(target, bytes, Placing::ReplaceFile, 0644).written;
}

std::string joinLines(const IniText& ini)
{
    std::string bytes;
    for (const Line& line : ini.lines) {
        bytes += line.text;
        bytes += line.ending;
    }
    return bytes;
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

std::string oneLine(std::string_view value)
{
    std::string line(value);
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    return line;
}

std::string unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

} // namespace

std::optional<std::string> iniTextValue(std::string_view text, std::string_view section, std::string_view entry)
{
    if (trim(section).empty() || trim(entry).empty())
        return std::nullopt;
    const IniText ini = splitLines(text);
    const Location at = locate(ini, section, entry);
    if (!at.entryLine)
        return std::nullopt;
    return unquoted(entryOf(withoutByteOrderMark(ini.lines[*at.entryLine].text, *at.entryLine))->value);
}

std::optional<std::string> iniTextWithValue(std::string_view text, std::string_view section, std::string_view entry,
                                            std::string_view value)
{
    const std::string_view sectionTrimmed = trim(section);
    const std::string_view entryTrimmed = trim(entry);
    if (sectionTrimmed.empty() || entryTrimmed.empty() || hasLineBreak(section)
        || hasLineBreak(entry) || sectionTrimmed.find(']') != std::string_view::npos
        || entryTrimmed.find('=') != std::string_view::npos || entryTrimmed.front() == ';'
        || entryTrimmed.front() == '[')
        return std::nullopt;

    IniText ini = splitLines(text);
    const Location at = locate(ini, section, entry);
    const std::string valueLine = oneLine(value);

    if (at.entryLine) {
        Line& line = ini.lines[*at.entryLine];
        const auto old = entryOf(withoutByteOrderMark(line.text, *at.entryLine));
        const std::size_t nameEnd = std::size_t(old->name.data() - line.text.data())
            + old->name.size();
        line.text = line.text.substr(0, nameEnd) + "=" + valueLine;
    } else {
        std::vector<Line> added;
        std::size_t insertAt;
        if (at.sectionLine) {
            insertAt = at.lastContentLine + 1;
        } else {
            insertAt = ini.lines.size();
            if (!ini.lines.empty() && !trim(ini.lines.back().text).empty())
                added.push_back({"", ini.newline});
            added.push_back({"[" + std::string(sectionTrimmed) + "]", ini.newline});
        }
        added.push_back({std::string(entryTrimmed) + "=" + valueLine, ini.newline});
        // The line before the new ones needs an ending of its own; a bare CR would leave it
        // one line with the first of them.
        if (insertAt > 0 && (ini.lines[insertAt - 1].ending.empty() || ini.lines[insertAt - 1].ending.back() != '\n'))
            ini.lines[insertAt - 1].ending = ini.newline;
        ini.lines.insert(ini.lines.begin() + std::ptrdiff_t(insertAt), added.begin(),
                         added.end());
    }
    return joinLines(ini);
}

std::vector<std::pair<std::string, std::string>> iniTextEntries(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> out;
    const IniText ini = splitLines(text);
    std::optional<std::string> section;
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        const std::string_view line = withoutByteOrderMark(ini.lines[i].text, i);
        if (const auto name = sectionName(line))
            section = std::string(*name);
        else if (const auto found = entryOf(line); found && section)
            out.emplace_back(*section, std::string(found->name));
    }
    return out;
}

IniFile::IniFile(std::string windowsPath) : windowsPath_(std::move(windowsPath)) {}

std::string IniFile::get(std::string_view section, std::string_view entry,
                         std::string_view defaultValue) const
{
    if (trim(section).empty() || trim(entry).empty())
        return std::string(defaultValue);
    const auto bytes = readFile(mapPath(windowsPath_));
    if (!bytes)
        return std::string(defaultValue);
    return iniTextValue(*bytes, section, entry).value_or(std::string(defaultValue));
}

bool IniFile::put(std::string_view section, std::string_view entry, std::string_view value)
{
    if (!iniTextWithValue({}, section, entry, value))
        return false;
    const stdfs::path path = mapPath(windowsPath_);
    std::error_code ec;
    std::optional<std::string> bytes;
    if (stdfs::exists(path, ec)) {
        bytes = readFile(path);
        if (!bytes)
            return false;
    }
    const std::optional<std::string> changed = iniTextWithValue(bytes.value_or(std::string()), section, entry, value);
    return changed && writeFile(path, *changed);
}

std::string iniGet(std::string_view windowsPath, std::string_view section, std::string_view entry,
                   std::string_view defaultValue)
{
    return IniFile(std::string(windowsPath)).get(section, entry, defaultValue);
}

bool iniPut(std::string_view windowsPath, std::string_view section, std::string_view entry,
            std::string_view value)
{
    return IniFile(std::string(windowsPath)).put(section, entry, value);
}

} // namespace kvt

#include "platform/fs/Paths.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

namespace kvt {

namespace {

namespace stdfs = std::filesystem;

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool isDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::vector<std::string> splitComponents(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("\\/", start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start)
            parts.emplace_back(text.substr(start, stop - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

void dropTrailingBlanksAndDots(std::vector<std::string>& parts)
{
    if (parts.empty() || parts.back() == "." || parts.back() == "..")
        return;
    std::string& last = parts.back();
    last.erase(last.find_last_not_of(" .") + 1);
    if (last.empty())
        parts.pop_back();
}

// The entry of `folder` that `name` means: the exact spelling, else the first spelling in name
// order that differs only in letter case.
std::optional<std::string> findEntry(const stdfs::path& folder, const std::string& name)
{
    std::error_code ec;
    if (stdfs::exists(stdfs::symlink_status(folder / name, ec)))
        return name;
    std::optional<std::string> found;
    stdfs::directory_iterator it(folder, stdfs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != stdfs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (equalIgnoringCase(entry, name) && (!found || entry < *found))
            found = entry;
    }
    return found;
}

std::string trimTrailingBlanks(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

} // namespace

stdfs::path mapPath(std::string_view windowsPath)
{
    std::string_view text = windowsPath.substr(0, windowsPath.find('\0'));
    if (text.empty())
        return {};

    bool fromRoot = false;
    if (text.size() >= 2 && isDriveLetter(text[0]) && text[1] == ':') {
        text.remove_prefix(2);
        fromRoot = !text.empty() && (text[0] == '\\' || text[0] == '/');
    } else {
        fromRoot = text[0] == '\\' || text[0] == '/';
    }

    std::vector<std::string> parts = splitComponents(text);
    dropTrailingBlanksAndDots(parts);

    stdfs::path base = "/";
    if (!fromRoot) {
        std::error_code ec;
        base = stdfs::current_path(ec);
        if (ec)
            base.clear();
    }

    // Each step keeps the path so far and whether it is a folder that exists, because only then
    // can the next component be looked up.
    struct Step {
        stdfs::path path;
        bool existingFolder;
    };
    std::error_code ec;
    std::vector<Step> steps{{base, !base.empty() && stdfs::is_directory(base, ec)}};
    for (const std::string& part : parts) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (steps.size() > 1)
                steps.pop_back();
            else if (steps.back().path.has_relative_path())
                steps.back() = {steps.back().path.parent_path(), true};
            continue;
        }
        const Step& here = steps.back();
        std::optional<std::string> entry;
        if (here.existingFolder)
            entry = findEntry(here.path, part);
        const stdfs::path next = here.path / entry.value_or(part);
        steps.push_back({next, entry.has_value() && stdfs::is_directory(next, ec)});
    }
    return steps.back().path;
}

TableAddress splitTableAddress(std::string_view name)
{
    const std::size_t mark = name.rfind("\\!");
    if (mark == std::string_view::npos)
        return {trimTrailingBlanks(name), {}};
    return {trimTrailingBlanks(name.substr(0, mark)), trimTrailingBlanks(name.substr(mark + 2))};
}

std::string safeFileNamePart(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/' || c == ':' || u < 0x20 || u == 0x7F)
            continue;
        kept.push_back(c);
    }
    // Removing one ".." can join two dots into another, so repeat until none is left.
    for (std::size_t at = kept.find(".."); at != std::string::npos; at = kept.find("..")) {
        kept.erase(at, 2);
    }
    return kept;
}

} // namespace kvt

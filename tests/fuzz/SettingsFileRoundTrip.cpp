/*
 * Checks that the INI writer changes only the entry it sets. settingsFileProblem lists the entries
 * in the bytes and sets the first of them, if there is one. It then sets [Fuzz] Added, which may
 * or may not already be there. changeProblem writes "set value" with iniTextWithValue, reads it
 * back, and compares every listed entry before and after, skipping the one set.
 */
#include "tests/fuzz/RoundTrips.h"

#include "platform/ini/IniFile.h"

#include <optional>
#include <utility>
#include <vector>

namespace kvt::fuzz {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Names match when they have equal length and equal bytes once ASCII letters are lowered: Fuzz
// matches fuzz, while non-ASCII bytes must match exactly.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string changeProblem(std::string_view bytes, const Entries& entries, const std::string& section,
                          const std::string& entry)
{
    const std::string value = "set value";
    const std::optional<std::string> changed = iniTextWithValue(bytes, section, entry, value);
    if (!changed)
        return {};  // names that cannot be written
    if (iniTextValue(*changed, section, entry) != value)
        return "[" + section + "] " + entry + " does not read back as set";
    for (const auto& [s, e] : entries) {
        const std::optional<std::string> before = iniTextValue(bytes, s, e);
        const std::optional<std::string> after = iniTextValue(*changed, s, e);
        // An entry whose section and name match the ones set, without regard to ASCII case, is
        // skipped, as setting may change its value.
        if (before != after && !(sameName(s, section) && sameName(e, entry)))
            return "setting [" + section + "] " + entry + " changed [" + s + "] " + e + " from \"" +
                   before.value_or("<none>") + "\" to \"" + after.value_or("<none>") + "\"";
    }
    return {};
}

} // namespace

std::string settingsFileProblem(std::string_view bytes)
{
    const Entries entries = iniTextEntries(bytes);
    if (!entries.empty())
        if (std::string problem = changeProblem(bytes, entries, entries.front().first, entries.front().second);
            !problem.empty())
            return problem;
    return changeProblem(bytes, entries, "Fuzz", "Added");
}

} // namespace kvt::fuzz

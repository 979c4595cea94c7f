/*
 * Checks that the vCard reader and writer agree on arbitrary bytes. addressBookProblem lays the
 * bytes out into cards and lines. For each line, propertyProblem reads it, writes it again after
 * its own head in its card's version, wraps the result in a one-property card and compares what
 * that reads back as. Only when every line passes does storeProblem rename the first contact
 * through ContactsStore and read the book back. Each returns an empty string when nothing went
 * wrong, else the first problem found.
 */
#include "tests/fuzz/RoundTrips.h"

#include "platform/contacts/ContactsStore.h"
#include "platform/contacts/VCardLayout.h"
#include "platform/contacts/VCardLine.h"
#include "platform/contacts/VCardProperty.h"

#include <fstream>
#include <optional>
#include <vector>

namespace kvt::fuzz {
namespace {

using namespace kvt::contacts;

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// What a property reads as, the parameters that say how its value was encoded left out.
std::string readingOf(const VCardProperty& p)
{
    // The group is kept as read and the name upper-cased, then come the parameters and the values.
    // For group item1, name X-ABLabel, no parameters and the value desk, the reading is
    // item1|X-ABLABEL||desk;.
    std::string out = p.group() + "|" + upper(p.name()) + "|";
    for (const VCardProperty::Parameter& param : p.parameters()) {
        const std::string name = upper(param.name);
        // These two are left out because writing a line again may add or drop them while its value
        // reads the same: a 2.1 line gains CHARSET=UTF-8, and a 3.0 CHARSET goes.
        if (name == "CHARSET" || name == "ENCODING")
            continue;
        out += name + "=";
        for (const std::string& v : param.values)
            out += v + ",";
        out += ";";
    }
    out += "|";
    for (const std::string& v : p.values())
        out += v + ";";
    return out;
}

const char* versionText(VCardVersion v)
{
    return v == VCardVersion::V21 ? "2.1" : v == VCardVersion::V40 ? "4.0" : "3.0";
}

// Empty when the line is no property or has no head to write after, as there is then nothing to
// check.
std::string propertyProblem(std::string_view line, VCardVersion version)
{
    const std::string text = unfolded(line);
    const std::optional<VCardProperty> read = VCardProperty::parse(readableLine(text, version));
    const std::optional<LineParts> parts = splitLine(text);
    if (!read || !parts)
        return {};
    const std::optional<std::string> written = writtenLine(parts->head, read->values(), version, "\r\n");
    if (!written)
        return {};  // a value no line of this version can hold: an edit is refused
    const std::string card =
        std::string("BEGIN:VCARD\r\nVERSION:") + versionText(version) + "\r\n" + *written + "END:VCARD\r\n";
    const FileLayout layout = layoutOf(card);
    if (!layout.problem.empty() || layout.cards.size() != 1 || layout.cards[0].lines.size() != 2)
        return "the line written for " + text + " does not lay out as one line: " + *written;
    const ByteRange r = layout.cards[0].lines[1];
    const std::optional<VCardProperty> again =
        VCardProperty::parse(readableLine(unfolded(std::string_view(card).substr(r.begin, r.end - r.begin)), version));
    if (!again)
        return "the line written for " + text + " reads as no property: " + *written;
    if (readingOf(*again) != readingOf(*read))
        return "the line written for " + text + " reads back as " + readingOf(*again) + " not " + readingOf(*read) +
               ": " + *written;
    return {};
}

// fuzz.vcf is truncated first, so nothing of an earlier input remains. Input that reads with an
// error, or holds no contacts, has no rename to check.
std::string storeProblem(std::string_view bytes, const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / "fuzz.vcf";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    const ContactsStore store(file);
    const ContactsStore::ReadResult before = store.readAll();
    if (!before.error.empty() || before.contacts.empty())
        return {};
    // The name holds a UTF-8 letter, a semicolon, a comma and a trailing backslash, each of which
    // must be escaped or encoded to read back as given.
    const std::string newName = "Zo\xC3\xAB Ann;Lee, Jr\\";
    ContactChange change;
    change.firstName = newName;
    const ContactsStore::WriteResult written = store.update(before.contacts[0].entryId, change);
    if (!written.ok)
        return "renaming the first contact failed: " + written.error;
    const ContactsStore::ReadResult after = store.readAll();
    if (!after.error.empty() || after.contacts.size() != before.contacts.size())
        return "the renamed address book reads back with other contacts: " + after.error;
    if (after.contacts[0].fields.firstName != newName)
        return "the first contact reads back as " + after.contacts[0].fields.firstName;
    // The counts match, so contacts pair by index. The first is left out, as its card is the one
    // rewritten.
    for (std::size_t i = 1; i < after.contacts.size(); ++i)
        if (after.contacts[i].entryId != before.contacts[i].entryId)
            return "contact " + std::to_string(i + 1) + " changed with the first";
    return {};
}

} // namespace

std::string addressBookProblem(std::string_view bytes, const std::filesystem::path& folder)
{
    if (!vcardLibraryProblem().empty())
        return "the vCard library cannot be used: " + vcardLibraryProblem();
    const FileLayout layout = layoutOf(bytes);
    for (const CardLayout& card : layout.cards)
        for (const ByteRange& line : card.lines)
            if (std::string problem = propertyProblem(bytes.substr(line.begin, line.end - line.begin), card.version);
                !problem.empty())
                return problem;
    return storeProblem(bytes, folder);
}

} // namespace kvt::fuzz

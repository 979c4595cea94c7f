/*
 * Turns a card's content lines into parsed properties and picks from them the fields the address
 * picker shows. propertiesOf unfolds each line and parses it in the syntax of the card's version,
 * keeping one entry per line so indices match the card's line ranges. locate chooses one line per
 * picker field (the most preferred, else the first), and fieldsOf and valueOf read parts of those
 * chosen lines. readingOf reduces a property to a comparable form, used to tell whether a written
 * card reads back as meant.
 */
#include "platform/contacts/ContactCard.h"

#include "platform/contacts/VCardLine.h"

#include <functional>

namespace kvt::contacts {

namespace {

std::optional<VCardProperty> propertyOf(std::string_view lineBytes, VCardVersion version)
{
    // The line is unfolded first, so continuation lines and soft line breaks are joined, then put
    // into the syntax the parser reads for this version.
    return VCardProperty::parse(readableLine(unfolded(lineBytes), version));
}

} // namespace

Properties propertiesOf(std::string_view bytes, const CardLayout& card)
{
    Properties out;
    // One entry per range even when parsing fails, so entry i always stands for card.lines[i].
    out.reserve(card.lines.size());
    for (const ByteRange& line : card.lines)
        out.push_back(propertyOf(bytes.substr(line.begin, line.end - line.begin), card.version));
    return out;
}

std::string upperCase(std::string s)
{
    // Only ASCII letters change; any other byte, including UTF-8 bytes, is kept as it is.
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

namespace {

// How strongly a property is marked preferred: a 4.0 PREF=n gives n (1 is the most preferred),
// TYPE=PREF gives 1; unmarked, nothing.
std::optional<int> preference(const VCardProperty& p)
{
    std::optional<int> rank;
    // TYPE=PREF ranks as 1, so a PREF=n can only tie it, never beat it.
    if (p.hasType("PREF"))
        rank = 1;
    for (const VCardProperty::Parameter& param : p.parameters()) {
        // The parameter name is compared without regard to case; only its first value is read.
        if (upperCase(param.name) != "PREF" || param.values.empty())
            continue;
        int n = 0;
        for (char c : param.values.front())
            n = (c >= '0' && c <= '9' && n < 1000) ? n * 10 + (c - '0') : n;
        // PREF=0 or a value without digits leaves the rank as it was; the smallest n wins.
        if (n > 0 && (!rank || n < *rank))
            rank = n;
    }
    return rank;
}

// The property of a kind that a program with one slot for it shows: the one marked most
// preferred, else the first; the first of equals.
std::optional<std::size_t> chosenOf(const Properties& properties, const std::function<bool(const VCardProperty&)>& fits)
{
    std::optional<std::size_t> first, preferred;
    std::optional<int> best;
    for (std::size_t i = 0; i < properties.size(); ++i) {
        // Lines that did not parse and properties of another kind are passed over.
        if (!properties[i] || !fits(*properties[i]))
            continue;
        if (!first)
            first = i;
        const std::optional<int> rank = preference(*properties[i]);
        // The strict comparison keeps the earlier of two equally ranked properties.
        if (rank && (!best || *rank < *best)) {
            best = rank;
            preferred = i;
        }
    }
    return preferred ? preferred : first;
}

std::function<bool(const VCardProperty&)> named(std::string_view name)
{
    // The lambda holds only a view of the name, so the characters must outlive it; the callers
    // here pass literals.
    return [name](const VCardProperty& p) { return p.is(name); };
}

bool isBusinessAddress(const VCardProperty& p)
{
    return p.is("ADR") && p.hasType("WORK");
}

} // namespace

std::string part(const std::vector<std::string>& values, std::size_t index)
{
    // A missing part reads as empty, so an N of just "Doe" gives an empty given name.
    return index < values.size() ? values[index] : std::string();
}

std::string valueOf(const Properties& properties, std::optional<std::size_t> index, std::size_t partIndex)
{
    // The index comes from locate over these same properties, so that entry always holds a
    // property.
    return index ? part(properties[*index]->values(), partIndex) : std::string();
}

bool blank(std::string_view s)
{
    // Only ASCII blanks count; an empty string is blank.
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (const std::string& p : parts) {
        // A blank part is dropped with its separator: {"", "Ann", " ", "Lee"} joined by " " gives
        // "Ann Lee".
        if (blank(p))
            continue;
        if (!out.empty())
            out += separator;
        out += p;
    }
    return out;
}

// The full name this program writes for a new contact: given name, then family name.
std::string fullName(const std::string& given, const std::string& family)
{
    return joined({given, family}, " ");
}

// The full name as address books make it of every part of N: prefix, given, additional
// names, family name, suffix.
std::string fullNameOfAllParts(const std::vector<std::string>& n)
{
    // N holds family, given, additional, prefix, suffix, so taking parts 3, 1, 2, 0, 4 turns
    // "Lee;Ann;B;Dr;Jr" into "Dr Ann B Lee Jr".
    return joined({part(n, 3), part(n, 1), part(n, 2), part(n, 0), part(n, 4)}, " ");
}

Located locate(const Properties& properties)
{
    // Each field is chosen on its own; fullName is located here too, though ContactFields does not
    // hold it.
    return {chosenOf(properties, named("N")), chosenOf(properties, named("FN")),
            chosenOf(properties, named("ORG")), chosenOf(properties, named("EMAIL")),
            chosenOf(properties, isBusinessAddress)};
}

ContactFields fieldsOf(const Properties& properties)
{
    const Located at = locate(properties);
    ContactFields fields;
    // N's first part is the family name and its second the given name.
    fields.lastName = valueOf(properties, at.name, 0);
    fields.firstName = valueOf(properties, at.name, 1);
    fields.companyName = valueOf(properties, at.organisation);
    fields.email1Address = valueOf(properties, at.email);
    // Only an ADR of TYPE WORK fills the business address; otherwise it stays empty.
    if (at.businessAddress)
        fields.businessAddress = businessAddressText(properties[*at.businessAddress]->values());
    return fields;
}

std::optional<Reading> readingOf(const std::optional<VCardProperty>& p)
{
    if (!p)
        return std::nullopt;
    // The name is upper-cased so "email" and "EMAIL" compare equal; the group is kept as written.
    Reading r{p->group(), upperCase(p->name()), {}, p->values()};
    for (VCardProperty::Parameter param : p->parameters()) {
        param.name = upperCase(param.name);
        // The kept parameters stay in the card's order, so two Readings with the same parameters
        // in another order differ.
        if (param.name != "CHARSET" && param.name != "ENCODING")
            r.parameters.push_back(std::move(param));
    }
    return r;
}

} // namespace kvt::contacts

#include "platform/contacts/ContactsStore.h"

#include "platform/contacts/StoreFile.h"
#include "platform/contacts/VCardLayout.h"
#include "platform/contacts/VCardLine.h"
#include "platform/contacts/VCardProperty.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace kvt::contacts {
namespace {

namespace stdfs = std::filesystem;

// Index of each part of an ADR value.
enum AdrPart { PoBox, Extended, Street, Locality, Region, PostalCode, Country, AdrParts };

struct Store {
    StoreFileText file;
    FileLayout layout;
    std::string error;
};

Store load(const stdfs::path& path)
{
    Store store;
    if (const std::string problem = vcardLibraryProblem(); !problem.empty()) {
        store.error = "the address book " + path.string() + " cannot be read: " + problem;
        return store;
    }
    store.file = readStoreFile(path);
    if (!store.file.error.empty()) {
        store.error = "the address book " + path.string() + " cannot be read: " + store.file.error;
        return store;
    }
    store.layout = layoutOf(store.file.bytes);
    if (!store.layout.problem.empty())
        store.error = "the address book " + path.string() + " is not a vCard file: " + store.layout.problem;
    return store;
}

std::string_view bytesOf(const Store& store, ByteRange range)
{
    return std::string_view(store.file.bytes).substr(range.begin, range.end - range.begin);
}

// FNV-1a over the card's bytes: enough to notice that a card is no longer the one listed.
std::string fingerprint(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string entryIdOf(std::size_t index, std::string_view cardBytes)
{
    return std::to_string(index + 1) + ":" + fingerprint(cardBytes);
}

std::optional<std::size_t> cardOf(const Store& store, const std::string& entryId)
{
    const std::size_t colon = entryId.find(':');
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    std::size_t number = 0;
    for (char c : entryId.substr(0, colon)) {
        if (c < '0' || c > '9' || number > store.layout.cards.size())
            return std::nullopt;
        number = number * 10 + std::size_t(c - '0');
    }
    if (number == 0 || number > store.layout.cards.size())
        return std::nullopt;
    const std::size_t index = number - 1;
    if (entryIdOf(index, bytesOf(store, store.layout.cards[index].whole)) != entryId)
        return std::nullopt;
    return index;
}

using Properties = std::vector<std::optional<VCardProperty>>;

std::optional<VCardProperty> propertyOf(std::string_view lineBytes, VCardVersion version)
{
    return VCardProperty::parse(readableLine(unfolded(lineBytes), version));
}

Properties propertiesOf(std::string_view bytes, const CardLayout& card)
{
    Properties out;
    out.reserve(card.lines.size());
    for (const ByteRange& line : card.lines)
        out.push_back(propertyOf(bytes.substr(line.begin, line.end - line.begin), card.version));
    return out;
}

Properties propertiesOf(const Store& store, const CardLayout& card)
{
    return propertiesOf(store.file.bytes, card);
}

std::string upperCase(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// How strongly a property is marked preferred: a 4.0 PREF=n gives n (1 is the most preferred),
// TYPE=PREF gives 1; unmarked, nothing.
std::optional<int> preference(const VCardProperty& p)
{
    std::optional<int> rank;
    if (p.hasType("PREF"))
        rank = 1;
    for (const VCardProperty::Parameter& param : p.parameters()) {
        if (upperCase(param.name) != "PREF" || param.values.empty())
            continue;
        int n = 0;
        for (char c : param.values.front())
            n = (c >= '0' && c <= '9' && n < 1000) ? n * 10 + (c - '0') : n;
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
        if (!properties[i] || !fits(*properties[i]))
            continue;
        if (!first)
            first = i;
        const std::optional<int> rank = preference(*properties[i]);
        if (rank && (!best || *rank < *best)) {
            best = rank;
            preferred = i;
        }
    }
    return preferred ? preferred : first;
}

std::function<bool(const VCardProperty&)> named(std::string_view name)
{
    return [name](const VCardProperty& p) { return p.is(name); };
}

bool isBusinessAddress(const VCardProperty& p)
{
    return p.is("ADR") && p.hasType("WORK");
}

std::string part(const std::vector<std::string>& values, std::size_t index)
{
    return index < values.size() ? values[index] : std::string();
}

std::string valueOf(const Properties& properties, std::optional<std::size_t> index, std::size_t partIndex = 0)
{
    return index ? part(properties[*index]->values(), partIndex) : std::string();
}

bool blank(std::string_view s)
{
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (const std::string& p : parts) {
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
    return joined({part(n, 3), part(n, 1), part(n, 2), part(n, 0), part(n, 4)}, " ");
}

struct Located {
    std::optional<std::size_t> name, fullName, organisation, email, businessAddress;
};

Located locate(const Properties& properties)
{
    return {chosenOf(properties, named("N")), chosenOf(properties, named("FN")),
            chosenOf(properties, named("ORG")), chosenOf(properties, named("EMAIL")),
            chosenOf(properties, isBusinessAddress)};
}

ContactFields fieldsOf(const Properties& properties)
{
    const Located at = locate(properties);
    ContactFields fields;
    fields.lastName = valueOf(properties, at.name, 0);
    fields.firstName = valueOf(properties, at.name, 1);
    fields.companyName = valueOf(properties, at.organisation);
    fields.email1Address = valueOf(properties, at.email);
    if (at.businessAddress)
        fields.businessAddress = businessAddressText(properties[*at.businessAddress]->values());
    return fields;
}

// A property as the reader understands it, for telling whether a written card reads back as
// meant. The parameters that say how a value was encoded (CHARSET, ENCODING) do not count: a
// value is written in whatever encoding its card's version needs.
struct Reading {
    std::string group, name;
    std::vector<VCardProperty::Parameter> parameters;
    std::vector<std::string> values;
    bool operator==(const Reading&) const = default;
};

std::optional<Reading> readingOf(const std::optional<VCardProperty>& p)
{
    if (!p)
        return std::nullopt;
    Reading r{p->group(), upperCase(p->name()), {}, p->values()};
    for (VCardProperty::Parameter param : p->parameters()) {
        param.name = upperCase(param.name);
        if (param.name != "CHARSET" && param.name != "ENCODING")
            r.parameters.push_back(std::move(param));
    }
    return r;
}

// A content line to write: its head as written (group, name, parameters) and its new value.
struct NewLine {
    std::string head;
    std::vector<std::string> values;
    std::optional<Reading> reading;  // what it must read back as
};

// A line of a property of the program's own making, with at most one TYPE.
NewLine ownLine(std::string name, std::vector<std::string> values, std::string type = {})
{
    NewLine line{name, values, Reading{"", name, {}, values}};
    if (!type.empty()) {
        line.head += ";TYPE=" + type;
        line.reading->parameters.push_back({"TYPE", {type}});
    }
    return line;
}

// Empty when `bytes` lay out as `cardCount` cards and card `index` begins at `begin`, ends at
// `end` and reads as `meant`, line by line; otherwise what differs.
std::string readsBackAsMeant(const std::string& bytes, std::size_t cardCount, std::size_t index, ByteRange whole,
                             const std::vector<std::optional<Reading>>& meant)
{
    const FileLayout layout = layoutOf(bytes);
    if (!layout.problem.empty())
        return "it would not read as a vCard file (" + layout.problem + ")";
    if (layout.cards.size() != cardCount || layout.cards[index].whole.begin != whole.begin ||
        layout.cards[index].whole.end != whole.end)
        return "its cards would not read back as the cards written";
    const Properties properties = propertiesOf(bytes, layout.cards[index]);
    if (properties.size() != meant.size())
        return "the card would not read back with the lines written";
    for (std::size_t i = 0; i < meant.size(); ++i)
        if (readingOf(properties[i]) != meant[i])
            return "a line of the card would not read back as written" +
                   (meant[i] ? " (" + meant[i]->name + ")" : std::string());
    return {};
}

class CardEditor {
public:
    CardEditor(const Store& store, const CardLayout& card)
        : store_(store), card_(card), properties_(propertiesOf(store, card)), at_(locate(properties_)),
          replaced_(card.lines.size()), removed_(card.lines.size(), false)
    {
    }

    void apply(const ContactChange& change);
    bool changed() const { return changed_; }
    // The card's new text; empty with `error` set when a value cannot be written in the card's
    // version.
    std::string text(std::string& error) const;
    // What each content line of the new card must read back as.
    std::vector<std::optional<Reading>> meant() const;

private:
    std::string headOf(std::size_t line) const
    {
        const ByteRange r = card_.lines[line];
        const std::string text = unfolded(bytesOf(store_, r));
        const std::optional<LineParts> parts = splitLine(text);
        return parts ? std::string(parts->head) : text;
    }
    void replace(std::size_t line, std::vector<std::string> values, std::string_view droppedParameter = {})
    {
        NewLine changed{headOf(line), values, readingOf(properties_[line])};
        changed.reading->values = std::move(values);
        if (!droppedParameter.empty()) {
            changed.head = withoutParameter(changed.head, droppedParameter);
            std::erase_if(changed.reading->parameters,
                          [&](const VCardProperty::Parameter& p) { return p.name == droppedParameter; });
        }
        replaced_[line] = std::move(changed);
        changed_ = true;
    }
    void remove(std::size_t line)
    {
        removed_[line] = true;
        changed_ = true;
    }
    void add(NewLine line)
    {
        added_.push_back(std::move(line));
        changed_ = true;
    }
    // The values a line has now: as changed, else as read.
    std::vector<std::string> valuesOf(std::size_t line) const
    {
        return replaced_[line] ? replaced_[line]->values : properties_[line]->values();
    }
    // Sets one part of a property, adding the property when it is missing and the value is not
    // blank, removing it when every part ends up blank.
    void setPart(std::optional<std::size_t> at, std::string_view name, std::size_t partIndex, std::size_t parts,
                 const std::string& value);
    void applyName(const ContactChange& change);
    void applyBusinessAddress(const std::string& text);

    const Store& store_;
    const CardLayout& card_;
    Properties properties_;
    Located at_;
    std::vector<std::optional<NewLine>> replaced_;
    std::vector<bool> removed_;
    std::vector<NewLine> added_;
    bool changed_ = false;
};

void CardEditor::setPart(std::optional<std::size_t> at, std::string_view name, std::size_t partIndex,
                         std::size_t parts, const std::string& value)
{
    if (!at) {
        if (blank(value))
            return;
        std::vector<std::string> values(parts);
        values[partIndex] = value;
        add(ownLine(std::string(name), values));
        return;
    }
    std::vector<std::string> values = valuesOf(*at);
    if (values.size() < parts)
        values.resize(parts);
    if (values[partIndex] == value)
        return;
    values[partIndex] = value;
    if (blank(joined(values, "")))
        return remove(*at);
    replace(*at, std::move(values));
}

void CardEditor::applyName(const ContactChange& change)
{
    const std::vector<std::string> oldName = at_.name ? properties_[*at_.name]->values() : std::vector<std::string>{};
    const std::string oldFamily = part(oldName, 0);
    const std::string oldGiven = part(oldName, 1);
    const std::string family = change.lastName.value_or(oldFamily);
    const std::string given = change.firstName.value_or(oldGiven);
    if (family == oldFamily && given == oldGiven)
        return;
    std::vector<std::string> name = oldName;
    if (name.size() < 5)
        name.resize(5);
    name[0] = family;
    name[1] = given;
    if (at_.name)
        replace(*at_.name, name);
    else if (!blank(family) || !blank(given))
        add(ownLine("N", name));
    // A full name made of N (as this program makes it, or of all N's parts as address books make
    // it) follows N, as the name other programs list the contact by; one written otherwise is
    // the user's own and stays.
    if (!at_.fullName || !at_.name || blank(fullName(given, family)))
        return;
    const std::string shown = joined(properties_[*at_.fullName]->values(), ";");
    if (shown == fullName(oldGiven, oldFamily))
        replace(*at_.fullName, {fullName(given, family)});
    else if (shown == fullNameOfAllParts(oldName))
        replace(*at_.fullName, {fullNameOfAllParts(name)});
}

void CardEditor::applyBusinessAddress(const std::string& text)
{
    const std::optional<std::size_t> at = at_.businessAddress;
    if (at && businessAddressText(properties_[*at]->values()) == text)
        return;
    if (!at) {
        if (!blank(text)) {
            std::vector<std::string> values(AdrParts);
            values[Street] = text;
            add(ownLine("ADR", values, "WORK"));
        }
        return;
    }
    if (blank(text))
        return remove(*at);
    // The address is one line of text now; the parts it was made of, and a label that spelled
    // out the old address, no longer describe it.
    std::vector<std::string> values(AdrParts);
    values[Street] = text;
    replace(*at, values, "LABEL");
}

void CardEditor::apply(const ContactChange& change)
{
    applyName(change);
    if (change.companyName)
        setPart(at_.organisation, "ORG", 0, 1, *change.companyName);
    if (change.email1Address)
        setPart(at_.email, "EMAIL", 0, 1, *change.email1Address);
    if (change.businessAddress)
        applyBusinessAddress(*change.businessAddress);
}

// The ending of a content line's last physical line.
std::string lineEndingOf(std::string_view line, std::string_view fallback)
{
    if (line.empty() || line.back() != '\n')
        return std::string(fallback);
    std::size_t begin = line.size() - 1;
    while (begin > 0 && line[begin - 1] == '\r')
        --begin;
    return std::string(line.substr(begin));
}

std::string CardEditor::text(std::string& error) const
{
    std::string out;
    std::size_t copied = card_.whole.begin;
    const auto copyTo = [&](std::size_t end) {
        out.append(store_.file.bytes, copied, end - copied);
        copied = end;
    };
    const auto write = [&](const NewLine& line, std::string_view ending) {
        const std::optional<std::string> written = writtenLine(line.head, line.values, card_.version, ending);
        if (!written)
            error = "the new " + line.reading->name + " holds characters a vCard line cannot hold";
        out += written.value_or(std::string());
        return written.has_value();
    };
    for (std::size_t i = 0; i < card_.lines.size(); ++i) {
        const ByteRange line = card_.lines[i];
        copyTo(line.begin);
        copied = line.end;
        if (replaced_[i]) {
            if (!write(*replaced_[i], lineEndingOf(bytesOf(store_, line), card_.lineEnding)))
                return {};
        } else if (!removed_[i]) {
            out.append(bytesOf(store_, line));
        }
    }
    copyTo(card_.endLine);
    for (const NewLine& line : added_)
        if (!write(line, card_.lineEnding))
            return {};
    copyTo(card_.whole.end);
    return out;
}

std::vector<std::optional<Reading>> CardEditor::meant() const
{
    std::vector<std::optional<Reading>> out;
    for (std::size_t i = 0; i < card_.lines.size(); ++i) {
        if (replaced_[i])
            out.push_back(replaced_[i]->reading);
        else if (!removed_[i])
            out.push_back(readingOf(properties_[i]));
    }
    for (const NewLine& line : added_)
        out.push_back(line.reading);
    return out;
}

std::string rtrimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

std::string businessAddressText(const std::vector<std::string>& values)
{
    std::vector<std::string> flat;
    for (std::size_t i = 0; i < AdrParts; ++i) {
        std::string p = part(values, i);
        for (std::size_t at = p.find('\n'); at != std::string::npos; at = p.find('\n', at))
            p.replace(at, 1, ", ");
        flat.push_back(std::move(p));
    }
    return joined({joined({flat[PoBox], flat[Extended], flat[Street]}, ", "),
                   joined({flat[Locality], flat[Region], flat[PostalCode]}, " "), flat[Country]},
                  ", ");
}

ContactsStore::ContactsStore(stdfs::path file) : file_(std::move(file)) {}

ContactsStore::ReadResult ContactsStore::readAll() const
{
    ReadResult result;
    const Store store = load(file_);
    if (!store.error.empty()) {
        result.error = store.error;
        return result;
    }
    for (std::size_t i = 0; i < store.layout.cards.size(); ++i) {
        const CardLayout& card = store.layout.cards[i];
        const Properties properties = propertiesOf(store, card);
        result.contacts.push_back(
            {entryIdOf(i, bytesOf(store, card.whole)), fieldsOf(properties), valueOf(properties, locate(properties).fullName)});
    }
    return result;
}

std::optional<std::vector<ContactProperty>> ContactsStore::properties(const std::string& entryId) const
{
    const Store store = load(file_);
    if (!store.error.empty())
        return std::nullopt;
    const std::optional<std::size_t> index = cardOf(store, entryId);
    if (!index)
        return std::nullopt;
    std::vector<ContactProperty> out;
    for (const std::optional<VCardProperty>& p : propertiesOf(store, store.layout.cards[*index])) {
        if (!p)
            continue;
        ContactProperty shown;
        shown.name = upperCase(p->name());
        for (const VCardProperty::Parameter& param : p->parameters())
            if (upperCase(param.name) == "TYPE")
                shown.types.insert(shown.types.end(), param.values.begin(), param.values.end());
        shown.values = p->values();
        if (shown.name == "PHOTO" || shown.name == "LOGO")
            shown.picture = p->decodedValue();
        out.push_back(std::move(shown));
    }
    return out;
}

ContactsStore::WriteResult ContactsStore::update(const std::string& entryId, const ContactChange& change) const
{
    WriteResult result;
    const Store store = load(file_);
    if (!store.error.empty()) {
        result.error = store.error;
        return result;
    }
    const std::optional<std::size_t> index = cardOf(store, entryId);
    if (!index) {
        result.error = "the contact is no longer in the address book as it was listed; it may have been changed "
                       "elsewhere";
        return result;
    }
    const CardLayout& card = store.layout.cards[*index];
    CardEditor editor(store, card);
    editor.apply(change);
    if (!editor.changed()) {
        result.ok = true;
        result.entryId = entryId;
        result.fields = fieldsOf(propertiesOf(store, card));
        return result;
    }
    const std::string cardText = editor.text(result.error);
    if (cardText.empty()) {
        result.error = "the address book " + file_.string() + " was not changed: " + result.error;
        return result;
    }
    const std::string& bytes = store.file.bytes;
    const std::string updated = bytes.substr(0, card.whole.begin) + cardText + bytes.substr(card.whole.end);
    const ByteRange whole{card.whole.begin, card.whole.begin + cardText.size()};
    const std::vector<std::optional<Reading>> meant = editor.meant();
    result.error = replaceStoreFile(file_, updated, [&](const std::string& written) {
        return readsBackAsMeant(written, store.layout.cards.size(), *index, whole, meant);
    });
    if (!result.error.empty()) {
        result.error = "the address book " + file_.string() + " was not changed: " + result.error;
        return result;
    }
    result.ok = true;
    result.entryId = entryIdOf(*index, cardText);
    result.fields = fieldsOf(propertiesOf(updated, layoutOf(updated).cards[*index]));
    return result;
}

ContactsStore::WriteResult ContactsStore::insert(const ContactFields& given) const
{
    WriteResult result;
    const Store store = load(file_);
    if (!store.error.empty()) {
        result.error = store.error;
        return result;
    }
    ContactFields f{rtrimmed(given.firstName), rtrimmed(given.lastName), rtrimmed(given.companyName),
                    rtrimmed(given.email1Address), rtrimmed(given.businessAddress)};
    std::string shownAs = fullName(f.firstName, f.lastName);
    if (blank(shownAs))
        shownAs = blank(f.companyName) ? f.email1Address : f.companyName;

    std::vector<NewLine> lines;
    lines.push_back(ownLine("VERSION", {"3.0"}));
    lines.push_back(ownLine("UID", {newCardId()}));
    lines.push_back(ownLine("N", {f.lastName, f.firstName, "", "", ""}));
    lines.push_back(ownLine("FN", {shownAs}));
    if (!blank(f.companyName))
        lines.push_back(ownLine("ORG", {f.companyName}));
    if (!blank(f.email1Address))
        lines.push_back(ownLine("EMAIL", {f.email1Address}, "INTERNET"));
    if (!blank(f.businessAddress)) {
        std::vector<std::string> address(AdrParts);
        address[Street] = f.businessAddress;
        lines.push_back(ownLine("ADR", address, "WORK"));
    }
    const std::string& ending = store.layout.lineEnding;
    std::string card = "BEGIN:VCARD" + ending;
    std::vector<std::optional<Reading>> meant;
    for (const NewLine& line : lines) {
        const std::optional<std::string> written = writtenLine(line.head, line.values, VCardVersion::V30, ending);
        if (!written) {
            result.error = "the address book " + file_.string() + " was not changed: the new " + line.reading->name +
                           " holds characters a vCard line cannot hold";
            return result;
        }
        card += *written;
        meant.push_back(line.reading);
    }
    card += "END:VCARD" + ending;

    std::string bytes = store.file.bytes;
    if (!bytes.empty() && !store.layout.endsWithLineEnding)
        bytes += ending;
    const ByteRange whole{bytes.size(), bytes.size() + card.size()};
    bytes += card;
    const std::size_t index = store.layout.cards.size();
    result.error = replaceStoreFile(file_, bytes, [&](const std::string& written) {
        return readsBackAsMeant(written, index + 1, index, whole, meant);
    });
    if (!result.error.empty()) {
        result.error = "the address book " + file_.string() + " was not changed: " + result.error;
        return result;
    }
    result.ok = true;
    result.entryId = entryIdOf(index, card);
    result.fields = fieldsOf(propertiesOf(bytes, layoutOf(bytes).cards[index]));
    return result;
}

} // namespace kvt::contacts

#include "platform/contacts/ContactsStore.h"

#include "platform/contacts/StoreFile.h"
#include "platform/contacts/VCardLayout.h"
#include "platform/contacts/VCardProperty.h"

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

std::vector<std::optional<VCardProperty>> propertiesOf(const Store& store, const CardLayout& card)
{
    std::vector<std::optional<VCardProperty>> out;
    out.reserve(card.lines.size());
    for (const ByteRange& line : card.lines)
        out.push_back(VCardProperty::parse(bytesOf(store, line)));
    return out;
}

using Properties = std::vector<std::optional<VCardProperty>>;

std::optional<std::size_t> firstOf(const Properties& properties, const std::function<bool(const VCardProperty&)>& fits)
{
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (properties[i] && fits(*properties[i]))
            return i;
    return std::nullopt;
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

// The name a contact is shown by, when its N is all there is to go by.
std::string fullName(const std::string& given, const std::string& family)
{
    return joined({given, family}, " ");
}

struct Located {
    std::optional<std::size_t> name, fullName, organisation, email, businessAddress;
};

Located locate(const Properties& properties)
{
    return {firstOf(properties, named("N")), firstOf(properties, named("FN")), firstOf(properties, named("ORG")),
            firstOf(properties, named("EMAIL")), firstOf(properties, isBusinessAddress)};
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

enum class LineEdit { Keep, Replace, Remove };

class CardEditor {
public:
    CardEditor(const Store& store, const CardLayout& card)
        : store_(store), card_(card), properties_(propertiesOf(store, card)), at_(locate(properties_))
    {
        lines_.resize(card.lines.size(), LineEdit::Keep);
    }

    void apply(const ContactChange& change);
    // The card's new text; empty with `error` set when the library could not write a line.
    std::string text(std::string& error) const;
    bool changed() const { return changed_; }

private:
    void replace(std::size_t line, VCardProperty property)
    {
        properties_[line] = std::move(property);
        lines_[line] = LineEdit::Replace;
        changed_ = true;
    }
    void remove(std::size_t line)
    {
        lines_[line] = LineEdit::Remove;
        changed_ = true;
    }
    void add(VCardProperty property)
    {
        added_.push_back(std::move(property));
        changed_ = true;
    }
    // Sets one part of a property, adding the property when it is missing and the value is not
    // blank, removing it when every part ends up blank (unless it must stay).
    void setPart(std::optional<std::size_t> at, std::string_view name, std::size_t partIndex, std::size_t parts,
                 const std::string& value, bool keepWhenBlank = false);
    void applyName(const ContactChange& change);
    void applyBusinessAddress(const std::string& text);

    const Store& store_;
    const CardLayout& card_;
    Properties properties_;
    Located at_;
    std::vector<LineEdit> lines_;
    std::vector<VCardProperty> added_;
    bool changed_ = false;
};

void CardEditor::setPart(std::optional<std::size_t> at, std::string_view name, std::size_t partIndex,
                         std::size_t parts, const std::string& value, bool keepWhenBlank)
{
    if (!at) {
        if (blank(value))
            return;
        std::vector<std::string> values(parts);
        values[partIndex] = value;
        add(VCardProperty(name, values));
        return;
    }
    VCardProperty property = *properties_[*at];
    std::vector<std::string> values = property.values();
    if (values.size() < parts)
        values.resize(parts);
    if (values[partIndex] == value)
        return;
    values[partIndex] = value;
    if (!keepWhenBlank && blank(joined(values, "")))
        return remove(*at);
    property.setValues(values);
    replace(*at, std::move(property));
}

void CardEditor::applyName(const ContactChange& change)
{
    const std::string oldFamily = valueOf(properties_, at_.name, 0);
    const std::string oldGiven = valueOf(properties_, at_.name, 1);
    const std::string family = change.lastName.value_or(oldFamily);
    const std::string given = change.firstName.value_or(oldGiven);
    if (family == oldFamily && given == oldGiven)
        return;
    if (at_.name) {
        VCardProperty name = *properties_[*at_.name];
        std::vector<std::string> values = name.values();
        if (values.size() < 5)
            values.resize(5);
        values[0] = family;
        values[1] = given;
        name.setValues(values);
        replace(*at_.name, std::move(name));
    } else if (!blank(family) || !blank(given)) {
        add(VCardProperty("N", {family, given, "", "", ""}));
    }
    // A full name that was made of the two names follows them, as the name the contact is
    // listed by elsewhere; one written by hand is left alone.
    if (at_.fullName && !blank(fullName(given, family))) {
        const VCardProperty& fn = *properties_[*at_.fullName];
        if (joined(fn.values(), ";") == fullName(oldGiven, oldFamily)) {
            VCardProperty renamed = fn;
            renamed.setValues({fullName(given, family)});
            replace(*at_.fullName, std::move(renamed));
        }
    }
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
            add(VCardProperty("ADR", values, "WORK"));
        }
        return;
    }
    if (blank(text))
        return remove(*at);
    // The address is one line of text now; the parts it was made of, and a label that spelled
    // out the old address, no longer describe it.
    VCardProperty address = *properties_[*at];
    std::vector<std::string> values(AdrParts);
    values[Street] = text;
    address.setValues(values);
    address.removeParameter("LABEL");
    replace(*at, std::move(address));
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

std::string lineEndingOf(std::string_view line, std::string_view fallback)
{
    if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n")
        return "\r\n";
    if (!line.empty() && line.back() == '\n')
        return "\n";
    return std::string(fallback);
}

std::string CardEditor::text(std::string& error) const
{
    std::string out;
    std::size_t copied = card_.whole.begin;
    const auto copyTo = [&](std::size_t end) {
        out.append(store_.file.bytes, copied, end - copied);
        copied = end;
    };
    for (std::size_t i = 0; i < card_.lines.size(); ++i) {
        const ByteRange line = card_.lines[i];
        copyTo(line.begin);
        copied = line.end;
        if (lines_[i] == LineEdit::Keep)
            out.append(bytesOf(store_, line));
        if (lines_[i] != LineEdit::Replace)
            continue;
        const std::string written = properties_[i]->text(lineEndingOf(bytesOf(store_, line), card_.lineEnding));
        if (written.empty()) {
            error = "the vCard library could not write the changed " + properties_[i]->name();
            return {};
        }
        out += written;
    }
    copyTo(card_.endLine);
    for (const VCardProperty& property : added_) {
        const std::string written = property.text(card_.lineEnding);
        if (written.empty()) {
            error = "the vCard library could not write the new " + property.name();
            return {};
        }
        out += written;
    }
    copyTo(card_.whole.end);
    return out;
}

std::string upperCase(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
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
        result.contacts.push_back({entryIdOf(i, bytesOf(store, card.whole)), fieldsOf(propertiesOf(store, card))});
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
        return result;
    }
    const std::string cardText = editor.text(result.error);
    if (cardText.empty())
        return result;
    const std::string& bytes = store.file.bytes;
    const std::string updated = bytes.substr(0, card.whole.begin) + cardText + bytes.substr(card.whole.end);
    result.error = replaceStoreFile(file_, updated);
    if (!result.error.empty()) {
        result.error = "the address book " + file_.string() + " was not changed: " + result.error;
        return result;
    }
    result.ok = true;
    result.entryId = entryIdOf(*index, cardText);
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

    std::vector<VCardProperty> properties;
    properties.emplace_back("UID", std::vector<std::string>{newCardId()});
    properties.emplace_back("N", std::vector<std::string>{f.lastName, f.firstName, "", "", ""});
    properties.emplace_back("FN", std::vector<std::string>{shownAs});
    if (!blank(f.companyName))
        properties.emplace_back("ORG", std::vector<std::string>{f.companyName});
    if (!blank(f.email1Address))
        properties.emplace_back("EMAIL", std::vector<std::string>{f.email1Address}, "INTERNET");
    if (!blank(f.businessAddress)) {
        std::vector<std::string> address(AdrParts);
        address[Street] = f.businessAddress;
        properties.emplace_back("ADR", address, "WORK");
    }
    const std::string card = VCardProperty::cardText(properties, store.layout.lineEnding);

    std::string bytes = store.file.bytes;
    if (!bytes.empty() && !store.layout.endsWithLineEnding)
        bytes += store.layout.lineEnding;
    bytes += card;
    result.error = replaceStoreFile(file_, bytes);
    if (!result.error.empty()) {
        result.error = "the address book " + file_.string() + " was not changed: " + result.error;
        return result;
    }
    result.ok = true;
    result.entryId = entryIdOf(store.layout.cards.size(), card);
    return result;
}

} // namespace kvt::contacts

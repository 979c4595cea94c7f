/*
 * Carries out the address book's operations on one vCard file. Each public call loads the file
 * afresh into a Store (its bytes, its layout of cards and lines, or why it cannot be used), finds
 * a card by entry id through cardOf, and reads fields through ContactCard. update has CardEditor
 * write the changed card, splices it over the old card's bytes and passes the whole file to
 * replaceStoreFile with a check that the card reads back as the editor meant; insert writes a card
 * of its own and appends it the same way. After a write, the entry id is made again from the new
 * card's bytes.
 */
#include "platform/contacts/ContactsStore.h"

#include "platform/contacts/CardEditor.h"
#include "platform/contacts/ContactCard.h"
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

// When error is not empty, file and layout are not to be used.
struct Store {
    StoreFileText file;
    FileLayout layout;
    std::string error;
};

Store load(const stdfs::path& path)
{
    Store store;
    // The vCard library's own problem is checked first, so no file is read that could not be
    // parsed.
    if (const std::string problem = vcardLibraryProblem(); !problem.empty()) {
        store.error = "the address book " + path.string() + " cannot be read: " + problem;
        return store;
    }
    // A file that does not exist gives no error and no bytes, and the layout of no bytes has no
    // cards, so it lists as an empty address book.
    store.file = readStoreFile(path);
    if (!store.file.error.empty()) {
        store.error = "the address book " + path.string() + " cannot be read: " + store.file.error;
        return store;
    }
    store.layout = layoutOf(store.file.bytes);
    // A layout problem anywhere refuses the whole file; none of its cards is read or written.
    if (!store.layout.problem.empty())
        store.error = "the address book " + path.string() + " is not a vCard file: " + store.layout.problem;
    return store;
}

std::string_view bytesOf(const Store& store, ByteRange range)
{
    // Ranges are offsets into the same bytes the layout was made from.
    return std::string_view(store.file.bytes).substr(range.begin, range.end - range.begin);
}

// FNV-1a over the card's bytes: enough to notice that a card is no longer the one listed.
std::string fingerprint(std::string_view bytes)
{
    // The 64-bit FNV-1a offset basis; each byte is XORed in, then multiplied by the FNV prime.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char text[17];
    // Sixteen hex digits and the terminator fill the buffer exactly; leading zeros keep every
    // fingerprint the same length.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string entryIdOf(std::size_t index, std::string_view cardBytes)
{
    // The place is counted from 1: the third card gets "3:" followed by its fingerprint.
    return std::to_string(index + 1) + ":" + fingerprint(cardBytes);
}

std::optional<std::size_t> cardOf(const Store& store, const std::string& entryId)
{
    const std::size_t colon = entryId.find(':');
    // An id with no colon or with nothing before it names no card.
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    std::size_t number = 0;
    for (char c : entryId.substr(0, colon)) {
        // Any non-digit refuses the id, and stopping once the number passes the card count keeps a
        // long run of digits from overflowing.
        if (c < '0' || c > '9' || number > store.layout.cards.size())
            return std::nullopt;
        number = number * 10 + std::size_t(c - '0');
    }
    if (number == 0 || number > store.layout.cards.size())
        return std::nullopt;
    const std::size_t index = number - 1;
    // The id is made again from the card's current bytes: an edited card, or another card now at
    // that place, gives a different fingerprint and the id is refused.
    if (entryIdOf(index, bytesOf(store, store.layout.cards[index].whole)) != entryId)
        return std::nullopt;
    return index;
}

std::string rtrimmed(std::string s)
{
    // Only trailing spaces go; tabs and leading spaces stay.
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
        // Line breaks inside a part become ", " so the address stays on one line: "Flat 2\nHigh
        // St" gives "Flat 2, High St".
        for (std::size_t at = p.find('\n'); at != std::string::npos; at = p.find('\n', at))
            p.replace(at, 1, ", ");
        flat.push_back(std::move(p));
    }
    // Street "1 Main St", locality "Springfield", region "IL", postal code "62701" and country
    // "USA" give "1 Main St, Springfield IL 62701, USA"; a group whose parts are all blank
    // disappears with its separator.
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
        const Properties properties = propertiesOf(store.file.bytes, card);
        result.contacts.push_back(
            {entryIdOf(i, bytesOf(store, card.whole)), fieldsOf(properties), valueOf(properties, locate(properties).fullName)});
    }
    return result;
}

std::optional<std::vector<ContactProperty>> ContactsStore::properties(const std::string& entryId) const
{
    const Store store = load(file_);
    // A file that cannot be read and a stale id both give nothing.
    if (!store.error.empty())
        return std::nullopt;
    const std::optional<std::size_t> index = cardOf(store, entryId);
    if (!index)
        return std::nullopt;
    std::vector<ContactProperty> out;
    // Lines that did not parse are left out, so the list can be shorter than the card.
    for (const std::optional<VCardProperty>& p : propertiesOf(store.file.bytes, store.layout.cards[*index])) {
        if (!p)
            continue;
        ContactProperty shown;
        shown.name = upperCase(p->name());
        for (const VCardProperty::Parameter& param : p->parameters())
            if (upperCase(param.name) == "TYPE")
                shown.types.insert(shown.types.end(), param.values.begin(), param.values.end());
        shown.values = p->values();
        // Only PHOTO and LOGO have their value decoded into picture bytes.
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
    CardEditor editor(store.file.bytes, card);
    editor.apply(change);
    // Nothing differs from the card: the file is not written, the id stays valid and the fields
    // are read from the card as it is.
    if (!editor.changed()) {
        result.ok = true;
        result.entryId = entryId;
        result.fields = fieldsOf(propertiesOf(store.file.bytes, card));
        return result;
    }
    // An empty text means the card could not be written; error then holds why.
    const std::string cardText = editor.text(result.error);
    if (cardText.empty()) {
        result.error = "the address book " + file_.string() + " was not changed: " + result.error;
        return result;
    }
    const std::string& bytes = store.file.bytes;
    // Only the card's own bytes are replaced; everything before and after it is copied unchanged.
    const std::string updated = bytes.substr(0, card.whole.begin) + cardText + bytes.substr(card.whole.end);
    // The new card starts where the old one began and runs for the length of its new text.
    const ByteRange whole{card.whole.begin, card.whole.begin + cardText.size()};
    const std::vector<std::optional<Reading>> meant = editor.meant();
    result.error = replaceStoreFile(file_, updated, [&](const std::string& written) {
        // An update leaves the number of cards unchanged, so the check expects the same count and
        // the card at the same index, within whole.
        return readsBackAsMeant(written, store.layout.cards.size(), *index, whole, meant);
    });
    if (!result.error.empty()) {
        result.error = "the address book " + file_.string() + " was not changed: " + result.error;
        return result;
    }
    result.ok = true;
    // The id is made from the new text; other cards keep their ids, as their places and bytes are
    // unchanged.
    result.entryId = entryIdOf(*index, cardText);
    // The fields are read back from the updated bytes, so when a property was removed the next one
    // of its kind shows.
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
    // Trailing spaces are trimmed from every field before anything is written; the order follows
    // the members of ContactFields.
    ContactFields f{rtrimmed(given.firstName), rtrimmed(given.lastName), rtrimmed(given.companyName),
                    rtrimmed(given.email1Address), rtrimmed(given.businessAddress)};
    // FN falls back to the company, then to the e-mail address: no names and company "Acme" give
    // "Acme".
    std::string shownAs = fullName(f.firstName, f.lastName);
    if (blank(shownAs))
        shownAs = blank(f.companyName) ? f.email1Address : f.companyName;

    std::vector<NewLine> lines;
    lines.push_back(ownLine("VERSION", {"3.0"}));
    lines.push_back(ownLine("UID", {newCardId()}));
    // N is always written with its five parts, family name first.
    lines.push_back(ownLine("N", {f.lastName, f.firstName, "", "", ""}));
    lines.push_back(ownLine("FN", {shownAs}));
    if (!blank(f.companyName))
        lines.push_back(ownLine("ORG", {f.companyName}));
    if (!blank(f.email1Address))
        lines.push_back(ownLine("EMAIL", {f.email1Address}, "INTERNET"));
    if (!blank(f.businessAddress)) {
        // The whole address goes into the street part with the other six left empty.
        std::vector<std::string> address(AdrParts);
        address[Street] = f.businessAddress;
        lines.push_back(ownLine("ADR", address, "WORK"));
    }
    // The file's own line ending is used, so the new card matches the rest of the file.
    const std::string& ending = store.layout.lineEnding;
    std::string card = "BEGIN:VCARD" + ending;
    std::vector<std::optional<Reading>> meant;
    for (const NewLine& line : lines) {
        const std::optional<std::string> written = writtenLine(line.head, line.values, VCardVersion::V30, ending);
        // writtenLine gives nothing for a value the line cannot hold; the file is then left alone.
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
    // Without this, a file whose last line has no ending would run into the new BEGIN:VCARD line.
    if (!bytes.empty() && !store.layout.endsWithLineEnding)
        bytes += ending;
    const ByteRange whole{bytes.size(), bytes.size() + card.size()};
    bytes += card;
    // The new card comes last, so its index is the old card count and the check expects one more
    // card.
    const std::size_t index = store.layout.cards.size();
    result.error = replaceStoreFile(file_, bytes, [&](const std::string& written) {
        return readsBackAsMeant(written, index + 1, index, whole, meant);
    });
    if (!result.error.empty()) {
        result.error = "the address book " + file_.string() + " was not changed: " + result.error;
        return result;
    }
    result.ok = true;
    // The id is made from the card text, which is exactly the bytes cardOf will fingerprint at the
    // card's range.
    result.entryId = entryIdOf(index, card);
    result.fields = fieldsOf(propertiesOf(bytes, layoutOf(bytes).cards[index]));
    return result;
}

} // namespace kvt::contacts

/*
 * Edits one card of a vCard file and leaves the bytes of untouched lines as they were. apply turns
 * a contact change into replace, remove and add calls. These only record intent in replaced_,
 * removed_ and added_, indexed by the lines as first read. text rebuilds the card by copying the
 * original bytes and writing only the changed and added lines. meant lists what each resulting
 * line should read as, and readsBackAsMeant compares a written file with that list, so both place
 * the added lines at addedAt.
 */
#include "platform/contacts/CardEditor.h"


#include <algorithm>

namespace kvt::contacts {

NewLine ownLine(std::string name, std::vector<std::string> values, std::string type)
{
    // The reading has no group and no parameters beyond TYPE: ownLine("ADR", v, "WORK") gives head
    // "ADR;TYPE=WORK" and one TYPE parameter.
    NewLine line{name, values, Reading{"", name, {}, values}};
    if (!type.empty()) {
        line.head += ";TYPE=" + type;
        line.reading->parameters.push_back({"TYPE", {type}});
    }
    return line;
}

std::string readsBackAsMeant(const std::string& bytes, std::size_t cardCount, std::size_t index, ByteRange whole,
                             const std::vector<std::optional<Reading>>& meant)
{
    const FileLayout layout = layoutOf(bytes);
    if (!layout.problem.empty())
        return "it would not read as a vCard file (" + layout.problem + ")";
    // The card count and this card's byte range must match exactly, so a change that spilled into
    // a neighbouring card, or split this one, is caught here.
    if (layout.cards.size() != cardCount || layout.cards[index].whole.begin != whole.begin ||
        layout.cards[index].whole.end != whole.end)
        return "its cards would not read back as the cards written";
    const Properties properties = propertiesOf(bytes, layout.cards[index]);
    if (properties.size() != meant.size())
        return "the card would not read back with the lines written";
    // The first differing line is reported, and named when a reading was expected for it.
    for (std::size_t i = 0; i < meant.size(); ++i)
        if (readingOf(properties[i]) != meant[i])
            return "a line of the card would not read back as written" +
                   (meant[i] ? " (" + meant[i]->name + ")" : std::string());
    return {};
}

void CardEditor::setPart(std::optional<std::size_t> at, std::string_view name, std::size_t partIndex,
                         std::size_t parts, const std::string& value)
{
    // With no such line, a blank value adds nothing; otherwise the new line gets `parts` empty
    // parts, with the value at partIndex.
    if (!at) {
        if (blank(value))
            return;
        std::vector<std::string> values(parts);
        values[partIndex] = value;
        add(ownLine(std::string(name), values));
        return;
    }
    std::vector<std::string> values = valuesOf(*at);
    // Short lines are padded so partIndex is always in range.
    if (values.size() < parts)
        values.resize(parts);
    if (values[partIndex] == value)
        return;
    values[partIndex] = value;
    // When every part is now blank the line goes: ORG "Acme" set to "" joins to blank and is
    // removed.
    if (blank(joined(values, "")))
        return remove(*at);
    replace(*at, std::move(values));
}

void CardEditor::applyName(const ContactChange& change)
{
    // N holds the family name first and the given name second; its other parts are kept as they
    // were.
    const std::vector<std::string> oldName = at_.name ? properties_[*at_.name]->values() : std::vector<std::string>{};
    const std::string oldFamily = part(oldName, 0);
    const std::string oldGiven = part(oldName, 1);
    const std::string family = change.lastName.value_or(oldFamily);
    const std::string given = change.firstName.value_or(oldGiven);
    if (family == oldFamily && given == oldGiven)
        return;
    std::vector<std::string> name = oldName;
    // Padded to five parts so a short or new N keeps its full structure.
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
    // Reached only when both FN and N were on the card as read, because at_ holds the first
    // positions; an N added here leaves FN alone.
    const std::string shown = joined(properties_[*at_.fullName]->values(), ";");
    if (shown == fullName(oldGiven, oldFamily))
        replace(*at_.fullName, {fullName(given, family)});
    else if (shown == fullNameOfAllParts(oldName))
        replace(*at_.fullName, {fullNameOfAllParts(name)});
}

void CardEditor::applyBusinessAddress(const std::string& text)
{
    const std::optional<std::size_t> at = at_.businessAddress;
    // The comparison uses the address as read, so an unchanged text changes nothing.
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
    // replace also drops every LABEL parameter, from the head and from the expected reading.
    replace(*at, values, "LABEL");
}

void CardEditor::apply(const ContactChange& change)
{
    // Each other field applies only when the change carries it; the name keeps its old parts
    // wherever the change gives none.
    applyName(change);
    if (change.companyName)
        setPart(at_.organisation, "ORG", 0, 1, *change.companyName);
    if (change.email1Address)
        setPart(at_.email, "EMAIL", 0, 1, *change.email1Address);
    if (change.businessAddress)
        applyBusinessAddress(*change.businessAddress);
}

namespace {

// The ending of a content line's last physical line.
std::string lineEndingOf(std::string_view line, std::string_view fallback)
{
    // A line with no trailing newline takes the card's ending instead.
    if (line.empty() || line.back() != '\n')
        return std::string(fallback);
    std::size_t begin = line.size() - 1;
    // Carriage returns before the final newline stay with it: "FN:A\r\n" gives "\r\n".
    while (begin > 0 && line[begin - 1] == '\r')
        --begin;
    return std::string(line.substr(begin));
}

} // namespace

bool CardEditor::takesInNextLine(std::size_t line) const
{
    if (replaced_[line] || removed_[line])
        return false;  // a line written here never ends in a soft line break
    const ByteRange r = card_.lines[line];
    // The line is unfolded first, so only the end of the whole content line counts.
    const std::string text = unfolded(bytes_.substr(r.begin, r.end - r.begin));
    const std::optional<LineParts> parts = splitLine(text);
    return parts && isQuotedPrintable(parts->head) && !text.empty() && text.back() == '=';
}

std::size_t CardEditor::addedAt() const
{
    std::size_t written = 0, at = 0;
    for (std::size_t i = 0; i < card_.lines.size(); ++i) {
        if (removed_[i])
            continue;
        ++written;
        // at is the count of kept lines up to the last one that does not take in its successor:
        // with three kept lines, the third ending in a soft break, at is 2.
        if (!takesInNextLine(i))
            at = written;
    }
    return at;
}

std::string CardEditor::text(std::string& error) const
{
    std::string out;
    std::size_t copied = card_.whole.begin;
    // Moving copied past each line lets the bytes between lines through, but not the lines
    // themselves.
    const auto copyTo = [&](std::size_t end) {
        out.append(bytes_.substr(copied, end - copied));
        copied = end;
    };
    const auto write = [&](const NewLine& line, std::string_view ending) {
        const std::optional<std::string> written = writtenLine(line.head, line.values, card_.version, ending);
        if (!written)
            error = "the new " + line.reading->name + " holds characters a vCard line cannot hold";
        out += written.value_or(std::string());
        return written.has_value();
    };
    const auto writeAdded = [&] {
        for (const NewLine& line : added_)
            if (!write(line, card_.lineEnding))
                return false;
        return true;
    };
    // New lines go before END:VCARD, unless the card's last lines end in a soft line break that
    // would take them in (a value cut off by its writer): then before those lines.
    const std::size_t at = addedAt();
    // When at equals total, no soft break holds the end, and the added lines are written after the
    // loop instead.
    const auto total = std::size_t(std::count(removed_.begin(), removed_.end(), false));
    std::size_t written = 0;
    bool added = false;
    for (std::size_t i = 0; i < card_.lines.size(); ++i) {
        const ByteRange line = card_.lines[i];
        copyTo(line.begin);
        copied = line.end;
        // Added lines go in once, just before the kept line whose position equals at.
        if (!removed_[i] && written == at && !added && at < total) {
            if (!writeAdded())
                return {};
            added = true;
        }
        if (replaced_[i]) {
            // A replaced line keeps its own ending, and takes the card's ending only when it had
            // none.
            if (!write(*replaced_[i], lineEndingOf(bytes_.substr(line.begin, line.end - line.begin), card_.lineEnding)))
                return {};
        } else if (!removed_[i]) {
            out.append(bytes_.substr(line.begin, line.end - line.begin));
        }
        // Removed lines do not advance the count, so positions are counted in kept lines, as
        // addedAt counts them.
        written += removed_[i] ? 0 : 1;
    }
    // Copies up to card_.endLine, where the added lines go when none went earlier, then the rest
    // of the card.
    copyTo(card_.endLine);
    if (!added && !writeAdded())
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
    // Added readings go at addedAt, where text writes them, so the list matches the new card line
    // by line.
    const auto at = out.begin() + std::ptrdiff_t(addedAt());
    std::vector<std::optional<Reading>> added;
    for (const NewLine& line : added_)
        added.push_back(line.reading);
    out.insert(at, added.begin(), added.end());
    return out;
}

} // namespace kvt::contacts

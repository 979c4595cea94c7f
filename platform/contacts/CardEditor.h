#pragma once
// A change to one card: the lines it replaces, removes and adds, each written in the syntax of
// the card's version, and what every line of the changed card must read back as.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/contacts/ContactCard.h"
#include "platform/contacts/VCardLine.h"

namespace kvt::contacts {

// A content line to write: its head as written (group, name, parameters) and its new value.
struct NewLine {
    std::string head;
    std::vector<std::string> values;
    std::optional<Reading> reading;  // what it must read back as
};

// A line of a property of the program's own making, with at most one TYPE.
NewLine ownLine(std::string name, std::vector<std::string> values, std::string type = {});

// Empty when `bytes` lay out as `cardCount` cards and card `index` begins at `whole.begin`, ends
// at `whole.end` and reads as `meant`, line by line; otherwise what differs.
std::string readsBackAsMeant(const std::string& bytes, std::size_t cardCount, std::size_t index, ByteRange whole,
                             const std::vector<std::optional<Reading>>& meant);

class CardEditor {
public:
    CardEditor(std::string_view fileBytes, const CardLayout& card)
        : bytes_(fileBytes), card_(card), properties_(propertiesOf(fileBytes, card)), at_(locate(properties_)),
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
        const std::string text = unfolded(bytes_.substr(r.begin, r.end - r.begin));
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
    // True when the line, as it will stand, ends in a soft line break that takes in the next.
    bool takesInNextLine(std::size_t line) const;
    // How many of the card's lines, as they will stand, come before the added ones.
    std::size_t addedAt() const;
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

    std::string_view bytes_;
    const CardLayout& card_;
    Properties properties_;
    Located at_;
    std::vector<std::optional<NewLine>> replaced_;
    std::vector<bool> removed_;
    std::vector<NewLine> added_;
    bool changed_ = false;
};

} // namespace kvt::contacts

#pragma once
// One card of the address book as the store reads it: its content lines as properties, where
// the picker's fields are among them, and what each line reads as.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/contacts/ContactsStore.h"
#include "platform/contacts/VCardLayout.h"
#include "platform/contacts/VCardProperty.h"

namespace kvt::contacts {

// Index of each part of an ADR value.
enum AdrPart { PoBox, Extended, Street, Locality, Region, PostalCode, Country, AdrParts };

// One per content line of a card; nothing for a line the reader finds no property in.
using Properties = std::vector<std::optional<VCardProperty>>;

Properties propertiesOf(std::string_view fileBytes, const CardLayout& card);

std::string upperCase(std::string s);
std::string part(const std::vector<std::string>& values, std::size_t index);
bool blank(std::string_view s);
// The parts that are not blank, joined by `separator`.
std::string joined(const std::vector<std::string>& parts, std::string_view separator);
std::string fullName(const std::string& given, const std::string& family);
std::string fullNameOfAllParts(const std::vector<std::string>& n);

// Which line each field of the picker comes from.
struct Located {
    std::optional<std::size_t> name, fullName, organisation, email, businessAddress;
};
Located locate(const Properties& properties);
std::string valueOf(const Properties& properties, std::optional<std::size_t> index, std::size_t partIndex = 0);
ContactFields fieldsOf(const Properties& properties);

// A property as the reader understands it, for telling whether a written card reads back as
// meant. The parameters that say how a value was encoded (CHARSET, ENCODING) do not count: a
// value is written in whatever encoding its card's version needs.
struct Reading {
    std::string group, name;
    std::vector<VCardProperty::Parameter> parameters;
    std::vector<std::string> values;
    bool operator==(const Reading&) const = default;
};
std::optional<Reading> readingOf(const std::optional<VCardProperty>& p);

} // namespace kvt::contacts

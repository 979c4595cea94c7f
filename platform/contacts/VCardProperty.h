#pragma once
// One content line of a vCard as the vCard library reads it (libebook-contacts' EVCard, from
// the evolution data server): its group, name, parameters and decoded values. The line is given
// in the syntax the library reads (readableLine); changed lines are written by VCardLine. No
// GLib type shows outside this file pair.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvt::contacts {

class VCardProperty {
public:
    struct Parameter {
        std::string name;
        std::vector<std::string> values;
        bool operator==(const Parameter&) const = default;
    };

    // Reads one unfolded content line; nothing when the library finds no property in it.
    static std::optional<VCardProperty> parse(std::string_view contentLine);

    VCardProperty(const VCardProperty& other);
    VCardProperty& operator=(const VCardProperty& other);
    VCardProperty(VCardProperty&&) noexcept;
    VCardProperty& operator=(VCardProperty&&) noexcept;
    ~VCardProperty();

    std::string group() const;
    std::string name() const;
    // True when the name is `name`, letter case ignored.
    bool is(std::string_view name) const;
    std::vector<Parameter> parameters() const;
    // True when a TYPE parameter lists `type`, letter case ignored.
    bool hasType(std::string_view type) const;

    // The structured value: the parts between unescaped ";", with the escapes undone.
    std::vector<std::string> values() const;
    // The value with its transfer encoding undone (ENCODING=b, quoted-printable): a picture's bytes.
    std::string decodedValue() const;

private:
    struct Attribute;
    explicit VCardProperty(std::unique_ptr<Attribute> attribute);
    std::unique_ptr<Attribute> attribute_;
};

// A new card's identifier (UID): a random UUID.
std::string newCardId();

// Why the vCard library cannot be used (it could not be loaded); empty when it can. Nothing
// else here may be used unless this is empty.
std::string vcardLibraryProblem();

} // namespace kvt::contacts

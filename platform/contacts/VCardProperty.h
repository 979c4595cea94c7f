#pragma once
// One content line of a vCard as the vCard library reads it (libebook-contacts' EVCard, from
// the evolution data server): its group, name, parameters and decoded values, and the text the
// library writes for it once its values have changed. No GLib type shows outside this file pair.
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
    };

    // Reads one content line (folds and line ending may be included); nothing when the library
    // finds no property in it.
    static std::optional<VCardProperty> parse(std::string_view contentLine);
    // A new property without a group; `type` becomes its TYPE parameter unless empty.
    VCardProperty(std::string_view name, std::vector<std::string> values, std::string_view type = {});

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

    void setValues(const std::vector<std::string>& values);
    void removeParameter(std::string_view name);

    // The content line as the library writes it, folded, each line ended by `lineEnding`.
    std::string text(std::string_view lineEnding) const;

    // A whole card of these properties (VERSION 3.0 comes first), as the library writes it.
    static std::string cardText(const std::vector<VCardProperty>& properties, std::string_view lineEnding);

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

#include "platform/contacts/VCardProperty.h"

#include <libebook-contacts/libebook-contacts.h>

#include <mutex>

#include "platform/fs/SharedLibrary.h"
#include "platform/text/Text.h"

namespace kvt::contacts {
namespace {

// The vCard library brings two dozen shared libraries with it, so it is opened when a vCard is
// first read or written; its declarations still come from its header.
#define KVT_VCARD_FUNCTIONS(X) \
    X(e_vcard_attribute_copy) \
    X(e_vcard_attribute_free) \
    X(e_vcard_attribute_get_group) \
    X(e_vcard_attribute_get_name) \
    X(e_vcard_attribute_get_params) \
    X(e_vcard_attribute_get_values) \
    X(e_vcard_attribute_get_values_decoded) \
    X(e_vcard_attribute_has_type) \
    X(e_vcard_attribute_param_get_name) \
    X(e_vcard_attribute_param_get_values) \
    X(e_vcard_get_attributes) \
    X(e_vcard_new_from_string)

struct VCardLibrary {
    SharedLibrary library{KVT_VCARD_LIBRARY};
    KVT_VCARD_FUNCTIONS(KVT_LIBRARY_FUNCTION)
};

const VCardLibrary& lib()
{
    static const VCardLibrary loaded;
    return loaded;
}

// The library reports what it cannot read as GLib warnings on standard error. Every such case
// reaches the program as a line without a property, which the store keeps as it is, so the
// warnings say nothing a user could act on.
void quietLibraryWarnings()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_log_set_handler("libebook-contacts", GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                          [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    });
}

struct CardDeleter {
    void operator()(EVCard* card) const { g_object_unref(card); }
};
using Card = std::unique_ptr<EVCard, CardDeleter>;

struct StringDeleter {
    void operator()(gchar* s) const { g_free(s); }
};
using OwnedText = std::unique_ptr<gchar, StringDeleter>;

std::string_view withoutLineEnding(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

std::vector<std::string> strings(GList* list)
{
    std::vector<std::string> out;
    for (GList* l = list; l; l = l->next)
        out.emplace_back(l->data ? static_cast<const char*>(l->data) : "");
    return out;
}

} // namespace

struct VCardProperty::Attribute {
    explicit Attribute(EVCardAttribute* a) : attr(a) {}
    ~Attribute() { lib().e_vcard_attribute_free(attr); }
    Attribute(const Attribute&) = delete;
    Attribute& operator=(const Attribute&) = delete;
    EVCardAttribute* attr;
};

VCardProperty::VCardProperty(std::unique_ptr<Attribute> attribute) : attribute_(std::move(attribute)) {}

VCardProperty::VCardProperty(const VCardProperty& other)
    : attribute_(std::make_unique<Attribute>(lib().e_vcard_attribute_copy(other.attribute_->attr)))
{
}

VCardProperty& VCardProperty::operator=(const VCardProperty& other)
{
    if (this != &other)
        attribute_ = std::make_unique<Attribute>(lib().e_vcard_attribute_copy(other.attribute_->attr));
    return *this;
}

VCardProperty::VCardProperty(VCardProperty&&) noexcept = default;
VCardProperty& VCardProperty::operator=(VCardProperty&&) noexcept = default;
VCardProperty::~VCardProperty() = default;

std::optional<VCardProperty> VCardProperty::parse(std::string_view contentLine)
{
    quietLibraryWarnings();
    const std::string card = "BEGIN:VCARD\r\n" + std::string(withoutLineEnding(contentLine)) + "\r\nEND:VCARD\r\n";
    const Card parsed(lib().e_vcard_new_from_string(card.c_str()));
    if (!parsed)
        return std::nullopt;
    GList* attributes = lib().e_vcard_get_attributes(parsed.get());
    if (g_list_length(attributes) != 1)
        return std::nullopt;
    auto* attr = static_cast<EVCardAttribute*>(attributes->data);
    // The library reads a line named BEGIN or END as part of a card's frame, never as what it
    // says; such a line inside a card is no property of it.
    const gchar* name = lib().e_vcard_attribute_get_name(attr);
    if (!name || equalIgnoringCase(name, "BEGIN") || equalIgnoringCase(name, "END"))
        return std::nullopt;
    return VCardProperty(std::make_unique<Attribute>(lib().e_vcard_attribute_copy(attr)));
}

std::string VCardProperty::group() const
{
    const gchar* group = lib().e_vcard_attribute_get_group(attribute_->attr);
    return group ? group : "";
}

std::string VCardProperty::name() const
{
    const gchar* name = lib().e_vcard_attribute_get_name(attribute_->attr);
    return name ? name : "";
}

bool VCardProperty::is(std::string_view name) const
{
    return equalIgnoringCase(this->name(), name);
}

std::vector<VCardProperty::Parameter> VCardProperty::parameters() const
{
    std::vector<Parameter> out;
    for (GList* p = lib().e_vcard_attribute_get_params(attribute_->attr); p; p = p->next) {
        auto* param = static_cast<EVCardAttributeParam*>(p->data);
        const gchar* name = lib().e_vcard_attribute_param_get_name(param);
        out.push_back({name ? name : "", strings(lib().e_vcard_attribute_param_get_values(param))});
    }
    return out;
}

bool VCardProperty::hasType(std::string_view type) const
{
    return lib().e_vcard_attribute_has_type(attribute_->attr, std::string(type).c_str());
}

std::vector<std::string> VCardProperty::values() const
{
    return strings(lib().e_vcard_attribute_get_values(attribute_->attr));
}

std::string VCardProperty::decodedValue() const
{
    GList* decoded = lib().e_vcard_attribute_get_values_decoded(attribute_->attr);
    if (!decoded || !decoded->data)
        return {};
    const auto* bytes = static_cast<const ::GString*>(decoded->data);
    std::string value(bytes->str, bytes->len);
    // A vCard 4.0 picture is a data: URI (RFC 2397) rather than a transfer-encoded value.
    const std::size_t comma = value.find(',');
    if (value.rfind("data:", 0) == 0 && comma != std::string::npos &&
        value.substr(0, comma).find(";base64") != std::string::npos) {
        gsize length = 0;
        guchar* data = g_base64_decode(value.c_str() + comma + 1, &length);
        value.assign(reinterpret_cast<const char*>(data), length);
        g_free(data);
    }
    return value;
}

std::string newCardId()
{
    const OwnedText id(g_uuid_string_random());
    return id.get();
}

std::string vcardLibraryProblem() { return lib().library.problem(); }

} // namespace kvt::contacts

#pragma once
// A JSON document as a tree: an object keeps its members in the order they were added, an
// array its elements. Values keep the text they are given, less trailing blanks (leading blanks
// stay), so a number is written exactly as its caller formatted it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

class JsonNode {
public:
    enum class Kind { Object, Array, String, Number, Boolean };

    static JsonNode object();
    static JsonNode array();
    static JsonNode string(std::string_view text);
    // `text` is the number as it is to appear; it is not checked or reformatted.
    static JsonNode number(std::string_view text);
    static JsonNode boolean(bool value);

    Kind kind() const { return kind_; }
    bool isContainer() const { return kind_ == Kind::Object || kind_ == Kind::Array; }
    // The member name under which the node sits in its object; empty for array elements.
    const std::string& name() const { return name_; }
    // String and number text; "true" or "false" for a boolean; empty for containers.
    const std::string& text() const { return text_; }
    bool booleanValue() const { return text_ == "true"; }

    // Members of an object, elements of an array, in order.
    const std::vector<JsonNode>& children() const { return children_; }
    std::size_t size() const { return children_.size(); }
    // The first member of that name, or nullptr.
    const JsonNode* member(std::string_view name) const;

    // Adds a member to an object. The reference returned is valid until the next node is added
    // to this object.
    JsonNode& add(std::string_view name, JsonNode node);
    JsonNode& addObject(std::string_view name) { return add(name, object()); }
    JsonNode& addArray(std::string_view name) { return add(name, array()); }
    void addString(std::string_view name, std::string_view text) { add(name, string(text)); }
    void addNumber(std::string_view name, std::string_view text) { add(name, number(text)); }
    void addBoolean(std::string_view name, bool value) { add(name, boolean(value)); }
    // Adds an element to an array; the reference is valid until the next element is added.
    JsonNode& append(JsonNode node);

private:
    JsonNode(Kind kind, std::string_view text);
    void reserveForMore();

    Kind kind_;
    std::string name_;
    std::string text_;
    std::vector<JsonNode> children_;
};

} // namespace kvt

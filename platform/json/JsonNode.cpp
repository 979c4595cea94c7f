/*
 * Builds the JSON tree one node at a time: every factory goes through the private constructor,
 * which drops trailing blanks from the text. add and append check the parent's kind, throwing
 * std::logic_error on a mismatch, and move the finished node into the parent's children. Children
 * live by value in a vector, so adding a node can move all its earlier siblings.
 */
#include "platform/json/JsonNode.h"

#include <stdexcept>

namespace kvt {

namespace {

// Only spaces are dropped, not tabs: "12  " becomes "12", while " 12" stays as it is.
std::string_view withoutTrailingBlanks(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

} // namespace

JsonNode::JsonNode(Kind kind, std::string_view text) : kind_(kind), text_(withoutTrailingBlanks(text)) {}

JsonNode JsonNode::object() { return JsonNode(Kind::Object, {}); }
JsonNode JsonNode::array() { return JsonNode(Kind::Array, {}); }
JsonNode JsonNode::string(std::string_view text) { return JsonNode(Kind::String, text); }
JsonNode JsonNode::number(std::string_view text) { return JsonNode(Kind::Number, text); }
JsonNode JsonNode::boolean(bool value) { return JsonNode(Kind::Boolean, value ? "true" : "false"); }

const JsonNode* JsonNode::member(std::string_view name) const
{
    if (kind_ != Kind::Object) return nullptr;
    // A linear scan from the front, so of two members with the same name only the earlier one is
    // ever found.
    for (const JsonNode& child : children_)
        if (child.name_ == name) return &child;
    return nullptr;
}

void JsonNode::reserveForMore()
{
    // A container's first child brings room for several: most hold a handful or more, and each
    // growth by doubling from one moves every child made so far.
    constexpr std::size_t kFirstRoom = 8;
    if (children_.capacity() == 0) children_.reserve(kFirstRoom);
}

JsonNode& JsonNode::add(std::string_view name, JsonNode node)
{
    if (kind_ != Kind::Object) throw std::logic_error("JSON member added to a node that is not an object");
    // The member name is trimmed the same way as values are.
    node.name_ = withoutTrailingBlanks(name);
    reserveForMore();
    children_.push_back(std::move(node));
    return children_.back();
}

JsonNode& JsonNode::append(JsonNode node)
{
    if (kind_ != Kind::Array) throw std::logic_error("JSON element appended to a node that is not an array");
    // A node that was an object member loses its name here, so it is written without one.
    node.name_.clear();
    reserveForMore();
    children_.push_back(std::move(node));
    return children_.back();
}

} // namespace kvt

#include "data/BoundFields.h"

#include <cctype>
#include <unordered_map>

namespace kvt {

namespace {

std::string upperKey(std::string_view s)
{
    std::string u(s);
    for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

std::unordered_map<std::string, BoundField>& registry()
{
    thread_local std::unordered_map<std::string, BoundField> bound;
    return bound;
}

} // namespace

void bindFileFields(DataFile& file)
{
    const FileDecl& decl = file.declaration();
    auto& bound = registry();
    for (const FieldDecl& f : decl.layout->fields) bound[upperKey(decl.fieldLabel(f))] = BoundField{&file, &f, -1};
    for (std::size_t i = 0; i < decl.memos.size(); ++i)
        if (!decl.memos[i].bindName.empty())
            bound[upperKey(decl.memos[i].bindName)] = BoundField{&file, nullptr, int(i)};
}

BoundField boundField(std::string_view label)
{
    auto& bound = registry();
    auto it = bound.find(upperKey(label));
    return it == bound.end() ? BoundField{} : it->second;
}

void unbindAllFields()
{
    registry().clear();
}

} // namespace kvt

/*
 * Keeps, for each thread, a map from upper-cased label to a field or memo of a data file, filled
 * one file at a time and emptied all at once.
 */
#include "data/BoundFields.h"

#include <unordered_map>

#include "platform/text/Text.h"

namespace kvt {

namespace {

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
    // A later binding under the same upper-cased label replaces the earlier one; memo index -1
    // marks a plain field.
    for (const FieldDecl& f : decl.layout->fields) bound[upper(decl.fieldLabel(f))] = BoundField{&file, &f, -1};
    for (std::size_t i = 0; i < decl.memos.size(); ++i)
        if (!decl.memos[i].bindName.empty())
            bound[upper(decl.memos[i].bindName)] = BoundField{&file, nullptr, int(i)};
}

void unbindAllFields()
{
    registry().clear();
}

} // namespace kvt

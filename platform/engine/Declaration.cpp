/*
 * Looks things up in a RecordLayout by name. Fields and keys are searched in declaration order,
 * without regard to case, and the first match wins. recordBytes gives the stored width of the
 * whole record.
 */
#include "platform/engine/Declaration.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cctype>

namespace kvt {

int RecordLayout::recordBytes() const
{
    int n = 0;
    // An array counts every element: a STRING<20> field with dim 5 adds 100.
    for (const auto& f : fields) n += f.bytes * f.dim;
    return n;
}

int RecordLayout::fieldIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (equalIgnoringCase(fields[i].name, name)) return int(i);
    return -1;
}

const FieldDecl* RecordLayout::field(std::string_view name) const
{
    int i = fieldIndex(name);
    return i < 0 ? nullptr : &fields[std::size_t(i)];
}

int RecordLayout::keyIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (equalIgnoringCase(keys[i].name, name)) return int(i);
    return -1;
}

const KeyDecl* RecordLayout::key(std::string_view name) const
{
    int i = keyIndex(name);
    return i < 0 ? nullptr : &keys[std::size_t(i)];
}

} // namespace kvt

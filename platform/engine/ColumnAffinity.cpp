/*
 * Maps a declared column type to SQLite's affinity by substring tests.
 */
#include "platform/engine/ColumnAffinity.h"

#include <cctype>

namespace kvt {

Affinity affinityOf(std::string type)
{
    for (char& c : type) c = char(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    // The tests run in order, so "FLOATING POINT" holds "INT" and gets Integer; an empty type gets
    // Blob.
    if (has("INT")) return Affinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::Text;
    if (type.empty() || has("BLOB")) return Affinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::Real;
    return Affinity::Numeric;
}

} // namespace kvt

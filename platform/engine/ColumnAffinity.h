#pragma once

#include <string>

namespace kvt {

// The type affinity SQLite gives a column of this declared type (its rule ignores letter case).
enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity affinityOf(std::string declaredType);

} // namespace kvt

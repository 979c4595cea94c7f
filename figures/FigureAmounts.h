#pragma once
// Amount conversions shared by the pay-figure functions.
#include <cstdint>
#include <string>

#include "platform/decimal/Decimal.h"

namespace kvt::figures {

// A floating-point field's amount to the cent, half away from zero, so that sums and
// comparisons see the amount that was entered rather than its binary neighbour.
inline Decimal cents(double value) { return Decimal::fromDouble(value, 2); }

// The plain number text the queues hold ("12.5", "-3", "0").
inline std::string amountText(const Decimal& value) { return value.toString(); }

inline std::string digits(std::int64_t value) { return std::to_string(value); }

} // namespace kvt::figures

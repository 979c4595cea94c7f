#pragma once
// The formatters behind formatPicture, one per kind of picture; internal to the text layer.
#include <string>

#include "platform/decimal/Decimal.h"
#include "platform/text/Picture.h"

namespace kvt::picture {

bool isDateStyle(int style);
bool isTimeStyle(int style);

std::string formatNumber(const Picture& p, const Decimal& value);
std::string formatDate(const Picture& p, long long day);
std::string formatTime(const Picture& p, long long time);

} // namespace kvt::picture

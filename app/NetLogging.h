#pragma once
// The networking kit's logging switches: its banners go to standard error when a switch asks
// for them.
#include <string_view>

namespace kvt {

// "/netnolog" wins over "/nettalklog", "/nettalklogerrors", "/neterrors" and "/netall".
bool netLoggingOn(std::string_view commandLineText);
void writeNetStartBanner();
void writeNetClosingBanner();

} // namespace kvt

/*
 * Decides from the command-line text whether the networking kit logs, and writes its start and
 * closing banners to standard error, each naming the kit's version and the running Qt's.
 */
#include "app/NetLogging.h"

#include <cstdio>

#include <QtGlobal>

#include "app/CommandLine.h"

namespace kvt {

namespace {
constexpr const char* kKitVersion = "1.0";
}

bool netLoggingOn(std::string_view text)
{
    // Checked first, so it turns logging off even when a logging switch is also given.
    if (hasSwitch(text, "/netnolog")) return false;
    for (const char* sw : {"/nettalklog", "/nettalklogerrors", "/neterrors", "/netall"})
        if (hasSwitch(text, sw)) return true;
    return false;
}

void writeNetStartBanner()
{
    std::fprintf(stderr, "[net] networking kit %s starting (runtime Qt %s)\n", kKitVersion, qVersion());
}

void writeNetClosingBanner()
{
    std::fprintf(stderr, "[net] networking kit %s (runtime Qt %s)\n[net] closing down\n", kKitVersion, qVersion());
}

} // namespace kvt

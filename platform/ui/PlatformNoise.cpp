/*
 * Puts a Qt message handler in front of the one already installed. The handler drops the two known
 * warnings and passes every other message on.
 */
#include "platform/ui/PlatformNoise.h"

#include <QtGlobal>

namespace kvt {
namespace {

QtMessageHandler previousHandler = nullptr;

void dropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Only warnings are matched; the same text sent at another type passes through.
    if (type == QtWarningMsg && isPlatformNoise(message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool isPlatformNoise(const QString& message)
{
    // The first warning must match in full; the second only needs to start with this prefix.
    return message == QLatin1String("This plugin does not support propagateSizeHints()") ||
           message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set,"));
}

void quietPlatformNoise()
{
    const QtMessageHandler previous = qInstallMessageHandler(dropPlatformNoise);
    // Installed twice, the filter would hand messages to itself.
    if (previous != dropPlatformNoise)
        previousHandler = previous;
}

} // namespace kvt

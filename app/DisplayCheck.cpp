/*
 * Ends a run early, with one line on standard error, when there is no display, when the platform
 * cannot be opened, or when the platform shows nothing and no script answers the run.
 * missingDisplay and unseenWithoutScript only read environment variables and return that line, or
 * empty. PlatformStartGuard replaces Qt's message handler with one that stores each message in the
 * file-wide `held` list while the QApplication is made. A fatal message goes to refuseStart, which
 * builds its reason from the held warnings and ends the process. When the guard is destroyed, it
 * puts back the earlier handler and replays the held messages to it in order, unless
 * forgetHeldMessages emptied the list first.
 */
#include "app/DisplayCheck.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/ui/UiSetup.h"

namespace kvt {

namespace {

constexpr const char* kWithoutDisplay =
    "; a run without one needs QT_QPA_PLATFORM=offscreen and a script in KVTAPP_UI_SCRIPT (docs/testing.md)";

// A variable that is set but empty counts as unset, so DISPLAY= alone does not satisfy
// missingDisplay.
bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// A message of Qt's, kept with its context to be passed on later.
struct HeldMessage {
    QtMsgType type;
    // The message is passed on after the handler has returned, so its context texts are kept as
    // copies. An optional keeps a null pointer apart from an empty text, so pointerOf can give
    // null back.
    std::optional<std::string> file, function, category;
    int line;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> held;

std::optional<std::string> copyOf(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

const char* pointerOf(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

[[noreturn]] void refuseStart(const QString& fatal)
{
    // Qt's fatal message says only that no platform could be started; the warnings before it say
    // why (the display that did not answer, the plugin that is missing).
    QString why;
    for (const HeldMessage& m : held) {
        if (m.type != QtWarningMsg && m.type != QtCriticalMsg) continue;
        const QString text = m.text.trimmed();
        if (!text.isEmpty()) why += (why.isEmpty() ? QString() : QStringLiteral("; ")) + text;
    }
    // When no warning or critical message was held, the first line of Qt's fatal text is the only
    // reason given.
    if (why.isEmpty()) why = fatal.section(QLatin1Char('\n'), 0, 0).trimmed();
    const std::string line = "kvtapp: the display could not be opened (" + why.simplified().toStdString() + ")" +
                             kWithoutDisplay + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // Qt would abort; nothing of the run has been read or written, so there is nothing to close.
    std::_Exit(1);
}

void holdStartMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Fatal messages are caught before they are stored; refuseStart never returns.
    if (type == QtFatalMsg) refuseStart(message);
    held.push_back({type, copyOf(context.file), copyOf(context.function), copyOf(context.category), context.line,
                    message});
}

} // namespace

std::string missingDisplay()
{
    if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) return {};
    return std::string("kvtapp: there is no display to show the windows on (DISPLAY and WAYLAND_DISPLAY are not set)") +
           kWithoutDisplay;
}

PlatformStartGuard::PlatformStartGuard()
{
    // `held` is shared by the whole file, so it is emptied of anything an earlier guard left.
    held.clear();
    previousHandler = qInstallMessageHandler(holdStartMessages);
}

PlatformStartGuard::~PlatformStartGuard()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(pointerOf(m.file), m.line, pointerOf(m.function), pointerOf(m.category));
        if (previousHandler) previousHandler(m.type, context, m.text);
    }
    held.clear();
}

void PlatformStartGuard::forgetHeldMessages() { held.clear(); }

std::string unseenWithoutScript(const QString& platform)
{
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) return {};
    if (isSet(UiSetup::kScriptVariable)) return {};
    if (const char* allow = std::getenv(kAllowUnseenVariable); allow && std::string(allow) == "1") return {};
    return "kvtapp: the " + platform.toStdString() +
           " platform shows no window, so the run's questions would wait unseen: a run on it needs a script in "
           "KVTAPP_UI_SCRIPT (docs/testing.md)";
}

} // namespace kvt

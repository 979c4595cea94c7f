/*
 * Names and normalises message-box buttons and icons, and implements the public UiService entry
 * points, which normalise a request before calling the service's protected show methods. The
 * current service is a plain global pointer that setUi swaps without owning. When nothing is
 * installed, ui() falls back to a scripted service with an empty script, created on first use, so
 * any prompt fails at once instead of waiting for a user.
 */
#include "platform/ui/UiService.h"

#include "platform/ui/ScriptedUi.h"
#include "platform/text/Text.h"

#include <cctype>

namespace kvt {

const char* iconName(Icon icon)
{
    switch (icon) {
    case Icon::None: return "None";
    case Icon::Information: return "Information";
    case Icon::Question: return "Question";
    case Icon::Exclamation: return "Exclamation";
    case Icon::Hand: return "Hand";
    case Icon::Application: return "Application";
    case Icon::RedCross: return "RedCross";
    case Icon::Connection: return "Connection";
    }
    // Reached only for a value outside the listed enumerators.
    return "None";
}

const char* buttonName(int button)
{
    switch (button) {
    case Button::Ok: return "Ok";
    case Button::Yes: return "Yes";
    case Button::No: return "No";
    case Button::Abort: return "Abort";
    case Button::Retry: return "Retry";
    case Button::Ignore: return "Ignore";
    case Button::Cancel: return "Cancel";
    // A combination such as Yes|No (6) gives nullptr; effectiveDefault relies on this to reject a
    // default of more than one button.
    default: return nullptr;
    }
}

int buttonFromName(std::string_view name)
{
    for (int b : Button::all) {
        // buttonName(b) is never null here, since each entry of all is a single button.
        if (equalIgnoringCase(buttonName(b), name))
            return b;
    }
    return 0;
}

std::string buttonSetName(int buttons)
{
    std::string out;
    for (int b : Button::all) {
        if (!(buttons & b))
            continue;
        if (!out.empty())
            out += ',';
        out += buttonName(b);
    }
    return out;
}

int effectiveButtons(int buttons)
{
    int known = 0;
    for (int b : Button::all)
        known |= b;
    // Unknown bits are dropped, so 128 alone becomes 0 and then Ok.
    buttons &= known;
    return buttons ? buttons : Button::Ok;
}

int effectiveDefault(int buttons, int defaultButton)
{
    buttons = effectiveButtons(buttons);
    // E.g. buttons Yes|No with default 0 gives Yes, the first in display order.
    if (buttonName(defaultButton) && (buttons & defaultButton))
        return defaultButton;
    for (int b : Button::all)
        if (buttons & b)
            return b;
    return Button::Ok;
}

int escapeAnswer(int buttons, int defaultButton)
{
    buttons = effectiveButtons(buttons);
    // Cancel is checked before No, so Yes|No|Cancel gives Cancel.
    if (buttons & Button::Cancel)
        return Button::Cancel;
    if (buttons & Button::No)
        return Button::No;
    return effectiveDefault(buttons, defaultButton);
}

std::string displayText(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '|')
            c = '\n';
    return out;
}

int UiService::message(std::string_view text, std::string_view caption, Icon icon, int buttons,
                       int defaultButton)
{
    const int set = effectiveButtons(buttons);
    // The default is normalised against the normalised set, so showMessage always receives a
    // default that is in the set.
    return showMessage(text, caption, icon, set, effectiveDefault(set, defaultButton));
}

std::optional<std::string> UiService::selectFolder(std::string_view caption,
                                                   std::string_view startFolder)
{
    return showFolderDialog(caption, startFolder);
}

std::optional<std::string> UiService::selectFile(std::string_view caption,
                                                 std::string_view startFolder,
                                                 std::string_view filter, bool save)
{
    return showFileDialog(caption, startFolder, filter, save);
}

namespace {
UiService* installed = nullptr;

UiService& builtIn()
{
    // A function-local static, built on the first call that finds nothing installed.
    static ScriptedUi service = ScriptedUi::fromText("");
    return service;
}
} // namespace

UiService& ui()
{
    return installed ? *installed : builtIn();
}

UiService* setUi(UiService* service)
{
    UiService* previous = installed;
    installed = service;
    return previous;
}

} // namespace kvt

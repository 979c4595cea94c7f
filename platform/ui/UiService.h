#pragma once
// The one door through which every layer shows message boxes and file or folder dialogs, and
// through which windows report that they open and close. The program installs the Qt form; tests
// and scripted runs install the scripted form.
#include <optional>
#include <string>
#include <string_view>

namespace kvt {

enum class Icon {
    None,
    Information,
    Question,
    Exclamation,
    Hand,         // error / stop
    Application,  // the system's application (logo) icon
    RedCross,     // the runtime's red cross; looks like Hand
    Connection,   // the runtime's stock connection icon
};

// Button values are those the runtime returns; callers compare answers against them and combine
// them as bit flags.
struct Button {
    enum : int { Ok = 1, Yes = 2, No = 4, Abort = 8, Retry = 16, Ignore = 32, Cancel = 64 };
    static constexpr int all[] = {Ok, Yes, No, Abort, Retry, Ignore, Cancel};
};

const char* iconName(Icon icon);
// "Ok", "Yes", ...; nullptr for anything that is not exactly one button.
const char* buttonName(int button);
// A single button from its name, letter case ignored; 0 when the name is unknown.
int buttonFromName(std::string_view name);
// The buttons of a set in display order, joined by ",": "Yes,No".
std::string buttonSetName(int buttons);

// Normalises a caller's request: an empty set means OK; a default that is not in the set means
// the first button of the set.
int effectiveButtons(int buttons);
int effectiveDefault(int buttons, int defaultButton);
// What closing the box without choosing gives: Cancel, else No, else the default.
int escapeAnswer(int buttons, int defaultButton);

// "|" in a message text starts a new line on screen.
std::string displayText(std::string_view text);

class UiService {
public:
    virtual ~UiService() = default;

    // Shows a modal message box and returns the button pressed.
    int message(std::string_view text, std::string_view caption = {}, Icon icon = Icon::None,
                int buttons = Button::Ok, int defaultButton = 0);
    // The folder chosen, or nothing when the user cancels.
    std::optional<std::string> selectFolder(std::string_view caption, std::string_view startFolder);
    // filter holds "description|pattern" pairs joined by "|", e.g. "All Files|*.*".
    std::optional<std::string> selectFile(std::string_view caption, std::string_view startFolder,
                                          std::string_view filter, bool save);

    // A report's print preview and the print dialog after it. A scripted service answers them
    // from its script (scripted is then true): accepted says whether the preview was printed
    // from, or the print dialog confirmed, and file names the PDF file that stands in for the
    // printer. Any other service leaves scripted false and the report layer asks the user.
    struct ReportPrompt {
        bool scripted = false;
        bool accepted = false;
        std::string file;
    };
    virtual ReportPrompt previewPrompt(std::string_view report, int pages) { return {}; }
    virtual ReportPrompt printPrompt(std::string_view report, int pages) { return {}; }
    // A window is at work without waiting for the user (a report reading its records), so a
    // scripted run does not take it for one left waiting.
    virtual void working() {}

    // A window opens its help at a topic (HelpTopic.h). A scripted service records the topic
    // ("HELP topic=...") and answers true: the help is then not opened, so a test run starts no
    // viewer.
    virtual bool recordHelp(std::string_view topic) { return false; }

    // Windows report themselves here so that scripted runs can record and drive them.
    virtual void windowOpened(std::string_view name, std::string_view title) {}
    virtual void windowClosed(std::string_view name) {}

protected:
    // buttons and defaultButton arrive normalised (see effectiveButtons/effectiveDefault).
    virtual int showMessage(std::string_view text, std::string_view caption, Icon icon, int buttons,
                            int defaultButton) = 0;
    virtual std::optional<std::string> showFolderDialog(std::string_view caption,
                                                        std::string_view startFolder) = 0;
    virtual std::optional<std::string> showFileDialog(std::string_view caption,
                                                      std::string_view startFolder,
                                                      std::string_view filter, bool save) = 0;
};

// The process-wide current service. Before anything is installed it is a scripted service with
// an empty script, so a prompt that nobody arranged for is reported instead of blocking.
UiService& ui();
// Installs a service (not owned; nullptr restores the built-in one); returns the previous one.
UiService* setUi(UiService* service);

// Installs a service for the lifetime of the object, then puts the previous one back.
class UiOverride {
public:
    explicit UiOverride(UiService& service) : previous_(setUi(&service)) {}
    ~UiOverride() { setUi(previous_); }
    UiOverride(const UiOverride&) = delete;
    UiOverride& operator=(const UiOverride&) = delete;

private:
    UiService* previous_;
};

} // namespace kvt

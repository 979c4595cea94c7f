/*
 * Implements the scripted UI service. Each prompt (message box, folder or file dialog, preview,
 * print) first records a line describing itself, then asks expect for the next script step of the
 * matching kind. A load error, an ended script or a step of another kind goes through fail, and
 * the prompt then returns what closing it without choosing would give. The window driver reads the
 * same step list through peek and take. record and fail call notify so the activity listener can
 * look again; fail reports only the first failure and, without a handler, ends the process.
 */
#include "platform/ui/ScriptedUi.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kvt {
namespace {

// Names the kind of step a script line was waiting for, for the unexpected-prompt message; every
// kind other than the five prompt kinds reads "a window action".
const char* kindName(ScriptStep::Kind kind)
{
    using Kind = ScriptStep::Kind;
    switch (kind) {
    case Kind::Answer: return "a message box";
    case Kind::Folder: return "a folder dialog";
    case Kind::File: return "a file dialog";
    case Kind::Preview: return "a print preview";
    case Kind::Print: return "a print dialog";
    default: return "a window action";
    }
}

// Trailing blanks never count when captions are compared.
std::string_view withoutTrailingBlanks(std::string_view s)
{
    // Only spaces are dropped, not tabs; e.g. "Save " and "Save" compare equal.
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

[[noreturn]] void exitOnFailure(const std::string& what)
{
    // stderr is flushed here because std::_Exit does not flush stdio buffers.
    std::fputs((what + "\n").c_str(), stderr);
    std::fflush(stderr);
    // Leave at once: the event loop and the windows above us must not run on.
    std::_Exit(ScriptedUi::kFailureExitCode);
}

} // namespace

ScriptedUi ScriptedUi::fromText(std::string_view text)
{
    ScriptedUi ui;
    // A parse error leaves steps_ empty, because parseScript clears them, and stores the error;
    // fromText never throws, and the error is reported when the script is first used.
    ScriptParseResult parsed = parseScript(text);
    ui.steps_ = std::move(parsed.steps);
    if (!parsed.error.empty())
        ui.loadError_ = "KVTAPP_UI_SCRIPT: " + parsed.error;
    return ui;
}

ScriptedUi ScriptedUi::fromFile(const std::string& path)
{
    // Binary mode keeps any carriage returns; the parser's trim drops them.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScriptedUi ui;
        ui.loadError_ = "KVTAPP_UI_SCRIPT: cannot read script " + path;
        return ui;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return fromText(text.str());
}

void ScriptedUi::setFailureHandler(std::function<void(const std::string&)> handler)
{
    onFailure_ = std::move(handler);
}

void ScriptedUi::fail(const std::string& what)
{
    // The first failure wins: later calls return at once, so the handler runs once. notify is
    // reached only when a handler returns, since exitOnFailure never does.
    if (failure_)
        return;
    failure_ = what;
    if (onFailure_)
        onFailure_(what);
    else
        exitOnFailure(what);
    notify();
}

void ScriptedUi::record(std::string line)
{
    if (echo_) {
        std::fputs((line + "\n").c_str(), stderr);
        std::fflush(stderr);
    }
    // Each line goes into the log even with echo off; notify comes after, so the listener sees the
    // new line.
    log_.push_back(std::move(line));
    notify();
}

void ScriptedUi::notify()
{
    if (activity_)
        activity_();
}

const ScriptStep* ScriptedUi::peek() const
{
    // Failed, unloadable and ended scripts all give null, so the driver treats each as nothing
    // left to do.
    if (failure_ || !loadError_.empty() || exhausted())
        return nullptr;
    return &steps_[next_];
}

ScriptStep ScriptedUi::take()
{
    // at() makes a take past the end throw std::out_of_range; take does not check the step's kind.
    return steps_.at(next_++);
}

std::optional<ScriptStep> ScriptedUi::expect(ScriptStep::Kind kind, const std::string& prompt)
{
    // Already failed gives nothing without a new report; a load error is reported now. Only a
    // matching step advances next_, so a mismatched step stays in place.
    if (failure_)
        return std::nullopt;
    if (!loadError_.empty()) {
        fail(loadError_);
        return std::nullopt;
    }
    std::string why;
    if (exhausted())
        why = " (the script has ended)";
    else if (steps_[next_].kind != kind)
        why = " (script line " + std::to_string(steps_[next_].lineNumber) + " expects " +
              kindName(steps_[next_].kind) + ": " + steps_[next_].source + ")";
    if (!why.empty()) {
        fail("KVTAPP_UI_SCRIPT: unexpected " + prompt + why);
        return std::nullopt;
    }
    return steps_[next_++];
}

int ScriptedUi::showMessage(std::string_view text, std::string_view caption, Icon icon,
                            int buttons, int defaultButton)
{
    std::string line = "MESSAGE caption=" + quoteText(caption) + " icon=" + iconName(icon) +
                       " buttons=" + buttonSetName(buttons);
    // default is written only for a set of two or more buttons, e.g. Yes|No gives "buttons=Yes,No
    // default=Yes".
    if (buttonSetName(buttons).find(',') != std::string::npos)
        line += std::string(" default=") + buttonName(defaultButton);
    line += " text=" + quoteText(text);
    record(line);

    const std::optional<ScriptStep> step = expect(ScriptStep::Kind::Answer, line);
    // On any failure the box answers as if closed without choosing: Cancel, else No, else the
    // default.
    if (!step)
        return escapeAnswer(buttons, defaultButton);
    // The step is already consumed here, so a caption mismatch still moves the script on.
    if (withoutTrailingBlanks(step->caption) != withoutTrailingBlanks(caption)) {
        fail("KVTAPP_UI_SCRIPT: unexpected " + line + " (script line " +
             std::to_string(step->lineNumber) + " expects caption " + quoteText(step->caption) + ")");
        return escapeAnswer(buttons, defaultButton);
    }
    // step->button is a single flag, so the AND tests membership: Retry (16) against Yes|No (6)
    // gives 0.
    if (!(buttons & step->button)) {
        fail("KVTAPP_UI_SCRIPT: unexpected " + line + " (script line " +
             std::to_string(step->lineNumber) + " presses " + buttonName(step->button) +
             ", which the box does not offer)");
        return escapeAnswer(buttons, defaultButton);
    }
    return step->button;
}

std::optional<std::string> ScriptedUi::showFolderDialog(std::string_view caption,
                                                        std::string_view startFolder)
{
    const std::string line = "FOLDER caption=" + quoteText(caption) + " start=" + quoteText(startFolder);
    record(line);
    const std::optional<ScriptStep> step = expect(ScriptStep::Kind::Folder, line);
    // A cancel line has no path, so it and a failed expect both return nothing, like a cancelled
    // dialog.
    return step ? step->path : std::nullopt;
}

std::optional<std::string> ScriptedUi::showFileDialog(std::string_view caption,
                                                      std::string_view startFolder,
                                                      std::string_view filter, bool save)
{
    const std::string line = "FILE caption=" + quoteText(caption) + " start=" + quoteText(startFolder) +
                             " filter=" + quoteText(filter) + " mode=" + (save ? "save" : "open");
    record(line);
    const std::optional<ScriptStep> step = expect(ScriptStep::Kind::File, line);
    return step ? step->path : std::nullopt;
}

UiService::ReportPrompt ScriptedUi::previewPrompt(std::string_view report, int pages)
{
    const std::string line = "PREVIEW name=" + quoteText(report) + " pages=" + std::to_string(pages);
    record(line);
    const std::optional<ScriptStep> step = expect(ScriptStep::Kind::Preview, line);
    // scripted is true even after a failure, so the report layer does not ask a user; accepted
    // holds only for `preview print`.
    return {true, step && step->print, {}};
}

UiService::ReportPrompt ScriptedUi::printPrompt(std::string_view report, int pages)
{
    const std::string line = "PRINT name=" + quoteText(report) + " pages=" + std::to_string(pages);
    record(line);
    const std::optional<ScriptStep> step = expect(ScriptStep::Kind::Print, line);
    // `print cancel` or a failure gives accepted false; otherwise the path names the output file.
    if (!step || !step->path)
        return {true, false, {}};
    return {true, true, *step->path};
}

void ScriptedUi::windowOpened(std::string_view name, std::string_view title)
{
    record("WINDOW open name=" + quoteText(name) + " title=" + quoteText(title));
}

bool ScriptedUi::recordHelp(std::string_view topic)
{
    record("HELP topic=" + quoteText(topic));
    // Answering true keeps the caller from opening the help.
    return true;
}

void ScriptedUi::windowClosed(std::string_view name)
{
    record("WINDOW close name=" + quoteText(name));
}

void ScriptedUi::recordAction(const ScriptStep& step)
{
    record("DO " + step.source);
}

bool ScriptedUi::finish()
{
    if (failure_)
        return false;
    // A script that never loaded is reported here even if no prompt ever used it.
    if (!loadError_.empty()) {
        fail(loadError_);
        return false;
    }
    if (exhausted())
        return true;
    const ScriptStep& step = steps_[next_];
    fail("KVTAPP_UI_SCRIPT: unused script line " + std::to_string(step.lineNumber) + ": " +
         step.source);
    return false;
}

} // namespace kvt

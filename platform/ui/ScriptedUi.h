#pragma once
// The scripted form of the UI service: prompts are answered in order from a script, and every
// message box, dialog, window and window action is recorded as one line, both on standard error
// and in memory. A prompt the script does not expect is a failure: by default the program prints
// "KVTAPP_UI_SCRIPT: unexpected <line>" and exits with code 3; tests install a failure handler
// instead and then find every later prompt answered as if the user had closed it.
#include "platform/ui/ScriptSyntax.h"
#include "platform/ui/UiService.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvt {

class ScriptedUi : public UiService {
public:
    static constexpr int kFailureExitCode = 3;

    // A script that cannot be read or parsed is itself a failure, reported on the first use.
    static ScriptedUi fromFile(const std::string& path);
    static ScriptedUi fromText(std::string_view text);

    // Why the script could not be used; empty when it was read and understood.
    const std::string& loadError() const { return loadError_; }

    ScriptedUi(ScriptedUi&&) = default;
    ScriptedUi& operator=(ScriptedUi&&) = default;

    void windowOpened(std::string_view name, std::string_view title) override;
    void windowClosed(std::string_view name) override;
    bool recordHelp(std::string_view topic) override;
    ReportPrompt previewPrompt(std::string_view report, int pages) override;
    ReportPrompt printPrompt(std::string_view report, int pages) override;
    void working() override { notify(); }

    // Everything recorded so far, one entry per line, without the trailing newline.
    const std::vector<std::string>& log() const { return log_; }
    void setEchoToStderr(bool echo) { echo_ = echo; }

    // Called with the full failure text ("KVTAPP_UI_SCRIPT: ..."). When the handler returns, the
    // scripted UI stays failed: later failures are not reported again.
    void setFailureHandler(std::function<void(const std::string&)> handler);
    const std::optional<std::string>& failure() const { return failure_; }
    void fail(const std::string& what);

    // Called after every recorded line and every step taken, so a window driver can act.
    void setActivityListener(std::function<void()> listener) { activity_ = std::move(listener); }

    // The window driver's side of the script.
    const ScriptStep* peek() const;
    ScriptStep take();
    bool exhausted() const { return next_ >= steps_.size(); }
    // Records that a window action was carried out.
    void recordAction(const ScriptStep& step);
    // Reports steps that were never used: true when there were none.
    bool finish();

protected:
    int showMessage(std::string_view text, std::string_view caption, Icon icon, int buttons,
                    int defaultButton) override;
    std::optional<std::string> showFolderDialog(std::string_view caption,
                                                std::string_view startFolder) override;
    std::optional<std::string> showFileDialog(std::string_view caption, std::string_view startFolder,
                                              std::string_view filter, bool save) override;

private:
    ScriptedUi() = default;
    void record(std::string line);
    void notify();
    // Takes the next step when it is of the given kind; otherwise reports the prompt as
    // unexpected and returns nothing.
    std::optional<ScriptStep> expect(ScriptStep::Kind kind, const std::string& prompt);

    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    std::string loadError_;
    std::vector<std::string> log_;
    bool echo_ = true;
    std::optional<std::string> failure_;
    std::function<void(const std::string&)> onFailure_;
    std::function<void()> activity_;
};

} // namespace kvt

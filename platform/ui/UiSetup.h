#pragma once
// Installs the program's UI service for the life of the object: the scripted UI with its window
// driver when KVTAPP_UI_SCRIPT names a script, the Qt dialogs otherwise. Needs a QApplication.
// When a scripted run ends with script lines unused, that is reported as a failure (exit 3).
#include <memory>

namespace kvt {

class QtUi;
class ScriptDriver;
class ScriptedUi;
class UiService;

class UiSetup {
public:
    static constexpr const char* kScriptVariable = "KVTAPP_UI_SCRIPT";

    UiSetup();
    ~UiSetup();
    UiSetup(const UiSetup&) = delete;
    UiSetup& operator=(const UiSetup&) = delete;

    // nullptr when the Qt dialogs are in use.
    ScriptedUi* script() const { return script_.get(); }
    ScriptDriver* driver() const { return driver_.get(); }

private:
    std::unique_ptr<ScriptedUi> script_;
    std::unique_ptr<ScriptDriver> driver_;
    std::unique_ptr<QtUi> qt_;
    UiService* previous_ = nullptr;
};

} // namespace kvt

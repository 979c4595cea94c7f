/*
 * Picks the UI service when constructed and puts the earlier one back when destroyed. The script
 * is installed before its load error is reported, so fail() runs with the script as the active
 * service.
 */
#include "platform/ui/UiSetup.h"

#include "platform/ui/QtUi.h"
#include "platform/ui/ScriptDriver.h"
#include "platform/ui/ScriptedUi.h"

#include <cstdlib>

namespace kvt {

UiSetup::UiSetup()
{
    const char* path = std::getenv(kScriptVariable);
    if (path && *path) {
        script_ = std::make_unique<ScriptedUi>(ScriptedUi::fromFile(path));
        previous_ = setUi(script_.get());
        if (!script_->loadError().empty())
            script_->fail(script_->loadError());
        driver_ = std::make_unique<ScriptDriver>(*script_);
    } else {
        qt_ = std::make_unique<QtUi>();
        previous_ = setUi(qt_.get());
    }
}

UiSetup::~UiSetup()
{
    // The driver holds a reference to the script, so it is destroyed before the script is finished
    // and the earlier service restored.
    driver_.reset();
    if (script_)
        script_->finish();
    setUi(previous_);
}

} // namespace kvt

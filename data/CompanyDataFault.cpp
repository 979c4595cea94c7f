#include "data/CompanyDataFault.h"

#include <cctype>
#include <string>

#include "platform/engine/DatabaseProbe.h"
#include "platform/engine/EngineErrors.h"
#include "platform/fs/Paths.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"
#include "platform/text/Text.h"

namespace kvt {

bool ShowDataFault(std::string_view outcome)
{
    const EngineError* fault = firstDataFault();
    if (!fault) return false;
    if (fault->shown) return true;  // one message per job, however many steps meet the fault
    // A damaged file has been recorded on the way: the user learns now what the next start does.
    const std::string repair =
        fault->recordedForRepair ? "|The damaged file has been noted: the next start of the program offers to repair it." : "";
    tellFailure("The company data cannot be read as it is stored, so " + std::string(outcome) + ".|In " +
                    shownFileName(fault->file) + ":|" + describeEngineError(*fault) + repair,
                "Company Data Error");
    markDataFaultShown();
    return true;
}

bool CheckDataFile(const std::string& path, std::string_view kind)
{
    const DatabaseFileState state = path.empty() ? DatabaseFileState::Missing : probeDatabaseFile(mapPath(path));
    if (state == DatabaseFileState::Usable) return true;
    // Nothing is opened beyond the look: a new database would be made where none is, a FIFO or
    // device could block the program, and another program's file is not ours to touch.
    const std::string caption = sentence(kind);
    const std::string the = "The " + std::string(kind);
    // What is wrong, then the file on a line of its own, then what was done about it.
    std::string what;
    std::string after = "Nothing has been changed.";
    switch (state) {
    case DatabaseFileState::Missing: what = the + " does not exist:"; break;
    case DatabaseFileState::Folder: what = "This is a folder, not a " + std::string(kind) + ":"; break;
    case DatabaseFileState::PermissionDenied: what = the + " cannot be read (permission denied):"; break;
    case DatabaseFileState::InUse:
        what = the + " is in use by another program:";
        after = "Try again when it has finished with the file. " + after;
        break;
    default: what = "This is not a " + std::string(kind) + ":"; break;
    }
    const std::string shown = path.empty() ? std::string("No name was given for it.") : shownFileName(path);
    tellFailure(what + "|" + shown + "|" + after,
                caption + (state == DatabaseFileState::Missing ? " not found" : " not usable"));
    return false;
}

} // namespace kvt

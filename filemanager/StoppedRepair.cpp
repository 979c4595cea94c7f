#include "filemanager/StoppedRepair.h"

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <vector>

#include "filemanager/DatabaseRepair.h"
#include "filemanager/RecoveryReport.h"
#include "filemanager/RepairWorkFolder.h"
#include "platform/fs/FileWrite.h"
#include "platform/ui/UiService.h"

namespace kvt {

namespace fs = std::filesystem;

namespace {

fs::path folderOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

bool digitsOnly(const std::string& s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The damaged file a repair that noted nothing set aside: of "<name>.damaged", "<name>.damaged2",
// ... the one given its name last (a rename marks the time of the change).
fs::path lastKeptName(const fs::path& file)
{
    fs::path last;
    struct timespec newest {};
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += ".damaged" + (n == 1 ? std::string() : std::to_string(n));
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) != 0) break;
        if (!S_ISREG(st.st_mode)) continue;
        if (last.empty() || st.st_ctim.tv_sec > newest.tv_sec ||
            (st.st_ctim.tv_sec == newest.tv_sec && st.st_ctim.tv_nsec > newest.tv_nsec)) {
            last = candidate;
            newest = st.st_ctim;
        }
    }
    return last;
}

const std::string kMissing = " was missing: a repair that was stopped had set it aside. ";

// The file's name is missing: what the stopped repair left takes it. Empty when nothing could.
std::string putBackAtTheName(const fs::path& file, const std::string& name, StoppedRepairFolder& work, fs::path keptAs,
                             bool& inDoubt)
{
    if (keptAs.empty()) keptAs = lastKeptName(file);
    const fs::path repaired = repairedFileIn(work.path(), file);
    if (isSoundDatabase(repaired) && !moveWithoutReplacing(repaired, file)) {
        syncFolder(folderOf(file));
        const RecoveryReport report = compareRecovery(keptAs, file);
        inDoubt = inDoubt || !report.complete();
        return "The file " + name + kMissing + "The repaired file it had checked has been put in its place. " +
               repairOutcomeText(name, report, keptAs.filename().string());
    }
    struct stat st {};
    if (!keptAs.empty() && ::lstat(keptAs.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !moveWithoutReplacing(keptAs, file)) {
        syncFolder(folderOf(file));
        return "The file " + name + kMissing + "The damaged file, kept as " + keptAs.filename().string() +
               ", has been put back in its place: it is still damaged and must be fixed again.";
    }
    return {};
}

} // namespace

bool repairMayHaveStopped(const fs::path& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return true;
    return S_ISREG(st.st_mode) && st.st_nlink > 1;
}

StoppedRepairOutcome settleStoppedRepairs(const fs::path& file, const std::string& name)
{
    StoppedRepairOutcome outcome;
    auto tell = [&](const std::string& text) {
        if (!text.empty()) outcome.message += (outcome.message.empty() ? "" : "|") + text;
    };
    for (StoppedRepairFolder& work : stoppedRepairFolders(file)) {
        const std::string kept = work.keptAs();
        const fs::path keptAs = kept.empty() ? fs::path() : folderOf(file) / kept;
        struct stat atName {}, atKept {};
        if (::lstat(file.c_str(), &atName) != 0) {
            const std::string done = putBackAtTheName(file, name, work, keptAs, outcome.inDoubt);
            tell(done);
            // Nothing could take the name: what the folder holds may be all there is.
            if (done.empty()) continue;
        } else if (!keptAs.empty() && ::lstat(keptAs.c_str(), &atKept) == 0) {
            if (atKept.st_dev == atName.st_dev && atKept.st_ino == atName.st_ino) {
                // Stopped between the two steps: the kept name is a second name of the file.
                ::unlink(keptAs.c_str());
                syncFolder(folderOf(file));
                tell("A repair of the file " + name +
                     " was stopped before the repaired file took its place: the file is as it was before the repair, "
                     "and must be fixed again.");
            } else if (!fs::exists(repairedFileIn(work.path(), file))) {
                // Stopped after the repaired file took the name, before anyone was told.
                const RecoveryReport report = compareRecovery(keptAs, file);
                outcome.inDoubt = outcome.inDoubt || !report.complete();
                tell("A repair of the file " + name + " was stopped after the repaired file took its place. " +
                     repairOutcomeText(name, report, kept));
            }
        }
        work.remove();
    }
    return outcome;
}

bool tellStoppedRepairs(const fs::path& file, const std::string& name)
{
    const StoppedRepairOutcome outcome = settleStoppedRepairs(file, name);
    if (outcome.message.empty()) return false;
    echoToStandardError(outcome.message);
    ui().message(outcome.message, "Warning", Icon::Exclamation);
    return outcome.inDoubt;
}

void removeRepairLeftovers(const fs::path& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return;
    std::error_code ec;
    const std::string name = file.filename().string();
    for (const fs::directory_entry& entry : fs::directory_iterator(folderOf(file), ec)) {
        const std::string entryName = entry.path().filename().string();
        // Earlier repairs left their work files beside the file itself.
        for (const std::string tag : {".recover.sql", ".repaired"})
            if (entryName.rfind(name + tag, 0) == 0 && digitsOnly(entryName.substr(name.size() + tag.size())) &&
                fs::is_regular_file(entry.symlink_status(ec)))
                fs::remove(entry.path(), ec);
    }
    for (StoppedRepairFolder& work : stoppedRepairFolders(file)) work.remove();
}

void echoToStandardError(std::string_view message)
{
    std::string text = "kvtapp: ";
    for (char c : message) text += c == '|' ? std::string("\nkvtapp: ") : std::string(1, c);
    std::cerr << text << "\n";
}

} // namespace kvt

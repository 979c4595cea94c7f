/*
 * Settles the work folders that a stopped repair left beside a data file, and clears older
 * leftover work files. settleStoppedRepairs lists the folders and reads each one's record. It
 * passes each record to settle, which looks only at what stands at the file's name and at its kept
 * name, then either restores one consistent state or declines. Declined folders stay, and one
 * message names them. Messages are joined with '|', which echoToStandardError splits into lines.
 * tellStoppedRepairs adds a warning that is shown once per file and message.
 */
#include "filemanager/StoppedRepair.h"

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <optional>
#include <set>
#include <vector>

#include "filemanager/DatabaseRepair.h"
#include "filemanager/RecoveryReport.h"
#include "filemanager/RepairWorkFolder.h"
#include "platform/fs/FileWrite.h"
#include "platform/ui/UiService.h"

namespace kvt {

namespace fs = std::filesystem;

namespace {

// A bare file name has an empty parent, so "." stands in: "data.db" gives "." and "dir/data.db"
// gives "dir".
fs::path folderOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

// An empty string passes, so a leftover with nothing after its tag matches as well.
bool digitsOnly(const std::string& s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

const std::string kMissing = " was missing: a repair that was stopped had set it aside. ";

// The repaired file the record names: its size and hash, and sound.
bool isRecordedRepairedFile(const fs::path& repaired, const RepairRecord& record)
{
    // The short-circuit reads the hash only for a regular file of the recorded size, and checks
    // soundness last.
    struct stat st {};
    return ::lstat(repaired.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == record.repairedSize &&
           fileHash(repaired) == record.repairedHash && isSoundDatabase(repaired);
}

struct Settled {
    std::string told;     // empty when there is nothing to tell
    bool inDoubt = false;
};

// One proved folder's repair, by what stands at the file's name and at its kept name. Nothing
// when the names are not as the record says any state of the repair leaves them.
std::optional<Settled> settle(const fs::path& file, const std::string& name, const StoppedRepairFolder& work,
                              const RepairRecord& record)
{
    // The kept name is looked at only once the record is ready to place; before that keptAs stays
    // empty and kept is false.
    const fs::path keptAs = record.readyToPlace() ? folderOf(file) / record.keptAs : fs::path();
    struct stat atName {}, atKept {};
    const bool named = ::lstat(file.c_str(), &atName) == 0;
    const bool kept = !keptAs.empty() && ::lstat(keptAs.c_str(), &atKept) == 0 && S_ISREG(atKept.st_mode) &&
                      record.company.isFile(atKept);
    // The outcome text names the kept file only while the damaged file still stands under its kept
    // name.
    const std::string outcome = repairOutcomeText(name, record.complete, record.reportLines,
                                                  kept ? record.keptAs : std::string());
    if (named && record.company.isFile(atName)) {
        if (!kept) return Settled{};  // stopped before anything was set aside
        // Stopped between the two steps: the kept name is a second name of the file at the name.
        if (atName.st_nlink < 2 || ::unlink(keptAs.c_str()) != 0) return std::nullopt;
        // Makes the removal durable before the caller removes the work folder that would let a
        // later start redo it.
        syncFolder(folderOf(file));
        return Settled{"A repair of the file " + name +
                       " was stopped before the repaired file took its place: the file is as it was before the "
                       "repair, and must be fixed again."};
    }
    // The same device and inode as the recorded repaired file mean the swap finished, and only the
    // report may be untold; an incomplete recovery leaves the data in doubt.
    if (named && record.readyToPlace() && atName.st_dev == dev_t(record.company.device) &&
        atName.st_ino == ino_t(record.repairedInode))
        return Settled{"A repair of the file " + name + " was stopped after the repaired file took its place. " + outcome,
                       !record.complete};
    // A name held by some other file, or a missing name with nothing ready to place, fits no state
    // the record describes.
    if (named || !record.readyToPlace()) return std::nullopt;
    const fs::path repaired = repairedFileIn(work.path(), file);
    // The repaired file is tried before the damaged one, and only when its size, hash and
    // soundness match the record.
    if (isRecordedRepairedFile(repaired, record) && !moveWithoutReplacing(repaired, file)) {
        syncFolder(folderOf(file));
        return Settled{"The file " + name + kMissing + "The repaired file it had checked has been put in its place. " +
                           outcome,
                       !record.complete};
    }
    // Falls back to the damaged file under its kept name, which must be a regular file that
    // record.company.isFile accepts.
    if (kept && !moveWithoutReplacing(keptAs, file)) {
        syncFolder(folderOf(file));
        return Settled{"The file " + name + kMissing + "The damaged file, kept as " + record.keptAs +
                       ", has been put back in its place: it is still damaged and must be fixed again."};
    }
    return std::nullopt;
}

} // namespace

bool repairMayHaveStopped(const fs::path& file)
{
    struct stat st {};
    // A missing name is one of the states a stop can leave.
    if (::lstat(file.c_str(), &st) != 0) return true;
    // Symbolic links and folders give false; only a regular file with a second link counts.
    return S_ISREG(st.st_mode) && st.st_nlink > 1;
}

StoppedRepairOutcome settleStoppedRepairs(const fs::path& file, const std::string& name,
                                          const std::function<void(const StoppedRepairOutcome&)>& tell)
{
    StoppedRepairOutcome outcome;
    auto add = [&](const std::string& text) {
        // Empty texts are skipped, so a folder settled silently adds no separator.
        if (!text.empty()) outcome.message += (outcome.message.empty() ? "" : "|") + text;
    };
    std::vector<StoppedRepairFolder> folders = stoppedRepairFolders(file);
    std::vector<StoppedRepairFolder*> settled;
    std::string unproved;
    int unprovedCount = 0;
    for (StoppedRepairFolder& work : folders) {
        const std::optional<RepairRecord> record = work.record(file);
        std::optional<Settled> done;
        // A folder without a record is settled silently only when it holds nothing; any other
        // proves nothing and is kept.
        if (record) done = settle(file, name, work, *record);
        else if (work.empty()) done = Settled{};  // holds nothing to lose
        if (!done) {
            // Unproved names are joined with ", ": folders a and b give "a, b" and the plural
            // wording below.
            unproved += (unprovedCount++ ? ", " : "") + work.path().filename().string();
            continue;
        }
        add(done->told);
        outcome.inDoubt = outcome.inDoubt || done->inDoubt;
        settled.push_back(&work);
    }
    if (unprovedCount > 0) {
        const bool one = unprovedCount == 1;
        add(std::string(one ? "Left as it was: the folder " : "Left as they were: the folders ") + unproved +
            " beside the file " + name + (one ? " looks like a repair's work folder, but nothing in it proves that "
                                              : " look like repairs' work folders, but nothing in them proves that ") +
            "a repair of this file made " + (one ? "it" : "them") + " or what " + (one ? "it was" : "they were") +
            " left at. Look at what " + (one ? "it holds" : "they hold") + " before removing " + (one ? "it." : "them."));
    }
    // tell runs while the settled folders still exist, so a stop during it leaves them for the
    // next start to tell again.
    if (tell && !outcome.message.empty()) tell(outcome);
    // The pointers stay valid because folders is not resized after the loop.
    for (StoppedRepairFolder* work : settled) work->remove();
    return outcome;
}

bool tellStoppedRepairs(const fs::path& file, const std::string& name)
{
    // A start settles the company file before the manager settles every file: what is left as it
    // was would be named twice.
    static std::set<std::string> told;
    const StoppedRepairOutcome outcome = settleStoppedRepairs(file, name, [&](const StoppedRepairOutcome& o) {
        // The key is the normalized path plus the message, so each text is shown once per process
        // for each file, while a new text for the same file still shows.
        if (!told.insert(file.lexically_normal().string() + "\n" + o.message).second) return;
        echoToStandardError(o.message);
        ui().message(o.message, "Warning", Icon::Exclamation);
    });
    // Doubt is returned even when the message was held back as already told.
    return outcome.inDoubt;
}

void removeRepairLeftovers(const fs::path& file)
{
    struct stat st {};
    // Nothing is removed while no file stands at the name.
    if (::lstat(file.c_str(), &st) != 0) return;
    std::error_code ec;
    const std::string name = file.filename().string();
    for (const fs::directory_entry& entry : fs::directory_iterator(folderOf(file), ec)) {
        // For "data.db", "data.db.repaired12" and "data.db.recover.sql" go, but
        // "data.db.repaired-old" stays; symlink_status keeps links and folders out, and errors are
        // ignored through ec.
        const std::string entryName = entry.path().filename().string();
        // Earlier repairs left their work files beside the file itself.
        for (const std::string tag : {".recover.sql", ".repaired"})
            if (entryName.rfind(name + tag, 0) == 0 && digitsOnly(entryName.substr(name.size() + tag.size())) &&
                fs::is_regular_file(entry.symlink_status(ec)))
                fs::remove(entry.path(), ec);
    }
}

void echoToStandardError(std::string_view message)
{
    std::string text = "kvtapp: ";
    // Each '|' starts a new prefixed line: "A|B" prints "kvtapp: A" and then "kvtapp: B".
    for (char c : message) text += c == '|' ? std::string("\nkvtapp: ") : std::string(1, c);
    std::cerr << text << "\n";
}

} // namespace kvt

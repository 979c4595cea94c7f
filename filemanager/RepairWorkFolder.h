#pragma once
// The folder a repair of one database file works in: ".<name>.fix-" and six characters beside
// the file, readable by the owner only, flushed into the file's folder, locked while the repair
// lives (so that a later start tells a stopped repair's folder from one at work). It holds the
// copy read, the recovered rows as SQL, the repaired file until it takes the file's name, and the
// repair's record: what the company file was when the repair found it and, before the damaged
// file is set aside, the name it is kept under, the checked repaired file and what the repair
// recovered. The record is flushed to disk before each step that changes a name, so that a start
// after a kill or a power loss can prove the folder is this repair's and finish or undo it, and
// tell what was recovered. The folder stays after a repair that put its file in place until the
// user has been told; it goes with the record last.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

// Which file a name leads to, and its size and time of change when it was seen.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    static FileIdentity of(const struct stat& st);
    bool isFile(const struct stat& st) const { return st.st_dev == device && st.st_ino == inode; }
};

struct RepairRecord {
    FileIdentity company;  // the damaged file, as the repair found it at the name
    // Noted once the repaired file is checked, before the damaged file is set aside.
    std::string keptAs;    // the name beside the file that the damaged file gets
    std::uint64_t repairedInode = 0;
    std::int64_t repairedSize = -1;
    std::string repairedHash;  // SHA-256 of the repaired file, in hex
    bool complete = false;     // nothing was lost or is in doubt
    std::string reportLines;   // what the repair recovered, as RecoveryReport::doubtLines gives it

    bool readyToPlace() const { return !keptAs.empty(); }
    std::string text() const;
    // Empty unless `text` is a whole record.
    static std::optional<RepairRecord> parse(std::string_view text);
};

// SHA-256 of a file's bytes in hex, read without following a link; empty when it cannot be read.
std::string fileHash(const std::filesystem::path& file);

// The kept name is one a repair gives: "<name>.damaged", "<name>.damaged2", ... beside the file.
bool isKeptName(const std::string& keptAs, const std::filesystem::path& file);

class RepairWorkFolder {
public:
    explicit RepairWorkFolder(const std::filesystem::path& file);
    ~RepairWorkFolder();
    RepairWorkFolder(const RepairWorkFolder&) = delete;
    RepairWorkFolder& operator=(const RepairWorkFolder&) = delete;

    // Why the folder or a file of it could not be made; empty while all is well.
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }
    // An empty file of the folder, made here and never through a link; empty on failure.
    std::filesystem::path newFile(const std::string& name);
    // Writes the record whole and flushes it and the folder; false on failure.
    bool writeRecord(const RepairRecord& record);

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::string error_;
};

// The work files of a repair of `file`, by their folder.
std::filesystem::path repairedFileIn(const std::filesystem::path& folder, const std::filesystem::path& file);
std::filesystem::path recordIn(const std::filesystem::path& folder);

// Removes a work folder: its work files first, the record last, then the folder, whose going is
// flushed into its parent. A stop part way leaves the record while anything else is left.
void removeWorkFolder(const std::filesystem::path& folder);

// A work folder of a repair of `file` that no repair holds any longer (it was stopped), locked
// by this object while it lives so that no other run settles it at the same time.
class StoppedRepairFolder {
public:
    explicit StoppedRepairFolder(std::filesystem::path folder, int lockedFd) : path_(std::move(folder)), fd_(lockedFd) {}
    ~StoppedRepairFolder();
    StoppedRepairFolder(StoppedRepairFolder&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) { other.fd_ = -1; }
    StoppedRepairFolder(const StoppedRepairFolder&) = delete;
    StoppedRepairFolder& operator=(const StoppedRepairFolder&) = delete;
    StoppedRepairFolder& operator=(StoppedRepairFolder&&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The repair's record, only when the folder proves to be a repair's of `file`: it is owned by
    // this user and readable by the owner alone, and holds a whole record, a regular file of this
    // user, whose kept name is one a repair of `file` gives.
    std::optional<RepairRecord> record(const std::filesystem::path& file) const;
    // The folder holds nothing.
    bool empty() const;
    void remove() { removeWorkFolder(path_); }

private:
    std::filesystem::path path_;
    int fd_;
};

// The work folders beside `file` that repairs of it left when they were stopped. A repair at work
// keeps its own; a link standing at such a name is not followed.
std::vector<StoppedRepairFolder> stoppedRepairFolders(const std::filesystem::path& file);

} // namespace kvt

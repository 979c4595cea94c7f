#pragma once
// The folder a repair of one database file works in: ".<name>.fix-" and six characters beside
// the file, readable by the owner only, locked while the repair lives (so that a later start
// tells a stopped repair's folder from one at work) and removed with everything in it on every
// way out. It holds the recovered rows as SQL, the repaired file until it takes the file's name,
// and, once the damaged file is about to be set aside, the name it is kept under.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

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
    // A new file of the folder holding `text`; false on failure.
    bool writeFile(const std::string& name, std::string_view text);

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::string error_;
};

// The work files of a repair of `file`, by their folder.
std::filesystem::path repairedFileIn(const std::filesystem::path& folder, const std::filesystem::path& file);
std::filesystem::path keptAsRecordIn(const std::filesystem::path& folder);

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
    // The name the damaged file was to be kept under, as the repair noted it; empty when it had
    // not come that far (or was made by a version that did not note it).
    std::string keptAs() const;
    void remove();

private:
    std::filesystem::path path_;
    int fd_;
};

// The work folders beside `file` that repairs of it left when they were stopped. A repair at work
// keeps its own; a link standing at such a name is not followed.
std::vector<StoppedRepairFolder> stoppedRepairFolders(const std::filesystem::path& file);

} // namespace kvt

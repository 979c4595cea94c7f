#include "filemanager/RepairWorkFolder.h"

#include "platform/fs/FileWrite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kvt {

namespace fs = std::filesystem;

namespace {

std::string folderPrefix(const fs::path& file) { return "." + file.filename().string() + ".fix-"; }

constexpr const char* kKeptAsRecord = "kept-as";

} // namespace

RepairWorkFolder::RepairWorkFolder(const fs::path& file)
{
    std::string pattern = (file.parent_path() / (folderPrefix(file) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        error_ = systemError();
        return;
    }
    path_ = pattern;
    fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) error_ = systemError();
}

RepairWorkFolder::~RepairWorkFolder()
{
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
    if (fd_ >= 0) ::close(fd_);
}

fs::path RepairWorkFolder::newFile(const std::string& name)
{
    const fs::path p = path_ / name;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = systemError();
        return {};
    }
    ::close(fd);
    return p;
}

bool RepairWorkFolder::writeFile(const std::string& name, std::string_view text)
{
    const fs::path p = path_ / name;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || !writeAll(fd, text)) {
        error_ = systemError();
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

fs::path repairedFileIn(const fs::path& folder, const fs::path& file)
{
    return folder / (file.filename().string() + ".repaired");
}

fs::path keptAsRecordIn(const fs::path& folder) { return folder / kKeptAsRecord; }

StoppedRepairFolder::~StoppedRepairFolder()
{
    if (fd_ >= 0) ::close(fd_);
}

std::string StoppedRepairFolder::keptAs() const
{
    std::ifstream in(keptAsRecordIn(path_), std::ios::binary);
    std::string name((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only a name beside the file: never a path that leads elsewhere.
    if (name.find('/') != std::string::npos || name == "." || name == "..") return {};
    return name;
}

void StoppedRepairFolder::remove()
{
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::vector<StoppedRepairFolder> stoppedRepairFolders(const fs::path& file)
{
    std::vector<StoppedRepairFolder> stopped;
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = folderPrefix(file);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0 || !fs::is_directory(entry.symlink_status(ec)))
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // A repair at work holds its folder's lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        stopped.emplace_back(entry.path(), fd);
    }
    return stopped;
}

} // namespace kvt

#include "platform/fs/FileWrite.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvt {

std::string systemError()
{
    return std::strerror(errno);
}

std::string systemError(std::string_view step)
{
    const int error = errno;
    return std::string(step) + ": " + std::strerror(error);
}

namespace {

struct Descriptor {
    int fd;
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

std::string firstLine(const char* file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

std::uint32_t fnv1a(std::string_view text)
{
    std::uint32_t h = 2166136261u;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

std::string hex8(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

// A process's start, in clock ticks since boot (the 22nd field of /proc/<pid>/stat).
std::optional<unsigned long long> processStart(long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return std::nullopt;
    // The command name, in parentheses, may hold blanks and parentheses itself.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        if (!(fields >> field)) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long long start = std::strtoull(field.c_str(), &end, 10);
    if (errno != 0 || end == field.c_str() || *end != '\0') return std::nullopt;
    return start;
}

// When this boot began, in seconds since the epoch.
std::optional<std::time_t> bootTime()
{
    std::ifstream in("/proc/stat");
    std::string key;
    long long value = 0;
    while (in >> key) {
        if (key == "btime" && in >> value) return static_cast<std::time_t>(value);
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return std::nullopt;
}

bool digitsOnly(std::string_view text, std::size_t maxLength)
{
    return !text.empty() && text.size() <= maxLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool hexOnly(std::string_view text, std::size_t length)
{
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The run that made a temporary file, from its name; nothing for any other name.
std::optional<TemporaryOwner> ownerOf(std::string_view name)
{
    constexpr std::string_view kStart = ".kvt-", kEnd = ".tmp";
    if (name.size() <= kStart.size() + kEnd.size() || name.substr(0, kStart.size()) != kStart ||
        name.substr(name.size() - kEnd.size()) != kEnd)
        return std::nullopt;
    std::string_view rest = name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
    // machine, boot, process id, its start, the run's counter, the random part
    std::string_view parts[6];
    for (int i = 0; i < 6; ++i) {
        const std::size_t dash = rest.find('-');
        if ((dash == std::string_view::npos) != (i == 5)) return std::nullopt;
        parts[i] = rest.substr(0, dash);
        if (dash != std::string_view::npos) rest.remove_prefix(dash + 1);
    }
    if (!hexOnly(parts[0], 8) || !hexOnly(parts[1], 8) || !digitsOnly(parts[2], 9) || !digitsOnly(parts[3], 19) ||
        !digitsOnly(parts[4], 20) || !hexOnly(parts[5], 16))
        return std::nullopt;
    TemporaryOwner owner;
    owner.machine = std::string(parts[0]);
    owner.boot = std::string(parts[1]);
    owner.pid = std::strtol(std::string(parts[2]).c_str(), nullptr, 10);
    owner.start = std::strtoull(std::string(parts[3]).c_str(), nullptr, 10);
    return owner;
}

// Whether the run that made a temporary file is certainly over. In doubt (a process that cannot
// be looked at), it is taken to be alive.
bool runIsOver(const TemporaryOwner& owner, const struct stat& file)
{
    const TemporaryOwner& self = thisRun();
    // Another machine's runs cannot be looked at from here.
    if (owner.machine != self.machine) return false;
    if (owner.boot != self.boot) {
        // No process outlives a boot; a file written since this boot began is not from before it.
        const std::optional<std::time_t> booted = bootTime();
        return booted && file.st_mtime < *booted;
    }
    if (owner.pid == self.pid) return owner.start != self.start;
    if (owner.pid <= 0) return false;
    if (::kill(static_cast<pid_t>(owner.pid), 0) != 0 && errno == ESRCH) return true;
    // The process id is in use: by the run itself, or by a later process that took it.
    const std::optional<unsigned long long> start = processStart(owner.pid);
    return start && *start != owner.start;
}

// The file-creation mask, read without changing it (umask() would, for a moment, for every
// thread); 022 when the system does not say.
mode_t processUmask()
{
    static const mode_t mask = [] {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
        return static_cast<mode_t>(022);
    }();
    return mask;
}

int flushToDisk(int fd)
{
    const auto& flush = fileWriteHooks().flush;
    return flush ? flush(fd) : ::fsync(fd);
}

// The folders this run has swept already, by device and inode.
std::mutex sweptMutex;
std::set<std::pair<dev_t, ino_t>> swept;

void sweepOnce(int folder)
{
    struct stat info {};
    if (::fstat(folder, &info) != 0) return;
    {
        const std::lock_guard lock(sweptMutex);
        if (!swept.insert({info.st_dev, info.st_ino}).second) return;
    }
    removeLeftTemporaryFiles(folder);
}

// A name in the folder that this call alone uses: the run's own part keeps other runs' names
// apart (and lets a later run tell when this one is over), the counter this run's own, and the
// random part anything left over from a run that had the same process id.
std::string temporaryName()
{
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
        random = static_cast<std::uint64_t>(::time(nullptr)) ^ (reinterpret_cast<std::uintptr_t>(&random) << 16);
    return temporaryFileName(thisRun(), ++counter, random);
}

} // namespace

TemporaryOwner thisRun()
{
    static const TemporaryOwner self = [] {
        TemporaryOwner owner;
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
        std::string machine = firstLine("/etc/machine-id");
        if (machine.empty()) machine = firstLine("/var/lib/dbus/machine-id");
        owner.machine = hex8(fnv1a(machine + "\n" + host));
        owner.boot = hex8(fnv1a(firstLine("/proc/sys/kernel/random/boot_id")));
        owner.pid = static_cast<long>(::getpid());
        owner.start = processStart(owner.pid).value_or(0);
        return owner;
    }();
    return self;
}

std::string temporaryFileName(const TemporaryOwner& owner, unsigned long long counter, unsigned long long random)
{
    char name[160];
    std::snprintf(name, sizeof name, ".kvt-%s-%s-%ld-%llu-%llu-%016llx.tmp", owner.machine.c_str(), owner.boot.c_str(),
                  owner.pid, owner.start, counter, random);
    return name;
}

std::size_t removeLeftTemporaryFiles(int folder)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return 0;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return 0;
    }
    std::vector<std::string> over;
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<TemporaryOwner> owner = ownerOf(entry->d_name);
        if (!owner) continue;
        struct stat info {};
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        if (runIsOver(*owner, info)) over.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::size_t removed = 0;
    for (const std::string& name : over)
        if (::unlinkat(folder, name.c_str(), 0) == 0) ++removed;
    return removed;
}

FileWriteHooks& fileWriteHooks()
{
    static FileWriteHooks hooks;
    return hooks;
}

bool writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

std::string whatStandsAt(mode_t mode)
{
    if (S_ISLNK(mode)) return "a link stands at that name";
    if (S_ISDIR(mode)) return "a folder stands at that name";
    if (S_ISFIFO(mode)) return "a pipe stands at that name";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device stands at that name";
    return "something other than a file stands at that name";
}

std::string whyNotARegularFile(mode_t mode)
{
    return "cannot open: " + whatStandsAt(mode);
}

// renameat2 where the file system takes RENAME_NOREPLACE, else a hard link (which refuses an
// existing name too) and the old name removed; if the old name cannot be removed the link is
// taken back, so the file is either moved or left as it was.
int renameWithoutReplacing(int fromFolder, const char* from, int toFolder, const char* to)
{
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return -1;
    if (::linkat(fromFolder, from, toFolder, to, 0) != 0)
        return -1;
    if (::unlinkat(fromFolder, from, 0) != 0) {
        const int error = errno;
        ::unlinkat(toFolder, to, 0);
        errno = error;
        return -1;
    }
    return 0;
}

std::string syncFolder(const std::filesystem::path& folder)
{
    const Descriptor d{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd < 0 || (flushToDisk(d.fd) != 0 && errno != EINVAL))
        return systemError("cannot flush its folder to disk");
    return {};
}

std::error_code makeFolders(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder.has_filename() ? folder : folder.parent_path();
    if (path.empty()) return {};
    struct stat there {};
    if (::stat(path.c_str(), &there) == 0)
        return S_ISDIR(there.st_mode) ? std::error_code() : std::make_error_code(std::errc::not_a_directory);
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (path.has_parent_path())
        if (const std::error_code made = makeFolders(parent)) return made;
    if (::mkdir(path.c_str(), 0777) != 0) {
        const int made = errno;
        // Another run may have made it meanwhile.
        if (made != EEXIST || ::stat(path.c_str(), &there) != 0 || !S_ISDIR(there.st_mode))
            return {made, std::generic_category()};
        return {};
    }
    if (!syncFolder(parent).empty()) return {errno, std::generic_category()};
    return {};
}

std::string syncFile(const std::filesystem::path& file)
{
    const Descriptor d{::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (d.fd < 0 || flushToDisk(d.fd) != 0) return systemError();
    return {};
}

WholeFileWriter::WholeFileWriter(const std::filesystem::path& file, Placing placing, mode_t mode)
    : placing_(placing), mode_(mode), name_(file.filename().string())
{
    const std::filesystem::path parent = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    folderPath_ = parent;
    if (name_.empty() || name_ == "." || name_ == "..") {
        failed_.error = "no file name was given";
        return;
    }
    // Every step works in the one folder opened here, even if its path is changed meanwhile.
    folder_ = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        failed_.error = systemError("cannot open its folder");
        return;
    }
    struct stat there {};
    if (::fstatat(folder_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        if (placing == Placing::KeepExisting) {
            failed_.nameTaken = true;
            return;
        }
        if (!S_ISREG(there.st_mode)) {
            failed_.error = whyNotARegularFile(there.st_mode);
            return;
        }
    } else if (errno != ENOENT) {
        failed_.error = systemError("cannot open");
        return;
    }
    // Runs killed while writing here leave their temporary files: the first write of this run in
    // the folder takes them away.
    sweepOnce(folder_);
    for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
        temporary_ = temporaryName();
        if (fileWriteHooks().temporaryNamed) fileWriteHooks().temporaryNamed(temporary_);
        fd_ = ::openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                       0600);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        temporary_.clear();
        failed_.error = systemError("cannot create");
    }
}

WholeFileWriter::~WholeFileWriter()
{
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
    if (folder_ >= 0) ::close(folder_);
}

WholeFileResult WholeFileWriter::fail(std::string why)
{
    if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
    temporary_.clear();
    failed_ = {false, false, std::move(why)};
    return failed_;
}

bool WholeFileWriter::write(std::string_view bytes)
{
    if (!ok()) return false;
    if (writeAll(fd_, bytes)) return true;
    fail(systemError("cannot write"));
    return false;
}

std::filesystem::path WholeFileWriter::temporaryPath() const
{
    return temporary_.empty() ? std::filesystem::path() : folderPath_ / temporary_;
}

WholeFileResult WholeFileWriter::place()
{
    if (!ok()) return failed_;
    struct stat there {};
    const bool present = ::fstatat(folder_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
    // A file replaced keeps the permissions its owner gave it; a new one gets those it was asked
    // for, as creating it under its name would have given.
    if (placing_ == Placing::ReplaceFile && present) {
        if (!S_ISREG(there.st_mode)) return fail(whyNotARegularFile(there.st_mode));
        if (::fchmod(fd_, there.st_mode & 07777) != 0) return fail(systemError("cannot keep its permissions"));
    } else if ((mode_ & ~processUmask()) != 0600 && ::fchmod(fd_, mode_ & ~processUmask()) != 0) {
        return fail(systemError("cannot give it its permissions"));
    }
    if (flushToDisk(fd_) != 0) return fail(systemError("cannot flush it to disk"));
    ::close(fd_);
    fd_ = -1;
    if (fileWriteHooks().beforeRename) fileWriteHooks().beforeRename();

    if (placing_ == Placing::KeepExisting) {
        if (renameWithoutReplacing(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) {
            const bool taken = errno == EEXIST;
            fail(taken ? std::string() : systemError("cannot rename into place"));
            failed_.nameTaken = taken;
            return failed_;
        }
    } else {
        // rename() replaces the name itself and never writes through a link that was put there
        // after the look above; a folder put there makes it fail.
        if (::fstatat(folder_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(there.st_mode))
            return fail(whyNotARegularFile(there.st_mode));
        if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0)
            return fail(systemError("cannot rename into place"));
    }
    temporary_.clear();
    if (flushToDisk(folder_) != 0 && errno != EINVAL)
        return failed_ = {false, false, systemError("cannot flush its folder to disk")};
    return {true, false, {}};
}

WholeFileResult writeWholeFile(const std::filesystem::path& file, std::string_view bytes, Placing placing,
                               mode_t mode)
{
    WholeFileWriter writer(file, placing, mode);
    writer.write(bytes);
    return writer.place();
}

} // namespace kvt

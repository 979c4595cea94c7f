/*
 * Makes, fills and removes the private work folder of a database repair, and finds the folders
 * that stopped repairs left beside a file. RepairWorkFolder creates the folder with mkdtemp, holds
 * an flock on it for its own life, writes the record through writeRecord and removes the folder
 * when destroyed. A record is line-based text that RepairRecord::text writes and parse accepts
 * back only when it ends in "end". At a later start stoppedRepairFolders yields each matching
 * folder whose lock can be taken, and StoppedRepairFolder::record trusts a record only from a
 * folder of this user with mode 0700 whose kept name is one a repair gives.
 */
#include "filemanager/RepairWorkFolder.h"

#include "platform/fs/FileWrite.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <sstream>

namespace kvt {

namespace fs = std::filesystem;

namespace {

// The folder name before mkdtemp's six characters: for "pay.db" it is ".pay.db.fix-", the prefix
// stoppedRepairFolders matches.
std::string folderPrefix(const fs::path& file) { return "." + file.filename().string() + ".fix-"; }

fs::path folderOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

constexpr const char* kRecord = "record";
constexpr const char* kFirstLine = "kvtapp repair record 1";

// True only when the key is present and its whole value parses as this type: "1" gives 1, while
// "1x", "" or an out-of-range value gives false.
template <typename Number>
bool number(const std::map<std::string, std::string>& fields, const std::string& key, Number& value)
{
    const auto it = fields.find(key);
    if (it == fields.end()) return false;
    const char* end = it->second.data() + it->second.size();
    const auto [at, ec] = std::from_chars(it->second.data(), end, value);
    return ec == std::errc() && at == end;
}

bool digitsOnly(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The bytes of a regular file of this user, read through the folder's descriptor without
// following a link; nothing when it is anything else.
std::optional<std::string> ownFile(int folder, const char* name)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO put at the name; the checks after it then
    // refuse anything but a regular file.
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> bytes;
    // Only this user's files below 1 MiB are read, and only a read that returns every byte counts.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_size < (1 << 20)) {
        std::string text(std::size_t(st.st_size), '\0');
        if (::pread(fd, text.data(), text.size(), 0) == ssize_t(text.size())) bytes = std::move(text);
    }
    ::close(fd);
    return bytes;
}

} // namespace

FileIdentity FileIdentity::of(const struct stat& st)
{
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size), std::int64_t(st.st_mtim.tv_sec),
            std::int64_t(st.st_mtim.tv_nsec)};
}

std::string RepairRecord::text() const
{
    std::ostringstream out;
    out << kFirstLine << "\n"
        << "company " << company.device << " " << company.inode << " " << company.size << " " << company.modifiedSeconds
        << " " << company.modifiedNanoseconds << "\n";
    if (readyToPlace())
        out << "kept-as " << keptAs << "\n"
            << "repaired " << repairedInode << " " << repairedSize << " " << repairedHash << "\n"
            << "complete " << (complete ? 1 : 0) << "\n"
            << "report " << reportLines << "\n";
    out << "end\n";
    return out.str();
}

std::optional<RepairRecord> RepairRecord::parse(std::string_view text)
{
    std::istringstream in{std::string(text)};
    std::string line;
    if (!std::getline(in, line) || line != kFirstLine) return std::nullopt;
    std::map<std::string, std::string> fields;
    bool ended = false;
    while (std::getline(in, line)) {
        if (line == "end") {
            ended = true;
            break;
        }
        const std::size_t space = line.find(' ');
        // A line without a space, an empty one among them, rejects the whole record; a repeated
        // key keeps its last value.
        if (space == std::string::npos) return std::nullopt;
        fields[line.substr(0, space)] = line.substr(space + 1);
    }
    // A record cut short by a stop is no record.
    if (!ended) return std::nullopt;
    RepairRecord record;
    {
        std::istringstream company(fields["company"]);
        FileIdentity& c = record.company;
        if (!(company >> c.device >> c.inode >> c.size >> c.modifiedSeconds >> c.modifiedNanoseconds)) return std::nullopt;
    }
    // Without a kept name the record holds only the company identity, and readyToPlace is false.
    if (!fields.count("kept-as")) return record;
    record.keptAs = fields["kept-as"];
    std::istringstream repaired(fields["repaired"]);
    int complete = -1;
    // Once a kept name is present every later field is required: a 64-character hash (SHA-256 in
    // hex), a complete flag of exactly 0 or 1, and a report line, even an empty one.
    if (record.keptAs.empty() || !(repaired >> record.repairedInode >> record.repairedSize >> record.repairedHash) ||
        record.repairedHash.size() != 64 || !number(fields, "complete", complete) || complete < 0 || complete > 1 ||
        !fields.count("report"))
        return std::nullopt;
    record.complete = complete == 1;
    record.reportLines = fields["report"];
    return record;
}

std::string fileHash(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::string buffer(1 << 20, '\0');
    ssize_t n;
    // Reads 1 MiB at a time, retries a read broken by a signal, and stops at end of file (0) or
    // any other error, which yields the empty hash.
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) hash.addData(QByteArrayView(buffer.data(), n));
    ::close(fd);
    if (n < 0) return {};
    return hash.result().toHex().toStdString();
}

bool isKeptName(const std::string& keptAs, const fs::path& file)
{
    // Only a name beside the file, never the file's own name nor a path that leads elsewhere.
    const std::string stem = file.filename().string() + ".damaged";
    if (keptAs.rfind(stem, 0) != 0) return false;
    const std::string_view number = std::string_view(keptAs).substr(stem.size());
    // For "pay.db" this accepts "pay.db.damaged" and "pay.db.damaged2" but refuses
    // "pay.db.damaged1", "pay.db.damaged02" and any suffix with a slash or other non-digit.
    return number.empty() || (digitsOnly(number) && number[0] != '0' && number != "1");
}

RepairWorkFolder::RepairWorkFolder(const fs::path& file)
{
    std::string pattern = (folderOf(file) / (folderPrefix(file) + "XXXXXX")).string();
    // mkdtemp creates the folder with mode 0700, which StoppedRepairFolder::record later demands
    // exactly.
    if (!::mkdtemp(pattern.data())) {
        error_ = systemError();
        return;
    }
    // The path is kept before the lock is tried, so the destructor removes the folder even when
    // the open or the lock fails.
    path_ = pattern;
    fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // This lock tells a live repair's folder from a stopped one: stoppedRepairFolders passes over
    // any folder whose lock it cannot take.
    if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        error_ = systemError();
        return;
    }
    // The folder is on the disk before its record is: a record in a folder lost to a power cut
    // would be lost with it.
    error_ = syncFolder(folderOf(file));
}

RepairWorkFolder::~RepairWorkFolder()
{
    // The folder goes whenever it was made, record last; the descriptor, and with it the lock,
    // closes after.
    if (!path_.empty()) removeWorkFolder(path_);
    if (fd_ >= 0) ::close(fd_);
}

fs::path RepairWorkFolder::newFile(const std::string& name)
{
    const fs::path p = path_ / name;
    // O_EXCL fails on any existing name, a link included, so the path returned is a fresh
    // owner-only file this call created.
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = systemError();
        return {};
    }
    ::close(fd);
    return p;
}

bool RepairWorkFolder::writeRecord(const RepairRecord& record)
{
    if (path_.empty()) return false;  // no folder was made: error() says why
    // ReplaceFile puts the new text in place of any earlier record; a failure's reason goes to
    // error_.
    const WholeFileResult written = writeWholeFile(recordIn(path_), record.text(), Placing::ReplaceFile, 0600);
    if (!written.written) error_ = written.error;
    return written.written;
}

fs::path repairedFileIn(const fs::path& folder, const fs::path& file)
{
    return folder / (file.filename().string() + ".repaired");
}

fs::path recordIn(const fs::path& folder) { return folder / kRecord; }

void removeWorkFolder(const fs::path& folder)
{
    std::error_code ec;
    // Errors gather in ec unreported, so removal goes on as far as it can; rmdir below fails while
    // any work file survived.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename() != kRecord) fs::remove_all(entry.path(), ec);
    // The record goes only once nothing else is left: a stop before leaves a folder that proves
    // whose it is.
    syncFolder(folder);
    ::unlink(recordIn(folder).c_str());
    ::rmdir(folder.c_str());
    syncFolder(folder.parent_path());
}

StoppedRepairFolder::~StoppedRepairFolder()
{
    if (fd_ >= 0) ::close(fd_);
}

std::optional<RepairRecord> StoppedRepairFolder::record(const fs::path& file) const
{
    struct stat st {};
    // The folder must be this user's with mode exactly 0700, as mkdtemp made it, before its record
    // is read.
    if (::fstat(fd_, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 07777) != 0700) return std::nullopt;
    const std::optional<std::string> text = ownFile(fd_, kRecord);
    if (!text) return std::nullopt;
    std::optional<RepairRecord> record = RepairRecord::parse(*text);
    // A ready record whose kept name is not one a repair of this file gives is refused whole.
    if (record && record->readyToPlace() && !isKeptName(record->keptAs, file)) return std::nullopt;
    return record;
}

bool StoppedRepairFolder::empty() const
{
    std::error_code ec;
    return fs::is_empty(path_, ec) && !ec;
}

std::vector<StoppedRepairFolder> stoppedRepairFolders(const fs::path& file)
{
    std::vector<StoppedRepairFolder> stopped;
    std::error_code ec;
    const std::string prefix = folderPrefix(file);
    for (const fs::directory_entry& entry : fs::directory_iterator(folderOf(file), ec)) {
        // symlink_status keeps a link at a matching name from counting as a folder, and O_NOFOLLOW
        // refuses one put there since.
        if (entry.path().filename().string().rfind(prefix, 0) != 0 || !fs::is_directory(entry.symlink_status(ec)))
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // A repair at work holds its folder's lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        // The object takes over the descriptor and its lock and closes them when destroyed.
        stopped.emplace_back(entry.path(), fd);
    }
    return stopped;
}

} // namespace kvt

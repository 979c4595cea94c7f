#pragma once
// Writing files: a whole buffer to a descriptor, and a whole file put in place so that a reader
// never meets half of it and nothing but a regular file in the named folder is ever written.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace kvt {

// Writes every byte, going on after a write that was interrupted or took only part; false when
// the system refuses (errno says why).
bool writeAll(int fd, std::string_view bytes);

// The system's reason for the call that just failed (errno), alone or after the step that failed:
// "cannot open: Permission denied".
std::string systemError();
std::string systemError(std::string_view step);

// What stands at a name (its lstat mode) that is not a regular file: "a folder stands at that
// name". whyNotARegularFile is the same as the reason a file cannot be opened to be written.
std::string whatStandsAt(mode_t mode);
std::string whyNotARegularFile(mode_t mode);

// Renames `from` to `to` (each relative to its folder descriptor, or AT_FDCWD) unless something
// has the name `to`, which is never replaced: 0 when moved, else -1 and errno (EEXIST when the
// name is taken). A file system without a no-replace rename gets a hard link and an unlink.
int renameWithoutReplacing(int fromFolder, const char* from, int toFolder, const char* to);

// Flushes a folder's entries to the disk; a file system that cannot flush folders (EINVAL) keeps
// them by other means. Empty when done, else the reason.
std::string syncFolder(const std::filesystem::path& folder);
// Makes a folder and any folders it lies in that are missing, each flushed into its parent so that
// a power cut cannot lose a folder that files were then written in. An error when a name on the
// way is not a folder or cannot be made.
std::error_code makeFolders(const std::filesystem::path& folder);
// Flushes a file's bytes to the disk, never through a link at its name. Empty when done, else the
// system's reason alone.
std::string syncFile(const std::filesystem::path& file);

// Every temporary file the program writes is named after the run that made it, so that a later
// run can tell one left behind by a run that was killed from one a live run is still writing:
// ".kvt-<machine>-<boot>-<pid>-<start>-<n>-<random>.tmp", where <machine> and <boot> are 8 hex
// digits standing for the machine (its machine id and host name) and its current boot, <pid> the
// process and <start> its start time (clock ticks since boot), which together tell a process id
// used again by a later process.
struct TemporaryOwner {
    std::string machine;
    std::string boot;
    long pid = 0;
    unsigned long long start = 0;
};
TemporaryOwner thisRun();
std::string temporaryFileName(const TemporaryOwner& owner, unsigned long long counter, unsigned long long random);

// Removes from the folder the temporary files of that pattern left by runs that are over: a run
// of this machine whose process is gone (or whose process id another process has taken since),
// or one of an earlier boot of this machine whose file was last written before this boot. Files
// of other machines sharing the folder, of live runs, and anything but regular files are left.
// Answers how many were removed. The program's writes sweep each folder they write in once a
// run (WholeFileWriter).
std::size_t removeLeftTemporaryFiles(int folder);

// The steps of every write here that a test watches or makes fail: each is the system's own
// while it is empty. A test puts its own in place while nothing else is writing, and puts the
// empty ones back.
struct FileWriteHooks {
    // Told each temporary file's name before the file is made in its folder.
    std::function<void(const std::string& name)> temporaryNamed;
    // Flushes a file or a folder to the disk, as fsync does.
    std::function<int(int fd)> flush;
    // Once the temporary file is on the disk and closed, before the name is looked at a last
    // time and the file renamed to it.
    std::function<void()> beforeRename;
};
FileWriteHooks& fileWriteHooks();

enum class Placing {
    ReplaceFile,   // a regular file of that name is replaced as one step
    KeepExisting,  // whatever has that name stays; the write reports the name as taken
};

struct WholeFileResult {
    bool written = false;
    bool nameTaken = false;  // KeepExisting only: something already has the name
    std::string error;       // why not written (empty when only the name was taken)
};

// A file written in pieces as they are made and put in place whole, as writeWholeFile does: the
// pieces go into a new file under a temporary name in the file's folder, and place() flushes it
// and renames it to the name given. Until then the name keeps whatever it had; a writer dropped
// without place() removes its temporary file. The temporary file is readable by its owner only
// (what it holds may be private, and a killed run leaves it behind); `mode` is the permission a
// new file gets as it is put in place (less the umask), a file replaced keeps its own.
class WholeFileWriter {
public:
    WholeFileWriter(const std::filesystem::path& file, Placing placing, mode_t mode = 0666);
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;
    ~WholeFileWriter();

    // False once the file could not be begun or a piece could not be written; place() says why.
    bool ok() const { return fd_ >= 0 && failed_.error.empty() && !failed_.nameTaken; }
    bool write(std::string_view bytes);
    // The temporary file while it is being written, to read back what was written before
    // place(); empty when none was begun.
    std::filesystem::path temporaryPath() const;
    WholeFileResult place();

private:
    WholeFileResult fail(std::string why);

    Placing placing_;
    mode_t mode_;
    std::filesystem::path folderPath_;
    int folder_ = -1;
    int fd_ = -1;
    std::string name_;
    std::string temporary_;
    WholeFileResult failed_;
};

// Writes `bytes` as `file` (its folder must exist). The bytes go first into a new file under a
// temporary name in the same folder that no other run can take, made without following a link
// and flushed to disk, and that file is then renamed to the name given, so the file appears
// whole or not at all. A link, folder, device or pipe standing at the name is never written
// through nor replaced: the write is refused and says why. `mode` is a new file's permission
// (less the umask); a file replaced keeps its own.
WholeFileResult writeWholeFile(const std::filesystem::path& file, std::string_view bytes, Placing placing,
                               mode_t mode = 0666);

} // namespace kvt

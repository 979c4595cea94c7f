#pragma once
// Lets the runs that share a change to a file agree, through a lock file beside it, which of
// them makes the change and which takes it back: the first to come makes it, the last to go
// takes it back, and the runs in between use it as it stands.
//
// The lock file holds two locks. The gate is held alone, briefly, while a run decides whether it
// is first or last and makes or takes back the change; the share is held by every run for as long
// as it uses the change. Every decision is made under the gate, so two runs starting at once, or
// one starting while another ends, cannot both think themselves first (or last). The system lets
// go of both locks when a run ends in any way, killed included, so a share never outlives its run.
//
// The locks are open-file-description record locks: on a local disk and on NFS they hold between
// machines too; on an SMB share mounted without byte-range locks ("nobrl") they hold only between
// the runs of one machine. A share held by a machine that crashed lasts until the file server
// notices (on NFS, at the end of the client's lease).
//
// The lock file is made once with the permissions of the file it stands beside (so whoever may
// change that file may take the lock) and is never removed: removing it would let a run lock a
// new file while another still holds the old one.
#include <chrono>
#include <filesystem>
#include <string>

namespace kvt {

class RunLock {
public:
    // `lockFile` is opened on the first enter(); `beside` is the file whose permissions it takes.
    RunLock(std::filesystem::path lockFile, std::filesystem::path beside);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    enum class Entry { Entered, Busy, Failed };
    // Takes the gate, waiting at most `limit` for another run to let go of it. Busy when it did
    // not; Failed when the lock file cannot be made or locked (failure() says why).
    Entry enter(std::chrono::milliseconds limit);
    // Under the gate: true when no other run holds a share. This run then holds the share alone
    // until share() or leave().
    bool alone();
    // Under the gate: holds a share, alongside any other run's.
    bool share();
    // Lets go of the gate, keeping the share when one is held.
    void leaveGate();
    // Lets go of the gate and the share.
    void leave();

    const std::string& failure() const { return failure_; }
    const std::filesystem::path& path() const { return path_; }

private:
    bool open();
    bool lockByte(int byte, short type);

    std::filesystem::path path_;
    std::filesystem::path beside_;
    int fd_ = -1;
    std::string failure_;
};

// The lock file beside `file`: its name with ".lock" added.
std::filesystem::path lockFileBeside(const std::filesystem::path& file);

} // namespace kvt

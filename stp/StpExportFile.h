#pragma once
// Where an STP payload goes and how it gets there.
//
// The file name is the folder, "\STPEXPORT_", the local date as yyyymmdd, a blank, the time as
// @t2 (hhmm, the hour's first digit a blank before 10 o'clock), " (" run number ")" or " (EFY)"
// for the year-end finalisation, and ".JSON". Two exports of a run within one minute therefore
// share a file, and the second document is appended straight after the first.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dates/Dates.h"
#include "platform/fs/FileWrite.h"

namespace kvt {

// The Windows-style name of the payload file: `folder` (trailing blanks removed) followed by
// "\STPEXPORT_...". `localNow` is the moment of the export as the clock gives it.
std::string stpExportFileName(std::string_view folder, std::int32_t runNo, bool yearEnd,
                              dates::DateTime localNow);

struct FileAppendResult {
    bool ok = false;
    std::string error;  // the system's reason when not ok
    bool busy = false;  // another program held the file past the wait: nothing was added
};

// Adds a text made in pieces at the end of `file`, creating it when nothing of that name exists;
// nothing is written before or after the text. The file is written afresh under a temporary name
// in its folder, the earlier documents of a file that was there first, and renamed into place
// once the whole text is on the disk (the file, then its folder), so the name only ever holds
// whole documents: a failure, or a text given up part-way (the object dropped without finish()),
// leaves the file that was there exactly as it was and makes none. Only a regular file is added
// to, never through a link at the name nor from a pipe or device, and only when it begins with
// `ownStart` (the opening every payload shares), so a file this program did not write is never
// changed. A file that was there is locked against other exports until this one is in place;
// a lock another program holds on it is waited for at most `lockWait`, and then nothing is added.
class FileAppend {
public:
    explicit FileAppend(std::filesystem::path file, std::chrono::milliseconds lockWait = std::chrono::seconds(5));
    FileAppend(const FileAppend&) = delete;
    FileAppend& operator=(const FileAppend&) = delete;
    ~FileAppend();

    // Looks at what stands at the name and begins the new file; false (finish() says why) when
    // the text cannot be added there. Called once, before add().
    bool begin(std::string_view ownStart);
    void add(std::string_view piece);
    FileAppendResult finish();

    // Called by begin() each time it has the file at the name open and locked, before it looks
    // whether the name still holds that file: a test puts another file there meanwhile.
    void whenLocked(std::function<void()> step) { whenLocked_ = std::move(step); }

private:
    std::filesystem::path file_;
    std::chrono::milliseconds lockWait_;
    bool busy_ = false;
    int earlier_ = -1;  // the file that was there, locked
    std::unique_ptr<WholeFileWriter> writer_;
    std::string error_;
    std::function<void()> whenLocked_;
};

// The whole `text` added at once, as FileAppend does.
FileAppendResult appendToFile(const std::filesystem::path& file, std::string_view text,
                              std::string_view ownStart);

} // namespace kvt

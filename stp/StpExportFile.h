#pragma once
// Where an STP payload goes and how it gets there.
//
// The file name is the folder, "\STPEXPORT_", the local date as yyyymmdd, a blank, the time as
// @t2 (hhmm, the hour's first digit a blank before 10 o'clock), " (" run number ")" or " (EFY)"
// for the year-end finalisation, and ".JSON". Two exports of a run within one minute therefore
// share a file, and the second document is appended straight after the first.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/dates/Dates.h"

namespace kvt {

// The Windows-style name of the payload file: `folder` (trailing blanks removed) followed by
// "\STPEXPORT_...". `localNow` is the moment of the export as the clock gives it.
std::string stpExportFileName(std::string_view folder, std::int32_t runNo, bool yearEnd,
                              dates::DateTime localNow);

struct FileAppendResult {
    bool ok = false;
    std::string error;  // the system's reason when not ok
};

// Adds `text` at the end of `file`, creating it when nothing of that name exists; nothing is
// written before or after the text. Only a regular file is written, never through a link at the
// name nor into a pipe or device; a file that was there already is added to only when it begins
// with `ownStart` (the opening every payload shares), so a file this program did not write is
// never changed. The file is locked against other writers while it is written, and the text is
// flushed to disk (the file, then its folder) before the call reports success. A write that
// fails part-way is taken back: a file that was there keeps exactly what it held, a file made
// for the text is removed.
FileAppendResult appendToFile(const std::filesystem::path& file, std::string_view text,
                              std::string_view ownStart);

} // namespace kvt

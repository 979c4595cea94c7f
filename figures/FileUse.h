#pragma once
// One procedure's use of a data file: opened when it is not open yet (read and write, shared;
// read-only when the storage cannot be written; a missing table that the declaration lets be
// created is made empty first), and closed again at the end of the procedure
// only when this use opened it. Opening fails silently, as the pay-figure functions report no
// errors: a file that cannot be opened reads as empty, and the engine keeps the failure as a
// data fault for the job to report (unless the table may be absent).
#include "platform/engine/DataFile.h"

namespace kvt {

class FileUse {
public:
    // `mayBeAbsent`: a company file without the table is no fault (it has nothing in it).
    explicit FileUse(DataFile& file, bool mayBeAbsent = false);
    ~FileUse();
    FileUse(const FileUse&) = delete;
    FileUse& operator=(const FileUse&) = delete;

    bool isOpen() const { return file_.isOpen(); }

private:
    DataFile& file_;
    bool openedHere_ = false;
};

} // namespace kvt

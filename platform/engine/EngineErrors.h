#pragma once
// The engine's error state. Every file statement leaves its outcome twice: on the file itself
// (the last statement of that file) and on the calling thread (the last statement of any file),
// which is what a caller reads after a statement, as with the runtime's ERRORCODE(), ERROR()
// and ERRORFILE(). A successful statement clears both.
#include <string>

namespace kvt {

enum EngineErrorCode : int {
    kNoError = 0,
    kFileNotFound = 2,
    kAccessDenied = 5,
    kFileLocked = 32,          // another program holds a lock on the file (after the busy wait)
    kRecordNotAvailable = 33,  // next/previous past either end; put/delete without a current record
    kRecordNotFound = 35,      // get found no record with the key value or position
    kInvalidDataFile = 36,     // not a database, damaged storage, or a stored value that does not fit its field
    kFileNotOpen = 37,
    kCreatesDuplicateKey = 40,
    kInvalidRecordDeclaration = 47, // the stored table lacks a column of the declaration
    kKeyFileMustBeRebuilt = 46, // a key that has no components has never been built
    kFileAlreadyOpen = 52,
    kFileSystemError = 90,     // the storage answered with an error of its own (see fileError)
};

// The runtime's text for an error code; blank for 0.
std::string engineErrorText(int code);

struct EngineError {
    int code = kNoError;
    std::string file;          // the storage name of the file the statement was about
    int fileErrorCode = 0;     // the storage's own result code behind kFileSystemError and others
    std::string fileError;     // the storage's own message
    bool recordedForRepair = false;  // a data fault whose file the next start offers to repair
    bool shown = false;              // a data fault the user has been told of
    std::string text() const { return engineErrorText(code); }
};

// The calling thread's last engine error.
const EngineError& lastEngineError();
void setLastEngineError(const EngineError& error);

// The first fault this thread met in stored data since clearDataFault(): a read that failed, a
// table or column that is missing, a stored value that does not fit its field. A loop over
// records ends at a failed read just as at the end of the table, so a job checks this before
// it shows or writes figures made from what it read. Memory tables never count.
const EngineError* firstDataFault();
void noteDataFault(const EngineError& error);
void clearDataFault();
void markDataFaultShown();
// Told of every data fault noted, before the first-fault rule applies (the file-upgrade kit
// records a damaged file this way); true when the fault's file stands recorded for repair.
// nullptr for none.
using DataFaultObserver = bool (*)(const EngineError& error);
void setDataFaultObserver(DataFaultObserver observer);
// "<error text> (<code>)", followed by ": <storage message>" when there is one.
std::string describeEngineError(const EngineError& error);

int errorCode();
std::string errorText();
std::string errorFile();
int fileErrorCode();
std::string fileError();

} // namespace kvt

/*
 * Keeps each thread's last error and first data fault in thread_local storage, so a thread reads
 * only its own statements' outcomes. The data-fault observer is one process-wide atomic pointer.
 * noteDataFault tells the observer of every fault but keeps only the first, until clearDataFault;
 * markDataFaultShown flags that kept fault. The free accessors at the end read this thread's last
 * error.
 */
#include "platform/engine/EngineErrors.h"

#include <atomic>

namespace kvt {

namespace {
thread_local EngineError tLastError;
thread_local bool tHasDataFault = false;
thread_local EngineError tDataFault;
} // namespace

std::string engineErrorText(int code)
{
    switch (code) {
    case kNoError: return "";
    case kFileNotFound: return "File Not Found";
    case kAccessDenied: return "Access Denied";
    case kFileLocked: return "File Is Already Locked";
    case kRecordNotAvailable: return "Record Not Available";
    case kRecordNotFound: return "Record Not Found";
    case kInvalidDataFile: return "Invalid Data File";
    case kFileNotOpen: return "File Not Open";
    case kCreatesDuplicateKey: return "Creates Duplicate Key";
    case kInvalidRecordDeclaration: return "Invalid Record Declaration";
    case kKeyFileMustBeRebuilt: return "Key File Must Be Rebuilt";
    case kFileAlreadyOpen: return "File Already Open";
    case kFileSystemError: return "File System Error";
    // A code without its own text reads as its number, e.g. 99 gives "Error 99".
    default: return "Error " + std::to_string(code);
    }
}

const EngineError& lastEngineError() { return tLastError; }
void setLastEngineError(const EngineError& error) { tLastError = error; }

// Points into this thread's storage; clearDataFault resets what it points at.
const EngineError* firstDataFault() { return tHasDataFault ? &tDataFault : nullptr; }

namespace {
std::atomic<DataFaultObserver> gDataFaultObserver{nullptr};
}

void setDataFaultObserver(DataFaultObserver observer) { gDataFaultObserver = observer; }

void noteDataFault(const EngineError& error)
{
    // The observer is loaded once, so a concurrent setDataFaultObserver cannot change it between
    // the test and the call.
    const DataFaultObserver observer = gDataFaultObserver;
    const bool recorded = observer && observer(error);
    // The observer has already seen this fault; a later fault is not kept, so the first one and
    // its repair flag stand.
    if (tHasDataFault) return;
    tHasDataFault = true;
    tDataFault = error;
    tDataFault.recordedForRepair = recorded;
}

void markDataFaultShown()
{
    if (tHasDataFault) tDataFault.shown = true;
}

void clearDataFault()
{
    tHasDataFault = false;
    // Resets every field, including `shown` and `recordedForRepair`, so the next first fault
    // starts clean.
    tDataFault = EngineError{};
}

std::string describeEngineError(const EngineError& error)
{
    std::string text = error.text() + " (" + std::to_string(error.code) + ")";
    if (!error.fileError.empty()) text += ": " + error.fileError;
    return text;
}

int errorCode() { return tLastError.code; }
std::string errorText() { return tLastError.text(); }
std::string errorFile() { return tLastError.file; }
int fileErrorCode() { return tLastError.fileErrorCode; }
std::string fileError() { return tLastError.fileError; }

} // namespace kvt

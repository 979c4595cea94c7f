#include "platform/engine/EngineErrors.h"

namespace kvt {

namespace {
thread_local EngineError tLastError;
} // namespace

std::string engineErrorText(int code)
{
    switch (code) {
    case kNoError: return "";
    case kFileNotFound: return "File Not Found";
    case kAccessDenied: return "Access Denied";
    case kRecordNotAvailable: return "Record Not Available";
    case kRecordNotFound: return "Record Not Found";
    case kFileNotOpen: return "File Not Open";
    case kCreatesDuplicateKey: return "Creates Duplicate Key";
    case kKeyFileMustBeRebuilt: return "Key File Must Be Rebuilt";
    case kFileAlreadyOpen: return "File Already Open";
    case kFileSystemError: return "File System Error";
    default: return "Error " + std::to_string(code);
    }
}

const EngineError& lastEngineError() { return tLastError; }
void setLastEngineError(const EngineError& error) { tLastError = error; }

int errorCode() { return tLastError.code; }
std::string errorText() { return tLastError.text(); }
std::string errorFile() { return tLastError.file; }
int fileErrorCode() { return tLastError.fileErrorCode; }
std::string fileError() { return tLastError.fileError; }

} // namespace kvt

#pragma once
// What the error manager keeps for one thread: the names of the procedures running, what the
// caller last said about the failure (file, field, key, engine error) and the messages shown.
// Each thread has its own, fresh when the thread starts, so a library thread never mixes its
// errors with the main thread's.
#include "platform/ui/ErrorMessages.h"

#include <string>
#include <vector>

namespace kvt {

struct ErrorContext {
    std::string file;          // %File: the data file's label
    std::string field;         // %Field: the field's description
    std::string key;           // %Key: the key's description
    int errorCode = 0;         // %ErrorCode: the data-file engine's error code
    std::string error;         // %Error: the data-file engine's error text
    int fileErrorCode = 0;     // %FileErrorCode: the storage library's own code
    std::string fileError;     // %FileError: the storage library's own text
};

struct ShownError {
    MessageId id;
    Level level;
    std::string procedure;  // the procedure running when it was shown; blank outside any
    std::string title;
    std::string text;
};

class ErrorStatus {
public:
    // This thread's status.
    static ErrorStatus& current();

    std::vector<std::string> procedures;
    ErrorContext context;
    std::vector<ShownError> history;

    void reset();
};

} // namespace kvt

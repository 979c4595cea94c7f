#pragma once
// The numbered messages of the error manager. Numbers are fixed: other code and the users'
// reports refer to them.
#include "platform/ui/UiService.h"

#include <string_view>

namespace kvt {

// The level a message reports back to its caller. Values are the class library's, which
// callers compare against (an insert that fails its checks returns Notify, 5).
enum class Level : int { Benign = 0, User = 1, Program = 2, Fatal = 3, Cancel = 4, Notify = 5 };

enum class MessageId : int {
    CreateFailed = 1,          // "File Creation Error"
    AccessDenied = 2,          // "Access Denied"
    UseClosedFile = 3,         // "File Usage Error"
    InsertFailed = 4,          // "Record Insert Error"
    DuplicateKey = 5,          // "Duplicate Key Error"
    FieldOutOfRange = 6,       // "Range Error"
    FieldNotInList = 7,        // "Value Error"
    AutoIncrementFailed = 8,   // "Auto Increment Error"
    RelationUpdateFailed = 9,  // "Referential Integrity Update Error"
    RelationDeleteFailed = 10, // "Referential Integrity Delete Error"
    TransactionCancelled = 11, // "Transaction cancelled"
    ProcedureNotDefined = 30,  // "Procedure not defined"
};



struct ErrorMessage {
    MessageId id;
    Level level;
    Icon icon;
    std::string_view title;
    std::string_view text;  // with %File, %Field, %Key, %Message, %Error... placeholders
};

// nullptr for a number that is not in the table.
const ErrorMessage* findErrorMessage(MessageId id);

} // namespace kvt

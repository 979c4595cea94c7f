#pragma once
// The error manager: keeps the names of the running procedures and shows the numbered messages
// of ErrorMessages.h through the UI service, with their placeholders filled from what the
// caller set beforehand:
//   %File %Field %Key      the file label, field description and key description
//   %Message               the text given to throwMessage
//   %Error %ErrorCode      the data-file engine's error text and code
//   %ErrorText             "%Error (%ErrorCode)"
//   %FileError %FileErrorCode  the storage library's own error text and code
// Everything it keeps is per thread (ErrorStatus); one object serves every thread.
#include "platform/ui/ErrorMessages.h"
#include "platform/ui/ErrorStatus.h"

#include <string>
#include <string_view>

namespace kvt {

class ErrorManager {
public:
    void pushProcedure(std::string_view name);
    // Removes the most recent name; nothing happens when there is none.
    void popProcedure();
    // Blank outside any procedure.
    std::string currentProcedure() const;

    void setFile(std::string_view label);
    void setField(std::string_view description);
    void setKey(std::string_view description);
    void setError(int code, std::string_view text);
    void setFileError(int code, std::string_view text);

    // Shows the message and returns its level (an int of Level); Benign shows nothing.
    int throwMessage(MessageId id, std::string_view message = {});
    // The message's level, for callers that fail quietly with the same result.
    Level level(MessageId id) const;
    // The text as throwMessage would show it.
    std::string messageText(MessageId id, std::string_view message = {}) const;

    // The placeholders of text filled from the current context. Filled-in values are never
    // scanned again, so a file label or message holding "%File" comes out as it is.
    std::string fill(std::string_view text, std::string_view message) const;

    ErrorStatus& status() const { return ErrorStatus::current(); }
};

// Keeps a procedure's name on the stack for the life of the object.
class ProcedureScope {
public:
    ProcedureScope(ErrorManager& errors, std::string_view name) : errors_(errors)
    {
        errors_.pushProcedure(name);
    }
    ~ProcedureScope() { errors_.popProcedure(); }
    ProcedureScope(const ProcedureScope&) = delete;
    ProcedureScope& operator=(const ProcedureScope&) = delete;

private:
    ErrorManager& errors_;
};

} // namespace kvt

/*
 * Holds the numbered messages as a constant table, each with its level, icon, title and text,
 * whose placeholders ErrorManager fills. findErrorMessage scans the table by number, so the order
 * of the entries does not affect the lookup, and each number appears once. The levels set here
 * decide what throwMessage returns to callers.
 */
#include "platform/ui/ErrorMessages.h"

namespace kvt {
namespace {

// Failures the caller can recover from report Notify and leave the decision to it; only a file
// that cannot be created at all, or a program fault, ranks higher.
constexpr ErrorMessage kMessages[] = {
    {MessageId::CreateFailed, Level::Fatal, Icon::Hand, "File Creation Error",
     "Error: (%ErrorText) creating %File."},
    {MessageId::AccessDenied, Level::Notify, Icon::Exclamation, "Access Denied",
     "Could not get write access to %File so trying read-only."},
    {MessageId::UseClosedFile, Level::Program, Icon::Hand, "File Usage Error",
     "Attempt to use file (%File) before it was opened"},
    {MessageId::InsertFailed, Level::Notify, Icon::Exclamation, "Record Insert Error",
     "Error: (%ErrorText) adding a record to %File."},
    {MessageId::DuplicateKey, Level::Notify, Icon::Exclamation, "Duplicate Key Error",
     "Adding this record creates a duplicate entry for the key: %Message"},
    {MessageId::FieldOutOfRange, Level::Notify, Icon::Exclamation, "Range Error",
     "The value of %Field must be in range %Message."},
    {MessageId::FieldNotInList, Level::Notify, Icon::Exclamation, "Value Error",
     "The value of %Field must be in the list : %Message."},
    {MessageId::AutoIncrementFailed, Level::Notify, Icon::Exclamation, "Auto Increment Error",
     "Error: (%ErrorText) numbering the key %Key of %File."},
    {MessageId::RelationUpdateFailed, Level::Notify, Icon::Exclamation,
     "Referential Integrity Update Error",
     "Error: (%ErrorText) updating the records of %File that belong to this record."},
    {MessageId::RelationDeleteFailed, Level::Notify, Icon::Exclamation,
     "Referential Integrity Delete Error",
     "Error: (%ErrorText) deleting the records of %File that belong to this record."},
    {MessageId::TransactionCancelled, Level::Notify, Icon::Exclamation, "Transaction cancelled",
     "Error: (%ErrorText) attempting to frame the transaction on %File."},
    {MessageId::ProcedureNotDefined, Level::Program, Icon::Hand, "Procedure not defined",
     "The Procedure %Message has not been defined."},
};

} // namespace

// A linear scan of the twelve entries; the pointer points into the constant table and stays valid
// for the whole run.
const ErrorMessage* findErrorMessage(MessageId id)
{
    for (const ErrorMessage& m : kMessages)
        if (m.id == id)
            return &m;
    // ErrorManager turns this into a program-fault level and an "Unknown error message" text.
    return nullptr;
}

} // namespace kvt

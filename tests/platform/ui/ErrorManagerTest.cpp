/*
 * Checks ErrorManager, which holds the context of the last failure: file, field, key, and the
 * error and file error with their codes. It fills message templates from that context, shows the
 * result through the UI, and records it with the current procedure name. SetUp gives every test
 * the same context, against which each MessageId's title and filled text are compared. Dialogs go
 * to a ScriptedUi installed by UiOverride, and the procedure stack of the program-wide
 * ProgramErrors is checked per thread.
 */
#include "platform/ui/ErrorManager.h"
#include "platform/ui/ProgramErrors.h"
#include "platform/ui/ScriptedUi.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <thread>

namespace kvt {
namespace {

using ::testing::ElementsAre;

class ErrorManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears the current status first, so the two history entries expected later are the only
        // ones.
        ErrorStatus::current().reset();
        errors.setFile("Pays");
        errors.setField("Employee No");
        errors.setKey("By Employee No");
        // %ErrorText renders this as the text followed by the code in brackets, "Creates Duplicate
        // Key (40)".
        errors.setError(40, "Creates Duplicate Key");
        errors.setFileError(19, "UNIQUE constraint failed");
    }
    ErrorManager errors;
};

struct FillCase {
    MessageId id;
    const char* message;
    const char* title;
    const char* text;
};

TEST_F(ErrorManagerTest, FillsEachMessagesPlaceholders)
{
    const FillCase cases[] = {
        {MessageId::CreateFailed, "", "File Creation Error",
         "Error: (Creates Duplicate Key (40)) creating Pays."},
        {MessageId::AccessDenied, "", "Access Denied",
         "Could not get write access to Pays so trying read-only."},
        {MessageId::UseClosedFile, "", "File Usage Error",
         "Attempt to use file (Pays) before it was opened"},
        {MessageId::InsertFailed, "", "Record Insert Error",
         "Error: (Creates Duplicate Key (40)) adding a record to Pays."},
        {MessageId::DuplicateKey, "PAY:By_Employee_No", "Duplicate Key Error",
         "Adding this record creates a duplicate entry for the key: PAY:By_Employee_No"},
        {MessageId::FieldOutOfRange, "0 .. 9999", "Range Error",
         "The value of Employee No must be in range 0 .. 9999."},
        {MessageId::FieldNotInList, "No|Yes", "Value Error",
         "The value of Employee No must be in the list : No|Yes."},
        {MessageId::AutoIncrementFailed, "", "Auto Increment Error",
         "Error: (Creates Duplicate Key (40)) numbering the key By Employee No of Pays."},
        {MessageId::RelationUpdateFailed, "", "Referential Integrity Update Error",
         "Error: (Creates Duplicate Key (40)) updating the records of Pays that belong to this "
         "record."},
        {MessageId::RelationDeleteFailed, "", "Referential Integrity Delete Error",
         "Error: (Creates Duplicate Key (40)) deleting the records of Pays that belong to this "
         "record."},
        {MessageId::TransactionCancelled, "", "Transaction cancelled",
         "Error: (Creates Duplicate Key (40)) attempting to frame the transaction on Pays."},
        {MessageId::ProcedureNotDefined, "UpdateStpScreenRow", "Procedure not defined",
         "The Procedure UpdateStpScreenRow has not been defined."},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Asserted first because the title check dereferences the result.
        ASSERT_NE(findErrorMessage(c.id), nullptr);
        EXPECT_EQ(findErrorMessage(c.id)->title, c.title);
        EXPECT_EQ(errors.messageText(c.id, c.message), c.text);
    }
    EXPECT_EQ(static_cast<int>(MessageId::ProcedureNotDefined), 30);
}

TEST_F(ErrorManagerTest, PlaceholdersAreReadLongestFirstAndFilledOnce)
{
    // %File also starts %FileError and %FileErrorCode, and %Error starts %ErrorCode and
    // %ErrorText. Reading the longest name first keeps "%FileErrorCode" from becoming "Pays"
    // followed by "ErrorCode".
    EXPECT_EQ(errors.fill("%FileErrorCode/%FileError/%File/%ErrorCode/%ErrorText/%Error/%Key/%Field",
                          ""),
              "19/UNIQUE constraint failed/Pays/40/Creates Duplicate Key (40)/Creates Duplicate "
              "Key/By Employee No/Employee No");
    // Values that look like placeholders are not expanded again; unknown names stay.
    errors.setFile("%Message");
    // The second argument fills %Message. The file name "%Message" and the message "%File" come
    // out swapped, not expanded a second time; "100% " and %Unknown match no name and stay.
    EXPECT_EQ(errors.fill("%File says %Message, 100% %Unknown", "%File"),
              "%Message says %File, 100% %Unknown");
}

TEST_F(ErrorManagerTest, ThrowShowsTheMessageAndReturnsItsLevel)
{
    // Each dialog is answered Ok by its caption. With echo off, the ScriptedUi only logs it, and
    // UiOverride routes dialogs to it until the test ends.
    ScriptedUi ui = ScriptedUi::fromText("answer \"Duplicate Key Error\" Ok\n"
                                         "answer \"File Usage Error\" Ok\n");
    ui.setEchoToStderr(false);
    UiOverride scoped(ui);

    errors.pushProcedure("SingleTouchPayroll_Base");
    // A duplicate key is a Notify level, shown with the exclamation icon; using a closed file is a
    // Program level, shown with the hand icon.
    EXPECT_EQ(errors.throwMessage(MessageId::DuplicateKey, "MSTPS:PRIMARY_K"),
              static_cast<int>(Level::Notify));
    errors.popProcedure();
    EXPECT_EQ(errors.throwMessage(MessageId::UseClosedFile), static_cast<int>(Level::Program));

    EXPECT_THAT(ui.log(),
                ElementsAre(R"(MESSAGE caption="Duplicate Key Error" icon=Exclamation buttons=Ok text="Adding this record creates a duplicate entry for the key: MSTPS:PRIMARY_K")",
                            R"(MESSAGE caption="File Usage Error" icon=Hand buttons=Ok text="Attempt to use file (Pays) before it was opened")"));
    const auto& history = errors.status().history;
    ASSERT_EQ(history.size(), 2u);
    // Each history entry keeps the procedure on top of the stack when it was thrown, so the second
    // entry, made after the pop, has none.
    EXPECT_EQ(history[0].procedure, "SingleTouchPayroll_Base");
    EXPECT_EQ(history[0].level, Level::Notify);
    EXPECT_EQ(history[1].procedure, "");
    EXPECT_EQ(history[1].id, MessageId::UseClosedFile);
    EXPECT_TRUE(ui.finish());
}

TEST_F(ErrorManagerTest, ProcedureNamesStackPerThread)
{
    EXPECT_EQ(ProgramErrors.currentProcedure(), "");
    {
        // ProcedureScope pushes its name here and pops it when the block ends, leaving the stack
        // empty for the check after the block.
        ProcedureScope outer(ProgramErrors, "Dispatch_CommandLine");
        ProgramErrors.pushProcedure("SingleTouchPayroll_Base");
        EXPECT_EQ(ProgramErrors.currentProcedure(), "SingleTouchPayroll_Base");

        std::string seenElsewhere = "unset";
        // The other thread starts with its own empty stack and does not see this thread's names.
        std::thread([&] { seenElsewhere = ProgramErrors.currentProcedure(); }).join();
        EXPECT_EQ(seenElsewhere, "");

        ProgramErrors.popProcedure();
        EXPECT_EQ(ProgramErrors.currentProcedure(), "Dispatch_CommandLine");
    }
    EXPECT_EQ(ProgramErrors.currentProcedure(), "");
    ProgramErrors.popProcedure();  // one pop too many is harmless
    EXPECT_TRUE(ProgramErrors.status().procedures.empty());
}

} // namespace
} // namespace kvt

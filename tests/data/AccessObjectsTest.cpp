// The access and relation objects on real files: checks, numbering, defaults, rules, messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"
#include "platform/engine/FieldAccess.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/TempDir.h"

using namespace kvt;

namespace {

class AccessObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test runs between InitDictionary and KillDictionary, so the Access and Relate
        // objects and record buffers it uses are set up afresh.
        InitDictionary();
    }
    void TearDown() override
    {
        KillDictionary();
    }

    // Points the company tables at a company built from `source`.
    void useCompany(const std::string& source)
    {
        const auto company = dir_ / "ACME.TPS";
        buildCompany(source, company);
        // The folder is passed with a trailing backslash, as composeFileNames joins it with the
        // table names.
        composeFileNames(company.string(), dir_.string() + "\\");
    }

    // Answers and records the prompts of one test.
    struct Prompts {
        // `ui` is declared before `use`, so it exists when `use` is built from it. The scripted UI
        // then answers every prompt for as long as this object lives.
        explicit Prompts(std::string_view script) : ui(ScriptedUi::fromText(script)), use(ui)
        {
            // Script failures are kept in `failure` instead of ending the test, so a test can
            // check afterwards that it is empty.
            ui.setFailureHandler([this](const std::string& f) { failure = f; });
        }
        ScriptedUi ui;
        UiOverride use;
        std::string failure;
        std::string shown() const
        {
            std::string all;
            for (const auto& l : ui.log()) all += l + "\n";
            return all;
        }
    };

    TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
};

TEST_F(AccessObjects, InsertValidatesSilentlyAgainstTheFinalEventList)
{
    Prompts prompts("");
    FileAccess& screen = *Access.m_STPScreen;
    screen.Open();
    struct Case { const char* value; bool added; };
    // Only the exact spellings "No" and "Yes" are valid. Upper-case, lower-case and empty values
    // are refused.
    const Case cases[] = {{"No", true}, {"Yes", true}, {"YES", false}, {"", false}, {"yes", false}};
    std::int64_t expected = 0;
    for (const auto& c : cases) {
        m_STPScreen.clear();
        // Each accepted record gets the next PAYEEID, 100 then 101, so an accepted insert never
        // collides with an earlier one. A refused case reuses the id it was given.
        MSTPS.PAYEEID = std::int32_t(expected + 100);
        MSTPS.FINALEVENT = c.value;
        EXPECT_EQ(screen.Insert() == 0, c.added) << c.value;
        expected += c.added;
        EXPECT_EQ(screen.InsertQuietly() == 0, false) << c.value;  // a second add never passes
    }
    // Two cases were accepted, so the table holds 2 records.
    EXPECT_EQ(m_STPScreen.records(), expected);
    // Insert refuses invalid values without showing any prompt.
    EXPECT_TRUE(prompts.ui.log().empty()) << prompts.shown();
    screen.Close();
}

TEST_F(AccessObjects, RangeChecksAcceptTheirBoundsAndReportWithTheirTexts)
{
    struct Case { FileAccess* access; std::string field; std::string value; bool ok; };
    // Pays EMPLOYEE_NO allows 0 to 9999. Employee NO allows 1 to 999999. WORKED allows up to 784.
    // A seven-digit BSB is refused.
    const Case cases[] = {
        {Access.Pays, "EMPLOYEE_NO", "9999", true},   {Access.Pays, "EMPLOYEE_NO", "10000", false},
        {Access.Pays, "EMPLOYEE_NO", "0", true},      {Access.Employee, "NO", "0", false},
        {Access.Employee, "NO", "999999", true},      {Access.EmpRates, "WORKED", "784", true},
        {Access.EmpRates, "WORKED", "784.01", false}, {Access.Company, "BSB", "062000", true},
        {Access.Company, "BSB", "1062000", false},
    };
    for (const auto& c : cases) {
        const RecordLayout& layout = c.access->file().layout();
        c.access->file().clear();
        const int field = layout.fieldIndex(c.field);
        ASSERT_GE(field, 0) << c.field;
        setFieldText(layout.fields[std::size_t(field)], c.access->file().record(), c.value);
        // Passing false checks without showing anything. The second half of the test passes true
        // to see the message.
        EXPECT_EQ(c.access->CheckField(field, false) == 0, c.ok) << c.field << "=" << c.value;
    }

    Prompts prompts("answer \"Range Error\" Ok\n");
    Employee.clear();
    Employee.NO = 0;
    EXPECT_NE(Access.Employee->CheckField(Employee.layout().fieldIndex("NO"), true), 0);
    EXPECT_NE(prompts.shown().find("text=\"The value of Employee Number must be in range 1 .. 999999.\""),
              std::string::npos)
        << prompts.shown();
    EXPECT_TRUE(prompts.failure.empty()) << prompts.failure;
}

TEST_F(AccessObjects, AutoNumberKeysAndNewRecordDefaults)
{
    // The local clock is fixed at 3600001 on the given day, so the defaults can be compared
    // exactly. It is restored at the end of the test.
    Clock::instance().fixLocal({dates::dayFromMdy(7, 9, 2025), 100 * 3600 * 10 + 1});
    FileAccess& runs = *Access.m_StpPayRun;
    runs.Open();
    for (int i = 0; i < 3; ++i) {
        m_StpPayRun.clear();
        runs.SetNewRecordDefaults();
        MPRUN.RUNNO = 7;
        ASSERT_EQ(runs.Insert(), 0);
        // ID numbers 1, 2 and 3 in order, even though every record carries the same RUNNO.
        EXPECT_EQ(MPRUN.ID, i + 1);
        EXPECT_EQ(MPRUN.DATERUN, dates::dayFromMdy(7, 9, 2025));
        EXPECT_EQ(MPRUN.TIMERUN, 100 * 3600 * 10 + 1);
    }
    runs.Close();
    Employee.clear();
    Access.Employee->SetNewRecordDefaults();
    EXPECT_EQ(Employee.DESTINATION_PAYSLIP, "Print");
    EXPECT_EQ(Employee.DESTINATION_PAYSUMMARY, "Print");
    // Later tests would otherwise see the fixed clock.
    Clock::instance().useSystemClock();
}

TEST_F(AccessObjects, UsingAFileBeforeOpeningItIsReported)
{
    Prompts prompts("answer \"File Usage Error\" Ok\n");
    // Next on a table that was never opened fails and names the table in a File Usage Error.
    EXPECT_NE(Access.m_Pays->Next(), 0);
    EXPECT_NE(prompts.shown().find("Attempt to use file (m_Pays) before it was opened"), std::string::npos)
        << prompts.shown();
}

TEST_F(AccessObjects, DeletingAnEmployeeCascadesToPaysAndTheirLinesInOneStep)
{
    useCompany(R"(
[Employee]
NO=1 | SURNAME=Citizen | DEPARTMENT=Workshop
NO=2 | SURNAME=Other | DEPARTMENT=Office
[Departments]
NAME=Workshop
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=10 | DATE=2025-07-09
EMPLOYEE_NO=2 | TRANSACTION=11 | DATE=2025-07-09
[PaySuper]
NO=1 | TRANSACTION=10
NO=2 | TRANSACTION=11
)");
    Relate.Employee->MarkOpenRelated();
    ASSERT_EQ(Relate.Employee->Open(), 0);
    // Opening the employee relation after MarkOpenRelated also opens its related tables, so their
    // open counts rise without a direct Open.
    EXPECT_GT(Access.Pays->openCount(), 0);    // counted open through the relations
    EXPECT_GT(Access.PaySuper->openCount(), 0);

    Employee.clear();
    Employee.NO = 1;
    ASSERT_EQ(Employee.get(Employee.BY_NO), 0);
    // One Delete removes employee 1 with its pays row and its PaySuper line (transaction 10).
    // Employee 2's rows remain, as the counts of 1 and transaction 11 show.
    ASSERT_EQ(Relate.Employee->Delete(), 0);
    EXPECT_EQ(Employee.records(), 1);
    ASSERT_EQ(Access.Pays->OpenOnDemand(kUseRead), 0);
    EXPECT_EQ(Pays.records(), 1);
    ASSERT_EQ(Access.PaySuper->OpenOnDemand(kUseRead), 0);
    EXPECT_EQ(PaySuper.records(), 1);
    EXPECT_EQ(PaySuper.setRecordOrder(), 0);
    ASSERT_EQ(PaySuper.next(), 0);
    EXPECT_EQ(PSU.TRANSACTION, 11);

    // A department with employees cannot go: the rule is restrict.
    Prompts prompts("answer \"Referential Integrity Delete Error\" Ok\n");
    ASSERT_EQ(Access.Departments->OpenOnDemand(kUseRead), 0);
    Departments.clear();
    ASSERT_EQ(Departments.setRecordOrder(), 0);
    ASSERT_EQ(Departments.next(), 0);
    Employee.clear();
    Employee.NO = 2;
    ASSERT_EQ(Employee.get(Employee.BY_NO), 0);
    // Moving employee 2 into Workshop gives the department an employee, so the restrict rule
    // applies.
    Employee.DEPARTMENT = "Workshop";
    ASSERT_EQ(Employee.put(), 0);
    EXPECT_NE(Relate.Departments->Delete(), 0);
    // The refused delete leaves the department in place. An empty `failure` shows the prompt was
    // exactly the one scripted.
    EXPECT_EQ(Departments.records(), 1);
    EXPECT_TRUE(prompts.failure.empty()) << prompts.failure;
    Relate.Employee->Close();
}

TEST_F(AccessObjects, AMissingTableIsCreatedEmptyOnFirstRead)
{
    useCompany("[Employee]\nNO=1 | SURNAME=Citizen\n");
    Access.FBT->Open();
    // The company has no FBT table, so Open leaves it closed rather than creating it.
    EXPECT_FALSE(FBT.isOpen());
    FBT.clear();
    // The first Next creates the table empty and opens it. Next still fails because there is no
    // record to read.
    EXPECT_NE(Access.FBT->Next(), 0);
    EXPECT_TRUE(FBT.isOpen());
    EXPECT_EQ(FBT.records(), 0);
    Access.FBT->Close();
    EXPECT_FALSE(FBT.isOpen());
}

} // namespace

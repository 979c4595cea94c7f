// Company files of an older structure, made with the sqlite3 shell, opened through the real
// registration: they read right, and every stored value is carried over unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/FileUpgradeRegistration.h"
#include "data/FileList.h"
#include "data/FileNames.h"
#include "data/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/text/FixedString.h"
#include "platform/upgrade/FileUpgradeKit.h"
#include "platform/upgrade/StructureUpgrade.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Every row of a query, one text per row, each cell with its declared type and storage class,
// in sorted order.
std::vector<std::string> rows(const fs::path& file, const std::string& select)
{
    std::vector<std::string> out = kvt::companyRows(file, select, kvt::CellDetail::DeclaredType);
    std::sort(out.begin(), out.end());
    return out;
}

// Value and storage class of every row of a query, without the declared types.
std::vector<std::string> values(const fs::path& file, const std::string& select)
{
    std::vector<std::string> out = kvt::companyRows(file, select, kvt::CellDetail::StorageClass);
    std::sort(out.begin(), out.end());
    return out;
}

class FileUpgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvt::buildCompany(R"(
            [Employee]
            NO=1 | SURNAME=Lovelace | FIRST_NAME=Ada | CITY=Newtown | PC=2042
            NO=2 | SURNAME=Babbage | FIRST_NAME=Ben | CITY=Glebe | PC=2037
        )", company_);
        kvt::registerFilesForUpgrade();
        kvt::ds_SetOption("inifilename", (temp_ / "fm3.ini").string());
        kvt::composeFileNames(company_.string(), (temp_.path().string() + "/"));
    }
    void TearDown() override
    {
        kvt::A_StpPayRunParent.close();
        kvt::StpPayRunParent.close();
        kvt::Employee.close();
        kvt::resetFileUpgradeKit();
    }

    // Runs SQL through the stock sqlite3 shell, as a user would make an older file.
    void shell(const std::string& sql)
    {
        std::ofstream(temp_ / "older.sql") << sql;
        const kvt::ProgramResult r = kvt::runCommand("sqlite3 " + kvt::shellQuote(company_.string()) + " " +
                                                     kvt::shellQuote(".read " + (temp_ / "older.sql").string()) + " 2>&1");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_EQ(r.output, "");
    }

    std::vector<std::string> payRuns()
    {
        std::vector<std::string> out;
        EXPECT_EQ(kvt::A_StpPayRunParent.open(), 0) << kvt::A_StpPayRunParent.lastError().fileError;
        kvt::A_StpPayRunParent.setStart(kvt::A_StpPayRunParent.keyIndex(*kvt::A_StpPayRunParentRecord::layout().key("PRIMARY_K")));
        while (kvt::A_StpPayRunParent.next() == 0)
            out.push_back(std::to_string(kvt::APRUNP.RUNNO) + " " + std::to_string(kvt::APRUNP.DATERUN) + " " +
                          kvt::APRUNP.TOTALVALUE.value().toFixed(2) + " " + kvt::APRUNP.DISPLAYSTRING.clip() + " " +
                          std::to_string(kvt::APRUNP.STATUSFLAG));
        kvt::A_StpPayRunParent.close();
        return out;
    }

    kvt::TempDir temp_;
    fs::path company_ = temp_ / "ACME.TPS";
};

struct OlderPayRuns {
    const char* what;
    const char* totalType;  // the stored type of the total
    const char* extra;      // a column the declaration does not know, or ""
};

class OlderPayRunParents : public FileUpgrade, public ::testing::WithParamInterface<OlderPayRuns> {};

void PrintTo(const OlderPayRuns& c, std::ostream* os) { *os << c.what; }

// The stored pay-run parents carry their fields under the other declaration's names; the second
// declaration reads them by the alternate names, renamed in place or, when a stored type differs,
// in a rebuilt table that keeps the record numbers, the indexes and the columns it does not know.
TEST_P(OlderPayRunParents, ReadUnderTheirDeclaredNamesWithEveryValueKept)
{
    const OlderPayRuns& c = GetParam();
    const std::string extra = *c.extra ? std::string(", ") + c.extra + " TEXT" : "";
    shell(std::string("DROP TABLE StpPayRunParent;\n") +
          "CREATE TABLE StpPayRunParent (RecordNo INTEGER PRIMARY KEY AUTOINCREMENT, \"PRunP:RunNo\" INTEGER, "
          "\"PRunP:DateRun\" INTEGER, \"PRunP:TotalValue\" " + c.totalType + ", \"PRunP:DisplayString\" TEXT, "
          "\"PRunP:StatusFlag\" INTEGER" + extra + ");\n"
          "CREATE UNIQUE INDEX StpPayRunParent_PRIMARY_K ON StpPayRunParent (\"PRunP:RunNo\");\n"
          "INSERT INTO StpPayRunParent (RecordNo, \"PRunP:RunNo\", \"PRunP:DateRun\", \"PRunP:TotalValue\", "
          "\"PRunP:DisplayString\", \"PRunP:StatusFlag\") VALUES (4, 2, 81283, 248000, 'Pay run 2 - 15/07/2023', 1), "
          "(9, 1, 81276, -5, 'Pay run 1 - 08/07/2023', 0);\n" +
          (*c.extra ? std::string("UPDATE StpPayRunParent SET ") + c.extra + " = 'kept ' || RecordNo;\n" : "") +
          "CREATE INDEX payroll_run_dates ON StpPayRunParent (\"PRunP:DateRun\");\n"
          "CREATE VIEW payroll_runs AS SELECT \"PRunP:RunNo\" AS run FROM StpPayRunParent;\n"
          "CREATE TABLE payroll_log (run INTEGER);\n"
          "CREATE TRIGGER payroll_run_log AFTER UPDATE ON StpPayRunParent BEGIN\n"
          "  INSERT INTO payroll_log VALUES (new.\"PRunP:RunNo\");\nEND;\n");
    const std::vector<std::string> before =
        values(company_, "SELECT RecordNo, \"PRunP:RunNo\", \"PRunP:DateRun\", \"PRunP:TotalValue\", "
                         "\"PRunP:DisplayString\", \"PRunP:StatusFlag\" FROM StpPayRunParent");

    EXPECT_EQ(payRuns(), (std::vector<std::string>{"1 81276 -0.05 Pay run 1 - 08/07/2023 0",
                                                   "2 81283 2480.00 Pay run 2 - 15/07/2023 1"}));
    EXPECT_EQ(values(company_, "SELECT RecordNo, RUNNO, DATERUN, TOTALVALUE, DISPLAYSTRING, STATUSFLAG FROM StpPayRunParent"),
              before);
    EXPECT_EQ(kvt::companyValue(company_, "SELECT Version FROM StructureVersions WHERE TableName = 'StpPayRunParent'"), "0");
    EXPECT_EQ(kvt::companyValue(company_, "SELECT count(*) FROM sqlite_master WHERE name = 'StpPayRunParent_PRIMARY_K'"), "1");
    // The payroll product's own index, view and trigger over the renamed columns go on working.
    EXPECT_EQ(kvt::companyValue(company_, "SELECT group_concat(sql, ' | ') FROM sqlite_master WHERE name = 'payroll_run_dates'"),
              "CREATE INDEX payroll_run_dates ON StpPayRunParent (\"DATERUN\")");
    EXPECT_EQ(kvt::companyValue(company_, "SELECT group_concat(run) FROM (SELECT run FROM payroll_runs ORDER BY run)"), "1,2");
    EXPECT_EQ(kvt::runCompanySql(company_, "UPDATE StpPayRunParent SET STATUSFLAG = 2 WHERE RUNNO = 2"), "");
    EXPECT_EQ(kvt::companyValue(company_, "SELECT group_concat(run) FROM payroll_log"), "2");
    if (*c.extra) {
        EXPECT_EQ(values(company_, std::string("SELECT RecordNo, ") + c.extra + " FROM StpPayRunParent"),
                  (std::vector<std::string>{"1:4|3:kept 4", "1:9|3:kept 9"}));
    }
    // The first declaration reads the upgraded table as well, and a second open changes nothing.
    const std::string upgraded = kvt::fileBytes(company_);
    EXPECT_EQ(kvt::StpPayRunParent.open(), 0) << kvt::StpPayRunParent.lastError().fileError;
    EXPECT_EQ(kvt::StpPayRunParent.records(), 2);
    kvt::StpPayRunParent.close();
    EXPECT_EQ(payRuns().size(), 2u);
    EXPECT_EQ(kvt::fileBytes(company_), upgraded);
}

INSTANTIATE_TEST_SUITE_P(Cases, OlderPayRunParents,
                         ::testing::Values(OlderPayRuns{"renamed in place", "INTEGER", ""},
                                           OlderPayRuns{"rebuilt for a changed type", "NUMERIC", "NOTE"}),
                         [](const auto& info) { return std::string(info.param.extra[0] ? "Rebuilt" : "Renamed"); });

// An employee file of version 9 lacks a field of version 10: it is added blank, and nothing
// stored changes.
TEST_F(FileUpgrade, AnOlderVersionGainsTheFieldsItLacksBlank)
{
    shell("ALTER TABLE Employee DROP COLUMN WORKINGHOLIDAY;\n"
          "CREATE TABLE StructureVersions (TableName TEXT PRIMARY KEY COLLATE NOCASE, Version INTEGER NOT NULL);\n"
          "INSERT INTO StructureVersions VALUES ('Employee', 9);\n");
    const std::vector<std::string> before = rows(company_, "SELECT * FROM Employee");

    ASSERT_EQ(kvt::Employee.open(), 0) << kvt::Employee.lastError().fileError;
    kvt::Employee.close();

    EXPECT_EQ(kvt::companyValue(company_, "SELECT group_concat(WORKINGHOLIDAY) FROM Employee"), "0,0");
    // The sorted dump of the carried columns is what it was.
    shell("ALTER TABLE Employee DROP COLUMN WORKINGHOLIDAY;\n");
    EXPECT_EQ(rows(company_, "SELECT * FROM Employee"), before);
    EXPECT_EQ(kvt::companyValue(company_, "SELECT Version FROM StructureVersions WHERE TableName = 'Employee'"), "10");
}

// Without a lower version on record, a table lacking a field is a fault in the company's data,
// never an upgrade: the open fails naming it and the file is left as it was.
TEST_F(FileUpgrade, ALackingFieldWithoutAnOlderVersionIsAFaultAndNothingIsWritten)
{
    shell("ALTER TABLE Employee DROP COLUMN WORKINGHOLIDAY;\n");
    const std::string before = kvt::fileBytes(company_);

    EXPECT_EQ(kvt::Employee.open(), kvt::kInvalidRecordDeclaration);
    EXPECT_EQ(kvt::Employee.lastError().fileError, "table Employee has no column WORKINGHOLIDAY");
    EXPECT_EQ(kvt::fileBytes(company_), before);
    EXPECT_EQ(kvt::StpPayRunParent.open(), 0);
    kvt::StpPayRunParent.close();
    EXPECT_EQ(kvt::fileBytes(company_), before);
}

// The kit knows each data file by its label, prefix text and structure version, in this order, and
// the stored names of the renamed fields, each pair after the five of the second pay-run parents'
// declaration in the order of the files they belong to.
TEST_F(FileUpgrade, RegistersEveryFileAndEveryAlternateNameInOrder)
{
    struct Row {
        const char* label;
        const char* prefix;
        int version;
    };
    const Row files[] = {
        {"A_StpPayRunParent", "APRunP", 0}, {"AllNames", "ALN", 3},           {"AmendPaySum", "aps", 0},
        {"Company", "COM", 3},             {"Compo", "CPO", 1},              {"DedNames", "DED", 2},
        {"EMPAllowance", "EMA", 3},        {"EmailPrefs", "EPref", 0},       {"EmpBanks", "EMB", 3},
        {"EmpDeduction", "EMD", 2},        {"EmpLeave", "EML", 2},           {"EmpRates", "EMR", 3},
        {"EmpSuper", "ESU", 6},            {"Employee", "EMP", 10},          {"FBT", "FBT", 2},
        {"PayAllowance", "PAA", 3},        {"PayBanks", "PAB", 2},           {"PayCommission", "PAC", 0},
        {"PayDeduction", "PAD", 1},        {"PayLeave", "PAL", 3},           {"PayRates", "PAR", 3},
        {"PaySundries", "PAS", 2},         {"PaySuper", "PSU", 4},           {"Pays", "PAY", 15},
        {"Preferences", "DEF", 19},        {"RESC", "RES", 0},               {"Retp", "Retp", 0},
        {"StpPayRun", "PRun", 0},          {"StpPayRunParent", "PRunP", 0},  {"StpPayRunParent_EFY", "PRunPE", 0},
        {"StpPayRun_EFY", "PRunE", 0},     {"SuperFunds", "SUP", 5},         {"SuperStream", "SS", 0},
        {"Timesheet", "TIM", 0},
    };
    const std::vector<kvt::RegisteredFile>& registered = kvt::registeredFiles();
    ASSERT_EQ(registered.size(), std::size(files));
    for (std::size_t i = 0; i < registered.size(); ++i) {
        EXPECT_EQ(registered[i].label, files[i].label) << i;
        EXPECT_EQ(registered[i].prefix, files[i].prefix) << files[i].label;
        EXPECT_EQ(registered[i].version, files[i].version) << files[i].label;
        EXPECT_EQ(registered[i].declaration, kvt::findFileDecl(files[i].label)) << files[i].label;
        EXPECT_NE(registered[i].declaration, nullptr) << files[i].label;
    }
    std::vector<std::string> alternates;
    for (const kvt::AlternateFieldName& a : kvt::alternateFieldNames()) alternates.push_back(a.field + " " + a.alternate);
    EXPECT_EQ(alternates, (std::vector<std::string>{
                              "APRunP:RunNo PRunP:RunNo", "APRunP:DateRun PRunP:DateRun", "APRunP:TotalValue PRunP:TotalValue",
                              "APRunP:DisplayString PRunP:DisplayString", "APRunP:StatusFlag PRunP:StatusFlag",
                              "EMP:Notes Notes", "DEF:TextureFile TextureFile", "SUP:Notes Notes"}));
}

// A copy into a new table of the declared structure keeps what the payroll product added to the
// table: its index, triggers (on the table and on another table naming it) and view, a column
// the declaration does not know with its type, NOT NULL, DEFAULT and CHECK, a generated column,
// every record under its number, and the last number given out.
TEST_F(FileUpgrade, ACopyToTheDeclaredStructureKeepsEverythingThePayrollProductAdded)
{
    shell("ALTER TABLE Employee ADD COLUMN REGION TEXT NOT NULL DEFAULT 'north' CHECK (REGION <> '');\n"
          "ALTER TABLE Employee ADD COLUMN INITIAL TEXT GENERATED ALWAYS AS (substr(FIRST_NAME, 1, 1)) VIRTUAL;\n"
          "UPDATE Employee SET REGION = 'south' WHERE NO = 2;\n"
          "CREATE INDEX payroll_own_idx ON Employee(SURNAME, FIRST_NAME);\n"
          "CREATE TABLE payroll_audit (no INTEGER, surname TEXT);\n"
          "CREATE TRIGGER payroll_own_trg AFTER UPDATE ON Employee BEGIN\n"
          "  INSERT INTO payroll_audit VALUES (new.NO, new.SURNAME);\nEND;\n"
          "CREATE TRIGGER payroll_audit_trg AFTER DELETE ON payroll_audit BEGIN\n"
          "  UPDATE Employee SET CITY = old.surname WHERE NO = old.no;\nEND;\n"
          "CREATE VIEW payroll_own_view AS SELECT NO, SURNAME, REGION, INITIAL FROM Employee;\n"
          "INSERT INTO Employee (NO, SURNAME) VALUES (3, 'Gone');\nDELETE FROM Employee WHERE NO = 3;\n");
    // Besides the table's own definition, only the version the copy records differs.
    auto dump = [&] {
        std::vector<std::string> lines = kvt::sortedCompanyDump(company_);
        std::erase_if(lines, [](const std::string& line) {
            return line.rfind("table Employee:", 0) == 0 || line.find("StructureVersions") != std::string::npos;
        });
        return lines;
    };
    const std::vector<std::string> before = dump();
    const std::vector<std::string> columns = values(company_, "SELECT * FROM pragma_table_xinfo('Employee')");

    kvt::EngineError error;
    std::shared_ptr<kvt::Database> db = kvt::Database::openFile(company_, false, error);
    ASSERT_TRUE(db);
    ASSERT_EQ(kvt::rebuildToDeclared(kvt::Employee.declaration(), *db, "Employee", error), kvt::kNoError) << error.fileError;

    EXPECT_EQ(dump(), before);
    EXPECT_EQ(kvt::companyValue(company_, "SELECT Version FROM StructureVersions WHERE TableName = 'Employee'"), "10");
    EXPECT_EQ(values(company_, "SELECT * FROM pragma_table_xinfo('Employee')"), columns);
    EXPECT_EQ(kvt::companyValue(company_, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(kvt::companyValue(company_, "SELECT group_concat(NO || REGION || INITIAL, ',') FROM payroll_own_view"),
              "1northA,2southB");
    EXPECT_EQ(kvt::runCompanySql(company_, "UPDATE Employee SET SURNAME = 'King' WHERE NO = 1;"
                                           "DELETE FROM payroll_audit;"
                                           "INSERT INTO Employee (NO, SURNAME) VALUES (4, 'New');"),
              "");
    EXPECT_EQ(kvt::companyValue(company_, "SELECT CITY FROM Employee WHERE NO = 1"), "King");
    EXPECT_EQ(kvt::companyValue(company_, "SELECT RecordNo FROM Employee WHERE NO = 4"), "4");
    EXPECT_EQ(kvt::runCompanySql(company_, "UPDATE Employee SET REGION = ''"), "CHECK constraint failed: REGION <> ''");
}

// Inside a caller's transaction the references between tables cannot be switched off, and
// dropping the old table would delete the rows that refer to it: the copy is refused, and the
// table and the rows referring to it stay as they were.
TEST_F(FileUpgrade, ACopyInsideATransactionWithEnforcedReferencesIsRefused)
{
    shell("CREATE TABLE payroll_notes (employee INTEGER REFERENCES Employee(RecordNo) ON DELETE CASCADE, note TEXT);\n"
          "INSERT INTO payroll_notes SELECT RecordNo, 'kept' FROM Employee;\n");
    const std::vector<std::string> before = kvt::sortedCompanyDump(company_);

    kvt::EngineError error;
    std::shared_ptr<kvt::Database> db = kvt::Database::openFile(company_, false, error);
    ASSERT_TRUE(db);
    ASSERT_EQ(db->exec("PRAGMA foreign_keys = ON"), SQLITE_OK);
    ASSERT_EQ(db->begin(), SQLITE_OK);
    EXPECT_NE(kvt::rebuildToDeclared(kvt::Employee.declaration(), *db, "Employee", error), kvt::kNoError);
    ASSERT_EQ(db->commit(), SQLITE_OK);
    EXPECT_NE(error.fileError.find("table Employee cannot be copied while references between tables are enforced; "
                                   "table Employee has been left as it was"),
              std::string::npos)
        << error.fileError;
    EXPECT_EQ(kvt::sortedCompanyDump(company_), before);
}

struct Unkept {
    const char* what;
    const char* table;
    const char* sql;   // made with the shell before the copy
    const char* why;   // part of the message
};

void PrintTo(const Unkept& c, std::ostream* os) { *os << c.what; }

class UnkeptObjects : public FileUpgrade, public ::testing::WithParamInterface<Unkept> {};

// What the copy cannot keep leaves the table as it was, the message naming it and why, and the
// file goes on taking writes.
TEST_P(UnkeptObjects, LeaveTheTableAsItWasAndAreNamed)
{
    const Unkept& c = GetParam();
    shell(c.sql);
    const std::vector<std::string> before = kvt::sortedCompanyDump(company_);
    const kvt::FileDecl& decl = std::string(c.table) == "Employee" ? kvt::Employee.declaration()
                                                                   : kvt::StpPayRunParent.declaration();

    kvt::EngineError error;
    std::shared_ptr<kvt::Database> db = kvt::Database::openFile(company_, false, error);
    ASSERT_TRUE(db);
    EXPECT_NE(kvt::rebuildToDeclared(decl, *db, c.table, error), kvt::kNoError);
    EXPECT_NE(error.fileError.find(c.why), std::string::npos) << error.fileError;
    EXPECT_NE(error.fileError.find(std::string("table ") + c.table + " has been left as it was"), std::string::npos)
        << error.fileError;
    EXPECT_EQ(kvt::sortedCompanyDump(company_), before);

    ASSERT_EQ(db->exec("UPDATE Employee SET CITY = 'Later' WHERE NO = 1"), SQLITE_OK);
    EXPECT_EQ(kvt::companyValue(company_, "SELECT CITY FROM Employee WHERE NO = 1"), "Later");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnkeptObjects,
    ::testing::Values(
        Unkept{"a unique index that the declared number type would break", "StpPayRunParent",
               "DROP TABLE StpPayRunParent;\n"
               "CREATE TABLE StpPayRunParent (RecordNo INTEGER PRIMARY KEY AUTOINCREMENT, RUNNO TEXT, DATERUN INTEGER, "
               "TOTALVALUE INTEGER, DISPLAYSTRING TEXT, STATUSFLAG INTEGER);\n"
               "CREATE UNIQUE INDEX payroll_runs ON StpPayRunParent (RUNNO);\n"
               "INSERT INTO StpPayRunParent (RUNNO, DATERUN, TOTALVALUE, DISPLAYSTRING, STATUSFLAG) "
               "VALUES ('2', 81283, 0, 'Pay run 2', 0), ('02', 81290, 0, 'Pay run 2 again', 0);\n",
               "the index payroll_runs on table StpPayRunParent could not be made again: UNIQUE constraint failed"},
        Unkept{"a structure version that may not be recorded", "Employee",
               "CREATE TABLE StructureVersions (TableName TEXT PRIMARY KEY COLLATE NOCASE, Version INTEGER NOT NULL);\n"
               "CREATE TRIGGER payroll_versions BEFORE INSERT ON StructureVersions BEGIN\n"
               "  SELECT RAISE(ABORT, 'versions are kept by hand');\nEND;\n",
               "the structure version could not be recorded in StructureVersions: versions are kept by hand"},
        Unkept{"a table declared STRICT", "StpPayRunParent",
               "DROP TABLE StpPayRunParent;\n"
               "CREATE TABLE StpPayRunParent (RecordNo INTEGER PRIMARY KEY, RUNNO INTEGER, DATERUN INTEGER, "
               "TOTALVALUE INTEGER, DISPLAYSTRING TEXT, STATUSFLAG INTEGER) STRICT;\n",
               "table StpPayRunParent is declared STRICT, which a copy cannot keep"}),
    [](const auto& info) { return std::to_string(info.index); });

struct FaultCase {
    const char* what;
    std::function<void(const fs::path& company)> fault;
    bool recorded;  // the file is recorded for the data-file manager
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class RecordedFaults : public FileUpgrade, public ::testing::WithParamInterface<FaultCase> {};

// Storage that SQLite finds damaged or not a database at all is recorded in the kit's settings
// file, so that the next start offers a repair; a missing file or a value that does not fit its
// field is not damage.
TEST_P(RecordedFaults, OnlyDamagedStorageIsRecordedForRepair)
{
    GetParam().fault(company_);
    const std::string name(kvt::rtrimBlanks(kvt::Employee.declaration().storageName()));
    if (kvt::Employee.open() == kvt::kNoError) {
        kvt::Employee.setStart(kvt::Employee.keyIndex(*kvt::EmployeeRecord::layout().key("BY_SURNAME")));
        while (kvt::Employee.next() == kvt::kNoError) {
        }
        kvt::Employee.close();
    }
    EXPECT_EQ(kvt::iniGet((temp_ / "fm3.ini").string(), "kvtapp", "BadFile"), GetParam().recorded ? name : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordedFaults,
    ::testing::Values(
        FaultCase{"a damaged index page",
                  [](const fs::path& f) { ASSERT_EQ(kvt::damagePage(f, "Employee_BY_SURNAME"), ""); }, true},
        FaultCase{"a text file in the company file's place",
                  [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::trunc) << "Payroll notes\n"; }, true},
        FaultCase{"no company file", [](const fs::path& f) { fs::remove(f); }, false},
        FaultCase{"text in a number field",
                  [](const fs::path& f) { ASSERT_EQ(kvt::runCompanySql(f, "UPDATE Employee SET NO = 'one' WHERE NO = 1"), ""); },
                  false}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace

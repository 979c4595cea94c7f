// Company files of an older structure, made with the sqlite3 shell, opened through the real
// registration: they read right, and every stored value is carried over unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/FileUpgradeRegistration.h"
#include "data/FileNames.h"
#include "data/Files.h"
#include "platform/upgrade/FileUpgradeKit.h"
#include "platform/upgrade/StructureUpgrade.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every row of a query, one text per row.
std::vector<std::string> rows(const fs::path& file, const std::string& select)
{
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, select.c_str(), -1, &st, nullptr) != SQLITE_OK) out.push_back(sqlite3_errmsg(db));
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            row += std::string(c ? "|" : "") + sqlite3_column_decltype(st, c) + ":" +
                   std::to_string(sqlite3_column_type(st, c)) + ":" + (t ? reinterpret_cast<const char*>(t) : "NULL");
        }
        out.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::sort(out.begin(), out.end());
    return out;
}

// Value and storage class of every row of a query, without the declared types.
std::vector<std::string> values(const fs::path& file, const std::string& select)
{
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, select.c_str(), -1, &st, nullptr) != SQLITE_OK) out.push_back(sqlite3_errmsg(db));
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            row += std::string(c ? "|" : "") + std::to_string(sqlite3_column_type(st, c)) + ":" +
                   (t ? reinterpret_cast<const char*>(t) : "NULL");
        }
        out.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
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
          (*c.extra ? std::string("UPDATE StpPayRunParent SET ") + c.extra + " = 'kept ' || RecordNo;\n" : ""));
    const std::vector<std::string> before =
        values(company_, "SELECT RecordNo, \"PRunP:RunNo\", \"PRunP:DateRun\", \"PRunP:TotalValue\", "
                         "\"PRunP:DisplayString\", \"PRunP:StatusFlag\" FROM StpPayRunParent");

    EXPECT_EQ(payRuns(), (std::vector<std::string>{"1 81276 -0.05 Pay run 1 - 08/07/2023 0",
                                                   "2 81283 2480.00 Pay run 2 - 15/07/2023 1"}));
    EXPECT_EQ(values(company_, "SELECT RecordNo, RUNNO, DATERUN, TOTALVALUE, DISPLAYSTRING, STATUSFLAG FROM StpPayRunParent"),
              before);
    EXPECT_EQ(kvt::companyValue(company_, "SELECT Version FROM StructureVersions WHERE TableName = 'StpPayRunParent'"), "0");
    EXPECT_EQ(kvt::companyValue(company_, "SELECT count(*) FROM sqlite_master WHERE name = 'StpPayRunParent_PRIMARY_K'"), "1");
    if (*c.extra) {
        EXPECT_EQ(values(company_, std::string("SELECT RecordNo, ") + c.extra + " FROM StpPayRunParent"),
                  (std::vector<std::string>{"1:4|3:kept 4", "1:9|3:kept 9"}));
    }
    // The first declaration reads the upgraded table as well, and a second open changes nothing.
    const std::string upgraded = bytesOf(company_);
    EXPECT_EQ(kvt::StpPayRunParent.open(), 0) << kvt::StpPayRunParent.lastError().fileError;
    EXPECT_EQ(kvt::StpPayRunParent.records(), 2);
    kvt::StpPayRunParent.close();
    EXPECT_EQ(payRuns().size(), 2u);
    EXPECT_EQ(bytesOf(company_), upgraded);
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
    const std::string before = bytesOf(company_);

    EXPECT_EQ(kvt::Employee.open(), kvt::kInvalidRecordDeclaration);
    EXPECT_EQ(kvt::Employee.lastError().fileError, "table Employee has no column WORKINGHOLIDAY");
    EXPECT_EQ(bytesOf(company_), before);
    EXPECT_EQ(kvt::StpPayRunParent.open(), 0);
    kvt::StpPayRunParent.close();
    EXPECT_EQ(bytesOf(company_), before);
}

} // namespace

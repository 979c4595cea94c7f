// What a repair says it recovered: per table, the rows the damaged file held (from its own pages,
// else from an index over every row) against the rows of the repaired file, and the recovered rows
// whose values fail their fields' checks. "Repaired" is said only when nothing is lost or in doubt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "filemanager/RecoveryReport.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPays = "CREATE TABLE Pays (RecordNo INTEGER PRIMARY KEY, EMP INTEGER, GROSS INTEGER);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                              "INSERT INTO Pays (EMP, GROSS) SELECT i % 97, i * 100 FROM n;";
constexpr const char* kIndexed = "CREATE INDEX Pays_BY_EMP ON Pays (EMP, GROSS);";

struct ReportCase {
    const char* what;
    std::string sound;       // SQL that makes the file before it was damaged
    const char* damage;      // the table or index whose page is damaged, or nullptr
    const char* recovered;   // SQL that makes the repaired file from the sound one
    const char* lines;       // what the report says of the tables in doubt
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.what; }

class Report : public ::testing::TestWithParam<ReportCase> {
protected:
    kvt::TempDir temp_;
};

TEST_P(Report, CountsWhatWasLostOrIsInDoubtPerTable)
{
    const ReportCase& c = GetParam();
    const fs::path damaged = temp_ / "damaged", repaired = temp_ / "repaired";
    std::ofstream(damaged).flush();  // an empty file is an empty database
    ASSERT_EQ(kvt::runCompanySql(damaged, c.sound), "");
    fs::copy_file(damaged, repaired);
    ASSERT_EQ(kvt::runCompanySql(repaired, c.recovered), "");
    if (c.damage) {
        ASSERT_EQ(kvt::damagePage(damaged, c.damage), "");
    }

    const kvt::RecoveryReport report = kvt::compareRecovery(damaged, repaired);

    EXPECT_EQ(report.doubtLines(), c.lines);
    EXPECT_EQ(report.complete(), std::string(c.lines).empty());
    const std::string kept = "The damaged file has been kept as ACME.TPS.damaged beside it.";
    EXPECT_EQ(kvt::repairOutcomeText("ACME.TPS", report, "ACME.TPS.damaged"),
              report.complete() ? "The file ACME.TPS has been repaired. " + kept
                                : "The file ACME.TPS has been rebuilt from what could still be read, but not all of it "
                                  "was recovered:|" + std::string(c.lines) +
                                      "The figures of these tables must be checked against a backup before the next "
                                      "tax-office report. " + kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Report,
    ::testing::Values(
        ReportCase{"every row recovered past a damaged index", std::string(kPays) + kIndexed, "Pays_BY_EMP", "", ""},
        ReportCase{"rows lost with a page of the table, counted by its index", std::string(kPays) + kIndexed, "Pays",
                   "DELETE FROM Pays WHERE RecordNo % 150 = 0;",
                   "Pays: 3000 rows before the repair, 2980 after: 20 rows lost|"},
        ReportCase{"a row made up from damaged bytes, and one lost", std::string(kPays) + kIndexed, "Pays",
                   "DELETE FROM Pays WHERE RecordNo = 17; INSERT INTO Pays VALUES (987654, -1, -1);",
                   "Pays: 3000 rows before the repair, 3000 after: 1 row lost, 1 row that the file did not hold before|"},
        ReportCase{"a row made up from damaged bytes, none lost", std::string(kPays) + kIndexed, "Pays_BY_EMP",
                   "INSERT INTO Pays VALUES (987654, -1, -1);",
                   "Pays: 3000 rows before the repair, 3001 after: 1 row that the file did not hold before|"},
        ReportCase{"a table not recovered", std::string(kPays) + kIndexed, "Pays", "DROP TABLE Pays;",
                   "Pays: 3000 rows before the repair; the table could not be recovered|"},
        // The walk up to the damaged page still shows rows that were lost.
        ReportCase{"a table that cannot be counted", kPays, "Pays", "DELETE FROM Pays WHERE RecordNo % 150 = 0;",
                   "Pays: 2980 rows recovered; how many it held before cannot be counted; 8 rows lost|"},

        // Employee numbers run from 1, a pay's employee number to 9999; a number field holds no text.
        ReportCase{"recovered rows that fail their fields' checks",
                   "CREATE TABLE Employee (RecordNo INTEGER PRIMARY KEY, NO INTEGER);"
                   "INSERT INTO Employee (NO) VALUES (1), ('3a'), (0);"
                   "CREATE TABLE PaysFile (RecordNo INTEGER PRIMARY KEY, EMPLOYEE_NO INTEGER);"
                   "INSERT INTO PaysFile (EMPLOYEE_NO) VALUES (5), (12345);"
                   "CREATE TABLE Notes (RecordNo INTEGER PRIMARY KEY, NO INTEGER);"
                   "INSERT INTO Notes (NO) VALUES (0), ('3a');",
                   nullptr, "",
                   "Employee: 3 rows before the repair, 3 after: 2 rows fail the checks of their fields|"
                   "PaysFile: 2 rows before the repair, 2 after: 1 row fails the checks of its fields|"}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace

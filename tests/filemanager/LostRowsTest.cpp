// Rows SQLite's recovery could not give a table go back into the one table they fit, page by
// page: by the number of their fields and the kinds of their values, under their own record
// numbers; anything that fits no table or more than one, or whose number is taken, stays in
// lost_and_found, and index entries go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "filemanager/LostRows.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The table the recovery makes, and two rows of one page (page 7) of a table with two columns
// beside the record number.
constexpr const char* kLost = "CREATE TABLE lost_and_found(rootpgno INTEGER, pgno INTEGER, nfield INTEGER, id INTEGER, c0, c1, c2);";
constexpr const char* kPays = "CREATE TABLE Pays (RecordNo INTEGER PRIMARY KEY, EMP INTEGER, GROSS INTEGER);";

struct LostCase {
    const char* what;
    std::string sql;  // the recovered file, lost_and_found filled
    std::map<std::string, std::int64_t> returned;
    const char* left;  // rows left in lost_and_found ("" when it went)
    const char* pays;  // the record numbers of Pays afterwards
};

void PrintTo(const LostCase& c, std::ostream* os) { *os << c.what; }

class LostRows : public ::testing::TestWithParam<LostCase> {};

TEST_P(LostRows, GoBackIntoTheOneTableTheyFit)
{
    const LostCase& c = GetParam();
    kvt::TempDir temp;
    const fs::path file = temp / "recovered";
    std::ofstream(file).flush();
    ASSERT_EQ(kvt::runCompanySql(file, c.sql), "");

    std::string why;
    EXPECT_EQ(kvt::returnLostRows(file, why), c.returned);
    EXPECT_EQ(why, "");
    EXPECT_EQ(kvt::companyValue(file, "SELECT count(*) FROM lost_and_found"), c.left);
    EXPECT_EQ(kvt::companyValue(file, "SELECT group_concat(RecordNo) FROM (SELECT RecordNo FROM Pays ORDER BY 1)"), c.pays);
}

const std::string kTwoRows = "INSERT INTO lost_and_found VALUES (5, 7, 3, 1, NULL, 11, 1000), (5, 7, 3, 2, NULL, 12, 2000);";

INSTANTIATE_TEST_SUITE_P(
    Cases, LostRows,
    ::testing::Values(
        LostCase{"a page fits one table by the kinds of its values",
                 std::string("CREATE TABLE Notes (RecordNo INTEGER PRIMARY KEY, TITLE TEXT, BODY TEXT);") + kPays + kLost +
                     kTwoRows,
                 {{"Pays", 2}}, "", "1,2"},
        LostCase{"a page whose first field holds a value fits no table whose record number it would be",
                 std::string("CREATE TABLE Codes (CODE INTEGER, EMP INTEGER, GROSS INTEGER);") + kPays + kLost +
                     "INSERT INTO lost_and_found VALUES (5, 7, 3, 1, 40, 11, 1000);",
                 {{"Codes", 1}}, "", "NULL"},
        LostCase{"a page that fits two tables stays",
                 std::string("CREATE TABLE APays (RecordNo INTEGER PRIMARY KEY, EMP INTEGER, GROSS INTEGER);") + kPays +
                     kLost + kTwoRows,
                 {}, "2", "NULL"},
        LostCase{"a row whose record number is taken stays",
                 std::string(kPays) + "INSERT INTO Pays VALUES (1, 11, 1000);" + kLost + kTwoRows, {{"Pays", 1}}, "1",
                 "1,2"},
        LostCase{"a page with a row that fits no table stays whole",
                 std::string(kPays) + kLost + kTwoRows + "INSERT INTO lost_and_found VALUES (5, 7, 3, 3, NULL, 'x', 3000);",
                 {}, "3", "NULL"},
        LostCase{"entries of the table's index go",
                 std::string(kPays) + "CREATE INDEX Pays_BY_EMP ON Pays (EMP); INSERT INTO Pays VALUES (1, 11, 1000);" +
                     kLost + "INSERT INTO lost_and_found VALUES (9, 9, 2, NULL, 11, 1, NULL);",
                 {}, "", "1"}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace

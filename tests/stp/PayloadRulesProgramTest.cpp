// The real program exporting from a copy of the sample company changed by plain SQL, as the
// payroll product would have left it: texts of "0", a final event flagged in the list (its
// column double-clicked by the script), allowance lines whose type the build writes, the
// TFN-date check of the finalisation, and a finalisation exported again with Full File
// Replacement after its first file could not be written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"

namespace kvt {
namespace {

using ::testing::HasSubstr;

const char* const kYearEnd = "press ?B_EFY_V2\nchoose ?LDATES \"2025/26\"\npress ?B_OK\n";

struct RuleCase {
    const char* name;
    const char* sql;     // run on the copy before the program starts
    std::string script;  // "%E" stands for the export folder
    int exitCode;
    const char* file;    // the payload written, or nullptr for none
    std::vector<std::string> present;  // in the payload, or in the run's output when none is written
    std::vector<std::string> absent;   // from the payload
    const char* everyPeriodDate;       // every PayPeriodStart and PayPeriodEnd, when given
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class PayloadRulesProgram : public ::testing::TestWithParam<RuleCase> {};

TEST_P(PayloadRulesProgram, ThePayloadFollowsTheRule)
{
    const RuleCase& c = GetParam();
    const std::filesystem::path sample = std::filesystem::path(KVT_BINARY_DIR) / "sample" / "HARBOURSIDE.TPS";
    if (!std::filesystem::exists(sample))
        GTEST_SKIP() << "the sample company has not been built";
    TempDir temp;
    const std::filesystem::path dir = temp.path();
    std::filesystem::create_directories(dir / "work");
    std::filesystem::create_directories(dir / "export");
    for (const auto& file : companyFilePaths(sample))
        if (std::filesystem::exists(file))
            std::filesystem::copy_file(file, dir / "work" / file.filename());
    ASSERT_EQ(runCompanySql(dir / "work" / "HARBOURSIDE.TPS", c.sql), "");
    std::string script = c.script;
    for (std::size_t at; (at = script.find("%E")) != std::string::npos;)
        script.replace(at, 2, (dir / "export").string());

    const ProgramResult r = runProgram(dir, "X,HARBOURSIDE.TPS,,STP", script,
                                       "TZ=Australia/Sydney KVTAPP_NOW=2026-07-01T09:30:00");

    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    if (!c.file) {
        EXPECT_TRUE(std::filesystem::is_empty(dir / "export")) << r.output;
        for (const std::string& text : c.present)
            EXPECT_THAT(r.output, HasSubstr(text));
        return;
    }
    const std::filesystem::path payload = dir / "export" / c.file;
    ASSERT_TRUE(std::filesystem::exists(payload)) << r.output;
    const std::string text = fileBytes(payload);
    for (const std::string& line : c.present)
        EXPECT_THAT(text, HasSubstr(line));
    for (const std::string& line : c.absent)
        EXPECT_THAT(text, ::testing::Not(HasSubstr(line)));
    if (c.everyPeriodDate) {
        const std::regex periodDate("\"PayPeriod(Start|End)\" : \"([^\"]*)\"");
        int dates = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), periodDate); it != std::sregex_iterator(); ++it) {
            ++dates;
            EXPECT_EQ((*it)[2].str(), c.everyPeriodDate) << (*it)[0].str();
        }
        EXPECT_EQ(dates, 12) << "six payees, two dates each";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sample, PayloadRulesProgram,
    ::testing::Values(
        // Every whole "0" is written "", wherever it stands; the allowance named "0" then has no
        // name member at all.
        RuleCase{"ZeroTexts",
                 "UPDATE Employee SET STREET2 = '0', CITY = '0' WHERE NO = 1;"
                 "UPDATE Employee SET PHSTD = '', PHONE = '0', OTHERNAME = '0' WHERE NO = 3;"
                 "UPDATE Preferences SET CONTACT_NAME = '0', COMPANYSTREET2 = '0';"
                 "UPDATE AllNames SET NAME = '0' WHERE NAME = 'Tool Allowance';"
                 "UPDATE PayAllowance SET ALLOWANCE = '0' WHERE ALLOWANCE = 'Tool Allowance';",
                 "choose ?PRUNP:DISPLAYSTRING \"Pay run 2 - 12/11/2025\"\npress ?LOOKUPFILE:2\nfolder %E\n",
                 0,
                 "STPEXPORT_20260701  930 (2).JSON",
                 {"\"ContactName\" : \"\",", "\"Suburb\" : \"\",", "\"PhoneNumber\" : \"\",",
                  "\"AllowanceType\" : \"Other\",\r\n\t\t\t\t\t\t\"AllowanceAmount\" : 442.00"},
                 {"\"0\"", "\"AllowanceOtherName\""},
                 nullptr},
        // Run 3 (24 June 2026) with Final Event on its first payee: that pay date ends the period.
        RuleCase{"FinalEventInJune", "", "accept ?BROWSE:1 1 2\npress ?LOOKUPFILE:2\nfolder %E\n", 0,
                 "STPEXPORT_20260701  930 (3).JSON",
                 {"\"FinalEvent\" : true", "\"PayPeriodEnd\" : \"2026-06-24\""},
                 {"\"PayPeriodEnd\" : \"2026-06-30\""},
                 nullptr},
        // Run 1 (9 July 2025): a final event paid after its year ended reports to the 30 June
        // before; the payees not flagged keep their pay date.
        RuleCase{"FinalEventInJuly", "",
                 "choose ?PRUNP:DISPLAYSTRING \"Pay run 1 - 09/07/2025\"\naccept ?BROWSE:1 1 2\npress "
                 "?LOOKUPFILE:2\nfolder %E\n",
                 0,
                 "STPEXPORT_20260701  930 (1).JSON",
                 {"\"FinalEvent\" : true", "\"PayPeriodEnd\" : \"2025-06-30\"", "\"PayPeriodEnd\" : \"2025-07-09\""},
                 {"\"PayPeriodEnd\" : \"2026-06-30\""},
                 nullptr},
        // The build brings the pays' allowance lines in line with their allowance's STP type, a
        // change of the program's own: the export goes on from the build that made it.
        RuleCase{"AllowanceTypesBroughtInLineByTheBuild", "UPDATE PayAllowance SET STPTYPE = '';",
                 "press ?LOOKUPFILE:2\nfolder %E\n", 0, "STPEXPORT_20260701  930 (3).JSON",
                 {"\"AllowanceType\" : \"Other\",\r\n\t\t\t\t\t\t\"AllowanceOtherName\" : \"Tool Allowance\""},
                 {},
                 nullptr},
        // Employee 2 lacks a suburb, so the finalisation leaves it out; its missing TFN date
        // stops the finalisation all the same, as it stops the pay event.
        RuleCase{"TfnDateOfAPayeeLeftOutOfTheFinalisation",
                 "UPDATE Employee SET TFNDATE = 0, CITY = '' WHERE NO = 2;",
                 std::string(kYearEnd) + "folder %E\npress ?CLOSE\n", 1, nullptr,
                 {"WINDOW open name=\"NaughtyTfnError\""}, {}, nullptr},
        RuleCase{"TfnDateOfAPayeeLeftOutOfThePayEvent",
                 "UPDATE Employee SET TFNDATE = 0, CITY = '' WHERE NO = 2;",
                 "press ?LOOKUPFILE:2\nfolder %E\npress ?CLOSE\n", 1, nullptr,
                 {"WINDOW open name=\"NaughtyTfnError\""}, {}, nullptr},
        // The finalisation's first file could not be written; exported again as a full file
        // replacement (which clears Update Event), every payee still reports the year-end date.
        RuleCase{"FinalisationAgainAsAFullFileReplacement", "",
                 std::string(kYearEnd) +
                     "folder %E/missing\nanswer \"Export Error\" Ok\ncheck ?LOC:FULLFILEREPLACEMENT\n"
                     "press ?LOOKUPFILE:2\nfolder %E\n",
                 0,
                 "STPEXPORT_20260701  930 (EFY).JSON",
                 {"\"FullFileReplacement\" : true", "\"PayDate\" : \"2026-06-30\""},
                 {},
                 "2026-06-30"}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kvt

// The sample company collected and summarised for its financial year, checked against the
// year's totals its heading lists: each payee's gross, tax, allowances, deductions, workplace
// giving, super and RESC, the redundancy's lump sums and ETP, the three pay runs' gross, PAYG
// and ETP tax, and the payee lookups the STP window makes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>

#include "figures/CollectPayFigures.h"
#include "figures/PayeeLookups.h"
#include "figures/PayeeSummaries.h"
#include "figures/RunTotals.h"
#include "tests/figures/SummaryFixture.h"
#include "tests/fixtures/CompanySql.h"

using namespace kvt;
using namespace kvt::testing;
using ::testing::ElementsAre;

namespace {

const std::int32_t kYearStart = ymd(2025, 7, 1);
const std::int32_t kYearEnd = ymd(2026, 6, 30);

class SampleCompanySummary : public SummaryFixture {
protected:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        buildCompanyFromFile(std::filesystem::path(KVT_SOURCE_DIR) / "tests/fixtures/sample-company.txt", company());
        composeFileNames(company().string(), folder_.string() + "\\");
    }

    // The STP window's pay-run build: every payee of the run, with the year's pays.
    void buildRun(std::int32_t runNo, std::int32_t runDate)
    {
        GLO.REPORTNAME = "STP";
        CollectPayFigures("STP", runNo, runDate);
        BuildPayeeSummaries("STP", "ALL", kYearStart, kYearEnd);
    }
};

TEST_F(SampleCompanySummary, PayeeFiguresOfThePayRunBuild)
{
    buildRun(2, ymd(2025, 11, 12));
    EXPECT_THAT(
        rowsOf(QPayees,
               [](const QPayeesRow& r) {
                   return fieldsOf(r, {"NO", "GROSS", "TAX", "ALLOWANCES", "DEDUCTIONS", "WORKPLACE", "SUPER", "RESC"});
               }),
        ElementsAre("NO=1 GROSS=78000 TAX=15548 ALLOWANCES=2745.6 DEDUCTIONS=0 WORKPLACE=0 SUPER=9360 RESC=0",
                    "NO=2 GROSS=65424.13 TAX=12662 ALLOWANCES=318.75 DEDUCTIONS=481 WORKPLACE=0 SUPER=7732.34 RESC=0",
                    "NO=3 GROSS=42120 TAX=12636 ALLOWANCES=0 DEDUCTIONS=0 WORKPLACE=260 SUPER=5054.4 RESC=0",
                    "NO=4 GROSS=34440 TAX=6626 ALLOWANCES=442 DEDUCTIONS=0 WORKPLACE=0 SUPER=4132.8 RESC=0",
                    // 17 all year with few hours: statutory super is RESC.
                    "NO=5 GROSS=3640 TAX=0 ALLOWANCES=0 DEDUCTIONS=0 WORKPLACE=0 SUPER=0 RESC=436.8",
                    // Wages only: the ETP line and lump sums A and D leave gross.
                    "NO=6 GROSS=25840 TAX=5912 ALLOWANCES=0 DEDUCTIONS=0 WORKPLACE=0 SUPER=3100.8 RESC=0"));
    EXPECT_EQ(fieldsOf(QPayees.row(6), {"LUMPSUMA", "LUMPSUMB", "LUMPSUMD", "ETPBOTH", "ETPTAXABLE", "TERMINATIONTYPE"}),
              "LUMPSUMA=3036.2 LUMPSUMB=0 LUMPSUMD=12000 ETPBOTH=5168 ETPTAXABLE=5168 TERMINATIONTYPE=R");
    EXPECT_EQ(fieldsOf(QD.row(1), {"FBT", "FBTEXEMPTNO"}), "FBT=3200 FBTEXEMPTNO=X");
    EXPECT_THAT((recordsOf<m_ETPPaymentsRecord>(
                    m_ETPPayments, {"PAYEEID", "ETPCODE", "ETPPAYMENTDATE", "TAXFREEAMOUNT", "TAXABLEAMOUNT", "ETPPAYGAMOUNT"})),
                ElementsAre("PAYEEID=6 ETPCODE=R ETPPAYMENTDATE=2025-11-12 TAXFREEAMOUNT=0 TAXABLEAMOUNT=5168 "
                            "ETPPAYGAMOUNT=1654"));
}

TEST_F(SampleCompanySummary, RunTotalsOfEachPayRun)
{
    buildRun(2, ymd(2025, 11, 12));
    struct Case {
        std::int32_t run;
        const char* gross;  // the pays' gross less lump sum D (no allowance of placement 2 is in these runs)
        const char* payg;
        const char* etpTax;
        std::int32_t payDate;
    };
    const Case cases[] = {
        {1, "11187.1", "2296", "0", ymd(2025, 7, 9)},
        {2, "19951.3", "3375", "1654", ymd(2025, 11, 12)},
        {3, "8843.1", "1848", "0", ymd(2026, 6, 24)},
        {4, "0", "0", "0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunGrossTotal(c.run), c.gross) << c.run;
        EXPECT_EQ(RunPaygTotal(c.run), c.payg) << c.run;
        EXPECT_EQ(SumEtpTaxForRun(c.run), c.etpTax) << c.run;
        const RunTotalTexts shown = ShownRunTotals(c.run);
        EXPECT_EQ(shown.gross + " " + shown.payg + " " + shown.etpTax,
                  std::string(c.gross) + " " + c.payg + " " + c.etpTax)
            << c.run;
        EXPECT_EQ(PayRunPayDate(c.run), c.payDate) << c.run;
    }
    EXPECT_EQ(EtpPaygBreakdownText(2),
              "Breakdown of ETP PAYGW for THIS PAY RUN  #2 \r\n"
              "Emp 6 = 1654 etpc code=R Tran=1060\r\n"
              "TOTAL =1654\r\n"
              "------------------------------\r\n");
    EXPECT_EQ(EtpPaygBreakdownText(1), "");
}

TEST_F(SampleCompanySummary, PayeeLookupsAfterThePayRunBuild)
{
    buildRun(2, ymd(2025, 11, 12));
    struct Case {
        const char* what;
        Decimal value;
        const char* expected;
    };
    const Case cases[] = {
        {"gross of 6", PayeeGross(6), "25840"},
        {"tax of 1", PayeeTaxAmount(1), "15548"},
        {"RESC of 5", SumSuperAmount(5, "RESC"), "436.8"},
        {"SGA of 1", SumSuperAmount(1, "SGA"), "9360"},
        {"OTA of 1", SumSuperAmount(1, "OTA"), "0"},
        {"lump sum A of 6", SumLumpSum(6, "A"), "3036.2"},
        {"lump sum D of 6", SumLumpSum(6, "D"), "12000"},
        {"fees of 2", SumFeesDeductions(2), "481"},
        {"workplace giving of 3", SumWorkplaceGiving(3), "260"},
        {"allowances of 2 on screen", PayeeAllowanceTotal(2, "screen"), "318.75"},
        {"allowances of 2 in json", PayeeAllowanceTotal(2, "json"), "318.75"},
        {"allowances of 2 kept in gross", PayeeAllowanceTotal(2, "1"), "988"},
        {"allowances of 2, unknown context", PayeeAllowanceTotal(2, "x"), "0"},
        {"gross of a payee without a row", PayeeGross(99), "0"},
        {"tax of a payee without a row", PayeeTaxAmount(99), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.toString(), c.expected) << c.what;
    EXPECT_EQ(EmployeeStartDate(1), ymd(2019, 2, 4));
    EXPECT_EQ(EmployeeStartDate(99), 0);
}

TEST_F(SampleCompanySummary, PaymentSummaryBuildInWholeDollars)
{
    GLO.STARTDATE = std::to_string(kYearStart);
    GLO.ENDDATE = std::to_string(kYearEnd);
    GLO.REPORTNAME = "Payment Summary INB";
    CollectPayFigures("INB", 0, 0);
    BuildPayeeSummaries("INB", "ALL", kYearStart, kYearEnd);
    // Chloe Walker (5) was paid without tax withheld: she still gets a summary.
    EXPECT_THAT(rowsOf(QD, [](const QDRow& r) { return fieldsOf(r, {"NO", "GROSS", "TAX"}); }),
                ElementsAre("NO=1 GROSS=        78,000 TAX=        15,548", "NO=2 GROSS=        65,424 TAX=        12,662",
                            "NO=3 GROSS=        42,120 TAX=        12,636", "NO=4 GROSS=        34,440 TAX=         6,626",
                            "NO=5 GROSS=         3,640 TAX=             0", "NO=6 GROSS=        25,840 TAX=         5,912"));
    EXPECT_EQ(fieldsOf(QD.row(6), {"LUMPSUMA", "LUMPSUMD", "SUPER", "FBT"}),
              "LUMPSUMA=         3,036 LUMPSUMD=        12,000 SUPER=         3,100 FBT=             0");
}

// Every field of every row of a queue, as text.
template <typename Queue>
std::string allFieldsOf(const Queue& queue)
{
    std::string out;
    for (std::size_t p = 1; p <= queue.records(); ++p) {
        const auto row = queue.row(p);
        for (const FieldDecl& f : decltype(row)::layout().fields)
            for (int e = 1; e <= f.dim; ++e) out += f.name + "=" + fieldText(f, &row, e) + "|";
        out += "\n";
    }
    return out;
}

// Blank text and zero numbers in the tables become something else, so that a field a walk uses
// reads differently whole and in part (where unread fields are blank).
void fillBlanks(const std::filesystem::path& company, std::initializer_list<const char*> tables)
{
    for (const char* table : tables) {
        std::string sql;
        for (const std::string& column :
             companyRows(company, "SELECT name, type FROM pragma_table_info('" + std::string(table) + "')")) {
            const std::string name = column.substr(0, column.find('|'));
            const std::string type = column.substr(column.find('|') + 1);
            if (name == "RecordNo") continue;
            const std::string q = "\"" + name + "\"";
            const std::string value = type == "TEXT" ? "'Z'" : type == "REAL" ? "0.5" : "3";
            sql += "UPDATE OR IGNORE \"" + std::string(table) + "\" SET " + q + " = " + value + " WHERE " + q +
                   (type == "TEXT" ? " = ''" : " = 0") + " OR " + q + " IS NULL;";
        }
        ASSERT_EQ(runCompanySql(company, sql), "") << table;
    }
}

// The reads of employees, pays and pay lines take only the fields they name. A field one of them
// uses without naming it would read blank; here it would read differently whole, and change what
// the collection and the summaries leave.
TEST_F(SampleCompanySummary, WalksThatReadPartOfEachRecordLeaveWhatWholeReadsLeave)
{
    auto collect = [&](bool whole) {
        const std::filesystem::path dir = folder_ / (whole ? "whole" : "part");
        std::filesystem::create_directories(dir);
        buildCompanyFromFile(std::filesystem::path(KVT_SOURCE_DIR) / "tests/fixtures/sample-company.txt", dir / "ACME.TPS");
        fillBlanks(dir / "ACME.TPS", {"Employee", "PaysFile", "PayAllowance", "PayDeduction", "PaySuper"});
        composeFileNames((dir / "ACME.TPS").string(), dir.string() + "\\");
        DataFile::readFieldsOnlyAsWhole(whole);
        FreeAllQueues();
        CloseStpMemoryTables();
        OpenStpMemoryTables();
        std::vector<std::pair<std::string, std::string>> left;
        auto keep = [&](const std::string& build) {
            for (const auto& [name, text] :
                 {std::pair{"QEmployees", allFieldsOf(QEmployees)}, {"QPayees", allFieldsOf(QPayees)},
                  {"QPayGross", allFieldsOf(QPayGross)}, {"QAllowances", allFieldsOf(QAllowances)},
                  {"QDeductions", allFieldsOf(QDeductions)}, {"QWorkplace", allFieldsOf(QWorkplace)},
                  {"QTAx", allFieldsOf(QTAx)}, {"Qcdep", allFieldsOf(Qcdep)}, {"QOther", allFieldsOf(QOther)},
                  {"QLumpSum", allFieldsOf(QLumpSum)}, {"QTerminated", allFieldsOf(QTerminated)},
                  {"QTermPayments", allFieldsOf(QTermPayments)}, {"QFbt", allFieldsOf(QFbt)}, {"QD", allFieldsOf(QD)}})
                left.emplace_back(build + " " + name, text);
        };
        buildRun(2, ymd(2025, 11, 12));
        keep("pay run");
        GLO.REPORTNAME = "Payment Summary INB";
        CollectPayFigures("INB", 0, 0);
        BuildPayeeSummaries("INB", "ALL", kYearStart, kYearEnd);
        keep("payment summaries");
        DataFile::readFieldsOnlyAsWhole(false);
        return left;
    };
    const auto whole = collect(true);
    const auto part = collect(false);
    ASSERT_EQ(part.size(), whole.size());
    EXPECT_GT(QD.records(), 0u);
    for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_TRUE(part[i].second == whole[i].second) << part[i].first;
}

} // namespace

// The payment-summary window's data: rows and employee copies rebuilt for whole financial years,
// the fringe-benefit second row, a row whose employee is gone, the Custom selection's tagging and
// one PDF per row named as the payee's number selects it.
#include "reports/PaymentSummaryData.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"
#include "platform/engine/FieldAccess.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tests/platform/report/PdfReader.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/reports/PaymentSummaryCompany.h"

namespace kvt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string trimmed(std::string s) { return s.erase(0, s.find_first_not_of(' ')); }

// Ann is paid in two financial years, has employer contributions (RESC) in both and an amended
// summary for the first; Ben has exempt and other fringe benefits, so he gets a second row, and a
// leave loading beyond what the entry checks allow, which his copies keep; Cat's only pay lies
// before the years chosen, and a reversal there takes her year below nought.
constexpr const char* kCompany = R"(
[Preferences]
COMPANYNAME=Small Joinery Pty Ltd | COMPANYABNNO=51 824 753 556
[Employee]
NO=1 | SURNAME=Able | FIRST_NAME=Ann | EMPSTATUS=Full Time | TAXFILENO=123456782 | DESTINATION_PAYSUMMARY=Print
NO=2 | SURNAME=Baker | FIRST_NAME=Ben | EMPSTATUS=Casual | TAXFILENO=876543210 | ANNUALLEAVELOADING=150
NO=3 | SURNAME=Cole | FIRST_NAME=Cat | EMPSTATUS=Casual
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=1 | DATE=2023-08-04 | GROSS=1000 | TAX=100
EMPLOYEE_NO=1 | TRANSACTION=2 | DATE=2024-08-02 | GROSS=2000 | TAX=300
EMPLOYEE_NO=2 | TRANSACTION=3 | DATE=2024-09-06 | GROSS=1500 | TAX=150
EMPLOYEE_NO=3 | TRANSACTION=4 | DATE=2022-09-06 | GROSS=900 | TAX=90
EMPLOYEE_NO=3 | TRANSACTION=5 | DATE=2022-10-06 | GROSS=-1500 | TAX=-150
[PaySuper]
NO=1 | DATE=2023-08-04 | DESCRIPTION=Employer Additional (EA) | AMOUNT_PAID=10
NO=1 | DATE=2024-08-02 | DESCRIPTION=Employer Additional (EA) | AMOUNT_PAID=20
[AmendPaySum]
ID_EMP=1 | YEAR=2024 | INBFLAG=Y
[FBT]
NO=2 | YEAR=2025 | AMOUNT=4000
NO=2 | YEAR=2025 | AMOUNT=2500 | EXEMPT=1
)";

class PaymentSummaryData : public PaymentSummaryCompany {
protected:
    void SetUp() override
    {
        PaymentSummaryCompany::SetUp();
        useCompany(kCompany, "Payment Summary -INB: Window");
    }

    static std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        for (std::size_t p = 1; p <= QD.records(); ++p) {
            const QDRow r = QD.row(p);
            out.push_back(std::to_string(r.NO) + " " + r.FBTNO.clip() + "|" + trimmed(r.GROSS.clip()) + "|" +
                          trimmed(r.TAX.clip()) + "|" + trimmed(r.FBT.clip()) + "|" + std::to_string(r.TAG));
        }
        return out;
    }
    static std::vector<std::string> copies()
    {
        std::vector<std::string> out;
        m_Employee.setRecordOrder();
        while (m_Employee.next() == 0)
            out.push_back(MEMP.NO.clip() + " " + MEMP.FBTNO.clip() + "|" + MEMP.NEXTOFKINADDR.clip() + "|" +
                          MEMP.INSSTREET1.clip() + "|" + MEMP.INSSTREET2.clip() + "|" + MEMP.TAXFILENO.clip() + "|" +
                          std::to_string(MEMP.TAG));
        return out;
    }
    void tag(std::size_t position)
    {
        QD.get(position);
        QD.TAG = 1;
        QD.put();
    }
};

TEST_F(PaymentSummaryData, BuildsWholeFinancialYearsWithTheFringeBenefitSecondRow)
{
    // A week in August 2024 builds the year 1 July 2024 to 30 June 2025.
    P2_BuildData(day(2024, 8, 4), day(2024, 8, 10));
    EXPECT_THAT(rows(), ElementsAre("1 1|2,000|300|0|0", "2 |1,500|150|4,000|0", "2 2ExFbt|0|0|2,500|0"));
    EXPECT_THAT(copies(), ElementsAre("1 1|Able, Ann|||123456782|1", "2 2|Baker, Ben|||876543210|1",
                                      "2 2ExFbt|Baker, Ben|FBTduplicate|2ExFbt|876543210|1"));
    EXPECT_EQ(QD.row(1).FROM.clip(), "01 JUL 2024");

    // From a day in one year to a day in the next: both years as one range, every figure summed.
    P2_BuildData(day(2023, 12, 1), day(2024, 7, 1));
    EXPECT_EQ(rows().front(), "1 1|3,000|400|0|0");
    EXPECT_EQ(QD.row(1).FROM.clip(), "01 JUL 2023");
}

TEST_F(PaymentSummaryData, EveryRebuildStartsFromClearedFiguresOverTheSameYears)
{
    struct Case {
        std::int32_t start, end;
        const char* ann;  // GROSS TAX RESC INB of Ann's row
    };
    const Case cases[] = {
        {day(2023, 7, 1), day(2024, 6, 30), "1,000|100|10|Y"},
        {day(2024, 7, 1), day(2025, 6, 30), "2,000|300|20|"},  // the amended mark of 2023/24 is gone
        {day(2023, 7, 1), day(2025, 6, 30), "3,000|400|30|"},  // gross, tax and RESC of both years
    };
    for (const Case& c : cases) {
        P2_BuildData(c.start, c.end);
        ASSERT_GE(QD.records(), 1u);
        const QDRow ann = QD.row(1);
        EXPECT_EQ(trimmed(ann.GROSS.clip()) + "|" + trimmed(ann.TAX.clip()) + "|" + trimmed(ann.RESC.clip()) + "|" +
                      ann.INB.clip(),
                  c.ann)
            << c.start << " to " << c.end;
    }
    // A year below nought shows its minus sign rather than passing for a payment.
    P2_BuildData(day(2022, 7, 1), day(2023, 6, 30));
    EXPECT_THAT(rows(), ElementsAre("3 3|-600|-60|0|0"));
}

TEST_F(PaymentSummaryData, RowWhoseEmployeeIsGoneIsLeftOut)
{
    // Ann's record goes between the collection and the build.
    ASSERT_EQ(Employee.open(), 0);
    Employee.clear();
    EMP.NO = 1;
    ASSERT_EQ(Employee.get(Employee.BY_NO), 0);
    ASSERT_EQ(Employee.remove(), 0);
    ::testing::internal::CaptureStderr();
    P2_BuildData(day(2024, 8, 4), day(2024, 8, 10));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, HasSubstr("employee 1 (Able, Ann) could not be read"));
    EXPECT_THAT(rows(), ElementsAre("2 |1,500|150|4,000|0", "2 2ExFbt|0|0|2,500|0"));
    EXPECT_EQ(copies().size(), 2u);
    EXPECT_EQ(copies().front().substr(0, 4), "2 2|");
}

TEST_F(PaymentSummaryData, CustomSelectionKeepsOnlyTaggedRowsAndTheirCopies)
{
    struct Case {
        const char* selection;
        std::vector<std::size_t> tagged;
        std::vector<std::string> kept;        // NO FBTNO of the rows left
        std::vector<std::string> keptCopies;  // MEMP:NO MEMP:FBTNO of the records left
    };
    const Case cases[] = {
        {"Custom", {1, 3}, {"1 1", "2 2ExFbt"}, {"1 1", "2 2ExFbt"}},
        {"CUSTOM", {2}, {"2 "}, {"2 2"}},
        {"Custom", {}, {}, {}},
        {"All", {}, {"1 1", "2 ", "2 2ExFbt"}, {"1 1", "2 2", "2 2ExFbt"}},
    };
    for (const Case& c : cases) {
        EmployeeSelection = c.selection;
        P2_BuildData(day(2024, 8, 4), day(2024, 8, 10));
        for (std::size_t p : c.tagged) tag(p);
        P2_KeepTagged();
        std::vector<std::string> kept, kept_copies;
        for (const std::string& r : rows()) kept.push_back(r.substr(0, r.find('|')));
        for (const std::string& r : copies()) kept_copies.push_back(r.substr(0, r.find('|')));
        EXPECT_EQ(kept, c.kept) << c.selection;
        EXPECT_EQ(kept_copies, c.keptCopies) << c.selection;
    }
}

TEST_F(PaymentSummaryData, PdfNamesFollowTheReportName)
{
    P2_BuildData(day(2024, 8, 4), day(2024, 8, 10));
    struct Case {
        const char* report;
        std::size_t row;
        const char* name;
    };
    const Case cases[] = {
        {"Payment Summary -INB: Window", 1, "/p/PDF\\PSum_1_.PDF"},
        {"Payment Summary -INB: Security", 3, "/p/PDF\\PSum_2ExFbt_.PDF"},
        {"Payment Summary -Labour Hire-VA", 3, "/p/PDF\\PLHVA_2_.PDF"},
        {"Payment Summary -RESC details", 1, ""},
        {"Payment Summary", 1, ""},
    };
    for (const Case& c : cases) {
        GLO.REPORTNAME = c.report;
        QD.get(c.row);
        GLO.EmpNoForReport = QD.FBTNO.blank() ? std::to_string(QD.NO) : QD.FBTNO.str();
        EXPECT_EQ(paymentSummaryPdfName("/p/PDF\\  "), c.name) << c.report;
    }
}

TEST_F(PaymentSummaryData, OnePdfPerTaggedRowWithTheExemptBenefitsApart)
{
    test::ScriptedSession session("");
    const std::string folder = (temp_.path() / "PDF").string() + "\\";
    EmployeeSelection = "Custom";
    P2_BuildData(day(2024, 8, 4), day(2024, 8, 10));
    tag(2);
    tag(3);
    P2_MakePdfs(folder);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(temp_.path() / "PDF"))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_THAT(written, ElementsAre("PSum_2ExFbt_.PDF", "PSum_2_.PDF"));
    const std::string exempt = test::pdfText(temp_.path() / "PDF" / "PSum_2ExFbt_.PDF");
    EXPECT_THAT(exempt, HasSubstr("Ben Baker"));
    EXPECT_THAT(exempt, HasSubstr("2,500"));
    EXPECT_EQ(GLO.PdfFileName.clip(), folder + "PSum_2ExFbt_.PDF");
    EXPECT_TRUE(session.ui.finish());
}

} // namespace
} // namespace kvt::testing

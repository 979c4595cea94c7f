// The business and personal services payment summary, written through the payment-summary
// window's data and PDF step and read back.
#include "reports/BusinessServicesForm.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiTestSupport.h"
#include "tests/reports/PaymentSummaryCompany.h"
#include "tests/reports/PdfPages.h"

namespace kvt::testing {
namespace {

// Bob is under a voluntary agreement (a contractor with an ABN), paid without tax withheld; Cat
// is hired through labour hire and her summary for the year is flagged as amended; Ann is an
// ordinary employee and takes no part. Dan's voluntary agreement carries only the labour-hire
// flag, which does not amend his.
constexpr const char* kCompany = R"(
[Preferences]
COMPANYNAME=Small Joinery Pty Ltd | COMPANYABNNO=51 824 753 556 | BRANCHNO=1 | CONTACT_NAME=Jo Manager
[Employee]
NO=1 | SURNAME=Able | FIRST_NAME=Ann | EMPSTATUS=Full Time
NO=2 | SURNAME=Agent | FIRST_NAME=Bob | EMPSTATUS=Contractor | ABNNO=53 004 085 616 | TAXFILENO=123 456 782 | STREET1=2 Agent Road | CITY=Ryde | STATE=NSW | PC=2112
NO=3 | SURNAME=Hired | FIRST_NAME=Cat | EMPSTATUS=Casual | LABOURHIRE=1 | TAXFILENO=876 543 210 | STREET1=3 Hire Lane | STREET2=Level 2 | CITY=Hobart | STATE=TAS | PC=7000
NO=4 | SURNAME=Deal | FIRST_NAME=Dan | EMPSTATUS=Contractor | ABNNO=1
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=1 | DATE=2024-08-02 | GROSS=900 | TAX=90
EMPLOYEE_NO=2 | TRANSACTION=2 | DATE=2024-08-02 | GROSS=5250.75
EMPLOYEE_NO=3 | TRANSACTION=3 | DATE=2024-09-06 | GROSS=2000 | TAX=300
EMPLOYEE_NO=4 | TRANSACTION=4 | DATE=2024-09-06 | GROSS=700 | TAX=70
[AmendPaySum]
ID_EMP=3 | YEAR=2025 | LHFLAG=Y
ID_EMP=4 | YEAR=2025 | LHFLAG=Y
)";

class BusinessServicesForm : public PaymentSummaryCompany {
protected:
    void SetUp() override
    {
        PaymentSummaryCompany::SetUp();
        useCompany(kCompany, "Payment Summary -Labour Hire-VA");
        GLO.ENDDATE = std::to_string(day(2025, 6, 30));
        P2_BuildData(day(2024, 7, 1), day(2025, 6, 30));
    }
};

TEST_F(BusinessServicesForm, OnePdfPerPayeeNamedByNumber)
{
    test::ScriptedSession session("");
    P2_MakePdfs(pdfFolder().string() + "\\");
    EXPECT_TRUE(session.ui.finish());
    EXPECT_FALSE(std::filesystem::exists(pdfFolder() / "PLHVA_1_.PDF"));
    EXPECT_EQ(pages(pdfFolder() / "PLHVA_2_.PDF"),
              (std::vector<std::vector<std::string>>{expectedPage("R_LH_VA-voluntary.txt")}));
    EXPECT_EQ(pages(pdfFolder() / "PLHVA_3_.PDF"),
              (std::vector<std::vector<std::string>>{expectedPage("R_LH_VA-amended.txt")}));
    const auto dan = pages(pdfFolder() / "PLHVA_4_.PDF");
    ASSERT_EQ(dan.size(), 1u);
    EXPECT_FALSE(contains(dan[0], "This is an amended payment summary"));
    EXPECT_EQ(GLO.TaxYearText.clip(), "2024 / 2025");
    EXPECT_EQ(test::pdfInfo(pdfFolder() / "PLHVA_2_.PDF").at("Subject"), "Payroll Report LH_VA");
}

TEST_F(BusinessServicesForm, PrintingAllGivesListedPayeesInSurnameOrder)
{
    const auto file = pdfFolder() / "all.pdf";
    std::filesystem::create_directories(pdfFolder());
    test::ScriptedSession session("preview print\nprint " + file.string() + "\n");
    EXPECT_EQ(R_LH_VA(0, 1), report::RunResult::Completed);
    EXPECT_TRUE(session.ui.finish());
    const auto printed = pages(file);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_TRUE(contains(printed[0], "Bob Agent"));
    EXPECT_TRUE(contains(printed[1], "Dan Deal"));
    EXPECT_TRUE(contains(printed[2], "Cat Hired"));
}

TEST_F(BusinessServicesForm, EmployeeNotListedWritesNoFile)
{
    test::ScriptedSession session("");
    GLO.EmpNoForReport = "1";
    GLO.PdfFileName = (pdfFolder() / "ann.pdf").string();
    EXPECT_EQ(R_LH_VA(1, 0), report::RunResult::NothingToPrint);
    EXPECT_FALSE(std::filesystem::exists(pdfFolder() / "ann.pdf"));
    EXPECT_TRUE(session.ui.finish());
}

} // namespace
} // namespace kvt::testing

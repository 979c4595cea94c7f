// The business and personal services payment summary, written through the payment-summary
// window's data and PDF step and read back.
#include "reports/BusinessServicesForm.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/UiTestSupport.h"
#include "tests/reports/LabourHireCompany.h"
#include "tests/reports/PaymentSummaryCompany.h"
#include "tests/reports/PdfPages.h"

namespace kvt::testing {
namespace {


// Fixture with the labour-hire company loaded, the report's end date set, and payment summary data
// built for the year that the dates in SetUp bound.
class BusinessServicesForm : public PaymentSummaryCompany {
protected:
    void SetUp() override
    {
        PaymentSummaryCompany::SetUp();
        useCompany(kLabourHireCompany, "Payment Summary -Labour Hire-VA");
        GLO.ENDDATE = std::to_string(day(2025, 6, 30));
        P2_BuildData(day(2024, 7, 1), day(2025, 6, 30));
    }
};

TEST_F(BusinessServicesForm, OnePdfPerPayeeNamedByNumber)
{
    // With an empty script, the PDF step is expected to need no dialog answers.
    test::ScriptedSession session("");
    P2_MakePdfs(pdfFolder().string() + "\\");
    EXPECT_TRUE(session.ui.finish());
    // Files are named by payee number. Payee 1 is not listed and gets no file, as the last test
    // also shows.
    EXPECT_FALSE(std::filesystem::exists(pdfFolder() / "PLHVA_1_.PDF"));
    EXPECT_EQ(pages(pdfFolder() / "PLHVA_2_.PDF"),
              (std::vector<std::vector<std::string>>{expectedPage("R_LH_VA-voluntary.txt")}));
    EXPECT_EQ(pages(pdfFolder() / "PLHVA_3_.PDF"),
              (std::vector<std::vector<std::string>>{expectedPage("R_LH_VA-amended.txt")}));
    for (const char* file : {"PLHVA_2_.PDF", "PLHVA_3_.PDF", "PLHVA_4_.PDF"})
        EXPECT_EQ(test::layoutFaults(pdfFolder() / file), kReadable) << file;
    const auto dan = pages(pdfFolder() / "PLHVA_4_.PDF");
    ASSERT_EQ(dan.size(), 1u);
    EXPECT_FALSE(contains(dan[0], "This is an amended payment summary"));
    EXPECT_EQ(GLO.TaxYearText.clip(), "2024 / 2025");
    EXPECT_EQ(test::pdfInfo(pdfFolder() / "PLHVA_2_.PDF").at("Subject"), "Payroll Report LH_VA");
    // Bob's address has no second street line and closes up; Cat's keeps its three lines.
    const PageWords bob(pdfFolder() / "PLHVA_2_.PDF"), cat(pdfFolder() / "PLHVA_3_.PDF");
    // Bob's missing second street line lets the suburb sit one pitch below the street. Cat's three
    // lines put it two pitches below.
    EXPECT_NEAR(bob.first("Ryde").yMin - bob.first("Road").yMin, kAddressPitch, 0.5);
    EXPECT_NEAR(cat.first("Hobart").yMin - cat.first("Lane").yMin, 2 * kAddressPitch, 0.5);
}

TEST_F(BusinessServicesForm, PrintingAllGivesListedPayeesInSurnameOrder)
{
    const auto file = pdfFolder() / "all.pdf";
    std::filesystem::create_directories(pdfFolder());
    // The script answers the preview by printing, then names the output file.
    test::ScriptedSession session("preview print\nprint " + file.string() + "\n");
    EXPECT_EQ(R_LH_VA(0, 1), report::RunResult::Completed);
    EXPECT_TRUE(session.ui.finish());
    const auto printed = pages(file);
    // Three pages in surname order: Agent, Deal, Hired.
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
    // Employee 1 is not on the list, so the run reports NothingToPrint and writes no file.
    EXPECT_EQ(R_LH_VA(1, 0), report::RunResult::NothingToPrint);
    EXPECT_FALSE(std::filesystem::exists(pdfFolder() / "ann.pdf"));
    EXPECT_TRUE(session.ui.finish());
}

} // namespace
} // namespace kvt::testing

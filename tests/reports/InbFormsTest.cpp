// The individual non-business payment summaries, written as PDF files and read back.
#include "reports/IndividualNonBusinessForm.h"

#include "tests/platform/report/PdfReader.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/reports/InbFormFixture.h"
#include "tests/reports/PdfPages.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kvt::testing {
namespace {

using report::RunResult;
using kvt::test::pdfInfo;

const InbPayee kAnn{1, "Ann", "Able", "1 Able Street", "Unit 4", "Balmain", "NSW", 2041, "123 456 782",
                    "Print", "4,210", "52,300", "1,200", "0", "1,150", "5,021", ""};
const InbPayee kBen{2, "Ben", "Baker", "2 Baker Street", "", "Rozelle", "NSW", 2039, "876 543 210",
                    "Both", "3,100", "41,000", "0", "2,345", "0", "3,900", "Y"};
// First in surname order, and wants the form by e-mail only.
const InbPayee kZoe{3, "Zoë", "Aaron", "3 Ōtaki Lane", "", "Hobart", "TAS", 7000, "111 222 333",
                   "Email", "900", "9,000", "0", "0", "0", "855", ""};

struct Form {
    const char* name;
    RunResult (*procedure)(int, int);
    const char* subject;
    const char* creator;
    int pagesFor47Lines;
    const char* secondPageFirstItem;  // the item on the line that opens the second page
};
const Form kForms[] = {
    {"RW_2009", &RW_2009, "Payroll Report INB windows", "INB windows", 2, "Fund 4"},
    {"RS_2009", &RS_2009, "Payroll Report INB Security", "INB Security", 3, "Gift 9"},
};

class InbForms : public InbFormFixture {
protected:
    void fill()
    {
        addPayee(kZoe);
        addPayee(kAnn);
        addPayee(kBen);
        addTotal(QWorkplaceTotals, 1, "Red Cross", "120.95");
        addTotal(QWorkplaceTotals, 1, "Smith Family", "80.00");
        addTotal(QAllowanceTotals, 1, "Car", "0");
        addTotal(QAllowanceTotals, 1, "Tools", "1150.40");
        addTotal(QDeductionTotals, 2, "Union fees", "410.00");
    }

    // A one-employee call writing Glo:PdfFileName.
    RunResult oneEmployee(const Form& form, const std::string& employee, const std::string& file,
                          const std::string& script = "")
    {
        kvt::test::ScriptedSession session(script);
        GLO.EmpNoForReport = employee;
        GLO.PdfFileName = pdf(file).string();
        const RunResult result = form.procedure(1, 0);
        EXPECT_TRUE(session.ui.finish()) << session.failures.front();
        return result;
    }

    // Every record, shown in the preview and printed to a file.
    RunResult printAll(const Form& form, const std::string& file)
    {
        kvt::test::ScriptedSession session("preview print\nprint " + pdf(file).string() + "\n");
        const RunResult result = form.procedure(0, 1);
        EXPECT_TRUE(session.ui.finish()) << session.failures.front();
        return result;
    }
};

TEST_F(InbForms, EachFormIsWrittenAsAPdfWithItsDocumentInformationAndText)
{
    fill();
    for (const Form& form : kForms) {
        const std::string file = std::string(form.name) + " 1.pdf";
        ASSERT_EQ(oneEmployee(form, "1", file), RunResult::Completed) << form.name;
        auto info = pdfInfo(pdf(file));
        EXPECT_EQ(info["Title"], "Payroll Report");
        EXPECT_EQ(info["Subject"], form.subject);
        EXPECT_EQ(info["Creator"], form.creator);
        EXPECT_EQ(info["Producer"], form.subject);
        EXPECT_EQ(info["Author"], "");
        EXPECT_EQ(info["Keywords"], "");
        EXPECT_EQ(info["Pages"], "1");
        EXPECT_EQ(kvt::test::firstPageContentDictionary(pdf(file)).find("/Filter"), std::string::npos)
            << form.name << ": page content is stored plain";
        EXPECT_LT(std::filesystem::file_size(pdf(file)), 100u * 1024);
        EXPECT_EQ(kvt::test::layoutFaults(pdf(file)), kReadable) << file;
        EXPECT_EQ(pages(pdf(file)), (std::vector<std::vector<std::string>>{expectedPage(std::string(form.name) + "-ordinary.txt")}))
            << form.name;
        EXPECT_EQ(GLO.TaxYearText, "2024 / 2025");

        // A picture of the form to look at, beside the STP window's.
        const auto picture = std::filesystem::path(KVT_BINARY_DIR) / form.name;
        kvt::test::commandOutput("pdftoppm -png -r 80 -singlefile " + kvt::test::shellQuote(pdf(file).string()) +
                                 " " + kvt::test::shellQuote(picture.string()));
    }
}

// The security form's tax withheld ends where the amounts below it end; the period's words stand
// apart from its first date, which stands under its heading; on both forms an address without a
// second street line closes up (Ben's) while one with it keeps three lines (Ann's).
TEST_F(InbForms, AmountsStandInTheirColumnAndLabelsApartFromTheirValues)
{
    fill();
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        ASSERT_EQ(oneEmployee(form, "1", "ann.pdf"), RunResult::Completed);
        ASSERT_EQ(oneEmployee(form, "2", "ben.pdf"), RunResult::Completed);
        const PageWords ann(pdf("ann.pdf")), ben(pdf("ben.pdf"));
        EXPECT_NEAR(ann.first("Balmain").yMin - ann.first("Street").yMin, 2 * kAddressPitch, 0.5);
        EXPECT_NEAR(ben.first("Rozelle").yMin - ben.first("Street").yMin, kAddressPitch, 0.5);
        if (std::string(form.name) != "RS_2009") continue;
        // Ann's tax, 4,210, and gross, 52,300, in the left column of amounts.
        EXPECT_NEAR(ann.first("4,210").xMax, ann.first("52,300").xMax, 0.5);
        const auto& made = ann.first("made");
        const auto& from = ann.first("JUL", made.xMax);
        EXPECT_GE(from.xMin - made.xMax, 5 * 72 / 25.4) << "at least 5 mm between the words and the date";
        // " 1 JUL 2024": a day of one digit keeps a blank before it.
        EXPECT_NEAR(ann.first("1", made.xMax).xMin, ann.first("Day/Month/Year").xMin, 3.0);
    }
}

// The amended notice of the window form stays inside the boxes below it: no word of it ends right
// of their right edge.
TEST_F(InbForms, TheAmendedNoticeStaysInsideItsBoxes)
{
    fill();
    ASSERT_EQ(oneEmployee(kForms[0], "2", "ben.pdf"), RunResult::Completed);
    const PageWords ben(pdf("ben.pdf"));
    const report::Layout layout = inbLayout(InbLayout::Window, {});
    const int notice = layout.number("?GROUPAMENDEDNOTICE");
    double boxesEnd = 1e9;
    for (int n = 1; n <= layout.controlCount(); ++n)
        if (layout.control(n).group == notice && layout.control(n).kind == report::ControlKind::Box)
            boxesEnd = std::min(boxesEnd, (layout.control(n).x + layout.control(n).width) * kPoint);
    const double top = ben.first("NOTICE").yMax, bottom = ben.first("visit").yMin;
    int words = 0;
    for (const auto& w : ben.all()) {
        if (w.page != 1 || w.yMin < top || w.yMax > bottom || w.xMin < ben.first("NOTICE").xMin - 0.5) continue;
        ++words;
        EXPECT_LE(w.xMax, boxesEnd) << w.text;
    }
    EXPECT_GE(words, 40);
}

TEST_F(InbForms, PrintingAllPassesOverPayeesWhoTakeTheirFormByEmail)
{
    fill();
    // Ben's second, exempt fringe-benefit row: its own amounts and no item lines.
    InbPayee fbt = kBen;
    fbt.fbt = "1,000";
    fbt.inb = "";
    addPayee(fbt);
    QD.FBTNO = "2ExFbt";
    QD.put();
    MEMP.FBTNO = "2ExFbt";
    MEMP.INSSTREET1 = "FBTduplicate";
    MEMP.INSSTREET2 = "2ExFbt";
    ASSERT_EQ(m_Employee.put(), 0);

    for (const Form& form : kForms) {
        const std::string file = std::string(form.name) + " all.pdf";
        ASSERT_EQ(printAll(form, file), RunResult::Completed) << form.name;
        const auto printed = pages(pdf(file));
        ASSERT_EQ(printed.size(), 3u) << form.name << ": Ann, Ben and Ben's fringe-benefit form; not Zoë";
        EXPECT_EQ(printed[0], expectedPage(std::string(form.name) + "-ordinary.txt"));
        EXPECT_EQ(printed[1], expectedPage(std::string(form.name) + "-amended.txt"));
        EXPECT_TRUE(contains(printed[2], "Ben Baker"));
        EXPECT_TRUE(contains(printed[2], "Reportable fringe benefits amount  $  1,000"));
        EXPECT_FALSE(contains(printed[2], "Workplace Giving:"));
        EXPECT_FALSE(contains(printed[2], "This is an amended payment summary"));
    }
}

TEST_F(InbForms, PrinterAsDeliveryMeansPaper)
{
    fill();
    m_Employee.clear();
    MEMP.FBTNO = "1";
    ASSERT_EQ(m_Employee.get(m_Employee.FBTNO_K), 0);
    MEMP.DESTINATION_PAYSUMMARY = "Printer";
    ASSERT_EQ(m_Employee.put(), 0);
    for (const Form& form : kForms) {
        const std::uint8_t modes[] = {0, 1};
        for (std::uint8_t mode : modes) {
            std::filesystem::remove(pdf("ann.pdf"));
            EmailMode = mode;
            EXPECT_EQ(oneEmployee(form, "1", "ann.pdf"), mode == 0 ? RunResult::Completed : RunResult::NothingToPrint)
                << form.name << " e-mail mode " << int(mode);
        }
        EmailMode = 0;
    }
}

TEST_F(InbForms, ACallThatPrintsNothingWritesNoFile)
{
    fill();
    struct Case {
        const char* what;
        std::uint8_t emailMode;
        std::string employee;
        std::string script;
        RunResult result;
    };
    const Case cases[] = {
        {"an employee not in the table", 0, "99", "", RunResult::NothingToPrint},
        {"a payee who takes the form by e-mail, in a print run", 0, "3", "", RunResult::NothingToPrint},
        {"a payee who takes it on paper, in an e-mail run", 1, "1", "", RunResult::NothingToPrint},
        {"Cancel in the progress window", 0, "1", "press ?PROGRESS:CANCEL\n", RunResult::Cancelled},
        {"a payee who takes the form by e-mail, in an e-mail run", 1, "3", "", RunResult::Completed},
    };
    for (const Form& form : kForms) {
        for (const Case& c : cases) {
            std::filesystem::create_directories(pdf(""));
            std::ofstream(pdf("older.pdf")) << "older";
            EmailMode = c.emailMode;
            EXPECT_EQ(oneEmployee(form, c.employee, "older.pdf", c.script), c.result) << form.name << ": " << c.what;
            if (c.result == RunResult::Completed)
            {
                const auto page = pages(pdf("older.pdf")).at(0);
                EXPECT_TRUE(contains(page, "Zoë Aaron") && contains(page, "3 Ōtaki Lane")) << form.name << ": " << c.what;
            }
            else
                EXPECT_EQ(fileContent(pdf("older.pdf")), "older") << form.name << ": " << c.what;
        }
        EmailMode = 0;
        // A preview left without printing prints nothing.
        kvt::test::ScriptedSession session("preview close\n");
        EXPECT_EQ(form.procedure(0, 1), RunResult::NothingToPrint);
        EXPECT_TRUE(session.ui.finish());
    }
}

TEST_F(InbForms, ItemLinesGoOnToFurtherPagesWithoutTheAmounts)
{
    InbPayee many = kAnn;
    many.other = "";
    addPayee(many);
    // 47 item lines: the workplace giving heading on line 1, twelve gifts on lines 3 to 26, the
    // deductions heading on 27, nine deductions on 29 to 46 and the allowances heading on 47.
    // The window form's second page opens with line 35 (Fund 4), the security form's with line
    // 19 (Gift 9) and its third with line 37.
    for (int i = 1; i <= 12; ++i)
        addTotal(QWorkplaceTotals, 1, "Gift " + std::to_string(i), "10");
    for (int i = 1; i <= 9; ++i)
        addTotal(QDeductionTotals, 1, "Fund " + std::to_string(i), "20");
    for (const Form& form : kForms) {
        const std::string file = std::string(form.name) + " many.pdf";
        ASSERT_EQ(oneEmployee(form, "1", file), RunResult::Completed);
        const auto printed = pages(pdf(file));
        ASSERT_EQ(static_cast<int>(printed.size()), form.pagesFor47Lines) << form.name;
        EXPECT_TRUE(contains(printed[0], "Gross Payments"));
        EXPECT_FALSE(contains(printed[0], form.secondPageFirstItem)) << form.name;
        EXPECT_TRUE(contains(printed[1], form.secondPageFirstItem)) << form.name;
        EXPECT_TRUE(contains(printed.back(), "Allowances:")) << form.name;
        for (std::size_t p = 1; p < printed.size(); ++p) {
            EXPECT_FALSE(contains(printed[p], "Gross Payments")) << form.name << " page " << p + 1;
            EXPECT_TRUE(contains(printed[p], "PAYG payment summary - individual non-business"));
            EXPECT_TRUE(contains(printed[p], "Signature of authorised person  Jo Manager"));
        }
    }
}

TEST_F(InbForms, EveryItemIsPrintedWhenThereAreMoreThanTwoHundredLines)
{
    InbPayee generous = kAnn;
    generous.other = "";
    addPayee(generous);
    // The heading on line 1, a hundred gifts on lines 3 to 202, the deductions heading on 203
    // and the allowances heading on 205.
    for (int i = 1; i <= 100; ++i)
        addTotal(QWorkplaceTotals, 1, "Gift " + std::to_string(i), "10");
    const std::pair<const Form*, std::size_t> expected[] = {{&kForms[0], 7}, {&kForms[1], 12}};
    for (auto [form, pageCount] : expected) {
        const std::string file = std::string(form->name) + " generous.pdf";
        ASSERT_EQ(oneEmployee(*form, "1", file), RunResult::Completed);
        const auto printed = pages(pdf(file));
        ASSERT_EQ(printed.size(), pageCount) << form->name;
        EXPECT_TRUE(contains(printed.back(), "Allowances:")) << form->name;
        std::size_t gifts = 0;
        for (const auto& page : printed)
            for (const auto& line : page)
                gifts += line.rfind("Gift ", 0) == 0;
        EXPECT_EQ(gifts, 100u) << form->name;
    }
}

} // namespace
} // namespace kvt::testing

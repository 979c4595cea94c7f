// The payment-summary job in the real program, driven by a script: the PDFs and the printed
// forms, Custom tagging by the right mouse button, and the pay-date swap around the window for a
// company that is not in date-paid mode, alone and shared by runs with their windows open at once.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/fs/RunLock.h"

#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"
#include "tests/reports/LabourHireCompany.h"
#include "tests/reports/PdfPages.h"

namespace kvt::testing {
namespace {

using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

constexpr const char* kNow = "KVTAPP_NOW=2024-08-10T09:30:00 TZ=Australia/Sydney";

// Not in date-paid mode. Ann's first pay is for the period ending 28 June 2024 and was paid on
// 2 July 2024, so by its date paid it belongs to the year 2024/25; Ben's pay was left exchanged
// ("D") by a run that never swapped back.
constexpr const char* kSwapCompany = R"(
[Preferences]
DISABLEWIZZARDS=0 | COMPANYNAME=Small Joinery Pty Ltd
[Employee]
NO=1 | SURNAME=Able | FIRST_NAME=Ann | EMPSTATUS=Full Time | DESTINATION_PAYSUMMARY=Print
NO=2 | SURNAME=Baker | FIRST_NAME=Ben | EMPSTATUS=Casual | DESTINATION_PAYSUMMARY=Printer
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=1 | DATE=2024-06-28 | DATEPAID=2024-07-02 | GROSS=1000 | TAX=100
EMPLOYEE_NO=1 | TRANSACTION=2 | DATE=2024-07-26 | DATEPAID=2024-07-30 | GROSS=2000 | TAX=200
EMPLOYEE_NO=2 | TRANSACTION=3 | SWITCH=D | DATE=2024-07-31 | DATEPAID=2024-07-29 | GROSS=500 | TAX=50
[PayAllowance]
NO=1 | TRANSACTION=1 | DATE=2024-06-28 | ALLOWANCE=Tools
)";

// Not in date-paid mode, five payees. Ann's pay for the period to 28 June was paid on 2 July and
// Dan's pay for the period to 5 July was paid ahead, on 28 June: each counts in the other
// financial year by its date paid.
constexpr const char* kSharedSwapCompany = R"(
[Preferences]
DISABLEWIZZARDS=0 | COMPANYNAME=Small Joinery Pty Ltd
[Employee]
NO=1 | SURNAME=Able | FIRST_NAME=Ann | EMPSTATUS=Full Time | DESTINATION_PAYSUMMARY=Print
NO=2 | SURNAME=Baker | FIRST_NAME=Ben | EMPSTATUS=Casual | DESTINATION_PAYSUMMARY=Print
NO=3 | SURNAME=Cole | FIRST_NAME=Cat | EMPSTATUS=Part Time | DESTINATION_PAYSUMMARY=Print
NO=4 | SURNAME=Dunn | FIRST_NAME=Dan | EMPSTATUS=Full Time | DESTINATION_PAYSUMMARY=Print
NO=5 | SURNAME=Ely | FIRST_NAME=Eve | EMPSTATUS=Casual | DESTINATION_PAYSUMMARY=Print
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=1 | DATE=2024-06-28 | DATEPAID=2024-07-02 | GROSS=1000 | TAX=100
EMPLOYEE_NO=1 | TRANSACTION=2 | DATE=2024-07-26 | DATEPAID=2024-07-30 | GROSS=2000 | TAX=200
EMPLOYEE_NO=2 | TRANSACTION=3 | DATE=2024-07-12 | DATEPAID=2024-07-15 | GROSS=700 | TAX=70
EMPLOYEE_NO=3 | TRANSACTION=4 | DATE=2024-06-21 | DATEPAID=2024-06-25 | GROSS=400 | TAX=40
EMPLOYEE_NO=3 | TRANSACTION=5 | DATE=2024-08-02 | DATEPAID=2024-08-06 | GROSS=450 | TAX=45
EMPLOYEE_NO=4 | TRANSACTION=6 | DATE=2024-07-05 | DATEPAID=2024-06-28 | GROSS=900 | TAX=90
EMPLOYEE_NO=4 | TRANSACTION=7 | DATE=2024-07-19 | DATEPAID=2024-07-22 | GROSS=950 | TAX=95
EMPLOYEE_NO=5 | TRANSACTION=8 | DATE=2024-07-19 | DATEPAID=2024-07-19 | GROSS=300 | TAX=30
[PayAllowance]
NO=1 | TRANSACTION=1 | DATE=2024-06-28 | ALLOWANCE=Tools
)";

class PaymentSummaryProgram : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_ / "work"); }

    void useCompany(const std::string& source) { buildCompany(source, company()); }
    ProgramResult run(const std::string& report, const std::string& script)
    {
        return runProgram(dir_, shellQuote("X,ACME.TPS,,ALL,,,," + report), script, kNow);
    }
    std::filesystem::path company() const { return dir_ / "work" / "ACME.TPS"; }
    std::filesystem::path pdf(const std::string& name) const { return dir_ / "PDF" / name; }
    std::vector<std::string> pdfFiles() const
    {
        std::vector<std::string> names;
        if (std::filesystem::exists(dir_ / "PDF"))
            for (const auto& entry : std::filesystem::directory_iterator(dir_ / "PDF"))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // transaction|switch|PAY:DATE|PAY:DATEPAID, dates as yyyy-mm-dd.
    std::vector<std::string> pays() const { return companyPays(company()); }

    // Starts the program as run() does but without a script, so that its window stays open, as a
    // user leaves it, until the process is killed. What it writes goes to `log`.
    pid_t startUnscripted(const std::string& report, const std::filesystem::path& log) const
    {
        const std::filesystem::path runtime = dir_ / "runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        const std::string binary = std::string(KVT_BINARY_DIR) + "/app/kvtapp";
        const std::string work = (dir_ / "work").string();
        std::vector<std::string> args = {binary, "X,ACME.TPS,,ALL,,,," + report};
        // Offscreen and unscripted, the program refuses to start unless told that its window may
        // wait unseen.
        std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "KVTAPP_ALLOW_UNSEEN=1",
                                        "XDG_RUNTIME_DIR=" + runtime.string(), "KVTAPP_NOW=2024-08-10T09:30:00",
                                        "TZ=Australia/Sydney"};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name != "KVTAPP_UI_SCRIPT" && name != "QT_QPA_PLATFORM" && name != "KVTAPP_ALLOW_UNSEEN" &&
                name != "XDG_RUNTIME_DIR" && name != "KVTAPP_NOW" && name != "TZ")
                env.push_back(entry);
        }
        // Everything the child needs is made before it is forked: it only opens, changes folder
        // and starts the program.
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(a.data());
        for (std::string& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0 || ::chdir(work.c_str()) != 0) ::_exit(127);
        ::execve(binary.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    // Waits until the pays are as `expected`, or the program `pid` has ended, or two minutes
    // have passed; true when they are.
    bool awaitPays(const std::vector<std::string>& expected, pid_t pid) const
    {
        const auto until = std::chrono::steady_clock::now() + 120s;
        while (pays() != expected) {
            if (std::chrono::steady_clock::now() > until || ::waitpid(pid, nullptr, WNOHANG) != 0) return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }
    std::vector<std::string> pdfTexts() const
    {
        std::vector<std::string> texts;
        for (const std::string& name : pdfFiles()) texts.push_back(name + "\n" + test::pdfText(pdf(name)));
        return texts;
    }
    static std::string fileText(const std::filesystem::path& file)
    {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
};

TEST_F(PaymentSummaryProgram, LabourHirePdfsAndThePrintedFormsMatchTheirPages)
{
    std::string source = kLabourHireCompany;
    source.replace(source.find("[Preferences]\n"), 14, "[Preferences]\nDISABLEWIZZARDS=1 | ");
    useCompany(source);
    const ProgramResult r = run("Payment Summary -Labour Hire-VA",
                                "choose ?LOC:REPORTCYCLE \"This Financial Year\"\n"
                                "press ?PDF\n"
                                "press ?PRINT\n"
                                "preview print\n"
                                "print printed.pdf\n"
                                "press ?EXIT\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("WINDOW open name=\"P2\" title=\"Other Payment Summaries\""));
    EXPECT_THAT(pdfFiles(), ElementsAre("PLHVA_2_.PDF", "PLHVA_3_.PDF", "PLHVA_4_.PDF"));
    EXPECT_EQ(pages(pdf("PLHVA_2_.PDF")), (std::vector<std::vector<std::string>>{expectedPage("R_LH_VA-voluntary.txt")}));
    EXPECT_EQ(pages(pdf("PLHVA_3_.PDF")), (std::vector<std::vector<std::string>>{expectedPage("R_LH_VA-amended.txt")}));
    const auto printed = pages(dir_ / "work" / "printed.pdf");
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[0], expectedPage("R_LH_VA-voluntary.txt"));
    EXPECT_EQ(printed[2], expectedPage("R_LH_VA-amended.txt"));
}

TEST_F(PaymentSummaryProgram, CustomTaggingPrintsExactlyTheTaggedPayees)
{
    std::string source = kLabourHireCompany;
    source.replace(source.find("[Preferences]\n"), 14, "[Preferences]\nDISABLEWIZZARDS=1 | ");
    useCompany(source);
    // Rows in build order: Bob (2), Cat (3), Dan (4). Dan is tagged twice, which takes his tag off.
    const ProgramResult r = run("Payment Summary -Labour Hire-VA",
                                "choose ?LOC:REPORTCYCLE \"This Financial Year\"\n"
                                "choose ?LOC:EMPSTATUS \"Custom\"\n"
                                "rightclick ?L1 2\n"
                                "rightclick ?L1 3\n"
                                "rightclick ?L1 3\n"
                                "press ?PDF\n"
                                "press ?EXIT\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(pdfFiles(), ElementsAre("PLHVA_3_.PDF"));
}

TEST_F(PaymentSummaryProgram, PaysCountByDatePaidWhileTheWindowIsOpenAndAreRestoredAfter)
{
    useCompany(kSwapCompany);
    const ProgramResult r = run("Payment Summary -INB: Window",
                                "choose ?LOC:REPORTCYCLE \"This Financial Year\"\npress ?PDF\npress ?EXIT\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(pdfFiles(), ElementsAre("PSum_1_.PDF", "PSum_2_.PDF"));  // "Printer" prints too
    // Ann's pay for the period to 28 June was paid on 2 July: it counts in 2024/25.
    const auto ann = pages(pdf("PSum_1_.PDF"));
    ASSERT_EQ(ann.size(), 1u);
    EXPECT_TRUE(contains(ann[0], "Gross Payments  $  3,000")) << test::pdfText(pdf("PSum_1_.PDF"));
    EXPECT_TRUE(contains(ann[0], "TOTAL TAX WITHHELD $  300"));
    // Afterwards every pay has its own dates back, the one an earlier run left exchanged too.
    EXPECT_THAT(pays(), ElementsAre("1||2024-06-28|2024-07-02", "2||2024-07-26|2024-07-30",
                                    "3||2024-07-29|2024-07-31"));
}

// PDFs that cannot be written, as on a full disk: one message when the writing stops, however
// many payees the run has, and nothing left half written. The same reason three times in a row
// stops it.
TEST_F(PaymentSummaryProgram, PdfsThatCannotBeWrittenAreToldInOneMessage)
{
    std::string source = kSharedSwapCompany;
    source.replace(source.find("DISABLEWIZZARDS=0"), 17, "DISABLEWIZZARDS=1");
    const std::string thisYear = "choose ?LOC:REPORTCYCLE \"This Financial Year\"\npress ?PDF\nanswer \"PDF Error\" Ok\npress ?EXIT\n";
    struct Case {
        const char* what;
        std::function<void()> block;
        std::string env;  // a file-size limit stands for a file system with no room left
        std::string reason;
    };
    const Case cases[] = {
        {"files too large for the file system", [] {},
         std::string(kNow) + " sh -c 'trap \"\" XFSZ; ulimit -f 16; exec \"$0\" \"$@\"'", "Cannot write: File too large."},
        {"folders at the payees' names",
         [&] {
             for (const char* name : {"PSum_1_.PDF", "PSum_2_.PDF", "PSum_3_.PDF"}) std::filesystem::create_directories(pdf(name));
         },
         kNow, "Cannot open: a folder stands at that name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir_ / "PDF");
        std::filesystem::remove(company());
        useCompany(source);
        c.block();
        const ProgramResult r = runProgram(dir_, shellQuote("X,ACME.TPS,,ALL,,,,Payment Summary -INB: Window"), thisYear, c.env);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_EQ(messageCount(r.output), 1) << r.output;
        EXPECT_THAT(r.output, HasSubstr("MESSAGE caption=\"PDF Error\" icon=Hand buttons=Ok text=\"Writing the PDF files stopped: "
                                        "the same failure came 3 times in a row.|3 PDF files could not be written and 0 were "
                                        "written; the rest were not made.|" + c.reason + "|" + pdf("PSum_1_.PDF").string() + "|" +
                                        pdf("PSum_2_.PDF").string() + "|" + pdf("PSum_3_.PDF").string() + "\""));
        // Nothing but what stood there before: no PDF of the payees after the stop, no temporary file.
        for (const std::string& name : pdfFiles()) EXPECT_TRUE(std::filesystem::is_directory(pdf(name))) << name;
    }
}

TEST_F(PaymentSummaryProgram, ALinkAtAPdfNameIsRefusedAndTheFileItNamesIsLeftAsItWas)
{
    useCompany(kSwapCompany);
    std::filesystem::create_directories(dir_ / "PDF");
    std::ofstream(dir_ / "victim.txt") << "not a PDF";
    std::filesystem::create_symlink(dir_ / "victim.txt", pdf("PSum_1_.PDF"));
    const ProgramResult r = run("Payment Summary -INB: Window",
                                "choose ?LOC:REPORTCYCLE \"This Financial Year\"\npress ?PDF\n"
                                "answer \"PDF Error\" Ok\npress ?EXIT\n");
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("MESSAGE caption=\"PDF Error\""));
    EXPECT_THAT(r.output, HasSubstr("a link stands at that name"));
    EXPECT_TRUE(std::filesystem::is_symlink(pdf("PSum_1_.PDF")));
    std::ifstream victim(dir_ / "victim.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "not a PDF");
    EXPECT_THAT(pdfFiles(), ElementsAre("PSum_1_.PDF", "PSum_2_.PDF"));  // the next payee's is written
    EXPECT_THAT(test::pdfText(pdf("PSum_2_.PDF")), HasSubstr("Baker"));
}

TEST_F(PaymentSummaryProgram, PaysLeftExchangedByAKilledRunAreRestoredByTheNext)
{
    useCompany(kSwapCompany);
    // A script that fails ends the program at once, with the window open.
    const ProgramResult killed = run("Payment Summary -INB: Window", "press ?NOSUCHBUTTON\n");
    ASSERT_EQ(killed.exitCode, 3) << killed.output;
    EXPECT_THAT(killed.output, HasSubstr("WINDOW open name=\"P2\""));
    EXPECT_THAT(pays(), ElementsAre("1|D|2024-07-02|2024-06-28", "2|D|2024-07-30|2024-07-26",
                                    "3|D|2024-07-31|2024-07-29"));

    const ProgramResult next = run("Payment Summary -INB: Window", "press ?EXIT\n");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_THAT(pays(), ElementsAre("1||2024-06-28|2024-07-02", "2||2024-07-26|2024-07-30",
                                    "3||2024-07-29|2024-07-31"));
}

TEST_F(PaymentSummaryProgram, RunClosingWhileAnotherIsOpenLeavesItsSwapAndAKilledRunIsPutRightByTheNext)
{
    useCompany(kSharedSwapCompany);
    const std::vector<std::string> before = sortedCompanyDump(company());
    const std::vector<std::string> plain = pays();
    const std::string script = "choose ?LOC:REPORTCYCLE \"This Financial Year\"\npress ?PDF\npress ?EXIT\n";
    const ProgramResult alone = run("Payment Summary -INB: Window", script);
    ASSERT_EQ(alone.exitCode, 0) << alone.output;
    const std::vector<std::string> aloneTexts = pdfTexts();
    ASSERT_EQ(aloneTexts.size(), 5u);
    EXPECT_THAT(aloneTexts[3], ContainsRegex("Gross Payments +\\$ +950 "))
        << "Dan's pay for the period to 5 July counts in 2023/24";
    ASSERT_EQ(sortedCompanyDump(company()), before);
    std::filesystem::remove_all(dir_ / "PDF");

    const std::vector<std::string> exchanged = {
        "1|D|2024-07-02|2024-06-28", "2|D|2024-07-30|2024-07-26", "3|D|2024-07-15|2024-07-12",
        "4|D|2024-06-25|2024-06-21", "5|D|2024-08-06|2024-08-02", "6|D|2024-06-28|2024-07-05",
        "7|D|2024-07-22|2024-07-19", "8|D|2024-07-19|2024-07-19"};
    const std::filesystem::path logA = dir_ / "a.log";
    const pid_t a = startUnscripted("Payment Summary -INB: Window", logA);
    ASSERT_GT(a, 0);
    struct Reap {
        pid_t pid;
        ~Reap()
        {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } reap{a};
    ASSERT_TRUE(awaitPays(exchanged, a)) << fileText(logA);
    {
        // A has let go of the gate and holds its share for as long as its window is open.
        RunLock probe(lockFileBeside(company()), company());
        ASSERT_EQ(probe.enter(120s), RunLock::Entry::Entered) << probe.failure();
        EXPECT_FALSE(probe.alone());
    }

    const ProgramResult b = run("Payment Summary -INB: Window", script);
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_THAT(b.output, Not(HasSubstr("MESSAGE")));
    EXPECT_EQ(pdfTexts(), aloneTexts);
    EXPECT_EQ(pays(), exchanged) << "B took the dates paid from under A's open window";
    ASSERT_EQ(::waitpid(a, nullptr, WNOHANG), 0) << "A's window closed: " << fileText(logA);

    ::kill(a, SIGKILL);
    ASSERT_EQ(::waitpid(a, nullptr, 0), a);
    reap.pid = 0;
    EXPECT_EQ(pays(), exchanged);
    const ProgramResult c = run("Payment Summary -INB: Window", "press ?EXIT\n");
    ASSERT_EQ(c.exitCode, 0) << c.output;
    EXPECT_EQ(pays(), plain);
    EXPECT_EQ(sortedCompanyDump(company()), before);
}

TEST_F(PaymentSummaryProgram, RunThatCannotJoinTheOthersSaysSoAndDoesNotOpen)
{
    useCompany(kSharedSwapCompany);
    const std::vector<std::string> before = sortedCompanyDump(company());
    // Another run holds the gate, as one does while it swaps a large company's pays.
    RunLock other(lockFileBeside(company()), company());
    ASSERT_EQ(other.enter(1s), RunLock::Entry::Entered) << other.failure();
    const ProgramResult r = run("Payment Summary -INB: Window", "answer \"Payment Summaries\" Ok\n");
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("MESSAGE caption=\"Payment Summaries\" icon=Exclamation buttons=Ok "
                                    "text=\"The payment summaries cannot be shown now; please try again in a "
                                    "moment.|Another payment-summary run on this company is changing the pays' "
                                    "dates and has not finished.\""));
    EXPECT_THAT(r.output, Not(HasSubstr("WINDOW open name=\"P2\"")));
    EXPECT_EQ(sortedCompanyDump(company()), before);
}

// A lock file that cannot be made will not be made by trying again: the message names it with the
// system's reason and does not ask the user to try again in a moment.
TEST_F(PaymentSummaryProgram, ALockFileThatCannotBeMadeIsNamedWithItsReason)
{
    useCompany(kSharedSwapCompany);
    const std::vector<std::string> before = sortedCompanyDump(company());
    std::filesystem::create_directory(lockFileBeside(company()));
    const ProgramResult r = run("Payment Summary -INB: Window", "answer \"Payment Summaries\" Ok\n");
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(messageCount(r.output), 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("MESSAGE caption=\"Payment Summaries\" icon=Hand buttons=Ok text=\"The payment summaries "
                                    "cannot be shown: the lock file that payment-summary runs on this company share cannot "
                                    "be used.|" + lockFileBeside(company()).string() +
                                    ": a folder stands at that name|Nothing has been changed.\""));
    EXPECT_THAT(r.output, Not(HasSubstr("try again in a moment")));
    EXPECT_THAT(r.output, Not(HasSubstr("WINDOW open name=\"P2\"")));
    EXPECT_EQ(sortedCompanyDump(company()), before);
}

TEST_F(PaymentSummaryProgram, CompanyInDatePaidModeIsNotTouched)
{
    std::string source = kSwapCompany;
    source.replace(source.find("DISABLEWIZZARDS=0"), 17, "DISABLEWIZZARDS=1");
    useCompany(source);
    const std::vector<std::string> before = sortedCompanyDump(company());
    for (const char* script : {"press ?EXIT\n", "press ?NOSUCHBUTTON\n"}) {
        const ProgramResult r = run("Payment Summary -INB: Window", script);
        EXPECT_THAT(r.output, HasSubstr("WINDOW open name=\"P2\"")) << script;
        EXPECT_EQ(sortedCompanyDump(company()), before) << script;
    }
}

TEST_F(PaymentSummaryProgram, SwapThatFailsIsReportedAndTheWindowDoesNotOpen)
{
    useCompany(kSwapCompany);
    ASSERT_EQ(runCompanySql(company(), "CREATE TRIGGER refuse BEFORE UPDATE ON PaysFile WHEN old.\"TRANSACTION\" = 2 "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
              "");
    const std::vector<std::string> before = sortedCompanyDump(company());
    const ProgramResult r = run("Payment Summary -INB: Window", "answer \"Payment Summaries\" Ok\n");
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("transaction number 2 of employee 1"));
    EXPECT_THAT(r.output, Not(HasSubstr("WINDOW open name=\"P2\"")));
    EXPECT_EQ(sortedCompanyDump(company()), before);
}

TEST_F(PaymentSummaryProgram, SwapBackThatFailsIsReportedAndDoneByTheNextRun)
{
    useCompany(kSwapCompany);
    auto sql = [this](const char* statement) { ASSERT_EQ(runCompanySql(company(), statement), ""); };
    // Pay 2 can be exchanged but not exchanged back.
    sql("CREATE TRIGGER refuse BEFORE UPDATE ON PaysFile WHEN old.\"TRANSACTION\" = 2 AND old.SWITCH = 'D' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const ProgramResult r = run("Payment Summary -INB: Window", "press ?EXIT\nanswer \"Payment Summaries\" Ok\n");
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("icon=Exclamation"));
    EXPECT_THAT(r.output, HasSubstr("this is done the next time payment summaries are run"));
    EXPECT_THAT(pays(), ElementsAre("1|D|2024-07-02|2024-06-28", "2|D|2024-07-30|2024-07-26",
                                    "3|D|2024-07-31|2024-07-29"));  // none half done

    sql("DROP TRIGGER refuse");
    ASSERT_EQ(run("Payment Summary -INB: Window", "press ?EXIT\n").exitCode, 0);
    EXPECT_THAT(pays(), ElementsAre("1||2024-06-28|2024-07-02", "2||2024-07-26|2024-07-30",
                                    "3||2024-07-29|2024-07-31"));
}

TEST_F(PaymentSummaryProgram, DamagedDataIsReportedAndNoSummaryIsShown)
{
    std::string source = kSwapCompany;
    source.replace(source.find("DISABLEWIZZARDS=0"), 17, "DISABLEWIZZARDS=1");
    useCompany(source);
    ASSERT_EQ(runCompanySql(company(), "ALTER TABLE PayAllowance DROP COLUMN STPTYPE"), "");
    const ProgramResult r = run("Payment Summary -INB: Window", "answer \"Company Data Error\" Ok\n");
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("so no payment summary can be shown.|In " + company().string() + ", table PayAllowance:|"));
    EXPECT_THAT(r.output, Not(HasSubstr("WINDOW open name=\"P2\"")));
}

TEST_F(PaymentSummaryProgram, RescDetailsPrintGivesTheUndefinedProcedureMessage)
{
    std::string source = kSwapCompany;
    source.replace(source.find("DISABLEWIZZARDS=0"), 17, "DISABLEWIZZARDS=1");
    useCompany(source);
    const ProgramResult r = run("Payment Summary -RESC details",
                                "press ?PRINT\nanswer \"Procedure not defined\" Ok\npress ?PDF\npress ?EXIT\n");
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("text=\"The Procedure r_Resc has not been defined.\""));
    EXPECT_THAT(pdfFiles(), ElementsAre());
}

} // namespace
} // namespace kvt::testing

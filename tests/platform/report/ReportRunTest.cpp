// The record processor over a memory table, the progress window and the outputs of a report
// run, driven as a user would through the scripted UI.
#include "platform/engine/DataFile.h"
#include "platform/engine/Declaration.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/PrintSetup.h"
#include "platform/report/ReportRun.h"

#include "tests/platform/report/PdfReader.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <memory>
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include "platform/ini/SettingsFile.h"
#include "tests/fixtures/TempDir.h"

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace kvt::report {
namespace {

// Each F entry gives a field's name and type, then two more arguments used as they stand: NO is a
// LONG, NAME and DEPT are fixed-size STRINGs of 20 and 10.
#define KVT_FIELDS_Staff(F)         \
    F(NO, (LONG), 1, "")            \
    F(NAME, (STRING<20>), 1, "")    \
    F(DEPT, (STRING<10>), 1, "")

// Both keys allow duplicates. BY_NAME orders by NAME alone; BY_DEPT_NO orders by DEPT and then NO
// within a department, so all Admin records come before all Sales records.
#define KVT_KEYS_Staff(K)                                                      \
    K(BY_NAME, "STF:By_Name", kDuplicates, false, (ASC(NAME)))                 \
    K(BY_DEPT_NO, "STF:By_Dept_No", kDuplicates, false, (ASC(DEPT), ASC(NO)))

// StaffRecord is generated from the two lists; the tests reach its field and key descriptions
// through StaffRecord::layout().
KVT_RECORD(StaffRecord, KVT_FIELDS_Staff, KVT_KEYS_Staff)
KVT_RECORD_LAYOUT(StaffRecord, KVT_FIELDS_Staff, KVT_KEYS_Staff)

std::string trimmed(std::string s)
{
    // Only trailing blanks are dropped, and leading ones are kept, so a name read from a field
    // compares equal to the plain literals the expectations use.
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Each test gets four staff records in a memory table and an A4 layout whose single detail band
// prints the current record's name.
class ReportRunTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // A fresh temporary folder per test holds every PDF, pipe and settings file the tests
        // make; it is released only after the table is closed.
        temp_ = std::make_unique<kvt::TempDir>();
        dir_ = temp_->path();
        // The table must open and be emptied before records are added; an ASSERT here ends the
        // test before any case runs on a half-built table.
        ASSERT_EQ(file_.open(), 0);
        ASSERT_EQ(file_.empty(), 0);
        // The records are added in an order that matches neither key, so any order seen later
        // comes from the key: by name Adams, Brown, Nguyen, Wong; by department and number
        // Adams(2), Brown(4), Wong(1), Nguyen(3).
        const std::tuple<int, const char*, const char*> staff[] = {
            {1, "Wong", "Sales"}, {2, "Adams", "Admin"}, {3, "Nguyen", "Sales"}, {4, "Brown", "Admin"}};
        for (auto [no, name, dept] : staff) {
            // The record is cleared before each one is filled, as the range start in the key-range
            // case also does before setting DEPT.
            file_.clear();
            rec_.NO = no;
            rec_.NAME = name;
            rec_.DEPT = dept;
            ASSERT_EQ(file_.add(), 0);
        }
        // The band height is in the layout's own units; four bands of 400 fit on one page, as the
        // preview's pages=1 expects.
        layout_.addBand("detail", BandKind::Detail, 400);
        Control name;
        name.name = "?NAME";
        name.kind = ControlKind::Field;
        name.width = 3000;
        name.height = 200;
        name.x = 1000;
        // The lambda reads rec_ each time the control is printed, so every detail band shows the
        // record that is current at that moment, not a copy taken here.
        name.value = [this] { return trimmed(rec_.NAME.str()); };
        layout_.add(name);
    }
    void TearDown() override
    {
        file_.close();
        temp_.reset();
    }

    // The view reads the whole table in name order; the members left empty mean no filter and no
    // key range.
    View byName() { return View{&file_, file_.keyIndex(*rec_.layout().key("BY_NAME")), {}, {}, {}}; }

    FieldEquals equals(const char* field, std::string value)
    {
        // The value is captured by copy, so the bound text outlives the call that built the
        // filter.
        return FieldEquals{StaffRecord::layout().field(field), [value] { return value; }};
    }

    RunSettings toPdf(const std::string& name)
    {
        // The procedure name becomes the progress window's name in the UI log and the prefix of
        // the preview's settings section.
        RunSettings settings;
        settings.procedure = "StaffList";
        settings.pdf.title = "Staff";
        settings.toPdf = true;
        // The PDF lands in the test's folder; an empty name gives the folder itself, which one
        // test overrides.
        settings.pdfFile = (dir_ / name).string();
        return settings;
    }

    // Runs the report, printing the detail band once per record read; collects the names read.
    RunResult run(RunSettings settings, View view, std::vector<std::string>& read,
                  std::function<RecordProcessor::Step()> extra = {})
    {
        // A new Report is built from layout_ for every run, so bands printed in one run never
        // carry into the next.
        Report report(layout_);
        ReportRun reportRun(std::move(settings));
        // The callback runs once per record the view yields; the name is pushed before the extra
        // step, so a Stop still records the record it stopped at, and only records that were not
        // stopped print a band.
        return reportRun.run(report, std::move(view), [&] {
            read.push_back(trimmed(rec_.NAME.str()));
            if (extra && extra() == RecordProcessor::Step::Stop)
                return RecordProcessor::Step::Stop;
            report.printBand("detail");
            return RecordProcessor::Step::Next;
        });
    }

    // Members are built in the order they are declared: decl_ and rec_ must come before file_,
    // which is constructed from both.
    std::unique_ptr<kvt::TempDir> temp_;
    std::filesystem::path dir_;
    FileDecl decl_{"m_Staff", "STF", Driver::Memory, false, &StaffRecord::layout(), {}, nullptr, "m_Staff", true};
    StaffRecord rec_;
    DataFile file_{decl_, rec_};
    Layout layout_ = Layout::a4();
};

// Each case builds its view from the fixture, runs it into its own PDF, and checks the names read,
// the result, whether a file exists, and that the UI showed only the progress window.
TEST_F(ReportRunTest, TheViewReadsInKeyOrderThroughItsFilterAndRange)
{
    struct Case {
        const char* what;
        std::function<View(ReportRunTest&)> view;
        std::vector<std::string> expected;
        RunResult result;
    };
    // The quoted-text case binds text that looks like a query; since it only has to equal NAME,
    // nothing matches and the run ends NothingToPrint.
    const Case cases[] = {
        {"every record by name", [](ReportRunTest& t) { return t.byName(); },
         {"Adams", "Brown", "Nguyen", "Wong"}, RunResult::Completed},
        {"a number field equal to a bound text",
         [](ReportRunTest& t) { View v = t.byName(); v.filter = {t.equals("NO", "3")}; return v; },
         {"Nguyen"}, RunResult::Completed},
        {"a text field, trailing blanks not counting",
         [](ReportRunTest& t) { View v = t.byName(); v.filter = {t.equals("DEPT", "Admin   ")}; return v; },
         {"Adams", "Brown"}, RunResult::Completed},
        {"a bound value that is text, never part of a query",
         [](ReportRunTest& t) { View v = t.byName(); v.filter = {t.equals("NAME", "x' OR '1'='1")}; return v; },
         {}, RunResult::NothingToPrint},
        {"a key range from a start value while the value lasts",
         [](ReportRunTest& t) {
             // The range case reads through BY_DEPT_NO, so Sales comes in NO order: Wong(1) then
             // Nguyen(3).
             View v{&t.file_, t.file_.keyIndex(*StaffRecord::layout().key("BY_DEPT_NO")), {}, {}, {}};
             // The start value positions the key at the first Sales record; inRange ends the read
             // at the first record whose DEPT is no longer Sales.
             v.rangeStart = [&t] { t.file_.clear(); t.rec_.DEPT = "Sales"; };
             v.inRange = [&t] { return trimmed(t.rec_.DEPT.str()) == "Sales"; };
             return v;
         },
         {"Wong", "Nguyen"}, RunResult::Completed},
    };
    // An empty script means the session answers nothing, so any prompt the run raises would show
    // up in its failures.
    for (const Case& c : cases) {
        kvt::test::ScriptedSession session("");
        std::vector<std::string> read;
        // Each PDF is named after its case, so a file left by one case cannot satisfy the
        // existence check of another.
        const std::string pdf = std::string(c.what) + ".pdf";
        EXPECT_EQ(run(toPdf(pdf), c.view(*this), read), c.result) << c.what;
        EXPECT_EQ(read, c.expected) << c.what;
        // A PDF is expected only for Completed; the NothingToPrint case must leave no file.
        EXPECT_EQ(std::filesystem::exists(dir_ / pdf), c.result == RunResult::Completed) << c.what;
        EXPECT_TRUE(session.failures.empty()) << c.what << ": " << session.failures.front();
        EXPECT_EQ(session.ui.log(), (std::vector<std::string>{"WINDOW open name=\"StaffList\" title=\"Progress...\"",
                                                              "WINDOW close name=\"StaffList\""}))
            << c.what;
    }
}

// Three different ways of stopping a run are each checked against a PDF that already exists, and
// that file must keep its old content.
TEST_F(ReportRunTest, CancelOrTheReportsOwnStopEndsTheRunWithoutOutput)
{
    // The existing file holds the single word "older", and each cancelled run below names this
    // same file as its output.
    std::ofstream(dir_ / "older.pdf") << "older";
    {
        // The user's Cancel, as the script presses it in the window.
        kvt::test::ScriptedSession session("press ?PROGRESS:CANCEL\n");
        std::vector<std::string> read;
        EXPECT_EQ(run(toPdf("older.pdf"), byName(), read), RunResult::Cancelled);
        EXPECT_TRUE(read.empty());
        EXPECT_TRUE(session.failures.empty());
        EXPECT_TRUE(session.ui.finish());
    }
    {
        // A click on Cancel that arrives while records are being read.
        kvt::test::ScriptedSession session("");
        std::vector<std::string> read;
        // Clicking happens after Adams is pushed and before his band is printed; the step itself
        // returns Next, yet no second record is read, so the click is seen before the next read.
        auto clickCancel = [] {
            auto* active = WindowBase::active();
            active->findChild<QPushButton*>("?PROGRESS:CANCEL")->click();
            return RecordProcessor::Step::Next;
        };
        EXPECT_EQ(run(toPdf("older.pdf"), byName(), read, clickCancel), RunResult::Cancelled);
        EXPECT_EQ(read, (std::vector<std::string>{"Adams"}));
    }
    {
        // The report's own request to close, at the second record.
        kvt::test::ScriptedSession session("");
        std::vector<std::string> read;
        // read.back() is the name the run's callback has just pushed; Brown is second in name
        // order, so two names are read.
        auto stopAtBrown = [&] {
            return read.back() == "Brown" ? RecordProcessor::Step::Stop : RecordProcessor::Step::Next;
        };
        EXPECT_EQ(run(toPdf("older.pdf"), byName(), read, stopAtBrown), RunResult::Cancelled);
        EXPECT_EQ(read, (std::vector<std::string>{"Adams", "Brown"}));
    }
    // A stream read stops at whitespace, and "older" holds none, so the whole old content comes
    // back intact.
    std::ifstream older(dir_ / "older.pdf");
    std::string content;
    older >> content;
    EXPECT_EQ(content, "older");
}

// The run shows a preview instead of writing a PDF; only a Print whose print dialog is given a
// file name completes the run and makes a file.
TEST_F(ReportRunTest, ThePreviewPrintsOnlyWhenTheUserPrints)
{
    const std::string printed = (dir_ / "printer.pdf").string();
    struct Case {
        std::string script;
        RunResult result;
        bool printed;
    };
    const Case cases[] = {
        {"preview close\n", RunResult::NothingToPrint, false},
        {"preview print\nprint cancel\n", RunResult::NothingToPrint, false},
        {"preview print\nprint " + printed + "\n", RunResult::Completed, true},
    };
    for (const Case& c : cases) {
        // The printed file is removed before each case, so the existence check reflects only that
        // case.
        std::filesystem::remove(printed);
        kvt::test::ScriptedSession session(c.script);
        std::vector<std::string> read;
        RunSettings settings = toPdf("unused.pdf");
        // toPdf is switched off, so unused.pdf must never appear, whichever way the preview ends.
        settings.toPdf = false;
        EXPECT_EQ(run(settings, byName(), read), c.result) << c.script;
        EXPECT_TRUE(session.ui.finish()) << c.script;
        EXPECT_TRUE(session.failures.empty()) << c.script << session.failures.front();
        // The third log entry is the preview, reporting one page for the four records.
        EXPECT_EQ(session.ui.log().at(2), "PREVIEW name=\"StaffList\" pages=1") << c.script;
        EXPECT_EQ(std::filesystem::exists(printed), c.printed) << c.script;
        EXPECT_FALSE(std::filesystem::exists(dir_ / "unused.pdf"));
    }
    // After the loop the printed file is the last case's output, and its text must hold a name
    // from the report.
    EXPECT_NE(kvt::test::pdfText(printed).find("Nguyen"), std::string::npos);
}

TEST_F(ReportRunTest, APdfThatCannotBeWrittenIsReportedByName)
{
    // A folder named taken.pdf stands where the PDF should go, so opening it for writing fails.
    std::filesystem::create_directories(dir_ / "Out" / "taken.pdf");
    kvt::test::ScriptedSession session("answer \"PDF Error\" Ok\n");
    std::vector<std::string> read;
    // Named as the reports name their files, Windows-style and in any letter case: told as the
    // system names it.
    RunSettings settings = toPdf("");
    // The name uses backslashes and "OUT" while the folder on disk is "Out"; the message must show
    // the path as the system has it, dir_/Out/taken.pdf.
    settings.pdfFile = dir_.string() + "\\OUT\\taken.pdf";
    EXPECT_EQ(run(settings, byName(), read), RunResult::Failed);
    EXPECT_TRUE(session.ui.finish());
    // The first two entries are the progress window's open and close; the third is the error
    // message.
    const std::string& message = session.ui.log().at(2);
    EXPECT_EQ(message, "MESSAGE caption=\"PDF Error\" icon=Hand buttons=Ok text=\"The PDF file " +
                           (dir_ / "Out" / "taken.pdf").string() + " could not be written.|Cannot open: a folder stands at that name.\"");
}

// However many files of a run cannot be written, the user is told once, at the end: how many, the
// reason and the first names. The same reason three times in a row stops the writing, as the
// next file would meet it too; a file written between them breaks the row.
TEST_F(ReportRunTest, TheFilesACollectorCannotWriteAreToldOnceAtTheEnd)
{
    // A folder or a named pipe placed at a document's name makes that document fail, each with its
    // own reason.
    const auto folderAt = [&](const std::string& name) { std::filesystem::create_directories(dir_ / name); };
    const auto pipeAt = [&](const std::string& name) { ASSERT_EQ(::mkfifo((dir_ / name).c_str(), 0600), 0); };
    struct Case {
        const char* what;
        int documents;
        std::function<void(int, const std::string&)> block;  // what stands at document i's name
        // made counts runs started; the loop checks stopped() after every run, so a stop at the
        // fourth run leaves made at 4.
        int made;                                            // documents the loop made before it stopped
        std::string message;                                 // after "text=\""
    };
    const std::string folderReason = "Cannot open: a folder stands at that name.";
    const std::string pipeReason = "Cannot open: a pipe stands at that name.";
    // In the twenty-document case, documents 1 to 17 alternate between folder (odd) and pipe
    // (even) and 18 to 20 are written; only 15 names are listed, each with its reason, and the
    // remaining 2 are only counted.
    std::string seventeen = "17 PDF files could not be written and 3 were written.";
    for (int i = 1; i <= 15; ++i)
        seventeen += "|" + (dir_ / ("f" + std::to_string(i) + ".pdf")).string() + ": " + (i % 2 ? folderReason : pipeReason);
    seventeen += "|And 2 more, each listed on the error output.";
    // With groups of two, the first case writes f1, then fails f2 with the second group and f3 and
    // f4 with the third; that makes three in a row, so the loop stops with made at 4 and f5 is
    // never made.
    const Case cases[] = {
        {"the same failure three times in a row", 8,
         [&](int i, const std::string& name) { if (i >= 2 && i <= 4) folderAt(name); }, 4,
         "Writing the PDF files stopped: the same failure came 3 times in a row.|3 PDF files could not be written and 1 "
         "was written; the rest were not made.|" + folderReason + "|" + (dir_ / "f2.pdf").string() + "|" +
             (dir_ / "f3.pdf").string() + "|" + (dir_ / "f4.pdf").string()},
        {"the same failure three times with files written between", 7,
         [&](int i, const std::string& name) { if (i % 2 == 0) folderAt(name); }, 7,
         "3 PDF files could not be written and 4 were written.|" + folderReason + "|" + (dir_ / "f2.pdf").string() + "|" +
             (dir_ / "f4.pdf").string() + "|" + (dir_ / "f6.pdf").string()},
        {"different failures, never three alike in a row", 20,
         [&](int i, const std::string& name) {
             // Odd documents get a folder and even ones a pipe, so no two neighbouring failures
             // share a reason.
             if (i <= 17) i % 2 ? folderAt(name) : pipeAt(name);
         },
         20, seventeen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied and remade so no folder or pipe from an earlier case blocks a name
        // in this one.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        for (int i = 1; i <= c.documents; ++i) c.block(i, "f" + std::to_string(i) + ".pdf");
        kvt::test::ScriptedSession session("answer \"PDF Error\" Ok\n");
        int made = 0;
        {
            // The collector takes the runs' PDFs, and the AsQueued writing with 2 writes them in
            // groups of two, as the next test shows.
            PdfCollector collector(PdfCollector::Writing::AsQueued, 2);
            for (int i = 1; i <= c.documents && !collector.stopped(); ++i, ++made) {
                std::vector<std::string> read;
                run(toPdf("f" + std::to_string(i) + ".pdf"), byName(), read);
            }
            // finish is told whether the loop ended early, which is what adds "the rest were not
            // made" to the message.
            collector.finish(made < c.documents);
        }
        EXPECT_EQ(made, c.made);
        EXPECT_TRUE(session.ui.finish());
        std::vector<std::string> messages;
        for (const std::string& line : session.ui.log())
            if (line.rfind("MESSAGE ", 0) == 0) messages.push_back(line);
        // However many files failed, the log must hold exactly one message.
        ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(session.ui.log());
        EXPECT_EQ(messages[0], "MESSAGE caption=\"PDF Error\" icon=Hand buttons=Ok text=\"" + c.message + "\"");
        // The document after the last one made must not exist: the stop leaves later names
        // untouched.
        EXPECT_FALSE(std::filesystem::exists(dir_ / ("f" + std::to_string(c.made + 1) + ".pdf")));
    }
}

TEST_F(ReportRunTest, CollectedPdfsAreWrittenAsQueuedOrOnlyWhenAsked)
{
    std::filesystem::create_directories(dir_ / "taken.pdf");
    const std::vector<std::string> names = {"a.pdf", "taken.pdf", "c.pdf", "d.pdf", "e.pdf"};
    {
        // Written group by group, the last group when the collector finishes; the file that
        // cannot be written is told by name and the others are still written.
        kvt::test::ScriptedSession session("answer \"PDF Error\" Ok\n");
        {
            PdfCollector collector(PdfCollector::Writing::AsQueued, 2);
            for (const std::string& name : names) {
                std::vector<std::string> read;
                EXPECT_EQ(run(toPdf(name), byName(), read), RunResult::Completed) << name;
            }
            // All five runs are queued, including the one whose file cannot be written.
            EXPECT_EQ(collector.queued(), names.size());
            // With groups of two, a.pdf and taken.pdf form the first group and c.pdf and d.pdf the
            // second; e.pdf waits alone until finish.
            EXPECT_TRUE(std::filesystem::exists(dir_ / "c.pdf"));  // its group was full
            EXPECT_FALSE(std::filesystem::exists(dir_ / "e.pdf"));
            collector.finish();
            EXPECT_TRUE(std::filesystem::exists(dir_ / "e.pdf"));
        }
        EXPECT_TRUE(session.ui.finish());
        std::string messages;
        for (const std::string& line : session.ui.log())
            messages += line + "\n";
        EXPECT_NE(messages.find("MESSAGE caption=\"PDF Error\" icon=Hand"), std::string::npos) << messages;
        EXPECT_NE(messages.find((dir_ / "taken.pdf").string()), std::string::npos) << messages;
        for (const std::string& name : names)
            if (name != "taken.pdf") {
                // Each file that could be written holds the report's text, even after taken.pdf
                // failed in its group.
                EXPECT_NE(kvt::test::pdfText(dir_ / name).find("Nguyen"), std::string::npos) << name;
            }
    }
    // The written files are removed so the WhenAsked block starts with none of them; the taken.pdf
    // folder stays.
    for (const std::string& name : names)
        if (name != "taken.pdf")
            std::filesystem::remove(dir_ / name);
    {
        // Only the files asked for, even when the collector ends; outside a collector a run
        // writes its file itself again.
        kvt::test::ScriptedSession session("");
        {
            // With WhenAsked nothing is written by itself; write(1) asks for the second queued
            // document, c.pdf, counting from zero.
            PdfCollector collector(PdfCollector::Writing::WhenAsked, 2);
            for (const char* name : {"a.pdf", "c.pdf", "d.pdf"}) {
                std::vector<std::string> read;
                EXPECT_EQ(run(toPdf(name), byName(), read), RunResult::Completed) << name;
            }
            EXPECT_FALSE(std::filesystem::exists(dir_ / "a.pdf"));
            // Ending the collector writes nothing more, so a.pdf and d.pdf never appear.
            EXPECT_TRUE(collector.write(1));
        }
        EXPECT_TRUE(std::filesystem::exists(dir_ / "c.pdf"));
        EXPECT_FALSE(std::filesystem::exists(dir_ / "a.pdf"));
        EXPECT_FALSE(std::filesystem::exists(dir_ / "d.pdf"));
        std::vector<std::string> read;
        // Outside a collector the run writes e.pdf itself.
        EXPECT_EQ(run(toPdf("e.pdf"), byName(), read), RunResult::Completed);
        EXPECT_TRUE(std::filesystem::exists(dir_ / "e.pdf"));
        EXPECT_TRUE(session.ui.finish());
    }
}

TEST_F(ReportRunTest, RecordsThatCannotBeReadAreAFailureNotAnEmptyReport)
{
    // The run meets a closed table, so reading fails, the run ends Failed, and the script answers
    // the "Report Error" message.
    file_.close();
    kvt::test::ScriptedSession session("answer \"Report Error\" Ok\n");
    std::vector<std::string> read;
    EXPECT_EQ(run(toPdf("list.pdf"), byName(), read), RunResult::Failed);
    EXPECT_TRUE(session.ui.finish());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "list.pdf"));
    // The table is reopened so the second part can read it and TearDown can close it.
    ASSERT_EQ(file_.open(), 0);

    // A fault the record reader met and took for the end of the records, before the first one:
    // the job's own check says so, and nothing is written or told as an empty report.
    kvt::test::ScriptedSession quiet("");
    RunSettings settings = toPdf("empty.pdf");
    // The filter matches nobody, which alone would end NothingToPrint; readFailed reporting true
    // turns the same empty read into Failed, and the empty script means no message may appear.
    settings.readFailed = [] { return true; };
    View none = byName();
    none.filter = {equals("NAME", "nobody")};
    EXPECT_EQ(run(settings, none, read), RunResult::Failed);
    EXPECT_TRUE(quiet.ui.finish());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "empty.pdf"));
}

// The program's own UI service outside scripted runs: prompts that nobody answers fail the test.
class DesktopUi : public UiService {
protected:
    // Any message fails the test, since nobody is there to answer it; the file and folder dialogs
    // return no choice.
    int showMessage(std::string_view text, std::string_view, Icon, int, int) override
    {
        ADD_FAILURE() << "unexpected message " << text;
        return Button::Ok;
    }
    std::optional<std::string> showFolderDialog(std::string_view, std::string_view) override { return {}; }
    std::optional<std::string> showFileDialog(std::string_view, std::string_view, std::string_view, bool) override
    {
        return {};
    }
};

TEST_F(ReportRunTest, TheDesktopPreviewOpensMaximisedAtFullSizeAndKeepsItsPlace)
{
    DesktopUi desktop;
    // The override puts the desktop UI in place for this test's scope instead of the scripted one.
    UiOverride use(desktop);
    SettingsFile settings;
    settings.open((dir_ / "KVTAPP.INI").string());
    RunSettings runSettings = toPdf("unused.pdf");
    runSettings.toPdf = false;
    // The preview stores its size in this settings file, under a section named after the
    // procedure.
    runSettings.previewSettings = &settings;

    double zoom = 0;
    bool maximised = false;
    int inked = 0;
    // Looks at the window on top after every turn of the event loop until the preview is there,
    // then leaves it as the user would without printing.
    QTimer look;
    // A zero interval fires on each pass of the event loop, which keeps turning while the modal
    // preview blocks run().
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<PreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        look.stop();
        zoom = dialog->zoomFactor();
        maximised = dialog->windowState() & Qt::WindowMaximized;
        // The page shown is painted from the report's pages when it is exposed.
        const QImage page = dialog->findChild<QScrollArea*>()->widget()->grab().toImage();
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                inked += qGray(page.pixel(x, y)) < 128;
        // Rejecting leaves the preview without printing, so the run ends NothingToPrint.
        dialog->reject();
    });
    look.start();
    std::vector<std::string> read;
    EXPECT_EQ(run(runSettings, byName(), read), RunResult::NothingToPrint);
    EXPECT_TRUE(maximised);
    EXPECT_DOUBLE_EQ(zoom, 1.0);
    EXPECT_GT(inked, 0);
    // The width is stored once the preview closes, so the next preview can open in the same place.
    EXPECT_NE(settings.get("StaffList Preview", "Width"), "");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "unused.pdf"));
}

// The paper chosen in Print Setup is kept for the run: the preview's Print goes to the kept printer
// and prints on that paper, in the report's own orientation.
TEST_F(ReportRunTest, PrintSetupsPaperIsKeptAndThePreviewPrintsOnIt)
{
    // The kept printer is set to Letter first; the timer accepts the Page Setup dialog unchanged,
    // so Letter becomes the kept paper.
    QPrinter& kept = keptPrinter();
    kept.setPageSize(QPageSize(QPageSize::Letter));
    QTimer accept;
    accept.setInterval(0);
    QObject::connect(&accept, &QTimer::timeout, [&] {
        if (auto* setup = dynamic_cast<QPageSetupDialog*>(QApplication::activeModalWidget())) {
            accept.stop();
            setup->accept();
        }
    });
    accept.start();
    ASSERT_TRUE(printSetup(nullptr));
    ASSERT_TRUE(keptPaper().has_value());
    EXPECT_EQ(keptPaper()->id(), QPageSize::Letter);

    // The desktop preview prints to the kept printer, whose settings it keeps.
    DesktopUi desktop;
    UiOverride use(desktop);
    RunSettings runSettings = toPdf("unused.pdf");
    runSettings.toPdf = false;
    QPrinter* printedTo = nullptr;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (auto* dialog = dynamic_cast<PreviewDialog*>(QApplication::activeModalWidget())) {
            look.stop();
            // Only the printer's address is taken, to show the preview prints to the kept printer
            // and not to a new one.
            printedTo = &dialog->printer();
            dialog->reject();
        }
    });
    look.start();
    std::vector<std::string> read;
    EXPECT_EQ(run(runSettings, byName(), read), RunResult::NothingToPrint);
    EXPECT_EQ(printedTo, &kept);

    // A landscape report printed to a PDF printer must come out on Letter paper, taken from the
    // kept paper, in landscape, taken from the report.
    Layout landscape = Layout::a4(Unit::ThousandthInch, Orientation::Landscape);
    landscape.addBand("detail", BandKind::Detail, 400);
    Report report(landscape);
    report.printBand("detail");
    report.finish();
    QPrinter file(QPrinter::HighResolution);
    file.setOutputFormat(QPrinter::PdfFormat);
    file.setOutputFileName(QString::fromStdString((dir_ / "letter.pdf").string()));
    printPages(report, file);
    EXPECT_EQ(file.pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(file.pageLayout().orientation(), QPageLayout::Landscape);
    // The kept paper is set back to A4 for whatever runs after this test.
    keepPaper(QPageSize(QPageSize::A4));
}

} // namespace
} // namespace kvt::report

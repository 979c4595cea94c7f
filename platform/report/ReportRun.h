#pragma once
// The frame every printed document runs in: the progress window (made first, so the report's
// procedure name is on the error manager for the whole run), the record processor over the
// report's view, and the output: a PDF file, or the print preview and from there the printer.
//
// A run answers what it did, so a caller never attaches, names or announces a PDF file that was
// not written by this run:
//   Completed       the PDF file was written (while a PdfCollector gathers the run's PDF: its
//                   pages were queued for the file), or the pages were printed from the preview;
//   NothingToPrint  no record was read, no page was printed, or the preview was left without
//                   printing; no file was written and an older file of that name is untouched;
//   Cancelled       the run was cancelled while it read (Cancel or the close box of the progress
//                   window, the report's own request): nothing was written either, and a caller
//                   that would go on to another document for the same request stops;
//   Failed          the records could not be read or the PDF file could not be written (the
//                   user has been told, naming the file).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/report/PdfFile.h"
#include "platform/report/ProgressWindow.h"
#include "platform/report/RecordProcessor.h"
#include "platform/report/Report.h"

class QPrinter;

namespace kvt {
class SettingsFile;
}

namespace kvt::report {

enum class RunResult { Completed, NothingToPrint, Cancelled, Failed };

class PdfCollector;

struct RunSettings {
    std::string procedure;                 // "RW_2009": the progress window's and preview's name
    std::string progressTitle = "Progress...";
    PdfInfo pdf;
    bool toPdf = false;                    // chosen in advance: no preview
    std::string pdfFile;                   // the output file, a Windows-style path
    bool previewMaximised = true;
    SettingsFile* previewSettings = nullptr;  // where the preview keeps its settings
    // Called once every record has been read and before any output: a report that changed data
    // while it read saves its changes here. False makes the run Failed, with no output (the
    // report has told the user why).
    std::function<bool()> recordsDone;
    // Asked when a record could not be read, and again before recordsDone: true when the data
    // the report read hold a fault it has told the user about itself (the company's data have
    // their own message). The run is then Failed, with no output and no read error of its own.
    std::function<bool()> readFailed;
};

class ReportRun {
public:
    explicit ReportRun(RunSettings settings);
    ~ReportRun();

    ProgressWindow& progressWindow() { return *window_; }

    // Reads the view, handing each record to recordStep (which prints bands on report), then
    // produces the output. Runs once.
    RunResult run(Report& report, View view, std::function<RecordProcessor::Step()> recordStep);

private:
    RunResult writePdf(Report& report, const std::string& file);
    RunResult queuePdf(Report& report, PdfCollector& collector);
    RunResult preview(Report& report);

    RunSettings settings_;
    std::unique_ptr<ProgressWindow> window_;
};

// Gathers the PDFs of the runs made while it lives that write a file chosen in advance (toPdf),
// so that one run after another, one file each, has the fonts set up once per group of files
// (PdfBatch). Such a run answers Completed once its pages are queued; what becomes of its file:
//   AsQueued   each group is written as soon as it is full and the rest by finish() (or when the
//              collector ends), for a loop that does not look at the files it makes. The files
//              that cannot be written are told in one "PDF Error" message when it finishes: how
//              many, the reason, the first names (every one on the error output), however many
//              documents the run makes;
//   WhenAsked  a file is written only by write(number), so a loop that stops early leaves no
//              file for the documents it never reached. The caller tells the user of a file
//              that cannot be written (lastFailure() says why), together with its own failures.
// The same reason three times in a row (a full disk, a folder that refuses new files) stops the
// writing: stopped() then answers true, the loop making the documents stops, and nothing more
// is written.
class PdfCollector {
public:
    enum class Writing { AsQueued, WhenAsked };

    explicit PdfCollector(Writing writing, std::size_t groupSize = PdfBatch::kGroupSize);
    ~PdfCollector();
    PdfCollector(const PdfCollector&) = delete;
    PdfCollector& operator=(const PdfCollector&) = delete;

    // The number of documents queued so far; the next one queued takes this number.
    std::size_t queued() const { return batch_.queued(); }
    // Writes that document's file; true when written.
    bool write(std::size_t number);
    // Why the last file that could not be written was not.
    const std::string& lastFailure() const { return lastFailure_; }
    bool stopped() const { return stopped_; }
    // Writes every document queued and not written yet (none once stopped) and, AsQueued, tells
    // the files that could not be written; `moreToMake`: the loop stopped before its last
    // document. Once.
    void finish(bool moreToMake = false);

private:
    friend class ReportRun;
    static PdfCollector* current();
    void add(const Layout& layout, const Pages& pages, std::filesystem::path path, const std::string& file,
             const PdfInfo& info);
    void writeQueued();
    void failed(const std::string& file, const std::string& why);
    void tellFailures(bool moreToMake);

    struct Failure {
        std::string file;  // as the system names it
        std::string why;
    };

    Writing writing_;
    std::size_t groupSize_;
    PdfBatch batch_;
    // The file of each document not written yet, as the report named it.
    std::unordered_map<std::size_t, std::string> names_;
    std::size_t nextToWrite_ = 0;     // AsQueued: every document before it is written
    std::size_t written_ = 0;
    std::vector<Failure> failures_;
    std::string lastFailure_;
    int sameInARow_ = 0;
    bool stopped_ = false;
    bool finished_ = false;
    PdfCollector* outer_;
};

// Paints every page onto a printer.
void printPages(const Report& report, QPrinter& printer);

} // namespace kvt::report

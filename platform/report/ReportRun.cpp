/*
 * Runs a report's record walk, turns its outcome into a RunResult, and sends the pages to the
 * preview and printer, straight to a PDF file, or to the innermost live PdfCollector. Each
 * collector makes itself current when built and restores the one it replaced when destroyed, so
 * collectors nest like a stack and must end in reverse order. A collector queues documents in a
 * PdfBatch and writes them in groups or on request. Three identical failures in a row stop its
 * writing, and its failures are told in one message.
 */
#include "platform/report/ReportRun.h"

#include "platform/fs/Paths.h"
#include "platform/ini/SettingsFile.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/PrintSetup.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace kvt::report {
namespace {

// The innermost live collector, or null when none lives; ReportRun::run reads it to choose queuing
// over writing at once.
PdfCollector* currentCollector = nullptr;

// The same reason this many times in a row stops a collector's writing: the next file would meet
// it too.
constexpr int kSameFailuresToStop = 3;
// A box taller than the screen would hide its own OK button; the error output has every name.
constexpr std::size_t kNamesListed = 15;

// A file as the system names it, not in the Windows-style spelling the report was given.
std::string systemName(const std::string& file)
{
    // When mapPath gives no path, only the backslashes are turned into slashes, so "C:\out\a.pdf"
    // is shown as "C:/out/a.pdf".
    const std::filesystem::path mapped = mapPath(file);
    if (!mapped.empty()) return mapped.string();
    std::string name = file;
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

// A reason given in the middle of a sentence ("cannot write: No space left on device") as a line
// of its own.
std::string asSentence(const std::string& text)
{
    std::string line = sentence(text);
    if (!line.empty() && line.back() != '.') line += '.';
    return line;
}

void tellPdfError(const std::string& file, const std::string& why)
{
    // The '|' puts the reason on a line of its own under the file's name.
    tellFailure("The PDF file " + systemName(file) + " could not be written.|" + asSentence(why), "PDF Error");
}

std::string files(std::size_t n) { return std::to_string(n) + (n == 1 ? " PDF file" : " PDF files"); }
std::string were(std::size_t n) { return std::to_string(n) + (n == 1 ? " was" : " were"); }

QPageLayout printerPageLayout(const Layout& layout)
{
    const bool landscape = layout.orientation() == Orientation::Landscape;
    // The paper kept by the print setup, or A4 when none is kept, with no margins and the layout's
    // orientation.
    return QPageLayout(keptPaper().value_or(QPageSize(QPageSize::A4)),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

} // namespace

void printPages(const Report& report, QPrinter& printer)
{
    // Full-page painting puts the origin at the paper's edge, matching the margin-less page layout
    // set next.
    printer.setFullPage(true);
    printer.setPageLayout(printerPageLayout(report.layout()));
    QPainter painter(&printer);
    const double dpi = printer.resolution();
    for (int i = 0; i < report.pageCount(); ++i) {
        // A new page is started only between pages, so the print has no blank first page.
        if (i > 0)
            printer.newPage();
        paintPage(painter, report.layout(), report.pages()[static_cast<std::size_t>(i)], dpi, dpi);
    }
}

ReportRun::ReportRun(RunSettings settings)
    : settings_(std::move(settings)),
      window_(std::make_unique<ProgressWindow>(settings_.procedure, settings_.progressTitle))
{
}

ReportRun::~ReportRun() = default;

RunResult ReportRun::run(Report& report, View view, std::function<RecordProcessor::Step()> recordStep)
{
    window_->setUserString("");
    RecordProcessor processor(std::move(view), *window_, std::move(recordStep));
    const RecordProcessor::Outcome outcome = processor.run();
    if (outcome == RecordProcessor::Outcome::Failed) {
        // readFailed is asked first so the report's own message stands instead of the generic read
        // error.
        if (settings_.readFailed && settings_.readFailed()) return RunResult::Failed;
        tellFailure("The records of the report " + settings_.procedure + " could not be read.|" + processor.error(),
                    "Report Error");
        return RunResult::Failed;
    }
    // A record that could not be read may end the walk as the end of the table would, before
    // anything was printed: that is a failure, never an empty report.
    if (settings_.readFailed && settings_.readFailed()) return RunResult::Failed;
    if (outcome == RecordProcessor::Outcome::Cancelled)
        return RunResult::Cancelled;
    // Past Failed and Cancelled, any outcome other than Completed means there is nothing to print.
    if (outcome != RecordProcessor::Outcome::Completed)
        return RunResult::NothingToPrint;
    // A false answer here ends the run before finish(), so no closing bands are printed and no
    // output is made.
    if (settings_.recordsDone && !settings_.recordsDone())
        return RunResult::Failed;
    report.finish();
    // The page count is final only after finish() has printed the closing bands and the last
    // footer.
    if (report.pageCount() == 0)
        return RunResult::NothingToPrint;
    if (!settings_.toPdf)
        return preview(report);
    // A live collector takes precedence, and the run then answers Completed once its pages are
    // queued.
    if (PdfCollector* collector = PdfCollector::current())
        return queuePdf(report, *collector);
    return writePdf(report, settings_.pdfFile);
}

RunResult ReportRun::queuePdf(Report& report, PdfCollector& collector)
{
    const std::filesystem::path path = mapPath(settings_.pdfFile);
    // An empty mapped path is recorded as a collector failure, so it counts toward the same-reason
    // run that stops the writing.
    if (path.empty()) {
        collector.failed(settings_.pdfFile, "no file name was given");
        return RunResult::Failed;
    }
    collector.add(report.layout(), report.pages(), path, settings_.pdfFile, settings_.pdf);
    return RunResult::Completed;
}

RunResult ReportRun::writePdf(Report& report, const std::string& file)
{
    const std::filesystem::path path = mapPath(file);
    // writePdfFile answers an empty string on success and the reason otherwise.
    const std::string why =
        path.empty() ? std::string("no file name was given")
                     : writePdfFile(report.layout(), report.pages(), path, settings_.pdf);
    if (why.empty())
        return RunResult::Completed;
    tellPdfError(file, why);
    return RunResult::Failed;
}

RunResult ReportRun::preview(Report& report)
{
    const int pages = report.pageCount();
    const UiService::ReportPrompt previewAnswer = ui().previewPrompt(settings_.procedure, pages);
    // A scripted run shows no dialog: it answers two prompts and writes the PDF file the print
    // prompt names.
    if (previewAnswer.scripted) {
        if (!previewAnswer.accepted)
            return RunResult::NothingToPrint;
        // In a scripted run the printer is a PDF file the script names.
        const UiService::ReportPrompt printAnswer = ui().printPrompt(settings_.procedure, pages);
        if (!printAnswer.accepted)
            return RunResult::NothingToPrint;
        return writePdf(report, printAnswer.file);
    }

    QPrinter& printer = keptPrinter();
    printer.setDocName(QString::fromStdString(settings_.pdf.title));
    PreviewDialog dialog(report, printer);
    dialog.setObjectName(QString::fromStdString(settings_.procedure));
    // The preview keeps where the user last put it; it opens at full size (zoom 100).
    SettingsFile* settings = settings_.previewSettings;
    // Settings are used only while their file is open; the geometry is restored only when a Width
    // entry exists.
    if (settings && !settings->isOpen())
        settings = nullptr;
    const std::string section = settings_.procedure + " Preview";
    if (settings && !settings->get(section, "Width").empty()) {
        auto number = [&](const char* entry) { return std::atoi(settings->get(section, entry).c_str()); };
        // atoi gives 0 for a missing or non-numeric entry, so width and height are kept to at
        // least 200.
        dialog.setGeometry(number("XPos"), number("YPos"), std::max(200, number("Width")),
                           std::max(200, number("Height")));
    }
    if (settings_.previewMaximised)
        dialog.setWindowState(Qt::WindowMaximized);
    const bool printed = dialog.exec() == QDialog::Accepted;
    if (settings) {
        // normalGeometry keeps the unmaximised place, so a maximised preview still saves a size it
        // can reopen at.
        const QRect kept = dialog.normalGeometry();
        settings->put(section, "XPos", std::to_string(kept.x()));
        settings->put(section, "YPos", std::to_string(kept.y()));
        settings->put(section, "Width", std::to_string(kept.width()));
        settings->put(section, "Height", std::to_string(kept.height()));
    }
    return printed ? RunResult::Completed : RunResult::NothingToPrint;
}

PdfCollector::PdfCollector(Writing writing, std::size_t groupSize)
    : writing_(writing), groupSize_(groupSize), batch_(groupSize), outer_(currentCollector)
{
    currentCollector = this;
}

PdfCollector::~PdfCollector()
{
    // The outer collector is restored first; AsQueued then writes whatever is still queued and
    // tells its failures.
    currentCollector = outer_;
    if (writing_ == Writing::AsQueued) {
        try {
            finish();
        } catch (...) {
            // A message that cannot be shown while unwinding is no reason to end the program.
        }
    }
}

PdfCollector* PdfCollector::current() { return currentCollector; }

void PdfCollector::add(const Layout& layout, const Pages& pages, std::filesystem::path path,
                       const std::string& file, const PdfInfo& info)
{
    // batch_.add answers the document's number, and names_ keeps the report's spelling of its file
    // for messages.
    names_.emplace(batch_.add(layout, pages, std::move(path), info), file);
    // AsQueued writes a group once that many documents wait: with a group size of 10, the tenth
    // add past nextToWrite_ triggers writeQueued.
    if (writing_ == Writing::AsQueued && batch_.queued() - nextToWrite_ >= groupSize_)
        writeQueued();
}

bool PdfCollector::write(std::size_t number)
{
    std::string file;
    // The name is removed before the stopped check, so names_ does not keep entries for documents
    // skipped after stopping.
    if (const auto name = names_.find(number); name != names_.end()) {
        file = std::move(name->second);
        names_.erase(name);
    }
    // Once stopped, nothing is tried and no new failure is recorded.
    if (stopped_)
        return false;
    const std::string why = batch_.write(number);
    if (why.empty()) {
        ++written_;
        // A success breaks any run of equal failures.
        sameInARow_ = 0;
        return true;
    }
    failed(file, why);
    return false;
}

void PdfCollector::failed(const std::string& file, const std::string& why)
{
    noteRunFailure();
    const std::string shown = systemName(file);
    std::cerr << "kvtapp: PDF not written: " << shown << ": " << why << "\n";
    // Reasons "disk full", "disk full", "disk full" count 1, 2, 3 and stop the writing; a
    // different reason in between starts the count again at 1.
    sameInARow_ = why == lastFailure_ ? sameInARow_ + 1 : 1;
    lastFailure_ = why;
    if (sameInARow_ >= kSameFailuresToStop)
        stopped_ = true;
    failures_.push_back({shown, why});
}

void PdfCollector::writeQueued()
{
    // nextToWrite_ advances past documents already written through write(number) without writing
    // them again.
    while (nextToWrite_ < batch_.queued() && !stopped_) {
        const std::size_t number = nextToWrite_++;
        if (!batch_.written(number))
            write(number);
    }
}

void PdfCollector::finish(bool moreToMake)
{
    if (finished_)
        return;
    // Marking finished first makes a second call, including the destructor's, do nothing.
    finished_ = true;
    writeQueued();
    // WhenAsked leaves telling to the caller, which reads lastFailure().
    if (writing_ == Writing::AsQueued)
        tellFailures(moreToMake);
}

void PdfCollector::tellFailures(bool moreToMake)
{
    if (failures_.empty())
        return;
    // Made but never written once the writing stopped, or never made by the loop.
    const bool rest = moreToMake || written_ + failures_.size() < batch_.queued();
    // A single failure with nothing else missing gets the plain one-file message.
    if (failures_.size() == 1 && !rest) {
        ui().message("The PDF file " + failures_[0].file + " could not be written.|" + asSentence(failures_[0].why),
                     "PDF Error", Icon::Hand);
        return;
    }
    std::string text;
    if (stopped_)
        text = "Writing the PDF files stopped: the same failure came " + std::to_string(kSameFailuresToStop) +
               " times in a row.|";
    text += files(failures_.size()) + " could not be written and " + were(written_) + " written" +
            (rest ? "; the rest were not made." : ".");
    // A reason shared by all failures is told once, above bare names; otherwise each name carries
    // its own reason.
    const bool oneReason = std::all_of(failures_.begin(), failures_.end(),
                                       [&](const Failure& f) { return f.why == failures_[0].why; });
    if (oneReason)
        text += "|" + asSentence(failures_[0].why);
    // At most kNamesListed names go in the box; every one is already on the error output.
    for (std::size_t i = 0; i < failures_.size() && i < kNamesListed; ++i)
        text += "|" + failures_[i].file + (oneReason ? std::string() : ": " + asSentence(failures_[i].why));
    if (failures_.size() > kNamesListed)
        text += "|And " + std::to_string(failures_.size() - kNamesListed) + " more, each listed on the error output.";
    ui().message(text, "PDF Error", Icon::Hand);
}

} // namespace kvt::report

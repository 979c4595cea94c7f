/*
 * Lists the managed data files with a tag column and runs the chosen maintenance action on each
 * tagged file in turn. An action opens a modal progress window; each file's end posts the
 * next-file event, nextFile picks the next tagged row after position_, and actOn does the work and
 * updates that row, until no tagged row is left and the window closes. Fix goes through
 * repairDatabase and tells what the repair recovered, and at construction the window settles
 * repairs earlier runs left stopped. dataInDoubt_ gathers whether any repair left data in doubt,
 * and RuntimeFileManager returns its negation.
 */
#include "filemanager/RuntimeFileManager.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <set>

#include "data/Files.h"
#include "filemanager/DatabaseRepair.h"
#include "filemanager/FileMaintenance.h"
#include "filemanager/FileManagerProgress.h"
#include "filemanager/StoppedRepair.h"
#include "platform/fs/Paths.h"
#include "platform/text/FixedString.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"
#include "platform/upgrade/FileUpgradeKit.h"

namespace kvt {

namespace {

// The id of the user event posted after the first show; userEvent routes it to askAboutBadFile.
constexpr int kSetUpEvent = 2002;

// The tick of a tagged row, drawn here.
QIcon tickIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return QIcon(pixmap);
}

QIcon blankIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

struct ButtonRow {
    const char* name;
    const char* text;
    const char* tip;
    const char* action;  // nullptr for the buttons that run no action
};

// Buttons in column order; those with an action are enabled only while some row is tagged and each
// calls runAction with its name. Tag All, Untag All and Close run no action and are wired by name.
constexpr ButtonRow kButtons[] = {
    {"?TAGALL", "&Tag All", "Tag all the files", nullptr},
    {"?UNTAGALL", "&Untag All", "Untag all of the files", nullptr},
    {"?BUILD", "&Build", "Build the key files for the tagged data files", "Build"},
    {"?PACK", "&Pack", "Pack the tagged data files", "Pack"},
    {"?RELEASE", "&Release", "Release any held records in the tagged files", "Release"},
    {"?FIX", "&Fix", "Interface to TPSFix utility", "Fix"},
    {"?FRESHEN", "Fre&shen", "Copy the records into a new file", "Freshen"},
    {"?INFO", "&Info", "Get information about each file", "Info"},
    {"?CREATE", "&Create", "Create any non-existent files", "Create"},
    {"?DONE", "Cl&ose", "Close this window", nullptr},
};

std::string storageNameOf(const DataFile& file) { return std::string(rtrimBlanks(file.declaration().storageName())); }

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // Both paths are resolved as far as they exist, so two spellings of one file compare equal.
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

} // namespace

RuntimeFileManagerWindow::RuntimeFileManagerWindow() : WindowBase("RuntimeFileManager")
{
    setWindowTitle("Runtime File Manager");
    auto* layout = new QHBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setObjectName("?LISTQUEUE");
    list_->setRootIsDecorated(false);
    list_->setColumnCount(4);
    list_->setHeaderLabels({"", "File", "Records", "Disk name"});
    list_->setIconSize(QSize(16, 16));
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(0, 24);
    list_->setColumnWidth(1, 150);
    list_->setColumnWidth(2, 70);
    list_->setMinimumSize(560, 380);
    layout->addWidget(list_);
    auto* column = new QVBoxLayout;
    for (const ButtonRow& row : kButtons) {
        auto* button = new QPushButton(row.text, this);
        button->setObjectName(row.name);
        button->setToolTip(row.tip);
        button->setAutoDefault(false);
        column->addWidget(button);
        if (row.action) {
            actionButtons_.push_back(button);
            const std::string action = row.action;
            connect(button, &QPushButton::clicked, this, [this, action] { runAction(action); });
        }
        // A stretch goes in before Close, which sets it at the foot of the column.
        if (std::string(row.name) == "?DONE") {
            column->addStretch();
            column->addWidget(button);
            connect(button, &QPushButton::clicked, this, [this] { closeWindow(); });
        }
    }
    // These lookups find the buttons made in the loop above, so they must follow it.
    connect(findChild<QPushButton*>("?TAGALL"), &QPushButton::clicked, this, [this] { tagAll(true); });
    connect(findChild<QPushButton*>("?UNTAGALL"), &QPushButton::clicked, this, [this] { tagAll(false); });
    connect(list_, &QTreeWidget::activated, this, [this](const QModelIndex& index) { flip(index.row()); });
    layout->addLayout(column);
    // The list is filled first: setButtons and settleStoppedRepairs both walk rows_.
    fillList();
    setButtons();
    settleStoppedRepairs();
}

// A repair that was stopped leaves its work files (company data as SQL among them) beside the
// file, and may not have told what it recovered; both are settled at the next start.
void RuntimeFileManagerWindow::settleStoppedRepairs()
{
    // Several tables can share one database file, so each database path is settled once: insert
    // fails for a path already seen.
    std::set<std::string> done;
    for (const FileListRow& r : rows_) {
        DataFile* file = dataFile(r.fileName);
        const std::string name = file ? storageNameOf(*file) : std::string();
        if (name.empty() || !done.insert(databasePathOf(name)).second) continue;
        // A true answer marks this run's data in doubt, which RuntimeFileManager turns into false;
        // the leftovers are removed either way.
        if (tellStoppedRepairs(databasePathOf(name), diskNameOf(name))) dataInDoubt_ = true;
        removeRepairLeftovers(databasePathOf(name));
    }
}

void RuntimeFileManagerWindow::fillList()
{
    rows_.clear();
    list_->clear();
    for (const std::string& label : managedFileLabels()) {
        // The label is both the shown description and the name dataFile looks up; a label with no
        // data file gets no driver name.
        FileListRow row;
        row.fileDesc = label;
        row.fileName = label;
        if (DataFile* file = dataFile(label)) row.driver = driverNameOf(file->declaration());
        rows_.push_back(row);
        // The item must exist before showRow, which reaches it by its top-level index.
        list_->addTopLevelItem(new QTreeWidgetItem);
        showRow(int(rows_.size()) - 1);
    }
}

void RuntimeFileManagerWindow::showRow(int row)
{
    static const QIcon tick = tickIcon();
    // An untagged row shows an empty picture of the tick's size, so that tagging a row leaves
    // every row as tall as it was.
    static const QIcon untagged = blankIcon();
    const FileListRow& r = rows_[std::size_t(row)];
    QTreeWidgetItem* item = list_->topLevelItem(row);
    item->setIcon(0, r.tagged ? tick : untagged);
    item->setText(1, QString::fromStdString(r.fileDesc));
    item->setText(2, QString::fromStdString(r.records));
    item->setText(3, QString::fromStdString(r.diskName.substr(0, 144)));
}

void RuntimeFileManagerWindow::setButtons()
{
    bool any = false;
    for (const FileListRow& r : rows_) any = any || r.tagged;
    for (QPushButton* b : actionButtons_) b->setEnabled(any);
}

void RuntimeFileManagerWindow::flip(int row)
{
    // An index outside the list, such as the -1 row of an invalid model index, is ignored.
    if (row < 0 || row >= int(rows_.size())) return;
    rows_[std::size_t(row)].tagged = !rows_[std::size_t(row)].tagged;
    showRow(row);
    setButtons();
}

void RuntimeFileManagerWindow::tagAll(bool tagged)
{
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].tagged = tagged;
        showRow(int(i));
    }
    setButtons();
}

void RuntimeFileManagerWindow::showEvent(QShowEvent* event)
{
    WindowBase::showEvent(event);
    // The set-up runs once, through a posted event, so the bad-file question comes after the
    // window is on screen.
    if (setUpDone_) return;
    setUpDone_ = true;
    postUserEvent(kSetUpEvent);
}

void RuntimeFileManagerWindow::userEvent(int id)
{
    if (id == kSetUpEvent) {
        askAboutBadFile();
        return;
    }
    WindowBase::userEvent(id);
}

// The entry stays until the file is fixed or the user declines, so a start that ends before the
// repair asks again.
void RuntimeFileManagerWindow::askAboutBadFile()
{
    // Empty means no file is noted as bad; No clears the note, while Yes only tells the user how
    // to fix it.
    const std::string bad = recordedBadFile();
    if (bad.empty()) return;
    const int answer = ui().message("Warning : The program may have crashed attempting to open the file " + bad +
                                        ". Do you wish to have the program attempt " + "to fix the file ? ",
                                    "Warning", Icon::Information, Button::Yes | Button::No, Button::Yes);
    if (answer == Button::Yes)
        ui().message("Select the " + bad + " file from the list, and then click" + " on the FIX button.", "Information",
                     Icon::Information);
    else
        clearRecordedBadFile();
}

void RuntimeFileManagerWindow::runAction(const std::string& action)
{
    action_ = action;
    filesLeft_ = 0;
    for (const FileListRow& r : rows_) filesLeft_ += r.tagged ? 1 : 0;
    if (filesLeft_ == 0) return;
    cancelled_ = false;
    position_ = -1;
    // One more than the tagged files, because nextFile lowers the count before each pick and once
    // more when none is left: with 3 tagged files it starts at 4, shows 3 beside the first file
    // and 1 beside the last, and the call after drops it to 0 and closes.
    ++filesLeft_;
    percent_ = 0;
    step_.clear();
    currentFile_.clear();
    FileManagerProgress progress;
    // progress_ points at this local window only while runModal runs; handlers and actOn reach it
    // through the pointer, cleared once it closes.
    progress_ = &progress;
    // The start handler posts the first next-file event; after that each file's end posts the
    // next.
    progress.setStartHandler([this] { progress_->postNextFile(); });
    progress.setNextFileHandler([this] { nextFile(); });
    // The file at work stops at its next step and the manager goes on with the next tagged file
    // (which the file's own end already asks for).
    progress.setCancelHandler([this] { cancelled_ = true; });
    packed_.clear();
    unopened_.clear();
    progress.runModal();
    progress_ = nullptr;
    if (action_ == "Release")
        ui().message("Records are never held in these files, so there was nothing to release.", "Release",
                     Icon::Information);
}

void RuntimeFileManagerWindow::nextFile()
{
    if (!progress_ || progress_->state() != State::Open) return;
    progress_->show(currentFile_, step_, percent_, filesLeft_);
    --filesLeft_;
    // The search resumes at the row after the last one done, passing over untagged rows.
    int next = position_ + 1;
    while (next < int(rows_.size()) && !rows_[std::size_t(next)].tagged) ++next;
    if (next >= int(rows_.size())) {
        progress_->closeWindow();
        return;
    }
    position_ = next;
    currentFile_ = rows_[std::size_t(next)].fileDesc;
    step_.clear();
    progress_->show(currentFile_, step_, percent_, filesLeft_);
    actOn(next);
}

void RuntimeFileManagerWindow::actOn(int row)
{
    FileListRow& r = rows_[std::size_t(row)];
    DataFile* file = dataFile(r.fileName);
    if (!file) {
        progress_->postNextFile();
        return;
    }
    const OpenMode exclusive{OpenAccess::ReadWrite, OpenShare::DenyAll, true};
    // These need the database alone. Once one table's database fails to open exclusively, each
    // later table of it is passed over without another message.
    if (action_ == "Build" || action_ == "Pack" || action_ == "Release") {
        const std::string database = mapPath(splitTableAddress(file->declaration().storageName()).file).string();
        if (unopened_.count(database)) {
            progress_->postNextFile();
            return;
        }
        // The exclusive open only counts the records; it is closed before the build or pack
        // starts.
        const int rc = file->open(exclusive);
        // A missing file is passed over; any other failure goes to exclusiveAccessMessage, which
        // posts the next file itself, hence the return.
        if (rc == kFileNotFound) {
            progress_->postNextFile();
            return;
        }
        if (rc != kNoError) {
            unopened_.insert(database);
            exclusiveAccessMessage(*file, database);
            return;
        }
        r.records = std::to_string(file->records());
        file->close();
        if (action_ == "Build") {
            step_ = "Building File";
            std::string why;
            const int built = buildKeys(
                *file,
                [this](const std::string& key, int percent) {
                    step_ = "Key :" + key;
                    percent_ = percent;
                    progress_->show(currentFile_, step_, percent_, filesLeft_);
                    // A Cancel pressed since the last file's end stops this file's build only.
                    if (!cancelled_) return true;
                    cancelled_ = false;
                    return false;
                },
                why);
            // Only a file-system error is told; other results of buildKeys pass without a message.
            if (built == kFileSystemError)
                tellFailure("The keys of the file " + r.fileDesc + " could not be built: " + why +
                                ". Make sure there is free space on the disk and no one else is using the file, then try again.",
                            "Build", Icon::Information);
        } else if (action_ == "Pack") {
            step_ = "Packing File";
            progress_->show(currentFile_, step_, percent_, filesLeft_);
            std::string database, why;
            // packed_ is shared by every packFile call of the run, and the message names the
            // database as packFile left it.
            if (packFile(*file, packed_, database, why) != kNoError)
                tellFailure("The file " + database + " could not be packed: " + why +
                                ". None of its tables was packed. Make sure there is free space on the disk and no one "
                                "else is using the file, then try again.",
                            "Pack", Icon::Information);
        } else {
            // Release does no work beyond the record count; runAction tells the user after the
            // run.
            step_ = "No record is held";
        }
        showRow(row);
    } else if (action_ == "Fix") {
        // repair talks to the user itself and posts nothing; the post at the end moves on.
        if (!r.notFixable) repair(row, *file);
    } else if (action_ == "Freshen") {
        EngineError error;
        // A missing file is told in its row alone, as Info tells it.
        if (!r.notFreshenable && freshenFile(*file, error) != kNoError && error.code != kFileNotFound) {
            r.records = "?";
            r.diskName = "Error " + std::to_string(error.code) + " : " + error.text();
            showRow(row);
            tellFailure("The file " + r.fileDesc + " could not be freshened: " +
                            (error.fileError.empty() ? error.text() : error.fileError) + ".",
                        "Freshen", Icon::Information);
        } else {
            refreshRow(row, false);
        }
    } else {
        // Info and Create both refresh the row; only Create passes true for create.
        refreshRow(row, action_ == "Create");
    }
    // Every path not returning early ends by posting the next file, which keeps the run going.
    progress_->postNextFile();
}

void RuntimeFileManagerWindow::refreshRow(int row, bool create)
{
    FileListRow& r = rows_[std::size_t(row)];
    // The row's data file must resolve: actOn calls this only after dataFile returned it.
    RowFacts facts = kvt::refreshRow(*dataFile(r.fileName), create);
    r.records = facts.records;
    r.diskName = facts.diskName;
    showRow(row);
}

void RuntimeFileManagerWindow::exclusiveAccessMessage(DataFile& file, const std::string& database)
{
    // Said once for the database, which holds the other tagged tables too: its name ends the text.
    noteRunFailure();
    ui().message("This option requires exclusive file access.|Please ensure no other users are in the system. |An "
                 "error occured trying to open the file : Error " +
                     file.errorText() + "|" + database,
                 "File Access Error", Icon::Information);
    // The next file is posted here, so callers return without posting it again.
    progress_->postNextFile();
}

void RuntimeFileManagerWindow::repair(int row, DataFile& file)
{
    std::string name = storageNameOf(file);
    // A '!' marks a table inside a multi-table file; No is the default answer, and after Yes the
    // repair works on the whole disk file.
    if (name.find('!') != std::string::npos) {
        const int answer = ui().message("This is a multi-table TPS file. You can try using Fix, but the results are not "
                                        "guaranteed and could damage your file further.  Do you want to continue ? ",
                                        "Warning", Icon::Question, Button::Yes | Button::No, Button::No);
        if (answer != Button::Yes) return;
        name = diskNameOf(name);
    }
    // The file is closed first so no handle of it stays open across the repair.
    file.close();
    const std::string path = databasePathOf(name);
    RepairResult result = repairDatabase(path);
    const std::string bad = recordedBadFile();
    // recorded tells whether the file noted as bad is this one, compared through sameFile.
    const bool recorded = !bad.empty() && sameFile(databasePathOf(bad), path);
    if (result.healthy) {
        if (recorded) clearRecordedBadFile();
        ui().message("The file " + name + " passed SQLite's integrity check: it is not damaged and has been left as it was.",
                     "Information", Icon::Information);
        return;
    }
    if (!result.repaired) {
        tellFailure("The file " + name + " could not be repaired: " + result.why + ". It has been left as it was.",
                    "Error", Icon::Information);
        return;
    }
    // The outcome gives the damaged file's kept name alone, without its folder.
    const std::string outcome = repairOutcomeText(name, result.recovered, result.keptAs.filename().string());
    // The first callback echoes the outcome to standard error and shows it, as a warning that
    // marks data in doubt when the report is incomplete; the second clears the bad-file note when
    // it was this file's.
    closeRepair(
        result,
        [&] {
            echoToStandardError(outcome);
            if (result.recovered.complete()) {
                ui().message(outcome, "Information", Icon::Information);
            } else {
                dataInDoubt_ = true;
                ui().message(outcome, "Warning", Icon::Exclamation);
            }
        },
        [&] {
            if (recorded) clearRecordedBadFile();
        });
    (void)row;
}

bool RuntimeFileManager()
{
    RuntimeFileManagerWindow window;
    window.runModal();
    // False when any repair or stopped repair seen by this window left data in doubt.
    return !window.dataInDoubt();
}

} // namespace kvt

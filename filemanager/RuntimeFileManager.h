#pragma once
// The data-file manager: a list of the program's data files, tagging, and one maintenance action
// (Build, Pack, Release, Fix, Freshen, Info, Create) applied to every tagged file in turn behind
// a progress window. Start-up opens it when a data file was recorded as damaged, before the job.
#include <set>
#include <string>
#include <vector>

#include "platform/ui/WindowBase.h"

class QPushButton;
class QTreeWidget;

namespace kvt {

class DataFile;
class FileManagerProgress;

struct FileListRow {
    bool tagged = false;
    std::string fileDesc;   // the label, shown in column "File"
    std::string records = "?";
    std::string diskName;
    std::string fileName;   // the label, to find the file
    std::string oem;        // appended to nothing here; kept blank
    bool notFixable = false;
    bool notFreshenable = false;
    std::string driver;
};

class RuntimeFileManagerWindow : public WindowBase {
public:
    RuntimeFileManagerWindow();

    const std::vector<FileListRow>& rows() const { return rows_; }
    // Runs one action ("Build", "Pack", "Release", "Fix", "Freshen", "Info", "Create") over the
    // tagged rows; returns when the progress window has closed.
    void runAction(const std::string& action);
    // A Fix, or the settling of one that was stopped, left a file that lacks rows or holds rows
    // in doubt (the user has been told which).
    bool dataInDoubt() const { return dataInDoubt_; }

protected:
    void showEvent(QShowEvent* event) override;
    void userEvent(int id) override;

private:
    void fillList();
    void showRow(int row);
    void setButtons();
    void flip(int row);
    void tagAll(bool tagged);
    void askAboutBadFile();
    void settleStoppedRepairs();

    // The action loop, one file per next-file event.
    void nextFile();
    void actOn(int row);
    void refreshRow(int row, bool create);
    void exclusiveAccessMessage(DataFile& file, const std::string& database);
    void repair(int row, DataFile& file);

    std::vector<FileListRow> rows_;
    QTreeWidget* list_ = nullptr;
    std::vector<QPushButton*> actionButtons_;
    bool setUpDone_ = false;

    // Working values of a run.
    FileManagerProgress* progress_ = nullptr;
    std::string action_;
    std::string currentFile_;
    std::string step_;
    int percent_ = 0;
    int filesLeft_ = 0;
    int position_ = -1;
    bool cancelled_ = false;
    std::set<std::string> packed_;  // the databases this run of Pack has packed
    bool dataInDoubt_ = false;
    // The databases this run of an action could not open for itself alone: told once, and their
    // other tagged tables are passed over, as they would fail the same way after the same wait.
    std::set<std::string> unopened_;
};

// The manager, run modally. False when a file it repaired lacks rows or holds rows in doubt.
bool RuntimeFileManager();

} // namespace kvt

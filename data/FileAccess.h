#pragma once
// The access object of one data file on one thread: it counts the file's users, opens the file
// physically on its first real use (creating a missing table of the program's own when allowed,
// never one of the company's), fetches, inserts with silent validation and auto-numbering,
// deletes, checks fields and primes new records. Failures are shown through ProgramErrors (a
// company table that cannot be opened is left to the job's one data-fault message); results are
// the error manager's levels.
#include <string>
#include <vector>

#include "data/DictionaryTables.h"
#include "platform/engine/DataFile.h"

namespace kvt {

// OpenOnDemand's use types: 5 only initialises the object.
enum UseType : int { kUseInit = 5, kUseRead = 1, kUseOpen = 2, kUseWrite = 3 };

class FileAccess {
public:
    explicit FileAccess(DataFile& file);

    DataFile& file() const { return file_; }
    const FileDecl& declaration() const { return file_.declaration(); }
    const std::string& label() const { return file_.declaration().label; }
    int openCount() const { return openCount_; }
    bool initialised() const { return initialised_; }

    // A second declaration over the same table shares this object's file state for messages.
    void linkTo(FileAccess* primary) { linked_ = primary; }
    FileAccess* linked() const { return linked_; }

    int Open();
    int Close();
    int OpenOnDemand(int useType);

    int Next();
    int GetByKeyOrClear(int key);
    int Insert();
    int InsertQuietly();
    int Delete();
    int CheckField(int fieldIndex, bool report);
    void SetNewRecordDefaults();
    void BindFields();

    // Every field check of the record, report off: 0, or the level of the first failure.
    int ValidateRecord();

private:
    void initialise();
    int openPhysically();
    int insert(bool quiet);
    int report(int messageId, const std::string& message = {});
    // "Access Denied", once per database file in a run, naming the file.
    void reportAccessDenied();
    // The dictionary's checks of each field of this file, in the dictionary's order.
    const std::vector<std::vector<const FieldCheck*>>& checksByField();

    DataFile& file_;
    std::vector<std::vector<const FieldCheck*>> checksByField_;
    bool checksSorted_ = false;
    FileAccess* linked_ = nullptr;
    int openCount_ = 0;
    bool initialised_ = false;
    bool createWhenMissing_ = true;
    int lockRecover_ = 0;
    bool autoNumbers_ = false;
};

} // namespace kvt

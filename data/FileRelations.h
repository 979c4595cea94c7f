#pragma once
// The relation object of one data file on one thread: it opens the file together with the files
// related to it and keeps the update and delete rules of those relations. Rules that change or
// delete other records run in one transaction over the files involved.
#include <vector>

#include "data/DictionaryTables.h"
#include "data/FileAccess.h"

namespace kvt {

class FileRelations {
public:
    struct Relation {
        FileRelations* other = nullptr;
        const RelationDecl* decl = nullptr;
        bool toChild = false;  // this file is the parent; a link to a parent has no rules
    };

    explicit FileRelations(FileAccess& access) : access_(access) {}

    FileAccess& access() const { return access_; }
    void linkTo(FileRelations* primary) { linked_ = primary; }
    FileRelations* linked() const { return linked_; }

    void MarkOpenRelated() { openRelated_ = true; }
    bool openRelated() const { return openRelated_; }
    // Opens the file at once and counts its related files as open (all reachable ones when
    // marked); returns the access object's level.
    int Open();
    // Closes the file and the related files that the matching Open opened.
    int Close();

    // The parent record in the buffer is about to change from `before` (a copy of the stored
    // record): children follow (cascade), are cleared (clear) or stop the change (restrict).
    // Rewrites the parent itself as the last step.
    int Update(const void* before);
    // Deletes the current record of the file after applying the delete rules to its children.
    int Delete();

    const std::vector<Relation>& relations();

private:
    void declareRelations();
    void openNested(unsigned pass, std::vector<FileRelations*>& opened, bool related);
    int applyRules(const void* before, bool deleting, std::vector<DataFile*>& touched, bool check);
    FileRelations& self() { return linked_ ? *linked_ : *this; }

    FileAccess& access_;
    FileRelations* linked_ = nullptr;
    std::vector<Relation> relations_;
    bool declared_ = false;
    bool openRelated_ = false;
    unsigned stamp_ = 0;
    std::vector<std::vector<FileRelations*>> openedByOpen_;
};

} // namespace kvt

/*
 * Applies the dictionary's relations for one file. On first use it collects from relationTable
 * each relation where this file is parent or child and the other file has a relations object. Open
 * counts a user on this file and its related files, using a per-thread pass number so each file is
 * visited once, and records the set so the matching Close releases it. Update and Delete first run
 * the rules in a check pass that only looks for Restrict children, then run them for real inside a
 * transaction before writing or removing this file's record, rolling back on failure. A linked
 * object forwards these calls to its primary.
 */
#include "data/FileRelations.h"

#include <cstring>
#include <memory>

#include "data/Dictionary.h"
#include "platform/engine/FieldAccess.h"
#include "platform/engine/Transaction.h"
#include "platform/ui/ProgramErrors.h"
#include "platform/text/Text.h"

namespace kvt {

namespace {

unsigned& passCounter()
{
    // thread_local, so passes on different threads never share a number; each top-level Open takes
    // the next value.
    thread_local unsigned pass = 0;
    return pass;
}

bool sameValue(const FieldDecl& a, const void* ra, const FieldDecl& b, const void* rb)
{
    // Linked fields of different types (a LONG number against a decimal or a digit text) are
    // compared by value.
    const bool aText = a.type == FieldType::String, bText = b.type == FieldType::String;
    // Two text fields compare with trailing blanks dropped and case ignored, so "ab  " equals
    // "AB"; any other pair, such as a LONG against a digit text, compares as decimals.
    if (aText && bText) {
        std::string x = fieldText(a, ra), y = fieldText(b, rb);
        while (!x.empty() && x.back() == ' ') x.pop_back();
        while (!y.empty() && y.back() == ' ') y.pop_back();
        return equalIgnoringCase(x, y);
    }
    return fieldDecimal(a, ra) == fieldDecimal(b, rb);
}

void copyValue(const FieldDecl& from, const void* source, const FieldDecl& to, void* target)
{
    // The target's type decides: a text target gets the source as text, any other target gets it
    // as a decimal.
    if (to.type == FieldType::String) setFieldText(to, target, fieldText(from, source));
    else setFieldDecimal(to, target, fieldDecimal(from, source));
}

} // namespace

void FileRelations::declareRelations()
{
    // Built once per object; later calls reuse relations_.
    if (declared_) return;
    declared_ = true;
    const std::string& label = access_.label();
    for (const RelationDecl& r : relationTable()) {
        // Labels match exactly; a relation whose parent and child are both this file is entered
        // once, as parent.
        if (r.parent == label) {
            // A relation whose other file gives no relations object is left out.
            if (FileRelations* child = relationObject(r.child)) relations_.push_back({child, &r, true});
        } else if (r.child == label) {
            if (FileRelations* parent = relationObject(r.parent)) relations_.push_back({parent, &r, false});
        }
    }
}

const std::vector<FileRelations::Relation>& FileRelations::relations()
{
    declareRelations();
    return relations_;
}

int FileRelations::Open()
{
    if (linked_) return linked_->Open();
    // A fresh pass number stamps each file this Open reaches, so a cycle of relations stops at a
    // file already stamped.
    const unsigned pass = ++passCounter();
    std::vector<FileRelations*> opened;
    stamp_ = pass;
    access_.Open();
    // Only this file is opened on disk here; related files are just counted as users and open on
    // their own first read or write. The returned level is this file's alone.
    int level = access_.OpenOnDemand(kUseOpen);
    opened.push_back(this);
    for (const Relation& r : relations())
        if (r.other->stamp_ != pass) r.other->openNested(pass, opened, openRelated_);
    // Each Open pushes the set it counted, and Close pops the newest, so opens and closes must
    // nest.
    openedByOpen_.push_back(std::move(opened));
    return level;
}

void FileRelations::openNested(unsigned pass, std::vector<FileRelations*>& opened, bool related)
{
    stamp_ = pass;
    access_.Open();
    opened.push_back(this);
    if (!related) return;
    // Stays set on this object, so its own later Open walks transitively too.
    openRelated_ = true;
    for (const Relation& r : relations())
        if (r.other->stamp_ != pass) r.other->openNested(pass, opened, true);
}

int FileRelations::Close()
{
    if (linked_) return linked_->Close();
    // A Close with no recorded Open falls back to releasing one user of this file.
    if (openedByOpen_.empty()) return access_.Close();
    for (FileRelations* r : openedByOpen_.back()) r->access_.Close();
    openedByOpen_.pop_back();
    return 0;
}

int FileRelations::applyRules(const void* before, bool deleting, std::vector<DataFile*>& touched, bool check)
{
    DataFile& parent = access_.file();
    const RecordLayout& pl = parent.layout();
    for (const Relation& r : relations()) {
        // Only relations in which this file is the parent carry rules.
        if (!r.toChild) continue;
        const Rule rule = deleting ? r.decl->onDelete : r.decl->onUpdate;
        if (rule == Rule::None) continue;
        if (!deleting) {
            bool changed = false;
            for (const auto& [pf, cf] : r.decl->links)
                changed = changed || !sameValue(*pl.field(pf), before, *pl.field(pf), parent.record());
            // An update whose linked fields all still equal the old record touches no child.
            if (!changed) continue;
        }
        DataFile& child = r.other->access_.file();
        if (r.other->access_.OpenOnDemand(kUseWrite) != 0) return int(Level::Fatal);
        const RecordLayout& cl = child.layout();
        const int key = cl.keyIndex(r.decl->childKey);
        // Walk the children in the child key, from the parent's old value.
        std::vector<std::int64_t> children;
        // The child buffer is cleared and loaded with the parent's old linked values, then
        // positioned in the child key; the walk stops at the first record whose links differ, so
        // children are found only where that key groups them at that position. Positions are
        // gathered first because the writes below move the buffer.
        child.clear();
        for (const auto& [pf, cf] : r.decl->links) copyValue(*pl.field(pf), before, *cl.field(cf), child.record());
        for (int code = child.set(key); code == kNoError && child.next() == kNoError;) {
            bool match = true;
            for (const auto& [pf, cf] : r.decl->links)
                match = match && sameValue(*pl.field(pf), before, *cl.field(cf), child.record());
            if (!match) break;
            children.push_back(child.position());
        }
        if (children.empty()) continue;
        // A Restrict child ends the whole call with a message, in the check pass and the real pass
        // alike.
        if (rule == Rule::Restrict) {
            ProgramErrors.setFile(child.declaration().label);
            return ProgramErrors.throwMessage(deleting ? MessageId::RelationDeleteFailed : MessageId::RelationUpdateFailed);
        }
        // The check pass looks one level deep; a Restrict further down shows only in the real
        // pass, whose caller then rolls back.
        if (check) continue;
        touched.push_back(&child);
        for (std::int64_t pos : children) {
            if (child.getPosition(pos) != kNoError) return int(Level::Fatal);
            if (rule == Rule::Cascade && deleting) {
                // The child's own children follow first.
                std::vector<unsigned char> copy(child.layout().structSize);
                std::memcpy(copy.data(), child.record(), copy.size());
                if (int level = r.other->applyRules(copy.data(), true, touched, false)) return level;
                if (child.getPosition(pos) != kNoError || child.remove() != kNoError) return int(Level::Fatal);
                continue;
            }
            std::vector<unsigned char> copy(child.layout().structSize);
            std::memcpy(copy.data(), child.record(), copy.size());
            for (const auto& [pf, cf] : r.decl->links) {
                // Cascade copies the parent's new values into the link; Clear writes empty text to
                // each linked field.
                if (rule == Rule::Cascade) copyValue(*pl.field(pf), parent.record(), *cl.field(cf), child.record());
                else setFieldText(*cl.field(cf), child.record(), "");
            }
            // The child's own children are handled, with the copy as their old record, before the
            // child is written.
            if (int level = r.other->applyRules(copy.data(), false, touched, false)) return level;
            if (child.put() != kNoError) return int(Level::Fatal);
        }
    }
    return 0;
}

int FileRelations::Update(const void* before)
{
    if (linked_) return linked_->Update(before);
    std::vector<DataFile*> touched;
    if (int level = applyRules(before, false, touched, true)) return level;
    // The caller's new record is kept aside and restored before the write, because the rules pass
    // can move this file's buffer when relations lead back to this file.
    std::vector<unsigned char> wanted(access_.file().layout().structSize);
    std::memcpy(wanted.data(), access_.file().record(), wanted.size());
    // The transaction covers this file only; a failure to start it is shown as a cancelled
    // transaction.
    Transaction tx({&access_.file()});
    if (tx.errorCode()) {
        ProgramErrors.setFile(access_.label());
        return ProgramErrors.throwMessage(MessageId::TransactionCancelled);
    }
    // A failure in the real pass rolls back everything written so far.
    if (int level = applyRules(before, false, touched, false)) { tx.rollback(); return level; }
    std::memcpy(access_.file().record(), wanted.data(), wanted.size());
    if (access_.file().put() != kNoError) { tx.rollback(); return int(Level::Fatal); }
    // Any non-zero commit result is reported as Fatal.
    return tx.commit() == 0 ? 0 : int(Level::Fatal);
}

int FileRelations::Delete()
{
    if (linked_) return linked_->Delete();
    DataFile& file = access_.file();
    std::vector<unsigned char> current(file.layout().structSize);
    std::memcpy(current.data(), file.record(), current.size());
    // The record and its position are taken before the rules run, because cascades can reuse this
    // buffer; the position fetches the record again for removal.
    const std::int64_t position = file.position();
    std::vector<DataFile*> touched;
    if (int level = applyRules(current.data(), true, touched, true)) return level;
    Transaction tx({&file});
    if (tx.errorCode()) {
        ProgramErrors.setFile(access_.label());
        return ProgramErrors.throwMessage(MessageId::TransactionCancelled);
    }
    if (int level = applyRules(current.data(), true, touched, false)) { tx.rollback(); return level; }
    if (file.getPosition(position) != kNoError || file.remove() != kNoError) { tx.rollback(); return int(Level::Fatal); }
    return tx.commit() == 0 ? 0 : int(Level::Fatal);
}

} // namespace kvt

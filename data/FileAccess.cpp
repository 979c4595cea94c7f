/*
 * Keeps a user count for one data file and opens it on disk only when a read or write first needs
 * it. Open binds the fields and counts a user, Close closes the file when the last user leaves,
 * and each record method starts with OpenOnDemand and passes any non-zero level straight back.
 * Insert runs every dictionary check with reporting off, fills the auto-number field and retries
 * when that number is taken. The per-field check lists are built once and kept in checksByField_.
 * Failures are raised through ProgramErrors after its file and error details are set.
 */
#include "data/FileAccess.h"

#include <filesystem>
#include <mutex>
#include <set>

#include "data/BoundFields.h"
#include "platform/dates/Clock.h"
#include "platform/engine/FieldAccess.h"
#include "platform/fs/Paths.h"
#include "platform/ui/ProgramErrors.h"
#include "platform/text/Text.h"

namespace kvt {

namespace {

// Callers treat any non-zero level as a failure to pass on, so this success level is the one that
// tests false.
constexpr int kLevelOk = int(Level::Benign);
// Notify is the quiet "not done" level: end of file, a failed fetch, or a record that fails a
// check.
constexpr int kLevelNotify = int(Level::Notify);

} // namespace

// Holds a reference, so the DataFile must outlive this object; its declaration is first read by
// initialise, not here.
FileAccess::FileAccess(DataFile& file) : file_(file) {}

void FileAccess::initialise()
{
    // Runs once, on the first OpenOnDemand; later calls return here and keep the settings already
    // copied from the declaration.
    if (initialised_) return;
    initialised_ = true;
    createWhenMissing_ = declaration().createWhenMissing;
    lockRecover_ = 10;
    // autoNumbers_ ends true when any key of the layout is marked auto-number.
    for (const auto& key : declaration().layout->keys) autoNumbers_ = autoNumbers_ || key.autoNumber;
}

// Fills ProgramErrors with this file's label, the engine's error code and text and the file-level
// error before raising the message, so the box shows why the last call failed; returns the level
// the message yields.
int FileAccess::report(int messageId, const std::string& message)
{
    ProgramErrors.setFile(label());
    ProgramErrors.setError(file_.errorCode(), file_.errorText());
    ProgramErrors.setFileError(file_.lastError().fileErrorCode, file_.lastError().fileError);
    return ProgramErrors.throwMessage(MessageId(messageId), message);
}

void FileAccess::reportAccessDenied()
{
    // The tables of one database file share its permissions: the user hears of the file once,
    // by the name the system gives it, not once for each of its tables.
    static std::mutex toldMutex;
    static std::set<std::string> told;
    // Only the database-file part of the table address is kept, so two tables of one file give the
    // same name; the mapped path is shown when mapPath gives one, else the address as it stands.
    const std::string address = splitTableAddress(file_.name()).file;
    const std::filesystem::path mapped = mapPath(address);
    const std::string shown = mapped.empty() ? address : mapped.string();
    {
        const std::lock_guard lock(toldMutex);
        // The set is shared by every thread, hence the lock; insert fails for a name already told,
        // and that caller returns without a message.
        if (!told.insert(shown).second) return;
    }
    ProgramErrors.setFile(shown);
    ProgramErrors.setError(file_.errorCode(), file_.errorText());
    ProgramErrors.setFileError(file_.lastError().fileErrorCode, file_.lastError().fileError);
    ProgramErrors.throwMessage(MessageId::AccessDenied);
}

// Binds the fields on every call and only counts the user; the disk is not touched until a read or
// write.
int FileAccess::Open()
{
    BindFields();
    ++openCount_;
    return kLevelOk;
}

int FileAccess::Close()
{
    // A Close with no user left is ignored, so an extra Close never drives the count below zero.
    if (openCount_ == 0) return kLevelOk;
    if (--openCount_ == 0 && file_.isOpen()) file_.close();
    return kLevelOk;
}

int FileAccess::OpenOnDemand(int useType)
{
    initialise();
    // kUseInit stops after initialising, without looking at the user count.
    if (useType == kUseInit) return kLevelOk;
    // Reading or writing a file nobody has opened is reported rather than opened on demand.
    if (openCount_ == 0) return report(int(MessageId::UseClosedFile));
    if (file_.isOpen()) return kLevelOk;
    return openPhysically();
}

int FileAccess::openPhysically()
{
    const OpenMode readWrite{OpenAccess::ReadWrite, OpenShare::DenyNone};
    // The first try creates the table when allowed; a denied access gets one plain open, and a
    // second denial is reported once per database file and then falls back to a read-only open so
    // reads can still go on.
    int code = createWhenMissing_ ? file_.openCreating(readWrite) : file_.open(readWrite);
    if (code == kAccessDenied) code = file_.open(readWrite);  // the recover pass
    if (code == kAccessDenied) {
        reportAccessDenied();
        code = file_.open(OpenMode{OpenAccess::ReadOnly, OpenShare::DenyNone});
    }
    // Any other code from the last open attempt falls through to the failure branches below.
    if (code == kNoError) return kLevelOk;
    // The company's own tables are never created: a missing or unreadable one is a fault in the
    // company data, which the job reports once when it stops, instead of a box per file here.
    if (declaration().userData) return int(Level::Fatal);
    return report(int(MessageId::CreateFailed));
}

int FileAccess::Next()
{
    if (int level = OpenOnDemand(kUseRead)) return level;
    // Any code other than no-error or end-of-file comes back as Fatal, with no message.
    int code = file_.next();
    if (code == kNoError) return kLevelOk;
    // Running off the end is the normal way a read loop ends.
    return code == kRecordNotAvailable ? kLevelNotify : int(Level::Fatal);
}

int FileAccess::GetByKeyOrClear(int key)
{
    if (int level = OpenOnDemand(kUseRead)) return level;
    // Any failed get, not only a missing key, blanks the record buffer, so the caller sees empty
    // fields together with Notify.
    if (file_.get(key) == kNoError) return kLevelOk;
    file_.clear();
    return kLevelNotify;
}

int FileAccess::Delete()
{
    if (int level = OpenOnDemand(kUseWrite)) return level;
    // A failed remove is raised through report and returns that message's level.
    if (file_.remove() == kNoError) return kLevelOk;
    return report(int(MessageId::InsertFailed));
}

int FileAccess::CheckField(int fieldIndex, bool reportFailure)
{
    const RecordLayout& layout = *declaration().layout;
    // An index outside the layout has no checks and passes.
    if (fieldIndex < 0 || fieldIndex >= int(layout.fields.size())) return kLevelOk;
    const FieldDecl& field = layout.fields[std::size_t(fieldIndex)];
    // Checks run in dictionary order, and the first failing one ends the call.
    for (const FieldCheck* each : checksByField()[std::size_t(fieldIndex)]) {
        const FieldCheck& check = *each;
        bool ok;
        if (check.kind == CheckKind::Range) {
            // Decimals and text fields holding digits are compared as numbers.
            Decimal v = fieldDecimal(field, file_.record());
            // Bounds are inclusive and parsed from text on every call: with low "1" and high "12",
            // a value of 12 passes and 13 fails, raising FieldOutOfRange with the check's message.
            ok = Decimal::fromText(check.low) <= v && v <= Decimal::fromText(check.high);
        } else {
            std::string v = fieldText(field, file_.record());
            while (!v.empty() && v.back() == ' ') v.pop_back();
            // Trailing blanks are dropped before the match, which is exact in case: "ACT  "
            // matches "ACT" but not "act".
            ok = false;
            for (const auto& allowed : check.values) ok = ok || v == allowed;
        }
        if (ok) continue;
        // With reporting off a failure is only the Notify level, which ValidateRecord passes on.
        if (!reportFailure) return kLevelNotify;
        ProgramErrors.setFile(label());
        ProgramErrors.setField(check.description);
        return ProgramErrors.throwMessage(
            check.kind == CheckKind::Range ? MessageId::FieldOutOfRange : MessageId::FieldNotInList, check.message);
    }
    return kLevelOk;
}

const std::vector<std::vector<const FieldCheck*>>& FileAccess::checksByField()
{
    // Worked out once: a record is checked field by field on every insert.
    if (!checksSorted_) {
        const RecordLayout& layout = *declaration().layout;
        // One bucket per field index; a check joins when its file label matches exactly and its
        // field name matches without regard to case. The buckets hold pointers into the vector
        // fieldChecks() returns, so that vector must stay in place while this object lives.
        checksByField_.assign(layout.fields.size(), {});
        for (const FieldCheck& check : fieldChecks()) {
            if (check.file != label()) continue;
            for (std::size_t i = 0; i < layout.fields.size(); ++i)
                if (equalIgnoringCase(check.field, layout.fields[i].name)) checksByField_[i].push_back(&check);
        }
        checksSorted_ = true;
    }
    return checksByField_;
}

int FileAccess::ValidateRecord()
{
    const int count = int(declaration().layout->fields.size());
    // Every field in layout order, stopping at the first that fails.
    for (int i = 0; i < count; ++i)
        if (int level = CheckField(i, false)) return level;
    return kLevelOk;
}

int FileAccess::Insert() { return insert(false); }
int FileAccess::InsertQuietly() { return insert(true); }

int FileAccess::insert(bool quiet)
{
    if (int level = OpenOnDemand(kUseWrite)) return level;
    // A record that fails a check is simply not added: the caller learns it from the level.
    if (ValidateRecord() != kLevelOk) return kLevelNotify;

    const RecordLayout& layout = *declaration().layout;
    int autoKey = -1;
    // The last key in layout order that is marked auto-number and has components is the one
    // numbered; with none, autoKey stays -1 and the record is added as the caller left it.
    for (std::size_t k = 0; k < layout.keys.size(); ++k)
        if (layout.keys[k].autoNumber && !layout.keys[k].components.empty()) autoKey = int(k);

    // Up to three tries: when the add collides on the numbered key itself, for example because
    // another writer took that number, the next try draws a fresh one from nextAutoNumber.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (autoKey >= 0) {
            const KeyDecl& key = layout.keys[std::size_t(autoKey)];
            const FieldDecl* last = layout.field(key.components.back().field);
            // The number goes into the key's last component, so earlier components keep the values
            // the caller set.
            setFieldInteger(*last, file_.record(), file_.nextAutoNumber(autoKey));
        }
        int code = file_.add();
        if (code == kNoError) return kLevelOk;
        const bool numberTaken = code == kCreatesDuplicateKey && autoKey >= 0 &&
                                 file_.duplicateKey() == &layout.keys[std::size_t(autoKey)];
        if (numberTaken) continue;
        // InsertQuietly gives up here with Notify and no message on any other failure.
        if (quiet) return int(Level::Notify);
        if (code == kCreatesDuplicateKey) {
            const KeyDecl* dup = file_.duplicateKey();
            // A collision on another key names that key's description, or empty text when the file
            // cannot say which key it was.
            ProgramErrors.setKey(dup ? dup->description : std::string());
            return report(int(MessageId::DuplicateKey), dup ? dup->description : std::string());
        }
        return report(int(MessageId::InsertFailed));
    }
    // Reached only after three collisions in a row on the numbered key.
    return quiet ? int(Level::Notify) : report(int(MessageId::AutoIncrementFailed));
}

void FileAccess::SetNewRecordDefaults()
{
    const RecordLayout& layout = *declaration().layout;
    // Only defaults whose file label matches exactly are applied, in the table's order; a default
    // naming a field this layout lacks is skipped, and Today and TimeOfDay store the clock's
    // integer values.
    for (const FieldDefault& d : newRecordDefaults()) {
        if (d.file != label()) continue;
        const FieldDecl* field = layout.field(d.field);
        if (!field) continue;
        switch (d.kind) {
        case DefaultKind::Today: setFieldInteger(*field, file_.record(), dates::today()); break;
        case DefaultKind::TimeOfDay: setFieldInteger(*field, file_.record(), dates::timeOfDay()); break;
        case DefaultKind::Text: setFieldText(*field, file_.record(), d.text); break;
        }
    }
}

void FileAccess::BindFields()
{
    // Runs on each Open, so the record's fields are bound before any read or write.
    bindFileFields(file_);
}

} // namespace kvt

// Opening, creating and the error state of data files; unique keys; transactions.
#include "EngineFixture.h"

#include "platform/decimal/Decimal.h"
#include "platform/engine/Database.h"
#include "platform/engine/Transaction.h"

#include <fstream>
#include <functional>

namespace kvt::enginetest {
namespace {

// Checks for a table through a connection of its own, opened read-only, so the answer does not
// depend on the engine's state. A database that cannot be opened counts as having no table.
bool tableExists(const std::filesystem::path& db, const char* table)
{
    sqlite3* h = nullptr;
    // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed on this
    // path too; closing a null handle does nothing.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    // The name is bound with SQLITE_TRANSIENT, so SQLite takes its own copy. The table exists
    // exactly when the query yields one row.
    sqlite3_prepare_v2(h, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, table, -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    sqlite3_close(h);
    return found;
}

// The name joins a database path and a table with "\\!". When the database file is missing, all
// three ways of opening give kFileNotFound and no file is made, whatever the declaration allows.
TEST_F(EngineTest, MissingCompanyDatabaseIsFileNotFoundAndIsNeverCreated)
{
    std::string name = (folder / "NOPE.TPS").string() + "\\!People";
    PersonRecord rec;
    FileDecl decl = personDecl(&name);
    DataFile people(decl, rec);
    EXPECT_EQ(people.open(), kFileNotFound);
    EXPECT_EQ(people.openCreating(), kFileNotFound);
    EXPECT_EQ(people.create(), kFileNotFound);
    EXPECT_EQ(errorCode(), kFileNotFound);
    EXPECT_EQ(errorText(), "File Not Found");
    // The error file is the declared name as written, with its table part, not the path on disk.
    EXPECT_EQ(errorFile(), name);
    EXPECT_FALSE(std::filesystem::exists(folder / "NOPE.TPS"));
}

// With createWhenMissing off, both open and openCreating refuse and leave the database without the
// table. The declaration from personDecl allows creation, so the second file makes the table
// empty.
TEST_F(EngineTest, MissingTableIsCreatedEmptyOnlyWhenTheDeclarationAllowsIt)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    decl.createWhenMissing = false;
    DataFile people(decl, rec);
    EXPECT_EQ(people.open(), kFileNotFound);
    EXPECT_EQ(people.openCreating(), kFileNotFound);
    EXPECT_FALSE(tableExists(companyFile, "People"));

    FileDecl creating = personDecl(&peopleName);
    DataFile created(creating, rec);
    ASSERT_EQ(created.openCreating(), 0);
    EXPECT_TRUE(tableExists(companyFile, "People"));
    EXPECT_EQ(created.records(), 0);
}

// No "\\!" part, so the named file is a database of its own. Its path mixes both slash kinds and
// writes "data" for the "Data" folder, so it resolves only if separators and case are matched the
// Windows way.
TEST_F(EngineTest, SeparateFileIsADatabaseOfItsOwnWithATableNamedAfterTheLabel)
{
    // Written the Windows way, with a folder spelt in another case than on disk.
    std::filesystem::create_directories(folder / "Data");
    std::string name = folder.string() + "/data\\QPeople.TPS";
    PersonRecord rec;
    FileDecl decl = personDecl(&name);
    DataFile people(decl, rec);
    // A plain open never creates, so openCreating is the step that makes both the file and its
    // table.
    EXPECT_EQ(people.open(), kFileNotFound);
    ASSERT_EQ(people.openCreating(), 0);
    addPeople(people, rec, {{1, "One", "", "0", 0}});
    people.close();
    // The table inside QPeople.TPS is People, not the file's name.
    EXPECT_TRUE(tableExists(folder / "Data" / "QPeople.TPS", "People"));
}

// A file that exists but is not a database is refused with kInvalidDataFile and a non-empty
// fileError text.
TEST_F(EngineTest, AFileThatIsNoDatabaseIsAnInvalidDataFileAndStaysUntouched)
{
    std::filesystem::path other = folder / "OLD.TPS";
    { std::ofstream(other) << "not a database, whatever else it may be"; }
    std::string name = other.string() + "\\!People";
    PersonRecord rec;
    FileDecl decl = personDecl(&name);
    DataFile people(decl, rec);
    EXPECT_EQ(people.openCreating(), kInvalidDataFile);
    EXPECT_EQ(errorText(), "Invalid Data File");
    EXPECT_FALSE(fileError().empty());
    // 39 is the length of the text written above, so an unchanged size shows the file was neither
    // rewritten nor turned into a database.
    EXPECT_EQ(std::filesystem::file_size(other), 39u);
}

// A name of 200 blanks is treated as naming no file at all.
TEST_F(EngineTest, BlankStorageNameIsFileNotFound)
{
    std::string blank(200, ' ');
    PersonRecord rec;
    FileDecl decl = personDecl(&blank);
    DataFile people(decl, rec);
    EXPECT_EQ(people.openCreating(), kFileNotFound);
}

// The steps share one DataFile and run in order, each relying on the state left by the one before.
// "open again" needs the earlier open, and "add of a duplicate" re-adds the NO 9 record still in
// rec. After every step, the file's own code, the global code, the text and the error file must
// agree. A success must reset them to kNoError and an empty text.
TEST_F(EngineTest, ErrorCodesAndTextsOfTheStatements)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);

    struct Step {
        const char* what;
        std::function<int()> run;
        int code;
        const char* text;
    };
    // records() returns a count, so its step uses the comma operator to hand the file's error code
    // to the check instead.
    std::vector<Step> steps = {
        {"next on a closed file", [&] { return people.next(); }, kFileNotOpen, "File Not Open"},
        {"records on a closed file", [&] { return (people.records(), people.errorCode()); }, kFileNotOpen, "File Not Open"},
        {"open", [&] { return people.openCreating(); }, kNoError, ""},
        {"open again", [&] { return people.open(); }, kFileAlreadyOpen, "File Already Open"},
        {"next without a sequence", [&] { return people.next(); }, kRecordNotAvailable, "Record Not Available"},
        {"put without a current record", [&] { return people.put(); }, kRecordNotAvailable, "Record Not Available"},
        {"delete without a current record", [&] { return people.remove(); }, kRecordNotAvailable, "Record Not Available"},
        {"a key declared without components", [&] { return people.setStart(key("BY_SORTBY")); }, kKeyFileMustBeRebuilt, "Key File Must Be Rebuilt"},
        {"get of a missing record", [&] { people.clear(); rec.NO = 9; return people.get(key("BY_NO")); }, kRecordNotFound, "Record Not Found"},
        {"next past the end", [&] { people.setStart(key("BY_NO")); return people.next(); }, kRecordNotAvailable, "Record Not Available"},
        {"add", [&] { people.clear(); rec.NO = 9; return people.add(); }, kNoError, ""},
        {"add of a duplicate", [&] { return people.add(); }, kCreatesDuplicateKey, "Creates Duplicate Key"},
        {"close", [&] { return people.close(); }, kNoError, ""},
        {"open read-only", [&] { return people.open({OpenAccess::ReadOnly, OpenShare::DenyNone}); }, kNoError, ""},
        {"add to a read-only file", [&] { rec.NO = 10; return people.add(); }, kAccessDenied, "Access Denied"},
        {"empty a read-only file", [&] { return people.empty(); }, kAccessDenied, "Access Denied"},
    };
    // Reordering or inserting steps changes what later steps find, for example whether a current
    // record exists or the file is read-only.
    for (const Step& s : steps) {
        EXPECT_EQ(s.run(), s.code) << s.what;
        EXPECT_EQ(people.errorCode(), s.code) << s.what;
        EXPECT_EQ(errorCode(), s.code) << s.what;
        EXPECT_EQ(errorText(), s.text) << s.what;
        EXPECT_EQ(errorFile(), peopleName) << s.what;
    }
    // Only the record with NO 9 was added, since the read-only add and empty were refused;
    // records() works on the file reopened read-only.
    EXPECT_EQ(people.records(), 1);
}

// The Codes declaration has a unique key that ignores case and trailing blanks, so "ABC  "
// collides with "abc". The refused add names the key through duplicateKey(). Blank codes may
// repeat because the key is optional, leaving four records.
TEST_F(EngineTest, UniqueKeysRefuseDuplicatesWithoutRegardToCaseAndOptionalOnesAllowBlanks)
{
    CodeRecord rec;
    std::string name = companyFile.string() + "\\!Codes";
    FileDecl decl = codeDecl(&name);
    DataFile codes(decl, rec);
    ASSERT_EQ(codes.openCreating(), 0);

    auto add = [&](const char* code, const char* label) {
        codes.clear();
        rec.CODE = code;
        rec.LABEL = label;
        return codes.add();
    };
    ASSERT_EQ(add("abc", "first"), 0);
    EXPECT_EQ(add("ABC  ", "second"), kCreatesDuplicateKey);
    ASSERT_NE(codes.duplicateKey(), nullptr);
    EXPECT_EQ(codes.duplicateKey()->description, "COD:By_Code");
    ASSERT_EQ(add("", "blank one"), 0);
    ASSERT_EQ(add("", "blank two"), 0);
    ASSERT_EQ(add("xyz", "third"), 0);
    EXPECT_EQ(codes.records(), 4);

    // A rewrite may keep its own value but not take another record's.
    rec.LABEL = "third, renamed";
    // The current record is "xyz" from the last add; rewriting it with its own code is allowed.
    EXPECT_EQ(codes.put(), 0);
    rec.CODE = "Abc";
    // "Abc" matches the first record's "abc" without regard to case, so the rewrite is refused.
    EXPECT_EQ(codes.put(), kCreatesDuplicateKey);
    codes.clear();
    rec.CODE = "XYZ";
    // Key 0 finds "xyz" from "XYZ", and the label from the first put shows that the refused put
    // left the record as it was.
    ASSERT_EQ(codes.get(0), 0);
    EXPECT_EQ(rec.LABEL, "third, renamed");
}

// A Transaction over both files is rolled back when destroyed uncommitted, undoing the adds in
// both, and commit() keeps the adds in both.
TEST_F(EngineTest, TransactionOverSeveralFilesCommitsAllOrNothing)
{
    PersonRecord person;
    CodeRecord code;
    std::string codesName = companyFile.string() + "\\!Codes";
    FileDecl pdecl = personDecl(&peopleName);
    FileDecl cdecl = codeDecl(&codesName);
    DataFile people(pdecl, person);
    DataFile codes(cdecl, code);
    ASSERT_EQ(people.openCreating(), 0);
    ASSERT_EQ(codes.openCreating(), 0);

    {
        Transaction t({&people, &codes});
        ASSERT_EQ(t.errorCode(), 0);
        addPeople(people, person, {{1, "A", "", "0", 0}});
        code.CODE = "a";
        ASSERT_EQ(codes.add(), 0);
        // Destroyed without commit.
    }
    EXPECT_EQ(people.records(), 0);
    EXPECT_EQ(codes.records(), 0);

    {
        Transaction t({&people, &codes});
        addPeople(people, person, {{2, "B", "", "0", 0}});
        // code still holds "a", because the first block's add was undone rather than kept.
        ASSERT_EQ(codes.add(), 0);
        EXPECT_EQ(t.commit(), 0);
    }
    EXPECT_EQ(people.records(), 1);
    EXPECT_EQ(codes.records(), 1);

    // A file never opened makes the Transaction refuse at construction with kFileNotOpen and stay
    // inactive.
    DataFile closed(pdecl, person);
    Transaction refused({&people, &closed});
    EXPECT_EQ(refused.errorCode(), kFileNotOpen);
    EXPECT_FALSE(refused.active());
}

// After stream(), adds are batched and stay unseen by another connection until flush(). close()
// also writes the pending batch.
TEST_F(EngineTest, BatchWritesBecomeVisibleToOtherConnectionsAtFlushOrClose)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    // A separate read-only connection counts the rows; it gives -1 when the query yields no row.
    auto countElsewhere = [&] {
        sqlite3* h = nullptr;
        sqlite3_open_v2(companyFile.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT count(*) FROM People", -1, &st, nullptr);
        int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(h);
        return n;
    };
    ASSERT_EQ(people.stream(), 0);
    addPeople(people, rec, {{1, "", "", "0", 0}, {2, "", "", "0", 0}});
    EXPECT_EQ(countElsewhere(), 0);
    ASSERT_EQ(people.flush(), 0);
    EXPECT_EQ(countElsewhere(), 2);

    ASSERT_EQ(people.stream(), 0);
    addPeople(people, rec, {{3, "", "", "0", 0}});
    ASSERT_EQ(people.close(), 0);
    EXPECT_EQ(countElsewhere(), 3);
}

// A snapshot reads the file in one read transaction, but a write made while it lives is committed
// where it is made, and nothing stays held once it ends.
TEST_F(EngineTest, WritesDuringAReadSnapshotAreCommittedAtOnce)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    addPeople(people, rec, {{1, "A", "", "0", 0}, {2, "B", "", "0", 0}});
    auto surnamesElsewhere = [&] {
        sqlite3* h = nullptr;
        sqlite3_open_v2(companyFile.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT group_concat(SURNAME, '') FROM (SELECT SURNAME FROM People ORDER BY NO)", -1, &st, nullptr);
        std::string text = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)
                               ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                               : "";
        sqlite3_finalize(st);
        sqlite3_close(h);
        return text;
    };
    // Each call repositions with setStart, so every read walks the file from its start.
    auto nos = [&] {
        EXPECT_EQ(people.setStart(key("BY_NO")), 0);
        return readNos(people, rec);
    };
    {
        const ReadSnapshot snapshot;
        EXPECT_EQ(nos(), (std::vector<int>{1, 2}));
        rec.NO = 1;
        ASSERT_EQ(people.get(key("BY_NO")), 0);
        rec.SURNAME = "Changed";
        ASSERT_EQ(people.put(), 0);
        // A put made inside the snapshot is already committed: a second connection sees it before
        // the snapshot ends.
        EXPECT_EQ(surnamesElsewhere(), "ChangedB");
        EXPECT_EQ(nos(), (std::vector<int>{1, 2}));
        addPeople(people, rec, {{3, "C", "", "0", 0}});
        EXPECT_EQ(surnamesElsewhere(), "ChangedBC");
        // Reads inside the snapshot also see this file's own add of NO 3.
        EXPECT_EQ(nos(), (std::vector<int>{1, 2, 3}));
    }
    // Another program can write again: no read transaction was left open.
    sql("INSERT INTO People (NO, SURNAME) VALUES (4, 'D')");
    // The insert by another connection succeeded after the snapshot ended, and a new read sees it.
    EXPECT_EQ(nos(), (std::vector<int>{1, 2, 3, 4}));
}

// nextAutoNumber gives 1 on an empty file and otherwise one more than the highest last component.
// Along BY_NO the highest of 5, 9 and 2 gives 10. Along BY_DEPT_NO, DEPT "b" matches "B" without
// regard to case, whose highest NO is 2, giving 3. "C" has no records, giving 1.
TEST_F(EngineTest, AutoNumberIsOneMoreThanTheHighestUnderTheLeadingComponents)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    people.clear();
    EXPECT_EQ(people.nextAutoNumber(key("BY_NO")), 1);
    addPeople(people, rec, {{5, "", "A", "0", 0}, {9, "", "A", "0", 0}, {2, "", "B", "0", 0}});
    EXPECT_EQ(people.nextAutoNumber(key("BY_NO")), 10);
    people.clear();
    rec.DEPT = "b";
    EXPECT_EQ(people.nextAutoNumber(key("BY_DEPT_NO")), 3);
    rec.DEPT = "C";
    EXPECT_EQ(people.nextAutoNumber(key("BY_DEPT_NO")), 1);
}

// After empty() the count is 0 and a fresh sequence has no first record.
TEST_F(EngineTest, EmptyRemovesEveryRecord)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    addPeople(people, rec, {{1, "", "", "0", 0}, {2, "", "", "0", 0}});
    ASSERT_EQ(people.empty(), 0);
    EXPECT_EQ(people.records(), 0);
    ASSERT_EQ(people.setStart(key("BY_NO")), 0);
    EXPECT_EQ(people.next(), kRecordNotAvailable);
}

} // namespace
} // namespace kvt::enginetest

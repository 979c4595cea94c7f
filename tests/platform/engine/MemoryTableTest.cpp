// Memory tables: the same statements, with one copy per thread where declared so.
#include "EngineFixture.h"

#include <limits>
#include <thread>

#include "platform/decimal/Decimal.h"
#include "platform/engine/FieldAccess.h"

namespace kvt::enginetest {
namespace {

FileDecl memoryDecl(bool perThread)
{
    return FileDecl{"m_People", "MPER", Driver::Memory, perThread, &PersonRecord::layout(), {}, nullptr,
                    perThread ? "m_PeoplePerThread" : "m_PeopleShared", true};
}

// Opens the memory table on the calling thread, adds the given people and answers how many
// records that thread's copy then holds.
std::int64_t addOnThisThread(const FileDecl& decl, std::vector<int> nos)
{
    PersonRecord rec;
    DataFile file(decl, rec);
    if (file.open() != 0) return -1;
    for (int no : nos) {
        file.clear();
        rec.NO = no;
        if (file.add() != 0) return -1;
    }
    return file.records();
}

int addPerson(DataFile& file, PersonRecord& rec, int no, const char* dept, const char* surname = "")
{
    file.clear();
    rec.NO = no;
    rec.DEPT = dept;
    rec.SURNAME = surname;
    return file.add();
}

TEST(MemoryTable, PerThreadTablesAreOneCopyPerThread)
{
    FileDecl decl = memoryDecl(true);
    EXPECT_EQ(addOnThisThread(decl, {1, 2, 3}), 3);
    std::int64_t other = -1;
    std::thread([&] { other = addOnThisThread(decl, {1}); }).join();
    EXPECT_EQ(other, 1) << "a new thread starts with an empty copy, and the same key value is no duplicate there";
    EXPECT_EQ(addOnThisThread(decl, {}), 3) << "this thread's copy kept its records while closed";
}

TEST(MemoryTable, SharedTablesAreOneCopyForAllThreads)
{
    FileDecl decl = memoryDecl(false);
    PersonRecord rec;
    DataFile file(decl, rec);
    ASSERT_EQ(file.open(), 0);
    ASSERT_EQ(file.empty(), 0);
    EXPECT_EQ(addOnThisThread(decl, {1, 2}), 2);
    std::int64_t other = -1;
    std::thread([&] { other = addOnThisThread(decl, {3}); }).join();
    EXPECT_EQ(other, 3);
    ASSERT_EQ(file.setStart(key("BY_NO")), 0);
    std::vector<int> nos;
    while (file.next() == 0) nos.push_back(rec.NO);
    EXPECT_EQ(nos, (std::vector<int>{1, 2, 3}));
    rec.NO = 2;
    EXPECT_EQ(file.add(), kCreatesDuplicateKey);
}

// A record added after the last record was deleted takes a number of its own, not the deleted
// one's: a walk that had read the deleted record goes on to it.
TEST(MemoryTable, ARecordAddedAfterTheLastWasDeletedIsReadByTheWalkPastIt)
{
    for (bool perThread : {false, true}) {
        SCOPED_TRACE(perThread ? "per thread" : "shared");
        FileDecl decl = memoryDecl(perThread);
        decl.constantName = perThread ? "m_RenumberPerThread" : "m_RenumberShared";
        PersonRecord rec;
        DataFile file(decl, rec);
        ASSERT_EQ(file.open(), 0);
        auto add = [&](int no) { return addPerson(file, rec, no, "Sales"); };
        ASSERT_EQ(add(1), 0);
        ASSERT_EQ(add(2), 0);
        ASSERT_EQ(file.setStart(key("BY_DEPT")), 0);
        ASSERT_EQ(file.next(), 0);
        ASSERT_EQ(file.next(), 0);
        ASSERT_EQ(rec.NO, 2);
        ASSERT_EQ(file.remove(), 0);
        ASSERT_EQ(add(3), 0);
        ASSERT_EQ(file.next(), 0);
        EXPECT_EQ(rec.NO, 3);
        EXPECT_EQ(file.next(), kRecordNotAvailable);
    }
}

// The indexes SQLite holds for a table, with their definitions.
std::vector<std::string> indexesOf(Database& db, const std::string& table)
{
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.handle(), "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 ORDER BY name",
                           -1, &st, nullptr) != SQLITE_OK)
        return {"cannot be listed: " + db.lastMessage()};
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char* sql = sqlite3_column_text(st, 0)) out.emplace_back(reinterpret_cast<const char*>(sql));
    sqlite3_finalize(st);
    return out;
}

// A bulk load leaves the indexes of keys with duplicates to be made when the table is first read
// along a key: walks along them then read what they read after adds one by one, and every index
// the table had is there again (a table without them is read by a scan of every record per
// lookup); a unique key refuses a duplicate all along, and a load that is closed instead of
// flushed is kept whole.
TEST(MemoryTable, ABulkLoadReadsAlongEveryKeyAsAddsOneByOne)
{
    for (bool closeInstead : {false, true}) {
        SCOPED_TRACE(closeInstead ? "closed" : "flushed");
        FileDecl decl = memoryDecl(true);
        decl.constantName = closeInstead ? "m_BulkClosed" : "m_BulkFlushed";
        PersonRecord rec;
        DataFile file(decl, rec);
        ASSERT_EQ(file.open(), 0);
        auto add = [&](int no, const char* dept, const char* surname) { return addPerson(file, rec, no, dept, surname); };
        ASSERT_EQ(add(1, "Sales", "Bee"), 0);
        const std::vector<std::string> indexes = indexesOf(*file.database(), decl.constantName);
        ASSERT_GE(indexes.size(), 4u) << ::testing::PrintToString(indexes);
        ASSERT_EQ(file.streamInBulk(), 0);
        ASSERT_EQ(add(4, "Admin", "Cee"), 0);
        ASSERT_EQ(add(3, "", "Bee"), 0);
        EXPECT_EQ(add(1, "Admin", "Dee"), kCreatesDuplicateKey);
        ASSERT_EQ(add(2, "Sales", "Aye"), 0);
        if (closeInstead) {
            ASSERT_EQ(file.close(), 0);
            ASSERT_EQ(file.open(), 0);
        } else {
            ASSERT_EQ(file.flush(), 0);
        }
        auto walk = [&](const char* name) {
            std::vector<int> nos;
            if (file.setStart(key(name)) != 0) return nos;
            while (file.next() == 0) nos.push_back(rec.NO);
            return nos;
        };
        EXPECT_EQ(walk("BY_NO"), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(walk("BY_SURNAME"), (std::vector<int>{2, 1, 3, 4}));
        EXPECT_EQ(walk("BY_DEPT"), (std::vector<int>{4, 1, 2})) << "the optional key leaves the blank department out";
        EXPECT_EQ(walk("BY_DEPT_NO"), (std::vector<int>{3, 4, 1, 2}));
        EXPECT_EQ(file.records(), 4);
        EXPECT_EQ(indexesOf(*file.database(), decl.constantName), indexes);
    }
}

std::vector<std::string> fieldTexts(const void* record)
{
    std::vector<std::string> out;
    for (const auto& f : PersonRecord::layout().fields)
        for (int e = 1; e <= f.dim; ++e) out.push_back(f.name + "[" + std::to_string(e) + "]=" + fieldText(f, record, e));
    return out;
}

// The shared table's connection serves every thread and reads values the locked way; a
// per-thread table's does not. Both give back every field type and memo as stored, and a blank
// record read after a full one keeps nothing of it.
TEST(MemoryTable, EveryFieldTypeAndMemoRoundTripsInBothKinds)
{
    for (bool perThread : {false, true}) {
        SCOPED_TRACE(perThread ? "per thread" : "shared");
        FileDecl decl = memoryDecl(perThread);
        decl.constantName = perThread ? "m_TypesPerThread" : "m_TypesShared";
        decl.memos = {{"NOTES", 40, "MPER:Notes"}, {"PICTURE", 0, ""}};
        PersonRecord rec;
        DataFile file(decl, rec);
        ASSERT_EQ(file.open(), 0);
        ASSERT_EQ(file.empty(), 0);
        file.clear();
        rec.NO = std::numeric_limits<std::int32_t>::min();
        rec.SURNAME = "Ångström-Öberg Żółć";
        rec.DEPT = " lead";
        rec.AMOUNT = Decimal::fromText("-99999999999.99");
        rec.RATE = 0.1 + 0.2;
        rec.CODE = -32768;
        rec.FLAG = 255;
        rec.START = 8640001;
        rec.TAGS[2] = "three";
        rec.SPLITS[0] = Decimal::fromText("9999999999999.9999");
        file.memo(0) = "a note";
        file.memo(1) = std::string("\0\x01\xff", 3);
        ASSERT_EQ(file.add(), 0);
        const std::vector<std::string> full = fieldTexts(&rec);
        file.clear();
        rec.NO = 5;
        ASSERT_EQ(file.add(), 0);
        const std::vector<std::string> blank = fieldTexts(&rec);

        PersonRecord back;
        DataFile reader(decl, back);
        ASSERT_EQ(reader.open(), 0);
        ASSERT_EQ(reader.setStart(key("BY_NO")), 0);
        ASSERT_EQ(reader.next(), 0);
        EXPECT_EQ(fieldTexts(&back), full);
        EXPECT_EQ(back.RATE, 0.1 + 0.2);
        EXPECT_EQ(reader.memo(0), "a note");
        EXPECT_EQ(reader.memo(1), std::string("\0\x01\xff", 3));
        ASSERT_EQ(reader.next(), 0);
        EXPECT_EQ(fieldTexts(&back), blank);
        EXPECT_EQ(reader.memo(0), "");
        EXPECT_EQ(reader.memo(1), "");
    }
}

} // namespace
} // namespace kvt::enginetest

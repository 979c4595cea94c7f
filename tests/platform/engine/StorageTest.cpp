// What reaches the SQLite file and comes back: every field type, arrays, memos, and tables made
// by hand with plain SQL.
#include "EngineFixture.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/decimal/Decimal.h"
#include "platform/engine/Database.h"
#include "platform/engine/FieldAccess.h"

namespace kvt::enginetest {
namespace {

std::vector<std::string> fieldTexts(const RecordLayout& layout, const void* record)
{
    std::vector<std::string> out;
    for (const auto& f : layout.fields)
        for (int e = 1; e <= f.dim; ++e) out.push_back(f.name + "[" + std::to_string(e) + "]=" + fieldText(f, record, e));
    return out;
}

// One value of each column, as the sqlite3 shell would print it.
std::vector<std::string> storedRow(const std::filesystem::path& db, const std::string& select)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::vector<std::string> out;
    if (sqlite3_prepare_v2(h, select.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            auto t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            out.push_back(sqlite3_column_type(st, i) == SQLITE_NULL ? "NULL" : std::string(t ? t : ""));
        }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
}

TEST_F(EngineTest, EveryFieldTypeRoundTripsThroughTheFile)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    decl.memos = {{"NOTES", 40, "PER:Notes"}, {"PICTURE", 0, ""}};
    {
        DataFile people(decl, rec);
        ASSERT_EQ(people.openCreating(), 0);
        people.clear();
        rec.NO = std::numeric_limits<std::int32_t>::min();
        rec.SURNAME = "Ångström-Öberg Żółć";   // multi-byte text up to the width
        rec.DEPT = " lead";
        rec.AMOUNT = Decimal::fromText("-99999999999.99");
        rec.RATE = 0.1 + 0.2;
        rec.CODE = -32768;
        rec.FLAG = 255;
        rec.START = 8640001;
        rec.TAGS[0] = "one";
        rec.TAGS[2] = "three";
        rec.SPLITS[0] = Decimal::fromText("9999999999999.9999");
        rec.SPLITS[1] = Decimal::fromText("-0.0001");
        people.memo(0) = "a note";
        people.memo(1) = std::string("\0\x01\xff", 3);
        ASSERT_EQ(people.add(), 0);
    }
    std::vector<std::string> written = fieldTexts(PersonRecord::layout(), &rec);

    PersonRecord back;
    DataFile people(decl, back);
    ASSERT_EQ(people.open(), 0);
    people.clear();
    back.NO = std::numeric_limits<std::int32_t>::min();
    ASSERT_EQ(people.get(key("BY_NO")), 0);
    EXPECT_EQ(fieldTexts(PersonRecord::layout(), &back), written);
    EXPECT_EQ(back.RATE, 0.1 + 0.2);
    EXPECT_EQ(people.memo(0), "a note");
    EXPECT_EQ(people.memo(1), std::string("\0\x01\xff", 3));

    // What the file holds, for anyone reading it with the sqlite3 shell.
    EXPECT_EQ(storedRow(companyFile, "SELECT NO, DEPT, AMOUNT, FLAG, TAGS_1, TAGS_2, SPLITS_1, NOTES FROM People"),
              (std::vector<std::string>{"-2147483648", " lead", "-9999999999999", "255", "one", "", "99999999999999999", "a note"}));

    // Rewriting one field leaves every other one exactly as it was.
    back.CODE = 7;
    ASSERT_EQ(people.put(), 0);
    ASSERT_EQ(people.reget(people.position()), 0);
    written[5] = "CODE[1]=7";
    EXPECT_EQ(fieldTexts(PersonRecord::layout(), &back), written);
}

TEST_F(EngineTest, HandMadeTableReadsWithBlanksForWhatItLacks)
{
    sql("CREATE TABLE People (NO INTEGER, SURNAME TEXT, DEPT, AMOUNT INTEGER, TAGS_2 TEXT);"
        "INSERT INTO People (NO, SURNAME, DEPT, AMOUNT, TAGS_2) VALUES (3, 'Smith   ', 'Sales', 12345, 'x');"
        "INSERT INTO People (NO, SURNAME, DEPT, AMOUNT) VALUES (1, NULL, NULL, NULL);"
        "INSERT INTO People (NO, SURNAME, AMOUNT) VALUES (2, 'a name far longer than twenty bytes', '250');"
        "INSERT INTO People (NO, SURNAME) VALUES (4, 'smith');");
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.open(), 0);

    people.clear();
    rec.NO = 3;
    ASSERT_EQ(people.get(key("BY_NO")), 0);
    EXPECT_EQ(rec.SURNAME, "Smith");
    EXPECT_EQ(rec.AMOUNT.value(), Decimal::fromText("123.45"));
    EXPECT_EQ(rec.TAGS[0], "");
    EXPECT_EQ(rec.TAGS[1], "x");
    EXPECT_EQ(rec.RATE, 0);

    rec.NO = 1;
    ASSERT_EQ(people.get(key("BY_NO")), 0);
    EXPECT_TRUE(rec.SURNAME.blank());
    EXPECT_TRUE(rec.AMOUNT.isZero());

    rec.NO = 2;
    ASSERT_EQ(people.get(key("BY_NO")), 0);
    EXPECT_EQ(rec.SURNAME.str(), "a name far longer th");
    EXPECT_EQ(rec.AMOUNT.value(), Decimal::fromText("2.5"));

    // The hand-made blanks sort and match as the program's own would.
    people.clear();
    rec.SURNAME = "SMITH";
    ASSERT_EQ(people.set(key("BY_SURNAME")), 0);
    EXPECT_EQ(readNos(people, rec), (std::vector<int>{3, 4}));
    ASSERT_EQ(people.setStart(key("BY_SURNAME")), 0);
    EXPECT_EQ(readNos(people, rec), (std::vector<int>{1, 2, 3, 4}));

    // The table gained the declared columns, so records written now keep every field.
    rec.RATE = 2.5;
    ASSERT_EQ(people.put(), 0);
    EXPECT_EQ(storedRow(companyFile, "SELECT RATE, TAGS_1, SPLITS_2 FROM People WHERE NO = 4"), (std::vector<std::string>{"2.5", "", "0"}));
}

TEST_F(EngineTest, HandMadeNumbersTypedAsTextSortByValue)
{
    // Columns without a type keep quoted digits as text, which SQLite sorts after all numbers.
    sql("CREATE TABLE People (NO, SURNAME);"
        "INSERT INTO People VALUES ('100', 'a'), (9, 'b'), ('10', 'c'), (NULL, 'd'), ('x', 'e');");
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.open(), 0);
    ASSERT_EQ(people.setStart(key("BY_NO")), 0);
    std::string order;
    while (people.next() == 0) order += rec.SURNAME.clip();
    EXPECT_EQ(order, "debca");  // NULL and words read as 0, in the order added
}

TEST_F(EngineTest, HandMadeDuplicatesOfAUniqueKeyStayReadableAndNoMoreAreAdded)
{
    sql("CREATE TABLE People (NO INTEGER, SURNAME TEXT);"
        "INSERT INTO People VALUES (5, 'first'), (5, 'second');");
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.open(), 0);
    ASSERT_EQ(people.setStart(key("BY_NO")), 0);
    EXPECT_EQ(readNos(people, rec), (std::vector<int>{5, 5}));
    people.clear();
    rec.NO = 5;
    EXPECT_EQ(people.add(), kCreatesDuplicateKey);
    EXPECT_EQ(people.records(), 2);
}

TEST_F(EngineTest, TablesTheEngineMakesOpenInAPlainConnection)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    addPeople(people, rec, {{1, "Alpha", "Sales", "10.50", 0}});
    people.close();
    // No collation or function of ours is needed to read, write or check the file.
    sql("INSERT INTO People (NO, SURNAME, AMOUNT) VALUES (2, 'beta', 99);"
        "UPDATE People SET DEPT = 'Admin' WHERE NO = 2;"
        "PRAGMA integrity_check;");
    EXPECT_EQ(storedRow(companyFile, "SELECT count(*), sum(AMOUNT) FROM People"), (std::vector<std::string>{"2", "1149"}));
    ASSERT_EQ(people.open(), 0);
    ASSERT_EQ(people.setStart(key("BY_DEPT")), 0);
    EXPECT_EQ(readNos(people, rec), (std::vector<int>{2, 1}));
}

TEST_F(EngineTest, ANewDataFileIsNeverMadeThroughALinkAtItsName)
{
    // A link that leads nowhere yet: following it would make the file wherever it points.
    const std::filesystem::path name = folder / "RETP";
    std::filesystem::create_symlink(folder / "elsewhere" / "RETP", name);
    std::filesystem::create_directories(folder / "elsewhere");
    EngineError error;
    EXPECT_EQ(Database::openFile(name, /*create*/ true, error), nullptr);
    EXPECT_NE(error.code, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(name));
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere" / "RETP"));
}

// A mark of where the file stands moves with every write, this connection's or another's, and
// with nothing else; a mark of another connection, or one that could not be told, matches none.
TEST_F(EngineTest, AChangeMarkMovesWithEveryWriteToTheFileAndWithNothingElse)
{
    PersonRecord rec;
    FileDecl decl = personDecl(&peopleName);
    DataFile people(decl, rec);
    ASSERT_EQ(people.openCreating(), 0);
    addPeople(people, rec, {{1, "Alpha", "Sales", "10.50", 0}});
    Database& db = *people.database();
    auto unchanged = [&](const ChangeMark& before) { return db.changeMark().unchangedSince(before); };

    ChangeMark mark = db.changeMark();
    ASSERT_TRUE(people.setStart(key("BY_NO")) == 0 && people.next() == 0);
    EXPECT_TRUE(unchanged(mark)) << "a read";
    addPeople(people, rec, {{2, "Beta", "Admin", "1", 0}});
    EXPECT_FALSE(unchanged(mark)) << "an add of our own";
    mark = db.changeMark();
    rec.SURNAME = "Gamma";
    ASSERT_EQ(people.put(), 0);
    EXPECT_FALSE(unchanged(mark)) << "a rewrite of our own";
    mark = db.changeMark();
    sql("UPDATE People SET DEPT = 'Sales' WHERE NO = 2");
    EXPECT_FALSE(unchanged(mark)) << "another connection's write";
    mark = db.changeMark();
    EXPECT_TRUE(unchanged(mark));

    EXPECT_FALSE(Database::threadMemory()->changeMark().unchangedSince(mark)) << "another connection";
    EXPECT_FALSE(ChangeMark{}.unchangedSince(ChangeMark{}));
}

} // namespace
} // namespace kvt::enginetest

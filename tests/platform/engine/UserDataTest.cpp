// The user's own data is read as it is stored: opening and reading never change it, and what the
// program cannot read as declared is an error that names it, never blanks or the end of a table.
#include "EngineFixture.h"

#include <gmock/gmock.h>

#include <functional>

#include "platform/engine/EngineErrors.h"
#include "platform/engine/TableSchema.h"
#include "tests/fixtures/CompanySql.h"

namespace kvt::enginetest {
namespace {

constexpr const char* kPeopleTable =
    "CREATE TABLE People (RecordNo INTEGER PRIMARY KEY AUTOINCREMENT, NO INTEGER NOT NULL DEFAULT 0, SURNAME TEXT NOT NULL "
    "DEFAULT '', DEPT TEXT NOT NULL DEFAULT '', AMOUNT INTEGER NOT NULL DEFAULT 0, RATE REAL NOT NULL DEFAULT 0, CODE "
    "INTEGER NOT NULL DEFAULT 0, FLAG INTEGER NOT NULL DEFAULT 0, START INTEGER NOT NULL DEFAULT 0, TAGS_1 TEXT NOT NULL "
    "DEFAULT '', TAGS_2 TEXT NOT NULL DEFAULT '', TAGS_3 TEXT NOT NULL DEFAULT '', SPLITS_1 INTEGER NOT NULL DEFAULT 0, "
    "SPLITS_2 INTEGER NOT NULL DEFAULT 0);"
    "INSERT INTO People (NO, SURNAME, DEPT, AMOUNT) VALUES (1, 'Able', 'Sales', 1000), (2, 'Baker', 'Admin', 2000);";

class UserData : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        decl = personDecl(&peopleName);
        decl.userData = true;
        clearDataFault();
    }
    void TearDown() override { clearDataFault(); }

    // Every record in key order, then the code that ended the walk.
    int walk(DataFile& people, std::vector<int>& nos)
    {
        int rc = people.setStart(key("BY_NO"));
        while (rc == kNoError && (rc = people.next()) == kNoError) nos.push_back(rec.NO);
        return rc;
    }

    PersonRecord rec;
    FileDecl decl;
};

struct StoredCase {
    const char* what;
    const char* sql;           // run after the plain table is made (or alone, without it)
    bool withTable;
    int openCode;              // what open() answers
    int readCode;              // what reading every record ends with, when it opened
    const char* detail;        // part of the storage message that names what is wrong
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.what; }

class StoredAsItIs : public UserData, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredAsItIs, OpeningAndReadingChangeNothingAndNameWhatCannotBeRead)
{
    const StoredCase& c = GetParam();
    if (c.withTable) {
        ASSERT_EQ(runCompanySql(companyFile, kPeopleTable), "");
    }
    ASSERT_EQ(runCompanySql(companyFile, c.sql), "");
    const std::vector<std::string> before = sortedCompanyDump(companyFile);

    DataFile people(decl, rec);
    EXPECT_EQ(people.openCreating(), c.openCode) << people.lastError().fileError;
    int code = c.openCode;
    if (people.isOpen()) {
        std::vector<int> nos;
        code = walk(people, nos);
        EXPECT_EQ(code, c.readCode) << people.lastError().fileError;
        // Whatever a record holds, the program leaves it as it is.
        if (code == kRecordNotAvailable) {
            people.clear();
            rec.NO = 1;
            ASSERT_EQ(people.get(key("BY_NO")), kNoError);
        }
        people.close();
    }
    EXPECT_EQ(sortedCompanyDump(companyFile), before);
    if (code == kRecordNotAvailable) {
        EXPECT_EQ(firstDataFault(), nullptr);
    } else {
        ASSERT_NE(firstDataFault(), nullptr);
        EXPECT_EQ(firstDataFault()->code, code);
        EXPECT_THAT(firstDataFault()->fileError, ::testing::HasSubstr(c.detail));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredAsItIs,
    ::testing::Values(
        StoredCase{"a whole table reads with nothing added", "", true, kNoError, kRecordNotAvailable, ""},
        StoredCase{"a missing column is not added", "ALTER TABLE People DROP COLUMN AMOUNT", true, kInvalidRecordDeclaration,
                   kInvalidRecordDeclaration, "no column AMOUNT"},
        StoredCase{"text in a number key is not made a number", "UPDATE People SET NO = '3a' WHERE NO = 2", true,
                   kInvalidDataFile, kInvalidDataFile, "record 2, column NO (LONG): '3a' is text in a number field"},
        StoredCase{"a key without a value",
                   "CREATE TABLE People (NO INTEGER, SURNAME TEXT, DEPT TEXT, AMOUNT INTEGER, RATE REAL, CODE INTEGER, FLAG "
                   "INTEGER, START INTEGER, TAGS_1 TEXT, TAGS_2 TEXT, TAGS_3 TEXT, SPLITS_1 INTEGER, SPLITS_2 INTEGER);"
                   "INSERT INTO People (NO, SURNAME, DEPT, AMOUNT, RATE) VALUES (NULL, 'Null', '', 0, 0)",
                   false, kInvalidDataFile, kInvalidDataFile, "record 1, column NO (LONG): NULL is NULL in a key"},
        StoredCase{"trailing blanks in a text key are not trimmed", "UPDATE People SET SURNAME = 'Able  ' WHERE NO = 1", true,
                   kInvalidDataFile, kInvalidDataFile, "record 1, column SURNAME (STRING(20)): 'Able  ' is text with trailing blanks"},
        StoredCase{"a number beyond its field", "UPDATE People SET CODE = 70000 WHERE NO = 2", true, kNoError, kInvalidDataFile,
                   "record 2, column CODE (SHORT): 70000 is beyond the field"},
        StoredCase{"a decimal beyond its digits", "UPDATE People SET SPLITS_2 = 1e17 WHERE NO = 2", true, kNoError,
                   kInvalidDataFile, "column SPLITS_2 (DECIMAL 9/4): 100000000000000000 is beyond the field"},
        StoredCase{"a fraction of a decimal's last place", "UPDATE People SET SPLITS_1 = 12.5 WHERE NO = 1", true, kNoError,
                   kInvalidDataFile, "column SPLITS_1 (DECIMAL 9/4): 12.5 is finer than the field's places"},
        StoredCase{"text longer than its field", "UPDATE People SET TAGS_3 = 'nine char' WHERE NO = 1", true, kNoError,
                   kInvalidDataFile, "column TAGS_3 (STRING(8)): 'nine char' is longer than the field"},
        StoredCase{"a fraction in a whole number", "UPDATE People SET FLAG = 1.5 WHERE NO = 1", true, kNoError, kInvalidDataFile,
                   "column FLAG (BYTE): 1.5 is not a whole number"},
        // DEPT is a key's: its values are looked at when the table opens.
        StoredCase{"text that is not UTF-8", "UPDATE People SET DEPT = CAST(X'436166E9' AS TEXT) WHERE NO = 1", true,
                   kInvalidDataFile, kInvalidDataFile, "column DEPT (STRING(10)): 'Caf\\xE9' is not UTF-8 text"},
        StoredCase{"UTF-8 text that fills its field", "UPDATE People SET TAGS_3 = '€1 off' WHERE NO = 1", true, kNoError,
                   kRecordNotAvailable, ""}),
    [](const auto& info) { return caseName(info.param.what); });

// A missing table of the user's is made empty, in the program's own form (every column and key
// index, as docs/schema/ lays them out), only by an open that may create it and only when its
// declaration allows; the company file itself is never made, and a plain open makes nothing.
TEST_F(UserData, AMissingTableIsMadeInTheProgramsOwnFormOnlyWhereItMayBe)
{
    auto tables = [this] { return companyValue(companyFile, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'People%'"); };
    decl.createWhenMissing = false;
    {
        DataFile people(decl, rec);
        EXPECT_EQ(people.openCreating(), kFileNotFound);
        ASSERT_NE(firstDataFault(), nullptr);
        EXPECT_THAT(firstDataFault()->fileError, ::testing::HasSubstr("there is no table People"));
    }
    clearDataFault();
    decl.createWhenMissing = true;
    {
        DataFile people(decl, rec);
        EXPECT_EQ(people.open(), kFileNotFound);
        EXPECT_EQ(tables(), "0");
        clearDataFault();
        ASSERT_EQ(people.openCreating(), kNoError) << people.lastError().fileError;
        EXPECT_EQ(people.records(), 0);
        std::vector<int> nos;
        EXPECT_EQ(walk(people, nos), kRecordNotAvailable);
        people.close();
    }
    EXPECT_EQ(firstDataFault(), nullptr);
    const TableSchema schema(decl, "People");
    std::string expected = schema.createTableSql();
    EXPECT_EQ(companyValue(companyFile, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'People'"), expected);
    int indexes = 0;
    for (int k = 0; k < schema.keyCount(); ++k) {
        if (!schema.key(k).usable) continue;
        ++indexes;
        EXPECT_EQ(companyValue(companyFile, "SELECT sql FROM sqlite_master WHERE name = '" + schema.indexName(k) + "'"),
                  schema.indexSql(k, schema.key(k).unique));
    }
    EXPECT_EQ(tables(), std::to_string(indexes + 1));

    // A company file that is not there is not made for its table.
    std::string elsewhere = (folder / "OTHER.TPS").string() + "\\!People";
    decl.nameVariable = &elsewhere;
    DataFile other(decl, rec);
    EXPECT_EQ(other.openCreating(), kFileNotFound);
    EXPECT_FALSE(std::filesystem::exists(folder / "OTHER.TPS"));
}

// A key value stored in a form its field cannot hold lies in the key's index between the values
// a lookup asks for, where no lookup reaches it: a read by key values must not pass over it as if
// the record were not there. The value sits between sound ones, where opening the table does
// not look.
struct HiddenKeyCase {
    const char* what;
    const char* sql;
    const char* key;
    std::function<void(PersonRecord&)> lookFor;  // a sound record, away from the bad one
    std::string detail;
};

void PrintTo(const HiddenKeyCase& c, std::ostream* os) { *os << c.what; }

class HiddenKeyValue : public UserData, public ::testing::WithParamInterface<HiddenKeyCase> {};

TEST_P(HiddenKeyValue, EveryReadByKeyValuesStopsOnIt)
{
    const HiddenKeyCase& c = GetParam();
    ASSERT_EQ(runCompanySql(companyFile, std::string(kPeopleTable) +
                                             "INSERT INTO People (NO, SURNAME, DEPT, AMOUNT) VALUES (3, 'Cole', 'Sales', 3000);" +
                                             c.sql),
              "");
    DataFile people(decl, rec);
    ASSERT_EQ(people.open(), kNoError) << people.lastError().fileError;
    people.clear();
    c.lookFor(rec);
    EXPECT_EQ(people.get(key(c.key)), kInvalidDataFile);
    EXPECT_THAT(people.lastError().fileError, ::testing::HasSubstr(c.detail));
    people.clear();
    c.lookFor(rec);
    EXPECT_EQ(people.setWithin(key(c.key), 1), kInvalidDataFile);
    ASSERT_NE(firstDataFault(), nullptr);
    EXPECT_THAT(firstDataFault()->fileError, ::testing::HasSubstr(c.detail));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenKeyValue,
    ::testing::Values(
        HiddenKeyCase{"a fraction in a whole-number key", "UPDATE People SET NO = 1.5 WHERE NO = 2", "BY_NO",
                      [](PersonRecord& r) { r.NO = 3; }, "table People, record 2, column NO (LONG): 1.5 is not a whole number"},
        HiddenKeyCase{"trailing blanks in a text key", "UPDATE People SET SURNAME = 'Baker ' WHERE NO = 2", "BY_SURNAME",
                      [](PersonRecord& r) { r.SURNAME = "Cole"; },
                      "record 2, column SURNAME (STRING(20)): 'Baker ' is text with trailing blanks in a key"},
        HiddenKeyCase{"text that is not UTF-8 in a text key", "UPDATE People SET SURNAME = CAST(X'4261EB6572' AS TEXT) WHERE NO = 2",
                      "BY_SURNAME", [](PersonRecord& r) { r.SURNAME = "Cole"; },
                      "record 2, column SURNAME (STRING(20)): 'Ba\\xEBer' is not UTF-8 text"},
        HiddenKeyCase{"a fraction of a cent in a key's second component", "UPDATE People SET AMOUNT = 1500.5 WHERE NO = 2",
                      "BY_DEPT_AMOUNT", [](PersonRecord& r) { r.DEPT = "Sales"; },
                      "record 2, column AMOUNT (DECIMAL 7/2): 1500.5 is finer than the field's places"},
        HiddenKeyCase{"both components of one record: the first is named",
                      "INSERT INTO People (NO, SURNAME, DEPT, AMOUNT) VALUES (4, 'Dunn', 'Admin', 10);"
                      "UPDATE People SET DEPT = CAST(X'4164EB' AS TEXT), AMOUNT = 1500.5 WHERE NO = 2",
                      "BY_DEPT_AMOUNT", [](PersonRecord& r) { r.DEPT = "Sales"; },
                      "record 2, column DEPT (STRING(10)): 'Ad\\xEB' is not UTF-8 text"},
        HiddenKeyCase{"text longer than a text key's field", "UPDATE People SET SURNAME = 'Bakerbakerbakerbakerb' WHERE NO = 2",
                      "BY_SURNAME", [](PersonRecord& r) { r.SURNAME = "Cole"; },
                      "record 2, column SURNAME (STRING(20)): 'Bakerbakerbakerbakerb' is longer than the field"},
        HiddenKeyCase{"a NUL before a byte that is not UTF-8 in a text key",
                      "UPDATE People SET SURNAME = CAST(X'426100EB' AS TEXT) WHERE NO = 2", "BY_SURNAME",
                      [](PersonRecord& r) { r.SURNAME = "Cole"; },
                      std::string("record 2, column SURNAME (STRING(20)): 'Ba\0\\xEB' is not UTF-8 text", 66)}),
    [](const auto& info) { return caseName(info.param.what); });

TEST_F(UserData, TheKeyCheckPointsOutEveryValueItsFieldCannotHold)
{
    // A table without column types keeps every value as it was given. Each record holds one
    // value to look at, the rest sound; the check over those columns points out the records
    // marked 1 (sound text outside printable ASCII too, for a closer look).
    struct Value {
        const char* column;
        const char* value;
        bool pointedOut;
    };
    const Value values[] = {
        {"NO", "NULL", true},           {"NO", "1.5", true},           {"NO", "2.0", false},
        {"NO", "'abc'", true},          {"NO", "X'01'", true},         {"NO", "'7'", true},
        {"NO", "2147483648", true},     {"NO", "-2147483649", true},   {"NO", "2147483647", false},
        {"NO", "-2147483648", false},   {"CODE", "32768", true},       {"CODE", "-32769", true},
        {"CODE", "32767", false},       {"FLAG", "256", true},         {"FLAG", "-1", true},
        {"FLAG", "255", false},         {"AMOUNT", "10000000000000", true}, {"AMOUNT", "-9999999999999", false},
        {"AMOUNT", "1500.5", true},     {"RATE", "'x'", true},         {"RATE", "1.5", false},
        {"DEPT", "'Admin '", true},     {"DEPT", "'Abcdefghijk'", true}, {"DEPT", "'Abcdefghij'", false},
        {"DEPT", "12", true},           {"DEPT", "NULL", true},        {"DEPT", "'B\xC3\xA4ker'", true},
    };
    std::string sql = "CREATE TABLE People (RecordNo INTEGER PRIMARY KEY, NO, SURNAME, DEPT, AMOUNT, RATE, CODE, FLAG);";
    std::string expected;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const std::string record = std::to_string(i + 1);
        sql += "INSERT INTO People (RecordNo, NO, SURNAME, DEPT, AMOUNT, RATE, CODE, FLAG) VALUES (" + record +
               ", 1, 'S', 'D', 0, 0, 0, 0);UPDATE People SET " + values[i].column + " = " + values[i].value +
               " WHERE RecordNo = " + record + ";";
        if (values[i].pointedOut) expected += (expected.empty() ? "" : ",") + record;
    }
    ASSERT_EQ(runCompanySql(companyFile, sql), "");
    const TableSchema schema(decl, "People");
    std::vector<int> columns;
    for (const char* name : {"NO", "CODE", "FLAG", "AMOUNT", "RATE", "DEPT"})
        for (std::size_t c = 0; c < schema.columns().size(); ++c)
            if (schema.columns()[c].name == name) columns.push_back(int(c));
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_EQ(companyValue(companyFile, "SELECT group_concat(rowid) FROM (" + schema.keyColumnsMisfitsSql(key("BY_SURNAME"), columns, true) +
                                            " ORDER BY rowid)"),
              expected);
}

TEST_F(UserData, SoundKeyValuesOutsidePrintableAsciiStopNoLookup)
{
    // The database points out such values for a closer look; they fit.
    ASSERT_EQ(runCompanySql(companyFile, std::string(kPeopleTable) +
                                             "UPDATE People SET SURNAME = 'B\xC3\xA4ker', DEPT = 'Ad' || char(9) || 'min' WHERE NO = 2"),
              "");
    DataFile people(decl, rec);
    ASSERT_EQ(people.open(), kNoError);
    people.clear();
    rec.SURNAME = "Able";
    ASSERT_EQ(people.get(key("BY_SURNAME")), kNoError) << people.lastError().fileError;
    EXPECT_EQ(rec.NO, 1);
    people.clear();
    rec.DEPT = "Ad\tmin";
    rec.NO = 2;
    ASSERT_EQ(people.get(key("BY_DEPT_NO")), kNoError) << people.lastError().fileError;
    EXPECT_EQ(rec.NO, 2);
}

TEST_F(UserData, AKeyValueFoundSoundIsLookedAtAgainOnceAnotherProgramChangesTheTable)
{
    ASSERT_EQ(runCompanySql(companyFile, kPeopleTable), "");
    DataFile people(decl, rec);
    ASSERT_EQ(people.open(), kNoError);
    // A value that does not fit in a column of no key stops no lookup of another record.
    ASSERT_EQ(runCompanySql(companyFile, "UPDATE People SET CODE = 70000 WHERE NO = 2"), "");
    people.clear();
    rec.NO = 1;
    ASSERT_EQ(people.get(key("BY_NO")), kNoError);
    ASSERT_EQ(runCompanySql(companyFile, "INSERT INTO People (NO, SURNAME) VALUES (1.25, 'Late')"), "");
    people.clear();
    rec.NO = 1;
    EXPECT_EQ(people.get(key("BY_NO")), kInvalidDataFile);
    EXPECT_THAT(people.lastError().fileError, ::testing::HasSubstr("record 3, column NO (LONG): 1.25 is not a whole number"));
}

TEST_F(UserData, AnEndOfAKeyAnotherProgramSpoilsStopsTheNextLookup)
{
    // Looking along a key for a fraction between its ends counts on the ends being sound.
    ASSERT_EQ(runCompanySql(companyFile, kPeopleTable), "");
    DataFile people(decl, rec);
    ASSERT_EQ(people.open(), kNoError);
    people.clear();
    rec.NO = 1;
    ASSERT_EQ(people.get(key("BY_NO")), kNoError);
    ASSERT_EQ(runCompanySql(companyFile, "UPDATE People SET NO = 3000000000 WHERE NO = 2"), "");
    people.clear();
    rec.NO = 1;
    EXPECT_EQ(people.get(key("BY_NO")), kInvalidDataFile);
    EXPECT_THAT(people.lastError().fileError, ::testing::HasSubstr("record 2, column NO (LONG): 3000000000 is beyond the field"));
    ASSERT_NE(firstDataFault(), nullptr);
}

TEST_F(UserData, ReadsOfPartOfEachRecordNameWhatTheyCannotReadAndPassOverWhatTheyDoNotRead)
{
    ASSERT_EQ(runCompanySql(companyFile, kPeopleTable), "");
    ASSERT_EQ(runCompanySql(companyFile, "UPDATE People SET CODE = 70000 WHERE NO = 2"), "");
    DataFile people(decl, rec);
    ASSERT_EQ(people.open(), kNoError);
    {
        const FieldsOnly only(people, rec.FLAG);
        std::vector<int> nos;
        EXPECT_EQ(walk(people, nos), kRecordNotAvailable);
        EXPECT_EQ(nos, (std::vector<int>{1, 2}));
    }
    const FieldsOnly only(people, rec.CODE);
    std::vector<int> nos;
    EXPECT_EQ(walk(people, nos), kInvalidDataFile);
    EXPECT_THAT(people.lastError().fileError, ::testing::HasSubstr("record 2, column CODE (SHORT): 70000 is beyond the field"));
    people.clear();
    rec.SURNAME = "Baker";
    EXPECT_EQ(people.get(key("BY_SURNAME")), kInvalidDataFile);
    EXPECT_THAT(people.lastError().fileError, ::testing::HasSubstr("record 2, column CODE (SHORT): 70000 is beyond the field"));
}

// A job reads in one read transaction and asks once in it whether another connection changed the
// file. A record deleted between two such jobs is not handed out in the second from what was read
// ahead in the first.
TEST_F(UserData, ARecordAnotherConnectionDeletesBetweenTwoSnapshotsIsNotReadFromTheBatch)
{
    ASSERT_EQ(runCompanySql(companyFile, kPeopleTable), "");
    DataFile people(decl, rec);
    ASSERT_EQ(people.open(), kNoError);
    PersonRecord otherRec;
    DataFile other(decl, otherRec);
    ASSERT_EQ(other.open(), kNoError);
    {
        const ReadSnapshot snapshot;
        ASSERT_EQ(people.setStart(key("BY_NO")), kNoError);
        ASSERT_EQ(people.next(), kNoError);
        ASSERT_EQ(rec.NO, 1);
    }
    ASSERT_EQ(runCompanySql(companyFile, "DELETE FROM People WHERE NO = 2"), "");
    const ReadSnapshot snapshot;
    ASSERT_EQ(other.setStart(key("BY_NO")), kNoError);
    ASSERT_EQ(other.next(), kNoError);
    EXPECT_EQ(people.next(), kRecordNotAvailable) << "read " << rec.NO;
}

TEST_F(UserData, AMissingTableMayBeAskedForWithoutAFault)
{
    DataFile people(decl, rec);
    EXPECT_EQ(people.open(OpenMode{OpenAccess::ReadWrite, OpenShare::DenyNone, /*mayBeAbsent*/ true}), kFileNotFound);
    EXPECT_EQ(firstDataFault(), nullptr);
    EXPECT_EQ(sortedCompanyDump(companyFile), std::vector<std::string>{});
}

TEST_F(UserData, ADamagedIndexIsAReadErrorNotTheEndOfTheTable)
{
    // Made by the engine, as the payroll program makes its tables, then damaged on disk.
    {
        FileDecl making = personDecl(&peopleName);
        DataFile people(making, rec);
        ASSERT_EQ(people.create(), kNoError);
        ASSERT_EQ(people.open(), kNoError);
        ASSERT_EQ(people.stream(), kNoError);
        for (int i = 1; i <= 2000; ++i) addPeople(people, rec, {{i, "Someone", "Dept", "1.00", 0}});
        ASSERT_EQ(people.flush(), kNoError);
    }
    std::vector<int> whole;
    {
        DataFile people(decl, rec);
        ASSERT_EQ(people.open(), kNoError);
        ASSERT_EQ(walk(people, whole), kRecordNotAvailable);
        ASSERT_EQ(whole.size(), 2000u);
    }
    ASSERT_EQ(damagePage(companyFile, "People_BY_NO"), "");
    const std::vector<std::string> before = sortedCompanyDump(companyFile);

    DataFile people(decl, rec);
    ASSERT_EQ(people.open(), kNoError);
    std::vector<int> read;
    EXPECT_EQ(walk(people, read), kInvalidDataFile);
    EXPECT_LT(read.size(), whole.size());
    ASSERT_NE(firstDataFault(), nullptr);
    EXPECT_EQ(firstDataFault()->file, peopleName);
    EXPECT_EQ(sortedCompanyDump(companyFile), before);
}

TEST_F(UserData, OnlyTheFirstFaultIsKept)
{
    DataFile people(decl, rec);
    ASSERT_EQ(people.open(), kFileNotFound);
    ASSERT_EQ(runCompanySql(companyFile, std::string(kPeopleTable) + "ALTER TABLE People DROP COLUMN DEPT;"), "");
    ASSERT_EQ(people.open(), kInvalidRecordDeclaration);
    ASSERT_NE(firstDataFault(), nullptr);
    EXPECT_EQ(firstDataFault()->code, kFileNotFound);
}

} // namespace
} // namespace kvt::enginetest

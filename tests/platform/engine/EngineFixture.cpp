/*
 * Supplies what the engine tests share: the registered layouts of the three test record types, and
 * a fixture that gives each test a temporary folder holding a fresh SQLite company database. SetUp
 * writes that database first and derives peopleName from it. The declaration helpers build
 * FileDecls over those layouts, and the record helpers fill and walk a DataFile through its bound
 * record buffer. sql() reaches the same database through a separate connection, so a test can
 * change it behind an open DataFile.
 */
#include "EngineFixture.h"

#include <cctype>

#include "platform/decimal/Decimal.h"

namespace kvt::enginetest {

KVT_RECORD_LAYOUT(PersonRecord, KVT_FIELDS_Person, KVT_KEYS_Person)
KVT_RECORD_LAYOUT(CodeRecord, KVT_FIELDS_Code, KVT_KEYS_Code)
KVT_RECORD_LAYOUT(SummaryRecord, KVT_FIELDS_Summary, KVT_KEYS_Summary)

int key(const char* name) { return PersonRecord::layout().keyIndex(name); }

// Keeps letters and digits and turns each run of other characters between words into one "_". A
// run before the first word or after the last adds nothing, so "within a key of one component"
// gives "within_a_key_of_one_component".
std::string caseName(const char* description)
{
    std::string out;
    bool gap = false;
    for (const char* p = description; *p; ++p) {
        // The cast keeps bytes above 127 from reaching isalnum as negative values, which it does
        // not accept.
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            if (gap && !out.empty()) out += '_';
            out += *p;
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

void EngineTest::SetUp()
{
    companyFile = folder / "ACME.TPS";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(companyFile.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // The name variable that personDecl hands to the People declaration.
    peopleName = companyFile.string() + "\\!People";
}

FileDecl EngineTest::personDecl(std::string* nameVariable, Driver driver, bool perThread) const
{
    return FileDecl{"People", "PER", driver, perThread, &PersonRecord::layout(), {}, nameVariable, "People", true};
}

FileDecl EngineTest::codeDecl(std::string* nameVariable) const
{
    return FileDecl{"Codes", "COD", Driver::TopSpeed, false, &CodeRecord::layout(), {}, nameVariable, "", true};
}

void ManyPeopleTest::createPeople(int count, const std::function<void(int)>& fill)
{
    decl = personDecl(&peopleName);
    people = std::make_unique<DataFile>(decl, rec);
    ASSERT_EQ(people->openCreating(), 0);
    ASSERT_EQ(people->stream(), 0);
    for (int i = 1; i <= count; ++i) {
        // The buffer is cleared before each fill(i), so fields that fill leaves alone hold blanks
        // and zeros.
        people->clear();
        fill(i);
        ASSERT_EQ(people->add(), 0);
    }
    ASSERT_EQ(people->flush(), 0);
}

void EngineTest::addPeople(DataFile& file, PersonRecord& rec, const std::vector<PersonRow>& rows)
{
    for (const PersonRow& r : rows) {
        file.clear();
        rec.NO = r.no;
        rec.SURNAME = r.surname;
        rec.DEPT = r.dept;
        rec.AMOUNT = Decimal::fromText(r.amount);
        rec.RATE = r.rate;
        ASSERT_EQ(file.add(), 0) << "adding " << r.no << ": " << file.errorText();
    }
}

std::vector<int> EngineTest::readNos(DataFile& file, const PersonRecord& rec, bool forward)
{
    std::vector<int> nos;
    while ((forward ? file.next() : file.previous()) == 0) {
        nos.push_back(rec.NO);
        // Stops a walk that never reports an end after 100000 records, so the test fails on the
        // result instead of hanging.
        if (nos.size() > 100000) break;
    }
    return nos;
}

void EngineTest::sql(const std::string& statements) const
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(companyFile.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &message);
    // The text is copied before sqlite3_free releases the message.
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    // Checked only after the connection is closed, because a failed ASSERT returns from the
    // function at once.
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

} // namespace kvt::enginetest

#pragma once
// Small layouts and a temporary company folder for the engine tests.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/DataFile.h"
#include "platform/engine/Declaration.h"
#include "tests/fixtures/TempDir.h"

namespace kvt::enginetest {

#define KVT_FIELDS_Person(F)             \
    F(NO, (LONG), 1, "")                 \
    F(SURNAME, (STRING<20>), 1, "")      \
    F(DEPT, (STRING<10>), 1, "")         \
    F(AMOUNT, (DECIMAL<7, 2>), 1, "")    \
    F(RATE, (REAL), 1, "")               \
    F(CODE, (SHORT), 1, "")              \
    F(FLAG, (BYTE), 1, "")               \
    F(START, (TIME), 1, "")              \
    F(TAGS, (STRING<8>), 3, "Tags")      \
    F(SPLITS, (DECIMAL<9, 4>), 2, "")

#define KVT_KEYS_Person(K)                                                                        \
    K(BY_NO, "PER:By_No", kPrimary, true, (ASC(NO)))                                              \
    K(BY_SURNAME, "PER:By_Surname", kDuplicates, false, (ASC(SURNAME)))                           \
    K(BY_DEPT_AMOUNT, "PER:By_Dept_Amount", kDuplicates, false, (ASC(DEPT), DESC(AMOUNT)))         \
    K(BY_DEPT, "PER:By_Dept", kDuplicates | kOptional, false, (ASC(DEPT)))                        \
    K(BY_RATE, "PER:By_Rate", kDuplicates, false, (DESC(RATE)))                                   \
    K(BY_AMOUNT, "PER:By_Amount", kDuplicates, false, (ASC(AMOUNT)))                              \
    K(BY_DEPT_NO, "PER:By_Dept_No", kDuplicates, true, (ASC(DEPT), ASC(NO)))                      \
    K(BY_SORTBY, "PER:By_SortBy", kDuplicates, false, ())

KVT_RECORD(PersonRecord, KVT_FIELDS_Person, KVT_KEYS_Person)

// A unique optional text key, for duplicate checks without regard to case.
#define KVT_FIELDS_Code(F)          \
    F(CODE, (STRING<10>), 1, "")    \
    F(LABEL, (STRING<30>), 1, "")

#define KVT_KEYS_Code(K) K(BY_CODE, "COD:By_Code", kOptional, false, (ASC(CODE)))

KVT_RECORD(CodeRecord, KVT_FIELDS_Code, KVT_KEYS_Code)

// Another layout sharing some labels with Person, for copies by label.
#define KVT_FIELDS_Summary(F)            \
    F(NO, (STRING<20>), 1, "")           \
    F(SURNAME, (STRING<5>), 1, "")       \
    F(AMOUNT, (LONG), 1, "")             \
    F(RATE, (DECIMAL<7, 2>), 1, "")      \
    F(TAGS, (STRING<8>), 2, "")          \
    F(OTHER, (STRING<10>), 1, "")

#define KVT_KEYS_Summary(K)

KVT_RECORD(SummaryRecord, KVT_FIELDS_Summary, KVT_KEYS_Summary)

int key(const char* name);  // a Person key by name

// A test name made from a case description: letters and digits, words joined by "_".
std::string caseName(const char* description);

struct PersonRow {
    int no;
    const char* surname;
    const char* dept;
    const char* amount;
    double rate;
};

// A folder of its own holding an empty company database "ACME.TPS", removed afterwards.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;

    TempDir temp_;
    std::filesystem::path folder = temp_.path();
    std::filesystem::path companyFile;
    std::string peopleName;  // "<folder>/ACME.TPS\!People"

    FileDecl personDecl(std::string* nameVariable, Driver driver = Driver::TopSpeed, bool perThread = false) const;
    FileDecl codeDecl(std::string* nameVariable) const;

    // Adds rows through a data file that is open.
    static void addPeople(DataFile& file, PersonRecord& rec, const std::vector<PersonRow>& rows);
    // The NO of every record read with next() (or previous()) until the end.
    static std::vector<int> readNos(DataFile& file, const PersonRecord& rec, bool forward = true);
    // Runs SQL on the company database through a connection of its own.
    void sql(const std::string& statements) const;
};

// A people file made for the test and filled with many generated records.
class ManyPeopleTest : public EngineTest {
protected:
    // Creates the file and adds `count` records: record i (1 to count) as `fill(i)` leaves `rec`
    // after a clear.
    void createPeople(int count, const std::function<void(int)>& fill);

    PersonRecord rec;
    FileDecl decl;
    std::unique_ptr<DataFile> people;
};

} // namespace kvt::enginetest

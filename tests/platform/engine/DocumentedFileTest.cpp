// The example company in docs/company-file.md, made with plain SQL exactly as the page shows it,
// opens and reads right.
#include "EngineFixture.h"

#include <fstream>
#include <sstream>

#include "platform/decimal/Decimal.h"

namespace kvt::enginetest {
namespace {

// Each F entry gives a field's name, type, element count and a text argument, and each K entry
// gives a key's name, description, flags, a flag and components. TERMNAME's count of 10 makes it
// an array, read below as TERMNAME[9].
#define KVT_FIELDS_DocRun(F)              \
    F(RUNNO, (LONG), 1, "")               \
    F(DATERUN, (LONG), 1, "")             \
    F(TOTALVALUE, (DECIMAL<7, 2>), 1, "") \
    F(DISPLAYSTRING, (STRING<30>), 1, "") \
    F(STATUSFLAG, (LONG), 1, "")
// Date_K is descending on DATERUN, so a forward read along it meets later runs first.
#define KVT_KEYS_DocRun(K)                                                          \
    K(PRIMARY_K, "PRunP:Primary_K", kPrimary | kOptional, true, (ASC(RUNNO)))       \
    K(DATE_K, "PRunP:Date_K", kDuplicates, false, (DESC(DATERUN)))
KVT_RECORD(DocRunRecord, KVT_FIELDS_DocRun, KVT_KEYS_DocRun)
KVT_RECORD_LAYOUT(DocRunRecord, KVT_FIELDS_DocRun, KVT_KEYS_DocRun)

// Part of a pay, with fields the hand-made table does not have.
#define KVT_FIELDS_DocPay(F)               \
    F(EMPLOYEE_NO, (LONG), 1, "")          \
    F(TRANSACTION, (DECIMAL<7, 0>), 1, "") \
    F(DATE, (LONG), 1, "")                 \
    F(DATEPAID, (LONG), 1, "")             \
    F(GROSS, (DECIMAL<8, 2>), 1, "")       \
    F(TAX, (DECIMAL<8, 2>), 1, "")         \
    F(NET, (DECIMAL<8, 2>), 1, "")         \
    F(SURNAME, (STRING<30>), 1, "")        \
    F(TERMNAME, (STRING<20>), 10, "")
#define KVT_KEYS_DocPay(K)                                                                       \
    K(BY_EMPLOYEE_NO, "Pays By Number", kDuplicates, false, (ASC(EMPLOYEE_NO), ASC(DATE)))       \
    K(BY_TRANSACTION, "PAY:By_Transaction", kOptional, true, (ASC(TRANSACTION)))
KVT_RECORD(DocPayRecord, KVT_FIELDS_DocPay, KVT_KEYS_DocPay)
KVT_RECORD_LAYOUT(DocPayRecord, KVT_FIELDS_DocPay, KVT_KEYS_DocPay)

std::string firstSqlBlock(const std::string& path)
{
    // Returns the text between the first "```sql" fence line and the next fence. It returns an
    // empty string when there is no such fence, and the test then stops. The 7 skipped characters
    // are the fence and its newline. Without a closing fence, find gives npos and the rest of the
    // page is returned.
    std::ifstream in(path);
    std::stringstream page;
    page << in.rdbuf();
    std::string text = page.str();
    auto start = text.find("```sql\n");
    if (start == std::string::npos) return "";
    start += 7;
    return text.substr(start, text.find("```", start) - start);
}

TEST_F(EngineTest, TheDocumentedExampleCompanyReadsRight)
{
    std::string example = firstSqlBlock(std::string(KVT_SOURCE_DIR) + "/docs/company-file.md");
    ASSERT_FALSE(example.empty());
    sql(example);

    std::string runsName = companyFile.string() + "\\!StpPayRunParent";
    FileDecl runsDecl{"StpPayRunParent", "PRUNP", Driver::TopSpeed, true, &DocRunRecord::layout(), {}, &runsName, "", true};
    DocRunRecord run;
    DataFile runs(runsDecl, run);
    ASSERT_EQ(runs.open(), 0);
    EXPECT_EQ(runs.records(), 2);
    // The latest run first, as the STP window finds it.
    runs.clear();
    // 99999 is above the dates in the example, and set(1) positions on the second declared key,
    // Date_K. The first next() therefore returns the run with the highest DATERUN.
    run.DATERUN = 99999;
    ASSERT_EQ(runs.set(1), 0);
    ASSERT_EQ(runs.next(), 0);
    EXPECT_EQ(run.RUNNO, 2);
    EXPECT_EQ(run.TOTALVALUE.value(), Decimal::fromText("999.50"));
    EXPECT_EQ(run.DISPLAYSTRING, "Run 2 - 08/07/2023");

    std::string paysName = companyFile.string() + "\\!PaysFile";
    FileDecl paysDecl{"Pays", "PAY", Driver::TopSpeed, false, &DocPayRecord::layout(), {}, &paysName, "", true};
    DocPayRecord pay;
    DataFile pays(paysDecl, pay);
    ASSERT_EQ(pays.open(), 0);
    pays.clear();
    pay.TRANSACTION = 1;
    // Key 1 is BY_TRANSACTION, so the record is fetched by TRANSACTION 1.
    ASSERT_EQ(pays.get(1), 0);
    EXPECT_EQ(pay.EMPLOYEE_NO, 7);
    EXPECT_EQ(pay.DATE, 81269);
    EXPECT_EQ(pay.GROSS.value(), Decimal(1500));
    EXPECT_EQ(pay.TAX.value(), Decimal::fromText("321.50"));
    // Fields the table has no data for come back empty: NET as zero and the last TERMNAME element
    // as blank.
    EXPECT_TRUE(pay.NET.isZero());
    EXPECT_EQ(pay.SURNAME, "Lovelace");
    EXPECT_TRUE(pay.TERMNAME[9].blank());
}

} // namespace
} // namespace kvt::enginetest

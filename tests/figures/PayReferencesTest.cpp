// The checks of what a pay-run row and a pay line name, at the level a job calls them: a range
// checked once is not read again, unless the company file changed since.
#include <gtest/gtest.h>

#include "figures/PayReferences.h"
#include "data/Files.h"
#include "figures/FileUse.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/References.h"
#include "tests/figures/CollectionFixture.h"
#include "tests/fixtures/CompanySql.h"

namespace kvt {
namespace {

using testing::ymd;

// The fixture adds nothing of its own: useCompany, runCompanySql, company and the data-fault
// accessors all come from CollectionFixture.
class PayReferences : public testing::CollectionFixture {};

// The same range is checked twice against the same company, so a result kept from the first call
// would hide the broken reference that the second call must find.
TEST_F(PayReferences, ARangeCheckedBeforeIsCheckedAgainOnceTheCompanyChanged)
{
    useCompany(R"(
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=10 | DATE=2025-09-10 | GROSS=100
[PayAllowance]
NO=1 | TRANSACTION=10 | DATE=2025-09-10 | ALLOWANCE=Tools | TOTALPAID=1
)");
    // Cleared before the first check, so that firstDataFault later reports only a fault raised by
    // these checks and nothing left over from loading the company.
    clearDataFault();
    // The range runs from July 2025 to June 2026, so the rows dated 2025-09-10 fall inside it.
    const std::int32_t from = ymd(2025, 7, 1), to = ymd(2026, 6, 30);
    EXPECT_TRUE(PayLinesLeadToPays(from, to));
    // Another program moves the line to a pay that is not there.
    ASSERT_EQ(runCompanySql(company(), "UPDATE PayAllowance SET \"TRANSACTION\" = 11"), "");
    // PayAllowance now names pay 11, and Pays holds only 10, so the reference is broken.
    EXPECT_FALSE(PayLinesLeadToPays(from, to));
    ASSERT_NE(firstDataFault(), nullptr);
    // The fault text must name the table, the record number, the column and the bad value; record
    // 1 is the only PayAllowance row.
    EXPECT_NE(firstDataFault()->fileError.find("table PayAllowance, record 1, column TRANSACTION: 11 names a pay"),
              std::string::npos)
        << firstDataFault()->fileError;
    // Cleared again so that no fault is left for the next test.
    clearDataFault();
}

// After the update, Pays numbers 10, 11.5 and 20. PaySuper record 2 is pointed at each case in
// turn: 20 and 10 exist; 12 no longer does; 11 is not equal to 11.5; 21 lies past the largest pay.
TEST_F(PayReferences, EachKindOfLineIsFollowedToThePaysReadOnceForAll)
{
    // A pay numbered with a fraction stands between two others, and equals no line's number.
    useCompany(R"(
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=10 | DATE=2025-09-10 | GROSS=100
EMPLOYEE_NO=1 | TRANSACTION=12 | DATE=2025-09-17 | GROSS=100
EMPLOYEE_NO=1 | TRANSACTION=20 | DATE=2025-09-24 | GROSS=100
[PayAllowance]
NO=1 | TRANSACTION=10 | DATE=2025-09-10 | ALLOWANCE=Tools | TOTALPAID=1
[PayDeduction]
NO=1 | TRANSACTION=20 | DATE=2025-09-24 | DEDUCTION=Union | AMOUNT=1
[PaySuper]
NO=1 | TRANSACTION=20 | DATE=2025-09-24 | AMOUNT_PAID=1
NO=1 | TRANSACTION=20 | DATE=2025-09-24 | AMOUNT_PAID=1
)");
    ASSERT_EQ(runCompanySql(company(), "UPDATE PaysFile SET \"TRANSACTION\" = 11.5 WHERE \"TRANSACTION\" = 12"), "");
    const std::int32_t from = ymd(2025, 7, 1), to = ymd(2026, 6, 30);
    const std::pair<const char*, bool> cases[] = {{"20", true}, {"12", false}, {"10", true}, {"11", false}, {"21", false}};
    for (const auto& [named, leads] : cases) {
        // Only record 2 is rewritten, and record 1 keeps 20, so any fault found must point at
        // record 2.
        ASSERT_EQ(runCompanySql(company(), "UPDATE PaySuper SET \"TRANSACTION\" = " + std::string(named) + " WHERE RecordNo = 2"), "");
        clearDataFault();
        // Labelled with the number under test, so a failure shows which case went wrong.
        EXPECT_EQ(PayLinesLeadToPays(from, to), leads) << named;
        if (!leads) {
            ASSERT_NE(firstDataFault(), nullptr);
            EXPECT_NE(firstDataFault()->fileError.find("table PaySuper, record 2, column TRANSACTION: " + std::string(named) +
                                                       " names a pay"),
                      std::string::npos)
                << firstDataFault()->fileError;
        }
        clearDataFault();
    }
}

// checkReference is called twice with the same kept targets; the second call must notice that the
// pays were renumbered in the meantime and read them again.
TEST_F(PayReferences, PaysKeptForSeveralChecksAreReadAgainOnceAnotherProgramChangedThem)
{
    useCompany(R"(
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=10 | DATE=2025-09-10 | GROSS=100
[PayAllowance]
NO=1 | TRANSACTION=10 | DATE=2025-09-10 | ALLOWANCE=Tools | TOTALPAID=1
)");
    clearDataFault();
    // Both file uses stay in scope across the two checks and the update between them.
    const FileUse lines(PayAllowance), pays(Pays);
    // The TRANSACTION of each PayAllowance row must equal the TRANSACTION of some Pays row; "a
    // pay" is the wording used in the fault text.
    const Reference toPay{.column = "TRANSACTION", .targetColumn = "TRANSACTION", .named = "a pay", .zeroNamesNone = true};
    ReferenceTargets kept;
    // The first call fills `kept` with the pay numbers it found, which at this point are only 10.
    EXPECT_EQ(checkReference(PayAllowance, toPay, Pays, &kept), kNoError);
    // The only pay is renumbered from 10 to 11, so the allowance line's 10 no longer leads
    // anywhere.
    ASSERT_EQ(runCompanySql(company(), "UPDATE PaysFile SET \"TRANSACTION\" = 11"), "");
    EXPECT_EQ(checkReference(PayAllowance, toPay, Pays, &kept), kInvalidDataFile);
    // The fault is read from PayAllowance itself and names PaysFile, the table the update changed.
    EXPECT_NE(PayAllowance.lastError().fileError.find("10 names a pay, but table PaysFile has no record with TRANSACTION 10"), std::string::npos)
        << PayAllowance.lastError().fileError;
    clearDataFault();
}

} // namespace
} // namespace kvt

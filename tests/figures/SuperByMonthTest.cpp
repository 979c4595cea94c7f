// Super guarantee and RESC by month: the under-18 months, the non-resident scale, descriptions
// that are not super types and the one-year window.
#include "figures/SuperByMonth.h"
#include "tests/figures/SummaryFixture.h"
#include "tests/fixtures/CompanySql.h"

using namespace kvt;
using kvt::testing::ymd;

namespace {

// Employees: 1 adult; 2 aged 17 all year; 3 adult on the non-resident scale (code 3); 4 born on
// 29 February 2008, who turns 18 on 1 March 2026; 5 aged 16, paid for hours in part.
const char* kCompany = R"(
[Employee]
NO=1 | SURNAME=Adult | DOB=1980-01-01
NO=2 | SURNAME=Junior | DOB=2007-09-15
NO=3 | SURNAME=Abroad | DOB=1980-01-01 | TAXRATEIDENTIFIER=3
NO=4 | SURNAME=Leapling | DOB=2008-02-29
NO=5 | SURNAME=Parttime | DOB=2008-01-01
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=1 | DATE=2024-07-10 | GROSS=1000.00 | TOTALHOURS=38
# August: under 120 hours and under 450 gross, so statutory super is RESC
EMPLOYEE_NO=2 | TRANSACTION=2 | DATE=2024-08-07 | GROSS=250.00 | TOTALHOURS=60
EMPLOYEE_NO=2 | TRANSACTION=3 | DATE=2024-08-21 | GROSS=150.00 | TOTALHOURS=40
# September: gross reaches 450
EMPLOYEE_NO=2 | TRANSACTION=4 | DATE=2024-09-04 | GROSS=450.00 | TOTALHOURS=100
# October: hours reach 120
EMPLOYEE_NO=2 | TRANSACTION=5 | DATE=2024-10-02 | GROSS=300.00 | TOTALHOURS=120
EMPLOYEE_NO=3 | TRANSACTION=6 | DATE=2024-07-10 | GROSS=1000.00 | TOTALHOURS=38
EMPLOYEE_NO=4 | TRANSACTION=7 | DATE=2026-03-01 | GROSS=100.00 | TOTALHOURS=10
EMPLOYEE_NO=4 | TRANSACTION=8 | DATE=2026-04-01 | GROSS=100.00 | TOTALHOURS=10
# November: 60.5 and 59.5 hours make 120, but each pay's hours are added in whole hours: 60 + 59.5
# is cut to 119, under 120
EMPLOYEE_NO=5 | TRANSACTION=9 | DATE=2024-11-06 | GROSS=200.00 | TOTALHOURS=60.5
EMPLOYEE_NO=5 | TRANSACTION=10 | DATE=2024-11-20 | GROSS=200.00 | TOTALHOURS=59.5
[PaySuper]
NO=1 | DATE=2024-07-10 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=115.004
NO=1 | DATE=2024-07-10 | DESCRIPTION=Employer Additional (EA) | AMOUNT_PAID=20
NO=1 | DATE=2024-07-10 | DESCRIPTION=Salary Sacrifice (SS) | AMOUNT_PAID=30.005
NO=1 | DATE=2024-07-10 | DESCRIPTION=Super Guarantee Act (SA) | AMOUNT_PAID=5
NO=1 | DATE=2024-07-10 | DESCRIPTION=Member Voluntary (MV) | AMOUNT_PAID=70
NO=1 | DATE=2024-07-10 | DESCRIPTION=Mystery | AMOUNT_PAID=9
NO=2 | DATE=2024-08-21 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=40
NO=2 | DATE=2024-08-21 | DESCRIPTION=Mystery | AMOUNT_PAID=3
NO=2 | DATE=2024-09-04 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=45
NO=2 | DATE=2024-10-02 | DESCRIPTION=Super Guarantee Act (SA) | AMOUNT_PAID=30
NO=3 | DATE=2024-07-10 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=100
NO=3 | DATE=2024-07-10 | DESCRIPTION=Mystery | AMOUNT_PAID=10
NO=4 | DATE=2026-03-01 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=12
NO=4 | DATE=2026-04-01 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=12
NO=5 | DATE=2024-11-20 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=38
)";

class SuperByMonth : public kvt::testing::SummaryFixture {};

TEST_F(SuperByMonth, SplitsStatutorySuperByTheMonthlyRules)
{
    useCompany(kCompany);
    struct Case {
        int employee;
        std::int32_t first, last;
        const char* guarantee;
        const char* resc;
    };
    const Case cases[] = {
        // 115.00 + 5 guarantee; 20 + 30.01 RESC; member voluntary and the unknown line neither.
        {1, ymd(2024, 7, 1), ymd(2025, 6, 30), "120", "50.01"},
        // August's 40 (and the unknown 3) move to RESC; September and October stay guarantee.
        {2, ymd(2024, 7, 1), ymd(2025, 6, 30), "75", "43"},
        // Code 3: statutory and unknown lines are RESC, and statutory stays guarantee too.
        {3, ymd(2024, 7, 1), ymd(2025, 6, 30), "100", "110"},
        // The 18th birthday of a 29 February child is 1 March; that day still counts as under 18.
        {4, ymd(2025, 7, 1), ymd(2026, 6, 30), "12", "12"},
        // Under 120 whole hours and under 450 gross in November: RESC.
        {5, ymd(2024, 7, 1), ymd(2025, 6, 30), "0", "38"},
    };
    for (const auto& c : cases) {
        const Decimal returned = SumSuperByMonth(c.employee, c.first, c.last);
        EXPECT_EQ(SuperGuaranteeTotal, Decimal::fromText(c.guarantee)) << c.employee << " " << SuperGuaranteeTotal.toString();
        EXPECT_EQ(RescTotal, Decimal::fromText(c.resc)) << c.employee << " " << RescTotal.toString();
        EXPECT_EQ(returned, RescTotal);
    }
}

TEST_F(SuperByMonth, PeriodIsAtMostOneYearAndEndsOnItsLastDay)
{
    useCompany(R"(
[Employee]
NO=1 | DOB=1980-01-01
[PaySuper]
NO=1 | DATE=2024-06-29 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=1
NO=1 | DATE=2024-06-30 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=10
NO=1 | DATE=2025-06-30 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=100
NO=1 | DATE=2025-07-01 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=1000
NO=2 | DATE=2025-01-01 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=10000
)");
    SumSuperByMonth(1, ymd(2020, 1, 1), ymd(2025, 6, 30));
    EXPECT_EQ(SuperGuaranteeTotal, Decimal(110));
}

TEST_F(SuperByMonth, UnknownEmployeeLeavesThePreviousTotals)
{
    useCompany(kCompany);
    SumSuperByMonth(1, ymd(2024, 7, 1), ymd(2025, 6, 30));
    EXPECT_EQ(SumSuperByMonth(99, ymd(2024, 7, 1), ymd(2025, 6, 30)), Decimal(0));
    EXPECT_EQ(SuperGuaranteeTotal, Decimal(120));
    EXPECT_EQ(RescTotal, Decimal::fromText("50.01"));
}

// A payee's totals are summed from its super lines once; they are summed again after a change
// to the company file, and each period has its own.
TEST_F(SuperByMonth, TotalsAreTakenAgainUntilTheCompanyChanges)
{
    useCompany(kCompany);
    const std::int32_t first = ymd(2024, 7, 1), last = ymd(2025, 6, 30);
    auto totals = [](int employee, std::int32_t from, std::int32_t to) {
        const Decimal resc = SumSuperByMonth(employee, from, to);
        return SuperGuaranteeTotal.toString() + " " + RescTotal.toString() + " " + resc.toString();
    };
    EXPECT_EQ(totals(2, first, last), "75 43 43");
    EXPECT_EQ(totals(1, first, last), "120 50.01 50.01");
    EXPECT_EQ(totals(2, first, last), "75 43 43");
    EXPECT_EQ(totals(1, ymd(2024, 8, 1), last), "0 0 0");

    ASSERT_EQ(kvt::runCompanySql(company(), "UPDATE PaySuper SET AMOUNT_PAID = 55 WHERE NO = 2 AND AMOUNT_PAID = 45"), "");
    EXPECT_EQ(totals(2, first, last), "85 43 43");
}

} // namespace

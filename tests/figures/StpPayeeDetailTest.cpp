// The STP payee detail rows: names and final event, birth date parts, address, phone and
// postcode, the pay-period start for each period kind and the pay-period end of a final event.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "figures/StpPayeeDetail.h"
#include "tests/figures/SummaryFixture.h"

using namespace kvt;
using namespace kvt::testing;
using ::testing::ElementsAre;

namespace {

class StpPayeeDetail : public SummaryFixture {
protected:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        useCompany(R"(
[Employee]
NO=21 | FIRST_NAME=Amy | OTHERNAME=Lee | SURNAME=Ash | TAXFILENO=123456782 | DOB=1990-03-07 |
    STREET1=1 Main St | STREET2=Unit 2 | CITY=Ryde | STATE=NSW | PC=800 | EMAILADDRESS=amy@example.com |
    PHSTD="02 " | PHONE=9810-4477 (w) | EMPSTATUS=Terminated | TERMDATE=2025-03-14 | PAYPERIOD=Weekly
NO=22 | SURNAME=Bare | EMPSTATUS=Full Time | TERMDATE=2025-03-14
NO=23 | SURNAME=Cole | EMPSTATUS=Terminated
)");
        m_STPScreen.openCreating();
        addPayee({21, "Ash, Amy"});
        addPayee({22, "Bare, Bo"});
    }

    void screenRow(std::int32_t payee, const char* finalEvent, std::int32_t payDate)
    {
        m_STPScreen.clear();
        MSTPS.PAYEEID = payee;
        MSTPS.FINALEVENT = finalEvent;
        MSTPS.PAYDATE = payDate;
        m_STPScreen.add();
    }
    // One detail row per payee: each case starts from empty tables.
    void payeeRows(const char* payPeriod, std::int32_t payDate)
    {
        m_EmpSummary.empty();
        m_EmpDetail.empty();
        QPayees.get(1);
        QPayees.PAYDATE = payDate;
        QPayees.put();
        QEmployees.get(1);
        QEmployees.PAYPERIOD = payPeriod;
        QEmployees.put();
    }
    std::string detail(std::initializer_list<const char*> names)
    {
        auto rows = recordsOf<m_EmpDetailRecord>(m_EmpDetail, names);
        return rows.size() == 1 ? rows.front() : "rows: " + std::to_string(rows.size());
    }
};

TEST_F(StpPayeeDetail, IdentityAndPersonalDetails)
{
    screenRow(21, "Yes", ymd(2025, 3, 14));
    AddStpPayeeDetail(21);
    // The cleaned phone number is left in the Employee buffer, not written back.
    EXPECT_EQ(EMP.PHONE, "98104477(w)");
    AddStpPayeeDetail(22);
    AddStpPayeeDetail(23);
    AddStpPayeeDetail(99);  // no such employee: nothing added

    EXPECT_THAT((recordsOf<m_EmpSummaryRecord>(
                    m_EmpSummary, {"PAYEEID", "TFN", "FAMILYNAME", "OTHERNAME", "FIRSTNAME", "SUMGROSSPAY", "FINALEVENT"})),
                ElementsAre("PAYEEID=21 TFN=123456782 FAMILYNAME=Ash OTHERNAME=Lee FIRSTNAME=Amy SUMGROSSPAY=0 FINALEVENT=True",
                            "PAYEEID=22 TFN= FAMILYNAME=Bare OTHERNAME= FIRSTNAME= SUMGROSSPAY=0 FINALEVENT=",
                            "PAYEEID=23 TFN= FAMILYNAME=Cole OTHERNAME= FIRSTNAME= SUMGROSSPAY=0 FINALEVENT="));
    EXPECT_THAT((recordsOf<m_EmpDetailRecord>(
                    m_EmpDetail, {"PAYEEID", "DAYOFBIRTH", "MONTHOFBIRTH", "YEAROFBIRTH", "ADDRESSLINE1", "ADDRESSLINE2",
                                  "SUBURB", "STATE", "POSTCODE", "COUNTRY", "EMAIL", "PHONENUMBER", "PAYEESTOPDATE"})),
                ElementsAre("PAYEEID=21 DAYOFBIRTH=07 MONTHOFBIRTH=March YEAROFBIRTH=1990 ADDRESSLINE1=1 Main St "
                            "ADDRESSLINE2=Unit 2 SUBURB=Ryde STATE=NSW POSTCODE=0800 COUNTRY=AU EMAIL=amy@example.com "
                            "PHONENUMBER=0298104477(w) PAYEESTOPDATE=2025-03-14",
                            // No birth date; a termination date without the status is not a stop date.
                            "PAYEEID=22 DAYOFBIRTH=00 MONTHOFBIRTH=0 YEAROFBIRTH=0 ADDRESSLINE1= ADDRESSLINE2= SUBURB= "
                            "STATE= POSTCODE=0000 COUNTRY=AU EMAIL= PHONENUMBER= PAYEESTOPDATE=",
                            // Terminated without a termination date: no stop date either.
                            "PAYEEID=23 DAYOFBIRTH=00 MONTHOFBIRTH=0 YEAROFBIRTH=0 ADDRESSLINE1= ADDRESSLINE2= SUBURB= "
                            "STATE= POSTCODE=0000 COUNTRY=AU EMAIL= PHONENUMBER= PAYEESTOPDATE="));
}

TEST_F(StpPayeeDetail, PayPeriodStartByPeriodKind)
{
    struct Case {
        const char* period;
        std::int32_t payDate;
        std::int32_t start;
    };
    const Case cases[] = {
        {"Fortnightly", ymd(2020, 7, 14), ymd(2020, 7, 1)},
        {"fortnightly", ymd(2020, 7, 14), ymd(2020, 7, 1)},
        {"Bi-Weekly", ymd(2020, 7, 14), ymd(2020, 6, 30)},
        {"Monthly", ymd(2021, 3, 31), ymd(2021, 3, 4)},  // day 32 of February
        {"Monthly", ymd(2020, 3, 31), ymd(2020, 3, 3)},  // leap year
        {"Monthly", ymd(2021, 1, 15), ymd(2020, 12, 16)},
        {"Weekly", ymd(2020, 7, 14), ymd(2020, 7, 8)},
        {"", ymd(2020, 7, 14), ymd(2020, 7, 8)},
    };
    for (const auto& c : cases) {
        payeeRows(c.period, c.payDate);
        AddStpPayeeDetail(21);
        EXPECT_EQ(detail({"PAYPERIODSTART"}), "PAYPERIODSTART=" + std::to_string(c.start))
            << c.period << " " << c.payDate;
    }
}

// A final event paid in July to December finalises the year that ended on the 30 June before
// its pay; paid in January to June, it reports up to its pay date like any other row.
TEST_F(StpPayeeDetail, AFinalEventPaidAfterItsYearReportsToThe30JuneBefore)
{
    struct Case {
        const char* finalEvent;  // nullptr: no screen row
        std::int32_t payDate;
        const char* flag;
        std::int32_t end;
    };
    const Case cases[] = {
        {"Yes", ymd(2020, 7, 3), "True", ymd(2020, 6, 30)},
        {"Yes", ymd(2020, 12, 31), "True", ymd(2020, 6, 30)},
        {"yes", ymd(2021, 1, 20), "True", ymd(2021, 1, 20)},
        {"Yes", ymd(2026, 6, 24), "True", ymd(2026, 6, 24)},
        {"Yes", ymd(2020, 6, 30), "True", ymd(2020, 6, 30)},
        {"No", ymd(2020, 7, 3), "False", ymd(2020, 7, 3)},
        {nullptr, ymd(2020, 7, 3), "", 0},
    };
    // The screen row is read from the table, or given as the caller read it there; a given row
    // of another payee is not taken for the payee's.
    m_STPScreenRecord otherPayee{};
    otherPayee.PAYEEID = 22;
    otherPayee.FINALEVENT = "Yes";
    otherPayee.PAYDATE = ymd(2020, 8, 1);
    for (const auto& c : cases) {
        while (m_STPScreen.isOpen()) m_STPScreen.close();
        m_STPScreen.openCreating();
        m_STPScreen.empty();
        if (c.finalEvent) screenRow(21, c.finalEvent, c.payDate);
        const m_STPScreenRecord asRead = MSTPS;
        for (int way = 0; way < 3; ++way) {
            payeeRows("Weekly", c.payDate);
            if (way == 0) AddStpPayeeDetail(21);
            if (way == 1) AddStpPayeeDetail(21, c.finalEvent ? asRead : otherPayee);
            if (way == 2) AddStpPayeeDetail(21, otherPayee);
            EXPECT_THAT(recordsOf<m_EmpSummaryRecord>(m_EmpSummary, {"FINALEVENT"}),
                        ElementsAre(std::string("FINALEVENT=") + c.flag))
                << c.payDate << " way " << way;
            EXPECT_EQ(detail({"PAYPERIODEND"}), "PAYPERIODEND=" + std::to_string(c.end)) << c.payDate << " way " << way;
        }
    }
}

} // namespace

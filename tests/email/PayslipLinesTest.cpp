// The payslip lines of one pay: which stored lines are taken, their order and numbering, and
// each kind's quantity, unit, rate and amount as printed.
#include <gtest/gtest.h>

#include "data/Files.h"
#include "email/PayslipLines.h"
#include "tests/figures/SummaryFixture.h"

namespace kvt {
namespace {

// The six source tables and m_PaySlip are all opened read/write, with no sharing denied.
const OpenMode kReadWriteShared{OpenAccess::ReadWrite, OpenShare::DenyNone};

// Pay 1234567 (a transaction number too big for a small decimal) holds one line of every kind
// and two rate lines; pay 1234568 of the same employee must never show.
const char* kCompany = R"(
[PayRates]
NO=7 | TRANSACTION=1234567 | PAYRATE=Ordinary | PAYRATETYPE=Hourly Rate | WORKED=38 | AMOUNT=25.5
NO=7 | TRANSACTION=1234567 | PAYRATE=Salary Part | PAYRATETYPE=Annual Salary | AMOUNT=52000
NO=7 | TRANSACTION=1234568 | PAYRATE=Other Pay | PAYRATETYPE=Salary | AMOUNT=99
[PayAllowance]
NO=7 | TRANSACTION=1234567 | ALLOWANCE=Tools | ITEMS=3 | BASEDON=Per Day | AMOUNT=12.5 | TOTALPAID=37.5
[PayDeduction]
NO=7 | TRANSACTION=1234567 | DEDUCTION=Union | AMOUNT=15
[PaySundries]
NO=7 | TRANSACTION=1234567 | SUNDRY=Meal | AMOUNT=20
[PayCommission]
NO=7 | TRANSACTION=1234567 | COMMISSION=Sales | GROSSAMOUNT=10000 | PERCENTAGE=12.5 | NETAMOUNT=1250
[PaySuper]
NO=7 | TRANSACTION=1234567 | DESCRIPTION=Statutory Super (SA) | MEMBERACNO=M-77 | AMOUNT_PAID=1234.5
NO=7 | TRANSACTION=1234568 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=1
)";

// Loads the company data, opens the source tables, creates and opens m_PaySlip, then selects
// employee 7 and pay 1234567 through MEMP and MPAY, which the builder reads.
class PayslipLines : public testing::CollectionFixture {
protected:
    void SetUp() override
    {
        CollectionFixture::SetUp();
        useCompany(kCompany);
        // The ASSERT stops SetUp at the first table that fails to open and names it by its label.
        for (DataFile* f : files())
            ASSERT_EQ(f->open(kReadWriteShared), kNoError) << f->declaration().label;
        m_PaySlip.create();
        ASSERT_EQ(m_PaySlip.open(kReadWriteShared), kNoError);
        MEMP.NO = "7";
        // Pay 1234568 shares employee 7, so only this transaction number keeps its lines out.
        MPAY.TRANSACTION = Decimal(1234567);
    }
    void TearDown() override
    {
        m_PaySlip.close();
        for (DataFile* f : files()) f->close();
        CollectionFixture::TearDown();
    }
    // One table per kind of line, in the order the lines appear in m_PaySlip.
    static std::vector<DataFile*> files()
    {
        return {&PayRates, &PayAllowance, &PayDeduction, &PaySundries, &PayCommission, &PaySuper};
    }
    // Each record as "FIELD=value" text, in the given field order.
    std::vector<std::string> rows()
    {
        return testing::recordsOf<m_PaySlipRecord>(
            m_PaySlip, {"ID", "EMPNO", "TRANSACTION", "PAYMENTTYPE", "DESCRIPTION", "QTY", "UNIT", "RATE", "AMOUNT"});
    }
};

// Expected: kinds come in a fixed order (pay rates, allowance, deduction, sundry, commission,
// super), with IDs from 1. Ordinary is 38 × $25.50 = $969.00, and the annual salary is 52000 / 26
// = $2,000.00 for a fortnightly pay. The allowance takes ITEMS as its quantity and TOTALPAID as
// its amount. Deductions and sundries get a quantity of 1.00 and a blank unit. A commission shows
// its gross as the quantity and "12.50%" as the unit. A super line shows its member account number
// as the unit.
TEST_F(PayslipLines, EveryKindOfLineInOrderFormattedForPrinting)
{
    MEMP.PAYPERIOD = "fortnightly";
    Outlook_SendEmail_BuildPayslipLines();
    EXPECT_EQ(rows(), (std::vector<std::string>{
        "ID=1 EMPNO=7 TRANSACTION=1234567 PAYMENTTYPE=Pay Rate DESCRIPTION=Ordinary QTY=        38.00 UNIT=Hourly Rate RATE=        $25.50 AMOUNT=       $969.00",
        "ID=2 EMPNO=7 TRANSACTION=1234567 PAYMENTTYPE=Pay Rate DESCRIPTION=Salary Part QTY=         0.00 UNIT=Annual Salary RATE=    $52,000.00 AMOUNT=     $2,000.00",
        "ID=3 EMPNO=7 TRANSACTION=1234567 PAYMENTTYPE=Allowance DESCRIPTION=Tools QTY=        3.00 UNIT=Per Day RATE=        $12.50 AMOUNT=        $37.50",
        "ID=4 EMPNO=7 TRANSACTION=1234567 PAYMENTTYPE=Deduction DESCRIPTION=Union QTY=1.00 UNIT= RATE=        $15.00 AMOUNT=        $15.00",
        "ID=5 EMPNO=7 TRANSACTION=1234567 PAYMENTTYPE=Sundry DESCRIPTION=Meal QTY=1.00 UNIT= RATE=        $20.00 AMOUNT=        $20.00",
        "ID=6 EMPNO=7 TRANSACTION=1234567 PAYMENTTYPE=Commission DESCRIPTION=Sales QTY=   10,000.00 UNIT=12.50% RATE=     $1,250.00 AMOUNT=     $1,250.00",
        "ID=7 EMPNO=7 TRANSACTION=1234567 PAYMENTTYPE=Super DESCRIPTION=Statutory Super (SA) QTY=1.00 UNIT=M-77 RATE=     $1,234.50 AMOUNT=     $1,234.50",
    }));
}

TEST_F(PayslipLines, AnnualSalaryIsSharedByThePayPeriod)
{
    // Worked: 52000 / 52 = 1000.00, / 26 = 2000.00, / 24 = 2166.67, / 12 = 4333.33. "Daily" and a
    // blank period give 0.00, and the period matches in any letter case.
    const struct { const char* period; const char* amount; } cases[] = {
        {"Weekly", "     $1,000.00"}, {"fortnightly", "     $2,000.00"}, {"Bi-Monthly", "     $2,166.67"},
        {"monthly", "     $4,333.33"}, {"Daily", "         $0.00"}, {"", "         $0.00"},
    };
    for (const auto& c : cases) {
        MEMP.PAYPERIOD = c.period;
        Outlook_SendEmail_BuildPayslipLines();
        const auto lines = testing::recordsOf<m_PaySlipRecord>(m_PaySlip, {"DESCRIPTION", "AMOUNT"});
        // Record 1 is the second pay-rate line, Salary Part.
        EXPECT_EQ(lines.at(1), std::string("DESCRIPTION=Salary Part AMOUNT=") + c.amount) << c.period;
    }
}

TEST_F(PayslipLines, APayWithoutLinesLeavesTheTableEmpty)
{
    // Filling the table first shows that the next build clears it: pay 5 has no lines, so the
    // table ends empty rather than keeping the seven rows.
    Outlook_SendEmail_BuildPayslipLines();
    MPAY.TRANSACTION = Decimal(5);
    Outlook_SendEmail_BuildPayslipLines();
    EXPECT_EQ(m_PaySlip.records(), 0);
}

} // namespace
} // namespace kvt

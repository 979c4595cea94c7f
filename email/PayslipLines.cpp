/*
 * Builds the payslip lines of one pay into m_PaySlip. Outlook_SendEmail_BuildPayslipLines takes
 * the pay's transaction from the m_Pays buffer and gives it to one LineWriter, so rows are
 * numbered in one run across all kinds. For each kind of line file in turn, eachLineOfPay
 * positions that file's transaction key and hands every matching line to a lambda, which works out
 * the row's quantity, unit, rate and amount. Amounts held as floating point are first rounded to
 * two places by cents.
 */
#include "email/PayslipLines.h"

#include <cctype>

#include "data/Files.h"
#include "platform/decimal/Decimal.h"
#include "platform/text/Picture.h"

namespace kvt {
namespace {

// Money picture used for the rate and amount columns of every row.
constexpr const char* kMoney = "@n$14.2";

Decimal cents(double value) { return Decimal::fromDouble(value, 2); }

// Transaction numbers are whole; some line files keep them as LONG, others as DECIMAL.
void setTransaction(std::int32_t& field, const Decimal& value) { field = static_cast<std::int32_t>(value.toLong()); }
template <typename Field>
void setTransaction(Field& field, const Decimal& value) { field = value; }
Decimal asDecimal(std::int32_t value) { return Decimal(value); }
template <typename Field>
Decimal asDecimal(const Field& field) { return field.value(); }

// Reads the lines of `file` whose transaction is the pay's, by the file's transaction key.
template <typename File, typename Record, typename Add>
void eachLineOfPay(File& file, Record& line, int key, const Decimal& transaction, Add add)
{
    file.clear();
    setTransaction(line.TRANSACTION, transaction);
    if (file.set(key) != kNoError)
        return;
    // Reading stops at the first line of another transaction, so only lines that sort together
    // under the key are read; when positioning fails, no lines are added.
    while (file.next() == kNoError && asDecimal(line.TRANSACTION) == transaction)
        add();
}

// The pay's share of an annual amount, chosen by the first letter of the employee's pay period in
// either case; an annual 52000 on a weekly period gives 52000 / 52 = 1000. A blank or other period
// gives zero.
Decimal annualSalaryShare(const Decimal& annual)
{
    const std::string_view period = MEMP.PAYPERIOD.clipped();
    const char first = period.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(period[0])));
    switch (first) {
    case 'W': return annual / Decimal(52);
    case 'F': return annual / Decimal(26);
    case 'B': return annual / Decimal(24);
    case 'M': return annual / Decimal(12);
    default: return Decimal(0);
    }
}

// Hourly and item lines multiply quantity by rate, so 38 worked at 25.00 gives 950.00. Salary
// lines pay the stored amount as it is, and annual salary lines pay the period's share of it. Any
// other type gives zero.
Decimal rateLineAmount()
{
    const std::string_view type = PAR.PAYRATETYPE.clipped();
    if (type == "Hourly Rate" || type == "Items")
        return PAR.WORKED.value() * PAR.AMOUNT.value();
    if (type == "Salary")
        return PAR.AMOUNT;
    if (type == "Annual Salary")
        return annualSalaryShare(PAR.AMOUNT);
    return Decimal(0);
}

class LineWriter {
public:
    // Rows begin at ID 1 for each pay, since a new writer is made for every build.
    explicit LineWriter(const Decimal& transaction) : transaction_(transaction) {}

    void add(const char* type, std::string_view description, std::string_view qty, std::string_view unit,
             const Decimal& rate, const Decimal& amount)
    {
        m_PaySlip.clear();
        M_PSLIP.ID = next_++;
        // The employee number is held as text in m_Employee, so it is converted back to a whole
        // number for the row.
        M_PSLIP.EMPNO = static_cast<std::int32_t>(Decimal::fromText(MEMP.NO.clipped()).toLong());
        M_PSLIP.TRANSACTION = transaction_;
        M_PSLIP.PAYMENTTYPE = type;
        M_PSLIP.DESCRIPTION = description;
        M_PSLIP.QTY = qty;
        M_PSLIP.UNIT = unit;
        M_PSLIP.RATE = formatPicture(kMoney, rate);
        M_PSLIP.AMOUNT = formatPicture(kMoney, amount);
        m_PaySlip.add();
    }

private:
    Decimal transaction_;
    std::int32_t next_ = 1;
};

} // namespace

void Outlook_SendEmail_BuildPayslipLines()
{
    // Rows of the previous pay are cleared first, so m_PaySlip only ever holds the current pay's
    // lines.
    m_PaySlip.empty();
    const Decimal transaction = MPAY.TRANSACTION.value();
    LineWriter rows(transaction);
    eachLineOfPay(PayRates, PAR, PayRates.BY_TRANSACTION, transaction, [&] {
        rows.add("Pay Rate", PAR.PAYRATE.clipped(), formatPicture("@n-13.2", PAR.WORKED), PAR.PAYRATETYPE.clipped(),
                 PAR.AMOUNT, rateLineAmount());
    });
    eachLineOfPay(PayAllowance, PAA, PayAllowance.BY_TRANSACTION, transaction, [&] {
        rows.add("Allowance", PAA.ALLOWANCE.clipped(), formatPicture("@n12.2", cents(PAA.ITEMS)), PAA.BASEDON.clipped(),
                 PAA.AMOUNT, cents(PAA.TOTALPAID));
    });
    eachLineOfPay(PayDeduction, PAD, PayDeduction.BY_TRANSACTION, transaction, [&] {
        // Deductions and sundries have no quantity of their own: they show one unit whose rate and
        // amount are both the stored amount.
        rows.add("Deduction", PAD.DEDUCTION.clipped(), "1.00", "", PAD.AMOUNT, PAD.AMOUNT);
    });
    eachLineOfPay(PaySundries, PAS, PaySundries.BY_TRANSACTION, transaction, [&] {
        rows.add("Sundry", PAS.SUNDRY.clipped(), "1.00", "", PAS.AMOUNT, PAS.AMOUNT);
    });
    eachLineOfPay(PayCommission, PAC, PayCommission.BYTRANSACTION, transaction, [&] {
        // A commission row shows the gross amount as its quantity and the percentage as its unit,
        // with the net amount as both its rate and its amount.
        rows.add("Commission", PAC.COMMISSION.clipped(), formatPicture("@n12.2", PAC.GROSSAMOUNT),
                 formatPicture("@n5.2", PAC.PERCENTAGE) + "%", PAC.NETAMOUNT, PAC.NETAMOUNT);
    });
    eachLineOfPay(PaySuper, PSU, PaySuper.BY_TRANSACTION, transaction, [&] {
        rows.add("Super", PSU.DESCRIPTION.clipped(), "1.00", PSU.MEMBERACNO.clipped(), cents(PSU.AMOUNT_PAID),
                 cents(PSU.AMOUNT_PAID));
    });
}

} // namespace kvt

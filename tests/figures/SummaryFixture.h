/*
 * Test support for the payee-summary tests. The fixture opens the STP memory tables on set-up and
 * closes them, along with the data files the figures use, on tear-down. fieldsOf, rowsOf and
 * recordsOf turn rows into "NAME=value" text that tests compare as strings. Each add writer clears
 * a queue's buffer, sets its fields and adds one row, so any field it does not set keeps its
 * cleared value. Fields that a queue holds as text are filled through digitsOf, and the others
 * take integers or Decimal values directly.
 */
#pragma once
// The payee-summary tests' fixture, and small writers of queue rows, so that a test states
// exactly the rows a collection would have left.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "data/Globals.h"
#include "data/Queues.h"
#include "figures/StpMemoryTables.h"
#include "platform/engine/FieldAccess.h"
#include "tests/figures/CollectionFixture.h"

namespace kvt::testing {

// Whole numbers become plain decimal text for queue fields that hold numbers as text, so an unset
// date of 0 is written as "0", not as an empty string.
inline std::string digitsOf(std::int64_t n) { return std::to_string(n); }

// The collection's fixture, with the launcher's super type names set and the STP memory tables
// open; every file the figures open is closed again afterwards.
class SummaryFixture : public CollectionFixture {
protected:
    void SetUp() override
    {
        CollectionFixture::SetUp();
        setSuperTypeNames();
        OpenStpMemoryTables();
    }
    void TearDown() override
    {
        CloseStpMemoryTables();
        // Each file is closed repeatedly until isOpen() is false, because a file opened more than
        // once needs as many closes, and a single close could leave it open for the next test.
        for (DataFile* f : {static_cast<DataFile*>(&Employee), static_cast<DataFile*>(&Pays),
                            static_cast<DataFile*>(&PaySuper), static_cast<DataFile*>(&Preferences),
                            static_cast<DataFile*>(&AmendPaySum), static_cast<DataFile*>(&StpPayRun),
                            static_cast<DataFile*>(&m_STPScreen)})
            while (f->isOpen()) f->close();
        CollectionFixture::TearDown();
    }
};

// "NAME=value" for each named field of a row, values without trailing blanks.
template <typename Row>
std::string fieldsOf(const Row& row, std::initializer_list<const char*> names)
{
    std::string out;
    for (const char* name : names) {
        const FieldDecl* field = Row::layout().field(name);
        // An unknown name returns "no field NAME" at once instead of a partial line, so a misspelt
        // field shows up as a failing comparison.
        if (!field) return std::string("no field ") + name;
        std::string value = fieldText(*field, &row);
        while (!value.empty() && value.back() == ' ') value.pop_back();
        // Pairs are joined by single spaces with none before the first, for example "PAYEEID=21
        // TFN=123456782".
        out += (out.empty() ? "" : " ") + std::string(name) + "=" + value;
    }
    return out;
}

// Every row of a queue, or every record of an open file, described by `describe`.
template <typename Queue, typename Describe>
std::vector<std::string> rowsOf(const Queue& queue, Describe describe)
{
    std::vector<std::string> rows;
    // Queue positions run from 1 to records() inclusive.
    for (std::size_t p = 1; p <= queue.records(); ++p) rows.push_back(describe(queue.row(p)));
    return rows;
}
template <typename Record, typename File>
std::vector<std::string> recordsOf(File& file, std::initializer_list<const char*> names)
{
    std::vector<std::string> rows;
    file.setRecordOrder();
    while (file.next() == 0) rows.push_back(fieldsOf(static_cast<const Record&>(file), names));
    return rows;
}

// --- queue rows as the collection leaves them -------------------------------------------------

struct PayeeSpec {
    std::int32_t no;
    std::string names;
    // The defaults give a full-time payee with holiday type "S", no start or termination date and
    // no labour hire, so tests state only what differs.
    std::string status = "Full Time";
    std::string holidayType = "S";
    std::int32_t started = 0;
    std::int32_t terminated = 0;
    int labourHire = 0;
};

// Writes one row for the payee into QPayees and one into QEmployees, with the same number, names
// and status in both.
inline void addPayee(const PayeeSpec& p)
{
    QPayees.clear();
    QPayees.NO = p.no;
    QPayees.NAMES = p.names;
    QPayees.STATUS = p.status;
    // FBTNO takes the payee number as text.
    QPayees.FBTNO = digitsOf(p.no);
    QPayees.WORKINGHOLIDAYTYPE = p.holidayType;
    QPayees.TERMINATIONDATE = digitsOf(p.terminated);
    QPayees.add();
    QEmployees.clear();
    QEmployees.EMP_NO = digitsOf(p.no);
    QEmployees.NAMES = p.names;
    QEmployees.EMP_EMPSTATUS = p.status;
    QEmployees.EMP_STARTED = digitsOf(p.started);
    QEmployees.EMP_TERMDATE = digitsOf(p.terminated);
    QEmployees.LH = std::uint8_t(p.labourHire);
    QEmployees.add();
}

inline void addTax(std::int32_t no, std::int32_t date, const char* gross, const char* tax, const char* type = "Pay",
                   std::int32_t transaction = 0)
{
    // The type defaults to "Pay" and the transaction to 0.
    QTAx.clear();
    QTAx.NO = digitsOf(no);
    QTAx.DATE = digitsOf(date);
    QTAx.GROSS = gross;
    QTAx.TAX = tax;
    QTAx.TYPE = type;
    QTAx.TRANSACTION = transaction;
    QTAx.add();
}

inline void addAllowanceType(const char* name, int placement, const char* stpType = "", int threshold = 0)
{
    QAllowanceTypes.clear();
    QAllowanceTypes.NAME = name;
    // The placement and threshold flags are stored as single bytes.
    QAllowanceTypes.PLACEINGCGROSS = std::uint8_t(placement);
    QAllowanceTypes.STPTYPE = stpType;
    QAllowanceTypes.APPLYTHRESHOLDTOPAYMENTSUMMARIES = std::uint8_t(threshold);
    QAllowanceTypes.add();
}

inline void addAllowance(std::int32_t no, std::int32_t date, const char* name, const char* amount,
                         const char* stpType = "", int placement = 0, std::int32_t transaction = 0)
{
    QAllowances.clear();
    QAllowances.NO = digitsOf(no);
    // DATE here takes the day number directly, whereas the tax, FBT and amount rows store it as
    // text.
    QAllowances.DATE = date;
    QAllowances.ALLOWANCE = name;
    QAllowances.AMOUNT = amount;
    QAllowances.STPTYPE = stpType;
    QAllowances.GCPOSITION = std::uint8_t(placement);
    QAllowances.TRANSACTION = transaction;
    QAllowances.add();
}

inline void addDeductionType(const char* name, int omitFromGross)
{
    QDeductionTypes.clear();
    QDeductionTypes.NAME = name;
    QDeductionTypes.OMITFROMGC = std::uint8_t(omitFromGross);
    QDeductionTypes.add();
}

template <typename Queue>
void addDeductionTo(Queue& queue, std::int32_t no, std::int32_t date, const char* name, const char* amount,
                    std::int32_t transaction = 0)
{
    queue.clear();
    queue.NO = digitsOf(no);
    queue.DATE = date;
    queue.DEDUCTION = name;
    queue.AMOUNT = amount;
    // The per-item and per-person totals are set to "0", and the template serves any queue that
    // has these fields.
    queue.TOT_ITEM = "0";
    queue.TOT_PERSON = "0";
    queue.TRANSACTION = transaction;
    queue.add();
}

inline void addLumpSum(std::int32_t no, std::int32_t date, const char* a, const char* b, const char* d, const char* e,
                       std::int32_t transaction = 0)
{
    QLumpSum.clear();
    QLumpSum.NO = no;
    QLumpSum.DATE = date;
    // The amounts are parsed from text into Decimal values, while NO and DATE stay integers.
    QLumpSum.A = Decimal::fromText(a);
    QLumpSum.B = Decimal::fromText(b);
    QLumpSum.D = Decimal::fromText(d);
    QLumpSum.E = Decimal::fromText(e);
    QLumpSum.TRANSACTION = transaction;
    QLumpSum.add();
}

inline void addTerminated(std::int32_t no, std::int32_t date, const char* code, const char* etpTax, const char* taxed,
                          const char* untaxed, std::int32_t transaction = 0)
{
    QTerminated.clear();
    QTerminated.NO = no;
    QTerminated.DATE = date;
    QTerminated.ETPCODE = code;
    // As in addLumpSum, the ETP tax and both components are parsed from text into Decimal values.
    QTerminated.ETPTAX = Decimal::fromText(etpTax);
    QTerminated.TAXEDCOMP = Decimal::fromText(taxed);
    QTerminated.UNTAXEDCOMP = Decimal::fromText(untaxed);
    QTerminated.TRANSACTION = transaction;
    QTerminated.add();
}

inline void addFbt(std::int32_t no, std::int32_t date, const char* exempt, const char* amount)
{
    QFbt.clear();
    QFbt.NO = digitsOf(no);
    QFbt.DATE = digitsOf(date);
    QFbt.FBTEXEMPT = exempt;
    QFbt.AMOUNT = amount;
    QFbt.add();
}

// Rows of QOther, Qcdep or QTermPayments: number, text date, amount.
template <typename Queue>
void addAmountRow(Queue& queue, std::int32_t no, std::int32_t date, const char* amount, std::int32_t transaction = 0)
{
    queue.clear();
    queue.NO = digitsOf(no);
    queue.DATE = digitsOf(date);
    queue.AMOUNT = amount;
    queue.TRANSACTION = transaction;
    queue.add();
}

} // namespace kvt::testing

/*
 * Manages the ten per-thread memory tables. Each table is created, then emptied, before it is
 * opened shared for read and write. Tables are closed repeatedly until they report closed, and
 * their rows can be counted. Reset closes all tables, opens them again and returns the row count,
 * so a nonzero result shows rows that survived the emptying. The ETP payments and allowance tables
 * can also be recreated on their own.
 */
#include "figures/StpMemoryTables.h"

#include <array>
#include <iostream>

#include "data/Dictionary.h"

namespace kvt {

namespace {

// Caps the close calls in closeWhileOpen, so a table still open after 99 closes is left open
// rather than looped on.
constexpr int kMostCloses = 99;
const OpenMode kReadWriteShared{OpenAccess::ReadWrite, OpenShare::DenyNone};

// The tables are per thread: their addresses are taken on every call.
std::array<DataFile*, 10> openingOrder()
{
    return {&m_EmpSummary,    &m_EmpDetail,   &m_INBGross,        &m_WorkingHolidayGross, &m_AllowanceData,
            &m_DeductionData, &m_ETPPayments, &m_LumpSumPayments, &m_SuperAmounts,        &m_ReportableFringe};
}

void closeWhileOpen(DataFile& table)
{
    for (int closes = 0; closes < kMostCloses && table.isOpen(); ++closes) table.close();
}

// A memory table is created empty. The engine's create keeps an existing table's records, so
// they are discarded here; a table still open cannot be created and keeps its records.
int createEmpty(DataFile& table)
{
    if (table.isOpen()) return kFileAlreadyOpen;
    if (int rc = table.create()) return rc;
    if (int rc = table.open(kReadWriteShared)) return rc;
    // The table is closed whether or not emptying succeeded, and the emptying result is what the
    // caller gets.
    int rc = table.empty();
    table.close();
    return rc;
}

void recreate(DataFile& table)
{
    closeWhileOpen(table);
    createEmpty(table);
    table.open(kReadWriteShared);
}

} // namespace

void OpenStpMemoryTables()
{
    // Every table is created before any is opened; a table that is already open is refused by
    // createEmpty and keeps its records.
    for (DataFile* table : openingOrder()) createEmpty(*table);
    for (DataFile* table : openingOrder()) table->open(kReadWriteShared);
}

void CloseStpMemoryTables()
{
    // The access objects are released before the two tables are closed; the loop below skips these
    // two because they are already closed.
    Access.m_AllowanceData->Close();
    Access.m_DeductionData->Close();
    closeWhileOpen(m_AllowanceData);
    closeWhileOpen(m_DeductionData);
    for (DataFile* table : openingOrder())
        if (table != &m_AllowanceData && table != &m_DeductionData) closeWhileOpen(*table);
}

std::int64_t CountStpMemoryRows()
{
    std::int64_t rows = 0;
    for (DataFile* table : openingOrder()) rows += table->records();
    return rows;
}

std::string ResetStpMemoryTables()
{
    CloseStpMemoryTables();
    OpenStpMemoryTables();
    return std::to_string(CountStpMemoryRows());
}

void RecreateEtpPaymentsTable() { recreate(m_ETPPayments); }

void EmptyAllowanceData()
{
    static const char* const kMark = "x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x EmptyAllowanceData ";
    closeWhileOpen(m_AllowanceData);
    if (int rc = createEmpty(m_AllowanceData)) std::cerr << kMark << "CREATE error " << engineErrorText(rc) << std::endl;
    m_AllowanceData.open(kReadWriteShared);
    // A create error is only logged and the open still follows, so rows left in the table show up
    // here as a count.
    if (std::int64_t left = m_AllowanceData.records(); left > 0)
        std::cerr << kMark << "EMPTY error rex=" << left << std::endl;
}

} // namespace kvt

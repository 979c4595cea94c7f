/*
 * Writes per-payee rows into the STP memory tables. The accumulating writers share one
 * fetch-or-add path: the key is set on a cleared buffer, and an existing record is fetched, has
 * the amounts added and is rewritten. Otherwise a fresh keyed buffer receives the amounts and is
 * added. PayeeAllowanceData merges one payee's allowance lines in memory, and write() sends each
 * merged entry through that path. Lump sum and super records are added outright, one per call,
 * with no lookup.
 */
#include "figures/StpPayeeTables.h"

#include "data/Files.h"
#include "data/Queues.h"
#include "platform/text/Picture.h"

namespace kvt {

namespace {

// Adds to the record that `setKey` names through `key`, or adds that record: `setKey` fills
// the key fields of a cleared buffer, `addTo` adds the amounts to the buffer (found or new).
template <typename File, typename SetKey, typename AddTo>
void accumulate(File& file, int key, SetKey setKey, AddTo addTo)
{
    file.clear();
    setKey();
    const bool found = file.get(key) == kNoError;
    if (!found) {
        // Clearing again drops whatever the failed get left in the buffer, so a new record holds
        // only its key and the amounts added to it.
        file.clear();
        setKey();
    }
    addTo(found);
    if (found)
        file.put();
    else
        file.add();
}

} // namespace

void accumulateEtpPayment(std::int32_t payee, const QTerminatedRow& row)
{
    accumulate(
        m_ETPPayments, m_ETPPayments.EMPTYPE_K,
        [&] {
            METP.PAYEEID = payee;
            METP.ETPCODE = row.ETPCODE;
        },
        [&](bool) {
            // The date is set on every row, so a record merging several rows of one code carries
            // the date of the last row.
            METP.ETPPAYMENTDATE = formatPicture("@d10-", Decimal(row.DATE));
            METP.TAXFREEAMOUNT = METP.TAXFREEAMOUNT.value() + row.UNTAXEDCOMP.value();
            METP.TAXABLEAMOUNT = METP.TAXABLEAMOUNT.value() + row.TAXEDCOMP.value();
            METP.ETPPAYGAMOUNT = METP.ETPPAYGAMOUNT.value() + row.ETPTAX.value();
        });
}

void accumulateAllowanceData(std::int32_t payee, std::string_view stpType, std::string_view allowanceName,
                             const Decimal& amount, int placement)
{
    const bool other = FixedString<30>(stpType) == "Other";
    // (payee, type, other name) is unique: one record per "Other" name, one per other type.
    accumulate(
        m_AllowanceData, m_AllowanceData.EMPTYPEOTHER_K,
        [&] {
            MAD.PAYEEID = payee;
            MAD.ALLOWANCETYPE = stpType;
            MAD.ALLOWANCEOTHERNAME = other ? allowanceName : std::string_view("");
        },
        [&](bool found) {
            MAD.ALLOWANCEAMOUNT = MAD.ALLOWANCEAMOUNT.value() + amount;
            // Placement is set only when the record is new; later lines for the same key keep the
            // first placement.
            if (!found) MAD.WTF2DISPLAYIT = placement;
        });
}

void PayeeAllowanceData::add(std::string_view stpType, std::string_view allowanceName, const Decimal& amount,
                             int placement)
{
    // Uses the same key rule as accumulateAllowanceData, so one entry matches one table record:
    // two lines of one non-Other type merge whatever their names, while two Other lines named
    // differently stay as two entries.
    const std::string_view name = FixedString<30>(stpType) == "Other" ? allowanceName : std::string_view("");
    for (Entry& e : entries_) {
        if (e.type == stpType && e.name == name) {
            e.amount += amount;
            return;
        }
    }
    // A new entry keeps its first line's placement, as the table record would.
    entries_.push_back({std::string(stpType), std::string(name), amount, placement});
}

void PayeeAllowanceData::write(std::int32_t payee) const
{
    for (const Entry& e : entries_) accumulateAllowanceData(payee, e.type, e.name, e.amount, e.placement);
}

void accumulateDeductionData(std::int32_t payee, std::string_view type, const Decimal& amount)
{
    accumulate(
        m_DeductionData, m_DeductionData.EMPTYPE_K,
        [&] {
            MDD.PAYEEID = payee;
            MDD.DEDUCTIONTYPE = type;
        },
        [&](bool) { MDD.DEDUCTIONAMOUNT = MDD.DEDUCTIONAMOUNT.value() + amount; });
}

void addLumpSumPayments(std::int32_t payee, const Decimal& a, const Decimal& b, const Decimal& d, const Decimal& e)
{
    m_LumpSumPayments.clear();
    MLSP.PAYEEID = payee;
    MLSP.LUMPSUMATYPE = "?";
    MLSP.LUMPSUMA = a.toString();
    MLSP.LUMPSUMB = b.toString();
    MLSP.LUMPSUMD = d.toString();
    MLSP.LUMPSUME = e.toString();
    m_LumpSumPayments.add();
}

void addSuperAmounts(std::int32_t payee, const Decimal& guarantee, const Decimal& resc)
{
    m_SuperAmounts.clear();
    MSUP.PAYEEID = payee;
    MSUP.SUPERGUARANTEEAMOUNT = guarantee;
    MSUP.OTEAMOUNT = 0;
    MSUP.RESCAMOUNT = resc;
    m_SuperAmounts.add();
}

} // namespace kvt

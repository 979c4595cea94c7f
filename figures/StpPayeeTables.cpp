#include "figures/StpPayeeTables.h"

#include "data/Files.h"
#include "data/Queues.h"
#include "platform/text/Picture.h"

namespace kvt {

void accumulateEtpPayment(std::int32_t payee, const QTerminatedRow& row)
{
    m_ETPPayments.clear();
    METP.PAYEEID = payee;
    METP.ETPCODE = row.ETPCODE;
    const bool found = m_ETPPayments.get(m_ETPPayments.EMPTYPE_K) == kNoError;
    if (!found) {
        m_ETPPayments.clear();
        METP.PAYEEID = payee;
        METP.ETPCODE = row.ETPCODE;
    }
    METP.ETPPAYMENTDATE = formatPicture("@d10-", Decimal(row.DATE));
    METP.TAXFREEAMOUNT = METP.TAXFREEAMOUNT.value() + row.UNTAXEDCOMP.value();
    METP.TAXABLEAMOUNT = METP.TAXABLEAMOUNT.value() + row.TAXEDCOMP.value();
    METP.ETPPAYGAMOUNT = METP.ETPPAYGAMOUNT.value() + row.ETPTAX.value();
    if (found)
        m_ETPPayments.put();
    else
        m_ETPPayments.add();
}

void accumulateAllowanceData(std::int32_t payee, std::string_view stpType, std::string_view allowanceName,
                             const Decimal& amount, int placement)
{
    const bool other = FixedString<30>(stpType) == "Other";
    const std::string_view name = other ? allowanceName : std::string_view("");
    m_AllowanceData.clear();
    MAD.PAYEEID = payee;
    MAD.ALLOWANCETYPE = stpType;
    MAD.ALLOWANCEOTHERNAME = name;
    // (payee, type, other name) is unique: one record per "Other" name, one per other type.
    if (m_AllowanceData.get(m_AllowanceData.EMPTYPEOTHER_K) == kNoError) {
        MAD.ALLOWANCEAMOUNT = MAD.ALLOWANCEAMOUNT.value() + amount;
        m_AllowanceData.put();
        return;
    }
    m_AllowanceData.clear();
    MAD.PAYEEID = payee;
    MAD.ALLOWANCETYPE = stpType;
    MAD.ALLOWANCEAMOUNT = amount;
    MAD.ALLOWANCEOTHERNAME = name;
    MAD.WTF2DISPLAYIT = placement;
    m_AllowanceData.add();
}

void accumulateDeductionData(std::int32_t payee, std::string_view type, const Decimal& amount)
{
    m_DeductionData.clear();
    MDD.PAYEEID = payee;
    MDD.DEDUCTIONTYPE = type;
    if (m_DeductionData.get(m_DeductionData.EMPTYPE_K) == kNoError) {
        MDD.DEDUCTIONAMOUNT = MDD.DEDUCTIONAMOUNT.value() + amount;
        m_DeductionData.put();
        return;
    }
    m_DeductionData.clear();
    MDD.PAYEEID = payee;
    MDD.DEDUCTIONTYPE = type;
    MDD.DEDUCTIONAMOUNT = amount;
    m_DeductionData.add();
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

// Pay, STP pay-run and STP memory-table layouts against the file table of the dictionary.
#include <gtest/gtest.h>

#include <string>

#include "data/FileNames.h"
#include "data/records/A_StpPayRunParent.h"
#include "data/records/PayAllowance.h"
#include "data/records/PayBanks.h"
#include "data/records/PayCommission.h"
#include "data/records/PayDeduction.h"
#include "data/records/PayLeave.h"
#include "data/records/PayRates.h"
#include "data/records/PaySundries.h"
#include "data/records/PaySuper.h"
#include "data/records/Pays.h"
#include "data/records/StpPayRun.h"
#include "data/records/StpPayRunParent.h"
#include "data/records/StpPayRunParent_EFY.h"
#include "data/records/StpPayRun_EFY.h"
#include "data/records/m_AllowanceData.h"
#include "data/records/m_DeductionData.h"
#include "data/records/m_ETPPayments.h"
#include "data/records/m_EmpDetail.h"
#include "data/records/m_EmpSummary.h"
#include "data/records/m_INBGross.h"
#include "data/records/m_LumpSumPayments.h"
#include "data/records/m_ReportableFringe.h"
#include "data/records/m_STPScreen.h"
#include "data/records/m_STPScreen_EFY.h"
#include "data/records/m_StpPayRun.h"
#include "data/records/m_StpPayRunParent.h"
#include "data/records/m_StpPayRun_EFY.h"
#include "data/records/m_SuperAmounts.h"
#include "data/records/m_WorkingHolidayGross.h"

namespace kvt {
namespace {

using DeclFn = const FileDecl& (*)();

// Offset of a field in the stored record: the fields before it, one after another.
int storedOffset(const RecordLayout& layout, const std::string& name)
{
    int offset = 0;
    for (const FieldDecl& f : layout.fields) {
        if (f.name == name) return offset;
        offset += f.bytes * f.dim;
    }
    // An unknown field name reports its own failure before -1 comes back, so the offset mismatch
    // is not the only clue.
    ADD_FAILURE() << "no field " << name;
    return -1;
}

// One row of the file table. nameVariable is compared by pointer. Memory files carry nullptr there
// and their name in constantName, while the disk files here carry an empty constantName.
struct FileCase {
    DeclFn decl;
    const char* prefix;
    Driver driver;
    bool perThread;
    const std::string* nameVariable;
    const char* constantName;
    int recordBytes;
    std::size_t fields;
    std::size_t keys;
    const char* firstKeyDescription;
};

TEST(RecordsB, DeclarationsMatchFileTable)
{
    // T and M shorten the driver column. In these rows every Memory file is per-thread and is
    // named by a constant rather than a name variable.
    const auto T = Driver::TopSpeed;
    const auto M = Driver::Memory;
    // decl_A_StpPayRunParent is expected to use the same name variable as decl_StpPayRunParent,
    // under a different prefix. m_StpPayRun matches StpPayRun in size and fields (28 bytes, 7
    // fields) but has 6 keys to its 5.
    const FileCase cases[] = {
        {decl_Pays, "PAY", T, false, &PaysFileName, "", 1161, 63, 10, "Pays By Number"},
        {decl_PayRates, "PAR", T, false, &PayRatesFileName, "", 588, 13, 6, "PAR:Key_No"},
        {decl_PayAllowance, "PAA", T, false, &PayAllowanceFileName, "", 618, 13, 6, "PAA:Key_No"},
        {decl_PayDeduction, "PAD", T, false, &PayDeductionFileName, "", 89, 11, 4, "PAD:Key_No"},
        {decl_PaySundries, "PAS", T, false, &PaySundriesFileName, "", 560, 10, 6, "PAS:Key_No"},
        {decl_PayCommission, "PAC", T, false, &PayCommissionFileName, "", 585, 12, 5, "PAC:Key_No"},
        {decl_PayLeave, "PAL", T, false, &PayLeaveFileName, "", 44, 6, 4, "PAL:By_No"},
        {decl_PaySuper, "PSU", T, false, &PaySuperFileName, "", 337, 15, 6, "PSU:By_No"},
        {decl_PayBanks, "PAB", T, false, &PayBanksFileName, "", 105, 12, 4, "PAB:Key_No"},
        {decl_StpPayRunParent, "PRUNP", T, true, &StpPayRunParentFileName, "", 49, 5, 2, "PRunP:Primary_K"},
        {decl_StpPayRun, "PRUN", T, true, &StpPayRunFileName, "", 28, 7, 5, "PRun:Primary_K"},
        {decl_StpPayRun_EFY, "PRUNE", T, true, &StpPayRun_EFYFileName, "", 28, 7, 5, "PRunE:Primary_K"},
        {decl_StpPayRunParent_EFY, "PRUNPE", T, true, &StpPayRunParent_EFYFileName, "", 49, 5, 2, "PRunPE:Primary_K"},
        {decl_A_StpPayRunParent, "APRUNP", T, true, &StpPayRunParentFileName, "", 49, 5, 2, "APRunP:Primary_K"},
        {decl_m_StpPayRun, "MPRUN", M, true, nullptr, "m_StpPayRun", 28, 7, 6, "mPRun:Primary_K"},
        {decl_m_StpPayRun_EFY, "MPRUNE", M, true, nullptr, "m_StpPayRunE", 28, 7, 6, "mPRunE:Primary_K"},
        {decl_m_StpPayRunParent, "MPRUNP", M, true, nullptr, "m_StpPayRunParent", 49, 5, 2, "mPRunP:Primary_K"},
        {decl_m_STPScreen, "MSTPS", M, true, nullptr, "m_STPScreen", 566, 36, 2, "mstpS:Primary_K"},
        {decl_m_STPScreen_EFY, "MSTPSE", M, true, nullptr, "m_STPScreenEFY", 562, 35, 2, "mstpSE:Primary_K"},
        {decl_m_AllowanceData, "MAD", M, true, nullptr, "m_AllowanceData", 75, 5, 3, "MAD:EmpNo_K"},
        {decl_m_DeductionData, "MDD", M, true, nullptr, "m_Deduction", 41, 3, 2, "mdd:EmpNo_K"},
        {decl_m_ETPPayments, "METP", M, true, nullptr, "m_ETPPayments", 56, 6, 2, "METP:EmpNo_K"},
        {decl_m_ReportableFringe, "MRF", M, true, nullptr, "m_ReportableFringe", 18, 3, 1, ""},
        {decl_m_SuperAmounts, "MSUP", M, true, nullptr, "m_SuperAmounts", 25, 4, 1, ""},
        {decl_m_LumpSumPayments, "MLSP", M, true, nullptr, "m_LumpSumPayments", 154, 6, 1, ""},
        {decl_m_WorkingHolidayGross, "MWHG", M, true, nullptr, "m_WorkingHolidayGross", 18, 3, 1, ""},
        {decl_m_INBGross, "MINBG", M, true, nullptr, "m_INBGross", 25, 4, 1, ""},
        {decl_m_EmpDetail, "MEMPDET", M, true, nullptr, "m_EmpDetail", 504, 16, 1, ""},
        {decl_m_EmpSummary, "MEMPSUM", M, true, nullptr, "m_EmpSummary", 178, 13, 1, ""},
    };
    for (const FileCase& c : cases) {
        const FileDecl& d = c.decl();
        SCOPED_TRACE(d.label);
        ASSERT_NE(d.layout, nullptr);
        EXPECT_EQ(d.prefix, c.prefix);
        EXPECT_EQ(d.driver, c.driver);
        EXPECT_EQ(d.perThread, c.perThread);
        EXPECT_EQ(d.nameVariable, c.nameVariable);
        EXPECT_EQ(d.constantName, c.constantName);
        EXPECT_TRUE(d.createWhenMissing);
        EXPECT_TRUE(d.memos.empty());
        EXPECT_EQ(d.layout->recordBytes(), c.recordBytes);
        EXPECT_EQ(d.layout->fields.size(), c.fields);
        // The key count is asserted rather than expected, because the next line reads
        // keys.front(), and that must not run on an empty key list.
        ASSERT_EQ(d.layout->keys.size(), c.keys);
        // The first key's description identifies the declaration. The rows expecting "" are the
        // single-key memory tables whose key has no description.
        EXPECT_EQ(d.layout->keys.front().description, c.firstKeyDescription);
        for (const KeyDecl& k : d.layout->keys) {
            EXPECT_TRUE(k.noCase()) << k.name;
            for (const KeyComponent& comp : k.components)
                EXPECT_NE(d.layout->field(comp.field), nullptr) << k.name << " names " << comp.field;
        }
    }
}

TEST(RecordsB, StoredOffsetsFollowTheRecordLayouts)
{
    struct OffsetCase {
        DeclFn decl;
        const char* field;
        int offset;
    };
    // Each offset is the sum of every earlier field's width, so one field near the end catches a
    // wrong width anywhere before it. m_STPScreen_EFY has PRUN_PAYG at 554 against 558, and a
    // record of 562 bytes against 566: its one missing field lies before PRUN_PAYG and is 4 bytes
    // wide.
    const OffsetCase cases[] = {
        {decl_Pays, "TRANSACTION", 45},
        {decl_Pays, "TERMAMOUNT", 485},
        {decl_Pays, "EXTRAITEM", 837},
        {decl_Pays, "PAYRUNNO", 1109},
        {decl_Pays, "ANNUALSALARYAMOUNT", 1121},
        {decl_PayRates, "EXPAYROLLTAX", 587},
        {decl_PayAllowance, "TOTALPAID", 325},
        {decl_PayAllowance, "STPTYPE", 588},
        {decl_PayDeduction, "UNION", 72},
        {decl_PaySundries, "CLASS", 305},
        {decl_PayCommission, "CLASS", 330},
        {decl_PaySuper, "AMOUNT_PAID", 295},
        {decl_PaySuper, "PRODUCTID", 307},
        {decl_PayBanks, "DATE", 101},
        {decl_StpPayRunParent, "DISPLAYSTRING", 15},
        {decl_m_STPScreen, "FINALEVENT", 400},
        {decl_m_STPScreen, "PAYEEID", 464},
        {decl_m_STPScreen, "PAYDATEPAID", 530},
        {decl_m_STPScreen, "PRUN_PAYG", 558},
        {decl_m_STPScreen_EFY, "PRUN_GROSS", 530},
        {decl_m_STPScreen_EFY, "PRUN_PAYG", 554},
        {decl_m_AllowanceData, "WTF2DISPLAYIT", 71},
        {decl_m_EmpDetail, "PAYEESTOPDATE", 474},
        {decl_m_EmpSummary, "FINALEVENT", 173},
    };
    for (const OffsetCase& c : cases) {
        const FileDecl& d = c.decl();
        SCOPED_TRACE(d.label + ":" + c.field);
        // Dereferences the layout directly; the file-table test asserts a non-null layout for
        // every declaration used here.
        EXPECT_EQ(storedOffset(*d.layout, c.field), c.offset);
    }
}

} // namespace
} // namespace kvt

/*
 * Gathers the declaration of every data file into one list, built on the first call and kept for
 * the run, and finds a declaration by its label. The list holds only addresses, so each decl_
 * function must return an object that lives as long as the program. findFileDecl searches that
 * same list in order, so a file missing from it cannot be found by label either.
 */
#include "data/FileList.h"

#include <algorithm>
#include <cctype>

#include "data/records/AAllowance.h"
#include "data/records/ALeave.h"
#include "data/records/A_StpPayRunParent.h"
#include "data/records/AllNames.h"
#include "data/records/AmendPaySum.h"
#include "data/records/AwardItems.h"
#include "data/records/Awards.h"
#include "data/records/BanCodes.h"
#include "data/records/ClassList.h"
#include "data/records/Company.h"
#include "data/records/Compo.h"
#include "data/records/DedNames.h"
#include "data/records/Departments.h"
#include "data/records/EMPAllowance.h"
#include "data/records/ETP_m.h"
#include "data/records/EmailPrefs.h"
#include "data/records/EmpBanks.h"
#include "data/records/EmpDeduction.h"
#include "data/records/EmpLeave.h"
#include "data/records/EmpRates.h"
#include "data/records/EmpSuper.h"
#include "data/records/Employee.h"
#include "data/records/FBT.h"
#include "data/records/PayAllowance.h"
#include "data/records/PayBanks.h"
#include "data/records/PayCommission.h"
#include "data/records/PayDeduction.h"
#include "data/records/PayLeave.h"
#include "data/records/PayNames.h"
#include "data/records/PayRates.h"
#include "data/records/PaySundries.h"
#include "data/records/PaySuper.h"
#include "data/records/Pays.h"
#include "data/records/Preferences.h"
#include "data/records/RESC.h"
#include "data/records/Reports.h"
#include "data/records/Retp.h"
#include "data/records/StpPayRun.h"
#include "data/records/StpPayRunParent.h"
#include "data/records/StpPayRunParent_EFY.h"
#include "data/records/StpPayRun_EFY.h"
#include "data/records/SunNames.h"
#include "data/records/SuperFunds.h"
#include "data/records/SuperStream.h"
#include "data/records/TSAward.h"
#include "data/records/Timesheet.h"
#include "data/records/Tracking.h"
#include "data/records/m_AllowanceData.h"
#include "data/records/m_DeductionData.h"
#include "data/records/m_ETPPayments.h"
#include "data/records/m_Emp26.h"
#include "data/records/m_EmpDetail.h"
#include "data/records/m_EmpSummary.h"
#include "data/records/m_Employee.h"
#include "data/records/m_INBGross.h"
#include "data/records/m_LumpSumPayments.h"
#include "data/records/m_PaySlip.h"
#include "data/records/m_Pays.h"
#include "data/records/m_ReportableFringe.h"
#include "data/records/m_STPScreen.h"
#include "data/records/m_STPScreen_EFY.h"
#include "data/records/m_StpPayRun.h"
#include "data/records/m_StpPayRunParent.h"
#include "data/records/m_StpPayRun_EFY.h"
#include "data/records/m_SuperAmounts.h"
#include "data/records/m_WorkingHolidayGross.h"
#include "data/records/m_resc.h"
#include "platform/text/Text.h"

namespace kvt {

const std::vector<const FileDecl*>& allFileDecls()
{
    // A function-local static is built once, on the first call, and C++ makes that first build
    // safe when several threads call at once; later calls return the same vector. A new data file
    // needs both its header include above and its decl_ entry here, or neither the list nor the
    // lookup will know it.
    static const std::vector<const FileDecl*> files{
        &decl_A_StpPayRunParent(),
        &decl_AAllowance(),
        &decl_ALeave(),
        &decl_AllNames(),
        &decl_AmendPaySum(),
        &decl_AwardItems(),
        &decl_Awards(),
        &decl_BanCodes(),
        &decl_ClassList(),
        &decl_Company(),
        &decl_Compo(),
        &decl_DedNames(),
        &decl_Departments(),
        &decl_EmailPrefs(),
        &decl_EMPAllowance(),
        &decl_EmpBanks(),
        &decl_EmpDeduction(),
        &decl_EmpLeave(),
        &decl_Employee(),
        &decl_EmpRates(),
        &decl_EmpSuper(),
        &decl_ETP_m(),
        &decl_FBT(),
        &decl_m_AllowanceData(),
        &decl_m_DeductionData(),
        &decl_m_Emp26(),
        &decl_m_EmpDetail(),
        &decl_m_Employee(),
        &decl_m_EmpSummary(),
        &decl_m_ETPPayments(),
        &decl_m_INBGross(),
        &decl_m_LumpSumPayments(),
        &decl_m_Pays(),
        &decl_m_PaySlip(),
        &decl_m_ReportableFringe(),
        &decl_m_resc(),
        &decl_m_StpPayRun(),
        &decl_m_StpPayRun_EFY(),
        &decl_m_StpPayRunParent(),
        &decl_m_STPScreen(),
        &decl_m_STPScreen_EFY(),
        &decl_m_SuperAmounts(),
        &decl_m_WorkingHolidayGross(),
        &decl_PayAllowance(),
        &decl_PayBanks(),
        &decl_PayCommission(),
        &decl_PayDeduction(),
        &decl_PayLeave(),
        &decl_PayNames(),
        &decl_PayRates(),
        &decl_Pays(),
        &decl_PaySundries(),
        &decl_PaySuper(),
        &decl_Preferences(),
        &decl_Reports(),
        &decl_RESC(),
        &decl_Retp(),
        &decl_StpPayRun(),
        &decl_StpPayRun_EFY(),
        &decl_StpPayRunParent(),
        &decl_StpPayRunParent_EFY(),
        &decl_SunNames(),
        &decl_SuperFunds(),
        &decl_SuperStream(),
        &decl_Timesheet(),
        &decl_Tracking(),
        &decl_TSAward(),
    };
    // The reference stays valid for the rest of the program, so callers may keep it.
    return files;
}

const FileDecl* findFileDecl(std::string_view label)
{
    // A linear scan in list order; the first label equal without regard to case wins, so of two
    // labels differing only in case the later one can never be found.
    for (const FileDecl* d : allFileDecls()) {
        if (equalIgnoringCase(d->label, label)) return d;
    }
    // An unknown label gives nullptr, which callers must check before use.
    return nullptr;
}

} // namespace kvt

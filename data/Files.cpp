/*
 * Defines every data file object named in the KVT_DATA_FILES list of Files.h, each with a
 * reference under its prefix that reaches the record part of that object, and looks a file object
 * up by its label. Entries marked per thread are defined thread_local, so each thread constructs
 * its own file object and binds its own prefix reference to it. Each definition's storage class
 * has to match its extern declaration in Files.h, which is included here; a thread_local mark on
 * only one of the two is ill-formed.
 */
#include "data/Files.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cctype>

namespace kvt {

// Per-thread pair: the reference on the next line is also thread_local, so on each thread it is
// bound to that thread's A_StpPayRunParent, not to another thread's object.
thread_local A_StpPayRunParentFile A_StpPayRunParent;
thread_local A_StpPayRunParentRecord& APRUNP = A_StpPayRunParent;
// Process-wide pair: one object shared by all threads, with a prefix reference that converts the
// file object to its record base.
AAllowanceFile AAllowance;
AAllowanceRecord& AAL = AAllowance;
ALeaveFile ALeave;
ALeaveRecord& ALE = ALeave;
AllNamesFile AllNames;
AllNamesRecord& ALN = AllNames;
thread_local AmendPaySumFile AmendPaySum;
thread_local AmendPaySumRecord& APS = AmendPaySum;
AwardItemsFile AwardItems;
AwardItemsRecord& AWI = AwardItems;
AwardsFile Awards;
AwardsRecord& AWA = Awards;
BanCodesFile BanCodes;
BanCodesRecord& BCO = BanCodes;
ClassListFile ClassList;
ClassListRecord& CLA = ClassList;
CompanyFile Company;
CompanyRecord& COM = Company;
CompoFile Compo;
CompoRecord& CPO = Compo;
DedNamesFile DedNames;
DedNamesRecord& DED = DedNames;
DepartmentsFile Departments;
DepartmentsRecord& DEP = Departments;
thread_local EmailPrefsFile EmailPrefs;
thread_local EmailPrefsRecord& EPREF = EmailPrefs;
EMPAllowanceFile EMPAllowance;
EMPAllowanceRecord& EMA = EMPAllowance;
EmpBanksFile EmpBanks;
EmpBanksRecord& EMB = EmpBanks;
EmpDeductionFile EmpDeduction;
EmpDeductionRecord& EMD = EmpDeduction;
EmpLeaveFile EmpLeave;
EmpLeaveRecord& EML = EmpLeave;
EmployeeFile Employee;
EmployeeRecord& EMP = Employee;
EmpRatesFile EmpRates;
EmpRatesRecord& EMR = EmpRates;
EmpSuperFile EmpSuper;
EmpSuperRecord& ESU = EmpSuper;
ETP_mFile ETP_m;
ETP_mRecord& ETP = ETP_m;
// FBT's label and prefix are spelt the same, so no separate reference is defined; the file object
// is derived from its record, so it already serves as the buffer under that name.
FBTFile FBT;
thread_local m_AllowanceDataFile m_AllowanceData;
thread_local m_AllowanceDataRecord& MAD = m_AllowanceData;
thread_local m_DeductionDataFile m_DeductionData;
thread_local m_DeductionDataRecord& MDD = m_DeductionData;
m_Emp26File m_Emp26;
m_Emp26Record& MEMP26 = m_Emp26;
thread_local m_EmpDetailFile m_EmpDetail;
thread_local m_EmpDetailRecord& MEMPDET = m_EmpDetail;
m_EmployeeFile m_Employee;
m_EmployeeRecord& MEMP = m_Employee;
thread_local m_EmpSummaryFile m_EmpSummary;
thread_local m_EmpSummaryRecord& MEMPSUM = m_EmpSummary;
thread_local m_ETPPaymentsFile m_ETPPayments;
thread_local m_ETPPaymentsRecord& METP = m_ETPPayments;
thread_local m_INBGrossFile m_INBGross;
thread_local m_INBGrossRecord& MINBG = m_INBGross;
thread_local m_LumpSumPaymentsFile m_LumpSumPayments;
thread_local m_LumpSumPaymentsRecord& MLSP = m_LumpSumPayments;
m_PaysFile m_Pays;
m_PaysRecord& MPAY = m_Pays;
m_PaySlipFile m_PaySlip;
m_PaySlipRecord& M_PSLIP = m_PaySlip;
thread_local m_ReportableFringeFile m_ReportableFringe;
thread_local m_ReportableFringeRecord& MRF = m_ReportableFringe;
thread_local m_rescFile m_resc;
thread_local m_rescRecord& MRESC = m_resc;
thread_local m_StpPayRunFile m_StpPayRun;
thread_local m_StpPayRunRecord& MPRUN = m_StpPayRun;
thread_local m_StpPayRun_EFYFile m_StpPayRun_EFY;
thread_local m_StpPayRun_EFYRecord& MPRUNE = m_StpPayRun_EFY;
thread_local m_StpPayRunParentFile m_StpPayRunParent;
thread_local m_StpPayRunParentRecord& MPRUNP = m_StpPayRunParent;
thread_local m_STPScreenFile m_STPScreen;
thread_local m_STPScreenRecord& MSTPS = m_STPScreen;
thread_local m_STPScreen_EFYFile m_STPScreen_EFY;
thread_local m_STPScreen_EFYRecord& MSTPSE = m_STPScreen_EFY;
thread_local m_SuperAmountsFile m_SuperAmounts;
thread_local m_SuperAmountsRecord& MSUP = m_SuperAmounts;
thread_local m_WorkingHolidayGrossFile m_WorkingHolidayGross;
thread_local m_WorkingHolidayGrossRecord& MWHG = m_WorkingHolidayGross;
PayAllowanceFile PayAllowance;
PayAllowanceRecord& PAA = PayAllowance;
PayBanksFile PayBanks;
PayBanksRecord& PAB = PayBanks;
PayCommissionFile PayCommission;
PayCommissionRecord& PAC = PayCommission;
PayDeductionFile PayDeduction;
PayDeductionRecord& PAD = PayDeduction;
PayLeaveFile PayLeave;
PayLeaveRecord& PAL = PayLeave;
PayNamesFile PayNames;
PayNamesRecord& PNA = PayNames;
PayRatesFile PayRates;
PayRatesRecord& PAR = PayRates;
PaysFile Pays;
PaysRecord& PAY = Pays;
PaySundriesFile PaySundries;
PaySundriesRecord& PAS = PaySundries;
PaySuperFile PaySuper;
PaySuperRecord& PSU = PaySuper;
PreferencesFile Preferences;
PreferencesRecord& DEF = Preferences;
thread_local ReportsFile Reports;
thread_local ReportsRecord& RE3 = Reports;
thread_local RESCFile RESC;
thread_local RESCRecord& RES = RESC;
thread_local RetpFile Retp;
thread_local RetpRecord& RETP = Retp;
thread_local StpPayRunFile StpPayRun;
thread_local StpPayRunRecord& PRUN = StpPayRun;
thread_local StpPayRun_EFYFile StpPayRun_EFY;
thread_local StpPayRun_EFYRecord& PRUNE = StpPayRun_EFY;
thread_local StpPayRunParentFile StpPayRunParent;
thread_local StpPayRunParentRecord& PRUNP = StpPayRunParent;
thread_local StpPayRunParent_EFYFile StpPayRunParent_EFY;
thread_local StpPayRunParent_EFYRecord& PRUNPE = StpPayRunParent_EFY;
SunNamesFile SunNames;
SunNamesRecord& SUN = SunNames;
SuperFundsFile SuperFunds;
SuperFundsRecord& SUP = SuperFunds;
thread_local SuperStreamFile SuperStream;
thread_local SuperStreamRecord& SS = SuperStream;
TimesheetFile Timesheet;
TimesheetRecord& TIM = Timesheet;
TrackingFile Tracking;
TrackingRecord& TRA = Tracking;
TSAwardFile TSAward;
TSAwardRecord& TSA = TSAward;

// Compares the label with each name of KVT_DATA_FILES in list order, ignoring case, and returns
// the address of the first match; for example dataFile("pays") returns &Pays. For a per-thread
// file the address is that of the calling thread's object, so the pointer stands for that thread's
// file only.
DataFile* dataFile(std::string_view label)
{
    auto same = [&](std::string_view name) { return equalIgnoringCase(name, label); };
// Each expansion tests one label; the prefix, per-thread and objects columns are not read here.
#define KVT_FILE_BY_LABEL(Label, Prefix, perThread, objects) \
    if (same(#Label)) return &Label;
    KVT_DATA_FILES(KVT_FILE_BY_LABEL)
#undef KVT_FILE_BY_LABEL
    return nullptr;
}

} // namespace kvt

#include "data/FileNames.h"

namespace kvt {

std::string EmployeeFileName;
std::string PaysFileName;
std::string CompanyFileName;
std::string DedNamesFileName;
std::string AllNamesFileName;
std::string PayNamesFileName;
std::string SunNamesFileName;
std::string PayAllowanceFileName;
std::string AmendPaySumFileName;
std::string PayDeductionFileName;
std::string PayRatesFileName;
std::string CompoFileName;
std::string PaySundriesFileName;
std::string DepartmentsFileName;
std::string EmpDeductionFileName;
std::string EmpRatesFileName;
std::string EMPAllowanceFileName;
std::string PayCommissionFileName;
std::string EmpBanksFileName;
std::string TrackingFileName;
std::string PayBanksFileName;
std::string SuperFundsFileName;
std::string TimesheetFileName;
std::string PreferencesFileName;
std::string BanCodesFileName;
std::string EmpLeaveFileName;
std::string PayLeaveFileName;
std::string AwardsFileName;
std::string TSAwardFileName;
std::string AwardItemsFileName;
std::string AAllowanceFileName;
std::string ALeaveFileName;
std::string EmpSuperFileName;
std::string PaySuperFileName;
std::string ClassListFileName;
std::string FBTFileName;
std::string EmailPrefsFileName;
std::string StpPayRunFileName;
std::string StpPayRunParentFileName;
std::string StpPayRunParent_EFYFileName;
std::string StpPayRun_EFYFileName;

} // namespace kvt

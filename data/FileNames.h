#pragma once
// The file-name variables: one per data file whose storage name the launcher composes from the
// company file path (a table of the company data file, or a separate file in its folder).
// They start blank; a file whose variable is still blank when opened has no storage name.
#include <string>
#include <string_view>

#include "platform/engine/Declaration.h"

namespace kvt {

extern std::string EmployeeFileName;
extern std::string PaysFileName;
extern std::string CompanyFileName;
extern std::string DedNamesFileName;
extern std::string AllNamesFileName;
extern std::string PayNamesFileName;
extern std::string SunNamesFileName;
extern std::string PayAllowanceFileName;
extern std::string AmendPaySumFileName;
extern std::string PayDeductionFileName;
extern std::string PayRatesFileName;
extern std::string CompoFileName;
extern std::string PaySundriesFileName;
extern std::string DepartmentsFileName;
extern std::string EmpDeductionFileName;
extern std::string EmpRatesFileName;
extern std::string EMPAllowanceFileName;
extern std::string PayCommissionFileName;
extern std::string EmpBanksFileName;
extern std::string TrackingFileName;
extern std::string PayBanksFileName;
extern std::string SuperFundsFileName;
extern std::string TimesheetFileName;
extern std::string PreferencesFileName;
extern std::string BanCodesFileName;
extern std::string EmpLeaveFileName;
extern std::string PayLeaveFileName;
extern std::string AwardsFileName;
extern std::string TSAwardFileName;
extern std::string AwardItemsFileName;
extern std::string AAllowanceFileName;
extern std::string ALeaveFileName;
extern std::string EmpSuperFileName;
extern std::string PaySuperFileName;
extern std::string ClassListFileName;
extern std::string FBTFileName;
extern std::string EmailPrefsFileName;
extern std::string StpPayRunFileName;
extern std::string StpPayRunParentFileName;
extern std::string StpPayRunParent_EFYFileName;
extern std::string StpPayRun_EFYFileName;

// The folder "PDF" beside the current folder, where the PDFs made for mailing and saving go.
std::string pdfOutputFolder();

// Sets every variable: a table of the company file is the company file's name, "\!" and the
// table's name; a separate file is the data folder followed by the file's name.
void composeFileNames(std::string_view companyFilePath, std::string_view dataFolder);

// The data file of the company's own data whose records are the table `table` of a company
// database (the company file, or a separate file beside it), by the table's stored name without
// regard to case; nullptr for a table that no data file declares. The file-name variables need
// not be set.
const FileDecl* companyTableFile(std::string_view table);

} // namespace kvt

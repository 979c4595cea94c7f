/*
 * Holds the global storage name of each company data file and the table that composes them. Each
 * rule ties one variable to its stored name and says whether it is a table inside the company
 * database or a separate file in the data folder. composeFileNames writes every variable from
 * those rules, and companyTableFile reads the same rules backwards to map a stored table name to
 * its declaration. The variables stay blank until composeFileNames runs.
 */
#include "data/FileNames.h"

#include <vector>

#include "data/FileList.h"
#include "platform/fs/Paths.h"
#include "platform/text/Text.h"

namespace kvt {

// Written only through fileNameRules, each time composeFileNames runs.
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

namespace {

// The stored name can differ from the declaration's label (AwardItems is stored as "AwardIte"),
// which is why companyTableFile consults these rules rather than labels alone.
struct FileNameRule {
    std::string* variable;
    bool companyTable;   // a table of the company file, else a separate file in its folder
    const char* name;
};

const std::vector<FileNameRule>& fileNameRules()
{
    // Built once on the first call; it holds the variables' addresses, which stay valid because
    // the variables are namespace globals.
    static const std::vector<FileNameRule> rules{
        {&EmployeeFileName, true, "Employee"},
        {&PaysFileName, true, "PaysFile"},
        {&CompanyFileName, false, "QCompany.TPS"},
        {&DedNamesFileName, true, "DedNames"},
        {&AllNamesFileName, true, "AllNames"},
        {&PayNamesFileName, true, "PayNames"},
        {&SunNamesFileName, true, "SunNames"},
        {&PayAllowanceFileName, true, "PayAllowance"},
        {&AmendPaySumFileName, true, "AmendPaySum"},
        {&PayDeductionFileName, true, "PayDeduction"},
        {&PayRatesFileName, true, "PayRates"},
        {&CompoFileName, true, "Compo"},
        {&PaySundriesFileName, true, "PaySundries"},
        {&DepartmentsFileName, true, "Departments"},
        {&EmpDeductionFileName, true, "EmpDeduction"},
        {&EmpRatesFileName, true, "EmpRates"},
        {&EMPAllowanceFileName, true, "EmpAllowance"},
        {&PayCommissionFileName, true, "PayCommission"},
        {&EmpBanksFileName, true, "EmpBanks"},
        {&TrackingFileName, true, "Tracking"},
        {&PayBanksFileName, true, "PayBanks"},
        {&SuperFundsFileName, true, "SuperFunds"},
        {&TimesheetFileName, true, "TimeSheet"},
        {&PreferencesFileName, true, "Preferences"},
        {&BanCodesFileName, false, "QBanCode.TPS"},
        {&EmpLeaveFileName, true, "EmpLeave"},
        {&PayLeaveFileName, true, "PayLeave"},
        {&AwardsFileName, true, "Awards"},
        {&TSAwardFileName, true, "TSAward"},
        {&AwardItemsFileName, true, "AwardIte"},
        {&AAllowanceFileName, true, "AAllowan"},
        {&ALeaveFileName, true, "ALeave"},
        {&EmpSuperFileName, true, "EmpSuper"},
        {&PaySuperFileName, true, "PaySuper"},
        {&ClassListFileName, true, "ClassList"},
        {&FBTFileName, true, "FBT"},
        {&EmailPrefsFileName, true, "EmailPrefs"},
        {&StpPayRunFileName, true, "StpPayRun"},
        {&StpPayRunParentFileName, true, "StpPayRunParent"},
        {&StpPayRunParent_EFYFileName, true, "StpPayRunParentEFY"},
        {&StpPayRun_EFYFileName, true, "StpPayRunEFY"},
    };
    return rules;
}

} // namespace

void composeFileNames(std::string_view companyFilePath, std::string_view dataFolder)
{
    const std::string company(companyFilePath), folder(dataFolder);
    // Every variable is rewritten on each call. A company table is the company path, "\!" and the
    // stored name: with company path "D:\Pay\Co.tps", EmployeeFileName becomes
    // "D:\Pay\Co.tps\!Employee". A separate file is the folder joined with no separator added, so
    // the folder must end in one: "D:\Pay\" gives "D:\Pay\QCompany.TPS".
    for (const auto& rule : fileNameRules())
        *rule.variable = rule.companyTable ? company + "\\!" + rule.name : folder + rule.name;
}

const FileDecl* companyTableFile(std::string_view table)
{
    // Case is ignored by comparing upper-case copies.
    auto same = [](std::string_view a, std::string_view b) { return upper(a) == upper(b); };
    // A second declaration over a table (a buffer of its own) checks the same columns; the one
    // named after the table is taken where there are two.
    const FileDecl* found = nullptr;
    for (const FileDecl* decl : allFileDecls()) {
        // Only declarations of the company's own data take part.
        if (!decl->userData) continue;
        std::string_view stored = decl->label;
        for (const auto& rule : fileNameRules())
            if (rule.variable == decl->nameVariable && rule.companyTable) stored = rule.name;
        if (!same(stored, table)) continue;
        // The first match is kept unless a later one's label itself equals the table, so a
        // declaration named after the table wins over another declaration of the same stored
        // table.
        if (!found || same(decl->label, table)) found = decl;
    }
    return found;
}

// folderBesideCurrent does the path work; this only names the folder.
std::string pdfOutputFolder() { return folderBesideCurrent("PDF"); }

} // namespace kvt

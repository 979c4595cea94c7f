/*
 * Defines the process-wide job values declared in Globals.h, fills the super type names and
 * restores all of these values to their start-up state.
 */
#include "data/Globals.h"

namespace kvt {

GlobalValues GLO;
FixedString<250> CompanyFilePath;
FixedString<250> DataFolder;
FixedString<20> PeriodName;
FixedString<20> EmployeeSelection;
FixedString<30> ActionName;
std::int32_t ActionNumber = 0;
std::int32_t ActionNumber2 = 0;
std::int32_t DefaultDateFrom = 0;
std::uint8_t EmailMode = 0;
FixedString<99> VerIniFileName;
std::array<FixedString<30>, 16> SuperTypeNames;
std::uint8_t LauncherFilesOpen = 0;
std::string HelpFileName;

void setSuperTypeNames()
{
    // Eleven names fill indexes 0 to 10; indexes 11 to 15 keep whatever they held.
    static const std::array<const char*, 11> names{
        "Statutory Super (SA)", "Employer Additional (EA)", "Spouse Deduction (SP)",
        "Salary Sacrifice (SS)", "Employer Negative (SA)",  "Employee Negative (MV)",
        "Member Voluntary (MV)", "Co-Contribution (CC)",     "Productivity (PR)",
        "Redundancy (RC)",       "Super Guarantee Act (SA)"};
    for (std::size_t i = 0; i < names.size(); ++i) SuperTypeNames[i] = names[i];
}

void resetGlobals()
{
    GLO = GlobalValues{};
    CompanyFilePath.clear();
    DataFolder.clear();
    PeriodName.clear();
    EmployeeSelection.clear();
    ActionName.clear();
    ActionNumber = 0;
    ActionNumber2 = 0;
    DefaultDateFrom = 0;
    EmailMode = 0;
    VerIniFileName.clear();
    // The names are cleared too, so setSuperTypeNames has to run again after a reset before the
    // super sums read them.
    for (auto& s : SuperTypeNames) s.clear();
    LauncherFilesOpen = 0;
    HelpFileName.clear();
}

} // namespace kvt

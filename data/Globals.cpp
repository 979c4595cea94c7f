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
    for (auto& s : SuperTypeNames) s.clear();
    LauncherFilesOpen = 0;
    HelpFileName.clear();
}

} // namespace kvt

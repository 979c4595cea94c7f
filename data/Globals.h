#pragma once
// Job parameters taken from the command line, the report globals and the other process-wide
// values that every job reads. Text values are fixed-width and blank-padded, as the jobs compare
// and print them that way.
#include <array>
#include <cstdint>
#include <string>

#include "platform/text/FixedString.h"

namespace kvt {

// Values spelled GLO:X / Glo:X.
struct GlobalValues {
    FixedString<20> STARTDATE;       // a day number as text
    FixedString<20> ENDDATE;         // a day number as text
    FixedString<59> REPORTNAME;
    FixedString<20> EmpNoForReport;  // the one employee whose form the next report prints
    FixedString<250> PdfFileName;    // the PDF the next report writes and the next e-mail attaches
    FixedString<28> TaxYearText;
};
extern GlobalValues GLO;

extern FixedString<250> CompanyFilePath;
extern FixedString<250> DataFolder;
extern FixedString<20> PeriodName;
extern FixedString<20> EmployeeSelection;
extern FixedString<30> ActionName;
extern std::int32_t ActionNumber;
extern std::int32_t ActionNumber2;
extern std::int32_t DefaultDateFrom;
extern std::uint8_t EmailMode;
extern FixedString<99> VerIniFileName;

// Super contribution type names; the launcher fills elements 1 to 11 (index 0 is element 1).
extern std::array<FixedString<30>, 16> SuperTypeNames;
// Fills elements 1 to 11 with the contribution type names the super sums read.
void setSuperTypeNames();

// Set while the launcher's own files are open, so the dispatch knows whether to close them.
extern std::uint8_t LauncherFilesOpen;

// The help file the windows' Help buttons and help keys open topics in.
extern std::string HelpFileName;

// Back to the state at process start: texts blank, numbers zero.
void resetGlobals();

} // namespace kvt

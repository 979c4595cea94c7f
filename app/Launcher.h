#pragma once
// The launcher: settings, job parameters from the command line, data-file names, and the choice
// of the one job this start runs.
#include <string>
#include <string_view>

namespace kvt {

enum class Job {
    None,             // blank command line: nothing runs
    AddressBook,      // first word "EmailAddress"
    SuperLinkLookup,  // first word "SuperLinkLookup"
    Stp,              // EmployeeSelection "STP"
    SendEmail,        // ActionName "SendEmail"
    Resc,             // report "RESC": collect the pay figures, show nothing
    SuperLink,        // report "SUPERLINK"
    SuperSquirt,      // report "SUPERSQUIRT"
    Etp,              // report "ETP2007" or "Payment Summary -ETP"
    PaymentSummary,   // anything else
};

// Rows 1-3 of the dispatch, decided on the command-line text alone before anything is set up.
Job selectEarlyJob(std::string_view commandLineText);
// Rows 4-10, decided on the job parameters once they are set. Comparisons are exact in letter
// case; trailing blanks do not count.
Job selectJob();

// Takes the fields apart into the job parameters, applies their defaults, folds the older report
// names, derives DataFolder, composes every file-name variable and sets the super type names.
void applyCommandLine(std::string_view commandLineText);
void composeFileNames();

// False, once the user has been told why, when the command line of a job cannot be used
// (commandLineFault); the run then opens nothing and ends with a failure.
bool CommandLineUsable(std::string_view commandLineText);

// The launcher as ProgramMain runs it.
void Dispatch_CommandLine(std::string_view commandLineText);

} // namespace kvt

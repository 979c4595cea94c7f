#include "app/LauncherJobs.h"

#include <memory>

#include "app/LauncherFiles.h"
#include "app/LauncherWindow.h"
#include "data/Dictionary.h"
#include "data/Globals.h"
#include "figures/CollectPayFigures.h"

namespace kvt {

namespace {

// The job procedures that this build has. A job whose procedure is not built yet ends the
// launcher without doing anything.
void runJobProcedure(Job job)
{
    switch (job) {
    case Job::Resc:
        CollectPayFigures("INB", 0, 0);
        break;
    default:
        break;
    }
}

} // namespace

void runKeywordJob(Job job)
{
    runJobProcedure(job);
}

void runDispatch(Job job)
{
    if (job == Job::Stp) {
        if (!CheckStpData()) return;
        // The date-paid requirement is checked here once its window exists.
        Access.Pays->Close();
        EmployeeSelection = "ALL";
        GLO.REPORTNAME = "STP INB";
        runJobProcedure(job);
        return;
    }

    auto window = std::make_unique<LauncherWindow>();
    window->display();

    if (job == Job::SendEmail) {
        // The window stays up while the e-mail run gathers its rows; the launcher's files stay
        // open until the dictionary is disposed.
        EmailMode = 1;
        runJobProcedure(job);
        return;
    }

    window->closeWindow();
    runJobProcedure(job);
    CloseLauncherFiles();
}

void CloseLauncherFiles()
{
    if (!LauncherFilesOpen) return;
    for (FileAccess* a : {Access.Preferences, Access.Company, Access.m_Employee, Access.m_Pays, Access.m_PaySlip,
                          Access.Employee, Access.Pays, Access.m_Emp26})
        a->Close();
    LauncherFilesOpen = 0;
}

} // namespace kvt

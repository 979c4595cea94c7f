#include "app/LauncherJobs.h"

#include <memory>

#include "app/LauncherWindow.h"
#include "data/Globals.h"

namespace kvt {

namespace {

// The job procedures that this build has. A job whose procedure is not built yet ends the
// launcher without doing anything.
void runJobProcedure(Job job)
{
    switch (job) {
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
    LauncherFilesOpen = 0;
}

} // namespace kvt

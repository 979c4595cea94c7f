#pragma once
// Running the job that the dispatch chose, with the launcher window and the launcher's files
// around it.
#include "app/Launcher.h"

namespace kvt {

// Rows 2 and 3: the keyword jobs, run before anything else is set up.
void runKeywordJob(Job job);
// Rows 4-10.
void runDispatch(Job job);
// Closes the launcher's files through their access objects when they are open.
void CloseLauncherFiles();

} // namespace kvt

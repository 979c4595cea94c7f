// Repairs the database file named first and is killed at the step named second, as a repair
// stopped part way is: "set-aside" before the damaged file is given its kept name, "put-in-place"
// before the repaired file takes the file's name, "after" once it has, "told" once the repair has
// returned, before anyone is told; past that it prints what the repair recovered, as the manager
// tells it, and removes the work folder, killed at the folder's flush named by "cleanup-1" (its
// work files gone, its record not) or "cleanup-2" (the folder gone). Prints why when the repair
// ends before that step.
#include <QCoreApplication>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "filemanager/DatabaseRepair.h"
#include "platform/fs/FileWrite.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: kvt_stop_repair <database file> set-aside|put-in-place|after|told|cleanup-1|cleanup-2\n";
        return 2;
    }
    const std::string stop = argv[2];
    namespace fs = std::filesystem;
    kvt::RepairSteps steps;
    steps.setAside = [&, real = steps.setAside](const fs::path& from, const fs::path& to) {
        if (stop == "set-aside") ::raise(SIGKILL);
        return real(from, to);
    };
    steps.putInPlace = [&, real = steps.putInPlace](const fs::path& from, const fs::path& to) {
        if (stop == "put-in-place") ::raise(SIGKILL);
        const std::error_code placed = real(from, to);
        if (stop == "after") ::raise(SIGKILL);
        return placed;
    };
    kvt::RepairResult result = kvt::repairDatabase(argv[1], steps);
    if (!result.repaired) {
        std::cout << result.why << "\n";
        return 1;
    }
    if (stop == "told") ::raise(SIGKILL);
    std::cout << kvt::repairOutcomeText(fs::path(argv[1]).filename().string(), result.recovered,
                                        result.keptAs.filename().string())
              << std::endl;
    int flushes = 0;
    kvt::fileWriteHooks().flush = [&](int fd) {
        if ("cleanup-" + std::to_string(++flushes) == stop) ::raise(SIGKILL);
        return ::fsync(fd);
    };
    result.work.reset();
    return 1;
}

// Repairs the database file named first and is killed at the step named second, as a repair
// stopped part way is: "set-aside" before the damaged file is given its kept name, "put-in-place"
// before the repaired file takes the file's name, "after" once it has, "telling" while what it
// recovered is told (printed, as the manager shows it); past that it removes the work folder,
// killed at the folder's flush named by "cleanup-1" (its work files gone, its record not) or
// "cleanup-2" (the folder gone), and then clears the manager's entry in fm3.ini beside the file.
// Prints why when the repair ends before that step.
#include <QCoreApplication>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "filemanager/DatabaseRepair.h"
#include "platform/fs/FileWrite.h"
#include "platform/upgrade/FileUpgradeKit.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: kvt_stop_repair <database file> set-aside|put-in-place|after|telling|cleanup-1|cleanup-2\n";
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
    const fs::path file = argv[1];
    kvt::RepairResult result = kvt::repairDatabase(file, steps);
    if (!result.repaired) {
        std::cout << result.why << "\n";
        return 1;
    }
    kvt::setUpgradeProgramName("kvtapp");
    kvt::ds_SetOption("inifilename", (file.parent_path() / "fm3.ini").string());
    int flushes = 0;
    kvt::closeRepair(
        result,
        [&] {
            if (stop == "telling") ::raise(SIGKILL);
            std::cout << kvt::repairOutcomeText(file.filename().string(), result.recovered, result.keptAs.filename().string())
                      << std::endl;
            kvt::fileWriteHooks().flush = [&](int fd) {
                if ("cleanup-" + std::to_string(++flushes) == stop) ::raise(SIGKILL);
                return ::fsync(fd);
            };
        },
        [] { kvt::clearRecordedBadFile(); });
    return 1;
}

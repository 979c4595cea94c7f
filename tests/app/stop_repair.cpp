// Repairs the database file named first and is killed at the step named second, as a repair
// stopped part way is: "set-aside" before the damaged file is given its kept name, "put-in-place"
// before the repaired file takes the file's name, "after" once it has. Prints why when the repair
// ends before that step.
#include <QCoreApplication>

#include <signal.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "filemanager/DatabaseRepair.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: kvt_stop_repair <database file> set-aside|put-in-place|after\n";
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
    const kvt::RepairResult result = kvt::repairDatabase(argv[1], steps);
    std::cout << (result.repaired ? std::string("repaired") : result.why) << "\n";
    return 1;
}

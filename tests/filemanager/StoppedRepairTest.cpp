// What a repair stopped part way left beside the file, settled at the next start: a missing name
// is filled by the checked repaired file, else by the damaged file; a second name the damaged
// file was given goes; a repair that finished without telling is told; a repair at work, and a
// folder whose contents are all there is, are left alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "filemanager/StoppedRepair.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;

// What a state holds: the file at its name ("damaged", "repaired" or missing), the name the
// damaged file is kept under, and the repair's folder.
struct Files {
    fs::path dir;
    fs::path name() const { return dir / "ACME.TPS"; }
    fs::path kept() const { return dir / "ACME.TPS.damaged"; }
    fs::path work() const { return dir / ".ACME.TPS.fix-x1y2z3"; }
};

struct StoppedCase {
    const char* what;
    std::function<void(const Files&, const fs::path& damaged, const fs::path& repaired)> leave;
    bool worthALook;                 // the quick look at the name alone finds it
    const char* atName;              // "damaged", "repaired", or "" when the name stays missing
    std::set<std::string> namesAfter;
    std::string message;
    bool inDoubt;
};

void PrintTo(const StoppedCase& c, std::ostream* os) { *os << c.what; }

void note(const Files& f) { std::ofstream(f.work() / "kept-as") << "ACME.TPS.damaged"; }

const std::string kLost = "The file ACME.TPS has been rebuilt from what could still be read, but not all of it was "
                          "recovered:|Pays: 10 rows before the repair, 8 after: 2 rows lost|The figures of these tables "
                          "must be checked against a backup before the next tax-office report. The damaged file has "
                          "been kept as ACME.TPS.damaged beside it.";
const std::string kMissing = "The file ACME.TPS was missing: a repair that was stopped had set it aside. ";

class StoppedRepair : public ::testing::TestWithParam<StoppedCase> {
protected:
    void SetUp() override
    {
        fs::create_directories(source_);
        std::ofstream(damaged_).flush();  // an empty file is an empty database
        // The damaged file held ten pays; the repair recovered eight of them.
        ASSERT_EQ(kvt::runCompanySql(damaged_, "CREATE TABLE Pays (RecordNo INTEGER PRIMARY KEY, GROSS INTEGER);"
                                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
                                               "INSERT INTO Pays (GROSS) SELECT i * 100 FROM n;"),
                  "");
        fs::copy_file(damaged_, repaired_);
        ASSERT_EQ(kvt::runCompanySql(repaired_, "DELETE FROM Pays WHERE RecordNo IN (4, 7)"), "");
    }
    kvt::TempDir temp_;
    fs::path source_ = temp_ / "source";
    fs::path damaged_ = source_ / "damaged";
    fs::path repaired_ = source_ / "repaired";
};

TEST_P(StoppedRepair, SettlesWhatTheRepairLeftAndSaysWhat)
{
    const StoppedCase& c = GetParam();
    const Files f{temp_ / "company"};
    fs::create_directories(f.work());
    c.leave(f, damaged_, repaired_);

    EXPECT_EQ(kvt::repairMayHaveStopped(f.name()), c.worthALook);
    const kvt::StoppedRepairOutcome outcome = kvt::settleStoppedRepairs(f.name(), "ACME.TPS");
    kvt::removeRepairLeftovers(f.name());

    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.inDoubt, c.inDoubt);
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(f.dir)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, c.namesAfter);
    const std::string at = c.atName;
    if (at.empty()) {
        EXPECT_FALSE(fs::exists(f.name()));
    } else {
        EXPECT_EQ(kvt::fileBytes(f.name()), kvt::fileBytes(at == "damaged" ? damaged_ : repaired_));
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, StoppedRepair,
    ::testing::Values(
        StoppedCase{"the name missing and the checked repaired file in the folder",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(d, f.kept());
                        fs::copy_file(r, f.work() / "ACME.TPS.repaired");
                    },
                    true, "repaired", {"ACME.TPS", "ACME.TPS.damaged"},
                    kMissing + "The repaired file it had checked has been put in its place. " + kLost, true},
        StoppedCase{"the name missing, the repaired file in the folder and the damaged file gone",
                    [](const Files& f, const fs::path&, const fs::path& r) {
                        fs::copy_file(r, f.work() / "ACME.TPS.repaired");
                    },
                    true, "repaired", {"ACME.TPS"},
                    kMissing + "The repaired file it had checked has been put in its place. The file ACME.TPS has been "
                               "rebuilt from what could still be read, but not all of it was recovered:|Pays: 8 rows "
                               "recovered; how many it held before cannot be counted|The figures of these tables must be "
                               "checked against a backup before the next tax-office report. The damaged file is not "
                               "beside it any more.",
                    true},
        StoppedCase{"the name missing and the repaired file not sound",
                    [](const Files& f, const fs::path& d, const fs::path&) {
                        fs::copy_file(d, f.kept());
                        std::ofstream(f.work() / "ACME.TPS.repaired") << "half a file";
                        note(f);
                    },
                    true, "damaged", {"ACME.TPS"},
                    kMissing + "The damaged file, kept as ACME.TPS.damaged, has been put back in its place: it is still "
                               "damaged and must be fixed again.",
                    false},
        StoppedCase{"the name missing and nothing to put there",
                    [](const Files& f, const fs::path&, const fs::path&) {
                        std::ofstream(f.work() / "ACME.TPS.recover.sql") << "INSERT INTO Pays VALUES (1, 100);\n";
                    },
                    true, "", {".ACME.TPS.fix-x1y2z3"}, "", false},
        StoppedCase{"stopped between the set-aside and the rename",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(d, f.name());
                        fs::create_hard_link(f.name(), f.kept());
                        fs::copy_file(r, f.work() / "ACME.TPS.repaired");
                        note(f);
                    },
                    true, "damaged", {"ACME.TPS"},
                    "A repair of the file ACME.TPS was stopped before the repaired file took its place: the file is as "
                    "it was before the repair, and must be fixed again.",
                    false},
        StoppedCase{"stopped after the rename, before anyone was told",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(r, f.name());
                        fs::copy_file(d, f.kept());
                        note(f);
                    },
                    false, "repaired", {"ACME.TPS", "ACME.TPS.damaged"},
                    "A repair of the file ACME.TPS was stopped after the repaired file took its place. " + kLost, true},
        StoppedCase{"stopped before the set-aside",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(d, f.name());
                        fs::copy_file(r, f.work() / "ACME.TPS.repaired");
                        note(f);
                    },
                    false, "damaged", {"ACME.TPS"}, "", false},
        StoppedCase{"an older file of the same name kept, stopped before the set-aside",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(d, f.name());
                        fs::copy_file(r, f.kept());
                        fs::copy_file(r, f.work() / "ACME.TPS.repaired");
                        note(f);
                    },
                    false, "damaged", {"ACME.TPS", "ACME.TPS.damaged"}, "", false}),
    [](const auto& info) { return std::to_string(info.index); });

// A repair at work holds its folder: nothing of its is touched, even with the name missing for a
// moment or a second name standing.
TEST_F(StoppedRepair, ARepairAtWorkIsLeftAlone)
{
    const Files f{temp_ / "company"};
    fs::create_directories(f.work());
    fs::copy_file(damaged_, f.name());
    fs::create_hard_link(f.name(), f.kept());
    fs::copy_file(repaired_, f.work() / "ACME.TPS.repaired");
    note(f);
    const int atWork = ::open(f.work().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(atWork, LOCK_EX | LOCK_NB), 0);

    const kvt::StoppedRepairOutcome outcome = kvt::settleStoppedRepairs(f.name(), "ACME.TPS");
    kvt::removeRepairLeftovers(f.name());
    ::close(atWork);

    EXPECT_EQ(outcome.message, "");
    EXPECT_TRUE(fs::equivalent(f.name(), f.kept()));
    EXPECT_TRUE(fs::exists(f.work() / "ACME.TPS.repaired"));
}

} // namespace

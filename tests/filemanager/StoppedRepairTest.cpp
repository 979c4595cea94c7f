// What a repair stopped part way left beside the file, settled at the next start: only a folder
// that proves to be a repair's of the file (this user's, readable by the owner alone, with a whole
// record that fits what stands at the names) is acted on: a second name the damaged file was
// given goes, a repair that finished without telling is told from its record, a missing name is
// filled by the checked repaired file or the file the repair found. Anything else stays as it is
// and is named; a repair at work is left alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "filemanager/RepairWorkFolder.h"
#include "filemanager/StoppedRepair.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The company's folder, with the names a repair uses.
struct Files {
    // The company's folder; every name below is built from it, so one case's files never mix with
    // the source copies made in SetUp.
    fs::path dir;
    fs::path name() const { return dir / "ACME.TPS"; }
    fs::path kept() const { return dir / "ACME.TPS.damaged"; }
    // Every case builds its work folder at this one name, beside the file and starting with a dot,
    // so the folder listing in the test shows it whenever it is left standing.
    fs::path work() const { return dir / ".ACME.TPS.fix-x1y2z3"; }
    // The repaired file lives inside the work folder, so removing that folder removes this file
    // with it.
    fs::path repaired() const { return work() / "ACME.TPS.repaired"; }
};

// lstat describes a link as itself rather than its target; hard links share one inode, so a name
// and its set-aside second name give the same identity.
struct stat statOf(const fs::path& p)
{
    // Zeroed first, so every field has a defined value.
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st;
}

// The report lines a repair stores in its record, each ended by '|'; kLost embeds them as they
// stand, so an expected message proves they were read back from the record. The counts match
// SetUp: ten rows written, rows 4 and 7 deleted, eight left.
const std::string kLines = "Pays: 10 rows before the repair, 8 after: 2 rows lost|";

// The record a repair writes before it sets the damaged file aside: `company` is the file it
// found, `repaired` the file it checked.
kvt::RepairRecord recordOf(const fs::path& company, const fs::path& repaired, const std::string& keptAs = "ACME.TPS.damaged")
{
    // Every field is filled from the files as they stand when this is called, so a case must call
    // it after placing the files it names.
    kvt::RepairRecord record;
    // The identity of the file the repair found; settling compares it with whatever stands at the
    // name or the kept name.
    record.company = kvt::FileIdentity::of(statOf(company));
    record.keptAs = keptAs;
    // Inode, size and hash of the repaired file are all recorded, so a file renamed into place
    // keeps matching (rename keeps the inode) while a changed file does not.
    const struct stat r = statOf(repaired);
    record.repairedInode = r.st_ino;
    record.repairedSize = r.st_size;
    record.repairedHash = kvt::fileHash(repaired);
    // Not complete: the record is the one written before the repair told anyone, which the rename
    // cases depend on.
    record.complete = false;
    record.reportLines = kLines;
    return record;
}

// The record goes into a file named record in the work folder, written in one piece; the cut-short
// case writes it by hand instead.
void write(const Files& f, const kvt::RepairRecord& record)
{
    std::ofstream(f.work() / "record") << record.text();
}

// One row of the table: how a stop left the folder, and what settling must leave and say.
struct StoppedCase {
    const char* what;
    // Leaves the company's folder as the stop did; `damaged` and `repaired` are the two files.
    std::function<void(const Files&, const fs::path& damaged, const fs::path& repaired)> leave;
    // Picks which source file's bytes the name must hold afterwards.
    const char* atName;  // "damaged", "repaired", or "" when the name stays missing
    // Every entry of the company's folder after settling and removing leftovers, dot names
    // included, so any extra name fails the case.
    std::set<std::string> namesAfter;
    // Empty when settling has nothing to tell.
    std::string message;
    // True only where the repaired file stands at the name and rows were lost.
    bool inDoubt;
};

// Lets gtest print a failing case by its description rather than by the bytes of its
// std::function.
void PrintTo(const StoppedCase& c, std::ostream* os) { *os << c.what; }

// '|' separates the lines of the message.
const std::string kLost = "The file ACME.TPS has been rebuilt from what could still be read, but not all of it was "
                          "recovered:|" + kLines + "The figures of these tables must be checked against a backup before "
                          "the next tax-office report. The damaged file has been kept as ACME.TPS.damaged beside it.";
// Only the opening; each missing-name case adds what was put in its place.
const std::string kMissing = "The file ACME.TPS was missing: a repair that was stopped had set it aside. ";
// One wording for every folder that is left standing, whatever made it fail to prove itself.
const std::string kLeft = "Left as it was: the folder .ACME.TPS.fix-x1y2z3 beside the file ACME.TPS looks like a "
                          "repair's work folder, but nothing in it proves that a repair of this file made it or what it "
                          "was left at. Look at what it holds before removing it.";
// Only the file and the untouched work folder.
const std::set<std::string> kLeftAlone{"ACME.TPS", ".ACME.TPS.fix-x1y2z3"};

class StoppedRepair : public ::testing::TestWithParam<StoppedCase> {
protected:
    void SetUp() override
    {
        // A folder apart from the company's, so the listing of the company's folder shows only
        // what the case placed there.
        fs::create_directories(source_);
        std::ofstream(damaged_).flush();  // an empty file is an empty database
        // The damaged file held ten pays; the repair recovered eight of them.
        ASSERT_EQ(kvt::runCompanySql(damaged_, "CREATE TABLE Pays (RecordNo INTEGER PRIMARY KEY, GROSS INTEGER);"
                                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
                                               "INSERT INTO Pays (GROSS) SELECT i * 100 FROM n;"),
                  "");
        // Copied only after the ten rows exist, so the repaired file is the damaged one less rows
        // 4 and 7.
        fs::copy_file(damaged_, repaired_);
        ASSERT_EQ(kvt::runCompanySql(repaired_, "DELETE FROM Pays WHERE RecordNo IN (4, 7)"), "");
    }
    // Declared before the paths because members are initialised in declaration order and source_
    // is built from temp_.
    kvt::TempDir temp_;
    fs::path source_ = temp_ / "source";
    fs::path damaged_ = source_ / "damaged";
    fs::path repaired_ = source_ / "repaired";
};

TEST_P(StoppedRepair, SettlesOnlyWhatProvesToBeARepairsAndSaysWhat)
{
    const StoppedCase& c = GetParam();
    const Files f{temp_ / "company"};
    // Creates the company's folder and the work folder together.
    fs::create_directories(f.work());
    // Owner-only (0700), the only mode a proving folder may have; one case widens it afterwards.
    fs::permissions(f.work(), fs::perms::owner_all, fs::perm_options::replace);
    // The case places its files after the folder's mode is set.
    c.leave(f, damaged_, repaired_);

    std::string toldWhileThere;
    const kvt::StoppedRepairOutcome outcome =
        kvt::settleStoppedRepairs(f.name(), "ACME.TPS", [&](const kvt::StoppedRepairOutcome& o) {
            toldWhileThere = fs::exists(f.work()) ? o.message : "told after the folder went";
        });
    // Run after settling, so namesAfter is the state left by both steps; the recover.sql left in
    // one case goes with its folder here.
    kvt::removeRepairLeftovers(f.name());

    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(toldWhileThere, c.message);
    EXPECT_EQ(outcome.inDoubt, c.inDoubt);
    std::set<std::string> names;
    // The exact set catches a second name that should have gone, or a folder that should have
    // stayed.
    for (const fs::directory_entry& e : fs::directory_iterator(f.dir)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, c.namesAfter);
    const std::string at = c.atName;
    // Only the case whose record names other files leaves the name empty.
    if (at.empty()) {
        EXPECT_FALSE(fs::exists(f.name()));
    } else {
        // Compared byte for byte with the source copies made in SetUp.
        EXPECT_EQ(kvt::fileBytes(f.name()), kvt::fileBytes(at == "damaged" ? damaged_ : repaired_));
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, StoppedRepair,
    ::testing::Values(
        StoppedCase{"stopped between the set-aside and the rename",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(d, f.name());
                        // The set-aside is a second hard link, so the kept name is the same file
                        // as the name; settling drops that second name and the file stays as it
                        // was.
                        fs::create_hard_link(f.name(), f.kept());
                        fs::copy_file(r, f.repaired());
                        write(f, recordOf(f.name(), f.repaired()));
                    },
                    "damaged", {"ACME.TPS"},
                    "A repair of the file ACME.TPS was stopped before the repaired file took its place: the file is as "
                    "it was before the repair, and must be fixed again.",
                    false},
        StoppedCase{"stopped after the rename, before anyone was told",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        // Here the kept name holds a copy, and the record describes that copy as
                        // the file found.
                        fs::copy_file(d, f.kept());
                        fs::copy_file(r, f.repaired());
                        write(f, recordOf(f.kept(), f.repaired()));
                        // rename keeps the inode, so the name now matches the repaired inode, size
                        // and hash the record holds.
                        fs::rename(f.repaired(), f.name());
                        // A leftover of the recovery step, gone once the folder is removed.
                        std::ofstream(f.work() / "ACME.TPS.recover.sql") << "INSERT INTO Pays VALUES (1, 100);\n";
                    },
                    "repaired", {"ACME.TPS", "ACME.TPS.damaged"},
                    "A repair of the file ACME.TPS was stopped after the repaired file took its place. " + kLost, true},
        StoppedCase{"stopped while its folder was removed, the record left",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        // The same state as the case above, without the recovery leftover.
                        fs::copy_file(d, f.kept());
                        fs::copy_file(r, f.repaired());
                        write(f, recordOf(f.kept(), f.repaired()));
                        fs::rename(f.repaired(), f.name());
                    },
                    "repaired", {"ACME.TPS", "ACME.TPS.damaged"},
                    "A repair of the file ACME.TPS was stopped after the repaired file took its place. " + kLost, true},
        StoppedCase{"stopped before the set-aside",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        // There is no kept name, so the name still holds the file found and there
                        // is nothing to tell.
                        fs::copy_file(d, f.name());
                        fs::copy_file(r, f.repaired());
                        write(f, recordOf(f.name(), f.repaired()));
                    },
                    "damaged", {"ACME.TPS"}, "", false},
        StoppedCase{"stopped during the recovery, only the file found noted",
                    [](const Files& f, const fs::path& d, const fs::path&) {
                        fs::copy_file(d, f.name());
                        std::ofstream(f.work() / "ACME.TPS.recover.sql") << "INSERT INTO Pays VALUES (1, 100);\n";
                        // Only the file found is set; the repaired fields stay at their defaults.
                        kvt::RepairRecord found;
                        found.company = kvt::FileIdentity::of(statOf(f.name()));
                        write(f, found);
                    },
                    "damaged", {"ACME.TPS"}, "", false},
        StoppedCase{"an older file at the kept name, stopped before the set-aside",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(d, f.name());
                        // An unrelated copy, not a link, at the kept name: it matches no identity
                        // in the record, so it stays.
                        fs::copy_file(r, f.kept());
                        fs::copy_file(r, f.repaired());
                        write(f, recordOf(f.name(), f.repaired()));
                    },
                    "damaged", {"ACME.TPS", "ACME.TPS.damaged"}, "", false},
        StoppedCase{"the name missing and the checked repaired file in the folder",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        // Nothing at the name; the repaired file in the folder still matches the
                        // record, so it is moved into place.
                        fs::copy_file(d, f.kept());
                        fs::copy_file(r, f.repaired());
                        write(f, recordOf(f.kept(), f.repaired()));
                    },
                    "repaired", {"ACME.TPS", "ACME.TPS.damaged"},
                    kMissing + "The repaired file it had checked has been put in its place. " + kLost, true},
        StoppedCase{"the name missing and a repaired file the record does not name",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(d, f.kept());
                        fs::copy_file(r, f.repaired());
                        write(f, recordOf(f.kept(), f.repaired()));
                        // Changed after the record was written: same inode, different content from
                        // the recorded hash, so the kept damaged file is put back instead.
                        ASSERT_EQ(kvt::runCompanySql(f.repaired(), "DELETE FROM Pays"), "");
                    },
                    "damaged", {"ACME.TPS"},
                    kMissing + "The damaged file, kept as ACME.TPS.damaged, has been put back in its place: it is still "
                               "damaged and must be fixed again.",
                    false},
        StoppedCase{"an empty folder", [](const Files& f, const fs::path& d, const fs::path&) { fs::copy_file(d, f.name()); },
                    "damaged", {"ACME.TPS"}, "", false},
        // Planted, or left by something else: nothing is done, and the folder is named.
        StoppedCase{"a folder without a record, naming the file itself as kept, beside a second link",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(d, f.name());
                        // A second link that is not the kept name must survive.
                        fs::create_hard_link(f.name(), f.dir / "backup-link");
                        // A loose kept-as file is not a record, so it proves nothing.
                        std::ofstream(f.work() / "kept-as") << "ACME.TPS";
                        fs::copy_file(r, f.repaired());
                    },
                    "damaged", {"ACME.TPS", ".ACME.TPS.fix-x1y2z3", "backup-link"}, kLeft, false},
        StoppedCase{"a record naming the file itself as kept, by another path",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(d, f.name());
                        fs::create_hard_link(f.name(), f.dir / "backup-link");
                        fs::copy_file(r, f.repaired());
                        // A path that leads back to the file itself must not be taken as a second
                        // name to drop.
                        write(f, recordOf(f.name(), f.repaired(), "./ACME.TPS"));
                    },
                    "damaged", {"ACME.TPS", ".ACME.TPS.fix-x1y2z3", "backup-link"}, kLeft, false},
        StoppedCase{"a record naming the file itself as kept",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(d, f.name());
                        fs::create_hard_link(f.name(), f.dir / "backup-link");
                        fs::copy_file(r, f.repaired());
                        // The file's own name given as the kept name.
                        write(f, recordOf(f.name(), f.repaired(), "ACME.TPS"));
                    },
                    "damaged", {"ACME.TPS", ".ACME.TPS.fix-x1y2z3", "backup-link"}, kLeft, false},
        StoppedCase{"a folder others can read",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(d, f.name());
                        fs::create_hard_link(f.name(), f.kept());
                        fs::copy_file(r, f.repaired());
                        write(f, recordOf(f.name(), f.repaired()));
                        // Without an option fs::permissions replaces the mode, giving 0750: the
                        // group can read the folder, so it does not prove itself.
                        fs::permissions(f.work(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
                    },
                    "damaged", {"ACME.TPS", "ACME.TPS.damaged", ".ACME.TPS.fix-x1y2z3"}, kLeft, false},
        StoppedCase{"the name missing, and a sound file in a folder whose record names another",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(r, f.repaired());
                        // Both identities describe the source damaged file, not anything in the
                        // company's folder.
                        kvt::RepairRecord record = recordOf(d, d);
                        write(f, record);
                    },
                    "", {".ACME.TPS.fix-x1y2z3"}, kLeft, false},
        StoppedCase{"a record of another file at the name",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(d, f.name());
                        fs::copy_file(r, f.repaired());
                        // The found identity is the source repaired file's, not the file at the
                        // name.
                        write(f, recordOf(r, d));
                    },
                    "damaged", kLeftAlone, kLeft, false},
        StoppedCase{"a record cut short",
                    [](const Files& f, const fs::path& d, const fs::path& r) {
                        fs::copy_file(d, f.name());
                        fs::create_hard_link(f.name(), f.kept());
                        fs::copy_file(r, f.repaired());
                        const std::string text = recordOf(f.name(), f.repaired()).text();
                        // The last four characters are dropped, so the record is not whole.
                        std::ofstream(f.work() / "record") << text.substr(0, text.size() - 4);
                    },
                    "damaged", {"ACME.TPS", "ACME.TPS.damaged", ".ACME.TPS.fix-x1y2z3"}, kLeft, false}),
    [](const auto& info) { return std::to_string(info.index); });

// A repair at work holds its folder: nothing of its is touched, even with a second name standing.
TEST_F(StoppedRepair, ARepairAtWorkIsLeftAlone)
{
    // The same state as the first table case, which settling would act on if nothing held the
    // folder.
    const Files f{temp_ / "company"};
    fs::create_directories(f.work());
    fs::permissions(f.work(), fs::perms::owner_all, fs::perm_options::replace);
    fs::copy_file(damaged_, f.name());
    fs::create_hard_link(f.name(), f.kept());
    fs::copy_file(repaired_, f.repaired());
    write(f, recordOf(f.name(), f.repaired()));
    // flock locks belong to one open of the directory, so settling, with its own open, is refused
    // while this lock is held.
    const int atWork = ::open(f.work().c_str(), O_RDONLY | O_DIRECTORY);
    // Non-blocking, so the test fails at once rather than waiting if the lock cannot be had.
    ASSERT_EQ(::flock(atWork, LOCK_EX | LOCK_NB), 0);

    // Called without a callback; only the returned message is checked.
    const kvt::StoppedRepairOutcome outcome = kvt::settleStoppedRepairs(f.name(), "ACME.TPS");
    ::close(atWork);

    EXPECT_EQ(outcome.message, "");
    // The second name still links to the file, so nothing of the repair was undone.
    EXPECT_TRUE(fs::equivalent(f.name(), f.kept()));
    EXPECT_TRUE(fs::exists(f.repaired()));
}

} // namespace

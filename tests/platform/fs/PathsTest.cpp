/*
 * Tests how Windows-style names, as the program's data spells them, are turned into paths on this
 * machine. mapPath matches each component that exists on disk without regard to case and keeps the
 * spelling of those that don't. It also handles drives, dots, doubled separators and trailing
 * blanks. The fixture builds a small tree and moves the current folder into run/, restoring it
 * afterwards, so relative names resolve against that tree. Later tests check that a folder's
 * cached index follows changes made by other processes and forgets removed names, and cover table
 * addresses, shown names and file-name parts.
 */
#include "platform/fs/Paths.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/fs/FileWrite.h"
#include "tests/fixtures/TempDir.h"

namespace kvt {
namespace {

namespace stdfs = std::filesystem;
using namespace std::string_literals;

// A fresh folder holding   Data/Sub/File.TXT   Data/Settings.Ini   run/kvtapp.ini
// with the test running inside run/, the way the program runs beside its data.
class PathsTest : public testing::Test {
protected:
    // The old current folder is saved before moving into run/ so TearDown can put it back, and
    // later tests in the same process are not left inside a deleted folder.
    void SetUp() override
    {
        stdfs::create_directories(root_ / "Data" / "Sub");
        stdfs::create_directories(root_ / "run");
        touch(root_ / "Data" / "Sub" / "File.TXT");
        touch(root_ / "Data" / "Settings.Ini");
        touch(root_ / "run" / "kvtapp.ini");
        oldCwd_ = stdfs::current_path();
        stdfs::current_path(root_ / "run");
    }
    void TearDown() override
    {
        stdfs::current_path(oldCwd_);
    }
    static void touch(const stdfs::path& p) { std::ofstream(p) << "x"; }
    // The temp root written Windows-style, with a drive in front.
    std::string windowsRoot() const
    {
        // A root such as /tmp/abc becomes C:\tmp\abc, so tests can feed mapPath an absolute name
        // that carries a drive.
        std::string s = "C:" + root_.string();
        for (char& c : s)
            if (c == '/')
                c = '\\';
        return s;
    }

    TempDir temp_;
    stdfs::path root_ = temp_.path();
    stdfs::path oldCwd_;
};

TEST_F(PathsTest, ExistingComponentsMatchWithoutRegardToCase)
{
    const stdfs::path file = root_ / "Data" / "Sub" / "File.TXT";
    // The last spelling mixes both separators and odd casing and still resolves to the one file on
    // disk.
    for (const char* tail : {"\\Data\\Sub\\File.TXT", "\\data\\sub\\file.txt",
                             "\\DATA\\SUB\\FILE.TXT", "/dAtA/Sub\\fILE.txt"}) {
        EXPECT_EQ(mapPath(windowsRoot() + tail), file) << tail;
    }
    // A forward-slash absolute name with no drive works too, and the result carries the spelling
    // found on disk.
    EXPECT_EQ(mapPath(root_.string() + "/data/sub"), root_ / "Data" / "Sub");
}

TEST_F(PathsTest, RelativePathsStartAtTheCurrentFolder)
{
    const stdfs::path settings = root_ / "Data" / "Settings.Ini";
    EXPECT_EQ(mapPath("..\\Data\\Settings.Ini"), settings);
    EXPECT_EQ(mapPath("..\\data\\SETTINGS.INI"), settings);
    EXPECT_EQ(mapPath(".\\KVTAPP.INI"), root_ / "run" / "kvtapp.ini");
    EXPECT_EQ(mapPath("KVTAPP.INI"), root_ / "run" / "kvtapp.ini");
    // A drive followed by no backslash is read as relative to the current folder, not to the
    // drive's root.
    EXPECT_EQ(mapPath("C:KVTAPP.INI"), root_ / "run" / "kvtapp.ini");
    // A trailing backslash leaves no empty last component, so the result is the folder itself.
    EXPECT_EQ(mapPath("..\\data\\"), root_ / "Data");
}

// Messages name a stored file by where it lies on this machine, its folders joined by "/", and a
// table of a multi-table file by the file and the table.
TEST_F(PathsTest, AStoredFileIsNamedByItsPathOnThisMachine)
{
    const std::string run = (root_ / "run").string();
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {".\\QCompany.TPS", run + "/QCompany.TPS"},
        {run + "\\QCompany.TPS", run + "/QCompany.TPS"},
        {"..\\data\\settings.ini", (root_ / "Data" / "Settings.Ini").string()},
        {"ACME.TPS\\!PaysFile", run + "/ACME.TPS, table PaysFile"},
        {windowsRoot() + "\\Data\\ACME.TPS\\!Employee  ", (root_ / "Data" / "ACME.TPS").string() + ", table Employee"},
    };
    // The table mark splits off the table name, and trailing blanks after it are dropped, as in
    // the last case.
    for (const auto& c : cases)
        EXPECT_EQ(shownFileName(c.name), c.shown) << c.name;
}

TEST_F(PathsTest, MissingComponentsKeepTheirSpelling)
{
    EXPECT_EQ(mapPath("..\\data\\NewFile.Ini"), root_ / "Data" / "NewFile.Ini");
    EXPECT_EQ(mapPath("..\\data\\New\\SUB\\x.TXT"), root_ / "Data" / "New" / "SUB" / "x.TXT");
    // PDF does not exist under root_, so both it and the file name keep the spelling given.
    EXPECT_EQ(mapPath("..\\PDF\\PSum_12_.PDF"), root_ / "PDF" / "PSum_12_.PDF");
    // Nothing can lie under a file.
    EXPECT_EQ(mapPath("..\\data\\settings.ini\\sub"), root_ / "Data" / "Settings.Ini" / "sub");
}

TEST_F(PathsTest, DotsSeparatorsAndTrailingBlanks)
{
    // "." is dropped, "sub\.." climbs back out, and the doubled backslash counts as one separator.
    EXPECT_EQ(mapPath("..\\data\\.\\sub\\..\\SUB\\\\file.txt"), root_ / "Data" / "Sub" / "File.TXT");
    EXPECT_EQ(mapPath("..\\new\\..\\data\\settings.ini"), root_ / "Data" / "Settings.Ini");
    EXPECT_EQ(mapPath("..\\data\\settings.ini    "), root_ / "Data" / "Settings.Ini");
    EXPECT_EQ(mapPath("..\\data\\settings.ini."), root_ / "Data" / "Settings.Ini");
    // The s literal keeps the NUL inside the std::string, so this checks that everything from the
    // NUL on is ignored.
    EXPECT_EQ(mapPath("..\\data\\settings.ini\0garbage"s),
              root_ / "Data" / "Settings.Ini");
}

TEST_F(PathsTest, DriveRootAndClimbingAboveIt)
{
    EXPECT_EQ(mapPath("C:\\"), stdfs::path("/"));
    // Climbing above the drive root stops at "/", and TMP then matches the /tmp folder without
    // regard to case.
    EXPECT_EQ(mapPath("c:\\..\\..\\TMP"), stdfs::path("/tmp"));
    EXPECT_EQ(mapPath("\\\\server\\share"), stdfs::path("/server/share"));
    EXPECT_EQ(mapPath(""), stdfs::path());
}

TEST_F(PathsTest, SeveralSpellingsOnDiskPreferExactThenNameOrder)
{
    stdfs::create_directories(root_ / "run" / "data");
    stdfs::create_directories(root_ / "run" / "DATA");
    EXPECT_EQ(mapPath("data"), root_ / "run" / "data");
    EXPECT_EQ(mapPath("DATA"), root_ / "run" / "DATA");
    // Data matches neither spelling exactly, so the first in byte order wins, and "DATA" sorts
    // before "data".
    EXPECT_EQ(mapPath("Data"), root_ / "run" / "DATA");
}

// A folder is indexed once; what other programs do in it afterwards must still be seen.
TEST_F(PathsTest, AFullFolderIsSearchedWithoutRegardToCaseAndKeepsUpWithOtherPrograms)
{
    const stdfs::path pdf = root_ / "PDF";
    stdfs::create_directories(pdf);
    for (int i = 0; i < 3000; ++i)
        touch(pdf / ("PSum_" + std::to_string(i) + "_.PDF"));
    // 3000 entries make the folder large enough for it to be searched through its index.
    EXPECT_EQ(mapPath("..\\pdf\\psum_2999_.pdf"), pdf / "PSum_2999_.PDF");
    EXPECT_EQ(mapPath("..\\pdf\\PSUM_0_.pdf"), pdf / "PSum_0_.PDF");
    EXPECT_EQ(mapPath("..\\pdf\\Late.pdf"), pdf / "Late.pdf");  // not there: spelled as given

    // An ASSERT inside this lambda only returns from the lambda, but the failure is still recorded
    // for the test.
    const auto shell = [](const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; };
    const std::string folder = "'" + pdf.string() + "'";
    shell("touch " + folder + "/LATE.PDF");
    EXPECT_EQ(mapPath("..\\pdf\\Late.pdf"), pdf / "LATE.PDF");
    // Now late.Pdf and Late.PDF both exist, and Late.PDF comes first in byte order.
    shell("mv " + folder + "/LATE.PDF " + folder + "/late.Pdf && touch " + folder + "/Late.PDF");
    EXPECT_EQ(mapPath("..\\pdf\\LATE.pdf"), pdf / "Late.PDF");  // first in name order
    shell("rm " + folder + "/Late.PDF " + folder + "/late.Pdf");
    // With both removed, nothing matches and the name keeps the spelling given.
    EXPECT_EQ(mapPath("..\\pdf\\LATE.pdf"), pdf / "LATE.pdf");

    // A child process looking names up must not take the reports the parent's index needs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child creates a file and looks it up. It exits with _exit so that the parent's
    // test-framework cleanup does not run a second time.
    if (child == 0) {
        std::ofstream(pdf / "FORKED.PDF") << "x";
        ::_exit(mapPath("..\\pdf\\forked.pdf") == pdf / "FORKED.PDF" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // After the child has used the index, the parent must still see the file the child made.
    EXPECT_EQ(mapPath("..\\pdf\\Forked.pdf"), pdf / "FORKED.PDF");

    // The folder moved away and another made in its place.
    shell("mv " + folder + " '" + (root_ / "old").string() + "' && mkdir " + folder + " && touch " + folder + "/Other.PDF");
    // The new folder at the same path must not be answered from the old folder's index, so psum_0_
    // is now missing and keeps its given spelling.
    EXPECT_EQ(mapPath("..\\pdf\\psum_0_.pdf"), pdf / "psum_0_.pdf");
    EXPECT_EQ(mapPath("..\\pdf\\OTHER.pdf"), pdf / "Other.PDF");
}

// Every file is written under a temporary name first; a long run writing thousands of files
// into a folder must not keep one name for each of them.
TEST_F(PathsTest, TheIndexOfAFolderForgetsTheNamesThatLeaveIt)
{
    const stdfs::path pdf = root_ / "PDF";
    stdfs::create_directories(pdf);
    touch(pdf / "Kept.PDF");
    EXPECT_EQ(mapPath("..\\pdf\\kept.pdf"), pdf / "Kept.PDF");
    const std::size_t before = folderIndexNamesHeld();
    for (int i = 0; i < 300; ++i) {
        const std::string name = "Pslip_" + std::to_string(i) + ".PDF";
        // Each file is written under a temporary name and then renamed, so both names pass through
        // the folder.
        ASSERT_TRUE(writeWholeFile(mapPath("..\\pdf\\" + name), "x", Placing::ReplaceFile).error.empty());
        if (i % 2 == 0)
            stdfs::remove(pdf / name);
    }
    // Of 300 files, the 150 even ones are removed. Only the 150 left add to the count: neither the
    // temporary names nor the removed ones are kept.
    EXPECT_EQ(folderIndexNamesHeld(), before + 150);
    EXPECT_EQ(mapPath("..\\pdf\\PSLIP_1.pdf"), pdf / "Pslip_1.PDF");
    // PSLIP_0 was removed, so it is not found and keeps the spelling given.
    EXPECT_EQ(mapPath("..\\pdf\\PSLIP_0.pdf"), pdf / "PSLIP_0.pdf");
}

// A name is split only at a backslash followed by "!", and at the last such mark. "Data!Table"
// therefore stays whole, while "C:\!Odd\ACME.TPS\!Employee" splits before Employee.
TEST(TableAddress, SplitsAtTheTableMark)
{
    struct Case {
        const char* name;
        const char* file;
        const char* table;
    };
    const Case cases[] = {
        {"C:\\Pay\\ACME.TPS\\!Employee", "C:\\Pay\\ACME.TPS", "Employee"},
        {"C:\\Pay\\ACME.TPS\\!PaysFile      ", "C:\\Pay\\ACME.TPS", "PaysFile"},
        {"C:\\!Odd\\ACME.TPS\\!Employee", "C:\\!Odd\\ACME.TPS", "Employee"},
        {"C:\\Pay\\QCompany.TPS", "C:\\Pay\\QCompany.TPS", ""},
        {"C:\\Pay\\QCompany.TPS   ", "C:\\Pay\\QCompany.TPS", ""},
        {"RETP", "RETP", ""},
        {"Data!Table", "Data!Table", ""},
        {"\\!Employee", "", "Employee"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const TableAddress a = splitTableAddress(c.name);
        EXPECT_EQ(a.file, c.file) << c.name;
        EXPECT_EQ(a.table, c.table) << c.name;
    }
}

TEST(SafeFileNamePart, RemovesEverythingThatCouldLeaveTheFolder)
{
    struct Case {
        std::string text;
        std::string safe;
    };
    // Separators, colons and control characters are removed. Dots are cut back, so "a.../b" gives
    // "a.b" and "a./.b" gives "ab".
    const Case cases[] = {
        {"Smith, John", "Smith, John"},
        {"12", "12"},
        {"O'Brien-Müller", "O'Brien-Müller"},
        {"..\\..\\Windows\\win.ini", "Windowswin.ini"},
        {"../../etc/passwd", "etcpasswd"},
        {"C:\\boot", "Cboot"},
        {"a.../b", "a.b"},
        {".\\./.", "."},
        {"a./.b", "ab"},
        {"tab\there\nnul\0x\x7f"s, "tabherenulx"},
        {"v1.2", "v1.2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(safeFileNamePart(c.text), c.safe) << c.text;
        // Whatever the input, no output may contain "..", so no result can climb out of its
        // folder.
        EXPECT_EQ(safeFileNamePart(c.text).find(".."), std::string::npos);
    }
}

} // namespace
} // namespace kvt

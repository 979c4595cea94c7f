/*
 * Drives the INI functions and SettingsFile against real files under a temporary root. Every test
 * runs from <tmp>/run, so Windows-style relative names such as ..\Data\Settings.Ini reach the
 * fixture's Data folder, and the cases show that paths, sections and entries match without regard
 * to case. Writes change only the line they touch and keep the file's own line endings. Names that
 * are not regular files read as defaults and refuse writes, and SettingsFile answers only between
 * open and close.
 */
#include "platform/ini/IniFile.h"
#include "platform/ini/SettingsFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "tests/fixtures/TempDir.h"

namespace kvt {
namespace {

namespace stdfs = std::filesystem;

// Runs each test in a fresh folder  <tmp>/run  beside  <tmp>/Data.
class IniTest : public testing::Test {
protected:
    // The working directory belongs to the whole process, so SetUp saves it before moving into run
    // and TearDown puts it back for the next test.
    void SetUp() override
    {
        stdfs::create_directories(root_ / "run");
        stdfs::create_directories(root_ / "Data");
        oldCwd_ = stdfs::current_path();
        stdfs::current_path(root_ / "run");
    }
    void TearDown() override
    {
        stdfs::current_path(oldCwd_);
    }
    // Both helpers take paths from the temporary root, not from the working directory, and use
    // binary mode so CR LF pairs are compared byte for byte.
    void write(const stdfs::path& p, const std::string& bytes)
    {
        std::ofstream(root_ / p, std::ios::binary) << bytes;
    }
    std::string read(const stdfs::path& p)
    {
        std::ifstream in(root_ / p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempDir temp_;
    stdfs::path root_ = temp_.path();
    stdfs::path oldCwd_;
};

// Holds the cases a reader must tell apart: padding around names and values, an empty and a quoted
// value, a commented line, a second STP in the same section, a header with blanks inside its
// brackets, and a repeated section spelt in other case.
const std::string kSettings =
    "; written by hand\r\n"
    "[Version]\r\n"
    "  STP = 1 \r\n"
    "VerIniFileName=  ..\\Data\\Stell.ini  \r\n"
    "Empty=\r\n"
    "Quoted=\"  spaced  \"\r\n"
    ";Commented=yes\r\n"
    "STP=second\r\n"
    "\r\n"
    "[ General ]\r\n"
    "EmailAddress=pay@example.com\r\n"
    "STP=2\r\n"
    "[version]\r\n"
    "Later=ignored\r\n";

TEST_F(IniTest, ReadsByTheWindowsRules)
{
    write("Data/Settings.Ini", kSettings);
    struct Case {
        const char* path;
        const char* section;
        const char* entry;
        const char* want;
    };
    // The first STP wins over the later one, blanks around a value go but quotes keep those
    // inside, an entry from another section or from the repeated [version] is not found, a section
    // asked for with blanks finds [ General ], and an empty section name, a missing file or a
    // missing folder all give the default.
    const Case cases[] = {
        {"..\\Data\\Settings.Ini", "Version", "STP", "1"},
        {"..\\data\\SETTINGS.INI", "VERSION", "stp", "1"},
        {"..\\Data\\Settings.Ini", "Version", "VerIniFileName", "..\\Data\\Stell.ini"},
        {"..\\Data\\Settings.Ini", "Version", "Empty", ""},
        {"..\\Data\\Settings.Ini", "Version", "Quoted", "  spaced  "},
        {"..\\Data\\Settings.Ini", "Version", "Commented", "default"},
        {"..\\Data\\Settings.Ini", "Version", "Missing", "default"},
        {"..\\Data\\Settings.Ini", "Version", "EmailAddress", "default"},
        {"..\\Data\\Settings.Ini", "General", "EmailAddress", "pay@example.com"},
        {"..\\Data\\Settings.Ini", " general ", "STP", "2"},
        {"..\\Data\\Settings.Ini", "Version", "Later", "default"},
        {"..\\Data\\Settings.Ini", "Nowhere", "STP", "default"},
        {"..\\Data\\Settings.Ini", "", "STP", "default"},
        {"..\\Data\\Missing.Ini", "Version", "STP", "default"},
        {"..\\NoFolder\\Settings.Ini", "Version", "STP", "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " [" << c.section << "] " << c.entry);
        EXPECT_EQ(iniGet(c.path, c.section, c.entry, "default"), c.want);
    }
}

TEST_F(IniTest, ByteOrderMarkAndBareLineFeeds)
{
    // A byte order mark and bare line feeds still leave [KVTAPP.EXE] found, here asked for in
    // lower case.
    write("run/fm3.ini", "\xEF\xBB\xBF[KVTAPP.EXE]\nBadFile=C:\\Pay\\ACME.TPS\n");
    EXPECT_EQ(iniGet(".\\fm3.ini", "kvtapp.exe", "BadFile"), "C:\\Pay\\ACME.TPS");
    EXPECT_EQ(iniGet(".\\fm3.ini", "OTHER.EXE", "BadFile"), "");
    // The CRs before a line feed, or after a last line, end the line and are no part of a value.
    write("run/cr.ini", "[S]\r\r\nA=1\r\r\nB=2\r");
    EXPECT_EQ(iniGet(".\\cr.ini", "S", "A") + "|" + iniGet(".\\cr.ini", "S", "B"), "1|2");
}

TEST_F(IniTest, WritesChangeOnlyTheirLine)
{
    struct Case {
        const char* name;
        const char* section;
        const char* entry;
        const char* value;
        std::string before;
        std::string after;
    };
    // Bare line feeds throughout, so the cases show that an added line takes the file's ending
    // rather than CR LF.
    const std::string lf = "; note\n[A]\nx = 1\n\n[B]\ny=2\n";
    // Replacing keeps the name's spelling and indent but rewrites the rest as name=value, so '
    // STP = 1 ' becomes '  STP=9'; a new entry goes after the first matching section's last entry,
    // before a closing blank line; a new section is appended after a blank line; a missing or
    // bare-CR ending on the last line becomes CR LF; and each CR and LF in a value becomes one
    // blank, so one CR LF two gives 'one  two'.
    const Case cases[] = {
        {"replace keeps the spelling of the name", "version", "stp", "9", kSettings,
         "; written by hand\r\n[Version]\r\n  STP=9\r\nVerIniFileName=  ..\\Data\\Stell.ini  \r\n"
         "Empty=\r\nQuoted=\"  spaced  \"\r\n;Commented=yes\r\nSTP=second\r\n\r\n"
         "[ General ]\r\nEmailAddress=pay@example.com\r\nSTP=2\r\n[version]\r\nLater=ignored\r\n"},
        {"new entry after the section's last line", "General", "XPosn_MM", "10", kSettings,
         kSettings.substr(0, kSettings.find("[version]")) + "XPosn_MM=10\r\n"
             + kSettings.substr(kSettings.find("[version]"))},
        {"new entry before the blank line", "Version", "New", "v", kSettings,
         kSettings.substr(0, kSettings.find("\r\n[ General")) + "New=v\r\n"
             + kSettings.substr(kSettings.find("\r\n[ General"))},
        {"new section at the end", "Report INB Window - Address Window", "YPosn_MM", "12",
         kSettings, kSettings + "\r\n[Report INB Window - Address Window]\r\nYPosn_MM=12\r\n"},
        {"line feeds stay line feeds", "A", "z", "3", lf, "; note\n[A]\nx = 1\nz=3\n\n[B]\ny=2\n"},
        {"line feeds, replace", "b", "Y", "", lf, "; note\n[A]\nx = 1\n\n[B]\ny=\n"},
        {"last line without an ending", "A", "y", "2", "[A]\r\nx=1", "[A]\r\nx=1\r\ny=2\r\n"},
        {"last line ending in a bare CR", "A", "y", "2", "[A]\r\nx=1\r", "[A]\r\nx=1\r\ny=2\r\n"},
        {"empty file", "General", "EmailAddress", "a@b", "", "[General]\r\nEmailAddress=a@b\r\n"},
        {"line breaks in a value", "S", "E", "one\r\ntwo", "",
         "[S]\r\nE=one  two\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("Data/Settings.Ini", c.before);
        // The path differs in case from Data/Settings.Ini, so the write must find and rewrite that
        // file rather than make a second one.
        ASSERT_TRUE(iniPut("..\\DATA\\settings.ini", c.section, c.entry, c.value));
        EXPECT_EQ(read("Data/Settings.Ini"), c.after);
    }
}

TEST_F(IniTest, WriteCreatesAFileWithCrLfAndReadsBack)
{
    IniFile ini("..\\Data\\Stell.ini");
    ASSERT_TRUE(ini.put("General", "EmailAddress", "pay@example.com"));
    ASSERT_TRUE(ini.put("General", "Second", " padded "));
    // Section and entry in other case replace the existing line, which keeps its first spelling,
    // and an empty value leaves nothing after the =.
    ASSERT_TRUE(ini.put("general", "EMAILADDRESS", ""));
    EXPECT_EQ(read("Data/Stell.ini"), "[General]\r\nEmailAddress=\r\nSecond= padded \r\n");
    EXPECT_EQ(ini.get("General", "EmailAddress", "none"), "");
    EXPECT_EQ(ini.get("General", "Second"), "padded");
    EXPECT_EQ(stdfs::directory_iterator(root_ / "Data")->path().filename(), "Stell.ini")
        << "no temporary file is left behind";
}

TEST_F(IniTest, RewriteKeepsLinksAndPermissions)
{
    write("Data/Real.ini", "[S]\r\nE=1\r\n");
    stdfs::permissions(root_ / "Data" / "Real.ini",
                       stdfs::perms::owner_read | stdfs::perms::owner_write);
    stdfs::create_symlink(root_ / "Data" / "Real.ini", root_ / "run" / "Link.ini");
    // The link is named Link.ini and asked for as link.INI; writing through it must change the
    // target in place, leaving the link a link and the owner-only mode as set.
    ASSERT_TRUE(iniPut(".\\link.INI", "s", "e", "2"));
    EXPECT_TRUE(stdfs::is_symlink(root_ / "run" / "Link.ini"));
    EXPECT_EQ(read("Data/Real.ini"), "[S]\r\nE=2\r\n");
    EXPECT_EQ(stdfs::status(root_ / "Data" / "Real.ini").permissions(),
              stdfs::perms::owner_read | stdfs::perms::owner_write);
}

TEST_F(IniTest, RefusedWritesLeaveTheFileAlone)
{
    write("Data/Settings.Ini", kSettings);
    struct Case {
        const char* section;
        const char* entry;
    };
    // Each name would break the layout if written: an empty or blank section or entry, a ] or line
    // break in a section, an = in an entry, a line break that would start a new section, or a
    // leading ; that would make the line a comment.
    const Case cases[] = {{"", "E"}, {"S", ""}, {"  ", "E"}, {"S]x", "E"}, {"S\nT", "E"},
                          {"S", "a=b"}, {"S", "E\r\n[X]"}, {"S", ";E"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(iniPut("..\\Data\\Settings.Ini", c.section, c.entry, "v"))
            << c.section << "/" << c.entry;
    }
    EXPECT_FALSE(iniPut("..\\NoFolder\\Settings.Ini", "S", "E", "v"));
    EXPECT_FALSE(stdfs::exists(root_ / "NoFolder"));
    EXPECT_EQ(read("Data/Settings.Ini"), kSettings);
}

// A settings name taken by something that is no regular file: a folder, a pipe nobody writes
// to, a device, or a link to a folder. Each reads as a missing file, without blocking and without
// an exception, is reported once on standard error however often it is read, and refuses writes.
TEST_F(IniTest, ANameThatIsNoRegularFileReadsAsDefaultsAndRefusesWrites)
{
    stdfs::create_directories(root_ / "run" / "KVTAPP.INI");
    // The pipe takes the very name the other tests use for the settings file, and nothing ever
    // writes to it.
    ASSERT_EQ(mkfifo((root_ / "Data" / "Settings.Ini").c_str(), 0600), 0);
    stdfs::create_symlink("/dev/null", root_ / "run" / "device.ini");
    stdfs::create_symlink(root_ / "Data", root_ / "run" / "folder-link.ini");
    struct Case {
        const char* path;
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {".\\KVTAPP.INI", "run/KVTAPP.INI", "a folder stands at that name"},
        {"..\\Data\\Settings.Ini", "Data/Settings.Ini", "a pipe stands at that name"},
        {".\\device.ini", "run/device.ini", "a device stands at that name"},
        {".\\folder-link.ini", "run/folder-link.ini", "a folder stands at that name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Standard error is captured across all three calls, so the single expected line shows
        // that the open, the iniGet and the refused put together print the reason once.
        testing::internal::CaptureStderr();
        SettingsFile settings;
        settings.open(c.path);
        EXPECT_EQ(settings.get("STP", "ProductKey", "none"), "none");
        EXPECT_EQ(iniGet(c.path, "Version", "VerIniFileName", ""), "");
        EXPECT_FALSE(settings.put("STP", "ProductKey", "KEY"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "KVTAPP: settings file " + (root_ / c.file).string() + " cannot be read (" + c.reason +
                      "); its defaults are used\n");
    }
    // Afterwards the folder is still empty, the pipe is still a pipe and Data holds only the pipe,
    // so no write or temporary file got past any of them.
    EXPECT_TRUE(stdfs::is_directory(root_ / "run" / "KVTAPP.INI"));
    EXPECT_TRUE(stdfs::is_empty(root_ / "run" / "KVTAPP.INI"));
    EXPECT_TRUE(stdfs::is_fifo(root_ / "Data" / "Settings.Ini"));
    EXPECT_EQ(std::distance(stdfs::directory_iterator(root_ / "Data"), {}), 1) << "no file is written beside them";
}

TEST_F(IniTest, SettingsFileReadsAndWritesOnlyWhileOpen)
{
    write("run/kvtapp.ini", "[Preview]\nZoom=100\n");
    SettingsFile settings;
    // Before open the file on disk is ignored: the default comes back and the write is refused.
    EXPECT_EQ(settings.get("Preview", "Zoom", "75"), "75");
    EXPECT_FALSE(settings.put("Preview", "Zoom", "50"));

    // Opened as KVTAPP.INI while the file is kvtapp.ini: fileName keeps the spelling given, and
    // the put below rewrites the lower-case file instead of creating an upper-case one.
    settings.open(".\\KVTAPP.INI");
    EXPECT_TRUE(settings.isOpen());
    EXPECT_EQ(settings.fileName(), ".\\KVTAPP.INI");
    EXPECT_EQ(settings.get("preview", "zoom", "75"), "100");
    EXPECT_TRUE(settings.put("Preview", "Zoom", "50"));
    EXPECT_EQ(read("run/kvtapp.ini"), "[Preview]\nZoom=50\n");
    EXPECT_FALSE(stdfs::exists(root_ / "run" / "KVTAPP.INI"));

    // After close the object reads defaults and refuses writes again, and the file keeps the last
    // value written while it was open.
    settings.close();
    EXPECT_FALSE(settings.isOpen());
    EXPECT_EQ(settings.get("Preview", "Zoom", "75"), "75");
    EXPECT_FALSE(settings.put("Preview", "Zoom", "25"));
    EXPECT_EQ(read("run/kvtapp.ini"), "[Preview]\nZoom=50\n");
}

} // namespace
} // namespace kvt

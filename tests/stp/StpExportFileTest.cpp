// The payload file's name, and adding a payload to it.
#include "stp/StpExportFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/dates/Dates.h"
#include "tests/fixtures/FileSizeLimit.h"
#include "tests/fixtures/TempDir.h"

namespace kvt {
namespace {

dates::DateTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return {dates::dayFromMdy(month, day, year), dates::timeFromHms(hour, minute, second)};
}

TEST(StpExportFileName, StampRunAndFolder)
{
    struct Case {
        const char* folder;
        std::int32_t run;
        bool yearEnd;
        dates::DateTime now;
        const char* name;
    } cases[] = {
        {"C:\\Export", 12, false, at(2020, 7, 1, 9, 7, 59), "C:\\Export\\STPEXPORT_20200701  907 (12).JSON"},
        {"C:\\Export", 12, true, at(2020, 7, 1, 15, 30), "C:\\Export\\STPEXPORT_20200701 1530 (EFY).JSON"},
        {"/home/pay/stp   ", 7, false, at(2021, 12, 31, 23, 59, 59), "/home/pay/stp\\STPEXPORT_20211231 2359 (7).JSON"},
        {"/tmp", 1234567, false, at(2020, 1, 2, 0, 5), "/tmp\\STPEXPORT_20200102  005 (1234567).JSON"},
        {"", 3, false, at(2020, 7, 1, 10, 0), "\\STPEXPORT_20200701 1000 (3).JSON"},
    };
    for (const auto& c : cases) EXPECT_EQ(stpExportFileName(c.folder, c.run, c.yearEnd, c.now), c.name) << c.name;
}

class AppendToFile : public ::testing::Test {
protected:
    static std::string read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The names in the folder, sorted.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
};

constexpr std::string_view kOpening = "{\r\n\t\"Version\" : \"v5\",\r\n\t";
const std::string kFirst = std::string(kOpening) + "\"A\" : 1\r\n}";
const std::string kSecond = std::string(kOpening) + "\"B\" : 2\r\n}";

TEST_F(AppendToFile, CreatesThenAddsWithNothingInBetween)
{
    const auto file = dir_ / "STPEXPORT.JSON";
    ASSERT_TRUE(appendToFile(file, kFirst, kOpening).ok);
    ASSERT_TRUE(appendToFile(file, kSecond, kOpening).ok);
    EXPECT_EQ(read(file), kFirst + kSecond);
}

TEST_F(AppendToFile, AFileThatCannotBeOpenedIsReportedAndNothingIsMade)
{
    const auto missingFolder = dir_ / "no such folder" / "STPEXPORT.JSON";
    const FileAppendResult result = appendToFile(missingFolder, kFirst, kOpening);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("No such file or directory"), std::string::npos) << result.error;
    EXPECT_FALSE(std::filesystem::exists(missingFolder.parent_path()));
}

// Another program's lock on the file (flock, as an editor or a backup may hold it) is waited for
// a moment only: then nothing is added, the file stays as it was, and the answer says why.
TEST_F(AppendToFile, AFileAnotherProgramHoldsIsWaitedForAMomentAndLeftAsItWas)
{
    const auto file = dir_ / "STPEXPORT.JSON";
    ASSERT_TRUE(appendToFile(file, kFirst, kOpening).ok);
    const int held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);
    FileAppend append(file, std::chrono::milliseconds(100));
    EXPECT_FALSE(append.begin(kOpening));
    append.add(kSecond);
    const FileAppendResult result = append.finish();
    ::close(held);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.busy);
    EXPECT_EQ(result.error, "another program holds the file");
    EXPECT_EQ(read(file), kFirst);
    EXPECT_EQ(entries(), std::vector<std::string>{"STPEXPORT.JSON"});
    // Once it lets go, the export goes ahead.
    EXPECT_TRUE(appendToFile(file, kSecond, kOpening).ok);
    EXPECT_EQ(read(file), kFirst + kSecond);
}

// Files may grow to 100 bytes only, so the write stops part-way: a file made for the text is
// gone again, and a file that was there keeps exactly its earlier document.
TEST_F(AppendToFile, AWriteThatFailsPartWayLeavesNothingOfIt)
{
    const auto earlier = dir_ / "earlier.JSON";
    std::ofstream(earlier, std::ios::binary) << kFirst;
    const std::string large = std::string(kOpening) + "\"C\" : \"" + std::string(200, 'c') + "\"\r\n}";

    FileAppendResult made, added;
    {
        const FileSizeLimit limit(100);
        ASSERT_TRUE(limit.ok());
        made = appendToFile(dir_ / "new.JSON", large, kOpening);
        added = appendToFile(earlier, large, kOpening);
    }

    EXPECT_FALSE(made.ok);
    EXPECT_NE(made.error.find("cannot write: File too large"), std::string::npos) << made.error;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "new.JSON"));
    EXPECT_FALSE(added.ok);
    EXPECT_EQ(read(earlier), kFirst);
    EXPECT_EQ(entries(), std::vector<std::string>{"earlier.JSON"});
}

// A payload written in pieces: until it is finished the name holds only the earlier documents,
// a payload given up part-way leaves them exactly so and makes no file, and a finished one is
// added whole. No temporary file is left behind either way.
TEST_F(AppendToFile, APayloadInPiecesAppearsWholeOrNotAtAll)
{
    const auto earlier = dir_ / "earlier.JSON";
    std::ofstream(earlier, std::ios::binary) << kFirst;
    const std::string pieces[] = {std::string(kOpening), "\"B\" : ", "2\r\n}"};
    for (const auto& file : {earlier, dir_ / "new.JSON"}) {
        SCOPED_TRACE(file.filename().string());
        const bool existed = std::filesystem::exists(file);
        const std::string before = existed ? read(file) : "";
        {
            FileAppend givenUp(file);
            ASSERT_TRUE(givenUp.begin(kOpening));
            givenUp.add(pieces[0]);
            givenUp.add(pieces[1]);
            EXPECT_EQ(std::filesystem::exists(file), existed);
            if (existed) {
                EXPECT_EQ(read(file), before);
            }
        }
        EXPECT_EQ(std::filesystem::exists(file), existed);
        if (existed) {
            EXPECT_EQ(read(file), before);
        }
        EXPECT_EQ(entries(), std::vector<std::string>{"earlier.JSON"});

        FileAppend finished(file);
        ASSERT_TRUE(finished.begin(kOpening));
        for (const auto& piece : pieces) finished.add(piece);
        if (existed) {
            EXPECT_EQ(read(file), before);
        }
        const FileAppendResult result = finished.finish();
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(read(file), before + kSecond);
        std::filesystem::remove(dir_ / "new.JSON");
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"earlier.JSON"});
}

// Another file takes the name after the file there was opened and locked (another export put its
// own there, or a backup was copied over it): the text goes after what the name holds now, never
// after the file it held before, and a file that is not a payload is left as it is.
TEST_F(AppendToFile, AFileThatTakesTheNameOnceTheFileThereIsLockedIsTheOneAddedTo)
{
    const auto file = dir_ / "STPEXPORT.JSON";
    const std::string third = std::string(kOpening) + "\"C\" : 3\r\n}";
    const struct {
        const char* what;
        std::string newcomer;
        const char* error;  // empty: the text is added
    } cases[] = {
        {"another export's file", kSecond, ""},
        {"another program's file", "name,amount\r\n",
         "a file of that name is there that is not an STP export file; it is left as it is"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& name : entries()) std::filesystem::remove(dir_ / name);
        std::ofstream(file, std::ios::binary) << kFirst;
        std::filesystem::create_hard_link(file, dir_ / "locked.JSON");
        std::ofstream(dir_ / "newcomer", std::ios::binary) << c.newcomer;

        FileAppend append(file);
        append.whenLocked([&] {
            if (std::filesystem::exists(dir_ / "newcomer")) std::filesystem::rename(dir_ / "newcomer", file);
        });
        if (append.begin(kOpening)) append.add(third);
        const FileAppendResult result = append.finish();

        EXPECT_EQ(result.ok, !*c.error);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(read(file), *c.error ? c.newcomer : c.newcomer + third);
        EXPECT_EQ(read(dir_ / "locked.JSON"), kFirst);
        EXPECT_EQ(entries(), (std::vector<std::string>{"STPEXPORT.JSON", "locked.JSON"}));
    }
}

// Whatever stands at the payload's name, only a payload file is added to; anything else is left
// exactly as it was, and so is whatever a link there points to.
TEST_F(AppendToFile, OnlyAPayloadFileAtTheNameIsAddedTo)
{
    const auto outside = dir_.parent_path() / (dir_.filename().string() + "-outside.txt");
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* error;  // empty: the text is added
    } cases[] = {
        {"link to a file elsewhere",
         [&](const auto& at) {
             std::ofstream(outside) << "someone else's\n";
             std::filesystem::create_symlink(outside, at);
         },
         "cannot open: a link stands at that name"},
        {"link to nothing", [&](const auto& at) { std::filesystem::create_symlink(dir_ / "nowhere", at); },
         "cannot open: a link stands at that name"},
        {"pipe without a reader", [](const auto& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "cannot open: a pipe stands at that name"},
        {"folder", [](const auto& at) { std::filesystem::create_directory(at); },
         "cannot open: a folder stands at that name"},
        {"another program's file", [](const auto& at) { std::ofstream(at, std::ios::binary) << "name,amount\r\n"; },
         "a file of that name is there that is not an STP export file; it is left as it is"},
        {"empty file", [](const auto& at) { std::ofstream{at}; },
         "a file of that name is there that is not an STP export file; it is left as it is"},
        {"payload file", [](const auto& at) { std::ofstream(at, std::ios::binary) << kFirst; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto at = dir_ / "STPEXPORT.JSON";
        std::filesystem::remove_all(at);
        c.make(at);
        const auto kind = std::filesystem::symlink_status(at).type();
        const std::string before = kind == std::filesystem::file_type::regular ? read(at) : "";

        const FileAppendResult result = appendToFile(at, kSecond, kOpening);

        EXPECT_EQ(result.ok, !*c.error);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(std::filesystem::symlink_status(at).type(), kind);
        if (kind == std::filesystem::file_type::regular) {
            EXPECT_EQ(read(at), *c.error ? before : before + kSecond);
        }
        EXPECT_FALSE(std::filesystem::exists(dir_ / "nowhere"));
    }
    EXPECT_EQ(read(outside), "someone else's\n");
    std::filesystem::remove(outside);
}

} // namespace
} // namespace kvt

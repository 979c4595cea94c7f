// The payload file's name, and adding a payload to it.
#include "stp/StpExportFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dates/Dates.h"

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
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("kvt-stp-append-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static std::string read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir_;
};

TEST_F(AppendToFile, CreatesThenAddsWithNothingInBetween)
{
    const auto file = dir_ / "STPEXPORT.JSON";
    ASSERT_TRUE(appendToFile(file, "{\r\n\t\"A\" : 1\r\n}").ok);
    ASSERT_TRUE(appendToFile(file, "{\r\n\t\"B\" : 2\r\n}").ok);
    EXPECT_EQ(read(file), "{\r\n\t\"A\" : 1\r\n}{\r\n\t\"B\" : 2\r\n}");
}

TEST_F(AppendToFile, AFileThatCannotBeWrittenIsReportedAndLeftAsItWas)
{
    const auto missingFolder = dir_ / "no such folder" / "STPEXPORT.JSON";
    const FileAppendResult result = appendToFile(missingFolder, "{}");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("No such file or directory"), std::string::npos) << result.error;
    EXPECT_FALSE(std::filesystem::exists(missingFolder.parent_path()));

    // A device that takes no bytes: the write fails and nothing of the text stays behind.
    const FileAppendResult full = appendToFile("/dev/full", "{}");
    EXPECT_FALSE(full.ok);
    EXPECT_NE(full.error.find("cannot write"), std::string::npos) << full.error;
}

} // namespace
} // namespace kvt

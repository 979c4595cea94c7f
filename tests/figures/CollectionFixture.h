#pragma once
// A company built in a temporary folder, the file names pointed at it, the dictionary built and
// the queues empty: the state a job is in when it starts collecting pay figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "platform/dates/Dates.h"
#include "tests/fixtures/CompanyBuilder.h"

namespace kvt::testing {

inline std::int32_t ymd(int year, int month, int day) { return dates::dayFromMdy(month, day, year); }

class CollectionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("kvt-collect-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        resetGlobals();
        FreeAllQueues();
        InitDictionary();
    }
    void TearDown() override
    {
        KillDictionary();
        FreeAllQueues();
        std::filesystem::remove_all(folder_);
    }

    void useCompany(std::string_view source)
    {
        buildCompany(source, company());
        composeFileNames(company().string(), folder_.string() + "\\");
    }
    std::filesystem::path company() const { return folder_ / "ACME.TPS"; }

    std::filesystem::path folder_;
};

} // namespace kvt::testing

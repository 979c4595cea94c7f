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
#include "tests/fixtures/TempDir.h"

namespace kvt::testing {

inline std::int32_t ymd(int year, int month, int day) { return dates::dayFromMdy(month, day, year); }

class CollectionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        FreeAllQueues();
        InitDictionary();
    }
    void TearDown() override
    {
        KillDictionary();
        FreeAllQueues();
    }

    void useCompany(std::string_view source)
    {
        buildCompany(source, company());
        composeFileNames(company().string(), folder_.string() + "\\");
    }
    std::filesystem::path company() const { return folder_ / "ACME.TPS"; }

    TempDir temp_;
    std::filesystem::path folder_ = temp_.path();
};

} // namespace kvt::testing

#pragma once
// A company built in a temporary folder with the dictionary pointed at it, the pay figures
// collected as the payment-summary window collects them when it opens, and the clock fixed on
// Saturday 10 August 2024.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"
#include "reports/PaymentSummaryData.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/TempDir.h"

namespace kvt::testing {

inline std::int32_t day(int y, int m, int d) { return dates::dayFromMdy(m, d, y); }

class PaymentSummaryCompany : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        FreeAllQueues();
        Clock::instance().fixLocal({day(2024, 8, 10), dates::timeFromHms(9, 0, 0)});
    }
    void TearDown() override
    {
        if (built_) {
            for (DataFile* f : {static_cast<DataFile*>(&m_Employee), static_cast<DataFile*>(&Employee),
                                static_cast<DataFile*>(&Preferences)})
                while (f->isOpen()) f->close();
            KillDictionary();
        }
        FreeAllQueues();
        Clock::instance().useSystemClock();
    }

    // Builds the company from `source` and collects its figures for `report` over every date.
    void useCompany(std::string_view source, const char* report)
    {
        const auto company = temp_.path() / "ACME.TPS";
        buildCompany(source, company);
        CompanyFilePath = company.string();
        composeFileNames(company.string(), temp_.path().string() + "\\");
        InitDictionary();
        setSuperTypeNames();  // as the launcher does
        built_ = true;
        ASSERT_EQ(m_Employee.open(), 0);
        GLO.STARTDATE = "65382";
        GLO.ENDDATE = "99999";
        GLO.REPORTNAME = report;
        EmployeeSelection = "ALL";
        P2_CollectFigures();
    }

    std::filesystem::path pdfFolder() const { return temp_.path() / "PDF"; }

    TempDir temp_;
    bool built_ = false;
};

} // namespace kvt::testing

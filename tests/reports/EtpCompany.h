#pragma once
// A company with terminated and other employees for the ETP job, on a clock fixed at
// 10 August 2024 9:30 (the financial year 2024/25).
//
// Ann: two termination pays, excluded and included, latest first; her ordinary pay has no
//      termination item.
// Ben: a death benefit paid to a trustee, amended for 2024/25.
// Cat: not terminated, so her pay with a termination item lists nothing.
// Dan: a pay whose reason starts with "NON" (no row) and one whose reason fits no code, with a
//      tax-free amount and lump sums A and B that all differ, under a surname that holds a
//      character a file name cannot.
// Eve: terminated in 2022/23, outside this year.
#include <gtest/gtest.h>

#include <vector>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/TempDir.h"

namespace kvt::testing {

constexpr const char* kEtpNow = "KVTAPP_NOW=2024-08-10T09:30:00 TZ=Australia/Sydney";

constexpr const char* kEtpCompany = R"(
[Preferences]
DISABLEWIZZARDS=1 | COMPANYNAME=Small Joinery Pty Ltd | COMPANYABNNO=51 824 753 556 | BRANCHNO=1 | CONTACT_NAME=Jo Manager
[Employee]
NO=1 | SURNAME=Able | FIRST_NAME=Ann | OTHERNAME=May | EMPSTATUS=Terminated | TERMDATE=2024-10-04 | STREET1=1 Long Rd | CITY=Hobart | STATE=TAS | PC=7000 | TAXFILENO=123456782 | DESTINATION_PAYSUMMARY=Email
NO=2 | SURNAME=Baker | FIRST_NAME=Ben | OTHERNAME=Roy | EMPSTATUS=Terminated | TERMDATE=2025-03-14 | TAXFILENO=876543210
NO=3 | SURNAME=Cole | FIRST_NAME=Cat | OTHERNAME=Jo | EMPSTATUS=Full Time
NO=4 | SURNAME=Dee/Smith | FIRST_NAME=Dan | OTHERNAME=Al | EMPSTATUS=Terminated | TERMDATE=2024-11-01 | DESTINATION_PAYSUMMARY=Print
NO=5 | SURNAME=Eames | FIRST_NAME=Eve | OTHERNAME=Liz | EMPSTATUS=Terminated | TERMDATE=2023-05-05
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=1 | DATE=2024-08-30 | GROSS=1000
EMPLOYEE_NO=1 | TRANSACTION=2 | DATE=2024-09-13 | GROSS=4000 | EXTRAITEM[1]=Resignation | ADJUSTMENTREASON=ETP Excluded | TERMAMOUNT[5]=1000 | TERMAMOUNT[10]=2500.50 | EXTRAITEM[5]=750
EMPLOYEE_NO=1 | TRANSACTION=3 | DATE=2024-10-04 | GROSS=900 | EXTRAITEM[1]=Resignation | ADJUSTMENTREASON=ETP Included | TERMAMOUNT[10]=900 | EXTRAITEM[5]=300
EMPLOYEE_NO=2 | TRANSACTION=4 | DATE=2025-03-14 | GROSS=8000 | EXTRAITEM[1]=Death | EXTRAITEM[3]=Trustee | ADJUSTMENTREASON=Death benefit | TERMAMOUNT[10]=8000 | EXTRAITEM[5]=2400
EMPLOYEE_NO=3 | TRANSACTION=5 | DATE=2024-09-06 | GROSS=500 | EXTRAITEM[1]=Resignation | ADJUSTMENTREASON=ETP Excluded
EMPLOYEE_NO=4 | TRANSACTION=6 | DATE=2024-10-18 | GROSS=600 | EXTRAITEM[1]=Resignation | ADJUSTMENTREASON=NON ETP | TERMAMOUNT[10]=600
EMPLOYEE_NO=4 | TRANSACTION=7 | DATE=2024-11-01 | GROSS=700 | EXTRAITEM[1]=Resignation | ADJUSTMENTREASON=Unused leave | TERMAMOUNT[6]=150 | TERMAMOUNT[7]=60 | TERMAMOUNT[8]=25 | TERMAMOUNT[10]=700
EMPLOYEE_NO=5 | TRANSACTION=8 | DATE=2023-05-05 | GROSS=300 | EXTRAITEM[1]=Resignation | ADJUSTMENTREASON=ETP Excluded | TERMAMOUNT[10]=300
[AmendPaySum]
ID_EMP=2 | YEAR=2025 | ETPFLAG=Yes
ID_EMP=1 | YEAR=2024 | ETPFLAG=Y
)";

// The company built in a temporary folder with the dictionary pointed at it and the files of the
// ETP job open, on the clock of kEtpNow.
class EtpCompanyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        FreeAllQueues();
        Clock::instance().fixLocal({dates::dayFromMdy(8, 10, 2024), dates::timeFromHms(9, 30, 0)});
        const auto company = temp_.path() / "ACME.TPS";
        buildCompany(kEtpCompany, company);
        CompanyFilePath = company.string();
        composeFileNames(company.string(), temp_.path().string() + "\\");
        InitDictionary();
        for (DataFile* f : files()) ASSERT_EQ(f->open(), 0) << f->errorText();
    }
    void TearDown() override
    {
        for (DataFile* f : files())
            while (f->isOpen()) f->close();
        KillDictionary();
        FreeAllQueues();
        Clock::instance().useSystemClock();
    }
    static std::vector<DataFile*> files() { return {&Employee, &Pays, &AmendPaySum, &ETP_m, &m_Employee}; }

    TempDir temp_;
};

} // namespace kvt::testing

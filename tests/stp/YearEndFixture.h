#pragma once
// A company with three STP pay runs in the financial year 2019/20, for the year-end
// finalisation. Jane Citizen is paid in all three runs, Tom O'Brien in runs 1 and 2 (his last
// pay is in the middle run), Ava Lee only in run 1, when she leaves with an ETP. Jane also had
// an ETP and overseas income when she was made redundant in March 2018, before she came back;
// both belong to 2017/18. The company's year-end tables hold the rows of an earlier finalisation.
//
// Per payee for 2019/20: gross (without allowances), tax, allowances, deductions, super:
//   Jane  9000.00  1860.00  Meals 75.00                  Red Cross (workplace giving) 30.00  855.00
//   Tom   2200.00   320.00  Meals 12.50, Other Tool 34.00  Union Fees 37.00                   209.00
//   Ava    800.00    90.00  -                             -                                   76.00
//   Ava's ETP: code O, taxable component 500.00, tax withheld 160.00.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/ProgramSettings.h"
#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"
#include "stp/StpProcedure.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/stp/StpWindowFixture.h"

namespace kvt::testing {

inline const char* const kYearEndCompany = R"(
[Preferences]
DISABLEWIZZARDS=1 | COMPANYNAME=Cove Cabinets Pty Ltd | CONTACT_NAME=Rosa Diaz |
    VESKOFILE=accounts@covecabinets.example.com | COMPANYPHONE=(02) 9555-0199 | COMPANYABNNO=51 824 753 556 |
    COMPANYSTREET1=4 Slipway Lane | COMPANYTOWN=Balmain | COMPANYSTATE=NSW | COMPANYPC=2041
[AllNames]
NAME=Meal Allowance | PLACEINGCGROSS=0 | STPTYPE=Meals
NAME=Tool Allowance | PLACEINGCGROSS=0 | STPTYPE=Other
[DedNames]
NAME=Union Fees | UNION=1
NAME=Red Cross | UNION=2
[Employee]
NO=1 | FIRST_NAME=Jane | OTHERNAME=Louise | SURNAME=Citizen | DOB=1985-03-14 | STREET1=27 Darling Street |
    CITY=Balmain | STATE=NSW | PC=2041 | PHSTD=02 | PHONE=9810-4477 | EMAILADDRESS=jane.citizen@example.com |
    TAXFILENO=876543210 | TAXRATEIDENTIFIER=2 | TFNYESNO=1 | TFNDATE=2019-07-01 | PERMDATE=2019-07-01 |
    STARTED=2019-07-01 | EMPSTATUS=Full Time | PAYPERIOD=Fortnightly
NO=2 | FIRST_NAME=Tom | SURNAME=O'Brien | DOB=1999-01-30 | STREET1=Unit 4 | STREET2=18 Cameron Street |
    CITY=Birchgrove | STATE=NSW | PC=2041 | PHONE=0400 555 404 | EMAILADDRESS=tom.obrien@example.com |
    TAXFILENO=123456782 | TAXRATEIDENTIFIER=1 | CASUALDATE=2019-09-02 | STARTED=2019-09-02 | EMPSTATUS=Casual |
    PAYPERIOD=Fortnightly
NO=3 | FIRST_NAME=Ava | SURNAME=Lee | DOB=2001-01-20 | STREET1=5 Mitchell Street | CITY=Darwin | STATE=NT |
    PC=800 | TAXFILENO=565051603 | TAXRATEIDENTIFIER=1 | PARTTIMEDATE=2018-02-05 | STARTED=2018-02-05 |
    TERMDATE=2020-05-13 | EMPSTATUS=Terminated | PAYPERIOD=Fortnightly
[StpPayRunParent]
RUNNO=1 | DATERUN=2020-05-13 | DISPLAYSTRING=Pay run 1 - 13/05/2020
RUNNO=2 | DATERUN=2020-05-27 | DISPLAYSTRING=Pay run 2 - 27/05/2020
RUNNO=3 | DATERUN=2020-06-10 | DISPLAYSTRING=Pay run 3 - 10/06/2020
[StpPayRun]
ID=1 | EMPNO=1 | DATERUN=2020-05-13 | TIMERUN=10:15 | RUNNO=1 | PAYTRANSACTIONNO=101
ID=2 | EMPNO=2 | DATERUN=2020-05-13 | TIMERUN=10:15 | RUNNO=1 | PAYTRANSACTIONNO=102
ID=3 | EMPNO=3 | DATERUN=2020-05-13 | TIMERUN=10:15 | RUNNO=1 | PAYTRANSACTIONNO=103
ID=4 | EMPNO=1 | DATERUN=2020-05-27 | TIMERUN=10:20 | RUNNO=2 | PAYTRANSACTIONNO=201
ID=5 | EMPNO=2 | DATERUN=2020-05-27 | TIMERUN=10:20 | RUNNO=2 | PAYTRANSACTIONNO=202
ID=6 | EMPNO=1 | DATERUN=2020-06-10 | TIMERUN=09:55 | RUNNO=3 | PAYTRANSACTIONNO=301
[StpPayRunParent_EFY]
RUNNO=1 | DATERUN=2019-06-26 | DISPLAYSTRING=Finalisation 2018/19
[StpPayRun_EFY]
ID=1 | EMPNO=1 | DATERUN=2019-06-26 | RUNNO=1 | PAYTRANSACTIONNO=11
ID=2 | EMPNO=3 | DATERUN=2019-06-26 | RUNNO=1 | PAYTRANSACTIONNO=12
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=11 | SWITCH=D | DATE=2018-03-14 | DATEPAID=2018-03-09 | GROSS=4200.00 | TAX=300.00 |
    TOTALOVERSEASINCOME=150.00 | TERMAMOUNT[10]=3000.00 | EXTRAITEM[1]=Redundancy | EXTRAITEM[5]=960.00 | ADJUSTMENTREASON=ETP Excluded
EMPLOYEE_NO=1 | TRANSACTION=101 | SWITCH=D | DATE=2020-05-13 | DATEPAID=2020-05-08 | GROSS=3025.00 | TAX=620.00
EMPLOYEE_NO=2 | TRANSACTION=102 | SWITCH=D | DATE=2020-05-13 | DATEPAID=2020-05-08 | GROSS=1217.00 | TAX=180.00
EMPLOYEE_NO=3 | TRANSACTION=103 | SWITCH=D | DATE=2020-05-13 | DATEPAID=2020-05-08 | GROSS=800.00 | TAX=90.00 |
    TERMAMOUNT[10]=500.00 | EXTRAITEM[1]=Employee Left | EXTRAITEM[5]=160.00 | ADJUSTMENTREASON=ETP Included
EMPLOYEE_NO=1 | TRANSACTION=201 | SWITCH=D | DATE=2020-05-27 | DATEPAID=2020-05-22 | GROSS=3025.00 | TAX=620.00
EMPLOYEE_NO=2 | TRANSACTION=202 | SWITCH=D | DATE=2020-05-27 | DATEPAID=2020-05-22 | GROSS=1029.50 | TAX=140.00
EMPLOYEE_NO=1 | TRANSACTION=301 | SWITCH=D | DATE=2020-06-10 | DATEPAID=2020-06-05 | GROSS=3025.00 | TAX=620.00
[PayAllowance]
NO=1 | TRANSACTION=101 | DATE=2020-05-13 | ALLOWANCE=Meal Allowance | TOTALPAID=25.00 | STPTYPE=Meals
NO=2 | TRANSACTION=102 | DATE=2020-05-13 | ALLOWANCE=Tool Allowance | TOTALPAID=17.00 | STPTYPE=Other
NO=1 | TRANSACTION=201 | DATE=2020-05-27 | ALLOWANCE=Meal Allowance | TOTALPAID=25.00 | STPTYPE=Meals
NO=2 | TRANSACTION=202 | DATE=2020-05-27 | ALLOWANCE=Tool Allowance | TOTALPAID=17.00 | STPTYPE=Other
NO=2 | TRANSACTION=202 | DATE=2020-05-27 | ALLOWANCE=Meal Allowance | TOTALPAID=12.50 | STPTYPE=Meals
NO=1 | TRANSACTION=301 | DATE=2020-06-10 | ALLOWANCE=Meal Allowance | TOTALPAID=25.00 | STPTYPE=Meals
[PayDeduction]
NO=1 | TRANSACTION=101 | DATE=2020-05-13 | DEDUCTION=Red Cross | AMOUNT=10.00 | UNION=2
NO=2 | TRANSACTION=102 | DATE=2020-05-13 | DEDUCTION=Union Fees | AMOUNT=18.50 | UNION=1
NO=1 | TRANSACTION=201 | DATE=2020-05-27 | DEDUCTION=Red Cross | AMOUNT=10.00 | UNION=2
NO=2 | TRANSACTION=202 | DATE=2020-05-27 | DEDUCTION=Union Fees | AMOUNT=18.50 | UNION=1
NO=1 | TRANSACTION=301 | DATE=2020-06-10 | DEDUCTION=Red Cross | AMOUNT=10.00 | UNION=2
[PaySuper]
NO=1 | TRANSACTION=101 | DATE=2020-05-13 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=285.00
NO=2 | TRANSACTION=102 | DATE=2020-05-13 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=114.00
NO=3 | TRANSACTION=103 | DATE=2020-05-13 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=76.00
NO=1 | TRANSACTION=201 | DATE=2020-05-27 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=285.00
NO=2 | TRANSACTION=202 | DATE=2020-05-27 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=95.00
NO=1 | TRANSACTION=301 | DATE=2020-06-10 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=285.00
)";

// Every table of a company file as text, one line per row in storage order, read straight from
// the file.
inline std::map<std::string, std::string> companyTables(const std::filesystem::path& file)
{
    std::map<std::string, std::string> tables;
    for (const std::string& name : companyRows(file, "SELECT name FROM sqlite_master WHERE type = 'table'")) {
        std::string& text = tables[name];
        for (const std::string& row : companyRows(file, "SELECT * FROM \"" + name + "\" ORDER BY rowid")) text += row + '\n';
    }
    return tables;
}

// The STP window's routines without its widgets: what the builds post is recorded.
struct RecordingWindow : StpProcedure {
    std::vector<std::string> posted;
    // Runs when the finalisation posts its export step, the moment its runs are built and its
    // payees' own figures are not yet summed.
    std::function<void()> onExportStep;
    void postCloseButton() override { posted.push_back("close button"); }
    void postExportStep() override
    {
        posted.push_back("export step");
        if (onExportStep) onExportStep();
    }
    void postCloseWindow() override { posted.push_back("close window"); }
    void disableExportStep() override {}
    // The payee table's rows each time the list is shown again.
    std::vector<std::int64_t> listShown;
    void refreshPayeeList() override { listShown.push_back(m_STPScreen.records()); }
    void refreshRunList() override {}
    void redisplay() override {}
    void copyToClipboard(const std::string&) override {}
};

class YearEndFixture : public StpWindowFixture {
protected:
    void SetUp() override
    {
        StpWindowFixture::SetUp();
        ProgramSettings.open((dir_ / "KVTAPP.INI").string());
        ProgramSettings.put("STP", "ProductKey", "KVT-TEST-0001");
        setClock(2020, 7, 15, 9, 30);
    }

    void TearDown() override
    {
        for (DataFile* f : std::initializer_list<DataFile*>{&StpPayRun_EFY, &StpPayRunParent_EFY})
            while (f->isOpen())
                f->close();
        ProgramSettings.close();
        Clock::instance().useSystemClock();
        StpWindowFixture::TearDown();
    }

    static void setClock(int year, int month, int day, int hour, int minute)
    {
        Clock::instance().fixLocal({dates::dayFromMdy(month, day, year), dates::timeFromHms(hour, minute, 0)});
    }

    // Deleting a row of the company's `table` fails, as in a file another program has locked.
    void refuseDeletes(const std::string& table)
    {
        EXPECT_EQ(runCompanySql(company_, "CREATE TRIGGER refuse_delete BEFORE DELETE ON \"" + table +
                                              "\" BEGIN SELECT RAISE(ABORT, 'database is locked'); END"),
                  "");
    }

    // The company, with `from` replaced by `to` in its source when given.
    void useYearEndCompany(const std::string& from = {}, const std::string& to = {})
    {
        std::string source = kYearEndCompany;
        if (!from.empty()) {
            const std::size_t at = source.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            source.replace(at, from.size(), to);
        }
        useCompany(source);
    }
};

} // namespace kvt::testing

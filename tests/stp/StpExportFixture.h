/*
 * Sets each STP export test up on a throwaway company folder and fills the STP tables directly, so
 * an export can run without a real pay-run build. SetUp resets the globals and queues, loads the
 * dictionary and pins the clock. useCompany then builds the company file, composes the file names,
 * opens the employee file and the memory tables, and opens and empties the STP screen table. That
 * is why it comes before the row helpers, which write into those tables. Each add helper clears
 * one record buffer, copies a row struct into it and appends it. payRunArguments and exportFile
 * both point at the temporary export folder, and TearDown closes what the export may leave open
 * and frees the queues again.
 */
#pragma once
// A small company and the STP tables of one built pay run, filled directly the way a pay-run
// build leaves them: the STP window's payee rows, the per-payee memory tables and the QPayees,
// QEmployees and QOther queues. The clock stands at 15 July 2020, 09:07 in Sydney.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "figures/StpMemoryTables.h"
#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"
#include "stp/ExportStpJsonV5.h"
#include "stp/StpPayerGroup.h"
#include "stp/StpPayloadValues.h"
#include "platform/json/JsonNode.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/TempDir.h"

namespace kvt::stptest {

// Takes the date as year, month and day, but dayFromMdy wants month first, so the arguments are
// reordered here.
inline std::int32_t day(int year, int month, int d) { return dates::dayFromMdy(month, d, year); }

// Reads an expected export file from the source tree's tests/stp/expected folder; the root comes
// from the KVT_SOURCE_DIR build definition.
inline std::string expectedFile(const std::string& name)
{
    return kvt::fileBytes(std::filesystem::path(KVT_SOURCE_DIR) / "tests/stp/expected" / name);
}

// The company of every STP test: its settings record and five employees.
inline constexpr const char* kCompany = R"(
[Preferences]
COMPANYNAME=Harbour Joinery Pty Ltd | CONTACT_NAME=Mia Chen | VESKOFILE=payroll@harbourjoinery.com.au |
    COMPANYPHONE=(02) 9555-0101 | COMPANYABNNO=51 824 753 556 | COMPANYSTREET1=12 Wharf Road |
    COMPANYTOWN=Balmain | COMPANYSTATE=NSW | COMPANYPC=2041
[Employee]
NO=1 | SURNAME=Citizen | FIRST_NAME=Jane | OTHERNAME=Mary | DOB=1985-03-14 | STREET1=3 Cameron Street |
    CITY=Birchgrove | STATE=NSW | PC=2041 | PHSTD=02 | PHONE=9810 1234 |
    EMAILADDRESS=jane.citizen@example.com | TAXFILENO=876543210 | EMPSTATUS=Active | PAYPERIOD=Fortnightly
NO=2 | SURNAME=O'Brien | FIRST_NAME=Tom | DOB=1990-11-02 | STREET1=Unit 4 | STREET2=18 Darling Street |
    CITY=Rozelle | STATE=NSW | PC=2039 | PHONE=0412-555-321 | EMAILADDRESS=tom.obrien@example.com |
    TAXFILENO=123456782 | EMPSTATUS=Active | PAYPERIOD=Fortnightly
NO=3 | SURNAME=Lee | FIRST_NAME=Ava | DOB=2001-01-20 | STREET1=5 Ferry Lane | CITY=Balmain | STATE=NSW |
    PC=2041 | TAXFILENO=565051603 | EMPSTATUS=Active | PAYPERIOD=Fortnightly
NO=4 | SURNAME=Nguyen | FIRST_NAME=Sam | DOB=1978-07-30 | STREET1=7 Mort Street | CITY=Lithgow |
    STATE=NSW | PC=2790 | PHSTD=02 | PHONE=6351-2000 | EMAILADDRESS=sam.nguyen@example.com |
    TAXFILENO=714356528 | EMPSTATUS=Terminated | TERMDATE=2020-07-10 | PAYPERIOD=Fortnightly
NO=5 | SURNAME=Vogel | FIRST_NAME=Lena | DOB=1998-05-09 | STREET1=Flat 2 | STREET2=40 Glebe Point Road |
    CITY=Glebe | STATE=NSW | PC=2037 | PHONE=0400 111 222 | EMAILADDRESS=lena.vogel@example.com |
    TAXFILENO=456789012 | EMPSTATUS=Active | PAYPERIOD=Weekly
)";

// A payee row of the STP window, as the pay-run build fills it.
struct ScreenRow {
    // Ties the row to the employee NO in kCompany and to the PayeeRow with the same id.
    std::int32_t id = 0;
    // Copied to INCLUDEFLAG; buildPayRunOfJaneAndTom sets 0 for payee 3 to keep that payee out of
    // the run.
    std::uint8_t include = 1;
    const char* finalEvent = "No";
    // Amounts are text that addScreenRow parses with Decimal::fromText, so they keep exactly the
    // decimals written, such as "237.50".
    const char* inbGross = "0";
    const char* payg = "0";
    const char* workingHolidayGross = "0";
    const char* exemptForeign = "0";
    const char* super = "0";
    const char* allowances = "0";
    const char* workplace = "0";
    const char* resc = "0";
    const char* lumpSumA = "0";
    const char* lumpSumD = "0";
    const char* etpBoth = "0";
    // Copied unparsed as text into PAYEESTARTDATE and PAYEESTOPDATE, in the ISO form used by the
    // pay run below, such as "2019-03-01".
    const char* startDate = "";
    const char* stopDate = "";
    // Matches payRunDate in payRunArguments, one day before the pinned clock.
    std::int32_t payDate = day(2020, 7, 14);
};

// A payee's QPayees row (and its QEmployees row, which only carries the pay period).
struct PayeeRow {
    std::int32_t id = 0;
    // These amounts are assigned to the QPayees fields as plain text, unlike ScreenRow's amounts,
    // which go through Decimal::fromText.
    const char* allowances = "0";
    const char* super = "0";
    const char* workingHoliday = "0";
    const char* workingHolidayType = "S";
    const char* fbtIncluded = "0";
    const char* fbtExempt = "0";
    const char* terminationType = "";
    // A day number; addPayee stores it as decimal text, so the default 0 becomes "0".
    std::int32_t terminationDate = 0;
    // Only the value 1 makes addPayee derive TFNDATETOUSE from the basis dates; any other value
    // leaves TFNDATETOUSE at 0.
    std::int32_t tfnYesNo = 0;
    std::int32_t tfnDate = 0;
    std::int32_t taxRate = 1;
    // Day numbers. Because addPayee takes their maximum, a 0 here loses to any positive day.
    std::int32_t permanent = 0, partTime = 0, casual = 0;
    std::int32_t payDate = day(2020, 7, 14);
    // Written to the payee's QEmployees row, not to its QPayees row.
    const char* payPeriod = "Fortnightly";
};

// Every export test derives from this fixture. Each test starts with empty globals and queues, a
// fresh dictionary and the clock held at the moment given above.
class StpExportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // payRunArguments and exportFile both name dir_/export, so the folder has to exist before
        // any test exports.
        std::filesystem::create_directories(dir_ / "export");
        // Globals and queues are emptied before the dictionary is loaded, so nothing an earlier
        // test left behind reaches this one.
        resetGlobals();
        FreeAllQueues();
        InitDictionary();
        // Pinning the local clock makes anything the code under test reads from it the same on
        // every run.
        Clock::instance().fixLocal({day(2020, 7, 15), dates::timeFromHms(9, 7, 0)});
    }
    void TearDown() override
    {
        // Closes what OpenStpMemoryTables opened in useCompany.
        CloseStpMemoryTables();
        // A file may have been opened more than once, so each is closed until isOpen reports
        // false. A file the test never opened fails the condition at once.
        for (DataFile* f : {static_cast<DataFile*>(&Employee), static_cast<DataFile*>(&Pays),
                            static_cast<DataFile*>(&m_STPScreen),
                            static_cast<DataFile*>(&StpPayRun), static_cast<DataFile*>(&Preferences)})
            while (f->isOpen()) f->close();
        KillDictionary();
        FreeAllQueues();
        // Puts the clock back on real time so that later tests in the same process are not pinned.
        Clock::instance().useSystemClock();
    }

    // Builds the company (with `extra` records) and opens what the launcher and the STP window
    // have open when an export starts.
    void useCompany(const std::string& extra = {})
    {
        const auto company = dir_ / "ACME.TPS";
        buildCompany(std::string(kCompany) + extra, company);
        CompanyFilePath = company.string();
        DataFolder = dir_.string() + "\\";
        // Derives the tables' file names from the company path and the data folder; every open
        // below depends on this.
        composeFileNames(CompanyFilePath.clipped(), DataFolder.clipped());
        Employee.open();
        OpenStpMemoryTables();
        // The window keeps its payee table open; the build empties it first.
        ASSERT_EQ(m_STPScreen.open(), 0);
        ASSERT_EQ(m_STPScreen.empty(), 0);
    }

    static void addScreenRow(const ScreenRow& r)
    {
        // Clearing the buffer first keeps fields of the previously added row from leaking into
        // this one.
        m_STPScreen.clear();
        MSTPS.PAYEEID = r.id;
        MSTPS.INCLUDEFLAG = r.include;
        MSTPS.FINALEVENT = r.finalEvent;
        MSTPS.INBGROSS = Decimal::fromText(r.inbGross);
        MSTPS.PAYG = Decimal::fromText(r.payg);
        MSTPS.WORKINGHOLIDAYGROSS = Decimal::fromText(r.workingHolidayGross);
        MSTPS.EXEMPTFOREIGN = Decimal::fromText(r.exemptForeign);
        MSTPS.SUPER = Decimal::fromText(r.super);
        MSTPS.ALLOWANCES = Decimal::fromText(r.allowances);
        MSTPS.WORKPLACE = Decimal::fromText(r.workplace);
        MSTPS.RESC = Decimal::fromText(r.resc);
        MSTPS.LUMPSUMA = Decimal::fromText(r.lumpSumA);
        MSTPS.LUMPSUMD = Decimal::fromText(r.lumpSumD);
        MSTPS.ETPBOTH = Decimal::fromText(r.etpBoth);
        MSTPS.PAYEESTARTDATE = r.startDate;
        MSTPS.PAYEESTOPDATE = r.stopDate;
        MSTPS.PAYDATE = r.payDate;
        // A status of 0 means the row was added; a failure here ends only this helper, as in
        // useCompany.
        ASSERT_EQ(m_STPScreen.add(), 0);
    }

    static void addPayee(const PayeeRow& p)
    {
        // QPayees and QEmployees rows are linked by the payee id, which QEmployees holds as text
        // in EMP_NO.
        QPayees.clear();
        QPayees.NO = p.id;
        QPayees.ALLOWANCES = p.allowances;
        QPayees.SUPER = p.super;
        QPayees.WORKINGHOLIDAY = p.workingHoliday;
        QPayees.WORKINGHOLIDAYTYPE = p.workingHolidayType;
        QPayees.FBTINC = p.fbtIncluded;
        QPayees.FBTEX = p.fbtExempt;
        QPayees.TERMINATIONTYPE = p.terminationType;
        QPayees.TERMINATIONDATE = std::to_string(p.terminationDate);
        QPayees.TFNYESNO = p.tfnYesNo;
        QPayees.TFNDATE = p.tfnDate;
        QPayees.TAXRATEIDENTIFIER = p.taxRate;
        QPayees.DATEPERMANENT = p.permanent;
        QPayees.DATEPARTTIME = p.partTime;
        QPayees.DATECASUAL = p.casual;
        // Takes the latest of the three basis dates when the declaration flag is 1. Payee 1 below
        // has permanent set to 1 March 2019 and the other two dates at 0, so it gets the permanent
        // day.
        QPayees.TFNDATETOUSE = p.tfnYesNo == 1 ? std::max({p.permanent, p.partTime, p.casual}) : 0;
        QPayees.PAYDATE = p.payDate;
        QPayees.add();
        QEmployees.clear();
        QEmployees.EMP_NO = std::to_string(p.id);
        QEmployees.PAYPERIOD = p.payPeriod;
        QEmployees.add();
    }

    static void addAllowance(std::int32_t id, const char* type, const char* otherName, const char* amount)
    {
        // Fills the MAD buffer and appends it to m_AllowanceData. Calling this twice for one id
        // gives that payee two rows, as payee 2 gets below.
        m_AllowanceData.clear();
        MAD.PAYEEID = id;
        MAD.ALLOWANCETYPE = type;
        MAD.ALLOWANCEOTHERNAME = otherName;
        MAD.ALLOWANCEAMOUNT = Decimal::fromText(amount);
        ASSERT_EQ(m_AllowanceData.add(), 0);
    }

    static void addDeduction(std::int32_t id, const char* type, const char* amount)
    {
        m_DeductionData.clear();
        MDD.PAYEEID = id;
        MDD.DEDUCTIONTYPE = type;
        MDD.DEDUCTIONAMOUNT = Decimal::fromText(amount);
        ASSERT_EQ(m_DeductionData.add(), 0);
    }

    static void addOtherIncome(std::int32_t id, const char* amount)
    {
        // QOther.NO takes the payee id as text, just as QEmployees.EMP_NO does.
        QOther.clear();
        QOther.NO = std::to_string(id);
        QOther.AMOUNT = amount;
        QOther.add();
    }

    // Jane Citizen (TFN declaration, no allowances) and Tom O'Brien (allowances of a plain type
    // and of type "Other", fees and workplace giving, other income), with Ava Lee left out.
    void buildPayRunOfJaneAndTom()
    {
        // The screen totals agree with payRunArguments: gross 2500 + 1800 = 4300 and PAYG 512 +
        // 300 = 812. The excluded payee 3's 900 and 100 are not part of them.
        addScreenRow({.id = 1, .inbGross = "2500", .payg = "512", .super = "237.50", .startDate = "2019-03-01"});
        // Payee 2's figures match its detail rows: allowances 85 = 25 + 60, workplace 10 equals
        // the Workplace Giving deduction, and exempt foreign 40 equals its other income.
        addScreenRow({.id = 2, .inbGross = "1800", .payg = "300", .exemptForeign = "40", .super = "171",
                      .allowances = "85", .workplace = "10", .resc = "50", .startDate = "2018-05-21"});
        addScreenRow({.id = 3, .include = 0, .inbGross = "900", .payg = "100", .startDate = "2020-01-06"});
        // The QPayees super "237.5" and the screen's "237.50" are the same amount written
        // differently.
        addPayee({.id = 1, .super = "237.5", .tfnYesNo = 1, .tfnDate = day(2019, 3, 1), .taxRate = 2,
                  .permanent = day(2019, 3, 1)});
        addPayee({.id = 2, .allowances = "85", .super = "171"});
        // Payee 3 still has QPayees and QEmployees rows even though its screen row is excluded.
        addPayee({.id = 3, .super = "85.5"});
        addAllowance(2, "CD", "", "25");
        addAllowance(2, "Other", "Tool allowance", "60");
        addDeduction(2, "Fees", "12.50");
        addDeduction(2, "Workplace Giving", "10");
        addOtherIncome(2, "40");
    }

    // The run number, dates, product key and generation time are all fixed, so the export output
    // does not vary between runs and can be checked against expectedFile.
    StpExportArguments payRunArguments() const
    {
        StpExportArguments a;
        a.runNo = 12;
        a.payRunDate = day(2020, 7, 14);
        a.productKey = "KVT-TEST-0001";
        // 23:07 UTC on 14 July is 09:07 on 15 July in Sydney (UTC+10 in July), which is the pinned
        // clock's moment.
        a.generatedTime = "2020-07-14T23:07:00+00:00";
        a.totalGross = Decimal::fromText("4300");
        a.totalPaygw = Decimal::fromText("812");
        a.folder = (dir_ / "export").string();
        return a;
    }

    std::filesystem::path exportFile(const std::string& name) const { return dir_ / "export" / name; }

    // temp_ is declared before dir_, so it is constructed first and dir_ can read its path.
    TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
};

} // namespace kvt::stptest

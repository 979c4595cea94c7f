/*
 * Gives each test a temporary company with payer preferences, a local clock fixed at 14 July 2025
 * 9:30, file names composed for that folder, a loaded dictionary, an open and empty m_Employee and
 * GLO.ENDDATE set to 30 June 2025. Tests then call addPayee to write a QD row and a matching
 * m_Employee record, and addTotal to add named amounts to the totals queues, all after SetUp.
 * TearDown closes the files, frees the queues, returns to the system clock and releases the
 * folder.
 */
#pragma once
// A company with its payer details, and `m_Employee`, `QD` and the totals queues filled as the
// payment-summary build leaves them, for the individual non-business forms.
#include <memory>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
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

struct InbPayee {
    std::int32_t no;
    std::string first, surname, street1, street2, city, state;
    std::int16_t postcode = 0;
    std::string tfn;
    std::string delivery;  // DESTINATION_PAYSUMMARY
    // Amounts are held as text, such as "52,300", and each defaults to "0".
    std::string tax = "0", gross = "0", other = "0", fbt = "0", allowances = "0", resc = "0";
    std::string inb;       // "Y" for an amended payment summary
    std::string from = " 1 JUL 2024", too = "30 JUN 2025";
};

class InbFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        temp_ = std::make_unique<kvt::TempDir>();
        dir_ = temp_->path();
        resetGlobals();
        FreeAllQueues();
        // With the clock fixed, date-dependent output is the same on every run.
        Clock::instance().fixLocal({dates::dayFromMdy(7, 14, 2025), dates::timeFromHms(9, 30, 0)});
        const auto company = dir_ / "SMALL.TPS";
        buildCompany("[Preferences]\n"
                     "COMPANYNAME=Small Joinery Pty Ltd | COMPANYABNNO=51 824 753 556 | BRANCHNO=1 |\n"
                     "    CONTACT_NAME=Jo Manager\n",
                     company);
        CompanyFilePath = company.string();
        composeFileNames(company.string(), dir_.string() + "\\");
        InitDictionary();
        ASSERT_EQ(m_Employee.open(), 0);
        // empty() must return 0, so each test starts from an employee file without records.
        ASSERT_EQ(m_Employee.empty(), 0);
        GLO.ENDDATE = std::to_string(dates::dayFromMdy(6, 30, 2025));
    }

    void TearDown() override
    {
        // Closes as often as needed until isOpen is false, however many opens the test left
        // behind.
        while (m_Employee.isOpen())
            m_Employee.close();
        while (Preferences.isOpen())
            Preferences.close();
        KillDictionary();
        FreeAllQueues();
        Clock::instance().useSystemClock();
        temp_.reset();
    }

    // The payee's `QD` row and its `m_Employee` record, as the build copies them.
    void addPayee(const InbPayee& p)
    {
        // Clearing first keeps the previous payee's fields out of this row. NAMES becomes
        // "surname, first", for example "Able, Ann", and the lump sums and CDEP are set to "0".
        QD.clear();
        QD.NO = p.no;
        QD.NAMES = p.surname + ", " + p.first;
        QD.TAX = p.tax;
        QD.GROSS = p.gross;
        QD.OTHER = p.other;
        QD.FBT = p.fbt;
        QD.ALLOWANCES = p.allowances;
        QD.RESC = p.resc;
        QD.CDEP = "0";
        QD.LUMPSUMA = "0";
        QD.LUMPSUMB = "0";
        QD.LUMPSUMD = "0";
        QD.LUMPSUME = "0";
        QD.FBTEXEMPTNO = "X";
        QD.INB = p.inb;
        QD.FROM = p.from;
        QD.TOO = p.too;
        QD.add();

        m_Employee.clear();
        MEMP.NO = std::to_string(p.no);
        MEMP.FBTNO = std::to_string(p.no);
        MEMP.FIRST_NAME = p.first;
        MEMP.SURNAME = p.surname;
        MEMP.STREET1 = p.street1;
        MEMP.STREET2 = p.street2;
        MEMP.CITY = p.city;
        MEMP.STATE = p.state;
        MEMP.PC = p.postcode;
        MEMP.TAXFILENO = p.tfn;
        MEMP.DESTINATION_PAYSUMMARY = p.delivery;
        // Every payee added here is tagged.
        MEMP.TAG = 1;
        ASSERT_EQ(m_Employee.add(), 0);
    }

    template <typename Totals>
    static void addTotal(Totals& totals, std::int32_t no, const std::string& name, const char* amount)
    {
        totals.clear();
        // Decided at compile time: a totals type with an ALLOWANCE field takes the name there, and
        // any other type takes it in DEDUCTION.
        if constexpr (requires { totals.ALLOWANCE; })
            totals.ALLOWANCE = name;
        else
            totals.DEDUCTION = name;
        // The amount text, such as "1150.40", is parsed into TOTAL, and the employee number is
        // stored as text.
        totals.TOTAL = Decimal::fromText(amount);
        totals.NO = std::to_string(no);
        totals.add();
    }

    // Only builds the path under dir_/PDF; nothing here creates that folder.
    std::filesystem::path pdf(const std::string& name) const { return dir_ / "PDF" / name; }

    // Released last in TearDown, after the files inside it are closed.
    std::unique_ptr<kvt::TempDir> temp_;
    std::filesystem::path dir_;
};

} // namespace kvt::testing

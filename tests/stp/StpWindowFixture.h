#pragma once
// A small company for the STP window tests, and the job state the launcher leaves before it
// opens the window: company tables pointed at the company, the dictionary built, the STP job's
// parameters set. Everything the window and its builds open is closed again afterwards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "figures/StpMemoryTables.h"
#include "platform/ui/ScriptedUi.h"
#include "platform/ui/UiService.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/TempDir.h"

namespace kvt::testing {

// Three payees: Ann complete, Ben with a TFN written in groups (11 characters), Cy without a
// family name and suburb. Run 1 pays all three, run 2 (the latest) Ann and Ben.
inline const char* const kCompanyDetails =
    "[Preferences]\n"
    "DISABLEWIZZARDS=1 | COMPANYNAME=Small Joinery | COMPANYPHONE=02 9555 0000 | COMPANYSTREET1=1 Wharf Road |\n"
    "    COMPANYTOWN=Balmain | COMPANYABNNO=51 824 753 524\n";

inline const char* const kPayees = R"(
[Employee]
NO=1 | FIRST_NAME=Ann | SURNAME=Able | STREET1=1 Able Street | CITY=Balmain | TAXFILENO=123456782 |
    STARTED=2020-01-06 | EMPSTATUS=Full Time | PAYPERIOD=Fortnightly
NO=2 | FIRST_NAME=Ben | SURNAME=Baker | STREET1=2 Baker Street | CITY=Rozelle | TAXFILENO=123 456 782 |
    STARTED=2025-07-01 | EMPSTATUS=Full Time | PAYPERIOD=Fortnightly
NO=3 | FIRST_NAME=Cy | STREET1=3 Cy Street | TAXFILENO=876543210 | STARTED=2021-03-01 | EMPSTATUS=Casual |
    PAYPERIOD=Fortnightly
[StpPayRunParent]
RUNNO=1 | DATERUN=2025-07-09 | DISPLAYSTRING=Pay run 1 - 09/07/2025
RUNNO=2 | DATERUN=2025-07-23 | DISPLAYSTRING=Pay run 2 - 23/07/2025
[StpPayRun]
ID=1 | EMPNO=1 | DATERUN=2025-07-09 | RUNNO=1 | PAYTRANSACTIONNO=101
ID=2 | EMPNO=2 | DATERUN=2025-07-09 | RUNNO=1 | PAYTRANSACTIONNO=102
ID=3 | EMPNO=3 | DATERUN=2025-07-09 | RUNNO=1 | PAYTRANSACTIONNO=103
ID=4 | EMPNO=1 | DATERUN=2025-07-23 | RUNNO=2 | PAYTRANSACTIONNO=201
ID=5 | EMPNO=2 | DATERUN=2025-07-23 | RUNNO=2 | PAYTRANSACTIONNO=202
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=101 | SWITCH=D | DATE=2025-07-09 | DATEPAID=2025-07-04 | GROSS=1000.00 | TAX=200.00
EMPLOYEE_NO=2 | TRANSACTION=102 | SWITCH=D | DATE=2025-07-09 | DATEPAID=2025-07-04 | GROSS=800.00 | TAX=150.00
EMPLOYEE_NO=3 | TRANSACTION=103 | SWITCH=D | DATE=2025-07-09 | DATEPAID=2025-07-04 | GROSS=500.00 | TAX=50.00
EMPLOYEE_NO=1 | TRANSACTION=201 | SWITCH=D | DATE=2025-07-23 | DATEPAID=2025-07-18 | GROSS=1100.00 | TAX=220.00
EMPLOYEE_NO=2 | TRANSACTION=202 | SWITCH=D | DATE=2025-07-23 | DATEPAID=2025-07-18 | GROSS=900.00 | TAX=170.00
)";

inline std::string smallCompany() { return std::string(kCompanyDetails) + kPayees; }

// Runs what is queued, posted events included, until nothing is left.
inline void settle()
{
    for (int i = 0; i < 30; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class StpWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir_ / "export");
        resetGlobals();
        FreeAllQueues();
        setSuperTypeNames();
        EmployeeSelection = "ALL";
        GLO.REPORTNAME = "STP INB";
        InitDictionary();
    }

    void TearDown() override
    {
        CloseStpMemoryTables();
        KillDictionary();
        for (DataFile* f : std::initializer_list<DataFile*>{&Employee, &Pays, &PaySuper, &Preferences, &AmendPaySum,
                                                            &StpPayRun, &StpPayRunParent, &m_STPScreen})
            while (f->isOpen())
                f->close();
        FreeAllQueues();
    }

    void useCompany(const std::string& source)
    {
        company_ = dir_ / "SMALL.TPS";
        buildCompany(source, company_);
        CompanyFilePath = company_.string();
        composeFileNames(company_.string(), dir_.string() + "\\");
    }

    // The files of the export folder.
    std::vector<std::string> exported() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "export"))
            names.push_back(e.path().filename().string());
        return names;
    }

    TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
    std::filesystem::path company_;
};

// Prompts answered from a script without a window driver, for tests that act on the window
// themselves.
struct Prompts {
    explicit Prompts(std::string_view script) : ui(ScriptedUi::fromText(script)), use(ui)
    {
        ui.setEchoToStderr(false);
        ui.setFailureHandler([this](const std::string& f) { failures.push_back(f); });
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> lines;
        for (const auto& l : ui.log())
            if (l.rfind("MESSAGE", 0) == 0)
                lines.push_back(l);
        return lines;
    }
    ScriptedUi ui;
    UiOverride use;
    std::vector<std::string> failures;
};

} // namespace kvt::testing

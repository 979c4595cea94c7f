// Writes the window-envelope payment summary of every payee of a generated company as a PDF
// file of its own, one one-employee call each, as the payment-summary window's PDF button does,
// and reports the time taken and the largest file. Goal: 5,000 payees in under a minute, every
// file under 100 KB.
// Usage: kvt_inb_pdf_bench [work folder] [payees]
#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "platform/dates/Dates.h"
#include "platform/report/ReportRun.h"
#include "platform/ui/PlatformNoise.h"
#include "platform/ui/ScriptedUi.h"
#include "reports/IndividualNonBusinessForm.h"

#include <QApplication>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace kvt;

namespace {

bool makeCompany(const std::filesystem::path& folder)
{
    const auto company = folder / "BENCH.TPS";
    std::filesystem::remove(company);
    sqlite3* db = nullptr;
    const bool made = sqlite3_open((company).c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!made)
        return false;
    CompanyFilePath = company.string();
    composeFileNames(company.string(), folder.string() + "\\");
    InitDictionary();
    if (Preferences.create() != 0 || Preferences.open() != 0)
        return false;
    Preferences.clear();
    DEF.COMPANYNAME = "Bench Joinery Pty Ltd";
    DEF.COMPANYABNNO = "51 824 753 556";
    DEF.BRANCHNO = "1";
    DEF.CONTACT_NAME = "Jo Manager";
    const bool added = Preferences.add() == 0;
    Preferences.close();
    return added;
}

bool addPayees(int count)
{
    // The launcher keeps these two open for the whole job, through their access objects.
    for (FileAccess* file : {Access.Preferences, Access.m_Employee})
        if (file->Open() != 0 || file->OpenOnDemand(kUseOpen) != 0)
            return false;
    if (m_Employee.empty() != 0)
        return false;
    const char* surnames[] = {"Nguyen", "Smith", "Williams", "Brown", "Wilson", "Taylor", "Anderson", "Zhang"};
    for (int no = 1; no <= count; ++no) {
        QD.clear();
        QD.NO = no;
        QD.TAX = "12,345";
        QD.GROSS = "65,432";
        QD.OTHER = "0";
        QD.FBT = "0";
        QD.ALLOWANCES = "1,150";
        QD.RESC = "6,218";
        QD.FROM = " 1 JUL 2024";
        QD.TOO = "30 JUN 2025";
        QD.add();
        m_Employee.clear();
        MEMP.NO = std::to_string(no);
        MEMP.FBTNO = std::to_string(no);
        MEMP.FIRST_NAME = "Payee" + std::to_string(no);
        MEMP.SURNAME = surnames[no % 8];
        MEMP.STREET1 = std::to_string(no) + " Harbour Street";
        MEMP.CITY = "Balmain";
        MEMP.STATE = "NSW";
        MEMP.PC = 2041;
        MEMP.TAXFILENO = "123 456 782";
        if (m_Employee.add() != 0)
            return false;
        QWorkplaceTotals.clear();
        QWorkplaceTotals.DEDUCTION = "Red Cross";
        QWorkplaceTotals.TOTAL = Decimal(120);
        QWorkplaceTotals.NO = std::to_string(no);
        QWorkplaceTotals.add();
        QAllowanceTotals.clear();
        QAllowanceTotals.ALLOWANCE = "Tools";
        QAllowanceTotals.TOTAL = Decimal(1150);
        QAllowanceTotals.NO = std::to_string(no);
        QAllowanceTotals.add();
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    quietPlatformNoise();
    QApplication app(argc, argv);
    // No prompt is expected: one that comes (a file that cannot be written) is counted, never
    // left waiting for a person.
    ScriptedUi prompts = ScriptedUi::fromText("");
    prompts.setEchoToStderr(false);
    int prompted = 0;
    prompts.setFailureHandler([&prompted](const std::string& what) {
        std::fprintf(stderr, "%s\n", what.c_str());
        ++prompted;
    });
    UiOverride useScript(prompts);
    const std::filesystem::path folder = argc > 1 ? argv[1] : "bench-payment-summaries";
    const int count = argc > 2 ? std::atoi(argv[2]) : 5000;
    std::filesystem::remove_all(folder / "PDF");
    std::filesystem::create_directories(folder / "PDF");
    if (!makeCompany(folder) || !addPayees(count)) {
        std::fprintf(stderr, "the bench company could not be made in %s\n", folder.c_str());
        return 2;
    }
    GLO.ENDDATE = std::to_string(dates::dayFromMdy(6, 30, 2025));

    const auto start = std::chrono::steady_clock::now();
    int failed = 0;
    {
        // As the window gathers them: painted a group at a time, each written to its own file.
        report::PdfCollector pdfs(report::PdfCollector::Writing::AsQueued);
        for (int no = 1; no <= count; ++no) {
            GLO.EmpNoForReport = std::to_string(no);
            GLO.PdfFileName = (folder / "PDF" / ("PS_" + std::to_string(no) + ".pdf")).string();
            if (RW_2009(1, 0) != report::RunResult::Completed)
                ++failed;
        }
        pdfs.finish();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::uintmax_t largest = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "PDF")) {
        largest = std::max(largest, entry.file_size());
        ++files;
    }
    std::printf("%d payees: %d PDF files in %.1f s (%.1f ms each), largest %.1f KB, %d not written\n", count,
                files, seconds, seconds * 1000 / count, largest / 1024.0, failed);
    Access.m_Employee->Close();
    Access.Preferences->Close();
    KillDictionary();
    return failed == 0 && prompted == 0 && files == count && seconds < 60 && largest < 100 * 1024 ? 0 : 1;
}

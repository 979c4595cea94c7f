/*
 * Builds the pay-figure benchmark company on top of the engine generator's company: it adds
 * allowance and deduction names, per-pay allowances, deductions and sundries, fringe-benefit rows
 * and one STP pay-run row per pay, then three extra STP runs over a single pay run. Each table is
 * written through a Table that owns its record, its name and its DataFile. A file whose STP run
 * 103 is complete is reused; any other is rebuilt from nothing.
 */
#include "bench/figures/FiguresCompany.h"

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/CompanyGenerator.h"
#include "data/records/AllNames.h"
#include "data/records/DedNames.h"
#include "data/records/FBT.h"
#include "data/records/PayAllowance.h"
#include "data/records/PayDeduction.h"
#include "data/records/PaySundries.h"
#include "data/records/StpPayRun.h"
#include "data/records/StpPayRunParent.h"
#include "platform/engine/DataFile.h"

namespace kvt::bench {

namespace {

// The defaults, 5,000 employees and 50 runs, match the engine generator's, so transaction numbers
// here name the same pays.
const CompanySize kSize;
constexpr int kFirstDate = 80000;  // as the engine benchmark's generator writes its pays
// The date of that run, kFirstDate + 7 * 20, is the company's stpRunDate.
constexpr int kStpPayRun = 20;     // the pay run (0-based) that the three STP runs report

struct AllowanceName {
    const char* name;
    const char* stpType;
    int placement;
    double threshold;
};
// Chosen per pay as (e + run) % 4: employee 1 in run 0 gets Laundry Allowance.
const AllowanceName kAllowances[] = {
    {"Car Allowance", "Car", 0, 0}, {"Laundry Allowance", "Laundry", 1, 5}, {"Meal Allowance", "Meals", 2, 0},
    {"Tool Allowance", "Other", 0, 0}};
struct DeductionName {
    const char* name;
    int omit;
};
// Pays take only the first two, by e % 2; Salary Sacrifice is written as a name only.
const DeductionName kDeductions[] = {{"Union Fees", 0}, {"Workplace Giving", 1}, {"Salary Sacrifice", 1}};

// True only when STP run 103 holds exactly 2,000 rows; a missing file, a failed open or a missing
// table answers false.
bool complete(const std::filesystem::path& path)
{
    sqlite3* db = nullptr;
    bool ok = false;
    if (std::filesystem::exists(path) && sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM StpPayRun WHERE RUNNO = 103", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            ok = sqlite3_column_int64(st, 0) == 2000;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

void check(int code, const DataFile& file, const char* what)
{
    if (code != 0) throw std::runtime_error(std::string(what) + ": " + file.errorText() + " " + file.lastError().fileError);
}

// One file of the company with its own buffer, as the generator writes it.
template <typename Record>
struct Table {
    Record r{};
    std::string name;
    FileDecl decl;
    DataFile file;
    Table(const std::filesystem::path& path, const FileDecl& d, const char* table)
        : name(path.string() + "\\!" + table), decl(withName(d, name)), file(decl, r)
    {
        // Opening creating in the constructor means every table exists once its Table is built.
        check(file.openCreating(), file, table);
    }
    static FileDecl withName(FileDecl d, const std::string& name)
    {
        d.nameVariable = &name;
        return d;
    }
    // Throws through check with the declaration's label on any failed add.
    void add() { check(file.add(), file, decl.label.c_str()); }
};

void addNames(Table<AllNamesRecord>& allNames, Table<DedNamesRecord>& dedNames)
{
    for (const AllowanceName& a : kAllowances) {
        allNames.file.clear();
        allNames.r.NAME = a.name;
        allNames.r.STPTYPE = a.stpType;
        allNames.r.PLACEINGCGROSS = std::uint8_t(a.placement);
        allNames.r.THRESHOLD = a.threshold;
        // Only Laundry Allowance has a threshold, so only it applies one to payment summaries.
        allNames.r.APPLYTHRESHOLDTOPAYMENTSUMMARIES = a.threshold > 0;
        allNames.add();
    }
    for (const DeductionName& d : kDeductions) {
        dedNames.file.clear();
        dedNames.r.NAME = d.name;
        dedNames.r.OMITFROMGC = std::uint8_t(d.omit);
        dedNames.add();
    }
}

} // namespace

FiguresCompany generateFiguresCompany(const std::filesystem::path& path)
{
    FiguresCompany company{path, kFirstDate + 7 * kStpPayRun};
    if (complete(path)) return company;
    // A half-built company (an interrupted generation) is made anew.
    std::filesystem::remove(path);
    // The file was just removed, so the engine generator always writes its tables anew, and the
    // figure tables are then added to the same file.
    generateCompany(path, kSize);
    std::fprintf(stderr, "adding the pay-figure tables to %s ...\n", path.c_str());

    Table<AllNamesRecord> allNames(path, decl_AllNames(), "AllNames");
    Table<DedNamesRecord> dedNames(path, decl_DedNames(), "DedNames");
    Table<PayAllowanceRecord> allowances(path, decl_PayAllowance(), "PayAllowance");
    Table<PayDeductionRecord> deductions(path, decl_PayDeduction(), "PayDeduction");
    Table<PaySundriesRecord> sundries(path, decl_PaySundries(), "PaySundries");
    Table<FBTRecord> fringe(path, decl_FBT(), "FBT");
    Table<StpPayRunParentRecord> runParents(path, decl_StpPayRunParent(), "StpPayRunParent");
    Table<StpPayRunRecord> runs(path, decl_StpPayRun(), "StpPayRun");
    // Only the names file is streamed, and the flush at the end is made on the same file.
    check(allNames.file.stream(), allNames.file, "stream");
    addNames(allNames, dedNames);

    // Transactions as the engine generator numbers its pays: run by run, employee by employee.
    std::int32_t transaction = 0, runRow = 0;
    for (int run = 0; run < kSize.payRuns; ++run) {
        const std::int32_t date = kFirstDate + 7 * run;
        runParents.file.clear();
        runParents.r.RUNNO = run + 1;
        runParents.r.DATERUN = date;
        runParents.add();
        for (int e = 1; e <= kSize.employees; ++e) {
            ++transaction;
            const AllowanceName& a = kAllowances[(e + run) % 4];
            allowances.file.clear();
            allowances.r.NO = Decimal(e);
            allowances.r.TRANSACTION = Decimal(transaction);
            allowances.r.DATE = date;
            allowances.r.ALLOWANCE = a.name;
            allowances.r.STPTYPE = a.stpType;
            // From 1.1 up to 9.9 by e % 9: employee 9 gets 1.1.
            allowances.r.TOTALPAID = 1.1 * ((e % 9) + 1);
            allowances.add();
            // Every third employee gets a deduction: employee 3 Workplace Giving with UNION 2,
            // employee 6 Union Fees with UNION 1.
            if (e % 3 == 0) {
                deductions.file.clear();
                deductions.r.NO = Decimal(e);
                deductions.r.TRANSACTION = Decimal(transaction);
                deductions.r.DATE = date;
                deductions.r.DEDUCTION = kDeductions[e % 2].name;
                deductions.r.AMOUNT = Decimal::fromUnits(1250, 2);
                deductions.r.UNION = std::uint8_t(e % 2 + 1);
                deductions.add();
            }
            // Every fifth employee gets a sundry, Back Pay > 12mths in runs 0, 10, 20, 30 and 40
            // and Meal Money otherwise.
            if (e % 5 == 0) {
                sundries.file.clear();
                sundries.r.NO = Decimal(e);
                sundries.r.TRANSACTION = Decimal(transaction);
                sundries.r.DATE = date;
                sundries.r.SUNDRY = run % 10 == 0 ? "Back Pay > 12mths" : "Meal Money";
                sundries.r.AMOUNT = Decimal::fromUnits(2000, 2);
                sundries.add();
            }
            runs.file.clear();
            runs.r.ID = ++runRow;
            runs.r.RUNNO = run + 1;
            runs.r.EMPNO = e;
            runs.r.DATERUN = date;
            runs.r.PAYTRANSACTIONNO = transaction;
            runs.add();
        }
    }
    // Two fringe-benefit rows per employee, one for each year; the amount is 0, 100.1 or 200.2 by
    // e % 3, and odd-numbered employees are exempt.
    for (int e = 1; e <= kSize.employees; ++e)
        for (int year : {2020, 2021}) {
            fringe.file.clear();
            fringe.r.NO = e;
            fringe.r.YEAR = year;
            fringe.r.AMOUNT = 100.1 * (e % 3);
            fringe.r.EXEMPT = std::uint8_t(e % 2);
            fringe.add();
        }
    // The three STP runs report the pays of one pay run for the first 500, 1,000 and 2,000
    // employees.
    const std::pair<std::int32_t, int> stpRuns[] = {
        {FiguresCompany::kRunOf500, 500}, {FiguresCompany::kRunOf1000, 1000}, {FiguresCompany::kRunOf2000, 2000}};
    // Each STP run gets a parent row and one row per payee pointing at that employee's pay in run
    // 20: transaction 20 * 5,000 + e, so employee 1 is 100,001, dated stpRunDate like that pay.
    for (auto [runNo, payees] : stpRuns) {
        runParents.file.clear();
        runParents.r.RUNNO = runNo;
        runParents.r.DATERUN = company.stpRunDate;
        runParents.add();
        for (int e = 1; e <= payees; ++e) {
            runs.file.clear();
            runs.r.ID = ++runRow;
            runs.r.RUNNO = runNo;
            runs.r.EMPNO = e;
            runs.r.DATERUN = company.stpRunDate;
            runs.r.PAYTRANSACTIONNO = kStpPayRun * kSize.employees + e;
            runs.add();
        }
    }
    // Flushed on the streamed names file before the Tables close.
    check(allNames.file.flush(), allNames.file, "flush");
    return company;
}

} // namespace kvt::bench

/*
 * Generates the benchmark company as one SQLite file. A file already holding the expected row
 * counts is reused; otherwise it is deleted, recreated with 4096-byte pages, given every company
 * table through the engine, and filled with employees, pays and pay-rate lines through three
 * DataFile objects. Rows are written in payroll order, run by run, so the contents depend only on
 * the CompanySize given.
 */
#include "bench/CompanyGenerator.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "data/FileList.h"
#include "data/FileNames.h"
#include "data/records/Employee.h"
#include "data/records/PayRates.h"
#include "data/records/Pays.h"
#include "platform/decimal/Decimal.h"
#include "platform/engine/DataFile.h"

namespace kvt::bench {

namespace {

const char* kSurnames[] = {"Smith", "Nguyen", "Jones", "Williams", "Brown", "Wilson", "Taylor", "Johnson", "White", "Martin"};
const char* kRates[] = {"Ordinary", "Overtime 1.5", "Overtime 2.0", "Annual Leave"};

// Complete only when PaysFile holds exactly size.pays() rows and PayRates exactly pays() times
// linesPerPay, 250,000 and 1,000,000 with the defaults; a missing file, a failed open or a missing
// table answers false.
bool complete(const std::filesystem::path& path, const CompanySize& size)
{
    if (!std::filesystem::exists(path)) return false;
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT (SELECT count(*) FROM PaysFile), (SELECT count(*) FROM PayRates)", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            ok = sqlite3_column_int64(st, 0) == size.pays() && sqlite3_column_int64(st, 1) == std::int64_t(size.pays()) * size.linesPerPay;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

// Any non-zero engine result becomes an exception naming the step and the file's error, so a
// failed step stops the generation; the half-built file then fails complete() and is made anew
// next time.
void check(int code, const DataFile& file, const char* what)
{
    if (code != 0) throw std::runtime_error(std::string(what) + ": " + file.errorText() + " " + file.lastError().fileError);
}

} // namespace

void createCompanyTables(const std::filesystem::path& path)
{
    composeFileNames(path.string(), path.parent_path().string() + "\\");
    for (const FileDecl* decl : allFileDecls()) {
        // The work files of the data folder (a fixed name such as ..\data\SuperStream.tps) are not
        // the company's: the folder they name is the installation's, which a benchmark has not got.
        if (!decl->userData || !decl->nameVariable) continue;
        // Counted in max_align_t units and rounded up so the buffer holds structSize bytes aligned
        // for any field: 100 bytes in 16-byte units gives 7 units, 112 bytes.
        std::vector<std::max_align_t> buffer(decl->layout->structSize / sizeof(std::max_align_t) + 1);
        DataFile file(*decl, buffer.data());
        check(file.create(), file, decl->label.c_str());
    }
}

CompanyFile generateCompany(const std::filesystem::path& path, const CompanySize& size)
{
    CompanyFile company{path, path.string() + "\\!Employee", path.string() + "\\!PaysFile", path.string() + "\\!PayRates"};
    // Repeated benchmark runs reuse the file and skip the generation.
    if (complete(path, size)) return company;

    // Whatever else is at the path, half-built or of another size, is removed; the page size is
    // set while the database is still empty, since SQLite fixes it once the first table is
    // written.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path.parent_path());
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA page_size = 4096", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::fprintf(stderr, "generating %s ...\n", path.c_str());
    createCompanyTables(path);

    // Copies of the declarations pointed at this company's table addresses, so the rows go to the
    // generated file.
    FileDecl employeeDecl = decl_Employee();
    employeeDecl.nameVariable = &company.employees;
    FileDecl paysDecl = decl_Pays();
    paysDecl.nameVariable = &company.pays;
    FileDecl ratesDecl = decl_PayRates();
    ratesDecl.nameVariable = &company.payRates;

    EmployeeRecord emp;
    PaysRecord pay;
    PayRatesRecord rate;
    DataFile employees(employeeDecl, emp);
    DataFile pays(paysDecl, pay);
    DataFile rates(ratesDecl, rate);
    check(employees.openCreating(), employees, "Employee");
    check(pays.openCreating(), pays, "Pays");
    check(rates.openCreating(), rates, "PayRates");
    check(employees.stream(), employees, "stream");

    for (int e = 1; e <= size.employees; ++e) {
        employees.clear();
        emp.NO = e;
        // Surnames repeat every ten employees and departments every seventeen: employee 23 is
        // Williams in Dept 6.
        emp.SURNAME = kSurnames[e % 10];
        emp.FIRST_NAME = "Employee " + std::to_string(e);
        emp.DEPARTMENT = "Dept " + std::to_string(e % 17);
        check(employees.add(), employees, "add employee");
    }
    // Pays are written run by run, as a payroll writes them: one employee's pays lie apart.
    long transaction = 0;
    const int firstDate = 80000;
    for (int run = 0; run < size.payRuns; ++run) {
        for (int e = 1; e <= size.employees; ++e) {
            ++transaction;
            // Each run falls seven days after the previous one, and each pay is paid two days
            // after its date.
            int date = firstDate + 7 * run;
            pays.clear();
            pay.EMPLOYEE_NO = e;
            pay.TRANSACTION = Decimal(transaction);
            pay.DATE = date;
            pay.DATEPAID = date + 2;
            pay.SURNAME = kSurnames[e % 10];
            pay.FIRSTNAME = "Employee " + std::to_string(e);
            pay.PAYPERIOD = "Weekly";
            // Gross in cents varies by employee and run: employee 3 in run 0 earns 1000.21; tax is
            // 200.00 plus the employee number in cents, and net is their difference.
            pay.GROSS = Decimal::fromUnits(100000 + e * 7 + run, 2);
            pay.TAX = Decimal::fromUnits(20000 + e, 2);
            pay.NET = pay.GROSS.value() - pay.TAX.value();
            pay.TOTALHOURS = 38;
            pay.PAYRUNNO = run + 1;
            check(pays.add(), pays, "add pay");
            // Each line repeats its pay's employee, transaction and date, and the rate names cycle
            // through the four.
            for (int l = 0; l < size.linesPerPay; ++l) {
                rates.clear();
                rate.NO = e;
                rate.TRANSACTION = Decimal(transaction);
                rate.DATE = date;
                rate.PAYRATE = kRates[l % 4];
                rate.AMOUNT = Decimal::fromUnits(250000 + l, 4);
                // The 38 hours are split over the lines in whole hundredths: with four lines each
                // worked value is 9.50.
                rate.WORKED = Decimal::fromUnits(3800 / size.linesPerPay, 2);
                check(rates.add(), rates, "add pay line");
            }
        }
    }
    // The flush is made on the employee file, the one streamed before the rows were added.
    check(employees.flush(), employees, "flush");
    return company;
}

} // namespace kvt::bench

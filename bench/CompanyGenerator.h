#pragma once
// A large company for the engine benchmarks: 5,000 employees, 250,000 pays (50 weekly pay runs)
// and 1,000,000 pay-rate lines (four per pay), written through the engine into one database.
#include <filesystem>
#include <string>

namespace kvt::bench {

struct CompanySize {
    int employees = 5000;
    int payRuns = 50;
    int linesPerPay = 4;
    int pays() const { return employees * payRuns; }
};

// The table addresses of the generated company file.
struct CompanyFile {
    std::filesystem::path path;
    std::string employees;  // "<path>\!Employee"
    std::string pays;       // "<path>\!PaysFile"
    std::string payRates;   // "<path>\!PayRates"
};

// Creates every table of the company (and the separate files beside it) that is missing, as the
// payroll program's own files have them all; the program never creates them itself.
void createCompanyTables(const std::filesystem::path& path);

// Builds the company file at `path` unless a complete one is there already.
CompanyFile generateCompany(const std::filesystem::path& path, const CompanySize& size);

} // namespace kvt::bench

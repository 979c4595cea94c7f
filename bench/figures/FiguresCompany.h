#pragma once
// The engine benchmark's large company (5,000 employees, 50 weekly pay runs, four pay-rate lines
// per pay) with what the pay-figure collection reads besides: allowance and deduction names, one
// allowance line per pay, union fees and workplace giving for some employees, sundries with back
// pay, fringe benefits, and the STP pay runs. Besides the 50 pay runs it holds three STP runs of
// one pay date with 500, 1,000 and 2,000 payees.
#include <cstdint>
#include <filesystem>

namespace kvt::bench {

struct FiguresCompany {
    std::filesystem::path path;
    std::int32_t stpRunDate = 0;
    // STP run numbers by their payee count.
    static constexpr std::int32_t kRunOf500 = 101;
    static constexpr std::int32_t kRunOf1000 = 102;
    static constexpr std::int32_t kRunOf2000 = 103;
};

// Builds the company at `path` unless a complete one is there already.
FiguresCompany generateFiguresCompany(const std::filesystem::path& path);

} // namespace kvt::bench

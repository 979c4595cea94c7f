#pragma once
// An employee's delivery choices (`EMP:DESTINATION_PAYSLIP`, `EMP:DESTINATION_PAYSUMMARY`).
#include <string_view>

namespace kvt {

// Paper is chosen by "Print"; "Printer" is the same choice under another spelling. Trailing
// blanks do not count.
inline bool isPaperChoice(std::string_view choice)
{
    while (!choice.empty() && choice.back() == ' ') choice.remove_suffix(1);
    return choice == "Print" || choice == "Printer";
}

} // namespace kvt

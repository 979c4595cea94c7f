#pragma once
// The payer and payee details that STP reporting cannot do without, and the fault lists the STP
// window shows for them. A fault list is a text of messages, each ending in "|" (a line break in
// a message box).
#include <cstdint>
#include <string>

namespace kvt {

// Company fault bits.
enum : std::uint8_t {
    kCompanyNameMissing = 1,
    kCompanyPhoneMissing = 2,
    kCompanyStreetMissing = 4,
    kCompanyTownMissing = 8,
    kCompanyUnreadable = 255,
};

// Employee fault bits (bit 2 is not used).
enum : std::uint8_t {
    kEmployeeTfnMissing = 1,
    kEmployeeFamilyNameMissing = 4,
    kEmployeeAddressMissing = 8,
    kEmployeeSuburbMissing = 16,
    kPayRunStartMissing = 32,
    kPayRunEndMissing = 64,
};

// Replaces `faults` with the heading lines and the messages of the company details that are
// blank in the first Preferences record; returns their bits, or 255 when Preferences cannot be
// read (the list then holds the heading lines only). Opens Preferences when it is not open.
std::uint8_t CheckCompanyStpFields(std::string& faults);

std::string AppendCompanyFieldErrors(std::uint8_t bits);
std::string AppendEmployeeFieldErrors(std::uint8_t bits);

// 1 when the named detail ("FamilyName", "Employee AddressLine1", "Suburb") of the collected
// employee is not blank; 0 otherwise, also for an employee that was not collected.
int EmployeeFieldIsSet(std::int32_t employeeNo, const std::string& detail);

} // namespace kvt

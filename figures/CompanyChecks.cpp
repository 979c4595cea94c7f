/*
 * Builds the STP fault lists. The company check reads the first Preferences record, sets a bit for
 * each blank detail and turns the bits into messages through a bit-to-text table.
 * EmployeeFieldIsSet looks the employee up in QEmployees, which holds only employees a collection
 * added, and tests one named detail there.
 */
#include "figures/CompanyChecks.h"

#include "data/Files.h"
#include "data/Queues.h"
#include "figures/FileUse.h"

namespace kvt {

namespace {

struct BitMessage {
    std::uint8_t bit;
    const char* text;
};

constexpr BitMessage kCompanyMessages[] = {
    {kCompanyNameMissing, "Company Name not set.|"},
    {kCompanyPhoneMissing, "Company Phone Number not set.|"},
    {kCompanyStreetMissing, "Company Street Name not set.|"},
    {kCompanyTownMissing, "Company Town/Suburb Name not set.|"},
};

constexpr BitMessage kEmployeeMessages[] = {
    {kEmployeeTfnMissing, "Employee TFN not set.|"},
    {kEmployeeFamilyNameMissing, "Employee Family Name not set.|"},
    {kEmployeeAddressMissing, "Employee Address Line 1 not set.|"},
    {kEmployeeSuburbMissing, "Employee Town/Suburb not set.|"},
    {kPayRunStartMissing, "Pay run start date not found.|"},
    {kPayRunEndMissing, "Pay run end date not found.|"},
};

// Joins the text of every table entry whose bit is set in `bits`, in table order. For example,
// bits 5 (1|4) with the company table give the name message and then the street message. Bits that
// have no entry add nothing.
template <std::size_t N>
std::string messagesFor(std::uint8_t bits, const BitMessage (&table)[N])
{
    std::string text;
    for (const BitMessage& m : table)
        if (bits & m.bit) text += m.text;
    return text;
}

} // namespace

std::uint8_t CheckCompanyStpFields(std::string& faults)
{
    faults = "Single Touch Payroll requires your company data to have the following fields set to be compliant "
             "with the ATO.|";
    faults += "You must correct the following fields in Stellwage's Company screen.|";
    faults += "Use menu item <File> <Company Information>|";

    // Preferences is closed again on every return, including the early one below, but only if this
    // call opened it.
    const FileUse use(Preferences);
    Preferences.setRecordOrder();
    // 255 cannot be mistaken for a mix of the four company bits, which add up to at most 15.
    if (Preferences.next() != kNoError) return kCompanyUnreadable;

    std::uint8_t bits = 0;
    if (DEF.COMPANYNAME.blank()) bits |= kCompanyNameMissing;
    if (DEF.COMPANYPHONE.blank()) bits |= kCompanyPhoneMissing;
    if (DEF.COMPANYSTREET1.blank()) bits |= kCompanyStreetMissing;
    if (DEF.COMPANYTOWN.blank()) bits |= kCompanyTownMissing;
    faults += AppendCompanyFieldErrors(bits);
    return bits;
}

std::string AppendCompanyFieldErrors(std::uint8_t bits) { return messagesFor(bits, kCompanyMessages); }

std::string AppendEmployeeFieldErrors(std::uint8_t bits) { return messagesFor(bits, kEmployeeMessages); }

int EmployeeFieldIsSet(std::int32_t employeeNo, const std::string& detail)
{
    QEmployees.EMP_NO = std::to_string(employeeNo);
    if (!QEmployees.find(asNumber(QEmployees.EMP_NO))) return 0;
    if (detail == "FamilyName") return QEmployees.EMP_SURNAME.blank() ? 0 : 1;
    if (detail == "Employee AddressLine1") return QEmployees.ADDRESSLINE1.blank() ? 0 : 1;
    if (detail == "Suburb") return QEmployees.SUBURB.blank() ? 0 : 1;
    // Any other detail name also gives 0, so a misspelt name reads the same as a blank field.
    return 0;
}

} // namespace kvt

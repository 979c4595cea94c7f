// The company and employee details STP needs: the fault bits and the fault-list texts in their
// order.
#include <gtest/gtest.h>

#include "figures/CompanyChecks.h"
#include "tests/figures/SummaryFixture.h"

using namespace kvt;
using namespace kvt::testing;

namespace {

// Every fault text starts with this heading, even when no detail is missing.
const std::string kHeading =
    "Single Touch Payroll requires your company data to have the following fields set to be compliant with the "
    "ATO.|You must correct the following fields in Stellwage's Company screen.|Use menu item <File> <Company "
    "Information>|";

class CompanyChecks : public SummaryFixture {};

TEST_F(CompanyChecks, CompanyDetailsGiveBitsAndMessagesInOrder)
{
    struct Case {
        const char* preferences;  // the Preferences section, empty for none
        int bits;
        std::string messages;
    };
    // The bits follow the messages: name 1, phone 2, street 4 and town 8. So a blank-only name
    // plus a missing town gives 9, and all four give 15. A company with no Preferences section
    // gives 255 with no detail messages.
    const Case cases[] = {
        {"COMPANYNAME=Acme | COMPANYPHONE=02 9555 0100 | COMPANYSTREET1=1 Wharf Rd | COMPANYTOWN=Balmain", 0, ""},
        {"COMPANYNAME=\"   \" | COMPANYPHONE=02 9555 0100 | COMPANYSTREET1=1 Wharf Rd", 9,
         "Company Name not set.|Company Town/Suburb Name not set.|"},
        {"VERSION=1", 15,
         "Company Name not set.|Company Phone Number not set.|Company Street Name not set.|"
         "Company Town/Suburb Name not set.|"},
        {"", 255, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own company file, and the file names are pointed at it.
        const auto file = folder_ / ("CO" + std::to_string(++n) + ".TPS");
        buildCompany(*c.preferences ? std::string("[Preferences]\n") + c.preferences + "\n" : "[Employee]\nNO=1\n", file);
        composeFileNames(file.string(), folder_.string() + "\\");
        // The preset text shows that the faults replace the argument's content rather than append
        // to it.
        std::string faults = "left over";
        EXPECT_EQ(CheckCompanyStpFields(faults), c.bits) << c.preferences;
        EXPECT_EQ(faults, kHeading + c.messages) << c.preferences;
    }
}

TEST(EmployeeFieldErrors, MessagesInBitOrder)
{
    // 127 sets the seven low bits but gives six messages, and 2 alone gives none, so bit 2 has no
    // text; the rest follow bit order.
    EXPECT_EQ(AppendEmployeeFieldErrors(127),
              "Employee TFN not set.|Employee Family Name not set.|Employee Address Line 1 not set.|"
              "Employee Town/Suburb not set.|Pay run start date not found.|Pay run end date not found.|");
    EXPECT_EQ(AppendEmployeeFieldErrors(2), "");
    EXPECT_EQ(AppendEmployeeFieldErrors(kEmployeeTfnMissing | kPayRunEndMissing),
              "Employee TFN not set.|Pay run end date not found.|");
    EXPECT_EQ(AppendCompanyFieldErrors(kCompanyPhoneMissing | kCompanyStreetMissing),
              "Company Phone Number not set.|Company Street Name not set.|");
}

TEST_F(CompanyChecks, EmployeeFieldIsSetReadsTheCollectedEmployee)
{
    // One collected employee, 30, with a surname and a suburb of spaces only.
    QEmployees.clear();
    QEmployees.EMP_NO = "30";
    QEmployees.EMP_SURNAME = "Ash";
    QEmployees.SUBURB = "   ";
    QEmployees.add();
    struct Case {
        std::int32_t employee;
        const char* detail;
        int set;
    };
    // Only a non-blank field counts as set, and an employee missing from QEmployees, 31, gives 0
    // for every detail.
    const Case cases[] = {
        {30, "FamilyName", 1}, {30, "Employee AddressLine1", 0}, {30, "Suburb", 0}, {30, "TFN", 0},
        {31, "FamilyName", 0}, {31, "Employee AddressLine1", 0}, {31, "Suburb", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(EmployeeFieldIsSet(c.employee, c.detail), c.set) << c.employee << " " << c.detail;
}

} // namespace

/*
 * Builds the payload's "PayrollEvent" object from the company settings record and a
 * StpPayrollDetail. FillPayerHeader adds the ABN, company, address and payroll parts in that
 * order, each made by its own helper. Texts pass through stpText with a width limit, and amounts
 * and counts through the payload value helpers.
 */
#include "stp/StpPayerGroup.h"

#include <cstdio>

#include "figures/StpValues.h"
#include "platform/text/Text.h"
#include "stp/StpPayloadValues.h"

namespace kvt {

namespace {

JsonNode abnDetails(const PreferencesRecord& def)
{
    // An ABN beginning "00" is a withholding payer number, which has a member of its own.
    const std::string number = RemoveSpaces(def.COMPANYABNNO.clipped());
    // The number, with its spaces removed, goes into exactly one of "PayerABN" and "PayerWPN"; the
    // other is sent empty.
    const bool withholdingPayerNumber = number.starts_with("00");
    JsonNode abn = JsonNode::object();
    abn.add("ProductName", stpText("Stellwage", 15));
    abn.add("PayerABN", stpText(withholdingPayerNumber ? std::string() : number, 30));
    abn.add("PayerWPN", stpText(withholdingPayerNumber ? number : std::string(), 30));
    // BRANCHNO is converted to a number and written back in decimal, so leading zeros drop: "001"
    // reports "1".
    abn.add("PayerBranch", stpText(std::to_string(numberOfText(def.BRANCHNO.view()).toLong()), 30));
    return abn;
}

JsonNode companyDetails(const PreferencesRecord& def)
{
    JsonNode company = JsonNode::object();
    company.add("CompanyName", stpText(def.COMPANYNAME.view(), 76));
    company.add("ContactName", stpText(def.CONTACT_NAME.view(), 50));
    // The email address is taken from VESKOFILE.
    company.add("EmailAddress", stpText(def.VESKOFILE.view(), 50));
    // Only the digits of the phone number are kept.
    company.add("BusinessPhone", stpText(DigitsOnly(def.COMPANYPHONE.view()), 30));
    return company;
}

JsonNode addressDetails(const PreferencesRecord& def)
{
    char postcode[16];
    // Zero-padded to four digits: 800 becomes "0800".
    std::snprintf(postcode, sizeof postcode, "%04d", int(def.COMPANYPC));
    JsonNode address = JsonNode::object();
    address.add("AddressLine1", stpText(def.COMPANYSTREET1.view(), 50));
    address.add("AddressLine2", stpText(def.COMPANYSTREET2.view(), 50));
    address.add("SuburbTown", stpText(def.COMPANYTOWN.view(), 50));
    address.add("State", stpText(def.COMPANYSTATE.view(), 5));
    address.add("Postcode", stpText(postcode, 5));
    address.add("CountryCode", stpText("AU", 2));
    return address;
}

JsonNode payrollDetail(const StpPayrollDetail& d)
{
    JsonNode detail = JsonNode::object();
    detail.addBoolean("FullFileReplacement", d.fullFileReplacement);
    // An update event leaves out both totals.
    if (!d.updateEvent) {
        detail.add("TotalGross", stpHeaderAmount("TotalGross", d.totalGross));
        detail.add("TotalPAYG", stpHeaderAmount("TotalPAYG", d.totalPayg));
    }
    detail.add("PayDate", stpText(d.payDate, 20));
    // The record count is sent as a whole number.
    detail.add("PayeeRecordCount", stpWholeNumber(Decimal(static_cast<long long>(d.payeeRecordCount))));
    return detail;
}

} // namespace

JsonNode FillPayerHeader(const PreferencesRecord& def, const StpPayrollDetail& detail)
{
    JsonNode event = JsonNode::object();
    event.add("PayerABNDetails", abnDetails(def));
    event.add("PayerCompanyDetails", companyDetails(def));
    event.add("PayerAddressDetails", addressDetails(def));
    event.add("PayrollDetail", payrollDetail(detail));
    return event;
}

} // namespace kvt

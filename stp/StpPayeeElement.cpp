/*
 * Builds the JSON element for one payee of an STP payload from the rows gathered in
 * StpPayeeSources. buildStpPayeeElement joins Summary, Detail and ReportableFringe in that order,
 * then TFND only when FillTfnDeclaration returns one. Amounts go through stpPayeeAmount together
 * with their member name, and texts go through stpText with a length limit. The anonymous helpers
 * build the nested objects and arrays of the detail. Some amounts come from the screen row, and
 * others from text fields of the payee record, read as numbers by amountText.
 */
#include "stp/StpPayeeElement.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "platform/text/Text.h"
#include "stp/StpPayloadValues.h"

namespace kvt {

namespace {

// Payee record fields hold amounts as text; numberOfText reads the field's view as a Decimal.
Decimal amountText(const auto& field) { return numberOfText(field.view()); }

bool oneOf(std::int32_t code, std::initializer_list<std::int32_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Only the exact code "H" counts; a blank or any other code is treated as not a working holiday
// maker.
bool workingHolidayMaker(const QPayeesRow& payee) { return payee.WORKINGHOLIDAYTYPE == "H"; }

JsonNode grossPaymentData(const StpPayeeSources& s)
{
    const m_STPScreenRecord& row = s.row;
    // The one PAYG amount goes to exactly one group, with zero in the other. For a holiday maker
    // with PAYG 250, INBGross PAYGAmount is 0 and WorkingHolidayGross PAYGAmount is 250; for
    // anyone else it is the other way round.
    const bool holidayMaker = workingHolidayMaker(s.payee);
    JsonNode gross = JsonNode::object();
    JsonNode& inb = gross.addObject("INBGross");
    inb.add("GrossPay", stpPayeeAmount("GrossPay", row.INBGROSS));
    inb.add("PAYGAmount", stpPayeeAmount("PAYGAmount", holidayMaker ? Decimal() : row.PAYG.value()));
    // Exempt foreign income comes from the sources' otherAmount, not from the screen row's
    // EXEMPTFOREIGN, which only the summary's SumGrossPay adds in.
    inb.add("ExemptForeignIncome", stpPayeeAmount("ExemptForeignIncome", s.otherAmount));
    inb.add("CDEP", stpPayeeAmount("CDEP", row.CDEP));
    JsonNode& holiday = gross.addObject("WorkingHolidayGross");
    // The holiday gross is read from the payee record's text, not from the screen row's
    // WORKINGHOLIDAYGROSS.
    holiday.add("GrossPay", stpPayeeAmount("GrossPay", amountText(s.payee.WORKINGHOLIDAY)));
    holiday.add("PAYGAmount", stpPayeeAmount("PAYGAmount", holidayMaker ? row.PAYG.value() : Decimal()));
    return gross;
}

JsonNode allowanceData(const std::vector<m_AllowanceDataRecord>& rows)
{
    // No rows give an empty array, which is still added as a member of the detail.
    JsonNode list = JsonNode::array();
    for (const m_AllowanceDataRecord& r : rows) {
        JsonNode& element = list.append(JsonNode::object());
        element.add("AllowanceType", stpText(r.ALLOWANCETYPE.view(), 30));
        // An allowance without a name of its own (every type but "Other"), or named "0", which
        // is written "", has no name member.
        JsonNode name = stpText(r.ALLOWANCEOTHERNAME.view(), 30);
        if (!name.text().empty()) element.add("AllowanceOtherName", std::move(name));
        element.add("AllowanceAmount", stpPayeeAmount("AllowanceAmount", r.ALLOWANCEAMOUNT));
    }
    return list;
}

JsonNode deductionData(const std::vector<m_DeductionDataRecord>& rows)
{
    JsonNode list = JsonNode::array();
    for (const m_DeductionDataRecord& r : rows) {
        JsonNode& element = list.append(JsonNode::object());
        element.add("DeductionType", stpText(r.DEDUCTIONTYPE.view(), 30));
        element.add("DeductionAmount", stpPayeeAmount("DeductionAmount", r.DEDUCTIONAMOUNT));
    }
    return list;
}

JsonNode etpPayments(const std::vector<m_ETPPaymentsRecord>& rows)
{
    JsonNode list = JsonNode::array();
    for (const m_ETPPaymentsRecord& r : rows) {
        JsonNode& element = list.append(JsonNode::object());
        // The code is clipped to one character by stpText.
        element.add("ETPCode", stpText(r.ETPCODE.view(), 1));
        element.add("ETPPaymentDate", stpText(r.ETPPAYMENTDATE.view(), 30));
        element.add("TaxFreeAmount", stpPayeeAmount("TaxFreeAmount", r.TAXFREEAMOUNT));
        element.add("TaxableAmount", stpPayeeAmount("TaxableAmount", r.TAXABLEAMOUNT));
        element.add("ETPPAYGAmount", stpPayeeAmount("ETPPAYGAmount", r.ETPPAYGAMOUNT));
    }
    return list;
}

JsonNode lumpSumPayments(const StpPayeeSources& s)
{
    JsonNode lumpSums = JsonNode::object();
    lumpSums.add("LumpSumA", stpPayeeAmount("LumpSumA", s.row.LUMPSUMA));
    // The type comes from the payee's TERMINATIONTYPE, clipped to one character, while the amounts
    // come from the screen row.
    lumpSums.add("LumpSumAType", stpText(s.payee.TERMINATIONTYPE.view(), 1));
    lumpSums.add("LumpSumB", stpPayeeAmount("LumpSumB", s.row.LUMPSUMB));
    lumpSums.add("LumpSumD", stpPayeeAmount("LumpSumD", s.row.LUMPSUMD));
    lumpSums.add("LumpSumE", stpPayeeAmount("LumpSumE", s.row.LUMPSUME));
    return lumpSums;
}

JsonNode superAmounts(const StpPayeeSources& s)
{
    JsonNode super = JsonNode::object();
    // The guarantee amount is read from the payee record's SUPER text, whereas the summary's Super
    // member uses the screen row's SUPER.
    super.add("SuperGuaranteeAmount", stpPayeeAmount("SuperGuaranteeAmount", amountText(s.payee.SUPER)));
    // Ordinary-time earnings are not reported by this program.
    super.add("OTEAmount", stpWholeNumber(Decimal()));
    super.add("RESCAmount", stpPayeeAmount("RESCAmount", s.row.RESC));
    return super;
}

// "F" when the latest employment date is the permanent one, "P" the part-time one, else "C".
std::string employmentType(const QPayeesRow& p)
{
    // Ties go to the earlier test. When the permanent and part-time dates share the latest day,
    // "F" is chosen; "C" is chosen only when the casual date is later than both of the others.
    const std::int32_t latest = std::max({p.DATEPERMANENT, p.DATEPARTTIME, p.DATECASUAL});
    if (latest == p.DATEPERMANENT) return "F";
    if (latest == p.DATEPARTTIME) return "P";
    return "C";
}

std::string residencyType(const QPayeesRow& p)
{
    // The holiday-maker test comes first, so it wins over any tax rate code.
    if (workingHolidayMaker(p)) return "Working Holiday Maker";
    // Every other payee whose tax rate identifier is one of these codes is reported as
    // non-resident.
    if (oneOf(p.TAXRATEIDENTIFIER, {3, 4, 8, 123, 124, 133, 134, 143, 144, 152, 154})) return "Non-Resident";
    return "Resident";
}

} // namespace

JsonNode FillPayeeSummary(const StpPayeeSources& s)
{
    const m_STPScreenRecord& row = s.row;
    // The four gross parts of the screen row are added. For example, 1000 INB + 0 holiday + 200
    // CDEP + 50 exempt foreign gives a SumGrossPay of 1250.
    const Decimal gross = row.INBGROSS.value() + row.WORKINGHOLIDAYGROSS.value() + row.CDEP.value() +
                          row.EXEMPTFOREIGN.value();
    JsonNode summary = JsonNode::object();
    summary.add("ContractorABN", stpText(row.CONTRACTORABN.view(), 30));
    summary.add("TFN", stpText(s.summary.TFN.view(), 30));
    summary.add("FamilyName", stpText(s.summary.FAMILYNAME.view(), 30));
    summary.add("OtherName", stpText(s.summary.OTHERNAME.view(), 30));
    summary.add("FirstName", stpText(s.summary.FIRSTNAME.view(), 30));
    summary.add("SumGrossPay", stpPayeeAmount("SumGrossPay", gross));
    summary.add("SumPAYGAmount", stpPayeeAmount("SumPAYGAmount", row.PAYG));
    summary.add("SumAllowances", stpPayeeAmount("SumAllowances", s.allowanceTotal));
    // Fees deductions from the sources plus the row's workplace amount. For example, 30 + 20 gives
    // a SumDeductions of 50.
    summary.add("SumDeductions", stpPayeeAmount("SumDeductions", s.feesDeductions + row.WORKPLACE.value()));
    summary.add("SumETP", stpPayeeAmount("SumETP", row.ETPBOTH));
    summary.add("Super", stpPayeeAmount("Super", row.SUPER));
    summary.add("RESC", stpPayeeAmount("RESC", row.RESC));
    summary.add("FinalEvent", stpFlag(s.summary.FINALEVENT.view()));
    return summary;
}

JsonNode FillPayeeDetail(const StpPayeeSources& s, const StpPayeeOptions& options)
{
    const m_EmpDetailRecord& d = s.detail;
    // An override day in the options is used for both period dates. Without one, each date's own
    // text is read as a number and converted with toLong.
    const auto periodDate = [&](std::string_view member, const FixedString<30>& own) {
        const std::int32_t day =
            options.periodDay ? *options.periodDay : std::int32_t(numberOfText(own.view()).toLong());
        return stpPeriodDate(member, day);
    };
    JsonNode detail = JsonNode::object();
    detail.add("DayOfBirth", stpText(d.DAYOFBIRTH.view(), 2));
    detail.add("MonthOfBirth", stpText(d.MONTHOFBIRTH.view(), 20));
    detail.add("YearOfBirth", stpText(d.YEAROFBIRTH.view(), 4));
    detail.add("AddressLine1", stpText(d.ADDRESSLINE1.view(), 90));
    detail.add("AddressLine2", stpText(d.ADDRESSLINE2.view(), 90));
    detail.add("Suburb", stpText(d.SUBURB.view(), 30));
    detail.add("State", stpText(d.STATE.view(), 3));
    detail.add("Postcode", stpText(d.POSTCODE.view(), 9));
    detail.add("Country", stpText(d.COUNTRY.view(), 2));
    detail.add("Email", stpText(d.EMAIL.view(), 100));
    detail.add("PhoneNumber", stpText(d.PHONENUMBER.view(), 30));
    detail.add("PayPeriodStart", periodDate("PayPeriodStart", d.PAYPERIODSTART));
    detail.add("PayPeriodEnd", periodDate("PayPeriodEnd", d.PAYPERIODEND));
    detail.add("PayeeStartDate", stpText(s.row.PAYEESTARTDATE.view(), 30));
    detail.add("PayeeStopDate", stpText(d.PAYEESTOPDATE.view(), 30));
    detail.add("GrossPaymentData", grossPaymentData(s));
    detail.add("AllowanceData", allowanceData(s.allowances));
    detail.add("DeductionData", deductionData(s.deductions));
    detail.add("ETPPayments", etpPayments(s.etpPayments));
    detail.add("LumpSumPayments", lumpSumPayments(s));
    detail.add("SuperAmounts", superAmounts(s));
    // The payee ID is written as a whole number, not as a text.
    detail.add("PayeeID", stpWholeNumber(Decimal(d.PAYEEID)));
    return detail;
}

JsonNode FillReportableFringe(const QPayeesRow& payee)
{
    JsonNode fringe = JsonNode::object();
    fringe.add("Taxable", stpPayeeAmount("Taxable", amountText(payee.FBTINC)));
    fringe.add("Exempt", stpPayeeAmount("Exempt", amountText(payee.FBTEX)));
    return fringe;
}

std::optional<JsonNode> FillTfnDeclaration(const QPayeesRow& p, bool updateEvent)
{
    // There is no declaration unless TFNYESNO is exactly 1, and none for an update event;
    // buildStpPayeeElement then leaves TFND out.
    if (p.TFNYESNO != 1 || updateEvent) return std::nullopt;
    const std::int32_t code = p.TAXRATEIDENTIFIER;
    JsonNode tfnd = JsonNode::object();
    // A termination date whose text reads as zero means the payee is still employed.
    tfnd.addBoolean("IsEmployeeTerminated", !numberOfText(p.TERMINATIONDATE.view()).isZero());
    tfnd.addString("EmployeeResidencyType", residencyType(p));
    tfnd.addString("EmploymentType", employmentType(p));
    // A payee is reported as claiming the tax-free threshold only when the tax rate identifier is
    // one of these codes.
    tfnd.addBoolean("HasEmployeeTFTClaimed",
                    oneOf(code, {2, 5, 6, 122, 125, 126, 132, 135, 136, 142, 145, 146, 151, 153}));
    // Codes 121 to 146 inclusive count as having a study and training loan.
    tfnd.addBoolean("HasEmployeeStudyTrainingLoan", code >= 121 && code <= 146);
    tfnd.addString("EmployeeTFNSignedDate", stpIsoDate(p.TFNDATE));
    tfnd.addBoolean("HasEmployeeSigned", p.TFNYESNO != 0);
    return tfnd;
}

JsonNode buildStpPayeeElement(const StpPayeeSources& s, const StpPayeeOptions& options)
{
    JsonNode element = JsonNode::object();
    element.add("Summary", FillPayeeSummary(s));
    element.add("Detail", FillPayeeDetail(s, options));
    element.add("ReportableFringe", FillReportableFringe(s.payee));
    // TFND is added last, and only when a declaration was made.
    if (auto tfnd = FillTfnDeclaration(s.payee, options.updateEvent)) element.add("TFND", std::move(*tfnd));
    return element;
}

} // namespace kvt

#pragma once
// The value of each kind of payload member, in the form it takes in the payload file.
//
// The payload's conventions, which every importer of these files relies on:
// - a zero amount inside a payee's element is the empty text "", except "Super",
//   "SuperGuaranteeAmount" and "AllowanceAmount", which are the number 0;
// - amounts inside a payee's element carry no leading blanks; "TotalGross" and "TotalPAYG"
//   keep the blanks of their 14-character amount text;
// - a whole number 0 ("PayeeID", "PayeeRecordCount", "OTEAmount") is "";
// - a text that is "0" is the empty text "", whatever it is (a branch number, a birth-date part,
//   an address line, a name); an allowance whose name is "" has no "AllowanceOtherName";
// - the flags are the literals true and false;
// - an amount is never cut, clamped or filled with "#": one that does not fit stops the export.
// The values are built in that form directly. Apart from a whole "0", text that comes from the
// company's own data (names, addresses, numbers typed by a user) is written exactly as it was
// entered, whatever it holds: a text that merely contains a quote beside a 0 keeps it.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/decimal/Decimal.h"
#include "platform/decimal/DecimalField.h"
#include "platform/json/JsonNode.h"

namespace kvt {

// A text, cut to the payload field's width (never inside a multi-byte character); "" when what
// is left, less trailing blanks, is "0".
JsonNode stpText(std::string_view text, std::size_t width);
// "True" and "False" become the literals true and false; other text stays text ("" for an
// unknown final event).
JsonNode stpFlag(std::string_view text);

// An amount that cannot be written: its text does not fit the payload's 14-character amount
// picture, or it came from a decimal field that could not hold it. It never reaches the file:
// the export stops, naming the member and, once it knows it, the payee.
struct StpAmountTooLarge : std::runtime_error {
    StpAmountTooLarge(std::string_view member, const Decimal& amount);
    std::string member;
    Decimal amount;
    std::int32_t payeeId = 0;  // 0 for an amount of "PayrollDetail"
    std::string payeeName;
};

// An amount of "PayrollDetail": the 14-character amount text, leading blanks included.
JsonNode stpHeaderAmount(std::string_view member, const Decimal& amount);
// An amount inside a payee's element.
JsonNode stpPayeeAmount(std::string_view member, const Decimal& amount);
template <int Bytes, int Places>
JsonNode stpPayeeAmount(std::string_view member, const DecimalField<Bytes, Places>& field)
{
    if (field.overflowed()) throw StpAmountTooLarge(member, field.value());
    return stpPayeeAmount(member, field.value());
}
// A whole number (or a decimal written as its shortest text); 0 is "".
JsonNode stpWholeNumber(const Decimal& value);

// A pay-period date member from a day number: yyyy-mm-dd, or "" for a day that is no date.
JsonNode stpPeriodDate(std::string_view member, std::int32_t day);
// yyyy-mm-dd of a day number, or "" for a day that is no date (0 and below).
std::string stpIsoDate(std::int32_t day);

} // namespace kvt

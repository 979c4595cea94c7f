#pragma once
// The text of one e-mail: the template of the document kind with its merge tokens replaced by
// details of the employee, the company and the pay.
//
// Each token of the template is replaced once, left to right, and a value put in is never
// searched for tokens again, so a value that holds a token (a name typed as "<Surname>") is
// printed as typed and cannot make the merge run on. The greeting and the salutation style are
// the texts that expand into further tokens ("Hi <First Name>"): each is merged on its own
// first, once, then put in as a value.
// In the body (the HTML pass) every value is HTML-escaped and every CR LF, in the template and in
// the values, becomes "<BR>"; the template's own HTML is kept as written.
#include <cstdint>
#include <string>
#include <string_view>

namespace kvt {

struct MergeValues {
    std::string greeting;    // "<To>", the template's greeting
    std::string salutation;  // "<Salutation>", the style as the template names it
    std::string firstName;
    std::string surname;
    std::string title;
    std::string companyName;
    std::string tradingName;
    std::string abn;
    std::string companyAddress;
    std::string contactName;
    std::string phone;
    std::string fax;
    std::string taxYear;
    std::string paymentDate;
};

struct MailTemplate {
    std::string subject;
    std::string body;
};

struct MergedMail {
    std::string subject;
    std::string htmlBody;
};

constexpr std::size_t kMergedTextWidth = 1024;
constexpr std::size_t kSubjectWidth = 255;

// "First Name", "First Name Surname" and "Title Surname" become their tokens; other text stays.
std::string salutationTokens(std::string_view style);

// The company's address lines, each ending in CR LF; street and town lines keep the blanks of
// their stored widths (38, 38, 20) before the line break, a blank second street line is left
// out, and the postcode is written without leading zeros.
std::string companyAddressBlock(std::string_view street1, std::string_view street2, std::string_view town,
                                std::string_view state, std::int32_t postcode);

// One text merged; trailing blanks are dropped and the result is cut at kMergedTextWidth bytes
// (never inside a character).
std::string mergeText(std::string_view text, const MergeValues& values, bool htmlPass);

// The subject (plain, cut at kSubjectWidth) and the body: the line "<To> <Salutation>" above
// the template's body, merged, without leading blanks.
MergedMail mergeMail(const MailTemplate& mailTemplate, const MergeValues& values);

} // namespace kvt

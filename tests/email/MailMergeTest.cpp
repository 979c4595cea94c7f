// The e-mail text made from a template: tokens, salutation styles, line breaks, the company
// address, escaping and the width limits.
#include <gtest/gtest.h>

#include "email/MailMerge.h"

namespace kvt {
namespace {

// Baseline values that every case starts from. The greeting and the surname carry trailing blanks,
// and the expected texts show them trimmed: "Dear      " and "Smith   " come out as "Dear Mr
// Smith".
MergeValues smith()
{
    MergeValues v;
    v.greeting = "Dear      ";
    v.salutation = "Title Surname";
    v.firstName = "John";
    v.surname = "Smith   ";
    v.title = "Mr";
    v.companyName = "Acme Pty Ltd";
    v.tradingName = "Acme Tools";
    v.abn = "53 004 085 616";
    // The second street is blank, so the block holds three padded lines, each ending in "\r\n"
    // (see AddressBlockLeavesOutABlankSecondStreet).
    v.companyAddress = companyAddressBlock("1 High St", "", "Parramatta", "NSW", 2150);
    v.contactName = "Mary Jones";
    v.phone = "02 9999 0000";
    v.fax = "02 9999 0001";
    v.taxYear = "2025 / 2026";
    v.paymentDate = "31/03/26";
    return v;
}

TEST(MailMerge, TemplatesMergeAsTheUserWroteThem)
{
    // The body form of the company address. Each "\r\n" of the block becomes "<BR>", the padding
    // blanks stay, and the block's final "\r\n" becomes the "<BR>" before "Ph" in the expected
    // body.
    const std::string address = "1 High St" + std::string(29, ' ') + "<BR>Parramatta" + std::string(10, ' ') +
                                "<BR>NSW  2150";
    // One case: a name that labels failures, a change to the baseline values, the template, and
    // the expected subject and HTML body. When the greeting and salutation are blank, the body
    // still starts with "<BR>".
    const struct {
        const char* name;
        void (*adjust)(MergeValues&);
        MailTemplate in;
        MergedMail out;
    } cases[] = {
        {"title and surname, three body lines", [](MergeValues&) {},
         {"Payslip <Payment Date> for <First Name>  ", "Line one\r\nLine two\r\nLine three   "},
         {"Payslip 31/03/26 for John", "Dear Mr Smith<BR>Line one<BR>Line two<BR>Line three"}},
        {"blank greeting and salutation", [](MergeValues& v) { v.greeting = ""; v.salutation = ""; },
         {"", "Regards, <Contact Name>"}, {"", "<BR>Regards, Mary Jones"}},
        {"first name style", [](MergeValues& v) { v.salutation = "First Name"; }, {"x", "Hi"}, {"x", "Dear John<BR>Hi"}},
        {"first name surname style", [](MergeValues& v) { v.salutation = "First Name Surname"; }, {"", ""},
         {"", "Dear John Smith<BR>"}},
        {"any other salutation is merged like the rest", [](MergeValues& v) { v.salutation = "<First Name> of <Trading Name>,"; },
         {"", ""}, {"", "Dear John of Acme Tools,<BR>"}},
        {"company details; the subject keeps the address's line breaks",
         [](MergeValues&) {},
         {"<Company Name> <Company Address>", "<Company Name> (<Trading Name>) ABN <ABN/PWN><BR><Company Address>"
                                              "Ph <Phone No> Fax <Fax No> <Tax Year>"},
         {"Acme Pty Ltd 1 High St" + std::string(29, ' ') + "\r\nParramatta" + std::string(10, ' ') + "\r\nNSW  2150\r\n",
          "Dear Mr Smith<BR>Acme Pty Ltd (Acme Tools) ABN 53 004 085 616<BR>" + address +
              "<BR>Ph 02 9999 0000 Fax 02 9999 0001 2025 / 2026"}},
        {"tokens match with their case only", [](MergeValues&) {}, {"<first name>", "<SURNAME>"},
         {"<first name>", "Dear Mr Smith<BR><SURNAME>"}},
        {"a blank source gives nothing", [](MergeValues& v) { v.fax = "   "; }, {"[<Fax No>]", ""}, {"[]", "Dear Mr Smith<BR>"}},
        // Values are text, not markup, in the body; the subject is plain text and keeps them.
        {"values are escaped in the body only",
         [](MergeValues& v) { v.surname = "O'Brien & <Sons> \"Pty\""; v.title = ""; },
         {"<Surname>", "<b>Hello</b>"},
         {"O'Brien & <Sons> \"Pty\"", "Dear  O&#39;Brien &amp; &lt;Sons&gt; &quot;Pty&quot;<BR><b>Hello</b>"}},
        {"the greeting's tokens are merged", [](MergeValues& v) { v.greeting = "Hi <First Name>,"; v.salutation = ""; },
         {"<To> from <Company Name>", "x"}, {"Hi John, from Acme Pty Ltd", "Hi John, <BR>x"}},
        {"the greeting's tokens are merged once",
         [](MergeValues& v) { v.greeting = "Hi <First Name> <To>"; v.firstName = "<Surname>"; v.salutation = ""; },
         {"<To>", ""}, {"Hi <Surname> <To>", "Hi &lt;Surname&gt; <To> <BR>"}},
        // A value that holds a token is put in as it stands and not merged again.
        {"a value holding its own token ends",
         [](MergeValues& v) { v.greeting = "<To>"; v.firstName = "<First Name><Surname>"; v.salutation = "First Name"; },
         {"<To><First Name>", "<Salutation>"},
         {"<To><First Name><Surname>", "<To> &lt;First Name&gt;&lt;Surname&gt;<BR>&lt;First Name&gt;&lt;Surname&gt;"}},
    };
    // Each case starts from a fresh copy of the baseline, so no case's adjustments carry into the
    // next.
    for (const auto& c : cases) {
        MergeValues v = smith();
        c.adjust(v);
        // The subject and the body are compared separately, so a failure shows which of the two
        // differs.
        const MergedMail m = mergeMail(c.in, v);
        EXPECT_EQ(m.subject, c.out.subject) << c.name;
        EXPECT_EQ(m.htmlBody, c.out.htmlBody) << c.name;
    }
}

TEST(MailMerge, AddressBlockLeavesOutABlankSecondStreet)
{
    // A street pads to 38 characters ("1 High St" is 9 plus 29, "Level 2" is 7 plus 31) and the
    // city to 20 (10 plus 10). The last line is the state, two blanks and the postcode, printed as
    // 800 with no leading zero.
    EXPECT_EQ(companyAddressBlock("1 High St", "Level 2", "Parramatta", "NSW", 800),
              "1 High St" + std::string(29, ' ') + "\r\nLevel 2" + std::string(31, ' ') + "\r\nParramatta" +
                  std::string(10, ' ') + "\r\nNSW  800\r\n");
    // With both streets blank, only the city line (6 plus 14 blanks) and the state line remain.
    EXPECT_EQ(companyAddressBlock("", "", "Darwin", "NT", 800), "Darwin" + std::string(14, ' ') + "\r\nNT  800\r\n");
}

TEST(MailMerge, LongTextsAreCutAtTheirWidths)
{
    MergeValues v = smith();
    v.salutation = "";
    v.greeting = "";
    // At 300 characters, the surname alone is longer than the 255-character subject.
    v.surname = std::string(300, 'S');
    // The subject holds the surname twice (600 characters) and is cut to 255. In the body, 1000
    // 'b's come before the surname so that the 1024 cut lands inside it, and the trailing 'é'
    // never appears.
    const MergedMail m = mergeMail({"<Surname><Surname>", std::string(1000, 'b') + "<Surname>é"}, v);
    EXPECT_EQ(m.subject, std::string(255, 'S'));
    // "<BR>" (after the blank greeting line's blank is dropped) + 1000 + 20: the 1024 cut
    // falls before the blank is removed.
    EXPECT_EQ(m.htmlBody, "<BR>" + std::string(1000, 'b') + std::string(19, 'S'));
    // A cut never splits a character.
    v.surname = std::string(1023, 'x');
    // 'é' takes two bytes in UTF-8, so 1023 plus 2 passes 1024. The cut drops the whole character
    // rather than keeping its first byte.
    EXPECT_EQ(mergeText("<Surname>é", v, false), std::string(1023, 'x'));
}

} // namespace
} // namespace kvt

// The two layouts of the individual non-business payment summary, in thousandths of an inch on
// A4. Every field reads its record buffer or the form's texts when the band prints.
#include "reports/IndividualNonBusinessForm.h"

#include "data/Files.h"
#include "data/Queues.h"
#include "reports/FormBuilder.h"

namespace kvt {
namespace {

using namespace forms;

// The web site goes into every notice box; the privacy address goes into the payer's privacy line.
const char* const kWebSite = "ato.gov.au";
const char* const kPrivacySite = "ato.gov.au/privacy";

// The payee's name and address (in the window of the envelope on the window form), in the
// caller's group; a blank street line closes up.
void payeeAddress(Builder& b, const InbFormTexts& t, const std::string& suffix, int x, int y)
{
    // The suffix keeps control names apart between the forms: ":2" on the window form, nothing on
    // the security form.
    b.field("?FULLNAME" + suffix, x, y, 3600, "@s50", bound(t.fullName));
    b.streetLine("?EMP:STREET1" + suffix, x, y + 200, 3600, bound(EMP.STREET1));
    b.streetLine("?EMP:STREET2" + suffix, x, y + 400, 3600, bound(EMP.STREET2));
    b.field("?EMP:CITY" + suffix, x, y + 600, 1900, "@s20", bound(EMP.CITY));
    b.field("?EMP:STATE" + suffix, x + 1950, y + 600, 400, "@s3", bound(EMP.STATE));
    // The postcode is a number, turned into text each time the band prints.
    b.field("?EMP:PC" + suffix, x + 2400, y + 600, 500, "@n04B", [] { return std::to_string(EMP.PC); });
}

// The boxes beside a notice: the web site, and the phone line with its hours in two lines.
void noticeBoxes(Builder& b, int x, int y, int width, const char* hours1, const char* hours2)
{
    // Offsets are from x and y: a 300-high web-site box, then the phone box 400 below it, 620
    // high, with the two hours lines at +640 and +810.
    b.box(x, y, width, 300);
    b.text(x + 100, y + 60, 600, "visit");
    b.text(x + 600, y + 60, width - 700, kWebSite, kBold);
    b.box(x, y + 400, width, 620);
    b.text(x + 100, y + 460, 600, "phone");
    b.text(x + 700, y + 460, 900, "13 28 61", kBold);
    b.text(x + 100, y + 640, width - 200, hours1);
    b.text(x + 100, y + 810, width - 200, hours2);
}

// The amounts group: left and right blocks, each amount after a bold "$".
void amounts(Builder& b, int y, bool notesBesideAllowances)
{
    // Each "$" takes 100 wide and the amount is right-aligned in the next 1300, so every amount in
    // a column ends at x + 1400.
    auto amount = [&](const char* name, int x, int row, const auto& field) {
        b.text(x, row, 100, "$", kBold);
        b.field(name, x + 100, row, 1300, "@s20", bound(field), kNormal, Align::Right);
    };
    // The steps are 320, 320, 380, 380 and 380. The wider steps leave room for the two-line small
    // captions, whose second line sits 140 below the row.
    const int rows[] = {y + 180, y + 500, y + 820, y + 1200, y + 1580, y + 1960};
    b.text(400, rows[0], 1800, "Gross Payments");
    amount("?QD:GROSS", 2300, rows[0], QD.GROSS);
    b.text(3800, rows[0], 400, "Type");
    b.field("?QD:WORKINGHOLIDAYTYPE", 4200, rows[0], 200, "@s1", bound(QD.WORKINGHOLIDAYTYPE));
    b.text(400, rows[1], 1800, "CDEP Payments");
    amount("?QD:CDEP", 2300, rows[1], QD.CDEP);
    b.text(400, rows[2], 1850, "Reportable employer", kSmallBold);
    b.text(400, rows[2] + 140, 1850, "superannuation contributions", kSmallBold);
    amount("?QD:RESC", 2300, rows[2], QD.RESC);
    b.text(400, rows[3], 1850, "Reportable fringe benefits amount", kSmallBold);
    b.text(400, rows[3] + 140, 1850, "FBT year 1 April to 31 March", kSmallBold);
    amount("?QD:FBT", 2300, rows[3], QD.FBT);
    b.text(400, rows[4], 2000, "Is the employer exempt from FBT", kSmallBold);
    b.text(400, rows[4] + 140, 2000, "under section 57A of the FBTAA 1986?", kSmallBold);
    b.text(2650, rows[4], 250, "No");
    b.field("?QD:FBTEXEMPTNO", 2950, rows[4], 200, "@s1", bound(QD.FBTEXEMPTNO));
    b.text(3250, rows[4], 300, "Yes");
    b.field("?QD:FBTEXEMPTYES", 3600, rows[4], 200, "@s1", bound(QD.FBTEXEMPTYES));
    b.text(400, rows[5], 1800, "Total allowances");
    amount("?QD:ALLOWANCES", 2300, rows[5], QD.ALLOWANCES);

    // The heading stands 180 above rows[0], so lump sum A lines up with gross payments.
    b.text(4600, y, 2000, "Lump sum payments", kSmallBold);
    const char* lumpSums[] = {"A  $", "B  $", "D  $", "E  $"};
    const char* names[] = {"?QD:LUMPSUMA", "?QD:LUMPSUMB", "?QD:LUMPSUMD", "?QD:LUMPSUME"};
    const std::function<std::string()> fields[] = {bound(QD.LUMPSUMA), bound(QD.LUMPSUMB),
                                                   bound(QD.LUMPSUMD), bound(QD.LUMPSUME)};
    // Lump sums A, B, D and E take rows 0 to 3 of the right block.
    for (int i = 0; i < 4; ++i) {
        b.text(4600, rows[i], 450, lumpSums[i], kBold);
        b.field(names[i], 5050, rows[i], 1300, "@s20", fields[i], kNormal, Align::Right);
    }
    b.text(6500, rows[0], 400, "Type");
    b.field("?QD:TERMINATIONTYPE", 6900, rows[0], 200, "@s1", bound(QD.TERMINATIONTYPE));
    // Only the window form passes true; the security form has no note beside allowances.
    if (notesBesideAllowances) {
        b.text(4000, rows[5] - 60, 3900, "Total allowances are not included in Gross payments above.", kSmallBold);
        b.text(4000, rows[5] + 80, 3900, "This amount needs to be shown separately in your tax return.", kSmallBold);
    }
}

// Item lines: odd ones on the left, even ones on the right of the same row.
void itemLines(Builder& b, const InbFormTexts& t, int y, int rows, int rowHeight)
{
    for (int line = 1; line <= 2 * rows; ++line) {
        const int row = (line - 1) / 2;
        const int x = line % 2 == 1 ? 400 : 4600;
        // items.at throws when there are fewer than 2 × rows items, so printPages sizes items to 2
        // × inbRowsPerPage before each page prints. The lambda keeps t by reference and line by
        // value.
        b.field("?XX_" + std::to_string(line), x, y + row * rowHeight, 3300, "@s50",
                [&t, line] { return t.items.at(static_cast<std::size_t>(line - 1)); });
    }
}

// Rule, payer details, privacy lines and signature, from y down.
void payer(Builder& b, const InbFormTexts& t, int y, const std::string& contactPicture)
{
    // Every offset below is from y: the rule, then rows of payer details at +260 and +460, privacy
    // at +660 and signature at +910.
    b.line("?LINE1", 400, y, 7500);
    b.text("?STRING38", 400, y + 60, 2000, "Payer details", kBold);
    b.text("?STRING39", 400, y + 260, 3000, "Payer's ABN or withholding payer number");
    b.field("?DEF:COMPANYABNNO:2", 3400, y + 260, 1900, "@s60", bound(DEF.COMPANYABNNO), kBold);
    b.text("?STRING40", 5400, y + 260, 1100, "Branch number");
    b.field("?DEF:BRANCHNO:2", 6500, y + 260, 500, "@n03", bound(DEF.BRANCHNO));
    b.text("?STRING41", 400, y + 460, 1100, "Payer's name");
    b.field("?DEF:COMPANYNAME:2", 1500, y + 460, 6400, "@s76", bound(DEF.COMPANYNAME));
    b.text("?STRING128", 400, y + 660, 600, "Privacy", kBold);
    b.text("?STRING129", 1000, y + 660, 2900, "- For information about your privacy, go to ");
    b.text("?STRING130", 3900, y + 660, 2000, kPrivacySite, kBold);
    // The signature group starts at +900 and holds the contact name and today's date.
    b.group("?GROUPSIGNATURE", 400, y + 900, 7500, 200);
    b.text(400, y + 910, 2200, "Signature of authorised person");
    // The window form gives the contact name 76 characters and the security form 30.
    b.field("?DEF:CONTACT_NAME", 2600, y + 910, 3300, contactPicture, bound(DEF.CONTACT_NAME));
    b.text(6000, y + 910, 400, "Date");
    b.field("?TODAY", 6400, y + 910, 1100, "@s10", bound(t.today));
    b.endGroup();
}

// The boxes below a notice reach as far right as its widest line, the amended notice's.
constexpr int kNoticeBoxWidth = 3700;

// Both notice groups share the rectangle at 4000, 1250 (3900 by 2300), and showAmended shows
// exactly one of them. Its band is 11500 high, ending below the payer block that starts at 10250.
Layout windowForm(const InbFormTexts& t)
{
    Layout layout = Layout::a4();
    layout.addBand("detail", report::BandKind::Detail, 11500);
    Builder b(layout);
    // Hidden unless the summary is amended.
    b.group("?GROUPTHISISAN", 400, 250, 5000, 230);
    b.text("?STRING17", 400, 250, 5000, "This is an amended payment summary", kLargeBold);
    b.endGroup();
    b.text("?STRING1", 400, 550, 7000, "PAYG payment summary - individual non-business", kLargeBold);
    b.field("?LOC:HEADINGDATETEXT", 400, 850, 7000, "@s99", bound(t.headingDate), kBold);
    b.text("?S_BLAH1", 400, 1250, 2000, "Payee details", kBold);
    b.group("?GROUPADDRESS", 400, 1450, 3600, 800);
    payeeAddress(b, t, ":2", 400, 1450);
    b.endGroup();

    b.group("?GROUPAMENDEDNOTICE", 4000, 1250, 3900, 2300);
    b.text(4000, 1250, 3900, "NOTICE TO PAYEE", kBold);
    // These lines are fixed in the layout, unlike the security form's notice, which reads
    // noticeLines.
    const char* amended[] = {"If this payment summary shows an amount in the total ",
                             "tax withheld box, you must lodge a tax return. If you",
                             "have already lodged your tax return, you may need to lodge",
                             "an amendment request. For more information ",
                             "about this payment summary, lodging your tax return or an",
                             "amendment request, you can:"};
    // At a pitch of 170, six lines run from 1450 to 2300, clear of the boxes at 2560.
    for (int i = 0; i < 6; ++i)
        b.text(4000, 1450 + i * 170, 3900, amended[i]);
    noticeBoxes(b, 4200, 2560, kNoticeBoxWidth, "between 8:00am and 6:00pm, ", "Monday to Friday.");
    b.endGroup();

    b.group("?GROUPNOTICE2PAYEE", 4000, 1250, 3900, 2300);
    b.text(4000, 1250, 3900, "NOTICE TO PAYEE", kBold);
    const char* ordinary[] = {"If this payment summary shows an amount in the total",
                              "tax withheld box, you must lodge a tax return. If no tax",
                              "was withheld, you may still have to lodge a tax return.",
                              "For more information on whether you have to lodge, or",
                              "about this payment and how it is taxed, you can:"};
    for (int i = 0; i < 5; ++i)
        b.text(4000, 1450 + i * 170, 3900, ordinary[i]);
    // The ordinary notice has five lines, so its boxes stand at the same place with a gap above
    // them.
    noticeBoxes(b, 4200, 2560, kNoticeBoxWidth, "between 8:00am and 6:00pm,", "Monday to Friday.");
    b.endGroup();

    // Each date's heading stands over the date itself, the "to" before the second left aside.
    b.text("?STRING19", 2300, 3650, 1200, "Day/Month/Year", kSmallBold);
    b.text(3700, 3650, 1400, "Day/Month/Year", kSmallBold);
    b.text("?OLD:FROMDATETEXT", 400, 3820, 1800, "Period of payment");
    b.field("?LOC:FROMDATETEXT", 2300, 3820, 1200, "@s99", bound(t.fromDate));
    b.field("?LOC:TODATETEXT", 3500, 3820, 1600, "@s99", bound(t.toDate));
    b.text("?STRING18", 400, 4100, 1800, "Payee's tax file number");
    b.field("?EMP:TAXFILENO:2", 2300, 4100, 1300, "@s14", bound(EMP.TAXFILENO));
    b.group("?GROUP0", 4600, 4100, 1800, 200);
    b.text(4600, 4100, 1800, "TOTAL TAX WITHHELD  $", kBold);
    b.endGroup();
    // The amount stands beside its "$", not at the far margin.
    b.group("?GROUPTOTALTAX", 6400, 4100, 900, 200);
    b.field("?QD:TAX", 6400, 4100, 900, "@s20", bound(QD.TAX), kNormal, Align::Right);
    b.endGroup();

    // The page loop hides this group on every page after the first.
    b.group("?GROUPTOHIDE", 400, 4500, 7500, 2200);
    amounts(b, 4500, true);
    b.endGroup();
    // 17 rows of 190 make 3230, so the item lines run from 6900 to 10130, just above the payer
    // block at 10250.
    b.group("?GROUPVARS1", 400, 6900, 7500, 17 * 190);
    itemLines(b, t, 6900, 17, 190);
    b.endGroup();
    payer(b, t, 10250, "@s76");
    return layout;
}

// The address is at the top, and the amended banner is followed by the year-ending text. The
// heading date and the six notice fields read texts that showAmended switches for each payee.
Layout securityForm(const InbFormTexts& t)
{
    Layout layout = Layout::a4();
    layout.addBand("detail", report::BandKind::Detail, 10100);
    Builder b(layout);
    b.group("?GROUPADDRESS", 400, 300, 3600, 800);
    payeeAddress(b, t, "", 400, 300);
    b.endGroup();
    b.group("?GROUPTHISISAN", 400, 1250, 7500, 230);
    b.text("?STRING17", 400, 1250, 4600, "This is an amended payment summary", kLargeBold);
    b.field("?STRINGYEARENDING30JUNE", 5200, 1250, 2700, "@s99", bound(t.yearEnding), kLargeBold);
    b.endGroup();
    b.text("?STRING1:2", 400, 1550, 7000, "PAYG payment summary - individual non-business", kLargeBold);

    b.group("?GROUPNOTICE2PAYEE", 400, 1950, 7500, 1500);
    // This heading stays blank for an amended summary, because showAmended clears headingDate.
    b.field("?LOC:HEADINGDATETEXT:2", 400, 1950, 7000, "@s99", bound(t.headingDate), kBold);
    b.text("?NOTICE_TO_PAYEE:2", 400, 2200, 3000, "NOTICE TO PAYEE", kBold);
    for (int i = 0; i < 6; ++i)
        b.field("?NTP_L" + std::to_string(i + 1), 400, 2400 + i * 170, 4900, "@s99",
                bound(t.noticeLines[i]));
    // The boxes here are 2400 wide at x 5500, and the hours break at a different point so each
    // line fits.
    noticeBoxes(b, 5500, 2400, 2400, "between 8:00am and ", "6:00pm, Monday to Friday.");
    b.endGroup();

    // The period's words stand apart from its dates, each date under its heading, the "to"
    // before the second left aside.
    b.text("?STRING19", 3300, 3550, 1300, "Day/Month/Year", kSmallBold);
    b.text(4700, 3550, 1400, "Day/Month/Year", kSmallBold);
    b.text("?OLD:FROMDATETEXT:2", 400, 3720, 2800, "Period during which payments were made");
    b.field("?LOC:FROMDATETEXT:2", 3300, 3720, 1100, "@s99", bound(t.fromDate));
    b.field("?LOC:TODATETEXT:2", 4500, 3720, 1600, "@s99", bound(t.toDate));
    // The tax withheld stands in the column of the amounts below it.
    b.group("?GROUP0", 400, 4050, 3400, 200);
    b.text(400, 4050, 1900, "TOTAL TAX WITHHELD  $", kBold);
    b.field("?QD:TAX", 2400, 4050, 1300, "@s30", bound(QD.TAX), kNormal, Align::Right);
    b.endGroup();

    b.group("?GROUPTOHIDE", 400, 4400, 7500, 2200);
    amounts(b, 4400, false);
    b.endGroup();
    // 9 rows of 200 make 1800, from 6700 to 8500, leaving room before the payer group at 8800.
    b.group("?GROUPVARS1", 400, 6700, 7500, 9 * 200);
    itemLines(b, t, 6700, 9, 200);
    b.endGroup();
    b.group("?GROUPPAYERDETAILS", 400, 8800, 7500, 1200);
    payer(b, t, 8800, "@s30");
    b.endGroup();
    return layout;
}

} // namespace

int inbRowsPerPage(InbLayout kind)
{
    // These counts must match the rows passed to itemLines in windowForm and securityForm, because
    // printPages sizes each page's items from them.
    return kind == InbLayout::Window ? 17 : 9;
}

Layout inbLayout(InbLayout kind, const InbFormTexts& texts)
{
    return kind == InbLayout::Window ? windowForm(texts) : securityForm(texts);
}

} // namespace kvt

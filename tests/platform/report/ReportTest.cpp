// Bands, captured pages, paging and the PDF file of the report layer.
#include "platform/report/PagePainter.h"
#include "platform/report/PdfFile.h"
#include "platform/report/Report.h"

#include "tests/platform/report/PdfReader.h"
#include "tests/fixtures/TempDir.h"

#include <memory>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>

namespace kvt::report {
namespace {

using kvt::test::pdfInfo;
using kvt::test::pdfText;

// Builds a Text control at (x, y) with a fixed 4000 by 200 box and a literal text; callers change
// kind, width, height or value afterwards where a test needs something else.
Control text(std::string name, int x, int y, std::string value, FontStyle font = {})
{
    Control c;
    c.name = std::move(name);
    c.kind = ControlKind::Text;
    c.x = x;
    c.y = y;
    c.width = 4000;
    c.height = 200;
    c.text = std::move(value);
    c.font = font;
    return c;
}

// A list with a header and a footer on every page and 3000-unit detail bands: three fit between
// header (1000) and footer (500) on an A4 page of 11693 units.
struct ListReport {
    // Read by the ?NAME field's value function each time a detail band is printed, so a test sets
    // it before each printBand.
    std::string name;
    // Read by the ?AMOUNT field as std::to_string(amount); twoPages adds 1000 to it per row, so it
    // keeps counting across calls on the same ListReport.
    int amount = 0;
    Layout layout = Layout::a4();

    // The value functions capture this, so the layout, and any copy of it, reads the fields of
    // this very object.
    ListReport()
    {
        layout.addBand("header", BandKind::PageHeader, 1000);
        layout.add(text("?TITLE", 500, 300, "Staff list", {"Arial", 14, true, false}));
        // Each detail is 3000 units; with the 1000 header and 500 footer the body holds 10193
        // units, so three details fit (9000) and a fourth (12000) does not.
        layout.addBand("detail", BandKind::Detail, 3000);
        // A Field control takes its text from its value function when the band is printed rather
        // than from a literal text.
        Control name;
        name.name = "?NAME";
        name.kind = ControlKind::Field;
        name.x = 500;
        name.width = 3000;
        name.height = 200;
        name.picture = "@s30";
        name.value = [this] { return this->name; };
        layout.add(name);
        // Controls added up to endGroup belong to the ?AMOUNTS group, so hiding the group by its
        // name hides both the label and the amount.
        layout.beginGroup("?AMOUNTS", 4000, 0, 3000, 600);
        layout.add(text("?LABEL", 4000, 0, "Amount"));
        // Starts from a copy of the name field, so kind, width, height and y carry over; the value
        // function copied with it is replaced below.
        Control value = name;
        value.name = "?AMOUNT";
        value.x = 5000;
        value.picture = "@n$9.2";
        value.value = [this] { return std::to_string(amount); };
        value.align = Align::Right;
        layout.add(value);
        layout.endGroup();
        // Placed at pageHeight - 500 on each page; its PageNumber control gives the page's number
        // as text.
        layout.addBand("footer", BandKind::PageFooter, 500);
        Control page;
        page.name = "?PAGE";
        page.kind = ControlKind::PageNumber;
        page.x = 500;
        page.y = 100;
        page.width = 1000;
        page.height = 200;
        layout.add(page);
    }
};

// Collects every item's text in page order; box and line items add their empty text too.
std::vector<std::string> texts(const Page& page)
{
    std::vector<std::string> out;
    for (const PageItem& item : page.items)
        out.push_back(item.text);
    return out;
}

// A band's items are captured when printBand runs, so later changes to the list's fields, to
// hiding or to a literal text only show in bands printed after them.
TEST(ReportBands, PrintingABandCapturesTheControlsAsTheyAreThen)
{
    ListReport list;
    Report report(list.layout);
    list.name = "Ann";
    list.amount = 12;
    // Prints the header first because this is the page's first band, then Ann's name, the label
    // and 12 as "   $12.00", nine characters wide.
    report.printBand("detail");
    list.name = "Bob";
    // Bob's band holds only his name, since the whole ?AMOUNTS group is hidden.
    report.hide("?AMOUNTS");
    report.printBand("detail");
    // unhide takes the control's number while hide took its name; both reach the same group.
    report.unhide(report.layout().number("?AMOUNTS"));
    // Changes the literal label for bands printed from now on; the first band keeps "Amount".
    report.setText("?LABEL", "Total");
    report.printBand("detail");
    // finish adds the footer with "1" as the page's last item.
    report.finish();

    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_EQ(texts(report.pages()[0]),
              (std::vector<std::string>{"Staff list", "Ann" + std::string(27, ' '), "Amount",
                                        "   $12.00", "Bob" + std::string(27, ' '),
                                        "Bob" + std::string(27, ' '), "Total", "   $12.00", "1"}));
    // Numbers address the same controls as names, in the layout's order.
    EXPECT_EQ(report.layout().number("?name"), 2);
    // Number 4 is ?LABEL: ?TITLE is 1, ?NAME 2 (found even as "?name", so lookup ignores case),
    // the group ?AMOUNTS itself takes 3.
    EXPECT_EQ(report.text(4), "Total");
}

// Seven details at three per page give pages of 3, 3 and 1 details; a band that does not fit
// closes the page with its footer and opens the next with its header.
TEST(ReportBands, BandsThatDoNotFitStartANewPageWithItsHeaderAndFooter)
{
    ListReport list;
    Report report(list.layout);
    for (int i = 1; i <= 7; ++i) {
        list.name = "Payee " + std::to_string(i);
        report.printBand("detail");
    }
    report.finish();
    ASSERT_EQ(report.pageCount(), 3);
    // Every page starts with the header's title and ends with its own page number from the footer.
    for (int p = 0; p < 3; ++p) {
        const auto t = texts(report.pages()[static_cast<std::size_t>(p)]);
        EXPECT_EQ(t.front(), "Staff list");
        EXPECT_EQ(t.back(), std::to_string(p + 1));
    }
    // The first detail of page 2 lies right below the header again.
    const Page& second = report.pages()[1];
    // Item 0 is the header title; item 1 is the first detail's name, seven characters padded with
    // 23 blanks to 30.
    EXPECT_EQ(second.items[1].text, "Payee 4" + std::string(23, ' '));
    // The header is 1000 high and the name control sits at y 0 in its band.
    EXPECT_DOUBLE_EQ(second.items[1].y, 1000);
    // The page number lies at the footer's top (pageHeight - 500) plus the control's y of 100.
    EXPECT_DOUBLE_EQ(second.items.back().y, list.layout.pageHeight() - 500 + 100);
}

// A band is kept on its page when its bottom equals the footer's top: 10 + 4 × 20 = 90 is allowed,
// the fifth detail would end at 110.
TEST(ReportBands, ABandThatEndsExactlyAtTheFooterStaysOnItsPage)
{
    // 10 mm header, 10 mm footer, 20 mm details on a 100 mm page: four details fill the body to
    // the millimetre, the fifth starts a new page.
    for (const auto& [details, pages] : {std::pair{4, 1}, std::pair{5, 2}}) {
        // A millimetre layout with a 100 by 100 page, so the body between header and footer is 80
        // mm.
        Layout layout(Unit::Millimetre, Orientation::Portrait, 100, 100);
        layout.addBand("header", BandKind::PageHeader, 10);
        layout.addBand("detail", BandKind::Detail, 20);
        layout.addBand("footer", BandKind::PageFooter, 10);
        Report report(layout);
        for (int i = 0; i < details; ++i)
            report.printBand("detail");
        report.finish();
        EXPECT_EQ(report.pageCount(), pages) << details << " details";
    }
}

// A wrapped field breaks between words where it can and splits a word only when it is wider than
// the control; each extra line moves later bands down by one control height.
TEST(ReportBands, AWrappingValueGoesOnBelowBetweenWordsAndTheBandGrows)
{
    // One inch of Arial 10 (or its stand-in of the same widths) holds about fourteen characters.
    const struct {
        const char* value;
        std::vector<std::string> lines;
    } cases[] = {
        {"Short", {"Short"}},
        {"Member number missing for fund", {"Member", "number missing", "for fund"}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {"ABCDEFGHIJK", "LMNOPQRSTU", "VWXYZ"}},
    };
    for (const auto& c : cases) {
        std::string value = c.value;
        Layout layout = Layout::a4();
        layout.addBand("detail", BandKind::Detail, 300);
        // Its literal text is empty; as a Field it takes the case's value when printed.
        Control note = text("?NOTE", 500, 50, {});
        note.kind = ControlKind::Field;
        note.width = 1000;
        // Wrapping turns one control into one item per line, each a control's height (200) below
        // the one before.
        note.wrap = true;
        note.value = [&value] { return value; };
        layout.add(note);
        // The unwrapped "beside" control sits at y 50 in each band, so its item marks where a band
        // begins on the page.
        layout.add(text("?AFTER", 2000, 50, "beside"));
        Report report(layout);
        report.printBand("detail");
        report.printBand("detail");
        report.finish();
        // Only the items before the first "beside" are kept: the first band's note lines. lastY
        // ends as the second band's "beside" y; this relies on that y never being 0.
        std::vector<std::string> printed;
        double lastY = 0;
        const Page page = report.pages()[0];
        for (const PageItem& item : page.items) {
            if (item.text == "beside") {
                lastY = item.y;
                continue;
            }
            if (lastY == 0)
                printed.push_back(item.text);
        }
        EXPECT_EQ(printed, c.lines) << c.value;
        // The second band starts below every line of the first.
        EXPECT_DOUBLE_EQ(lastY, 50 + 300 + 200.0 * static_cast<double>(c.lines.size() - 1)) << c.value;
    }
}

// An address block: a blank street line lets the lines of its group below it move up by one line
// each; what lies outside the group, or above the blank line, stays where it is. The next band
// starts where it would have.
TEST(ReportBands, ABlankClosingLineLetsTheLinesOfItsGroupBelowItMoveUp)
{
    // Each case lists the expected y of the first band's five items and of the second band's name.
    const struct {
        const char* what;
        std::string street1, street2;
        std::vector<double> ys;  // name, street 1, street 2, city, beside, next band's name
    } cases[] = {
        {"both street lines", "1 Able Street", "Unit 4", {100, 300, 500, 700, 500, 1300}},
        {"no second street line", "1 Able Street", "", {100, 300, 500, 500, 500, 1300}},
        {"blanks only in the second", "1 Able Street", "   ", {100, 300, 500, 500, 500, 1300}},
        {"no street line at all", "", "", {100, 300, 300, 300, 500, 1300}},
    };
    for (const auto& c : cases) {
        std::string street1 = c.street1, street2 = c.street2;
        Layout layout = Layout::a4();
        layout.addBand("detail", BandKind::Detail, 1200);
        layout.beginGroup("?ADDRESS", 400, 100, 3600, 800);
        layout.add(text("?NAME", 400, 100, "Ann Able"));
        // Each street field reads its string through a pointer, so the value is taken at print
        // time from the case's copy.
        for (auto [name, y, value] : {std::tuple{"?STREET1", 300, &street1}, std::tuple{"?STREET2", 500, &street2}}) {
            Control street = text(name, 400, y, {});
            street.kind = ControlKind::Field;
            street.value = [value] { return *value; };
            // A blank or all-blank close-up field still prints an item at its own place, but every
            // group control below it moves up by that field's height of 200.
            street.closeUp = true;
            layout.add(street);
        }
        layout.add(text("?CITY", 400, 700, "Balmain"));
        layout.endGroup();
        // Outside the group, so it stays at 500 whatever the street lines hold.
        layout.add(text("?BESIDE", 4400, 500, "beside"));
        Report report(layout);
        report.printBand("detail");
        report.printBand("detail");
        report.finish();
        const Page page = report.pages()[0];
        // Takes the first five items' y, then only the next "Ann Able", the second band's name;
        // with no street lines the city moves up twice, 700 to 300, yet the next band still starts
        // at 100 + 1200 = 1300.
        std::vector<double> ys;
        for (const PageItem& item : page.items)
            if (ys.size() < 5 || (ys.size() == 5 && item.text == "Ann Able"))
                ys.push_back(item.y);
        EXPECT_EQ(ys, c.ys) << c.what;
    }
}

// A page is kept compactly and rebuilt when it is read: every item must come back with its
// control's place, size, font, alignment, line width and clipping, at its band's position (a
// wrapped text's lines one below the other), and its text byte for byte, however many controls
// the layout has and however long a text is.
TEST(ReportBands, APageReadBackHoldsEveryItemAsPlaced)
{
    // Builds the expected items independently from the layout and compares them field by field
    // with what the page gives back.
    Layout layout = Layout::a4();
    layout.addBand("top", BandKind::Detail, 250);
    Control box;
    box.name = "?BOX";
    box.kind = ControlKind::Box;
    box.x = 10;
    box.y = 20;
    box.width = 3000;
    box.height = 240;
    box.lineWidth = 7;
    layout.add(box);
    Control note = text("?NOTE", 40, 30, "Member number missing for fund");
    note.width = 1000;
    note.wrap = true;
    layout.add(note);
    layout.addBand("rows", BandKind::Detail, 300);
    // 300 characters followed by non-ASCII letters, to check a long text returns byte for byte.
    std::string longText(300, 'x');
    longText += " Zoë Ångström";
    for (int i = 0; i < 200; ++i) {
        // Varies place, size, family, point size (8.5, 9.5 or 10.5), bold every third and italic
        // every fifth control, so neighbouring items differ in every field.
        Control c = text("?T" + std::to_string(i), i * 3, i % 7, i == 150 ? longText : "t" + std::to_string(i),
                         {i % 2 ? "Arial" : "Courier New", 8.5 + i % 3, i % 3 == 0, i % 5 == 0});
        c.align = i % 3 == 0 ? Align::Right : i % 3 == 1 ? Align::Centre : Align::Left;
        c.clip = i % 4 == 0;
        layout.add(c);
    }
    Control line = box;
    line.name = "?LINE";
    line.kind = ControlKind::Line;
    line.lineWidth = 3;
    layout.add(line);

    Report report(layout);
    // A hidden control leaves no item; a control set to empty text still leaves an item with empty
    // text.
    report.hide("?T7");
    report.setText("?T199", "");
    report.printBand("top");
    report.printBand("rows");
    report.printBand("rows");
    report.finish();

    ASSERT_EQ(report.pageCount(), 1);
    const Page page = report.pages()[0];
    std::vector<PageItem> expected;
    double top = 0;
    double grown = 0;
    for (const char* band : {"top", "rows", "rows"}) {
        // The band's controls are walked in the order the band lists them, which is the order
        // items are expected on the page.
        for (int number : layout.bands()[static_cast<std::size_t>(layout.bandIndex(band))].controls) {
            const Control& c = layout.control(number);
            if (c.name == "?T7")
                continue;
            PageItem item;
            item.kind = c.kind;
            item.x = c.x;
            item.y = top + c.y;
            item.width = c.width;
            item.height = c.height;
            item.font = c.font;
            item.align = c.align;
            item.lineWidth = c.lineWidth;
            item.clip = c.clip;
            // Only Text controls carry text; the box and line items keep an empty one.
            if (c.kind == ControlKind::Text)
                item.text = c.name == "?T199" ? "" : c.text;
            if (!c.wrap) {
                expected.push_back(item);
                continue;
            }
            // A wrapped text: one item per line, each a control's height below the one before.
            const auto lines = wrappedLines(c.text, c.font, c.width, layout.unitsPerInch());
            // Ensures the note really wraps, or the line positions below would not be tested.
            ASSERT_GT(lines.size(), 1u);
            for (std::size_t line = 0; line < lines.size(); ++line) {
                item.y = top + (c.y + static_cast<double>(line) * c.height);
                item.text = lines[line];
                expected.push_back(item);
            }
            // Only the note wraps in its band, so its growth is the band's growth.
            grown = static_cast<double>(lines.size() - 1) * c.height;
        }
        // The next band starts below this one's height plus growth; the two rows bands sit 300
        // apart after the grown top band.
        top += layout.bands()[static_cast<std::size_t>(layout.bandIndex(band))].height + grown;
        grown = 0;
    }
    ASSERT_EQ(page.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const PageItem& got = page.items[i];
        const PageItem& want = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(std::tie(got.x, got.y, got.width, got.height), std::tie(want.x, want.y, want.width, want.height));
        EXPECT_EQ(std::tie(got.font.family, got.font.points, got.font.bold, got.font.italic),
                  std::tie(want.font.family, want.font.points, want.font.bold, want.font.italic));
        EXPECT_EQ(got.align, want.align);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.lineWidth, want.lineWidth);
        EXPECT_EQ(got.clip, want.clip);
    }
}

// A break group's header prints before the first detail and again after its footer whenever
// breakValue changes; finish closes the last group and prints the AfterLast band.
TEST(ReportBands, ABreakGroupPrintsItsFooterAndHeaderWhenItsValueChanges)
{
    std::string department;
    Layout layout = Layout::a4();
    // addBand returns the band's index, used here to set the group's break value.
    const int header = layout.addBand("dept", BandKind::GroupHeader, 300);
    layout.band(header).breakValue = [&] { return department; };
    Control head = text("?DEPT", 0, 0, "");
    head.kind = ControlKind::Field;
    head.value = [&] { return "Dept " + department; };
    layout.add(head);
    layout.addBand("detail", BandKind::Detail, 300);
    layout.add(text("?ROW", 0, 0, "row"));
    // The footer takes the same name as the header, "dept", and so forms one group with it.
    layout.addBand("dept", BandKind::GroupFooter, 300);
    layout.add(text("?END", 0, 0, "end"));
    layout.addBand("last", BandKind::AfterLast, 300);
    layout.add(text("?LAST", 0, 0, "all done"));

    Report report(layout);
    // The third row changes the value from "A" to "B", so "end" and "Dept B" come before it;
    // finish adds the final "end" and "all done".
    for (const char* d : {"A", "A", "B"}) {
        department = d;
        report.printBand("detail");
    }
    report.finish();
    EXPECT_EQ(texts(report.pages()[0]), (std::vector<std::string>{"Dept A", "row", "row", "end",
                                                                   "Dept B", "row", "end", "all done"}));
}

// Each test gets a fresh TempDir; dir_ names a subfolder that is not created, so writing a file
// must make its folders.
class PdfFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder that does not exist yet, in one of the test's own.
        temp_ = std::make_unique<kvt::TempDir>();
        dir_ = temp_->path() / "pdf";
    }
    // Releases the TempDir after each test.
    void TearDown() override { temp_.reset(); }

    // Prints five detail rows, which at three per page make two pages; the amount reaches 5000 on
    // the last row.
    Pages twoPages(ListReport& list)
    {
        Report report(list.layout);
        const char* names[] = {"Zoë Ångström", "Łukasz Øster", "Ana Núñez", "Jean-Loïc", "Ōtaki Ĳssel"};
        for (const char* n : names) {
            list.name = n;
            list.amount += 1000;
            report.printBand("detail");
        }
        report.finish();
        return report.pages();
    }

    std::unique_ptr<kvt::TempDir> temp_;
    std::filesystem::path dir_;
};

TEST_F(PdfFileTest, PagesTextAndDocumentInformationReadBack)
{
    ListReport list;
    const auto pages = twoPages(list);
    const auto file = dir_ / "new folder" / "list.pdf";  // the folder does not exist yet
    // Fields in order: title, subject, creator, producer, author, keywords, then whether to
    // compress.
    const PdfInfo info{"Payroll Report", "Payroll Report INB windows", "INB windows",
                       "Payroll Report INB windows", "", "", false};
    // writePdfFile returns an empty string on success and a non-empty message on failure.
    ASSERT_EQ(writePdfFile(list.layout, pages, file, info), "");

    // pdfInfo gives the document information as a map keyed by the names pdfinfo prints.
    auto entries = pdfInfo(file);
    EXPECT_EQ(entries["Title"], "Payroll Report");
    EXPECT_EQ(entries["Subject"], "Payroll Report INB windows");
    EXPECT_EQ(entries["Creator"], "INB windows");
    EXPECT_EQ(entries["Producer"], "Payroll Report INB windows");
    EXPECT_EQ(entries["Author"], "");
    EXPECT_EQ(entries["Keywords"], "");
    EXPECT_EQ(entries["Pages"], "2");
    EXPECT_NE(entries["Page size"].find("(A4)"), std::string::npos);

    const std::string text = pdfText(file);
    for (const char* expected : {"Staff list", "Zoë Ångström", "Łukasz Øster", "Ōtaki Ĳssel", "$5,000.00"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    // pdftotext separates pages with a form feed, so one shows a second page.
    EXPECT_NE(text.find('\f'), std::string::npos);  // a second page

    // The stand-in faces are embedded with only the glyphs used (a whole face alone is larger
    // than the file), and nothing is left over for a table of contents.
    const std::string quoted = kvt::test::shellQuote(file.string());
    const std::string fonts = kvt::test::commandOutput("pdffonts " + quoted);
    EXPECT_NE(fonts.find("LiberationSans-Bold "), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find(" no  no "), std::string::npos) << fonts;  // embedded, all of them
    // A size bound in bytes on the whole file.
    EXPECT_LT(std::filesystem::file_size(file), 60000u);
    // qpdf --qdf writes the objects uncompressed to standard output, so names in the document
    // catalog can be searched as text.
    const std::string objects = kvt::test::commandOutput("qpdf --qdf --object-streams=disable " + quoted + " -");
    EXPECT_EQ(objects.find("/Outlines"), std::string::npos);
    EXPECT_EQ(objects.find("/Metadata"), std::string::npos);
}

// A landscape page in millimetres with one text 250 mm from the left edge.
Layout landscapeLayout()
{
    // An A4 landscape page in millimetres is 297 wide and 210 high.
    Layout layout = Layout::a4(Unit::Millimetre, Orientation::Landscape);
    layout.addBand("detail", BandKind::Detail, 20);
    Control wide = text("?WIDE", 250, 10, "far right");
    wide.width = 40;
    wide.height = 6;
    layout.add(wide);
    return layout;
}

TEST_F(PdfFileTest, AMillimetreLayoutPrintsOnALandscapePage)
{
    const Layout layout = landscapeLayout();
    EXPECT_DOUBLE_EQ(layout.pageWidth(), 297);
    Report report(layout);
    report.printBand("detail");
    report.finish();
    const auto file = dir_ / "landscape.pdf";
    ASSERT_EQ(writePdfFile(layout, report.pages(), file, {}), "");
    // In points, A4 landscape is 842 by 595.
    EXPECT_NE(pdfInfo(file)["Page size"].find("842 x 595"), std::string::npos) << pdfInfo(file)["Page size"];
    // 250 mm from the left edge lies beyond the width of an upright page.
    const std::string placed = kvt::test::commandOutput("pdftotext -bbox " + kvt::test::shellQuote(file.string()) + " -");
    const std::size_t word = placed.find("xMin=\"");
    ASSERT_NE(word, std::string::npos) << placed;
    // xMin is in points: 250 mm is 250 / 25.4 × 72 ≈ 708.7; stod reads the number and stops at the
    // closing quote after the six skipped characters.
    EXPECT_NEAR(std::stod(placed.substr(word + 6)), 250 / 25.4 * 72, 2.0) << placed;
}

TEST_F(PdfFileTest, PageContentAndImagesAreCompressedOnlyWhenTheReportAsks)
{
    std::filesystem::create_directories(dir_);
    const auto picture = dir_ / "logo.png";
    // A 32 by 32 gradient, so the image data is not a single repeated value.
    QImage logo(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            logo.setPixel(x, y, qRgb(x * 8, y * 8, 128));
    ASSERT_TRUE(logo.save(QString::fromStdString(picture.string())));
    for (bool compress : {false, true}) {
        ListReport list;
        Control image;
        image.kind = ControlKind::Image;
        image.x = 6000;
        image.width = 500;
        image.height = 500;
        image.text = picture.string();
        // The image goes into an AfterLast band of a copied layout, so it is printed by finish
        // below the single detail.
        Report withLogo = [&] {
            Layout layout = list.layout;
            layout.addBand("logo", BandKind::AfterLast, 600);
            layout.add(image);
            return Report(layout);
        }();
        withLogo.printBand("detail");
        withLogo.finish();
        const auto file = dir_ / (compress ? "packed.pdf" : "plain.pdf");
        // The last PdfInfo field chooses compression for both page content and image data.
        ASSERT_EQ(writePdfFile(withLogo.layout(), withLogo.pages(), file, PdfInfo{"T", "", "", "", "", "", compress}), "");
        const std::string content = kvt::test::firstPageContentDictionary(file);
        // The first page's content stream has a FlateDecode filter only when compression is asked
        // for.
        EXPECT_EQ(content.find("/FlateDecode") != std::string::npos, compress) << content;
        const std::string imageObject = kvt::test::firstImageDictionary(file);
        // Likewise the image dictionary names a filter only when compressed.
        EXPECT_EQ(imageObject.find("/Filter") != std::string::npos, compress) << imageObject;
        EXPECT_NE(pdfText(file).find("Staff list"), std::string::npos);
    }
}

// The characters the ToUnicode maps of a PDF give its glyphs (every code unit of every entry).
std::vector<unsigned> toUnicodeCharacters(const std::filesystem::path& pdf)
{
    // Reads the PDF's objects uncompressed and collects the target code units of every bfchar and
    // bfrange entry of its ToUnicode maps.
    const std::string objects =
        kvt::test::commandOutput("qpdf --qdf --object-streams=disable " + kvt::test::shellQuote(pdf.string()) + " -");
    std::vector<unsigned> out;
    std::size_t at = 0;
    // The next hex string from `at` as its digits; empty at the section's end.
    const auto next = [&](std::size_t end) -> std::string {
        // Returns a bracket as a one-character string so a range's array of targets can be told
        // apart from a single target.
        const std::size_t open = objects.find_first_of("<[]", at);
        if (open == std::string::npos || open >= end)
            return {};
        at = open + 1;
        if (objects[open] != '<')
            return std::string(1, objects[open]);
        const std::size_t close = objects.find('>', at);
        std::string digits = objects.substr(at, close - at);
        at = close + 1;
        return digits;
    };
    // Splits the hex digits into 16-bit code units; step is added to the last unit only, as a
    // bfrange increments its target.
    const auto add = [&](const std::string& digits, unsigned step) {
        for (std::size_t i = 0; i + 4 <= digits.size(); i += 4)
            out.push_back(unsigned(std::stoul(digits.substr(i, 4), nullptr, 16)) + (i + 4 == digits.size() ? step : 0));
    };
    // bfchar sections are read first, then bfrange sections; `at` is reset to each section's
    // start.
    for (const bool ranges : {false, true}) {
        const std::string begin = ranges ? "beginbfrange" : "beginbfchar";
        for (std::size_t section = objects.find(begin); section != std::string::npos;
             section = objects.find(begin, section + 1)) {
            const std::size_t end = objects.find(ranges ? "endbfrange" : "endbfchar", section);
            at = section;
            for (std::string code = next(end); !code.empty(); code = next(end)) {
                if (!ranges) {
                    // A bfchar entry is a source code followed by one target.
                    add(next(end), 0);
                    continue;
                }
                // The range covers source codes from code to the next hex string, inclusive:
                // <0030> <0032> gives 3 glyphs.
                const unsigned count = unsigned(std::stoul(next(end), nullptr, 16) - std::stoul(code, nullptr, 16)) + 1;
                std::string target = next(end);
                if (target != "[") {
                    // A single target counts up per glyph: <0061> over three glyphs adds 0x61,
                    // 0x62 and 0x63.
                    for (unsigned i = 0; i < count; ++i)
                        add(target, i);
                    continue;
                }
                // An array gives one target per glyph, added as written.
                for (target = next(end); target != "]"; target = next(end))
                    add(target, 0);
            }
        }
    }
    return out;
}

TEST_F(PdfFileTest, CopiedTextKeepsItsBlanksAndNoGlyphStandsForAControlCharacter)
{
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        ListReport list;
        Report report(list.layout);
        for (const char* n : {"Olivia Bennett", "Zoë Ångström-Nuñez", "A B C"}) {
            list.name = n;
            report.printBand("detail");
        }
        report.finish();
        const auto file = dir_ / "blanks.pdf";
        ASSERT_EQ(writePdfFile(list.layout, report.pages(), file, PdfInfo{"T", "", "", "", "", "", compress}), "");

        const std::string raw = kvt::test::commandOutput("pdftotext -raw " + kvt::test::shellQuote(file.string()) + " -");
        for (const char* words : {"Staff list", "Olivia Bennett", "Zoë Ångström-Nuñez", "A B C"})
            EXPECT_NE(raw.find(words), std::string::npos) << words << " in\n" << raw;
        // A tab in the raw text would mean a blank was copied as TAB instead of a space.
        EXPECT_EQ(raw.find('\t'), std::string::npos) << raw;

        const std::vector<unsigned> characters = toUnicodeCharacters(file);
        // More than 20 entries, so the check below covers a real map.
        EXPECT_GT(characters.size(), 20u);
        for (const unsigned c : characters)
            EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "U+" << std::hex << c;
    }
}

// Each glyph's text as the mended map gives it, map by map: a glyph that stood for a control
// character (the space glyph stands for TAB as Qt writes it) stands for a blank, one that stood
// for NUL for nothing, and a range whose glyphs are not all clean is told glyph by glyph, each
// with the text of the first counted up by its place in the range.
TEST(ToUnicodeMap, ControlCharactersBecomeBlanksAndNulNothing)
{
    // Wraps an entry body in the CMap's fixed opening and closing text, so expected and mended
    // maps compare as whole strings.
    const auto map = [](const std::string& body) {
        return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n1 begincodespacerange\n<0000> <FFFF>\n"
               "endcodespacerange\n" + body + "\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    };
    const struct {
        const char* what;
        std::string body;
        std::optional<std::string> mended;  // nothing: the map is kept as it is
    } cases[] = {
        {"clean entries", "2 beginbfchar\n<0024> <0041>\n<0005> <00660069>\nendbfchar\n1 beginbfrange\n<0030> <0032> <0061>\nendbfrange",
         std::nullopt},
        {"the space glyph and the missing glyph",
         "3 beginbfchar\n<0000> <0000>\n<0003> <0009>\n<0024> <0041>\nendbfchar",
         "1 beginbfchar\n<0024> <0041>\nendbfchar\n1 beginbfchar\n<0003> <0020>\nendbfchar"},
        {"a range from control characters into printable ones",
         "2 beginbfrange\n<0010> <0013> <001E>\n<0040> <0041> <0061>\nendbfrange",
         "1 beginbfrange\n<0040> <0041> <0061>\nendbfrange\n"
         "4 beginbfchar\n<0010> <0020>\n<0011> <0020>\n<0012> <0020>\n<0013> <0021>\nendbfchar"},
        {"a range with a text for each glyph", "1 beginbfrange\n<0000> <0002> [<0000> <0009> <0041>]\nendbfrange",
         "2 beginbfchar\n<0001> <0020>\n<0002> <0041>\nendbfchar"},
        {"a map this does not read", "1 beginbfchar\n<0003> <0009\nendbfchar", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Returns nothing both when every entry is already clean and when the map cannot be read;
        // otherwise clean entries stay in their section and rewritten ones follow in a new bfchar
        // section.
        const std::optional<std::string> mended = mendedToUnicodeMap(map(c.body));
        ASSERT_EQ(mended.has_value(), c.mended.has_value()) << mended.value_or("");
        if (mended) {
            EXPECT_EQ(*mended, map(*c.mended));
        }
    }
}

TEST_F(PdfFileTest, AFileThatCannotBeWrittenIsReportedAndLeavesWhatWasThere)
{
    ListReport list;
    const auto pages = twoPages(list);
    // A directory stands where the file should go, so writing must fail and leave it as it was.
    std::filesystem::create_directories(dir_ / "taken.pdf");
    EXPECT_NE(writePdfFile(list.layout, pages, dir_ / "taken.pdf", {}), "");
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "taken.pdf"));

    // A folder that cannot be made: its parent is a file.
    std::ofstream(dir_ / "plain") << "kept";
    EXPECT_NE(writePdfFile(list.layout, pages, dir_ / "plain" / "x.pdf", {}), "");
    std::ifstream kept(dir_ / "plain");
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "kept");
    // dir_ holds only taken.pdf and plain, so neither failed write left a file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);  // no leftovers
}

// Each document of a batch comes out as it would alone: its own pages (no more, no fewer), text
// at the same places, page size and orientation, document information and compression.
TEST_F(PdfFileTest, DocumentsPaintedTogetherComeOutEachAsItWouldAlone)
{
    ListReport staff;
    const Pages twoStaffPages = twoPages(staff);
    ListReport other;
    other.name = "Þórunn Ísdal";
    Report one(other.layout);
    one.printBand("detail");
    one.finish();
    const Layout wide = landscapeLayout();
    Report landscape(wide);
    landscape.printBand("detail");
    landscape.finish();

    struct Document {
        const char* name;
        const Layout* layout;
        const Pages* pages;
        PdfInfo info;
    };
    const std::vector<Document> documents = {
        {"staff", &staff.layout, &twoStaffPages, {"Payroll Report", "Staff", "INB windows", "P", "", "", false}},
        {"wide", &wide, &landscape.pages(), {"Wide", "Landscape", "C", "P", "Me", "k", false}},
        {"packed", &other.layout, &one.pages(), {"Packed", "", "", "", "", "", true}},
        {"one", &other.layout, &one.pages(), {"One", "", "", "", "", "", false}},
    };
    // Group sizes 1, 2 and the batch's default group size, so documents are painted alone, in
    // pairs and all together.
    for (const std::size_t groupSize : {std::size_t(1), std::size_t(2), PdfBatch::kGroupSize}) {
        SCOPED_TRACE(groupSize);
        PdfBatch batch(groupSize);
        // add only queues a document; nothing is written until write is called with its index.
        for (const Document& d : documents)
            batch.add(*d.layout, *d.pages, dir_ / "batch" / (std::string(d.name) + ".pdf"), d.info);
        // Written out of their order: the last first.
        for (std::size_t n = documents.size(); n-- > 0;)
            ASSERT_EQ(batch.write(n), "") << documents[n].name;
        // A document already written cannot be written again.
        EXPECT_NE(batch.write(0), "");  // once only

        for (const Document& d : documents) {
            SCOPED_TRACE(d.name);
            const auto alone = dir_ / "alone" / (std::string(d.name) + ".pdf");
            // The same document written alone is the reference for the batch's file.
            ASSERT_EQ(writePdfFile(*d.layout, *d.pages, alone, d.info), "");
            const auto together = dir_ / "batch" / (std::string(d.name) + ".pdf");
            auto expected = pdfInfo(alone), got = pdfInfo(together);
            // File sizes are left out because the batch's fonts may hold more glyphs.
            expected.erase("File size");
            got.erase("File size");
            EXPECT_EQ(got, expected);
            const auto boxes = [](const std::filesystem::path& file) {
                return kvt::test::commandOutput("pdftotext -bbox " + kvt::test::shellQuote(file.string()) + " -");
            };
            EXPECT_EQ(boxes(together), boxes(alone));
            EXPECT_EQ(pdfText(together), pdfText(alone));
            const std::string content = kvt::test::firstPageContentDictionary(together);
            EXPECT_EQ(content.find("/FlateDecode") != std::string::npos, d.info.compress) << content;
            const std::string fonts = kvt::test::commandOutput("pdffonts " + kvt::test::shellQuote(together.string()));
            EXPECT_EQ(fonts.find(" no  no "), std::string::npos) << fonts;
            // The fonts hold a few more glyphs than the document's own, the rest is as small.
            EXPECT_LT(std::filesystem::file_size(together), std::filesystem::file_size(alone) + 20000);
        }
        // Both folders are emptied so the next group size writes and compares from scratch.
        std::filesystem::remove_all(dir_ / "batch");
        std::filesystem::remove_all(dir_ / "alone");
    }
}

TEST_F(PdfFileTest, ABatchWritesOnlyTheDocumentsAskedForAndReportsEachThatCannotBeWritten)
{
    ListReport list;
    const Pages pages = twoPages(list);
    std::filesystem::create_directories(dir_ / "taken.pdf");
    {
        // Four documents are queued, and write is called only for indexes 0, 1 and 2, plus 9,
        // which is out of range.
        PdfBatch batch;
        for (const char* name : {"first.pdf", "taken.pdf", "third.pdf", "never.pdf"})
            batch.add(list.layout, pages, dir_ / name, {});
        EXPECT_EQ(batch.write(0), "");
        // The second target is a directory, so its write fails without stopping the third.
        EXPECT_NE(batch.write(1), "");
        EXPECT_EQ(batch.write(2), "");
        EXPECT_NE(batch.write(9), "");
    }
    EXPECT_NE(pdfText(dir_ / "third.pdf").find("Ōtaki Ĳssel"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "taken.pdf"));
    // A queued document that write was never called for is not written, even when the batch is
    // destroyed.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "never.pdf"));
    // Only first.pdf, taken.pdf and third.pdf remain in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3);  // no leftovers
}

} // namespace
} // namespace kvt::report

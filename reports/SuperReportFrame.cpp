/*
 * Builds the parts both super reports share: text, line and field controls sized from their font,
 * the landscape page header and footer, a grand-total band, and the run settings. A report first
 * takes `superLayout`, then adds its own detail bands, and calls `addSuperTotalBand` last so that
 * the total follows every line. Field values are functions, evaluated by the report rather than
 * when the layout is built, so they read whatever record is current at print time.
 */
#include "reports/SuperReportFrame.h"

#include "data/Files.h"
#include "data/Globals.h"
#include "data/ProgramSettings.h"
#include "platform/dates/Clock.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "reports/FormBuilder.h"

namespace kvt {
namespace {

using report::Align;
using report::BandKind;
using report::Control;
using report::ControlKind;
using report::FontStyle;
using report::Layout;

const FontStyle kNormal{"Verdana", 8, false, false};
const FontStyle kTitle{"Verdana", 12, true, false};
const FontStyle kCompany{"Verdana", 14, true, false};

// Page margins in millimetres; the total's rule runs from `kLeft` across `kRight - kLeft`.
constexpr int kLeft = 8;
constexpr int kRight = 289;

// A text's height in millimetres: its point size and a little leading.
int heightOf(const FontStyle& font)
{
    // Adding 0.99 before truncating rounds up. For example, 8 points is 2.82 mm, times 1.3 gives
    // 3.67, so 4 mm; 12 points gives 6 mm and 14 points gives 7 mm.
    return static_cast<int>(font.points * 25.4 / 72 * 1.3 + 0.99);
}

Control text(std::string name, int x, int y, int width, std::string value, FontStyle font = kNormal,
             Align align = Align::Left)
{
    return forms::textControl(std::move(name), x, y, width, heightOf(font), std::move(value), font, align);
}

Control line(int x, int y, int width)
{
    Control c = forms::shapeControl(ControlKind::Line, {}, x, y, width, 0);
    c.lineWidth = 0;  // the thinnest the device draws
    return c;
}

} // namespace

std::string superDateRange()
{
    return "From : " + formatText("@d8", clip(GLO.STARTDATE.view())) + "    To : " +
           formatText("@d8", clip(GLO.ENDDATE.view()));
}

Control superField(std::string name, int x, int width, std::string picture, std::function<std::string()> value,
                   Align align)
{
    Control c = forms::fieldControl(std::move(name), x, 1, width, heightOf(kNormal), std::move(picture), std::move(value),
                                    kNormal, align);
    // A value wider than its column goes on below rather than being cut at the column's edge.
    c.wrap = true;
    return c;
}

Layout superLayout(const std::string& title, const std::string& dateRange, const std::vector<SuperColumn>& columns)
{
    Layout layout = Layout::a4(report::Unit::Millimetre, report::Orientation::Landscape);

    layout.addBand("header", BandKind::PageHeader, 40);
    // The company name is made as a field so it reads `DEF` when printed; it is then moved to y 8
    // in the 14-point bold font, and its height is reset to match.
    Control company = superField("?DEF:COMPANYNAME", kLeft, 200, "@s76", [] { return DEF.COMPANYNAME.str(); });
    company.y = 8;
    company.font = kCompany;
    company.height = heightOf(kCompany);
    layout.add(std::move(company));
    layout.add(text("?STRING1", kLeft, 16, 120, title, kTitle));
    layout.add(text("?STRING3", kLeft, 23, 22, "Date Range :"));
    layout.add(text("?LOC:DATERANGE", kLeft + 22, 23, 120, dateRange));
    // Heading controls are named ?STRING18, ?STRING19 and so on in column order, after the fixed
    // ?STRING1 and ?STRING3.
    int number = 18;
    for (const SuperColumn& column : columns) {
        layout.add(text("?STRING" + std::to_string(number++), column.x, 31, column.width, column.heading));
        // A double rule under each heading.
        layout.add(line(column.x, 36, column.width - 2));
        // The second rule sits one millimetre below the first; both stop two millimetres short of
        // the column's width.
        layout.add(line(column.x, 37, column.width - 2));
    }

    layout.addBand("footer", BandKind::PageFooter, 14);
    const int stampWidth = 30;
    // The page number is placed after the "Page" label, ten millimetres in from the margin.
    Control page = forms::shapeControl(ControlKind::PageNumber, "?PAGECOUNT", kLeft + 10, 4, 30, heightOf(kNormal));
    page.font = kNormal;
    layout.add(text({}, kLeft, 4, 12, "Page"));
    layout.add(std::move(page));
    layout.add(text({}, 180, 4, 22, "Report Date:"));
    // The date and time are formatted into plain text here rather than passed as functions, so
    // every page of a run shows the same moment.
    layout.add(text("?REPORTDATESTAMP", 202, 4, stampWidth, formatText("@d17", std::to_string(dates::today()))));
    layout.add(text({}, 236, 4, 22, "Report Time:"));
    layout.add(
        text("?REPORTTIMESTAMP", 258, 4, stampWidth, formatText("@t7", std::to_string(dates::timeOfDay()))));
    return layout;
}

void addSuperTotalBand(Layout& layout, const Decimal& total, int right)
{
    layout.addBand("?GT", BandKind::AfterLast, 14);
    layout.add(line(kLeft, 2, kRight - kLeft));
    // The label ends where the sum begins. For example, with `right` 257 the label spans 167 to
    // 197 and the sum 197 to 257, right-aligned under the amounts.
    layout.add(text({}, right - 90, 5, 30, "Total :", kTitle));
    // `total` is captured by reference: the caller's Decimal must outlive the report, and it is
    // read when this band prints, after every line has been added.
    Control sum = superField("?LOC:GRANDTOTAL", right - 60, 60, "@n$19.2", [&total] { return total.toString(); },
                             Align::Right);
    sum.y = 5;
    sum.font = kTitle;
    sum.height = heightOf(kTitle);
    layout.add(std::move(sum));
}

report::RunSettings superRunSettings(const std::string& procedure)
{
    report::RunSettings settings;
    settings.procedure = procedure;
    settings.pdf = {"Velmora Report", "Super Link", "Super Link", "Super Link", "", "", true};
    // The run does not write straight to a PDF file.
    settings.toPdf = false;
    // The preview opens maximised and keeps its settings in `ProgramSettings`.
    settings.previewMaximised = true;
    settings.previewSettings = &ProgramSettings;
    return settings;
}

} // namespace kvt

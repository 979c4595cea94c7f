#pragma once
// What the two super reports share: an A4 landscape page in millimetres, Verdana 8, a page
// header with the company name, the report's title, the date range and underlined column
// headings, a footer with the page number and the stamps of when the report was made, and a
// total band that shows the sum of the printed lines.
#include <string>
#include <vector>

#include "platform/decimal/Decimal.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportRun.h"

namespace kvt {

struct SuperColumn {
    std::string heading;
    int x = 0;
    int width = 0;
};

// "From : " and the job's start date, "    To : " and its end date, both as " 1 JUL 2025".
std::string superDateRange();

// The header band "header" (page header) with these headings, under the company name of the
// `Preferences` buffer, the title and the date range text; the footer band "footer" with the
// page number and the stamps, which are taken when the layout is made.
report::Layout superLayout(const std::string& title, const std::string& dateRange,
                           const std::vector<SuperColumn>& columns);

// Adds the band "?GT" that follows the last line: a rule, "Total :" and `total` shown as
// n$19.2, bold 12 point, its right edge under the column that ends at `right`.
void addSuperTotalBand(report::Layout& layout, const Decimal& total, int right);

// The settings of both runs: the progress window of `procedure`, always previewed, compressed
// PDF with their own document information.
report::RunSettings superRunSettings(const std::string& procedure);

// A field of the detail band, cut at its edges, in Verdana 8.
report::Control superField(std::string name, int x, int width, std::string picture,
                           std::function<std::string()> value, report::Align align = report::Align::Left);

} // namespace kvt

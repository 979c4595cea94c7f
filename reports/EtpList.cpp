/*
 * Defines the ETP window's 29 columns and the list built from them. Each cell is read from the QD
 * row by field name and passed through shown(), which formats right-aligned cells as money. The
 * constructor hides columns of width 0 and sizes the others from dialog units.
 */
#include "reports/EtpList.h"

#include <optional>
#include <string>

#include "data/Queues.h"
#include "platform/decimal/Decimal.h"
#include "platform/engine/FieldAccess.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "platform/ui/DialogFont.h"

namespace kvt {
namespace {

constexpr Qt::Alignment L = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment C = Qt::AlignHCenter | Qt::AlignVCenter;

// The amount columns hold each amount as plain number text ("12000", "1654.00", "0"); the list
// shows them all in one money format, so their decimal points line up.
std::string shown(const QdColumn& column, const std::string& text)
{
    // Only right-aligned columns are treated as amounts. Text that does not parse as a Decimal,
    // blank included, is shown as it stands.
    const std::string value = clip(leftTrim(text));
    if (column.align != R) return value;
    const std::optional<Decimal> amount = Decimal::parse(value);
    return amount ? clip(leftTrim(formatPicture("@n-14.2", *amount))) : value;
}

QString cellText(const QDRow& row, const QdColumn& column)
{
    // A field name missing from QDRow's layout gives a blank cell.
    const FieldDecl* field = QDRow::layout().field(column.field);
    return QString::fromStdString(shown(column, field ? fieldText(*field, &row) : std::string()));
}

std::vector<QdColumn> shownColumns()
{
    std::vector<QdColumn> columns;
    for (const EtpColumn& c : kEtpColumns) columns.push_back(c.shown);
    return columns;
}

} // namespace

// Thirteen of the 29 have a width and show. A heading does not always match its field name: "Tax
// Free component" reads LUMPSUMD, and "Amended" reads ETP, which Emp_ETP_BuildList sets to "Y".
const EtpColumn kEtpColumns[29] = {
    {"Name", "NAMES", L, 100},
    {"Emp. No", "NO", L, 30},
    {"Payment Type", "PAYMENTTYPE", L, 0},
    {"Status", "STATUS", L, 70},
    {"From", "FROM", L, 55},
    {"To", "TOO", L, 55},
    {"Tax", "TAX", L, 0},
    {"Gross", "GROSS", L, 0},
    {"cdep", "CDEP", L, 0},
    {"Other", "OTHER", L, 0},
    {"fbt", "FBT", L, 0},
    {"Allowances", "ALLOWANCES", L, 0},
    {"Deductions", "DEDUCTIONS", L, 0},
    {"Workplace", "WORKPLACE", L, 0},
    {"RESC", "RESC", L, 0},
    {"Lump Sum A", "LUMPSUMA", L, 0},
    {"Lump Sum B", "LUMPSUMB", L, 0},
    {"Tax Free component", "LUMPSUMD", R, 65},
    {"Lump Sum E", "LUMPSUME", L, 0},
    {"ETP Tax", "ETPTAX", R, 44},
    {"UnTaxed component", "UNTAXEDCOMP", R, 65},
    {"Taxed component", "TAXEDCOMP", R, 65},
    {"Death Benefit", "DEATHBEN", C, 50},
    {"Type of death benefit", "DEATHTYPE", L, 50},
    {"LH", "LH", L, 0},
    {"INB", "INB", L, 0},
    {"VA", "VA", L, 0},
    {"Amended", "ETP", C, 25},
    {"Termination Date", "TERMINATIONDATE", L, 80},
};

EtpList::EtpList(const DialogFont& font, QWidget* parent) : QdList(shownColumns(), cellText, parent)
{
    // Hidden columns keep their place, so column c always matches kEtpColumns[c]; the font
    // converts each width from dialog units.
    for (int c = 0; c < 29; ++c) {
        setColumnHidden(c, kEtpColumns[c].width == 0);
        if (kEtpColumns[c].width > 0) setColumnWidth(c, font.x(kEtpColumns[c].width));
    }
    fit();
}

} // namespace kvt

/*
 * Builds the payment-summary list: a QdList whose 33 columns come from kPaymentSummaryColumns in
 * table order, each cell being the trimmed text of the matching QD field. Column c of the list is
 * entry c of the table, and setColumnWidths depends on that by index. The constructor fixes the
 * columns. setColumnWidths then picks each column's width for the report kind, hides the zero ones
 * and lets fit() widen what stays shown.
 */
#include "reports/PaymentSummaryList.h"

#include <string>

#include "data/Queues.h"
#include "platform/engine/FieldAccess.h"
#include "platform/ui/DialogFont.h"

namespace kvt {
namespace {

constexpr Qt::Alignment L = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment C = Qt::AlignHCenter | Qt::AlignVCenter;

QString cellText(const QDRow& row, const QdColumn& column)
{
    // A column whose field name the QD layout does not know gets an empty cell rather than a
    // failed lookup.
    const FieldDecl* field = QDRow::layout().field(column.field);
    // Amounts come padded to their picture's width; the column aligns them itself.
    return QString::fromStdString(field ? fieldText(*field, &row) : std::string()).trimmed();
}

std::vector<QdColumn> shownColumns()
{
    std::vector<QdColumn> columns;
    // Only the `shown` part of each entry reaches the list, in table order, which keeps list
    // column c paired with table entry c.
    for (const PaymentSummaryColumn& c : kPaymentSummaryColumns) columns.push_back(c.shown);
    return columns;
}

} // namespace

const PaymentSummaryColumn kPaymentSummaryColumns[33] = {
    {"Names", "NAMES", L, 100, -1, -1},
    {"Emp.No.", "NO", L, 30, -1, -1},
    {"Payment Type", "PAYMENTTYPE", L, 100, -1, 0},
    {"Status", "STATUS", L, 43, -1, -1},
    {"From", "FROM", L, 30, 60, -1},
    {"To", "TOO", L, 30, 60, -1},
    {"Tax", "TAX", R, 38, 60, -1},
    {"Gross", "GROSS", R, 38, 60, -1},
    {"CDEP", "CDEP", R, 30, 0, -1},
    {"Other", "OTHER", R, 30, 0, -1},
    {"FBT", "FBT", R, 30, 0, -1},
    {"Allowances", "ALLOWANCES", R, 40, 0, -1},
    {"Deductions", "DEDUCTIONS", R, 40, 0, -1},
    {"Workplace", "WORKPLACE", R, 40, 0, -1},
    {"RESC", "RESC", R, 30, -1, -1},
    {"Lump Sum A", "LUMPSUMA", R, 47, 0, -1},
    {"Lump Sum B", "LUMPSUMB", R, 47, 0, -1},
    {"Lump Sum D", "LUMPSUMD", R, 47, 0, -1},
    {"Lump Sum E", "LUMPSUME", R, 46, 0, -1},
    {"ETPT ax", "ETPTAX", R, 0, 0, -1},
    {"Tax Free Comp", "UNTAXEDCOMP", R, 0, 0, -1},
    {"Tax Comp", "TAXEDCOMP", R, 0, 0, -1},
    {"Death Ben", "DEATHBEN", R, 0, 0, -1},
    {"Death Type", "DEATHTYPE", R, 0, 0, -1},
    {"Amended LH", "LH", C, 0, 40, -1},
    {"Amended", "INB", L, 10, 0, -1},
    {"Amended VA", "VA", C, 0, 40, -1},
    {"ETP", "ETP", C, 0, 0, -1},
    {"Termination Date", "TERMINATIONDATE", C, 0, 0, -1},
    {"tag", "TAG", C, 0, 0, -1},
    {"Email Flag", "EMAILFLAG", C, 0, 0, -1},
    {"Termination Type", "TERMINATIONTYPE", C, 0, 0, -1},
    {"ABN", "ABN", L, 80, 20, -1},
};

PaymentSummaryList::PaymentSummaryList(QWidget* parent) : QdList(shownColumns(), cellText, parent) {}

void PaymentSummaryList::setColumnWidths(bool labourHire, const DialogFont& font)
{
    // "Names" keeps its 100 in both cases, since both overrides are -1. "CDEP" is 30 by default,
    // but 0 under labour hire, so it hides there. "Amended LH" is 0 by default but 40 under labour
    // hire, so it appears only there.
    for (int c = 0; c < 33; ++c) {
        const PaymentSummaryColumn& column = kPaymentSummaryColumns[c];
        const int after = labourHire ? column.labourHireWidth : column.otherWidth;
        // An override of -1 falls back to the defined width, and 0 anywhere hides the column.
        const int width = after >= 0 ? after : column.width;
        setColumnHidden(c, width == 0);
        // Hidden columns get no width, so each keeps whatever width it last had.
        if (width > 0) setColumnWidth(c, font.x(width));
    }
    // Runs after every width is set, so fitting sees the final hidden and shown state.
    fit();
}

} // namespace kvt

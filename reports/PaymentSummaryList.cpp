#include "reports/PaymentSummaryList.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "data/Queues.h"
#include "platform/engine/FieldAccess.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/DialogFont.h"

namespace kvt {

namespace {
constexpr Qt::Alignment L = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment C = Qt::AlignHCenter | Qt::AlignVCenter;

// Windows colour values hold blue in the high byte.
QColor windowsColour(std::int32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
constexpr int kSelectedForeground = Qt::UserRole;
constexpr int kSelectedBackground = Qt::UserRole + 1;

// The name column keeps its own colours when its row is selected.
class NameColours : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != 0 || !(option.state & QStyle::State_Selected)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        painter->fillRect(option.rect, index.data(kSelectedBackground).value<QColor>());
        painter->setPen(index.data(kSelectedForeground).value<QColor>());
        painter->setFont(option.font);
        const QRect text = option.rect.adjusted(3, 0, -3, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }
};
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

namespace {
QString cellText(const QDRow& row, const PaymentSummaryColumn& column)
{
    const FieldDecl* field = QDRow::layout().field(column.field);
    // Amounts come padded to their picture's width; the column aligns them itself.
    return QString::fromStdString(field ? fieldText(*field, &row) : std::string()).trimmed();
}
} // namespace

void PaymentSummaryModel::rowTexts(int row, const std::vector<int>& columns, std::vector<QString>& texts) const
{
    const QDRow r = QD.row(static_cast<std::size_t>(row) + 1);
    for (int c : columns) texts[static_cast<std::size_t>(c)] = cellText(r, kPaymentSummaryColumns[c]);
}

int PaymentSummaryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(QD.records());
}

int PaymentSummaryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 33;
}

QVariant PaymentSummaryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const PaymentSummaryColumn& column = kPaymentSummaryColumns[index.column()];
    const QDRow row = QD.row(static_cast<std::size_t>(index.row()) + 1);
    switch (role) {
    case Qt::DisplayRole: return cellText(row, column);
    case Qt::TextAlignmentRole: return QVariant::fromValue(column.align);
    case Qt::ForegroundRole:
        if (index.column() == 0) return QBrush(windowsColour(row.NAME_NORMALFG));
        return {};
    case Qt::BackgroundRole:
        if (index.column() == 0) return QBrush(windowsColour(row.NAME_NORMALBG));
        return {};
    case kSelectedForeground: return windowsColour(row.NAME_SELECTEDFG);
    case kSelectedBackground: return windowsColour(row.NAME_SELECTEDBG);
    default: return {};
    }
}

QVariant PaymentSummaryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 33) return {};
    return QString::fromLatin1(kPaymentSummaryColumns[section].header);
}

void PaymentSummaryModel::refresh()
{
    beginResetModel();
    endResetModel();
}

PaymentSummaryList::PaymentSummaryList(QWidget* parent) : QTableView(parent), model_(new PaymentSummaryModel(this))
{
    setModel(model_);
    setItemDelegateForColumn(0, new NameColours(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    // Every rebuild of the rows may bring a wider value.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { fit(); });
}

void PaymentSummaryList::setColumnWidths(bool labourHire, const DialogFont& font)
{
    for (int c = 0; c < 33; ++c) {
        const PaymentSummaryColumn& column = kPaymentSummaryColumns[c];
        const int after = labourHire ? column.labourHireWidth : column.otherWidth;
        const int width = after >= 0 ? after : column.width;
        setColumnHidden(c, width == 0);
        if (width > 0) setColumnWidth(c, font.x(width));
    }
    fit();
}

void PaymentSummaryList::fit()
{
    fitColumns(*this, *horizontalHeader(), [this](int row, const std::vector<int>& columns, std::vector<QString>& texts) {
        model_->rowTexts(row, columns, texts);
    });
}

void PaymentSummaryList::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && released_) released_();
}

} // namespace kvt

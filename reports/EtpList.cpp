#include "reports/EtpList.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <optional>
#include <string>

#include "data/Queues.h"
#include "platform/decimal/Decimal.h"
#include "platform/engine/FieldAccess.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/DialogFont.h"

namespace kvt {
namespace {

constexpr Qt::Alignment L = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment C = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int kSelectedForeground = Qt::UserRole;
constexpr int kSelectedBackground = Qt::UserRole + 1;

// Windows colour values hold blue in the high byte.
QColor windowsColour(std::int32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The name column keeps its own colours when its row is selected.
class NameColours : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!(option.state & QStyle::State_Selected)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        painter->fillRect(option.rect, index.data(kSelectedBackground).value<QColor>());
        painter->setPen(index.data(kSelectedForeground).value<QColor>());
        const QRect text = option.rect.adjusted(3, 0, -3, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }
};

// The amount columns hold each amount as plain number text ("12000", "1654.00", "0"); the list
// shows them all in one money format, so their decimal points line up.
std::string shown(const EtpColumn& column, const std::string& text)
{
    const std::string value = clip(leftTrim(text));
    if (column.align != R) return value;
    const std::optional<Decimal> amount = Decimal::parse(value);
    return amount ? clip(leftTrim(formatPicture("@n-14.2", *amount))) : value;
}

QString cellText(const QDRow& row, const EtpColumn& column)
{
    const FieldDecl* field = QDRow::layout().field(column.field);
    return QString::fromStdString(shown(column, field ? fieldText(*field, &row) : std::string()));
}

} // namespace

void EtpModel::rowTexts(int row, const std::vector<int>& columns, std::vector<QString>& texts) const
{
    const QDRow r = QD.row(static_cast<std::size_t>(row) + 1);
    for (int c : columns) texts[static_cast<std::size_t>(c)] = cellText(r, kEtpColumns[c]);
}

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

int EtpModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(QD.records());
}

int EtpModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 29;
}

QVariant EtpModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const EtpColumn& column = kEtpColumns[index.column()];
    const QDRow row = QD.row(static_cast<std::size_t>(index.row()) + 1);
    switch (role) {
    case Qt::DisplayRole: return cellText(row, column);
    case Qt::TextAlignmentRole: return QVariant::fromValue(column.align);
    case Qt::ForegroundRole:
        return index.column() == 0 ? QVariant(QBrush(windowsColour(row.NAME_NORMALFG))) : QVariant();
    case Qt::BackgroundRole:
        return index.column() == 0 ? QVariant(QBrush(windowsColour(row.NAME_NORMALBG))) : QVariant();
    case kSelectedForeground: return windowsColour(row.NAME_SELECTEDFG);
    case kSelectedBackground: return windowsColour(row.NAME_SELECTEDBG);
    default: return {};
    }
}

QVariant EtpModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 29) return {};
    return QString::fromLatin1(kEtpColumns[section].header);
}

void EtpModel::refresh()
{
    beginResetModel();
    endResetModel();
}

EtpList::EtpList(const DialogFont& font, QWidget* parent) : QTableView(parent), model_(new EtpModel(this))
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
    for (int c = 0; c < 29; ++c) {
        setColumnHidden(c, kEtpColumns[c].width == 0);
        if (kEtpColumns[c].width > 0) setColumnWidth(c, font.x(kEtpColumns[c].width));
    }
    // Every rebuild of the rows may bring a wider value.
    const auto fit = [this] {
        fitColumns(*this, *horizontalHeader(), [this](int row, const std::vector<int>& columns, std::vector<QString>& texts) {
            model_->rowTexts(row, columns, texts);
        });
    };
    connect(model_, &QAbstractItemModel::modelReset, this, fit);
    fit();
}

void EtpList::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && released_) released_();
}

} // namespace kvt

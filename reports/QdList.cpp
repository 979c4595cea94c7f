/*
 * Shows the QD rows in a Qt table. QdModel reads QD directly: one model row per QD row, where
 * model row r is QD row r + 1, and it keeps no copy of the data. Cell text comes from the window's
 * QdCellText function. Column 0 carries each row's own normal and selected colours as roles, and
 * the NameColours delegate paints with them. QdList wires the model, the delegate and fit()
 * together, and it reports a right-button release.
 */
#include "reports/QdList.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "data/Queues.h"
#include "platform/ui/ColumnFit.h"

namespace kvt {
namespace {

// Custom roles that carry the selected colours from data() to the delegate.
constexpr int kSelectedForeground = Qt::UserRole;
constexpr int kSelectedBackground = Qt::UserRole + 1;

// Windows colour values hold blue in the high byte.
QColor windowsColour(std::int32_t bgr)
{
    // 0x00FF0000 gives blue 255 with red and green 0.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The name column keeps its own colours when its row is selected.
class NameColours : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Unselected cells use the default painting, with the colours from ForegroundRole and
        // BackgroundRole.
        if (!(option.state & QStyle::State_Selected)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The painter's state is saved and restored so the pen and font set here do not carry over
        // to other cells.
        painter->save();
        painter->fillRect(option.rect, index.data(kSelectedBackground).value<QColor>());
        painter->setPen(index.data(kSelectedForeground).value<QColor>());
        painter->setFont(option.font);
        // The text is inset 3 pixels on each side and cut off with an ellipsis when it does not
        // fit.
        const QRect text = option.rect.adjusted(3, 0, -3, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }
};

} // namespace

QdModel::QdModel(std::vector<QdColumn> columns, QdCellText text, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)), text_(text)
{
}

void QdModel::rowTexts(int row, const std::vector<int>& columns, std::vector<QString>& texts) const
{
    // The texts vector must already reach every index in `columns`, because it is written by
    // column index.
    const QDRow r = QD.row(static_cast<std::size_t>(row) + 1);
    for (int c : columns) texts[static_cast<std::size_t>(c)] = text_(r, columns_[static_cast<std::size_t>(c)]);
}

int QdModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : static_cast<int>(QD.records());
}

int QdModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant QdModel::data(const QModelIndex& index, int role) const
{
    // Guards rows past the current record count, for example if QD shrank before a refresh.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const QdColumn& column = columns_[static_cast<std::size_t>(index.column())];
    const QDRow row = QD.row(static_cast<std::size_t>(index.row()) + 1);
    switch (role) {
    case Qt::DisplayRole: return text_(row, column);
    case Qt::TextAlignmentRole: return QVariant::fromValue(column.align);
    case Qt::ForegroundRole:
        // Only the name column gets row colours; other columns keep the view's defaults.
        return index.column() == 0 ? QVariant(QBrush(windowsColour(row.NAME_NORMALFG))) : QVariant();
    case Qt::BackgroundRole:
        return index.column() == 0 ? QVariant(QBrush(windowsColour(row.NAME_NORMALBG))) : QVariant();
    case kSelectedForeground: return windowsColour(row.NAME_SELECTEDFG);
    case kSelectedBackground: return windowsColour(row.NAME_SELECTEDBG);
    default: return {};
    }
}

QVariant QdModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return QString::fromLatin1(columns_[static_cast<std::size_t>(section)].header);
}

void QdModel::refresh()
{
    // Nothing happens between begin and end: the reset alone makes views re-read counts and cells
    // from QD.
    beginResetModel();
    endResetModel();
}

QdList::QdList(std::vector<QdColumn> columns, QdCellText text, QWidget* parent)
    : QTableView(parent), model_(new QdModel(std::move(columns), text, this))
{
    setModel(model_);
    setItemDelegateForColumn(0, new NameColours(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // Rows are sized to the font's height plus 4 pixels, not to Qt's default.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    // Every rebuild of the rows may bring a wider value.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { fit(); });
}

void QdList::fit()
{
    // fitColumns gets its texts through rowTexts, so each row is read from QD once for all the
    // columns it measures.
    fitColumns(*this, *horizontalHeader(), [this](int row, const std::vector<int>& columns, std::vector<QString>& texts) {
        model_->rowTexts(row, columns, texts);
    });
}

void QdList::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first, so the row under the cursor is current before the handler reads
    // currentIndex.
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && released_) released_();
}

} // namespace kvt

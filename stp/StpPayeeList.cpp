#include "stp/StpPayeeList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

#include "platform/ui/ColumnFit.h"
#include "stp/StpPayeeListModel.h"

namespace kvt {
namespace {

constexpr int kNameColumn = 2;

} // namespace

StpPayeeList::StpPayeeList(QWidget* parent) : QTableView(parent), model_(new StpPayeeListModel(this))
{
    setObjectName("?BROWSE:1");
    setModel(model_);
    setToolTip(QStringLiteral("Browsing the m_STPScreen file"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are never edited, so the list offers no popup menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setColumnHidden(StpPayeeListModel::kErrorCodeColumn, true);
    setColumnHidden(StpPayeeListModel::kPayeeIdColumn, true);
    sizeColumns();
    // Every rebuild of the rows may bring a wider value.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { fitColumns(*this, *horizontalHeader()); });
}

void StpPayeeList::refresh()
{
    const QModelIndex current = currentIndex();
    const std::int32_t payee = current.isValid() ? model_->row(current.row()).PAYEEID : 0;
    const int column = current.isValid() ? current.column() : kNameColumn;
    model_->refresh();
    if (model_->rowCount() == 0)
        return;
    int row = 0;
    for (int i = 0; current.isValid() && i < model_->rowCount(); ++i) {
        if (model_->row(i).PAYEEID == payee) {
            row = i;
            break;
        }
    }
    setCurrentIndex(model_->index(row, column));
}

void StpPayeeList::sizeColumns()
{
    const QFontMetrics fm(font());
    const QFontMetrics headerFm(horizontalHeader()->font());
    const int padding = fm.averageCharWidth() * 2;
    for (int c = 0; c < StpPayeeListModel::kColumns; ++c) {
        const QString header = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        int width = std::max(headerFm.horizontalAdvance(header), fm.horizontalAdvance(StpPayeeListModel::sampleText(c)));
        if (c == 0)
            width = std::max(width, iconSize().isValid() ? iconSize().width() : 16);
        setColumnWidth(c, width + padding);
    }
}

void StpPayeeList::mousePressEvent(QMouseEvent* event)
{
    setLocator({});
    if (event->button() != Qt::RightButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        setCurrentIndex(index);
}

void StpPayeeList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        rowClicked(event->position().toPoint());
    else
        QTableView::mouseReleaseEvent(event);
}

void StpPayeeList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        rowClicked(event->position().toPoint());
}

void StpPayeeList::rowClicked(const QPoint& at)
{
    const QModelIndex current = currentIndex();
    if (!clicked_ || !current.isValid())
        return;
    clicked_(columnAt(at.x()) + 1, model_->row(current.row()).PAYEEID);
}

void StpPayeeList::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        setLocator(locator_.left(locator_.size() - 1));
        return;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() && !(locator_.isEmpty() && typed == " ");
    if (!printable) {
        setLocator({});
        QTableView::keyPressEvent(event);
        return;
    }
    setLocator((locator_ + typed).left(kLocatorWidth));
}

void StpPayeeList::setLocator(const QString& text)
{
    if (text == locator_)
        return;
    locator_ = text;
    if (locatorChanged_)
        locatorChanged_(text);
    if (text.isEmpty())
        return;
    const int row = model_->locate(text.toStdString());
    if (row >= 0) {
        const QModelIndex index = model_->index(row, kNameColumn);
        setCurrentIndex(index);
        scrollTo(index);
    }
}

} // namespace kvt

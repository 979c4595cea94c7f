/*
 * Builds the STP window's payee list on a StpPayeeListModel, with a second table view laid over
 * its left edge so the columns up to the name stay in place when the list scrolls sideways. The
 * two views share the model, the selection model and the vertical scroll position. Layout hooks
 * re-place the overlay whenever the list's size, header or viewport changes, and an event filter
 * sends clicks on the overlay through the list's own handling. Mouse and key handlers turn a left
 * double click or a right release into the row-clicked callback, and typed text into a locator
 * that moves the highlight.
 */
#include "stp/StpPayeeList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

#include "platform/ui/ColumnFit.h"
#include "stp/StpPayeeListModel.h"

namespace kvt {
namespace {

// Columns 0 to 2 (valid icon, final event, name) are the frozen ones: every column up to and
// including this one stays in view.
constexpr int kNameColumn = 2;

} // namespace

// The model is parented to the list, so Qt deletes it with the list.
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
    // Rows are one line of text plus 6 pixels; the overlay copies this height so its rows line up
    // with the list's.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    // Hidden columns stay in the model, so row() can still give the payee id that rowClicked
    // reports.
    setColumnHidden(StpPayeeListModel::kErrorCodeColumn, true);
    setColumnHidden(StpPayeeListModel::kPayeeIdColumn, true);
    // Must come before freezeLeadingColumns, which copies the list's column widths into the
    // overlay when it builds it.
    sizeColumns();
    // Every rebuild of the rows may bring a wider value.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { fitToRows(); });
    freezeLeadingColumns();
}

void StpPayeeList::freezeLeadingColumns()
{
    // A child of the list, drawn over the list's viewport.
    frozen_ = new QTableView(this);
    frozen_->setObjectName("?BROWSE:1:FROZEN");
    frozen_->setModel(model_);
    // Sharing the selection model keeps the same row highlighted in both views.
    frozen_->setSelectionModel(selectionModel());
    // Keyboard focus, and with it the locator, stays on the list.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setSelectionBehavior(QAbstractItemView::SelectRows);
    frozen_->setSelectionMode(QAbstractItemView::SingleSelection);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->setContextMenuPolicy(Qt::PreventContextMenu);
    frozen_->setAlternatingRowColors(true);
    frozen_->setWordWrap(false);
    frozen_->setToolTip(toolTip());
    frozen_->verticalHeader()->hide();
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->horizontalHeader()->setHighlightSections(false);
    // The overlay's own header cannot be resized; its widths follow the list's header through the
    // sectionResized connection below.
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The overlay has no scroll bars of its own; it is scrolled through the list's vertical bar.
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollMode(verticalScrollMode());
    frozen_->setFrameShape(QFrame::NoFrame);
    for (int c = 0; c < StpPayeeListModel::kColumns; ++c) {
        // Only columns up to the name show in the overlay, each as wide as in the list, so they
        // sit exactly over the list's cells.
        frozen_->setColumnHidden(c, c > kNameColumn);
        frozen_->setColumnWidth(c, columnWidth(c));
    }
    // The list's viewport goes beneath the overlay so the overlay paints on top of the scrolled
    // cells.
    viewport()->stackUnder(frozen_);
    // A click on the frozen columns is a click on the list.
    frozen_->viewport()->installEventFilter(this);
    // A width change to a frozen column in the list is copied to the overlay, which is then
    // resized to the new total.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column <= kNameColumn) {
            frozen_->setColumnWidth(column, size);
            placeFrozen();
        }
    });
    // Connected both ways; setValue emits only when the value changes, so the pair settles instead
    // of looping.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(), &QAbstractSlider::setValue);
    placeFrozen();
}

void StpPayeeList::placeFrozen()
{
    // Layout hooks can fire while the constructor is still running, before freezeLeadingColumns
    // has made the overlay.
    if (!frozen_)
        return;
    // The overlay is as wide as the visible frozen columns (widths 30, 50 and 200 give 280 pixels)
    // and tall enough to cover the header as well as the viewport.
    int width = 0;
    for (int c = 0; c <= kNameColumn; ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), width,
                         viewport()->height() + horizontalHeader()->height());
}

void StpPayeeList::resizeEvent(QResizeEvent* event)
{
    // The base class lays out the header and viewport first; the overlay is placed from their new
    // sizes.
    QTableView::resizeEvent(event);
    placeFrozen();
}

void StpPayeeList::updateGeometries()
{
    QTableView::updateGeometries();
    placeFrozen();
}

bool StpPayeeList::eventFilter(QObject* watched, QEvent* event)
{
    // Only the overlay's viewport is handled here; anything else goes to the base class.
    if (!frozen_ || watched != frozen_->viewport())
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        // Both views show the same model, so an index found in the overlay is valid for the list
        // as well.
        const QModelIndex index = frozen_->indexAt(at);
        // Focus moves to the list so the next keys typed reach its locator.
        setFocus(Qt::MouseFocusReason);
        if (event->type() == QEvent::MouseButtonPress) {
            // Same rule as mousePressEvent: any press clears the locator and highlights the row
            // under the mouse, whichever button.
            setLocator({});
            if (index.isValid())
                setCurrentIndex(index);
        } else if ((event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton) ||
                   (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton)) {
            // Same rule as the list's release and double-click handlers: the 1-based column under
            // the mouse.
            rowClicked(frozen_->columnAt(at.x()) + 1);
        }
        // Every press, release and double click on the overlay is consumed, so the overlay never
        // selects or scrolls by itself.
        return true;
    }
    default:
        return QTableView::eventFilter(watched, event);
    }
}

void StpPayeeList::refresh()
{
    // The payee is remembered by PAYEEID, not by row number, because rows can move or vanish when
    // they are read again.
    const QModelIndex current = currentIndex();
    const std::int32_t payee = current.isValid() ? model_->row(current.row()).PAYEEID : 0;
    const int column = current.isValid() ? current.column() : kNameColumn;
    model_->refresh();
    // With no rows, nothing is highlighted.
    if (model_->rowCount() == 0)
        return;
    int row = 0;
    // If the payee is gone, row 0 is used; with nothing highlighted before, the loop is skipped
    // and row 0 is highlighted in the name column.
    for (int i = 0; current.isValid() && i < model_->rowCount(); ++i) {
        if (model_->row(i).PAYEEID == payee) {
            row = i;
            break;
        }
    }
    setCurrentIndex(model_->index(row, column));
}

void StpPayeeList::fitToRows()
{
    // Formatting every amount of a bureau's list would be most of the fit: an amount column
    // already wide enough for its largest amount is not read row by row.
    const std::vector<QString> reach = model_->reach();
    // fitColumns reads each row's texts through rowTexts, one unpack per row, and asks reach for
    // each column; an empty reach means that column is measured row by row.
    fitColumns(
        *this, *horizontalHeader(),
        [this](int row, const std::vector<int>& columns, std::vector<QString>& texts) { model_->rowTexts(row, columns, texts); },
        [&reach](int column) { return reach[std::size_t(column)]; });
}

void StpPayeeList::sizeColumns()
{
    const QFontMetrics fm(font());
    const QFontMetrics headerFm(horizontalHeader()->font());
    // Each column gets two average character widths of room.
    const int padding = fm.averageCharWidth() * 2;
    for (int c = 0; c < StpPayeeListModel::kColumns; ++c) {
        const QString header = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // The wider of the header text in the header's font and the sample text in the list's
        // font; column 0 holds only the icon, so it is at least the icon width, or 16 pixels when
        // no icon size is set.
        int width = std::max(headerFm.horizontalAdvance(header), fm.horizontalAdvance(StpPayeeListModel::sampleText(c)));
        if (c == 0)
            width = std::max(width, iconSize().isValid() ? iconSize().width() : 16);
        setColumnWidth(c, width + padding);
    }
}

void StpPayeeList::mousePressEvent(QMouseEvent* event)
{
    // Any press clears the locator.
    setLocator({});
    if (event->button() != Qt::RightButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    // A right press only moves the highlight; the base class never sees it.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        setCurrentIndex(index);
}

void StpPayeeList::mouseReleaseEvent(QMouseEvent* event)
{
    // The click is reported on release, after the press has already moved the highlight to the
    // row.
    if (event->button() == Qt::RightButton)
        rowClicked(columnAt(event->position().toPoint().x()) + 1);
    else
        QTableView::mouseReleaseEvent(event);
}

void StpPayeeList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double clicks never reach the base class; those of other buttons are dropped.
    if (event->button() == Qt::LeftButton)
        rowClicked(columnAt(event->position().toPoint().x()) + 1);
}

void StpPayeeList::rowClicked(int column)
{
    const QModelIndex current = currentIndex();
    // With no handler or no highlighted row, the click is dropped.
    if (!clicked_ || !current.isValid())
        return;
    clicked_(column, model_->row(current.row()).PAYEEID);
}

void StpPayeeList::keyPressEvent(QKeyEvent* event)
{
    // Key chords with Ctrl, Alt or Meta pass through and leave the locator unchanged.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        // Drops the last letter; on an empty locator the text stays empty, so setLocator does
        // nothing.
        setLocator(locator_.left(locator_.size() - 1));
        return;
    }
    const QString typed = event->text();
    // A space can extend a locator but cannot start one.
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() && !(locator_.isEmpty() && typed == " ");
    if (!printable) {
        setLocator({});
        // Arrows, Enter and other non-printing keys clear the locator and then do their usual
        // work.
        QTableView::keyPressEvent(event);
        return;
    }
    // Capped at kLocatorWidth: a 31st letter is cut off and the first 30 are kept.
    setLocator((locator_ + typed).left(kLocatorWidth));
}

void StpPayeeList::setLocator(const QString& text)
{
    // Unchanged text sends no notification and does not move the highlight.
    if (text == locator_)
        return;
    locator_ = text;
    if (locatorChanged_)
        locatorChanged_(text);
    // Clearing the locator leaves the highlight where it is.
    if (text.isEmpty())
        return;
    const int row = model_->locate(text.toStdString());
    // locate gives -1 when every name sorts before the text; the highlight then stays put.
    if (row >= 0) {
        const QModelIndex index = model_->index(row, kNameColumn);
        setCurrentIndex(index);
        scrollTo(index);
    }
}

} // namespace kvt

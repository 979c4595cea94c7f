#pragma once
// The STP window's payee list (?BROWSE:1): the rows of m_STPScreen in name order, a left
// double click or a right click on a row (reported with the 1-based column under the mouse),
// the columns up to the payee's name kept in view when the list scrolls sideways, and an
// incremental locator: typed letters move to the first payee whose name is not before
// them.
#include <QTableView>

#include <cstdint>
#include <functional>

namespace kvt {

class StpPayeeListModel;

class StpPayeeList : public QTableView {
public:
    static constexpr int kLocatorWidth = 30;

    explicit StpPayeeList(QWidget* parent = nullptr);

    // Called with the column under the mouse and the highlighted payee.
    void onRowClicked(std::function<void(int column, std::int32_t payeeId)> handler) { clicked_ = std::move(handler); }
    // Called whenever the locator text changes.
    void onLocatorChanged(std::function<void(const QString&)> handler) { locatorChanged_ = std::move(handler); }

    // Reads the rows again; the highlighted payee stays highlighted.
    void refresh();
    // Column widths for the list's font: each fits its header and its widest usual value.
    void sizeColumns();
    // Widens the columns for the rows read at the last refresh.
    void fitToRows();
    const QString& locator() const { return locator_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rowClicked(int column);
    void setLocator(const QString& text);
    // The columns up to the payee's name stay in view when the list is scrolled sideways: a view
    // of the same rows lies over them, sharing the selection.
    void freezeLeadingColumns();
    void placeFrozen();

    StpPayeeListModel* model_;
    QTableView* frozen_ = nullptr;
    QString locator_;
    std::function<void(int, std::int32_t)> clicked_;
    std::function<void(const QString&)> locatorChanged_;
};

} // namespace kvt

#pragma once
// A list (?L1) over the rows of `QD`: one row per `QD` row, the columns a window names, the name
// column (the first) in the row's own colours, also when the row is selected. A right-button
// release on a row is reported, after the view has made that row current. The payment-summary
// and ETP windows each give it their own columns and cell texts.
#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <vector>

namespace kvt {

struct QDRow;

struct QdColumn {
    const char* header;
    const char* field;  // the `QD` field it shows
    Qt::Alignment align;
};

// What a column shows of a row.
using QdCellText = QString (*)(const QDRow& row, const QdColumn& column);

class QdModel : public QAbstractTableModel {
public:
    QdModel(std::vector<QdColumn> columns, QdCellText text, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows of `QD` read again.
    void refresh();
    // What the given columns of a row show, the row read once.
    void rowTexts(int row, const std::vector<int>& columns, std::vector<QString>& texts) const;

private:
    std::vector<QdColumn> columns_;
    QdCellText text_;
};

class QdList : public QTableView {
public:
    QdList(std::vector<QdColumn> columns, QdCellText text, QWidget* parent);

    QdModel* rows() const { return model_; }
    void onRightButtonReleased(std::function<void()> handler) { released_ = std::move(handler); }
    // Widens the shown columns to their headings and values.
    void fit();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QdModel* model_;
    std::function<void()> released_;
};

} // namespace kvt

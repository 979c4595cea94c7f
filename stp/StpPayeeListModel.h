#pragma once
// The STP window's payee list: the rows of m_STPScreen in name order (MSTPS:NAME_K), in the
// window's 23 columns. The model holds a copy of the rows read at the last refresh, packed: a
// bureau's list is tens of thousands of rows of mostly blank text.
#include <QAbstractTableModel>
#include <QIcon>

#include <cstdint>
#include <string_view>
#include <vector>

#include "data/Files.h"
#include "data/QueuesStore.h"

namespace kvt {

class StpPayeeListModel : public QAbstractTableModel {
public:
    static constexpr int kColumns = 23;
    // 0-based columns that are given no width: the error code and the payee id.
    static constexpr int kErrorCodeColumn = 17;
    static constexpr int kPayeeIdColumn = 22;

    explicit StpPayeeListModel(QObject* parent = nullptr);

    // Reads the rows again; the table's record buffer is left as it was.
    void refresh();

    // The row as the list holds it: the fields the list shows, and the payee id; the others blank.
    m_STPScreenRecord row(int index) const;
    // What the row shows in each of `columns`, into `texts` (indexed by column): the row is
    // unpacked once for them all.
    void rowTexts(int row, const std::vector<int>& columns, std::vector<QString>& texts) const;
    // For each column, the widest text its rows can show when their values alone tell it (see
    // ColumnReach in platform/ui/ColumnFit.h): for an amount column, its largest amount in whole
    // digits, with the minus sign when any amount is below zero; empty for the other columns.
    std::vector<QString> reach() const;
    // The first row whose name is not before `text` (letter case ignored), as a locator finds
    // it; -1 when there is none.
    int locate(std::string_view text) const;

    // The text a column's widest usual value needs, to size the column.
    static QString sampleText(int column);
    static bool isAmountColumn(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString text(const m_STPScreenRecord& r, int column) const;
    // The row unpacked, kept until another row is asked for or the rows are read again: a view
    // asks for every cell of a row in turn, and for several roles of each.
    const m_STPScreenRecord& unpacked(int index) const;

    static const PackedRows::Plan& plan();

    PackedRows rows_{plan()};
    mutable m_STPScreenRecord unpacked_;
    mutable int unpackedIndex_ = -1;
    QIcon included_;
    QIcon excluded_;
};

} // namespace kvt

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

    m_STPScreenRecord row(int index) const;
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

    static const PackedRows::Plan& plan();

    PackedRows rows_{plan()};
    QIcon included_;
    QIcon excluded_;
};

} // namespace kvt

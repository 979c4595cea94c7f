#pragma once
// The ETP window's list (?L1): one row per `QD` row, 29 columns in `QD` field order (the colours
// aside), the name column in the row's own colours. A right-button release on a row is reported,
// after the view has made that row current.
#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <vector>

namespace kvt {

class DialogFont;

struct EtpColumn {
    const char* header;
    const char* field;  // the `QD` field it shows
    Qt::Alignment align;
    int width;          // dialog units; 0 hides
};

extern const EtpColumn kEtpColumns[29];

class EtpModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void refresh();
    // What the given columns of a row show, the row read once.
    void rowTexts(int row, const std::vector<int>& columns, std::vector<QString>& texts) const;
};

class EtpList : public QTableView {
public:
    EtpList(const DialogFont& font, QWidget* parent = nullptr);

    EtpModel* rows() const { return model_; }
    void onRightButtonReleased(std::function<void()> handler) { released_ = std::move(handler); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    EtpModel* model_;
    std::function<void()> released_;
};

} // namespace kvt

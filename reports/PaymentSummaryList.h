#pragma once
// The payment-summary window's list (?L1): one row per `QD` row, 33 columns in `QD` field order,
// the name column in the row's own colours. A right-button release on a row is reported, after
// the view has made that row current.
#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <string>

namespace kvt {

class DialogFont;

struct PaymentSummaryColumn {
    const char* header;
    const char* field;  // the `QD` field it shows
    Qt::Alignment align;
    int width;          // dialog units as defined; 0 hides
    int labourHireWidth;  // after the set-up under "Payment Summary -Labour Hire-VA"; -1 keeps
    int otherWidth;       // under any other report name; -1 keeps
};

// The 33 columns, in order.
extern const PaymentSummaryColumn kPaymentSummaryColumns[33];

class PaymentSummaryModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows of `QD` read again.
    void refresh();
    // What every column of a row shows, the row read once.
    void rowTexts(int row, const std::vector<int>& columns, std::vector<QString>& texts) const;
};

class PaymentSummaryList : public QTableView {
public:
    explicit PaymentSummaryList(QWidget* parent = nullptr);

    PaymentSummaryModel* rows() const { return model_; }
    void onRightButtonReleased(std::function<void()> handler) { released_ = std::move(handler); }
    // Widths for the report name, in the font's dialog units.
    void setColumnWidths(bool labourHire, const DialogFont& font);
    // Widens the shown columns to their headings and values.
    void fit();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PaymentSummaryModel* model_;
    std::function<void()> released_;
};

} // namespace kvt

#pragma once
// The payment-summary window's list (?L1): 33 columns in `QD` field order, their widths by the
// report name.
#include "reports/QdList.h"

namespace kvt {

class DialogFont;

struct PaymentSummaryColumn {
    QdColumn shown;
    int width;            // dialog units as defined; 0 hides
    int labourHireWidth;  // after the set-up under "Payment Summary -Labour Hire-VA"; -1 keeps
    int otherWidth;       // under any other report name; -1 keeps
};

// The 33 columns, in order.
extern const PaymentSummaryColumn kPaymentSummaryColumns[33];

class PaymentSummaryList : public QdList {
public:
    explicit PaymentSummaryList(QWidget* parent = nullptr);

    // Widths for the report name, in the font's dialog units.
    void setColumnWidths(bool labourHire, const DialogFont& font);
};

} // namespace kvt

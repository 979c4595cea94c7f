#pragma once
// The ETP window's list (?L1): 29 columns in `QD` field order (the colours aside), the amounts in
// one money format.
#include "reports/QdList.h"

namespace kvt {

class DialogFont;

struct EtpColumn {
    QdColumn shown;
    int width;  // dialog units; 0 hides
};

extern const EtpColumn kEtpColumns[29];

class EtpList : public QdList {
public:
    EtpList(const DialogFont& font, QWidget* parent = nullptr);
};

} // namespace kvt

#pragma once
// The payload's "PayrollEvent": the payer's ABN, company and address details from the company
// settings record, and the figures of the event itself.
#include <cstdint>
#include <string>

#include "data/records/Preferences.h"
#include "platform/decimal/Decimal.h"
#include "platform/json/JsonNode.h"

namespace kvt {

struct StpPayrollDetail {
    bool fullFileReplacement = false;
    // An update event reports no totals: "TotalGross" and "TotalPAYG" are left out.
    bool updateEvent = false;
    Decimal totalGross;
    Decimal totalPayg;
    std::string payDate;             // yyyy-mm-dd
    std::int64_t payeeRecordCount = 0;
};

JsonNode FillPayerHeader(const PreferencesRecord& def, const StpPayrollDetail& detail);

} // namespace kvt

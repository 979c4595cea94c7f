#include "figures/PayDateSwap.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "data/Dictionary.h"
#include "platform/engine/Transaction.h"

namespace kvt {
namespace {

std::string engineFailure()
{
    std::string why = errorText();
    if (!fileError().empty()) why += " (" + fileError() + ")";
    return why;
}

PayDateSwap swapPays(bool toDatePaid)
{
    PayDateSwap swap;
    Access.Pays->Open();
    struct Release {
        ~Release() { Access.Pays->Close(); }
    } release;
    if (Access.Pays->OpenOnDemand(kUseWrite) != 0 || !Pays.isOpen()) {
        swap.failure = "The pays could not be opened: " + engineFailure();
        return swap;
    }
    Transaction transaction({&Pays});
    if (transaction.errorCode() != kNoError) {
        swap.failure = "The changes could not be started: " + engineFailure();
        return swap;
    }
    // Rewriting PAY:DATE moves a pay within the key it is read by; visiting the positions taken
    // beforehand reaches every pay exactly once.
    std::vector<std::int64_t> positions;
    if (Pays.setStart(Pays.BY_EMPLOYEE_NO) == kNoError)
        while (Pays.next() == kNoError) positions.push_back(Pays.position());
    for (std::int64_t position : positions) {
        if (Pays.getPosition(position) != kNoError) continue;
        const bool marked = toDatePaid ? PAY.SWITCH == "D" : !PAY.SWITCH.blank();
        if (toDatePaid == marked) continue;
        PAY.SWITCH = toDatePaid ? "D" : "";
        std::swap(PAY.DATE, PAY.DATEPAID);
        if (Pays.put() != kNoError) {
            swap.failure = "The pay with transaction number " + PAY.TRANSACTION.value().toString() + " of employee " +
                           std::to_string(PAY.EMPLOYEE_NO) + " could not be rewritten: " + engineFailure();
            return swap;
        }
        ++swap.paysRewritten;
    }
    if (const EngineError* fault = firstDataFault()) {
        swap.failure = "The pays could not be read (" + fault->file + ": " + describeEngineError(*fault) + ").";
        return swap;
    }
    if (transaction.commit() != kNoError) {
        swap.failure = "The changes could not be saved: " + engineFailure();
        return swap;
    }
    swap.completed = true;
    return swap;
}

} // namespace

PayDateSwap SwitchToDatePaid() { return swapPays(true); }
PayDateSwap SwitchBackFromDatePaid() { return swapPays(false); }

DatePaidScope::DatePaidScope() : in_(SwitchToDatePaid()) {}

DatePaidScope::~DatePaidScope()
{
    if (!restored_) restore();
}

PayDateSwap DatePaidScope::restore()
{
    restored_ = true;
    if (!in_.completed) return {};
    return SwitchBackFromDatePaid();
}

} // namespace kvt

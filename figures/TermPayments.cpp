#include <string>

#include "data/Files.h"
#include "data/Queues.h"
#include "figures/CollectPayFigures.h"
#include "figures/FigureAmounts.h"
#include "figures/FileUse.h"
#include "platform/text/Text.h"

namespace kvt {

int CollectTermPayments()
{
    FileUse use(PayRates);
    // Each line carries the ETP code of its own payee; the buffer read last belongs to whichever
    // employee was collected last, so it is looked up per line and put back afterwards.
    const QPayeesRow lastPayee = QPayees.buffer();
    PayRates.clear();
    PAR.PAYRATE = "Term";
    if (PayRates.set(PayRates.BY_PAYRATE) != kNoError) return 0;
    // The key ignores letter case, so the walk ends where "Term" in any case ends.
    while (PayRates.next() == kNoError && upper(sub(PAR.PAYRATE.view(), 1, 4)) == "TERM") {
        const std::string rate = upper(PAR.PAYRATE.clipped());
        if (rate != "TERM - ETP PRE 1983" && rate != "TERM - ETP POST 1983" && rate != "TERM - ETP POST 1994") continue;
        QTermPayments.clear();
        QTermPayments.NO = figures::amountText(PAR.NO);
        QTermPayments.DATE = figures::digits(PAR.DATE);
        QTermPayments.AMOUNT = figures::amountText(PAR.AMOUNT);
        QPayees.NO = std::int32_t(numberOfText(QTermPayments.NO.view()).toLong());
        QTermPayments.ETPCODE = QPayees.find(QPayees.NO) ? QPayees.CODE_ETP.view() : std::string_view();
        QTermPayments.TRANSACTION = std::int32_t(PAR.TRANSACTION.value().toLong());
        QTermPayments.add();
    }
    QPayees.buffer() = lastPayee;
    return 0;
}

std::string EtpCodeFor(std::string_view reason, std::string_view beneficiary, std::string_view etpType)
{
    reason = rtrimBlanks(reason);
    beneficiary = rtrimBlanks(beneficiary);
    std::string code;
    if (reason == "Death") {
        if (beneficiary == "Trustee") code = "T";
        else if (beneficiary == "Dependant") code = "D";
        else if (beneficiary == "Non Dependant") code = "N";
    } else {
        const std::string_view kind = etpType.substr(0, 7);
        if (kind == "ETP Exc") code = "R";
        else if (kind == "ETP Inc") code = "O";
    }
    if (!code.empty()) return code;
    struct ReasonCode { std::string_view reason; const char* code; };
    static constexpr ReasonCode kByReason[] = {
        {"Compensation-Legal", "R"}, {"Dismissal", "O"},  {"Early Retirement", "R"}, {"Employee Left", "O"},
        {"Invalidity", "R"},         {"Redundancy", "R"}, {"Retirement", "O"},       {"Voluntary Redundancy", "O"}};
    if (reason.empty()) return code;
    for (const ReasonCode& r : kByReason)
        if (reason == r.reason) return r.code;
    return code;
}

} // namespace kvt

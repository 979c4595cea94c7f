#include "figures/CollectPayFigures.h"

#include <limits>
#include <memory>
#include <unordered_set>

#include "data/Dictionary.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "figures/FileUse.h"
#include "figures/StpValues.h"
#include "platform/engine/FieldAccess.h"
#include "platform/engine/Transaction.h"
#include "platform/text/Text.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"

namespace kvt {

namespace {

void emptyCollectionQueues()
{
    QEmployees.free();
    QPayGross.free();
    QAllowances.free();
    QTermPayments.free();
    QFbt.free();
    QTAx.free();
    Qcdep.free();
    QOther.free();
    QDeductions.free();
    QWorkplace.free();
    QLumpSum.free();
    QTerminated.free();
}

void loadAllowanceTypes()
{
    if (QAllowanceTypes.records() > 0) return;
    FileUse use(AllNames);
    if (AllNames.setStart(AllNames.BY_NAME) != kNoError) return;
    while (AllNames.next() == kNoError) {
        QAllowanceTypes.clear();
        QAllowanceTypes.NAME = ALN.NAME;
        QAllowanceTypes.STPTYPE = ALN.STPTYPE;
        QAllowanceTypes.EXPAYROLLTAX = ALN.EXPAYROLLTAX;
        QAllowanceTypes.PLACEINGCGROSS = ALN.PLACEINGCGROSS;
        QAllowanceTypes.THRESHOLD = ALN.THRESHOLD;
        QAllowanceTypes.APPLYTHRESHOLDTOPAYMENTSUMMARIES = ALN.APPLYTHRESHOLDTOPAYMENTSUMMARIES;
        QAllowanceTypes.BASEDON = ALN.BASEVALUE;
        QAllowanceTypes.add();
    }
}

void loadDeductionTypes()
{
    if (QDeductionTypes.records() == 0) {
        FileUse use(DedNames);
        if (DedNames.setStart(DedNames.BY_NAME) == kNoError) {
            while (DedNames.next() == kNoError) {
                QDeductionTypes.clear();
                QDeductionTypes.NAME = DED.NAME;
                QDeductionTypes.OMITFROMGC = DED.OMITFROMGC;
                QDeductionTypes.add();
            }
        }
    }
    QDeductionTypes.sort(QDeductionTypes.NAME);
}

void collectAllEmployees(const CollectionScope& scope)
{
    const FieldsOnly only = CollectedEmployeeFields();
    if (Employee.setStart(Employee.BY_NO) != kNoError) return;
    while (Employee.next() == kNoError) CollectEmployeeFigures(scope);
    FormatPayeeAmounts();
}

void collectRunEmployees(std::int32_t runNo, CollectionScope& scope)
{
    StpPayRunParent.clear();
    PRUNP.RUNNO = runNo;
    if (StpPayRunParent.get(StpPayRunParent.PRIMARY_K) == kNoError) {
        scope.from = FinancialYearDate("S", PRUNP.DATERUN);
        scope.to = FinancialYearDate("E", PRUNP.DATERUN);
    }
    StpPayRun.clear();
    PRUN.RUNNO = runNo;
    PRUN.PAYTRANSACTIONNO = std::numeric_limits<std::int32_t>::min();
    if (StpPayRun.set(StpPayRun.RUN_TRAN_K) != kNoError) return;
    std::unordered_set<std::int32_t> collected;
    const FieldsOnly only = CollectedEmployeeFields();
    while (StpPayRun.next() == kNoError && PRUN.RUNNO == runNo) {
        if (!collected.insert(PRUN.EMPNO).second) continue;
        Employee.clear();
        EMP.NO = PRUN.EMPNO;
        if (Employee.get(Employee.BY_NO) != kNoError) {
            // A record that is there but cannot be read is the job's data fault, told once by
            // the job; only a missing employee gets the runtime's own message.
            if (firstDataFault()) return;
            noteRunFailure();
            ui().message(Employee.errorText());
            continue;
        }
        CollectEmployeeFigures(scope);
    }
}

} // namespace

int CollectPayFigures(std::string_view mode, std::int32_t runNo, std::int32_t runDate)
{
    emptyCollectionQueues();
    loadAllowanceTypes();
    loadDeductionTypes();

    FileUse employees(Employee), runParents(StpPayRunParent), runs(StpPayRun), allowances(PayAllowance),
        deductions(PayDeduction), pays(Pays), sundries(PaySundries), fringe(FBT);
    // The allowance lines whose STP type is brought in line are written as one step.
    std::unique_ptr<Transaction> writes;
    if (PayAllowance.isOpen()) writes = std::make_unique<Transaction>(std::initializer_list<DataFile*>{&PayAllowance});

    const std::string_view kind = rtrimBlanks(mode);
    CollectionScope scope;
    scope.runDate = runDate;
    scope.backPayByTransaction = SumBackPayByTransaction();
    if (kind == "INB") {
        scope.from = std::int32_t(numberOfText(GLO.STARTDATE.view()).toLong());
        scope.to = std::int32_t(numberOfText(GLO.ENDDATE.view()).toLong());
        collectAllEmployees(scope);
    } else if (kind == "STP") {
        scope.stpMode = true;
        collectRunEmployees(runNo, scope);
    }
    if (writes && writes->active()) writes->commit();
    writes.reset();

    CollectTermPayments();
    return 1;
}

std::unordered_map<std::int64_t, Decimal> SumBackPayByTransaction()
{
    // The sundry-name key ignores case and trailing blanks, so the walk meets exactly the back-pay
    // lines; lines without a transaction belong to no pay.
    static constexpr std::string_view kBackPay = "BACK PAY > 12MTHS";
    std::unordered_map<std::int64_t, Decimal> sums;
    PaySundries.clear();
    PAS.SUNDRY = kBackPay;
    if (PaySundries.set(PaySundries.KEY_ALLOWANCE) != kNoError) return sums;
    while (PaySundries.next() == kNoError && upper(PAS.SUNDRY.clipped()) == kBackPay) {
        const std::int64_t transaction = PAS.TRANSACTION.value().toLong();
        if (transaction != 0) sums[transaction] += PAS.AMOUNT.value();
    }
    return sums;
}

void FormatPayeeAmounts()
{
    static const char* const kAmountFields[] = {
        "TAX",      "GROSS",    "CDEP",     "OTHER",       "FBT",       "ALLOWANCES",     "DEDUCTIONS", "WORKPLACE",
        "RESC",     "LUMPSUMA", "LUMPSUMB", "LUMPSUMD",    "LUMPSUME",  "ETPTAX",         "UNTAXEDCOMP",
        "TAXEDCOMP", "WORKINGHOLIDAY", "EXEMPTFOREIGN", "SUPER", "PAYG", "WORKINGHOLIDAYPAYG", "ETPBOTH",
        "ETPTAXABLE"};
    const RecordLayout& layout = QPayees.layout();
    for (std::size_t i = 1; i <= QPayees.records(); ++i) {
        QPayees.get(i);
        for (const char* name : kAmountFields) {
            const FieldDecl& field = *layout.field(name);
            setFieldText(field, &QPayees.buffer(), numberOfText(fieldText(field, &QPayees.buffer())).truncated(0).toString());
        }
        QPayees.put();
    }
}

} // namespace kvt

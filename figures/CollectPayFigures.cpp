#include "figures/CollectPayFigures.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_set>

#include "data/Dictionary.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "figures/FileUse.h"
#include "figures/KeptCollection.h"
#include "figures/PayReferences.h"
#include "figures/StpValues.h"
#include "platform/engine/FieldAccess.h"
#include "platform/engine/Transaction.h"
#include "platform/text/Text.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"

namespace kvt {

namespace {

// The rows a pay-run collection left in the queues for the employees' lines and pays, emptied
// when they are not the year's.
void emptyPayRows()
{
    QPayGross.free();
    QAllowances.free();
    QFbt.free();
    QTAx.free();
    Qcdep.free();
    QOther.free();
    QDeductions.free();
    QWorkplace.free();
    QLumpSum.free();
    QTerminated.free();
}

void emptyCollectionQueues()
{
    QEmployees.free();
    QTermPayments.free();
    emptyPayRows();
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

// The period of run `runNo`: the financial year of its date; none (0 to 0) without a run.
void takeRunPeriod(std::int32_t runNo, CollectionScope& scope)
{
    StpPayRunParent.clear();
    PRUNP.RUNNO = runNo;
    if (StpPayRunParent.get(StpPayRunParent.PRIMARY_K) == kNoError) {
        scope.from = FinancialYearDate("S", PRUNP.DATERUN);
        scope.to = FinancialYearDate("E", PRUNP.DATERUN);
    }
    scope.fbtFrom = scope.from;
    scope.fbtTo = scope.to;
}

// False when a fault in the data stopped it.
bool collectRunEmployees(std::int32_t runNo, const CollectionScope& scope, KeptCollection& kept)
{
    StpPayRun.clear();
    PRUN.RUNNO = runNo;
    PRUN.PAYTRANSACTIONNO = std::numeric_limits<std::int32_t>::min();
    if (StpPayRun.set(StpPayRun.RUN_TRAN_K) != kNoError) return true;
    std::unordered_set<std::int32_t> collected;
    const FieldsOnly only = CollectedEmployeeFields();
    while (StpPayRun.next() == kNoError && PRUN.RUNNO == runNo) {
        if (!collected.insert(PRUN.EMPNO).second) continue;
        Employee.clear();
        EMP.NO = PRUN.EMPNO;
        if (Employee.get(Employee.BY_NO) != kNoError) {
            // A record that is there but cannot be read is the job's data fault, told once by
            // the job; only a missing employee gets the runtime's own message.
            if (firstDataFault()) return false;
            noteRunFailure();
            const std::string text = "Employee " + std::to_string(PRUN.EMPNO) + " of pay run " + std::to_string(runNo) +
                                     " cannot be found (" + Employee.errorText() +
                                     "): the employee's pays are left out of the run's figures.";
            ui().message(text, "Record Not Found", Icon::Exclamation);
            kept.addMessage(text, "Record Not Found");
            continue;
        }
        PayRowFacts facts;
        if (CollectEmployee(scope, facts)) kept.addEmployee(std::move(facts));
    }
    return true;
}

// Where the company file stands, told by the connection of a file open in it.
ChangeMark companyMark(DataFile& file) { return file.isOpen() ? file.database()->changeMark() : ChangeMark{}; }

// The allowance lines whose STP type is brought in line are written as one step.
std::unique_ptr<Transaction> allowanceWrites()
{
    if (!PayAllowance.isOpen()) return nullptr;
    return std::make_unique<Transaction>(std::initializer_list<DataFile*>{&PayAllowance});
}

void commit(std::unique_ptr<Transaction>& writes)
{
    if (writes && writes->active()) writes->commit();
    writes.reset();
}

// What a collection of pay run `runNo` reads.
KeptCollection::Scope runScope(std::int32_t runNo, CollectionScope& scope)
{
    scope.namesWithNumber = true;
    scope.inPeriodOnly = true;
    takeRunPeriod(runNo, scope);
    return {runNo, scope.from, scope.to, scope.fbtFrom, scope.fbtTo, std::string(GLO.REPORTNAME.clipped())};
}

} // namespace

std::uint64_t KeptRunCollection(std::int32_t runNo)
{
    FileUse runParents(StpPayRunParent), pays(Pays);
    CollectionScope scope;
    const KeptCollection& kept = KeptCollection::instance();
    return kept.holds(runScope(runNo, scope), companyMark(Pays)) ? kept.generation() : 0;
}

int CollectPayFigures(std::string_view mode, std::int32_t runNo, std::int32_t runDate)
{
    loadAllowanceTypes();
    loadDeductionTypes();
    FileUse employees(Employee), runParents(StpPayRunParent), runs(StpPayRun), allowances(PayAllowance),
        deductions(PayDeduction), pays(Pays), sundries(PaySundries), fringe(FBT);

    const std::string_view kind = rtrimBlanks(mode);
    KeptCollection& kept = KeptCollection::instance();
    CollectionScope scope;
    scope.runDate = runDate;
    KeptCollection::Scope read;
    if (kind == "STP") {
        read = runScope(runNo, scope);
        if (kept.holds(read, companyMark(Pays))) {
            kept.restore(runDate);
            return 1;
        }
    }
    emptyCollectionQueues();
    kept.begin(read);
    std::unique_ptr<Transaction> writes = allowanceWrites();
    scope.backPayByTransaction = SumBackPayByTransaction();
    bool complete = false;
    if (kind == "INB") {
        scope.from = scope.fbtFrom = std::int32_t(numberOfText(GLO.STARTDATE.view()).toLong());
        scope.to = scope.fbtTo = std::int32_t(numberOfText(GLO.ENDDATE.view()).toLong());
        collectAllEmployees(scope);
    } else if (kind == "STP") {
        // The run's rows and the lines of its year are followed to their pays by transaction number.
        complete = PayRunRowsLeadToPays(runNo) && PayLinesLeadToPays(scope.from, scope.to) &&
                   collectRunEmployees(runNo, scope, kept);
    }
    commit(writes);

    CollectTermPayments();
    // Only a pay run's collection is asked for again, and only one that read all it was to.
    kept.finish(companyMark(Pays), complete && kind == "STP" && !firstDataFault());
    return 1;
}

namespace {

// The payee's row as the year's pays left it, made what the pays of every year leave there.
void addPaysOutsideYear(PayRowFacts inYear, std::int32_t from, std::int32_t to, std::int32_t runDate)
{
    const std::int32_t employee = QPayees.NO;
    const std::int32_t termDate = std::int32_t(numberOfText(QPayees.TERMINATIONDATE.view()).toLong());
    PayRowFacts all = PaysOutsidePeriod(employee, termDate, from, to, false);
    all.append(inYear);
    all.append(PaysOutsidePeriod(employee, termDate, from, to, true));
    all.writeTo(runDate);
}

// The display name of the payment-summary collection, without the employee number.
std::string plainName(const QEmployeesRow& row) { return row.EMP_SURNAME.clip() + ", " + row.EMP_FIRST_NAME.clip(); }

} // namespace

int CollectYearEndFigures(std::vector<std::int32_t> payees, std::int32_t from, std::int32_t to, std::int32_t runDate)
{
    std::sort(payees.begin(), payees.end());
    payees.erase(std::unique(payees.begin(), payees.end()), payees.end());
    loadAllowanceTypes();
    loadDeductionTypes();
    FileUse employees(Employee), allowances(PayAllowance), deductions(PayDeduction), pays(Pays), sundries(PaySundries),
        fringe(FBT);

    CollectionScope scope;
    scope.inPeriodOnly = true;
    scope.from = from;
    scope.to = to;
    scope.fbtFrom = std::int32_t(numberOfText(GLO.STARTDATE.view()).toLong());
    scope.fbtTo = std::int32_t(numberOfText(GLO.ENDDATE.view()).toLong());
    scope.runDate = runDate;
    KeptCollection& kept = KeptCollection::instance();
    const bool keptYear =
        kept.holdsPeriod(from, to, scope.fbtFrom, scope.fbtTo, std::string(GLO.REPORTNAME.clipped()), companyMark(Pays));
    // The QEmployees rows of the payees the queues hold, in the payees' order, taken before the
    // queue is made anew.
    Queue<QEmployeesRow> keptEmployees;
    if (keptYear)
        for (const std::int32_t no : payees)
            if (const KeptCollection::Employee* collected = kept.find(no)) {
                keptEmployees.buffer() = kept.employeeRow(*collected);
                keptEmployees.add();
            }
    std::size_t nextKept = 1;
    QEmployees.free();
    if (!keptYear) emptyPayRows();

    std::unique_ptr<Transaction> writes = allowanceWrites();
    bool backPayRead = false;
    const FieldsOnly only = CollectedEmployeeFields();
    for (const std::int32_t no : payees) {
        const KeptCollection::Employee* collected = keptYear ? kept.find(no) : nullptr;
        PayRowFacts inYear;
        if (collected) {
            // The year's rows of the payee stand in the queues: its two rows are made again
            // with the plain name.
            keptEmployees.get(nextKept++);
            QEmployees.buffer() = keptEmployees.buffer();
            const std::string name = plainName(QEmployees);
            QEmployees.NAMES = name;
            QEmployees.add();
            QPayees.buffer() = kept.payeeRow(*collected);
            QPayees.NAMES = name;
            inYear = kept.factsOf(*collected);
        } else {
            Employee.clear();
            EMP.NO = no;
            if (Employee.get(Employee.BY_NO) != kNoError) continue;
            if (!backPayRead) scope.backPayByTransaction = SumBackPayByTransaction();
            backPayRead = true;
            if (!CollectEmployee(scope, inYear)) continue;
            QPayees.get(QPayees.records());
        }
        addPaysOutsideYear(std::move(inYear), from, to, runDate);
        if (collected) QPayees.add();
        else QPayees.put();
    }
    commit(writes);
    FormatPayeeAmounts();
    QTermPayments.free();
    CollectTermPayments();
    // The queues hold the year's rows of other payees besides: no pay run's collection any more.
    kept.forget();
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

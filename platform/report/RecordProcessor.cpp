/*
 * Reads the records of a view in timed batches inside the progress window's modal loop. run()
 * reads the filter's bound values once and positions the file at the range start or the key's
 * start. It then arms a periodic timer, a zero-delay single-shot timer and the window's start
 * handler, and all three call tick(). Each tick reads records through nextRecord() until its
 * budget runs out, then rearms the single-shot timer. end() records the outcome and closes the
 * window, which lets run() return.
 */
#include "platform/report/RecordProcessor.h"

#include "platform/decimal/Decimal.h"
#include "platform/engine/FieldAccess.h"
#include "platform/ui/UiService.h"

#include <QElapsedTimer>
#include <QTimer>

namespace kvt::report {
namespace {

// Only spaces are dropped: "AB  " becomes "AB", while a trailing tab stays.
std::string_view trimmedRight(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

bool FieldEquals::holds(const void* record, const std::string& wanted) const
{
    if (field->type == FieldType::String)
        return trimmedRight(fieldText(*field, record)) == trimmedRight(wanted);
    // A field that is not text compares as a decimal against the wanted text parsed by
    // Decimal::fromText.
    return fieldDecimal(*field, record) == Decimal::fromText(wanted);
}

RecordProcessor::RecordProcessor(View view, ProgressWindow& window, std::function<Step()> recordStep)
    : view_(std::move(view)), window_(window), step_(std::move(recordStep))
{
}

RecordProcessor::Outcome RecordProcessor::run()
{
    DataFile& file = *view_.file;
    for (const FieldEquals& condition : view_.filter)
        wanted_.push_back(condition.value ? condition.value() : std::string());
    // At least 1, so the percentage never divides by zero on an empty file.
    total_ = std::max<std::int64_t>(file.records(), 1);
    int rc = 0;
    if (view_.rangeStart) {
        view_.rangeStart();
        rc = file.set(view_.key);
    } else {
        rc = file.setStart(view_.key);
    }
    if (rc != kNoError) {
        error_ = file.errorText();
        return Outcome::Failed;
    }

    QTimer timer(&window_);
    timer.setInterval(kTimerHundredths * 10);
    QObject::connect(&timer, &QTimer::timeout, &window_, [this] { tick(); });
    timer.start();
    QTimer again(&window_);
    again.setSingleShot(true);
    again.setInterval(0);
    QObject::connect(&again, &QTimer::timeout, &window_, [this] { tick(); });
    again_ = &again;
    // The first batch need not wait for the first tick, only for the window to be up.
    window_.setStartHandler([this] { tick(); });
    window_.runModal();
    timer.stop();
    again.stop();
    again_ = nullptr;
    window_.setStartHandler({});
    // Closed without the view coming to an end: Cancel, the close box or a close-down.
    return finished_ ? outcome_ : Outcome::Cancelled;
}

bool RecordProcessor::nextRecord()
{
    DataFile& file = *view_.file;
    for (;;) {
        const int rc = file.next();
        // The end of the file ends the view without an error.
        if (rc == kRecordNotAvailable)
            return false;
        if (rc != kNoError) {
            error_ = file.errorText();
            end(Outcome::Failed);
            return false;
        }
        ++seen_;
        // Counted before the range and filter tests, so the percentage follows every record taken
        // from the file, whether it passes or not.
        if (view_.inRange && !view_.inRange())
            return false;
        bool passes = true;
        for (std::size_t i = 0; passes && i < view_.filter.size(); ++i)
            passes = view_.filter[i].holds(file.record(), wanted_[i]);
        if (passes)
            return true;
    }
}

void RecordProcessor::tick()
{
    if (window_.state() != WindowBase::State::Open || finished_ || busy_)
        return;
    busy_ = true;  // a tick never runs inside another (a record step may show a prompt)
    QElapsedTimer budget;
    budget.start();
    while (budget.elapsed() < kTickBudget.count()) {
        if (!nextRecord()) {
            // An error has already ended the run inside nextRecord; otherwise the view has ended,
            // and it counts as completed only if some record passed.
            if (!finished_)
                end(read_ > 0 ? Outcome::Completed : Outcome::NothingRead);
            return;
        }
        ++read_;
        if (step_() == Step::Stop) {
            end(Outcome::Cancelled);
            return;
        }
        // The step may have closed the window; busy_ then stays set, so no later tick reads on.
        if (window_.state() != WindowBase::State::Open)
            return;
    }
    // An integer share of all the file's records: 250 seen of 1000 gives 25.
    window_.setPercent(static_cast<int>(seen_ * 100 / total_));
    ui().working();
    busy_ = false;
    again_->start();
}

void RecordProcessor::end(Outcome outcome)
{
    outcome_ = outcome;
    // Only Completed closes the window as completed; NothingRead and Failed close it as cancelled,
    // yet run() still returns the outcome recorded here.
    finished_ = true;
    window_.setPercent(100);
    window_.closeWindow(outcome == Outcome::Completed ? WindowBase::Result::Completed
                                                      : WindowBase::Result::Cancelled);
}

} // namespace kvt::report

#pragma once
// Reads a report's records: a view over one data file or memory table in a key's order, with an
// optional filter and an optional key range, read in timer-driven batches behind the progress
// window so that its Cancel stays live. Each record goes to the report's record step.
//
// The filter is a list of typed conditions (a field equals a bound value), never text put
// together into a query: a number field compares by value, a text field by its text without
// trailing blanks.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/DataFile.h"
#include "platform/report/ProgressWindow.h"

class QTimer;

namespace kvt::report {

struct FieldEquals {
    const FieldDecl* field = nullptr;
    std::function<std::string()> value;  // the bound value, read when the view opens

    bool holds(const void* record, const std::string& wanted) const;
};

struct View {
    DataFile* file = nullptr;
    int key = -1;
    std::vector<FieldEquals> filter;
    // A key range: rangeStart primes the key fields of the buffer and reading starts at that
    // value; the view ends at the first record for which inRange is false.
    std::function<void()> rangeStart;
    std::function<bool()> inRange;
};

class RecordProcessor {
public:
    enum class Outcome { Completed, NothingRead, Cancelled, Failed };
    enum class Step { Next, Stop };  // Stop: the report asks to close at once, as cancelled

    // The time a tick may take before the window gets its turn again: a tick handles as many
    // records as fit, and when the time ran out the next tick follows as soon as the window has
    // handled what waits (Cancel among it), not a timer period later.
    static constexpr std::chrono::milliseconds kTickBudget{100};
    static constexpr int kTimerHundredths = 10;

    RecordProcessor(View view, ProgressWindow& window, std::function<Step()> recordStep);

    // Shows the window modally and reads the view; returns when the window has closed.
    Outcome run();

    int recordsRead() const { return read_; }
    // The engine's error when the outcome is Failed.
    const std::string& error() const { return error_; }

private:
    void tick();
    // Reads the next record that passes the filter; false at the end of the view.
    bool nextRecord();
    void end(Outcome outcome);

    View view_;
    ProgressWindow& window_;
    QTimer* again_ = nullptr;
    std::function<Step()> step_;
    std::vector<std::string> wanted_;
    std::int64_t total_ = 0;
    std::int64_t seen_ = 0;
    int read_ = 0;
    bool busy_ = false;
    bool finished_ = false;
    Outcome outcome_ = Outcome::Cancelled;
    std::string error_;
};

} // namespace kvt::report

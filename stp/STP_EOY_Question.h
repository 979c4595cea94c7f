#pragma once
// The window that asks which financial year the end-of-year finalisation is for.
#include "platform/text/FixedString.h"
#include "stp/StpHeaderWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;

namespace kvt {

// The years offered on `today`: today's financial year, then that of the same month and day a
// year earlier (29 February rolls over to 1 March).
std::vector<std::string> eoyQuestionYears(std::int32_t today);

class STP_EOY_QuestionWindow : public StpHeaderWindow {
public:
    static const char* const kExplanation;

    explicit STP_EOY_QuestionWindow(std::int32_t today);
    ~STP_EOY_QuestionWindow() override;

    // The chosen year's text on OK, "0" on Cancel, blank when closed otherwise.
    const FixedString<20>& answer() const { return result_; }

private:
    QComboBox* years_;
    FixedString<20> result_;
    bool runsOpened_ = false;
};

// Asks the question and returns the answer (see STP_EOY_QuestionWindow::answer).
FixedString<20> STP_EOY_Question();

} // namespace kvt

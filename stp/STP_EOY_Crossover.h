#pragma once
// The warning that a pay run's pay date and date paid lie in different financial years, so its
// export cannot go on.
#include "platform/text/FixedString.h"
#include "stp/StpHeaderWindow.h"

#include <cstdint>
#include <string>

namespace kvt {

// The window's text for the pay date and the date paid (day numbers), CR LF line ends.
std::string eoyCrossoverText(std::int32_t payDate, std::int32_t datePaid);

class STP_EOY_CrossoverWindow : public StpHeaderWindow {
public:
    STP_EOY_CrossoverWindow(std::int32_t payDate, std::int32_t datePaid);
    ~STP_EOY_CrossoverWindow() override;

    const std::string& text() const { return text_; }
    // "1" after OK, blank when closed otherwise.
    const FixedString<20>& answer() const { return result_; }

private:
    std::string text_;
    FixedString<20> result_;
    bool runsOpened_ = false;
};

FixedString<20> STP_EOY_Crossover(std::int32_t payDate, std::int32_t datePaid);

} // namespace kvt

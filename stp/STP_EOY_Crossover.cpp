/*
 * Builds a warning that a pay run's pay date and date paid fall in different financial years,
 * shows it in a header window with a single OK button, and returns "1" when OK is pressed.
 * STP_EOY_Crossover creates the window, runs it modally and reads answer() before the window is
 * destroyed. The constructor opens the pay-run table with its related tables, and the destructor
 * closes it only when that open returned 0.
 */
#include "stp/STP_EOY_Crossover.h"

#include "data/Dictionary.h"
#include "figures/StpValues.h"
#include "platform/text/Picture.h"

#include <QPushButton>

namespace kvt {

namespace {

// The layout is derived from this size: the text box keeps 6 on each side, and the OK button is
// centred at (409 - 50) / 2 = 179.
constexpr int kWidth = 409;
constexpr int kHeight = 172;
constexpr const char* kCrLf = "\r\n";

// Dates and years are held in 32-character texts and joined with their padding.
std::string padded(const std::string& text)
{
    FixedString<32> held;
    held = text;
    return held.str();
}

} // namespace

// Each paragraph starts with a CR LF. The lone kCrLf additions leave a blank line between the
// pay-date block, the date-paid block and the closing sentences. Both day numbers are formatted
// with the "@d8" picture, and each is followed by its financial year's text.
std::string eoyCrossoverText(std::int32_t payDate, std::int32_t datePaid)
{
    std::string t;
    t += std::string(kCrLf) + "The pay run you wish to process spans the end of a financial year." + kCrLf;
    t += "The date you have for set as the pay date, that is the date the run was scheduled for is " +
         padded(formatPicture("@d8", Decimal(payDate)));
    t += std::string(kCrLf) + "Which is in financial year " + padded(FinancialYearText(payDate));
    t += kCrLf;
    t += std::string(kCrLf) +
         "The date you have for set as the date paid, that is the actual date the run was occurred on is " +
         padded(formatPicture("@d8", Decimal(datePaid)));
    t += std::string(kCrLf) + "Which is in financial year " + padded(FinancialYearText(datePaid));
    t += kCrLf;
    t += std::string(kCrLf) +
         "Stellwage cannot resolve year to date figures when the dates span across the financial year";
    t += std::string(kCrLf) + "You will need to delete this pay run and set both dates into one or the other "
                              "financial year.";
    t += kCrLf;
    t += std::string(kCrLf) + "Your export cannot continue.";
    return t;
}

STP_EOY_CrossoverWindow::STP_EOY_CrossoverWindow(std::int32_t payDate, std::int32_t datePaid)
    : StpHeaderWindow("STP_EOY_Crossover", kWidth, kHeight), text_(eoyCrossoverText(payDate, datePaid))
{
    header()->setHeaderText(QStringLiteral("Data spans the end of financial year"));
    header()->setSettings(standardHeader("~67.ico"));

    // The box starts 4 below the header, and its height stops 28 short of the bottom. With a
    // height of 172 it ends at 144, leaving room for the button at 152 to 166.
    addTextBox("?LOC:TEXTFIELD", text_, 6, kHeaderHeight + 4, kWidth - 12, kHeight - kHeaderHeight - 28);
    QPushButton* ok = addButton("?B_OK", "OK", (kWidth - 50) / 2, kHeight - 20, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Set before the close is posted so that answer(), read after runModal returns, sees it.
        // Any other way of closing leaves result_ as it was constructed.
        result_ = "1";
        postCloseWindow();
    });

    // The window keeps the pay-run table open with its related tables while it is up.
    runsOpened_ = Relate.StpPayRunParent->Open() == 0;
    ok->setFocus();
}

// runsOpened_ is true only when Open() returned 0, so a failed open is never matched by a Close().
STP_EOY_CrossoverWindow::~STP_EOY_CrossoverWindow()
{
    if (runsOpened_) Relate.StpPayRunParent->Close();
}

FixedString<20> STP_EOY_Crossover(std::int32_t payDate, std::int32_t datePaid)
{
    // The window lives on the stack until the answer has been copied out, so its tables are closed
    // only after runModal returns.
    STP_EOY_CrossoverWindow window(payDate, datePaid);
    window.runModal();
    return window.answer();
}

} // namespace kvt

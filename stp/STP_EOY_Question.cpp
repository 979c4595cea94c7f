/*
 * Asks which financial year the end-of-year finalisation covers. The choice is between the year
 * containing today and the year containing the same month and day one year earlier. The window
 * shows a fixed explanation, a combo box filled from eoyQuestionYears, and Cancel and OK buttons.
 * OK stores the combo's current text, and Cancel stores "0". STP_EOY_Question builds the window
 * for dates::today(), runs it modally and returns the stored answer. The pay-run table opened in
 * the constructor is closed by the destructor only when that open succeeded.
 */
#include "stp/STP_EOY_Question.h"

#include "data/Dictionary.h"
#include "figures/StpValues.h"
#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"

#include <QComboBox>
#include <QPushButton>

namespace kvt {

namespace {

constexpr int kWidth = 319;
constexpr int kHeight = 134;

} // namespace

const char* const STP_EOY_QuestionWindow::kExplanation =
    "As part of Single Touch Payroll Reporting, you are required to send a finalisation update event to the ATO. "
    "This report will include data for all your employees paid within the selected financial year. All the "
    "employees included in the report will have their final event label set to true as per the ATO end of year "
    "requirements.\r\n\r\nClick OK when ready to export STP End of year report.";

std::vector<std::string> eoyQuestionYears(std::int32_t today)
{
    // The year-earlier day is rebuilt from today's month and day with the year reduced by one,
    // then turned back into a day number for FinancialYearText.
    const dates::Ymd now = dates::ymdFromDay(today);
    return {FinancialYearText(today), FinancialYearText(dates::dayFromMdy(now.month, now.day, now.year - 1))};
}

STP_EOY_QuestionWindow::STP_EOY_QuestionWindow(std::int32_t today)
    : StpHeaderWindow("STP_EOY_Question", kWidth, kHeight)
{
    header()->setHeaderText(QStringLiteral("End of Financial Year"));
    header()->setSettings(standardHeader("~Calendar 2 Blank_n.ico"));

    addTextBox("?LOC:TEXTFIELD", kExplanation, 6, kHeaderHeight + 4, kWidth - 12, 62);

    years_ = new QComboBox(this);
    years_->setObjectName(QStringLiteral("?LDATES"));
    years_->setMaxVisibleItems(5);
    for (const std::string& year : eoyQuestionYears(today)) {
        // Each year's text goes through the same 20-character type that answer() uses, and is
        // clipped before display. OK therefore returns exactly what the combo shows.
        FixedString<20> entry;
        entry = year;
        years_->addItem(QString::fromStdString(entry.clip()));
    }
    // Placed below the explanation box, which ends at kHeaderHeight + 66. The dialog font converts
    // these coordinates to pixels.
    years_->setGeometry(dialogFont().rect(6, 100, 70, 12));

    QPushButton* cancel = addButton("?B_CANCEL", "Cancel", 6, kHeight - 18, 50, 14);
    QPushButton* ok = addButton("?B_OK", "OK", kWidth - 56, kHeight - 18, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Takes the visible text rather than the index, so the answer is the year's text itself.
        result_ = years_->currentText().toStdString();
        postCloseWindow();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        result_ = "0";
        postCloseWindow();
    });

    // The window keeps the pay-run table open with its related tables while it is up.
    runsOpened_ = Relate.StpPayRunParent->Open() == 0;

    // Index 0 is today's financial year, so that is the default choice.
    years_->setCurrentIndex(0);
    years_->setFocus();
}

STP_EOY_QuestionWindow::~STP_EOY_QuestionWindow()
{
    if (runsOpened_) Relate.StpPayRunParent->Close();
}

FixedString<20> STP_EOY_Question()
{
    STP_EOY_QuestionWindow window(dates::today());
    window.runModal();
    return window.answer();
}

} // namespace kvt

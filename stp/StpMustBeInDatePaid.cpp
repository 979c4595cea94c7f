/*
 * Shows the window that says STP needs the company in Date Paid mode and lets the user convert it
 * or leave. The constructor lays out a gradient background, two wrapped labels and two picture
 * buttons in dialog units. The change button runs the conversion synchronously in
 * changeToDatePaid. On success it sets the global EmployeeSelection to "YES" and closes the
 * window; on failure it reports the reason and closes the window as cancelled. StpMustBeInDatePaid
 * runs the window modally.
 */
#include "stp/StpMustBeInDatePaid.h"

#include "data/Globals.h"
#include "figures/ChangeToDatePaid.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"
#include "stp/StpMessagePictures.h"

#include <QLabel>
#include <QPushButton>

namespace kvt {

namespace {

// Sizes and positions in dialog units of the window's font.
constexpr int kWidth = 401;
constexpr int kHeight = 200;

// Window texts keep CR LF line ends; each becomes a single LF so a label shows one break per line
// end.
QString shown(const char* text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QLabel* prompt(QWidget* parent, const char* name, const char* text, const QFont& font)
{
    auto* label = new QLabel(shown(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets the gradient background show through behind the label's text.
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QPushButton* pictureButton(QWidget* parent, const char* name, const char* text, const QIcon& picture)
{
    auto* button = new QPushButton(picture, QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIconSize(QSize(24, 24));
    return button;
}

} // namespace

const char* const StpMustBeInDatePaidWindow::kExplanation =
    "Your company file is set to \"Pay Date\", you can change this in Preferences \r\n"
    "\r\n"
    "Or press the buton below \"Change to Date Paid\" and this program will change \r\n"
    "it for you, then proceed to perform your Single Touch Payroll report.";

StpMustBeInDatePaidWindow::StpMustBeInDatePaidWindow()
    : WindowBase("StpMustBeInDatePaid"), font_("Microsoft Sans Serif", 8)
{
    setWindowTitle(QStringLiteral("Single Touch Payroll"));
    setFont(font_.font());
    setFixedSize(font_.size(kWidth, kHeight));

    // Created before every other child, so the labels and buttons made later are stacked above it.
    background_ = new QLabel(this);
    background_->setObjectName(QStringLiteral("?BACKGROUND"));
    background_->setGeometry(rect());
    background_->setPixmap(datePaidBackground(size()));

    // The prompts use Calibri 12, while positions still come from the window's own Microsoft Sans
    // Serif 8 dialog units.
    const QFont calibri = DialogFont("Calibri", 12).font();
    auto* heading = prompt(this, "?PROMPT1", "Single Touch Payroll can only work in \"Date Paid\" mode.", calibri);
    heading->setGeometry(font_.rect(10, 10, kWidth - 20, 16));
    explanation_ = prompt(this, "?PROMPT1:2", kExplanation, calibri);
    explanation_->setGeometry(font_.rect(10, 34, kWidth - 20, 110));

    change_ = pictureButton(this, "?BUTTON1", "Change to Date Paid", redCrossPicture());
    // Both buttons sit at y = 200 - 34 = 166. The close button's x = 401 - 150 = 251 puts its
    // right edge at 251 + 140 = 391, 10 units from the window's edge, matching the change button's
    // 10 unit left margin.
    change_->setGeometry(font_.rect(10, kHeight - 34, 140, 24));
    close_ = pictureButton(this, "?CLOSE", "Close without any changes", connectionPicture());
    close_->setGeometry(font_.rect(kWidth - 150, kHeight - 34, 140, 24));

    connect(change_, &QPushButton::clicked, this, [this] { changeToDatePaid(); });
    // The cancel button: the window closes as cancelled and the company stays as it is.
    connect(close_, &QPushButton::clicked, this, [this] { closeWindow(Result::Cancelled); });
}

void StpMustBeInDatePaidWindow::resizeEvent(QResizeEvent* event)
{
    WindowBase::resizeEvent(event);
    // The gradient is painted again at the new size, since a pixmap made at one size does not
    // stretch with the label.
    background_->setGeometry(rect());
    background_->setPixmap(datePaidBackground(size()));
}

void StpMustBeInDatePaidWindow::changeToDatePaid()
{
    // The explanation is replaced and both buttons are disabled, so neither can be pressed again
    // while the conversion runs.
    explanation_->setText(QString::fromLatin1(kStarted));
    change_->setEnabled(false);
    close_->setEnabled(false);
    // Painted now, without running the event loop: the window takes no events until the
    // conversion has ended.
    repaint();

    // Runs to completion here, on the window's own thread.
    const DatePaidChange change = ChangeCompanyToDatePaid();
    if (change.completed) {
        // Set only on success; on failure EmployeeSelection stays as the launcher left it.
        EmployeeSelection = "YES";
        postCloseWindow();
        return;
    }
    // The conversion's own failure reason follows the fixed message after a '|'. The buttons are
    // not enabled again, since the window closes straight after.
    tellFailure("Your company file could not be changed to \"Date Paid\", and nothing in it has been changed.|" +
                    change.failure,
                "Change to Date Paid");
    postCloseWindow(Result::Cancelled);
}

void StpMustBeInDatePaid()
{
    // runModal returns once the window has closed; the answer is left in EmployeeSelection, not
    // returned.
    StpMustBeInDatePaidWindow window;
    window.runModal();
}

} // namespace kvt

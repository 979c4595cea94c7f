/*
 * Lists the QPayees rows set to report a TFN declaration that lack a date, and shows that list in
 * a modal warning window with a header and a single Close button. NaughtyTfnError builds the text
 * from the queue as it stands, then runs the window until the user closes it.
 */
#include "stp/NaughtyTfnError.h"

#include "data/Queues.h"
#include "platform/text/FixedString.h"
#include "stp/StpMessagePictures.h"

#include <QPushButton>

namespace kvt {

namespace {

constexpr const char* kCrLf = "\r\n";

// Window size in dialog units; the text box takes what the header and the button leave.
constexpr int kWidth = 320;
constexpr int kHeight = 200;

} // namespace

std::string naughtyTfnMessage()
{
    // Held as the window's 2000-byte text, so every step is cut to that width as it is made.
    FixedString<2000> message;
    // The fixed string cuts any assignment past 2000 bytes. Each append first trims the message,
    // so once the message is full, later employee lines are dropped.
    message = std::string("Single Touch Payroll 2020/21 requires employees that are set to export TFN data to have an "
                          "employment start date.") +
              kCrLf +
              "You will need to change the following employee(s) details in their taxation tab to have start "
              "dates." +
              kCrLf + kCrLf;
    for (std::size_t i = 1; i <= QPayees.records(); ++i) {
        const QPayeesRow& row = QPayees.row(i);
        if (row.TFNYESNO != 1) continue;
        // A payee missing both dates is listed twice: once plainly for the missing date to use,
        // and once with the "NO TFN Date" note.
        if (row.TFNDATETOUSE == 0) message = message.clip() + "Employee " + row.NAMES.clip() + kCrLf;
        if (row.TFNDATE == 0)
            message = message.clip() + "Employee " + row.NAMES.clip() + "  *** has NO TFN Date (set on taxation tab)" +
                      kCrLf;
    }
    return message.clip();
}

NaughtyTfnErrorWindow::NaughtyTfnErrorWindow(const std::string& message)
    : StpHeaderWindow("NaughtyTfnError", kWidth, kHeight), message_(message)
{
    header()->setHeaderText(QString::fromLatin1(kHeading));
    DrawHeader::Settings settings = standardHeader("properties");
    settings.iconSize = 24;
    settings.iconX = 20;
    settings.iconY = 16;
    settings.icon = headerIcon(settings.iconName, settings.iconSize);
    header()->setSettings(settings);

    // The box is placed 6 units in from each side (320 − 12 = 308 wide) and just below the header.
    // Its height leaves 28 units at the bottom for the button row.
    addTextBox("?LOC:MESSAGE", message_, 6, kHeaderHeight + 4, kWidth - 12, kHeight - kHeaderHeight - 28);
    // The button is placed at x = 320 − 56 = 264, y = 200 − 20 = 180. Its 50 × 14 size ends 6
    // units from both the right and the bottom edge.
    QPushButton* close = addButton("?CLOSE", "Close", kWidth - 56, kHeight - 20, 50, 14);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] { closeWindow(); });
}

void NaughtyTfnError()
{
    NaughtyTfnErrorWindow window(naughtyTfnMessage());
    window.runModal();
}

} // namespace kvt

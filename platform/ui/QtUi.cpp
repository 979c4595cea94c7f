/*
 * Carries out the UiService dialogs with Qt's standard message box and file dialogs. Each dialog
 * is parented to the active modal window, or else to the active window, and runs while a
 * PostedEventsHold is in scope. A message box's answer is mapped back from the clicked Qt button
 * to the program's Button value. Windows-style filters and folders are turned into the form Qt
 * expects first.
 */
#include "platform/ui/QtUi.h"

#include "platform/fs/Paths.h"

#include "platform/ui/PostedEvents.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStyle>

namespace kvt {

namespace {
// The program names folders Windows-style ("..\export"); the dialog needs the folder they map to.
std::string nativeFolder(std::string_view folder)
{
    // An empty folder stays empty instead of going through mapPath, so the dialog keeps its own
    // starting place.
    return folder.empty() ? std::string() : mapPath(folder).string();
}
} // namespace

namespace {

QString toQt(std::string_view s)
{
    // The size is passed explicitly because a string_view need not end in a null.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QWidget* dialogParent()
{
    // A modal window opened over the active one comes first, so the new dialog stands over it
    // rather than behind it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::StandardButton standardButton(int button)
{
    // Button values are bit flags tested with &; any value not listed gives NoButton, which adds
    // no button.
    switch (button) {
    case Button::Ok: return QMessageBox::Ok;
    case Button::Yes: return QMessageBox::Yes;
    case Button::No: return QMessageBox::No;
    case Button::Abort: return QMessageBox::Abort;
    case Button::Retry: return QMessageBox::Retry;
    case Button::Ignore: return QMessageBox::Ignore;
    case Button::Cancel: return QMessageBox::Cancel;
    default: return QMessageBox::NoButton;
    }
}

void setIcon(QMessageBox& box, Icon icon)
{
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); return;
    case Icon::Information: box.setIcon(QMessageBox::Information); return;
    case Icon::Question: box.setIcon(QMessageBox::Question); return;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); return;
    case Icon::Hand:
    // Hand and RedCross both show the critical icon.
    case Icon::RedCross: box.setIcon(QMessageBox::Critical); return;
    case Icon::Application:
    case Icon::Connection: {
        // Qt's message box has no icon for these two, so a style standard icon is drawn at the
        // box's own icon size.
        const QStyle::StandardPixmap pixmap =
            icon == Icon::Application ? QStyle::SP_ComputerIcon : QStyle::SP_DriveNetIcon;
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        box.setIconPixmap(box.style()->standardIcon(pixmap, nullptr, &box).pixmap(size, size));
        return;
    }
    }
}

} // namespace

int QtUi::showMessage(std::string_view text, std::string_view caption, Icon icon, int buttons,
                      int defaultButton)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(toQt(caption));
    box.setText(toQt(displayText(text)));
    // Plain text, so markup-like characters in the message show as they are.
    box.setTextFormat(Qt::PlainText);
    setIcon(box, icon);
    for (int b : Button::all)
        if (buttons & b)
            box.addButton(standardButton(b));
    box.setDefaultButton(standardButton(defaultButton));
    // Esc and the window's close button give the same answer that is returned when no button was
    // clicked.
    box.setEscapeButton(box.button(standardButton(escapeAnswer(buttons, defaultButton))));

    PostedEventsHold hold;
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // The clicked Qt button is matched back to the program's Button; a box closed without a click
    // falls through to the escape answer.
    for (int b : Button::all)
        if (clicked && clicked == box.button(standardButton(b)))
            return b;
    return escapeAnswer(buttons, defaultButton);
}

std::optional<std::string> QtUi::showFolderDialog(std::string_view caption,
                                                  std::string_view startFolder)
{
    PostedEventsHold hold;
    const QString folder =
        QFileDialog::getExistingDirectory(dialogParent(), toQt(caption), toQt(nativeFolder(startFolder)));
    // A cancelled dialog returns an empty string, reported as no choice.
    if (folder.isEmpty())
        return std::nullopt;
    return folder.toStdString();
}

std::optional<std::string> QtUi::showFileDialog(std::string_view caption,
                                                std::string_view startFolder,
                                                std::string_view filter, bool save)
{
    PostedEventsHold hold;
    const QString qtFilterText = qtFilter(filter);
    const QString file =
        save ? QFileDialog::getSaveFileName(dialogParent(), toQt(caption), toQt(nativeFolder(startFolder)),
                                            qtFilterText)
             : QFileDialog::getOpenFileName(dialogParent(), toQt(caption), toQt(nativeFolder(startFolder)),
                                            qtFilterText);
    if (file.isEmpty())
        return std::nullopt;
    return file.toStdString();
}

QString QtUi::qtFilter(std::string_view filter)
{
    // Parts are taken in pairs of description and pattern, and a trailing unpaired part is
    // dropped; "Text|*.txt;*.log" becomes "Text (*.txt *.log)".
    const QStringList parts = toQt(filter).split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i].trimmed() + " (" + parts[i + 1].trimmed().replace(';', ' ') + ")";
    return out.join(";;");
}

} // namespace kvt

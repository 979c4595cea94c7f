/*
 * Builds a horizontal bar of tool buttons: the disabled report tools first, a gap, then five
 * pictured buttons that each call one of the caller's actions when clicked. Three lambdas build
 * each button: one makes it and adds it to the row, one gives it a picture with the caption under
 * it, and one connects its click. Every button is a child of the bar, so they go when the bar
 * goes.
 */
#include "reports/ReportToolBar.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <utility>

#include "platform/ui/DialogFont.h"
#include "platform/ui/ProgramPictures.h"

namespace kvt {

QWidget* buildReportToolBar(QWidget* parent, const DialogFont& font, const ReportToolActions& actions)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    // No margins, so the buttons sit flush with the bar's edges.
    row->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const char* name, const char* caption, const char* tip) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(caption));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        // An empty tip leaves the button with no tooltip at all.
        if (*tip) b->setToolTip(QString::fromLatin1(tip));
        row->addWidget(b);
        return b;
    };
    // The working buttons carry their pictures, their captions below them.
    auto pictured = [](QToolButton* b, const char* picture) {
        b->setIcon(programIcon(picture));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        return b;
    };
    auto act = [&](QToolButton* b, const std::function<void()>& action) {
        // The lambda holds its own copy of the action, so `actions` need not outlive the bar, and
        // with the bar as context the connection ends when the bar is deleted.
        QObject::connect(b, &QToolButton::clicked, bar, [action] { action(); });
        return b;
    };
    // The report tools of the window's design; none of them does anything here.
    for (auto [name, caption] : {std::pair{"?PROPERTIES", "Properties"}, std::pair{"?SORT", "Sort"},
                                 std::pair{"?EDITREPORT", "Edit Report"}, std::pair{"?FILTER", "Filter"},
                                 std::pair{"?ADD", "Add"}, std::pair{"?DELETE", "Delete"}, std::pair{"?FONT", "Font"},
                                 std::pair{"?PREV", "Previous"}, std::pair{"?NEXT", "Next"}})
        button(name, caption, "")->setEnabled(false);
    // A gap of eight of the dialog font's horizontal units separates the idle tools from the
    // working ones.
    row->addSpacing(font.x(8));
    act(pictured(button("?PDF", "Individual PDF's", "Click this button to print individual PDF's for each employee."),
                 "PDF.ICO"),
        actions.pdfs);
    act(pictured(button("?PRINT", "Print", "Click the button to preview and then print the report to the printer."),
                 "Print"),
        actions.print);
    act(pictured(button("?EMAILPDF", "Email", "Click this button to send via email"), "Email"), actions.email);
    auto* help = act(pictured(button("?HELP", actions.helpCaption, "See this window help"), "Help"), actions.help);
    // The status tip is set only when the caller gave one, since the default in
    // `ReportToolActions` is empty.
    if (*actions.helpStatusTip) help->setStatusTip(QString::fromLatin1(actions.helpStatusTip));
    act(pictured(button("?EXIT", "Close", "click this button to exit the currently open report."), "Close"),
        actions.close);
    // The stretch after Close keeps every button packed to the left as the bar widens.
    row->addStretch(1);
    return bar;
}

} // namespace kvt

#pragma once
// The tool bar of the payment-summary and ETP windows: the report tools of the window's design
// (shown, never enabled), then Individual PDF's, Print, Email, Help and Close.
#include <functional>

class QWidget;

namespace kvt {

class DialogFont;

struct ReportToolActions {
    std::function<void()> pdfs, print, email, help, close;
    const char* helpCaption = "Help";
    const char* helpStatusTip = "";  // none when empty
};

QWidget* buildReportToolBar(QWidget* parent, const DialogFont& font, const ReportToolActions& actions);

} // namespace kvt

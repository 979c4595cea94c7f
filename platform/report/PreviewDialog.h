#pragma once
// The print preview of a report: one page at a time, painted from the report's kept pages when it
// is shown, so a report of tens of thousands of pages costs the preview no more than one page.
// Print asks for the printer and prints every page; the dialog is then accepted. It opens showing
// a whole page width (as much as the screen's available area holds) and stays on the screen.
#include <QDialog>

class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace kvt::report {

class Report;

class PreviewDialog : public QDialog {
public:
    PreviewDialog(const Report& report, QPrinter& printer, QWidget* parent = nullptr);

    // The printer that Print prints to.
    QPrinter& printer() const { return printer_; }
    // 1 shows the page at its printed size.
    double zoomFactor() const { return zoom_; }
    void setZoomFactor(double zoom);
    // From 1.
    int currentPage() const { return page_; }
    void showPage(int page);

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    class PageView;
    void print();

    const Report& report_;
    QPrinter& printer_;
    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    double zoom_ = 1.0;
    bool framePending_ = false;  // shown, and not yet seen framed
    int page_ = 1;
};

} // namespace kvt::report

#include "platform/report/PrintSetup.h"

#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>

#include <memory>

namespace kvt::report {
namespace {

std::optional<QPageSize>& chosenPaper()
{
    static std::optional<QPageSize> paper;
    return paper;
}

} // namespace

QPrinter& keptPrinter()
{
    // Made on first use: a printer needs the application, and a run that prints nothing never
    // asks the print system anything.
    static const std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

bool printSetup(QWidget* parent)
{
    QPrinter& printer = keptPrinter();
    if (QPageSetupDialog(&printer, parent).exec() != QDialog::Accepted)
        return false;
    keepPaper(printer.pageLayout().pageSize());
    return true;
}

void keepPaper(const QPageSize& paper) { chosenPaper() = paper; }

std::optional<QPageSize> keptPaper() { return chosenPaper(); }

} // namespace kvt::report

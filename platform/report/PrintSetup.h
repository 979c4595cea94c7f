#pragma once
// The printer and paper of the run. Print Setup (the page set-up dialog) chooses the paper; the
// print preview's Print starts from the kept printer, and the printer chosen in its print dialog
// is kept for the next. A report prints on the paper chosen in Print Setup (in the report's own
// orientation), and on A4 until one is chosen.
#include <optional>

class QPageSize;
class QPrinter;
class QWidget;

namespace kvt::report {

QPrinter& keptPrinter();

// The page set-up dialog over the kept printer. True when the user accepted it; the paper then
// chosen is kept.
bool printSetup(QWidget* parent);

// Keeps `paper` as the one chosen (what an accepted Print Setup does).
void keepPaper(const QPageSize& paper);
// The paper chosen in Print Setup, if one was.
std::optional<QPageSize> keptPaper();

} // namespace kvt::report

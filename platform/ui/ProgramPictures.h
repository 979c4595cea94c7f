#pragma once
// Pictures of the program's windows that no one window owns, drawn by the program itself:
//   "BuildingData.JPG"   a picture saying that the data is being built, with a stack of pages
//   "INB.ico"            a payment summary: a page with a dollar sign
//   "PDF.ICO"            a page with a red band reading PDF
//   "Print", "Email", "Help", "Close"   the pictures of the report windows' tool-bar buttons
//   "~CheckOn.ico", "~CheckOff.ico"      a ticked and an empty box, for tick columns
// Any other name gives an empty picture.
#include <QIcon>
#include <QPixmap>

#include <memory>
#include <string_view>

class QWidget;

namespace kvt {

QIcon programIcon(std::string_view name);
QPixmap buildingDataPicture();

// Puts a window showing buildingDataPicture() in the middle of `over` when that is shown, else in
// the middle of the screen's available area, so that the pictures of one job stand in one place.
void placeBuildingData(QWidget& window, const QWidget* over = nullptr);

// The picture "BuildingData.JPG" in a window of its own, shown over the given window from
// construction until destruction: while pay figures are collected or a list's data is built, so
// that a large company does not look hung. A title is optional (none by default).
class BuildingDataWindow {
public:
    explicit BuildingDataWindow(QWidget* over = nullptr, std::string_view title = {});
    ~BuildingDataWindow();
    BuildingDataWindow(const BuildingDataWindow&) = delete;
    BuildingDataWindow& operator=(const BuildingDataWindow&) = delete;

private:
    std::unique_ptr<QWidget> window_;
};

} // namespace kvt

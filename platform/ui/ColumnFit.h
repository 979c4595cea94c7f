#pragma once
// Widens the shown columns of a list so that each is at least as wide as its heading and its
// widest value, as the list's own fonts and style draw them. The widths a window's layout gives
// were measured on other fonts; a column already wider keeps its width, and a list wider than its
// window scrolls.
#include <QString>

#include <functional>
#include <vector>

class QAbstractItemView;
class QHeaderView;
class QWidget;

namespace kvt {

// Fills `texts` (indexed by column) with what a row shows in the given columns. A model whose
// rows are costly to read gives one that reads each row once; by default every shown cell's
// display text is asked for.
using RowTexts = std::function<void(int row, const std::vector<int>& columns, std::vector<QString>& texts)>;

// The widest text a column can hold, when it is known without reading every row: '9' in it
// stands for any digit, every other character for itself. A column already wide enough for it is
// not read row by row. An empty text: every row is read. Only for columns whose cells differ in
// their text alone (no row has a picture or font of its own).
using ColumnReach = std::function<QString(int column)>;

void fitColumns(QAbstractItemView& view, QHeaderView& header, const RowTexts& rowTexts = {},
                const ColumnReach& reach = {});

// The width at which a list shows every one of its shown columns whole, as they are wide now: the
// columns, the frame, the row headings when shown, and a vertical scroll bar, which more rows may
// bring at any time.
int widthShowingEveryColumn(const QAbstractItemView& view, const QHeaderView& header);

// The width of `window` at which its list `view` shows every shown column whole: the window as
// laid out now, less the list's width, plus widthShowingEveryColumn().
int windowWidthShowingEveryColumn(QWidget& window, const QAbstractItemView& view, const QHeaderView& header);

} // namespace kvt

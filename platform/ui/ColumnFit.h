#pragma once
// Widens the shown columns of a list so that each is at least as wide as its heading and its
// widest value, as the list's own fonts and style draw them. The widths a window's layout gives
// were measured on other fonts; a column already wider keeps its width, and a list wider than its
// window scrolls.
class QAbstractItemView;
class QHeaderView;

namespace kvt {

void fitColumns(QAbstractItemView& view, QHeaderView& header);

} // namespace kvt

#pragma once
// The columns of a list that cut their heading or one of their values at their present widths,
// measured as the list's style draws them: the text, the cell's margins on both sides, an icon
// and a table's grid line.
#include <QAbstractItemView>
#include <QHeaderView>
#include <QIcon>
#include <QStyle>
#include <QRect>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvt::test {

inline std::vector<std::string> cutColumns(const QAbstractItemView& view, const QHeaderView& header)
{
    const QAbstractItemModel* model = view.model();
    std::vector<std::string> cut;
    const QStyle* style = view.style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    const auto* table = qobject_cast<const QTableView*>(&view);
    const int grid = table && table->showGrid() ? 1 : 0;
    const int icon = view.iconSize().isValid() ? view.iconSize().width()
                                               : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header.isSectionHidden(c))
            continue;
        const int width = header.sectionSize(c);
        const QString heading = model->headerData(c, Qt::Horizontal).toString();
        const int headingNeeds = header.fontMetrics().horizontalAdvance(heading) +
                                 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        if (headingNeeds > width)
            cut.push_back("heading \"" + heading.toStdString() + "\" in " + std::to_string(width) + " pixels");
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            const bool pictured = !index.data(Qt::DecorationRole).value<QIcon>().isNull();
            const int needs = view.fontMetrics().horizontalAdvance(text) + margins + grid + (pictured ? icon + margins / 2 : 0);
            if (needs > width)
                cut.push_back("\"" + text.toStdString() + "\" (row " + std::to_string(r + 1) + ", column \"" +
                              heading.toStdString() + "\") in " + std::to_string(width) + " pixels");
        }
    }
    return cut;
}

// The shown columns of a list that its viewport does not show whole at the scroll position it has.
inline std::vector<std::string> columnsNotShownWhole(const QTableView& list)
{
    const QHeaderView& header = *list.horizontalHeader();
    std::vector<std::string> cut;
    for (int c = 0; c < header.count(); ++c) {
        if (header.isSectionHidden(c))
            continue;
        const int left = header.sectionViewportPosition(c);
        if (left < 0 || left + header.sectionSize(c) > list.viewport()->width())
            cut.push_back(list.model()->headerData(c, Qt::Horizontal).toString().toStdString());
    }
    return cut;
}

// A window opened on `area` (a screen's available area) lies within it, and its list shows every
// column whole on a desktop's screen; only a screen too narrow for the list leaves columns out of
// view: the window then takes the screen's width and the list scrolls to them.
inline void expectListFitsTheScreen(const QRect& frame, const QRect& area, const QTableView& list)
{
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
    const std::vector<std::string> cut = columnsNotShownWhole(list);
    if (area.width() >= 1920) {
        EXPECT_EQ(cut, std::vector<std::string>{});
    }
    if (!cut.empty()) {
        EXPECT_EQ(frame.width(), area.width());
        EXPECT_GT(list.horizontalScrollBar()->maximum(), 0);
    }
}

} // namespace kvt::test

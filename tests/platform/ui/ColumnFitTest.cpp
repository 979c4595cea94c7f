// Fitted list columns show their widest value whole, drawn as each kind of list draws it.
#include "platform/ui/ColumnFit.h"
#include "tests/platform/ui/ListColumns.h"

#include <QFontMetricsF>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace kvt {
namespace {

// A number whose width in whole pixels is its drawn width rounded up: a list fitted to it has
// no spare fraction of a pixel that would make up for a pixel left out.
QString numberFillingItsLastPixel(const QFont& font)
{
    const QFontMetrics whole(font);
    const QFontMetricsF exact(font);
    QString digits;
    for (int i = 0; i < 40; ++i) {
        digits += QChar(u'0' + (i + 1) % 10);
        if (digits.size() >= 8 && whole.horizontalAdvance(digits) == std::ceil(exact.horizontalAdvance(digits)))
            return digits;
    }
    return {};
}

// A value far wider than its short heading decides the column's width; the width a layout gave
// is narrower than both.
TEST(ColumnFit, AValueWiderThanItsHeadingShowsWhole)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QAbstractItemView>()> make;
        std::function<QHeaderView*(QAbstractItemView&)> header;
    };
    auto tableHeader = [](QAbstractItemView& v) { return static_cast<QTableView&>(v).horizontalHeader(); };
    const Case cases[] = {
        {"a table with its grid", [] { return std::make_unique<QTableView>(); }, tableHeader},
        {"a table without a grid",
         [] {
             auto table = std::make_unique<QTableView>();
             table->setShowGrid(false);
             return table;
         },
         tableHeader},
        {"a tree", [] { return std::make_unique<QTreeView>(); },
         [](QAbstractItemView& v) { return static_cast<QTreeView&>(v).header(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QAbstractItemView> view = c.make();
        const QString number = numberFillingItsLastPixel(view->font());
        ASSERT_FALSE(number.isEmpty()) << "no number fills its last pixel in this font";
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({"No", "Name"});
        model.appendRow({new QStandardItem("7"), new QStandardItem("Al")});
        model.appendRow({new QStandardItem(number), new QStandardItem("Citizen-Worthington, Jane Elizabeth")});
        view->setModel(&model);
        QHeaderView& header = *c.header(*view);
        header.setStretchLastSection(false);
        header.setMinimumSectionSize(5);
        for (int column = 0; column < 2; ++column) header.resizeSection(column, 10);
        ASSERT_FALSE(test::cutColumns(*view, header).empty());

        fitColumns(*view, header);
        EXPECT_EQ(test::cutColumns(*view, header), std::vector<std::string>{});
    }
}

// A column already wide enough for the widest text it can hold is not read row by row; one too
// narrow for it is, and is fitted to what its rows hold.
TEST(ColumnFit, AColumnWideEnoughForItsReachIsNotRead)
{
    QTableView view;
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"Amount", "Name"});
    model.appendRow({new QStandardItem("1,234.50"), new QStandardItem("Al")});
    model.appendRow({new QStandardItem("-12,345.00"), new QStandardItem("Citizen-Worthington, Jane Elizabeth")});
    view.setModel(&model);
    QHeaderView& header = *view.horizontalHeader();
    header.setStretchLastSection(false);
    header.setMinimumSectionSize(5);
    std::set<int> read;
    const RowTexts texts = [&](int row, const std::vector<int>& columns, std::vector<QString>& out) {
        for (int column : columns) {
            read.insert(column);
            out[std::size_t(column)] = model.index(row, column).data().toString();
        }
    };
    const ColumnReach reach = [](int column) { return column == 0 ? QStringLiteral("-99,999.99") : QString(); };

    header.resizeSection(0, 400);
    header.resizeSection(1, 10);
    fitColumns(view, header, texts, reach);
    EXPECT_EQ(read, std::set<int>{1});
    EXPECT_EQ(header.sectionSize(0), 400);
    EXPECT_EQ(test::cutColumns(view, header), std::vector<std::string>{});

    read.clear();
    header.resizeSection(0, 10);
    fitColumns(view, header, texts, reach);
    EXPECT_EQ(read, (std::set<int>{0, 1}));
    EXPECT_EQ(test::cutColumns(view, header), std::vector<std::string>{});

    // Its heading still widens a column that is not read.
    model.setHorizontalHeaderLabels({"Amounts paid in the financial year to date, before tax", "Name"});
    header.resizeSection(0, 150);
    read.clear();
    fitColumns(view, header, texts, reach);
    EXPECT_EQ(read, std::set<int>{1});
    EXPECT_GT(header.sectionSize(0), 150);
    EXPECT_EQ(test::cutColumns(view, header), std::vector<std::string>{});
}

} // namespace
} // namespace kvt

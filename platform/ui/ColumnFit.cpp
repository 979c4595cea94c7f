#include "platform/ui/ColumnFit.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kvt {
namespace {

// The width of a text as the sum of its characters' exact advances, each measured once, rounded
// up. Kerning and ligatures only narrow a Latin text, so the sum never falls short of the drawn
// width; a list of 50,000 rows is measured without laying out each text.
class TextWidths {
public:
    explicit TextWidths(const QFont& font) : metrics_(font) { advances_.fill(-1); }

    int of(const QString& text)
    {
        qreal width = 0;
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            if (code >= advances_.size())
                return static_cast<int>(std::ceil(std::max(width, metrics_.horizontalAdvance(text))));
            width += advance(code);
        }
        return static_cast<int>(std::ceil(width));
    }

    // The width of `reach`, each '9' counted as the widest digit.
    int ofReach(const QString& reach)
    {
        qreal digit = 0;
        for (char16_t c = u'0'; c <= u'9'; ++c) digit = std::max(digit, advance(c));
        qreal width = 0;
        for (const QChar c : reach) {
            if (c.unicode() >= advances_.size())
                return static_cast<int>(std::ceil(std::max(width, metrics_.horizontalAdvance(reach))));
            width += c == u'9' ? digit : advance(c.unicode());
        }
        return static_cast<int>(std::ceil(width));
    }

private:
    qreal advance(char16_t code)
    {
        if (advances_[code] < 0)
            advances_[code] = metrics_.horizontalAdvance(QChar(code));
        return advances_[code];
    }

    QFontMetricsF metrics_;
    std::array<qreal, 256> advances_{};
};

int headingWidth(const QHeaderView& header, int section)
{
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.section = section;
    option.orientation = Qt::Horizontal;
    option.text = header.model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    option.fontMetrics = header.fontMetrics();
    return header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header).width();
}

} // namespace

void fitColumns(QAbstractItemView& view, QHeaderView& header, const RowTexts& rowTexts, const ColumnReach& reach)
{
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    const int columns = model->columnCount();
    const int rows = model->rowCount();
    TextWidths widths(view.font());
    std::vector<int> widest(static_cast<std::size_t>(columns), -1);
    std::vector<int> widestRow(static_cast<std::size_t>(columns), -1);
    // A table's grid line takes a pixel of each cell.
    const auto* table = qobject_cast<const QTableView*>(&view);
    const int grid = table && table->showGrid() ? 1 : 0;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    // The delegate adds the cell's margins and any icon to the text it measures itself.
    auto cellBesidesText = [&](const QModelIndex& index) {
        const QString text = index.data(Qt::DisplayRole).toString();
        return view.itemDelegateForIndex(index)->sizeHint(option, index).width() - view.fontMetrics().horizontalAdvance(text);
    };
    // What the delegate adds beside the text varies with the text by the rounding of its layout;
    // a column that reaches no further than its width less this is wide enough.
    constexpr int kLayoutRounding = 2;
    std::vector<int> shown, measured;
    for (int column = 0; column < columns; ++column) {
        if (header.isSectionHidden(column))
            continue;
        shown.push_back(column);
        const QString most = reach && rows > 0 ? reach(column) : QString();
        if (most.isEmpty() ||
            header.sectionSize(column) < cellBesidesText(model->index(0, column)) + widths.ofReach(most) + grid + kLayoutRounding)
            measured.push_back(column);
    }
    std::vector<QString> texts(static_cast<std::size_t>(columns));
    for (int row = 0; row < rows; ++row) {
        if (rowTexts) {
            rowTexts(row, measured, texts);
        } else {
            for (int column : measured)
                texts[static_cast<std::size_t>(column)] = model->index(row, column).data(Qt::DisplayRole).toString();
        }
        for (int column : measured) {
            const int width = widths.of(texts[static_cast<std::size_t>(column)]);
            if (width > widest[static_cast<std::size_t>(column)]) {
                widest[static_cast<std::size_t>(column)] = width;
                widestRow[static_cast<std::size_t>(column)] = row;
            }
        }
    }
    for (int column : shown) {
        int need = headingWidth(header, column);
        const int row = widestRow[static_cast<std::size_t>(column)];
        if (row >= 0)
            need = std::max(need, cellBesidesText(model->index(row, column)) + widest[static_cast<std::size_t>(column)] + grid);
        if (header.sectionSize(column) < need)
            header.resizeSection(column, need);
    }
}

int widthShowingEveryColumn(const QAbstractItemView& view, const QHeaderView& header)
{
    int width = 0;
    for (int column = 0; column < header.count(); ++column)
        if (!header.isSectionHidden(column))
            width += header.sectionSize(column);
    if (const auto* table = qobject_cast<const QTableView*>(&view); table && !table->verticalHeader()->isHidden())
        width += table->verticalHeader()->sizeHint().width();
    const QStyle* style = view.style();
    int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view.verticalScrollBar());
    // Styles that frame only the contents set the scroll bar apart from the frame.
    if (style->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, &view))
        scrollBar += style->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, &view);
    return width + 2 * view.frameWidth() + scrollBar;
}

int windowWidthShowingEveryColumn(QWidget& window, const QAbstractItemView& view, const QHeaderView& header)
{
    // Laid out at the size the window has now, the list's width tells what lies around it.
    if (window.layout())
        window.layout()->activate();
    return window.width() - view.width() + widthShowingEveryColumn(view, header);
}

} // namespace kvt

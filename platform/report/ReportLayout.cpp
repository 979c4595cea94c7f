/*
 * Builds a Layout step by step: bands are appended in order, each control joins the last band
 * added and is numbered from 1 by its place in the layout, and a stack of open Group control
 * numbers gives new controls their group. A band may not start while a group is open, and endGroup
 * must match a beginGroup. Names are looked up without regard to case.
 */
#include "platform/report/ReportLayout.h"

#include <QString>
#include <stdexcept>

namespace kvt::report {

namespace {
bool sameName(std::string_view a, std::string_view b)
{
    // Both UTF-8 views become QStrings, so the case-insensitive compare covers letters beyond
    // ASCII and not only single bytes.
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                        Qt::CaseInsensitive) == 0;
}
} // namespace

Layout::Layout(Unit unit, Orientation orientation, double pageWidth, double pageHeight)
    : unit_(unit), orientation_(orientation), pageWidth_(pageWidth), pageHeight_(pageHeight)
{
}

Layout Layout::a4(Unit unit, Orientation orientation)
{
    // A4 is 210 by 297 millimetres.
    double width = unit == Unit::Millimetre ? 210.0 : 210.0 / 25.4 * 1000.0;
    // In thousandths of an inch, 297 / 25.4 * 1000 gives about 11692.9.
    double height = unit == Unit::Millimetre ? 297.0 : 297.0 / 25.4 * 1000.0;
    if (orientation == Orientation::Landscape)
        std::swap(width, height);
    return Layout(unit, orientation, width, height);
}

int Layout::addBand(std::string name, BandKind kind, int height)
{
    // This keeps every control of a group inside one band.
    if (!openGroups_.empty())
        throw std::logic_error("a band starts inside an open group");
    bands_.push_back(Band{std::move(name), kind, height, {}, {}});
    return static_cast<int>(bands_.size()) - 1;
}

int Layout::add(Control control)
{
    if (bands_.empty())
        throw std::logic_error("a control needs a band");
    // Only a control with no group of its own (group below 0) joins the innermost open group.
    if (!openGroups_.empty() && control.group < 0)
        control.group = openGroups_.back();
    controls_.push_back(std::move(control));
    // The number is the size after the push, so the first control is 1; the band records that
    // number, not an index.
    const int number = static_cast<int>(controls_.size());
    bands_.back().controls.push_back(number);
    return number;
}

int Layout::beginGroup(std::string name, int x, int y, int width, int height)
{
    Control group;
    group.name = std::move(name);
    group.kind = ControlKind::Group;
    group.x = x;
    group.y = y;
    group.width = width;
    group.height = height;
    // The Group control is added before it is pushed, so a nested group belongs to the group
    // around it and its own members belong to it.
    const int number = add(std::move(group));
    openGroups_.push_back(number);
    return number;
}

void Layout::endGroup()
{
    if (openGroups_.empty())
        throw std::logic_error("endGroup without a group");
    openGroups_.pop_back();
}

int Layout::number(std::string_view name) const
{
    // Unnamed controls are skipped, and with duplicate names the first in layout order wins.
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (!controls_[i].name.empty() && sameName(controls_[i].name, name))
            return static_cast<int>(i) + 1;
    return 0;
}

int Layout::bandIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < bands_.size(); ++i)
        if (sameName(bands_[i].name, name))
            return static_cast<int>(i);
    return -1;
}

} // namespace kvt::report

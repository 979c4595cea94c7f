#include "platform/ui/DialogFont.h"

#include <QFontMetrics>

#include <cctype>

namespace kvt {
namespace {

struct StandIn {
    const char* windowsFamily;
    const char* linuxFamily;
};

constexpr StandIn kStandIns[] = {
    {"microsoft sans serif", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"arial", "Liberation Sans"},
    {"tahoma", "Liberation Sans"},
    {"calibri", "Carlito"},
    {"segoe ui", "Open Sans"},
    {"fixedsys", "DejaVu Sans Mono"},
};

constexpr const char* kLastResort = "DejaVu Sans";

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Windows' MulDiv for the non-negative values used here: rounded to the nearest whole number.
int mulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

} // namespace

QStringList DialogFont::families(std::string_view family)
{
    QStringList list{QString::fromUtf8(family.data(), qsizetype(family.size()))};
    const std::string key = lower(family);
    for (const auto& s : kStandIns)
        if (key == s.windowsFamily)
            list << QString::fromLatin1(s.linuxFamily);
    if (!list.contains(QString::fromLatin1(kLastResort)))
        list << QString::fromLatin1(kLastResort);
    return list;
}

double DialogFont::pointSize(std::string_view family, double points)
{
    // Fixedsys is a face of one size, whatever size is asked for: its characters are 8 pixels of
    // a 96-dpi screen wide, 6 points, as wide as those of its stand-in at 10 points. Lines laid
    // out with blanks for it then fill the same width.
    if (lower(family) == "fixedsys")
        return 10;
    return points;
}

DialogFont::DialogFont(std::string_view family, double points, bool bold)
{
    font_.setFamilies(families(family));
    font_.setPointSizeF(pointSize(family, points));
    font_.setBold(bold);
    const QFontMetrics metrics(font_);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseWidth_ = (letters + 26) / 52;
    baseHeight_ = metrics.height();
}

int DialogFont::x(int units) const
{
    return mulDiv(units, baseWidth_, 4);
}

int DialogFont::y(int units) const
{
    return mulDiv(units, baseHeight_, 8);
}

} // namespace kvt

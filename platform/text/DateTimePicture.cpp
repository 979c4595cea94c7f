#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <sstream>

#include "platform/dates/Dates.h"
#include "platform/text/Picture.h"
#include "platform/text/PictureFormatters.h"
#include "platform/text/Text.h"

namespace kvt::picture {

namespace {

// Layouts, one letter per field:
//   D day, M month, A month abbreviation, Y four-digit year, y two-digit year,
//   H hour (0-23), h hour (1-12, no padding), d day (no padding), N minutes, S seconds, P AM/PM;
// '/' and ':' stand for the picture's separator, any other character is printed as it is.
struct Layout {
    int style;
    std::string_view fields;
};

constexpr std::array kDateLayouts{
    Layout{5, "D/M/y"},
    Layout{6, "D/M/Y"},
    Layout{7, "D A y"},
    Layout{8, "D A Y"},
    Layout{10, "Y/M/D"},
    Layout{12, "YMD"},
    // The desktop's short date. We use the Australian default (d/MM/yyyy) as a fixed format
    // rather than the machine's locale, so output does not change from one desktop to another.
    Layout{17, "d/M/Y"},
};

constexpr std::array kTimeLayouts{
    Layout{2, "HN"},
    Layout{4, "H:N:S"},
    // The desktop's short time, fixed to the Australian default (h:mm AM/PM) for the same reason.
    Layout{7, "h:N P"},
};

constexpr std::array<std::string_view, 12> kMonths{
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

const Layout* findLayout(const auto& layouts, int style)
{
    for (const Layout& l : layouts)
        if (l.style == style) return &l;
    return nullptr;
}

// The parts a layout's fields read; a missing value (invalid date or time) prints blanks.
struct Parts {
    bool valid = false;
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

std::string twoDigits(int v, bool blankLeadingZero)
{
    std::string s{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
    if (blankLeadingZero && s[0] == '0') s[0] = ' ';
    return s;
}

std::string field(char f, const Parts& t, bool first, bool zeroPadFirst)
{
    const bool blankLead = first && !zeroPadFirst;
    switch (f) {
    case 'D': return t.valid ? twoDigits(t.day, blankLead) : "  ";
    case 'd': return t.valid ? std::to_string(t.day) : "  ";
    case 'M': return t.valid ? twoDigits(t.month, blankLead) : "  ";
    case 'A': return t.valid ? std::string(kMonths[static_cast<std::size_t>(t.month - 1)]) : "   ";
    case 'Y': return t.valid ? std::to_string(t.year) : "    ";
    case 'y': return t.valid ? twoDigits(t.year % 100, false) : "  ";
    case 'H': return t.valid ? twoDigits(t.hour, blankLead) : "  ";
    case 'h': return t.valid ? std::to_string(t.hour % 12 == 0 ? 12 : t.hour % 12) : "  ";
    case 'N': return t.valid ? twoDigits(t.minute, false) : "  ";
    case 'S': return t.valid ? twoDigits(t.second, false) : "  ";
    case 'P': return t.valid ? (t.hour < 12 ? "AM" : "PM") : "  ";
    default: return std::string(1, f);
    }
}

std::string render(const Picture& p, const Layout& layout, const Parts& t, bool zero)
{
    std::string out;
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        char f = layout.fields[i];
        if ((f == '/' || f == ':') && p.separator != 0) out.push_back(p.separator);
        else out += field(f, t, i == 0, p.zeroPadFirst);
    }
    if (zero && p.blankWhenZero) out.assign(out.size(), ' ');
    return out;
}

} // namespace

bool isDateStyle(int style) { return findLayout(kDateLayouts, style) != nullptr; }
bool isTimeStyle(int style) { return findLayout(kTimeLayouts, style) != nullptr; }

std::string formatDate(const Picture& p, long long day)
{
    // The runtime's calendar runs from 1 January 1801 to 31 December 9999.
    static const std::int32_t firstDay = dates::dayFromMdy(1, 1, 1801);
    static const std::int32_t lastDay = dates::dayFromMdy(12, 31, 9999);
    Parts t;
    if (day >= firstDay && day <= lastDay) {
        dates::Ymd ymd = dates::ymdFromDay(static_cast<std::int32_t>(day));
        t = Parts{true, ymd.year, ymd.month, ymd.day};
    }
    return render(p, *findLayout(kDateLayouts, p.style), t, day == 0);
}

std::string formatTime(const Picture& p, long long time)
{
    Parts t;
    if (time >= 1 && time <= dates::kTicksPerDay) {
        dates::Hms hms = dates::hmsFromTime(static_cast<std::int32_t>(time));
        t.valid = true;
        t.hour = hms.hour;
        t.minute = hms.minute;
        t.second = hms.second;
    }
    return render(p, *findLayout(kTimeLayouts, p.style), t, time == 0);
}

} // namespace kvt::picture

namespace kvt {

std::optional<std::int32_t> dayFromD8Text(std::string_view text)
{
    static constexpr std::array<const char*, 12> months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::istringstream in{std::string(text)};
    int day = 0;
    std::string month;
    int year = 0;
    if (!(in >> day >> month >> year))
        return std::nullopt;
    month = upper(month);
    for (std::size_t m = 0; m < months.size(); ++m) {
        if (month != months[m])
            continue;
        const std::int32_t number = dates::dayFromMdy(static_cast<int>(m) + 1, day, year);
        const dates::Ymd ymd = dates::ymdFromDay(number);
        if (ymd.day != day || ymd.month != static_cast<int>(m) + 1)
            return std::nullopt;  // 31 JUN is no date
        return number;
    }
    return std::nullopt;
}

} // namespace kvt

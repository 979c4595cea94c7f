#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kvt {
namespace {

// The lowest position that keeps [pos, pos + size) inside [first, first + room).
int fitInside(int pos, int size, int first, int room)
{
    if (pos + size > first + room)
        pos = first + room - size;
    return std::max(pos, first);
}

// The screen the window is on, or opens on; nullptr without one.
QScreen* screenOf(const QWidget& window)
{
    QScreen* screen = QGuiApplication::screenAt(window.frameGeometry().center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen;
}

// What the window manager adds around the window: its frame and title bar. Until the window is
// framed (before it shows, and on some desktops for a moment after) its own frame is not known,
// and the frame of another of the program's windows on the screen stands in for it.
QSize frameExtent(const QWidget& window)
{
    const QSize own = window.frameGeometry().size() - window.size();
    if (!own.isNull())
        return own;
    QSize other;
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown == &window || !shown->isVisible() || !shown->isWindow())
            continue;
        other = other.expandedTo(shown->frameGeometry().size() - shown->size());
    }
    return other;
}

// `wanted` made to fit `area`, frame included, as far as the window's smallest size allows. A
// window larger than the area would hide its far controls.
QSize fittingSize(const QWidget& window, QSize wanted, const QRect& area)
{
    const QSize room = area.size() - frameExtent(window);
    return wanted.boundedTo(room).expandedTo(window.minimumSize());
}

} // namespace

void moveOntoScreen(QWidget& window)
{
    // A maximised or full-screen window lies on its screen already; moving it would undo that.
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize fitting = fittingSize(window, window.size(), area);
    if (fitting != window.size())
        window.resize(fitting);
    const QRect frame = window.frameGeometry();
    const int x = fitInside(frame.x(), frame.width(), area.x(), area.width());
    const int y = fitInside(frame.y(), frame.height(), area.y(), area.height());
    if (x != frame.x() || y != frame.y())
        window.move(x, y);
}

void resizeWithinScreen(QWidget& window, QSize wanted)
{
    QScreen* screen = screenOf(window);
    window.resize(screen ? fittingSize(window, wanted, screen->availableGeometry()) : wanted);
}

} // namespace kvt

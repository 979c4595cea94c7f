#pragma once
// Posted events: work that runs after the current event handler has returned, in the order
// posted, across all receivers. As in the runtime, an event for a window waits while another
// window is open above it or a message box is up, runs once that window is on top again, and is
// dropped once its window has closed or its receiver is gone.
#include <cstddef>
#include <functional>

class QObject;

namespace kvt {

// receiver may be nullptr for work that belongs to no window.
void postEvent(QObject* receiver, std::function<void()> handler);

// Posted events that may run now; the script driver lets them run before its next action.
std::size_t pendingPostedEvents();

// Looks again at events held for a window (a window opened or closed).
void wakePostedEvents();

// Holds every window's posted events while a modal prompt runs its own event loop inside a
// handler, because the handler has not returned yet.
class PostedEventsHold {
public:
    PostedEventsHold();
    ~PostedEventsHold();
    PostedEventsHold(const PostedEventsHold&) = delete;
    PostedEventsHold& operator=(const PostedEventsHold&) = delete;
};

} // namespace kvt

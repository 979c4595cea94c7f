/*
 * Keeps one program-wide queue of posted handlers and runs them one per turn through a private Qt
 * event. Each entry is judged from the WindowBase that owns its receiver: run, hold or drop. Held
 * entries keep their place while later runnable ones go ahead. A delivery is requested only when
 * none is waiting and something can run, and each delivery asks again afterwards. PostedEventsHold
 * counts its nesting and wakes the queue when the outermost hold ends.
 */
#include "platform/ui/PostedEvents.h"

#include "platform/ui/WindowBase.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <deque>

namespace kvt {
namespace {

const QEvent::Type kDeliverEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

int holdDepth = 0;

struct Entry {
    QPointer<QObject> receiver;
    // Tells "posted without a receiver" apart from "receiver destroyed", since the QPointer is
    // null in both cases.
    bool hasReceiver = false;
    std::function<void()> handler;
};

enum class Disposition { Run, Hold, Drop };

WindowBase* owningWindow(QObject* object)
{
    // Walks up the parent chain, so an event for a child widget follows its window.
    for (; object; object = object->parent())
        if (auto* window = dynamic_cast<WindowBase*>(object))
            return window;
    return nullptr;
}

Disposition disposition(const Entry& e)
{
    if (e.hasReceiver && !e.receiver)
        return Disposition::Drop;
    WindowBase* window = owningWindow(e.receiver.data());
    if (!window)
        return Disposition::Run;
    switch (window->state()) {
    case WindowBase::State::NotOpened: return Disposition::Hold;
    case WindowBase::State::Closed: return Disposition::Drop;
    case WindowBase::State::Open: break;
    }
    // An open window runs its events only while it is the active window and no hold is in force.
    // When window B is open above window A, A's entries stay held until A is active again and the
    // queue is woken.
    return holdDepth == 0 && window == WindowBase::active() ? Disposition::Run : Disposition::Hold;
}

// One queue for the whole program; at most one delivery request is waiting in Qt's queue at a
// time, so each turn of the event loop runs one posted event and sees what was posted before.
class Queue : public QObject {
public:
    static Queue& instance()
    {
        // A QPointer, so if the queue is destroyed along with the application object, a later call
        // makes a new one.
        static QPointer<Queue> queue;
        if (!queue)
            queue = new Queue(QCoreApplication::instance());
        return *queue;
    }

    void add(Entry entry)
    {
        entries_.push_back(std::move(entry));
        requestDelivery();
    }

    std::size_t runnable()
    {
        std::size_t n = 0;
        for (const Entry& e : entries_)
            if (disposition(e) == Disposition::Run)
                ++n;
        return n;
    }

    void requestDelivery()
    {
        // runnable() judges every entry, so a queue of only held entries posts nothing until it is
        // woken.
        if (requested_ || runnable() == 0)
            return;
        requested_ = true;
        QCoreApplication::postEvent(this, new QEvent(kDeliverEvent));
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kDeliverEvent)
            return QObject::event(event);
        // Cleared before the handler runs, so anything the handler posts can request the next
        // delivery at once.
        requested_ = false;
        deliverOne();
        requestDelivery();
        return true;
    }

private:
    explicit Queue(QObject* parent) : QObject(parent) {}

    void deliverOne()
    {
        for (auto it = entries_.begin(); it != entries_.end();) {
            const Disposition d = disposition(*it);
            if (d == Disposition::Drop) {
                it = entries_.erase(it);
                continue;
            }
            if (d == Disposition::Hold) {
                ++it;
                continue;
            }
            // The handler is moved out and its entry erased before the call, so a handler that
            // posts again does not disturb this scan or run twice.
            std::function<void()> handler = std::move(it->handler);
            entries_.erase(it);
            handler();
            return;
        }
    }

    std::deque<Entry> entries_;
    bool requested_ = false;
};

} // namespace

void postEvent(QObject* receiver, std::function<void()> handler)
{
    Queue::instance().add({receiver, receiver != nullptr, std::move(handler)});
}

std::size_t pendingPostedEvents()
{
    return Queue::instance().runnable();
}

void wakePostedEvents()
{
    Queue::instance().requestDelivery();
}

PostedEventsHold::PostedEventsHold()
{
    ++holdDepth;
}

PostedEventsHold::~PostedEventsHold()
{
    // Only the outermost hold wakes the queue; nested holds just count down.
    if (--holdDepth == 0)
        wakePostedEvents();
}

} // namespace kvt

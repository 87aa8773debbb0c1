#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace platform {

// A periodic timer (the window timer of SetTimer) whose ticks can run while
// the GUI thread sleeps in its event loop, without a round of the loop: a
// panel that ticks ten times a second for days then costs little more than
// the tick's own work.
//
// Each tick first asks inSleep. Where the loop is glib's, inSleep runs inside
// the loop's wait for its file descriptors, between two rounds; there it may
// read the card and draw into images and onto the X connection, but must not
// run an event loop, open a dialog, paint a widget or start a timer. When it
// returns false, the tick is handed to inLoop as an ordinary posted call.
// Where the loop is not glib's (QT_NO_GLIB), a QTimer ticks in the loop and
// asks inSleep, then inLoop, there.
class LoopSleepTimer : public QObject
{
    Q_OBJECT

public:
    LoopSleepTimer(std::function<bool()> inSleep, std::function<void()> inLoop,
                   QObject* parent = nullptr);
    ~LoopSleepTimer() override;
    LoopSleepTimer(const LoopSleepTimer&) = delete;
    LoopSleepTimer& operator=(const LoopSleepTimer&) = delete;

    // (Re)starts with the first tick one period from now. Start and Stop
    // drop a tick handed to the loop and not run yet. GUI thread only.
    void Start(int periodMs);
    void Stop();
    bool IsActive() const { return active_; }
    int Period() const { return periodMs_; }
    // Whether the ticks run in the loop's sleep (false: a QTimer in the loop).
    bool TicksInSleep() const;

    // One tick at once, in the caller: inSleep, then inLoop if it declines
    // (and did not start or stop the timer).
    void TickNow();

private:
    friend struct SleepHook;

    void TickFromSleep();

    std::function<bool()> inSleep_;
    std::function<void()> inLoop_;
    QTimer loopTimer_;
    int periodMs_ = 0;
    bool active_ = false;
    // Counts starts and stops, so that a tick handed to the loop before one
    // of them is dropped.
    uint64_t generation_ = 0;
    int64_t deadlineNs_ = 0;
};

} // namespace platform

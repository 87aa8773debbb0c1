#include "platform/LoopSleepTimer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <glib.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int64_t kNsPerMs = 1'000'000;

int64_t NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000 * kNsPerMs + now.tv_nsec;
}

} // namespace

// The wrapper of the poll of glib's default context, the GUI thread's loop,
// shared by the timers that tick there. Installed once and kept: with no timer
// running it only passes the poll on.
struct SleepHook
{
    static SleepHook& Instance()
    {
        static SleepHook hook;
        return hook;
    }

    bool Install()
    {
        if (previous != nullptr)
            return true;
        // Only the GUI thread's glib dispatcher polls the default context.
        const QCoreApplication* app = QCoreApplication::instance();
        const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (app == nullptr || QThread::currentThread() != app->thread() || dispatcher == nullptr ||
            !dispatcher->inherits("QEventDispatcherGlib"))
            return false;
        GMainContext* context = g_main_context_default();
        previous = g_main_context_get_poll_func(context);
        g_main_context_set_poll_func(context, &SleepHook::Poll);
        return true;
    }

    void Add(LoopSleepTimer* timer)
    {
        if (std::find(timers.begin(), timers.end(), timer) == timers.end())
            timers.push_back(timer);
    }

    void Remove(LoopSleepTimer* timer) { std::erase(timers, timer); }

    // Runs the ticks that are due.
    void RunDue(int64_t now)
    {
        ticking = true;
        // By index: a tick may stop a timer (a timer passed over that way
        // ticks at the next poll).
        for (std::size_t i = 0; i < timers.size(); ++i) {
            LoopSleepTimer& timer = *timers[i];
            if (timer.deadlineNs_ > now)
                continue;
            // The next tick one period after this one was due; a late tick
            // does not bring a burst of the ones missed.
            const int64_t period = int64_t{timer.periodMs_} * kNsPerMs;
            timer.deadlineNs_ += period;
            if (timer.deadlineNs_ <= now)
                timer.deadlineNs_ = now + period;
            timer.TickFromSleep();
        }
        ticking = false;
    }

    int64_t NextDeadline() const
    {
        int64_t next = std::numeric_limits<int64_t>::max();
        for (const LoopSleepTimer* timer : timers)
            next = std::min(next, timer->deadlineNs_);
        return next;
    }

    // glib's wait for the file descriptors, until its own deadline: the ticks
    // due before that run within it, each wait going on with what is left.
    // What a tick posts wakes the wait, which then ends, as does any event.
    static gint Poll(GPollFD* fds, guint nfds, gint timeout)
    {
        SleepHook& hook = Instance();
        if (hook.ticking || hook.timers.empty())
            return hook.previous(fds, nfds, timeout);
        constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
        int64_t now = NowNs();
        const int64_t end = timeout < 0 ? kNever : now + int64_t{timeout} * kNsPerMs;
        for (;;) {
            hook.RunDue(now);
            const int64_t until = std::min(hook.NextDeadline(), end);
            // The first whole millisecond at or after it.
            const gint wait =
                until == kNever ? -1
                                : static_cast<gint>(std::min<int64_t>(
                                      std::max<int64_t>(until - now + kNsPerMs - 1, 0) / kNsPerMs,
                                      std::numeric_limits<gint>::max()));
            const gint ready = hook.previous(fds, nfds, wait);
            if (ready != 0)
                return ready;
            now = NowNs();
            if (now >= end)
                return 0;
        }
    }

    GPollFunc previous = nullptr;
    std::vector<LoopSleepTimer*> timers;
    bool ticking = false;
};

LoopSleepTimer::LoopSleepTimer(std::function<bool()> inSleep, std::function<void()> inLoop,
                               QObject* parent)
    : QObject(parent), inSleep_(std::move(inSleep)), inLoop_(std::move(inLoop))
{
    connect(&loopTimer_, &QTimer::timeout, this, &LoopSleepTimer::TickNow);
}

LoopSleepTimer::~LoopSleepTimer()
{
    SleepHook::Instance().Remove(this);
}

void LoopSleepTimer::Start(int periodMs)
{
    periodMs_ = std::max(periodMs, 1);
    active_ = true;
    ++generation_;
    SleepHook& hook = SleepHook::Instance();
    if (hook.Install()) {
        loopTimer_.stop();
        deadlineNs_ = NowNs() + int64_t{periodMs_} * kNsPerMs;
        hook.Add(this);
    } else {
        loopTimer_.start(periodMs_);
    }
}

void LoopSleepTimer::Stop()
{
    active_ = false;
    ++generation_;
    loopTimer_.stop();
    SleepHook::Instance().Remove(this);
}

bool LoopSleepTimer::TicksInSleep() const
{
    return active_ && !loopTimer_.isActive();
}

void LoopSleepTimer::TickNow()
{
    const uint64_t generation = generation_;
    if (!inSleep_() && generation == generation_)
        inLoop_();
}

void LoopSleepTimer::TickFromSleep()
{
    const uint64_t generation = generation_;
    if (inSleep_() || generation != generation_)
        return;
    // The posted call goes with the timer, and a start or stop drops it.
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (active_ && generation == generation_)
                inLoop_();
        },
        Qt::QueuedConnection);
}

} // namespace platform

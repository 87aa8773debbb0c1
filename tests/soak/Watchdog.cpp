/*
 * The panel's thread calls Beat and a second thread checks the age of the last beat every 200 ms;
 * mutex_ guards the text and the time they share.
 */
#include "tests/soak/Watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace soak {

Watchdog::Watchdog(std::chrono::seconds patience)
    : patience_(patience), last_(std::chrono::steady_clock::now()), thread_([this] { Watch(); })
{
}

Watchdog::~Watchdog()
{
    // The join can take up to one 200 ms sleep.
    stop_ = true;
    thread_.join();
}

void Watchdog::Beat(const QString& doing)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    doing_ = doing.toStdString();
    last_ = std::chrono::steady_clock::now();
}

void Watchdog::Watch()
{
    while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::lock_guard<std::mutex> lock(mutex_);
        if (std::chrono::steady_clock::now() - last_ < patience_)
            continue;
        std::fprintf(stderr,
                     "quillon_soak: FAULT %s\n  invariant: the panel still answers\n"
                     "  seen: no progress for %lld s\n",
                     doing_.c_str(), static_cast<long long>(patience_.count()));
        std::fflush(stderr);
        // The panel's thread is stuck and cannot unwind, so the process ends without running
        // destructors.
        std::_Exit(1);
    }
}

} // namespace soak

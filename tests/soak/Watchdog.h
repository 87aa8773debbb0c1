#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace soak {

// Ends the soak with a report when the panel's thread makes no progress for
// too long: a gesture that never returns is a panel that no longer answers.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::seconds patience);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Progress: what the panel's thread is about to do, for the report.
    void Beat(const QString& doing);

private:
    void Watch();

    const std::chrono::seconds patience_;
    std::mutex mutex_;
    std::string doing_;
    std::chrono::steady_clock::time_point last_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace soak

#pragma once

#include <thread>

namespace app {

// Loading the font configuration (some fifty XML files and the font caches)
// is a tenth of the panel's start-up, first asked for when the window
// measures its menu bar. It loads here on a thread of its own while the
// application connects to the window system, so the window finds it ready.
// fontconfig makes its one configuration atomically: should Qt ask first,
// the two loads race and one is dropped, which costs only the thread's work.
class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Waits for the load; done before the first window is built.
    void Join();

private:
    std::thread thread_;
};

} // namespace app

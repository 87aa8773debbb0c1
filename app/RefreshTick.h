#pragma once

#include "mixer/LevelMeters.h"

#include <QRegion>
#include <QTimer>
#include <functional>

namespace card {
struct CardApi;
struct CardContext;
class CompanionMessages;
} // namespace card
namespace mixer {
class MixerModel;
}
namespace routing {
class RoutingModel;
}

namespace app {

struct PanelPages;

// The window's two timers and what each tick does. The refresh tick (timer
// 39321, every 90 ms; 50 and 75 ms around meter forwarding) hands every
// other tick to the companion while it forwards meters, else refreshes the
// page shown: the routing and its meters, the mixer's meters and buttons,
// the Hardware Settings page. A tick repaints only the meter bars and lamps
// that look different. The source tick (timer 39320, every second) reads
// the output sources back on the output-mixer editions' Mixer page.
class RefreshTick
{
public:
    static constexpr int kRefreshTimerId = 39321;
    static constexpr int kSourceTimerId = 39320;

    struct Context
    {
        const card::CardApi& ctl;
        const card::CardContext& cards;
        routing::RoutingModel& routing;
        mixer::MixerModel& mixer;
        mixer::LevelMeters& meters;
        card::CompanionMessages& companion;
        const PanelPages& pages;
        const int& currentPage;
        const int& showLevelMeter;
        // Whether a companion window with this title is open.
        std::function<bool(const QString& title)> companionTitled;
        // Repaints this part of the page area.
        std::function<void(const QRegion& area)> repaint;
    };

    // The timers are the window's children, found by their ids.
    RefreshTick(QObject& window, Context context);

    // The window shows: both timers run (the source tick on the output-mixer editions).
    void Start();
    // The window hides.
    void Stop();
    // The companion sets the refresh period.
    void RunRefresh(int periodMs);
    // Start-up learnt the edition after the window showed: the source tick starts late.
    void StartLateSourceTick();

private:
    void OnRefreshTick();
    void RefreshShownPage();
    void RefreshMixerMeters();
    void UpdateMeters(mixer::LevelMeters::Page page, const mixer::LevelMeters::Values& values,
                      bool fromPeakMeter2);
    void OnSourceTick();

    Context ctx_;
    QTimer refreshTimer_;
    QTimer sourceTimer_;
};

} // namespace app

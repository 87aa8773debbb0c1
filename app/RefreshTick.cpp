/*
 * Refreshes the page on view from two timers. On a refresh timeout the companion is asked first;
 * if it does not take the tick, the current page's model is brought up to date, peak values are
 * read into a fresh buffer, and the region they change goes to the repaint callback. The context
 * holds references, so a new page or meter setting counts from the next tick without a restart,
 * and what it refers to must outlive the timers.
 */
#include "app/RefreshTick.h"

#include "app/PanelPages.h"
#include "card/CardApi.h"
#include "card/CardContext.h"
#include "card/CompanionMessages.h"
#include "mixer/MixerModel.h"
#include "resources/CommandIds.h"
#include "routing/RoutingModel.h"

#include <QStringList>
#include <algorithm>

namespace app {

namespace {

constexpr int kRefreshPeriodMs = 90;
constexpr int kSourcePeriodMs = 1000;
constexpr auto kMeterBytes = static_cast<int32_t>(sizeof(mixer::LevelMeters::Values));

// The external mixers show the Wirefield page's meters themselves.
const QStringList& ExternalMixerTitles()
{
    // Built on the first call and kept, since the Wirefield page asks for the list on each of its
    // refreshes.
    static const QStringList titles{QStringLiteral("Quillon External Mixer"),
                                    QStringLiteral("Quillon External Mixer No.1"),
                                    QStringLiteral("Quillon External Mixer No.2"),
                                    QStringLiteral("Quillon External Mixer No.3"),
                                    QStringLiteral("Quillon External Mixer No.4"),
                                    QStringLiteral("Quillon PE Output Mixer")};
    return titles;
}

} // namespace

// The slots capture this, so the object must stay where it was built while its timers can fire.
RefreshTick::RefreshTick(QObject& window, Context context)
    : ctx_(std::move(context)), refreshTimer_(&window), sourceTimer_(&window)
{
    sourceTimer_.setInterval(kSourcePeriodMs);
    refreshTimer_.setObjectName(QString::number(kRefreshTimerId));
    sourceTimer_.setObjectName(QString::number(kSourceTimerId));
    QObject::connect(&refreshTimer_, &QTimer::timeout, &refreshTimer_, [this] { OnRefreshTick(); });
    QObject::connect(&sourceTimer_, &QTimer::timeout, &sourceTimer_, [this] { OnSourceTick(); });
}

void RefreshTick::Start()
{
    refreshTimer_.start(kRefreshPeriodMs);
    if (ctx_.cards.outputMixerEdition)
        sourceTimer_.start(kSourcePeriodMs);
}

void RefreshTick::Stop()
{
    refreshTimer_.stop();
    sourceTimer_.stop();
}

// QTimer::start replaces the running period and also starts a stopped timer. The period lasts
// until the next call here or to Start, which returns to 90 ms.
void RefreshTick::RunRefresh(int periodMs)
{
    refreshTimer_.start(periodMs);
}

void RefreshTick::StartLateSourceTick()
{
    // A timer already running is left alone, because starting it again would put off its next tick
    // by up to a second.
    if (ctx_.cards.outputMixerEdition && !sourceTimer_.isActive())
        sourceTimer_.start(kSourcePeriodMs);
}

void RefreshTick::OnRefreshTick()
{
    // While meters are forwarded, every other tick sends them to the companion.
    if (ctx_.companion.ForwardingTick())
        return;
    RefreshShownPage();
    ctx_.companion.AfterTick();
}

void RefreshTick::RefreshShownPage()
{
    if (ctx_.currentPage == page::Wirefield) {
        ctx_.routing.PollRouting();
        const QStringList& mixers = ExternalMixerTitles();
        // An open external mixer stops only the meter read below; the routing has been polled by
        // then, with or without meters.
        const bool externalMixerOpen =
            std::any_of(mixers.begin(), mixers.end(), ctx_.companionTitled);
        mixer::LevelMeters::Values values{};
        if (ctx_.showLevelMeter && !externalMixerOpen &&
            ctx_.ctl.GetPeakMeter(values.data(), kMeterBytes) != 0)
            UpdateMeters(mixer::LevelMeters::Page::Routing, values, false);
    } else if (ctx_.currentPage == page::Mixer) {
        if (ctx_.showLevelMeter)
            RefreshMixerMeters();
        ctx_.mixer.RefreshButtons();
    } else if (ctx_.currentPage == page::Hardware && ctx_.pages.hardware) {
        ctx_.pages.hardware->Refresh();
    }
}

void RefreshTick::RefreshMixerMeters()
{
    mixer::LevelMeters::Values values{};
    const bool range2 = ctx_.mixer.selectRange == 1;
    const int32_t ok = range2 ? ctx_.ctl.GetPeakMeter2(values.data(), kMeterBytes)
                              : ctx_.ctl.GetPeakMeter(values.data(), kMeterBytes);
    // On a failed read the zeroed buffer is dropped, so the bars keep their last levels instead of
    // falling to nothing.
    if (ok != 0)
        UpdateMeters(mixer::LevelMeters::Page::Mixer, values, range2);
}

void RefreshTick::UpdateMeters(mixer::LevelMeters::Page page,
                               const mixer::LevelMeters::Values& values, bool fromPeakMeter2)
{
    // Only the bars and lamps that look different are painted again, each
    // whole; the page under them is not drawn for them.
    const QRegion changes = ctx_.meters.Update(values, fromPeakMeter2, page, ctx_.cards.cardKind);
    if (!changes.isEmpty())
        ctx_.repaint(changes);
}

void RefreshTick::OnSourceTick()
{
    if (ctx_.currentPage == page::Mixer && ctx_.cards.outputMixerEdition)
        ctx_.pages.mixer->OnSourceTimer();
}

} // namespace app

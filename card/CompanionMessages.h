#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"
#include "platform/LocalChannel.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace card {

// The messages companion programs send to the panel's `Qlnpan` server, and
// the meter forwarding to the companion registered as "MBby5range".
class CompanionMessages
{
public:
    static constexpr uint32_t kUserMessage = 0x400;
    static constexpr uint32_t kMixerRefresh = 0x3D1;
    static constexpr uint32_t kForwardStart = 0x3D2;
    static constexpr uint32_t kForwardValue = 0x3D3;
    static constexpr uint32_t kForwardStop = 0x3D4;
    static constexpr int kForwardPeriodMs = 50;
    static constexpr int kAfterForwardPeriodMs = 75;
    static constexpr int kMeterValues = 24;
    static constexpr uint32_t kClosingPeakMeter = 100;
    static constexpr uint32_t kClosingPeakMeter2 = 101;
    static constexpr const char* kForwardClass = "MBby5range";

    struct Seams
    {
        std::function<std::optional<platform::Companion>(const QString& className)> findByClass;
        std::function<bool(quintptr companionId, const platform::ChannelMessage& message)> postTo;
        // Sets the refresh timer's period and starts it, shown or hidden.
        std::function<void(int periodMs)> runRefreshTimer;
    };

    CompanionMessages(const CardApi& ctl, CardContext& cards, Seams seams);

    // 0x400 (sub-commands), 0x3D1, 0x3D2, 0x3D4; anything else: result 0, nothing done.
    platform::ChannelReply Handle(const platform::ChannelMessage& message,
                                  const platform::Companion& sender);

    // The refresh tick asks first: when forwarding and the phase is set, the
    // tick is the forwarding step and ends there.
    bool ForwardingTick();
    // The end of every other tick: toggles the phase while forwarding.
    void AfterTick();

    bool forwardOn = false;
    bool forwardPhase = false;
    bool forwardUseRange2 = false;
    int forwardCard = 0;
    quintptr forwardTarget = 0;
    int64_t companionId = 0;

private:
    platform::ChannelReply UserMessage(const platform::ChannelMessage& message);
    void ForwardingStep();

    const CardApi& ctl_;
    CardContext& cards_;
    Seams seams_;
};

} // namespace card

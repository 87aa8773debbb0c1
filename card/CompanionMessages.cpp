/*
 * Turns messages from companion programs into card-control calls and sends meter values back to
 * one chosen companion. Handle answers each message at once, while forwarding runs from the
 * refresh timer: the owner calls ForwardingTick at the start of a tick and, if that returns false,
 * AfterTick at its end. The start message picks the target and the meter scale, and forwardOn with
 * forwardPhase decides which ticks carry values.
 */
#include "card/CompanionMessages.h"

#include "card/KernelDevice.h"
#include "platform/Command.h"

#include <array>
#include <utility>

namespace card {

namespace {

using platform::ChannelMessage;
using platform::ChannelReply;

// The sources of sub-commands 4 to 7: S/PDIF, output 1/2, 3/4, 5/6, 7/8.
constexpr std::array<std::array<int32_t, 5>, 4> kLayouts = {{
    {1, 0, 2, 0, 0},
    {1, 2, 0, 0, 0},
    {1, 2, 2, 0, 0},
    {1, 0, 2, 2, 0},
}};
constexpr uint32_t kFirstLayout = platform::usermessage::FirstLayout;

// Mute indices pair up by channel: even is left, odd is right, so 0 to 19 cover channels 0 to 9.
constexpr int kLastChannelIndex = 19;
constexpr int kMasterIndex = 20;
constexpr int32_t kMasterLeft = 10 * 65536 + 1;

using platform::usermessage::KernelQuery;
using platform::usermessage::Mute;
using platform::usermessage::Presence;

} // namespace

// The table and the card context are kept by reference and must outlive this object.
CompanionMessages::CompanionMessages(const CardApi& ctl, CardContext& cards, Seams seams)
    : ctl_(ctl), cards_(cards), seams_(std::move(seams))
{
}

ChannelReply CompanionMessages::Handle(const ChannelMessage& message, const platform::Companion&)
{
    switch (message.msg) {
    case kUserMessage:
        return UserMessage(message);
    case kMixerRefresh:
        // The panel keeps no link to a system mixer: registering the sender is all.
        if (companionId == 0)
            companionId = message.wParam;
        return {};
    case kForwardStart: {
        const auto target = seams_.findByClass(QString::fromLatin1(kForwardClass));
        // With no companion of the class registered, the forwarding state and the timer stay as
        // they were.
        if (!target)
            return {};
        forwardTarget = target->id;
        forwardOn = true;
        forwardUseRange2 = message.wParam != 0;
        seams_.runRefreshTimer(kForwardPeriodMs);
        return {};
    }
    case kForwardStop:
        // The phase may stay set here. It has no effect while forwardOn is false, but after a
        // restart it makes the first tick a forwarding step.
        forwardOn = false;
        seams_.runRefreshTimer(kAfterForwardPeriodMs);
        return {};
    default:
        return {};
    }
}

ChannelReply CompanionMessages::UserMessage(const ChannelMessage& message)
{
    ChannelReply reply;
    switch (message.wParam) {
    case Presence:
        // The buffer travels back in the reply; an address from another process means nothing here.
        reply.data = QByteArray(2, '\x99');
        reply.result = 1;
        return reply;
    case KernelQuery: {
        // Byte 3 stays what the sender's buffer held when the device cannot be opened.
        std::array<uint8_t, 4> bytes = {};
        if (message.data.size() >= 4)
            bytes[3] = static_cast<uint8_t>(message.data.at(3));
        reply.result = QueryKernelDevice(bytes);
        reply.data = QByteArray(reinterpret_cast<const char*>(bytes.data()), 4);
        return reply;
    }
    case Mute: {
        const int index = static_cast<int>((message.lParam >> 16) & 0xFFFF);
        const int32_t state = static_cast<int32_t>(message.lParam & 0xFFFF);
        // Index 5 gives channel 5 / 2 = 2 and side 1 + 5 % 2 = 2, so the code 2 * 65536 + 2 =
        // 131074. An index above 20 sets nothing, yet the reply is still 1.
        if (index <= kLastChannelIndex)
            ctl_.SetMute((index / 2) * 65536 + 1 + index % 2, state);
        else if (index == kMasterIndex)
            ctl_.SetMute(kMasterLeft, state);
        reply.result = 1;
        return reply;
    }
    default:
        break;
    }
    if (message.wParam >= kFirstLayout && message.wParam < kFirstLayout + kLayouts.size()) {
        const auto& sources = kLayouts[message.wParam - kFirstLayout];
        ctl_.WFSetSpdifOutSrc(sources[0]);
        ctl_.WFSetOutPort12Src(sources[1]);
        ctl_.WFSetOutPort34Src(sources[2]);
        ctl_.WFSetOutPort56Src(sources[3]);
        ctl_.WFSetOutPort78Src(sources[4]);
    }
    return reply;
}

bool CompanionMessages::ForwardingTick()
{
    // Ordinary ticks and forwarding steps alternate, because AfterTick sets the phase and the step
    // clears it. At 50 ms a tick, one card goes out about every 100 ms.
    if (!forwardOn || !forwardPhase)
        return false;
    ForwardingStep();
    return true;
}

void CompanionMessages::AfterTick()
{
    if (forwardOn)
        forwardPhase = !forwardPhase;
}

void CompanionMessages::ForwardingStep()
{
    // Beyond the last card counts as the last, so no card count sends anything past it.
    forwardCard = forwardCard >= cards_.cardCount - 1 ? 0 : forwardCard + 1;
    // The meter calls read whichever card was selected last, so the card is switched here and the
    // panel's current one is selected again before the step ends.
    ctl_.WFSetCardNumber(forwardCard);

    std::array<int32_t, kMeterValues> values = {};
    constexpr int32_t kBytes = static_cast<int32_t>(sizeof values);
    if (forwardUseRange2)
        ctl_.GetPeakMeter2(values.data(), kBytes);
    else
        ctl_.GetPeakMeter(values.data(), kBytes);

    // A target that has gone takes nothing; the step runs on.
    for (int i = 0; i < kMeterValues; ++i)
        seams_.postTo(forwardTarget, {kForwardValue, static_cast<uint32_t>(i), values[i], {}});
    // The closing message tells the receiver that all 24 values of this card have been sent. Its
    // number names the scale and its lParam the card.
    seams_.postTo(forwardTarget, {kForwardValue,
                                  forwardUseRange2 ? kClosingPeakMeter2 : kClosingPeakMeter,
                                  forwardCard,
                                  {}});

    ctl_.WFSetCardNumber(cards_.currentCard);
    forwardPhase = false;
}

} // namespace card

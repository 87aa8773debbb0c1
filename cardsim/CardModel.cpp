/*
 * Checks the values that reach the simulated cards and builds a machine of fresh ones.
 */
#include "cardsim/CardModel.h"

#include <algorithm>

namespace quillonsim {

std::optional<ChannelSide> DecodeChannel(int32_t code)
{
    const int32_t channel = code / 65536;
    const int32_t side = code % 65536;
    // Code 131074 is 2 * 65536 + 2, so channel 2, side index 1; code 0xA0003 has side 3 and gives
    // nothing.
    if (code < 0 || channel >= kChannelCount || side < 1 || side > kSideCount)
        return std::nullopt;
    return ChannelSide{channel, side - 1};
}

bool IsInternalRate(int32_t hertz)
{
    return std::ranges::find(kInternalRates, hertz) != kInternalRates.end();
}

bool IsAsioLatency(int32_t samples)
{
    // The list is padded with zeros, which must not pass as a latency.
    return samples > 0 && std::ranges::find(kAsioLatencyList, samples) != kAsioLatencyList.end();
}

bool IsRouterMode(int32_t mode)
{
    return std::ranges::find(kRouterModes, mode) != kRouterModes.end();
}

bool CardState::AnySolo() const
{
    return std::ranges::any_of(solo, [](const auto& sides) {
        return std::ranges::any_of(sides, [](int32_t on) { return on != 0; });
    });
}

int ClampCardCount(int cardCount)
{
    return std::clamp(cardCount, 1, kMaxCards);
}

Machine Machine::Fresh(int cardCount)
{
    Machine machine;
    // The clamp leaves at least one card, so Current() has an element at the initial index 0.
    machine.cards.resize(static_cast<std::size_t>(ClampCardCount(cardCount)));
    return machine;
}

} // namespace quillonsim

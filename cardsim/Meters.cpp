/*
 * Computes what a card's level meters show at a given second, from a synthetic signal instead of
 * audio. SignalLevel mixes two slow sines from Wave into one level per channel and side.
 * CardMeterLevels takes that through the card's solos, mutes and volumes, then derives the master
 * from the loudest channel. MeterDb and MeterByte turn a level into the two integer scales.
 * Nothing is kept between calls, so the same card and second give the same levels.
 */
#include "cardsim/Meters.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace quillonsim {

namespace {

double ClampLevel(double level)
{
    return std::clamp(level, kMeterFloorDb, 0.0);
}

std::size_t Index(int value)
{
    return static_cast<std::size_t>(value);
}

// sin(2 pi turns), to within a few millionths, without the maths library:
// every refresh tick reads the meters, and the library's sine, its tables
// cold by then, cost more than the rest of the read.
double Wave(double turns)
{
    // Into [-1/2, 1/2] turn, then [-1/4, 1/4], where sin(pi - a) = sin(a).
    double x = turns - static_cast<double>(static_cast<int64_t>(turns + (turns < 0 ? -0.5 : 0.5)));
    // Folding example: 2.7 turns rounds to 3, leaving -0.3, which becomes -0.2; both have the same
    // sine. The short series below is accurate only within this quarter turn either way.
    if (x > 0.25)
        x = 0.5 - x;
    else if (x < -0.25)
        x = -0.5 - x;
    const double a = 2 * std::numbers::pi * x;
    const double a2 = a * a;
    return a * (1 + a2 * (-1.0 / 6 + a2 * (1.0 / 120 + a2 * (-1.0 / 5040 + a2 * (1.0 / 362880)))));
}

} // namespace

double SignalLevel(int channel, int side, double seconds)
{
    const double fastPeriod = 2.3 + 0.41 * channel + 0.17 * side;
    const double slowPeriod = 7.1 + 1.3 * channel;
    const double phase = 0.9 * side + channel;
    const double mix = 0.6 * Wave(seconds / fastPeriod) +
                       0.4 * Wave(seconds / slowPeriod + phase / (2 * std::numbers::pi));
    // The weights 0.6 and 0.4 add up to 1, so mix stays about within -1..1. With middle -16.5 and
    // swing 13.5 that gives -30..-3 dB.
    const double middle = (kSignalLowDb + kSignalHighDb) / 2;
    const double swing = (kSignalHighDb - kSignalLowDb) / 2;
    return middle + swing * mix;
}

MeterLevels CardMeterLevels(const CardState& card, double seconds)
{
    MeterLevels levels{};
    const bool anySolo = card.AnySolo();
    for (int side = 0; side < kSideCount; ++side) {
        double loudest = kMeterFloorDb;
        for (int channel = 0; channel < kMasterChannel; ++channel) {
            const std::size_t c = Index(channel);
            const std::size_t s = Index(side);
            double level = kMeterFloorDb;
            // Volumes count attenuation in half dB: 20 lowers the level by 10 dB.
            if (card.mute[c][s] == 0 && (!anySolo || card.solo[c][s] != 0))
                level = ClampLevel(SignalLevel(channel, side, seconds) - card.volume[c][s] / 2.0);
            levels[Index(channel * 2 + side)] = level;
            loudest = std::max(loudest, level);
        }
        const std::size_t master = Index(kMasterChannel);
        levels[Index(kMasterChannel * 2 + side)] =
            card.mute[master][Index(side)] != 0
                ? kMeterFloorDb
                : ClampLevel(loudest - card.volume[master][Index(side)] / 2.0);
        levels[Index(kSpdifActivityPair * 2 + side)] =
            ClampLevel(SignalLevel(kSpdifInChannel, side, seconds));
    }
    return levels;
}

int32_t MeterDb(double level)
{
    return static_cast<int32_t>(std::lround(ClampLevel(level)));
}

int32_t MeterByte(double level)
{
    // Example: -24 dB gives 24 * 255 / 48 = 127.5, which lround takes to 128.
    return static_cast<int32_t>(
        std::lround((ClampLevel(level) - kMeterFloorDb) * 255 / -kMeterFloorDb));
}

double MeterClockSeconds()
{
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace quillonsim

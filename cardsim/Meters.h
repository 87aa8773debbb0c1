#pragma once

#include "cardsim/CardModel.h"

#include <array>
#include <cstdint>

namespace quillonsim {

// 24 values: a (left, right) pair per channel number 0..11; pair 10 is the
// master, pair 11 the activity of the S/PDIF input.
inline constexpr int kMeterValueCount = 24;
inline constexpr int kSpdifInChannel = 9;
inline constexpr int kSpdifActivityPair = 11;
inline constexpr double kMeterFloorDb = -48.0;
inline constexpr double kSignalLowDb = -30.0;
inline constexpr double kSignalHighDb = -3.0;

using MeterLevels = std::array<double, kMeterValueCount>;

// The programme every channel carries: a slowly moving level between -30 and
// -3 dB, a sum of two sines whose periods differ per channel and side, so the
// meters move independently.
double SignalLevel(int channel, int side, double seconds);

// What the meters show at that moment, after the card's own volumes, mutes and
// solos: a channel reads the signal minus its attenuation, -48 when muted or
// when another channel is soloed; the master reads the loudest channel minus
// the master attenuation, -48 when muted; pair 11 is the S/PDIF input signal as
// it arrives, before the mixer. Every level lies in -48..0.
MeterLevels CardMeterLevels(const CardState& card, double seconds);

// A level as _GetPeakMeter gives it (whole dB, -48..0) and as _GetPeakMeter2
// does (0 at -48 dB to 255 at 0 dB, linear in dB).
int32_t MeterDb(double level);
int32_t MeterByte(double level);

// The moment the meters are read at, in seconds of the steady clock.
double MeterClockSeconds();

} // namespace quillonsim

#pragma once

#include "card/CardApi.h"

namespace card {

// The ranges the panel relies on for what the card-control library reports
// (QuillonCtl.h). Volumes are half-decibel steps of attenuation.
inline constexpr int32_t kFullyDownVolume = 288; // -144 dB
inline constexpr int32_t kFullLeftPan = -100;
inline constexpr int32_t kFullRightPan = 100;
inline constexpr int32_t kSilentMeterDb = -48; // _GetPeakMeter: -48..0 dB
inline constexpr int32_t kLoudestMeter2 = 255; // _GetPeakMeter2: 0..255

// The library's table with every answer that has a range kept to it: volume,
// pan, the 0/1 states (mute, solo, rate lock, wave-driver gang; nonzero as
// 1) and the meter values, before any code of the panel computes with them,
// so a library answering INT_MAX cannot make a sum overflow. Answers without
// a range (rates, buffer sizes, source codes, the clock source, the card
// count) are passed on as they are; their readers only compare and show them.
//
// The panel drives one library: the returned getters call the library given
// last. A table returned here is returned unchanged.
CardApi WithAnswersInRange(const CardApi& library);

} // namespace card

#pragma once

#include "routing/RouteTable.h"

#include <QString>

// Sections and keys of the settings files, written once here.
namespace settings::filekeys {

inline constexpr const char* kInner = "Inner";
inline constexpr const char* kExternel = "Externel";
inline constexpr const char* kHardware = "Hardware";
inline constexpr const char* kSolo = "Solo";
inline constexpr const char* kMain = "MAIN Setting";

inline QString Router(int card) { return QString::asprintf("Router%d", card); }
// Rows 0..5 live in "Inner", rows 6..12 in "Externel".
inline const char* RowSection(int row) { return row <= routing::Outpu4 ? kInner : kExternel; }
inline QString RowKey(int row, int card)
{
    return QString::asprintf("%s_Card%d", routing::kRowNames[static_cast<std::size_t>(row)], card);
}
inline QString CodecSampleRate(int card) { return QString::asprintf("CodecSampleRate_Card%d", card); }
inline QString SpdifSampleRate(int card) { return QString::asprintf("SpdifSampleRate_Card%d", card); }
inline QString AsioBufLatency(int card) { return QString::asprintf("AsioBufLatency_Card%d", card); }
inline QString WaveDrvGang(int card) { return QString::asprintf("WaveDrvGang_Card%d", card); }
inline QString RateLocked(int card) { return QString::asprintf("RateLocked_Card%d", card); }
inline QString SoloCount(int card) { return QString::asprintf("m_nSolo%d", card); }
inline QString SoloState(int runningIndex, int card)
{
    return QString::asprintf("Solo%02d%d", runningIndex, card);
}
inline QString BoxSection(int card) { return QString::asprintf("NewSignel BOX%d", card); }
inline QString BoxType(int slot) { return QString::asprintf("Box%02d Type", slot); }
inline QString BoxNumber(int slot) { return QString::asprintf("Box%02d BoxNumber", slot); }
inline QString BoxPosition(int slot) { return QString::asprintf("Box%02d BoxPosition", slot); }
inline QString BoxNewBox(int slot) { return QString::asprintf("Box%02d NewBox", slot); }
inline constexpr const char* kCurrentCardNumber = "CurrentCardNumber";

// Hardware defaults of a card that the file says nothing about.
inline constexpr int kDefaultCodecSampleRate = 48000;
inline constexpr int kDefaultAsioBufLatency = 256;

// A file without this key of card 0 is not a settings file.
inline constexpr int kMissingProbe = 9999;

} // namespace settings::filekeys

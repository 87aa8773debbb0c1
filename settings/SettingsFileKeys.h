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

// A name and a number, the number at least `digits` wide with leading zeros
// ("%02d"), then what follows; a save writes hundreds of these.
inline QString Numbered(const char* name, int number, const char* after = "", int digits = 1)
{
    return QLatin1String(name) + QString::number(number).rightJustified(digits, u'0') +
           QLatin1String(after);
}

inline QString Router(int card)
{
    return Numbered("Router", card);
}
// Rows 0..5 live in "Inner", rows 6..12 in "Externel".
inline const char* RowSection(int row)
{
    return row <= routing::Outpu4 ? kInner : kExternel;
}
inline QString RowKey(int row, int card)
{
    return QLatin1String(routing::kRowNames[static_cast<std::size_t>(row)]) +
           Numbered("_Card", card);
}
inline QString CodecSampleRate(int card)
{
    return Numbered("CodecSampleRate_Card", card);
}
inline QString SpdifSampleRate(int card)
{
    return Numbered("SpdifSampleRate_Card", card);
}
inline QString AsioBufLatency(int card)
{
    return Numbered("AsioBufLatency_Card", card);
}
inline QString WaveDrvGang(int card)
{
    return Numbered("WaveDrvGang_Card", card);
}
inline QString RateLocked(int card)
{
    return Numbered("RateLocked_Card", card);
}
inline QString SoloCount(int card)
{
    return Numbered("m_nSolo", card);
}
inline QString SoloState(int runningIndex, int card)
{
    return Numbered("Solo", runningIndex, "", 2) + QString::number(card);
}
inline QString BoxSection(int card)
{
    return Numbered("NewSignel BOX", card);
}
inline QString BoxType(int slot)
{
    return Numbered("Box", slot, " Type", 2);
}
inline QString BoxNumber(int slot)
{
    return Numbered("Box", slot, " BoxNumber", 2);
}
inline QString BoxPosition(int slot)
{
    return Numbered("Box", slot, " BoxPosition", 2);
}
inline QString BoxNewBox(int slot)
{
    return Numbered("Box", slot, " NewBox", 2);
}
inline constexpr const char* kCurrentCardNumber = "CurrentCardNumber";

// Hardware defaults of a card that the file says nothing about.
inline constexpr int kDefaultCodecSampleRate = 48000;
inline constexpr int kDefaultAsioBufLatency = 256;

// A file without this key of card 0 is not a settings file.
inline constexpr int kMissingProbe = 9999;

} // namespace settings::filekeys

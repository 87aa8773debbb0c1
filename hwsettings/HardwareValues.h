#pragma once

#include "card/CardApi.h"

#include <QJsonObject>
#include <QString>

namespace hwsettings {

// What the Hardware Settings page shows of the addressed card, read with the
// calls its refresh makes (nothing is set).
struct HardwareValues
{
    int clockSource = 0;   // kInternalClockSource, kExternalClockSource
    int sampleRate = 0;    // the codec rate the rate radios show
    bool autoRate = false; // the rate is not locked
    int bufferSize = 0;    // the ASIO latency in samples, the buffer list's entry
    QString latency;       // the readout, "10.67 ms"
};

HardwareValues ReadHardwareValues(const card::CardApi& ctl);

// "Internal Master Clock" or "External Master Clock", as the page's radios say.
QString ClockSourceName(int clockSource);

QJsonObject ToJson(const HardwareValues& values);
// ToJson's object for people, one line: "clock Internal Master Clock,
// sample rate 48000 Hz, Auto Rate off, buffer 256 samples, latency 10.67 ms".
QString ToText(const QJsonObject& values);

} // namespace hwsettings

/*
 * Reads the card's current settings into one plain struct and turns that into JSON, and the JSON
 * into a line of text. The latency string is built with the page's own rules, and the clock name
 * comes from the page's control table, so both read as they do on the page.
 */
#include "hwsettings/HardwareValues.h"

#include "hwsettings/HardwarePageTable.h"
#include "hwsettings/HardwareRules.h"

#include <algorithm>

namespace hwsettings {

HardwareValues ReadHardwareValues(const card::CardApi& ctl)
{
    HardwareValues values;
    // The card reports a lock, the page shows its opposite: 0 means Auto Rate is on.
    values.autoRate = ctl.GetRateLocked() == 0;
    values.clockSource = ctl.iClockSource();
    values.sampleRate = ctl.iCodecSampleRate(0);
    const int spdifRate = ctl.iSpdifSampleRate(0);
    values.bufferSize = ctl.GetASIOLatency();
    // On the internal clock the codec rate is the divisor, otherwise the S/PDIF rate read above; a
    // rate of 0 gives "0.00 ms".
    values.latency = LatencyReadout(values.bufferSize,
                                    ReadoutRate(values.clockSource, values.sampleRate, spdifRate));
    return values;
}

QString ClockSourceName(int clockSource)
{
    // Any source other than kInternalClockSource is named as external. The search result is used
    // without an end check, so the control table must keep a row for both clock radios.
    const int radio = clockSource == kInternalClockSource ? id::kInternalClock : id::kExternalClock;
    const auto controls = PageControls();
    const auto row =
        std::find_if(controls.begin(), controls.end(),
                     [radio](const ControlRow& control) { return control.id == radio; });
    // The radio's caption without the unit of the rates below it.
    return QString::fromLatin1(row->caption).remove(QStringLiteral(" (Hz)"));
}

QJsonObject ToJson(const HardwareValues& values)
{
    return {{QStringLiteral("clockSource"), ClockSourceName(values.clockSource)},
            {QStringLiteral("sampleRate"), values.sampleRate},
            {QStringLiteral("autoRate"), values.autoRate},
            {QStringLiteral("bufferSize"), values.bufferSize},
            {QStringLiteral("latency"), values.latency}};
}

// The keys must stay the same as in ToJson. A missing key raises no error: it reads as an empty
// string, 0 or "off".
QString ToText(const QJsonObject& values)
{
    return QStringLiteral(
               "clock %1, sample rate %2 Hz, Auto Rate %3, buffer %4 samples, latency %5")
        .arg(values.value(QStringLiteral("clockSource")).toString())
        .arg(values.value(QStringLiteral("sampleRate")).toInt())
        .arg(values.value(QStringLiteral("autoRate")).toBool() ? QStringLiteral("on")
                                                               : QStringLiteral("off"))
        .arg(values.value(QStringLiteral("bufferSize")).toInt())
        .arg(values.value(QStringLiteral("latency")).toString());
}

} // namespace hwsettings

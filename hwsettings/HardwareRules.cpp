/*
 * Pure functions that translate between card values, command ids and what the page displays. They
 * keep no state and touch no widget, so the same answers serve the page and other readers of the
 * card's values. Inputs that match nothing come back as an empty optional rather than a default.
 */
#include "hwsettings/HardwareRules.h"

#include "card/Edition.h"
#include "resources/ResourceIds.h"

namespace hwsettings {

std::optional<int> RateRadioIndex(int rate)
{
    for (std::size_t i = 0; i < kRadioRates.size(); ++i)
        if (kRadioRates[i] == rate)
            return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> RateOfCommand(int id)
{
    // The radio ids run without gaps, so the offset is the index: 1006 - 1003 = 3 gives 48000. Id
    // 1002 gives -1 and 1009 gives 6, both outside the table.
    const int index = id - id::kRate22050;
    if (index < 0 || index >= static_cast<int>(kRadioRates.size()))
        return std::nullopt;
    return kRadioRates[static_cast<std::size_t>(index)];
}

QStringList BufferListEntries(const int32_t* entries, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        if (entries[i] > 0)
            list << QString::number(entries[i]);
    return list;
}

int SamplesOfEntry(const QString& text)
{
    return text.toInt();
}

std::optional<int> FindBufferEntry(const QStringList& entries, int latency)
{
    const QString prefix = QString::number(latency);
    const int count = static_cast<int>(entries.size());
    // Counting from 1 and taking the remainder visits the second entry first and the first one
    // last: three entries are tried as 1, 2, 0. An empty list skips the loop, so the remainder is
    // never taken by zero.
    for (int step = 1; step <= count; ++step) {
        const int index = step % count;
        if (entries[index].startsWith(prefix, Qt::CaseInsensitive))
            return index;
    }
    return std::nullopt;
}

int ReadoutRate(int clockSource, int codecRate, int spdifRate)
{
    return clockSource == kInternalClockSource ? codecRate : spdifRate;
}

QString LatencyReadout(int latency, int rate)
{
    // Both buffers, input and output, count; floating point, so no size overflows.
    const double milliseconds =
        rate == 0 ? 0.0 : static_cast<double>(latency) * 2000.0 / static_cast<double>(rate);
    // 256 samples at 48000 Hz: 256 * 2000 / 48000 = 10.666..., shown as "10.67 ms".
    return QString::asprintf("%2.2f ms", milliseconds);
}

int BannerBitmap(int cardKind, bool outputMixerEdition)
{
    // Card kind 6 is tested first, so it keeps its own banner even when outputMixerEdition is set.
    const card::PageLayout layout = card::EditionOf(cardKind).pageLayout;
    if (layout == card::PageLayout::Kind6)
        return res::kKind6Banner;
    if (outputMixerEdition || layout == card::PageLayout::Compact)
        return res::kCompactBanner;
    return res::kHeaderStripWide;
}

} // namespace hwsettings

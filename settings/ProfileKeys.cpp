/*
 * Passes each key's section, name and default on to the profile's typed reads and writes, so
 * callers never spell them. An integer key carries its own default, while a text read takes it
 * from the caller.
 */
#include "settings/ProfileKeys.h"

#include "platform/Profile.h"

namespace settings::profile {

int Read(const platform::Profile& profile, const IntKey& key)
{
    return profile.ReadInt(QLatin1String(key.section), QLatin1String(key.key), key.defaultValue);
}

void Write(platform::Profile& profile, const IntKey& key, int value)
{
    profile.WriteInt(QLatin1String(key.section), QLatin1String(key.key), value);
}

QString Read(const platform::Profile& profile, const TextKey& key, const QString& defaultValue)
{
    return profile.ReadText(QLatin1String(key.section), QLatin1String(key.key), defaultValue);
}

void Write(platform::Profile& profile, const TextKey& key, const QString& value)
{
    profile.WriteText(QLatin1String(key.section), QLatin1String(key.key), value);
}

std::array<int, 12> ReadLineColors(const platform::Profile& profile)
{
    std::array<int, 12> colors{};
    // A colour's place in the returned array is its place in kLineColors, and each read passes
    // that entry's own default.
    for (std::size_t i = 0; i < kLineColors.size(); ++i)
        colors[i] = profile.ReadInt(QLatin1String(kLineColorsSection),
                                    QLatin1String(kLineColors[i].key), kLineColors[i].defaultValue);
    return colors;
}

// Takes the colours in the order ReadLineColors returns them; all twelve are written, changed or
// not.
void WriteLineColors(platform::Profile& profile, const std::array<int, 12>& colors)
{
    for (std::size_t i = 0; i < kLineColors.size(); ++i)
        profile.WriteInt(QLatin1String(kLineColorsSection), QLatin1String(kLineColors[i].key),
                         colors[i]);
}

} // namespace settings::profile

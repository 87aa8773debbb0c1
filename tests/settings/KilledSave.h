#pragma once

#include "mixer/MixerFaderTable.h"
#include "mixer/MixerFile.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "routing/RouteTable.h"
#include "tests/support/SettingsPanel.h"

#include <QString>
#include <utility>

// The files a killed save must never spoil and the two versions of each,
// made by the real savers on the in-process card. The crash-safety test and
// its child process (SaveAndDie) share them.
namespace killedsave {

constexpr int kCards = 2;

enum class Target
{
    Settings, // the last-setting file, as the panel writes it on exit
    Mixer,    // a mixer file the user named
    Preset,   // a preset, where the SAVE button writes it
};

// The names the child takes on its command line.
inline constexpr std::pair<const char*, Target> kTargets[] = {
    {"settings", Target::Settings},
    {"mixer", Target::Mixer},
    {"preset", Target::Preset},
};
inline constexpr std::pair<const char*, platform::SaveStage> kStages[] = {
    {"part", platform::SaveStage::PartWritten},
    {"written", platform::SaveStage::Written},
    {"renamed", platform::SaveStage::Renamed},
};

inline QString PathOf(testsupport::SettingsPanel& panel, Target target)
{
    QString dataFolder = platform::folders::ProgramDataDir();
    dataFolder.chop(1);
    switch (target) {
    case Target::Settings:
        return panel.file.ChooseFile(QString());
    case Target::Mixer:
        return dataFolder + QStringLiteral("/mixes/Studio.env");
    case Target::Preset:
        return mixer::MixerFile::PresetPath(dataFolder, panel.cards.currentCard, 3);
    }
    return QString();
}

// Every value a version sets differs from the other version's.
inline void Fill(testsupport::SettingsPanel& panel, int version)
{
    const card::CardApi& ctl = panel.card.Api();
    for (int n = 0; n < kCards; ++n) {
        routing::RouteRows& rows = panel.routing.routeTable[static_cast<std::size_t>(n)];
        rows[routing::SpdifOut] = 33 + version;
        rows[routing::Outpu1] = 35 + version;
        rows[routing::Outpu3] = 36 + n + version;
        panel.mixer.soloCount[static_cast<std::size_t>(n)] = version;
    }
    panel.routing.mapperPort = version;
    // The mixer files hold the current card: the second one here.
    panel.cards.currentCard = 1;
    ctl.WFSetCardNumber(1);
    const auto& faders = panel.mixer.Faders();
    for (int i = 0; i < panel.mixer.ActiveFaders(); ++i) {
        const mixer::MixerFaderEntry& entry = faders[static_cast<std::size_t>(i)];
        if (entry.IsVolume())
            ctl.SetVolume(entry.channelCode, -2 * (10 * version + i % 7));
        else
            ctl.SetPan(entry.channelCode, 20 * version - 50 + i);
        ctl.SetMute(entry.channelCode, (i + version) % 2);
    }
}

// Saves the target as the panel does; false when the save failed.
inline bool Save(testsupport::SettingsPanel& panel, Target target)
{
    if (target == Target::Settings)
        return panel.file.SaveSettings(QString());
    return panel.mixerFile.SaveMixerFile(PathOf(panel, target));
}

} // namespace killedsave

#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"

#include <QString>

namespace platform {
class PanelShell;
class Profile;
} // namespace platform
namespace routing {
class RoutingModel;
}
namespace mixer {
class MixerModel;
}

namespace settings {

// The panel options that the settings writer stores in the profile.
struct SavedOptions
{
    int selectedPreset = 0;
    int outputMode = 0;
    int spdifMode = 0;
};

// The settings files: the last-setting file "$LastSetting$.ns$" written on
// exit and read at start-up, and the Wirefield files of the same content.
// They hold the whole card configuration: routing, boxes, mapper port,
// per-card hardware values, solo states and the addressed card.
class SettingsFile
{
public:
    static constexpr const char* kLastSettingName = "$LastSetting$.ns$";

    SettingsFile(const card::CardApi& ctl, card::CardContext& cards, routing::RoutingModel& routing,
                 mixer::MixerModel& mixer, const SavedOptions& options, platform::Profile& profile,
                 platform::PanelShell& shell);

    QString utilDir; // ends in "/"

    // The file an operation works on: the path given, else the last-setting
    // file in the folder the profile remembers (set to utilDir the first time).
    QString ChooseFile(const QString& path);

    // One atomic write of the whole configuration; false when the file could
    // not be written (the previous file then stays whole), the reason then in error.
    bool SaveSettings(const QString& path, QString* error = nullptr);
    // Reads the configuration and sends each card's routing to the card.
    void LoadSettings(const QString& path);

private:
    const card::CardApi& ctl_;
    card::CardContext& cards_;
    routing::RoutingModel& routing_;
    mixer::MixerModel& mixer_;
    const SavedOptions& options_;
    platform::Profile& profile_;
    platform::PanelShell& shell_;
};

} // namespace settings

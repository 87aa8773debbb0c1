/*
 * Holds the names, sections and defaults of the profile's entries as constants, with typed
 * functions that read and write through them. The key's type picks the overload, so an integer
 * entry cannot be read as text by mistake. Line colours have a table of their own and travel as a
 * whole array.
 */
#pragma once

#include <QString>
#include <array>

namespace platform {
class Profile;
}

// Every key of the per-user profile with its default, written once here;
// readers and writers use these.
namespace settings::profile {

// The section and key strings are what stored profiles contain: change the spelling and the saved
// value is no longer found.
struct IntKey
{
    const char* section; // "" is the root
    const char* key;
    int defaultValue;
};

// Has no default, because some text defaults depend on a folder known only at run time; the reader
// supplies it.
struct TextKey
{
    const char* section;
    const char* key;
};

inline constexpr IntKey kXPos{"Settings", "xPos", -1};
inline constexpr IntKey kYPos{"Settings", "yPos", -1};
inline constexpr IntKey kDvd{"Settings", "DVD", 0};
inline constexpr IntKey kClockSettings{"Settings", "ClockSettings", 1};
// A different entry from kSpdifMode below, which sits in the root section under a name with a
// space.
inline constexpr IntKey kSpdifModeSetting{"Settings", "SPDIFMode", 0};
inline constexpr IntKey kHideMenu{"Setup", "HideMenu", 0};
inline constexpr IntKey kOpenState{"Setup", "OpenState", 0};
inline constexpr IntKey kOpenWF{"Setup", "OpenWF", 0};
inline constexpr IntKey kFirstRun{"Setup", "FirstRun", 1};
inline constexpr TextKey kLastSettingFilePath{"Setup", "LastSettingFilePath"}; // default ""
inline constexpr TextKey kLastFileName{"Options",
                                       "Last FileName"}; // default utilDir + "Untitle.wf"
inline constexpr const char* kRecentFilesSection = "LastFile List"; // "File%d", 0..29, default ""
// One more than the highest index, File29.
inline constexpr int kRecentFiles = 30;
inline constexpr IntKey kAlwaysOnTop{"", "Always On Top", 0};
inline constexpr IntKey kVolBoth{"", "Vol Both", 1};
inline constexpr IntKey kShowLevelMeter{"", "Show Level Meter", 1};
inline constexpr IntKey kSelectRange{"", "Select Range", 0};
inline constexpr IntKey kSelectedPreset{"", "SelectedPreset", 0};
inline constexpr IntKey kOutputMode{"", "Output Mode", 0};
inline constexpr IntKey kSpdifMode{"", "SPDIF Mode", 0};

// Connection-line colours, 0x00BBGGRR, in section "LineColors".
inline constexpr const char* kLineColorsSection = "LineColors";
struct LineColourKey
{
    const char* key;
    int defaultValue;
};
// The order is the index order of ReadLineColors and WriteLineColors. For example 55295 is
// 0x0000D7FF: blue 0, green 215, red 255.
inline constexpr std::array<LineColourKey, 12> kLineColors{{
    {"SPDIFIN", 55295},
    {"BoxIn1", 12614523},
    {"BoxIn2", 3329330},
    {"BoxIn3", 55295},
    {"BoxIn4", 139},
    {"m_rgbMidi1", 13688896},
    {"m_rgbMidi2", 10025880},
    {"m_rgbSPDIFOUT", 2124031},
    {"m_rgbOutPut1", 35723},
    {"m_rgbOutPut2", 35723},
    {"m_rgbOutPut3", 35723},
    {"m_rgbOutPut4", 35723},
}};

int Read(const platform::Profile& profile, const IntKey& key);
void Write(platform::Profile& profile, const IntKey& key, int value);
QString Read(const platform::Profile& profile, const TextKey& key, const QString& defaultValue);
void Write(platform::Profile& profile, const TextKey& key, const QString& value);

std::array<int, 12> ReadLineColors(const platform::Profile& profile);
void WriteLineColors(platform::Profile& profile, const std::array<int, 12>& colors);

} // namespace settings::profile

/*
 * Saves a card's mixer settings to an INI file, loads them back, and decides at start-up whether a
 * card is reset or just read. Saving reads the card itself, not the controls. Loading writes to
 * the card and its controls together, and also fills the model's solo count and solo snapshot,
 * which later solo presses and card changes rely on.
 */
#include "mixer/MixerFile.h"

#include "mixer/MixerModel.h"
#include "platform/IniFile.h"
#include "platform/StepRecorder.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace mixer {
namespace {

const QString kVolumeSection = QStringLiteral("Volume");
const QString kMuteSection = QStringLiteral("Mute");
const QString kSoloCountKey = QStringLiteral("m_nSolo");
const QString kCurrentEnv = QStringLiteral("/current.env");

// A fresh card has at least this many volumes fully down and mutes on.
constexpr int kFreshCardMinimum = 20;
// Counted in fader steps, which are half the card's number: a volume read as 288 is fully down.
constexpr int kLowestPosition = 144;

QString Key(const char* tooltip)
{
    return QString::fromLatin1(tooltip);
}

// A file value is passed on as it is; one beyond what the conversion can hold
// reaches the card as the nearest 32-bit value instead of an overflow.
int Saturated(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}

int PanDefault(const MixerFaderEntry& entry)
{
    return entry.defaultPosition - kPanCentre;
}

} // namespace

MixerFile::MixerFile(const card::CardApi& ctl, card::CardContext& cards, MixerModel& model)
    : ctl_(ctl), cards_(cards), model_(model)
{
}

bool MixerFile::SaveMixerFile(const QString& path, QString* error)
{
    platform::IniFile ini(path);
    const auto& faders = model_.Faders();
    for (int i = 0; i < model_.ActiveFaders(); ++i) {
        const MixerFaderEntry& entry = faders[static_cast<std::size_t>(i)];
        // The card's number is twice the dB and the file holds negative dB: 12 is saved as -6 and
        // loaded back as -2 * -6 = 12. An odd 13 is also saved as -6.
        const int value = entry.IsVolume() ? ctl_.GetVolume(entry.channelCode) / -2
                                           : ctl_.GetPan(entry.channelCode);
        ini.WriteInt(kVolumeSection, Key(entry.tooltip), value);
    }
    const auto& buttons = MixerButtonTable();
    for (int i = 0; i < model_.ActiveButtons(); ++i) {
        if (!model_.ButtonPresent(i))
            continue;
        const MixerButtonEntry& entry = buttons[static_cast<std::size_t>(i)];
        const int state = entry.IsMute() ? ctl_.GetMuteState(entry.channelCode)
                                         : ctl_.GetSoloState(entry.channelCode);
        ini.WriteString(kMuteSection, Key(entry.tooltip),
                        state != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The stored count of the current card, which OnSoloPressed brings up to date after a press.
    ini.WriteInt(kMuteSection, kSoloCountKey,
                 model_.soloCount[static_cast<std::size_t>(cards_.currentCard)]);
    return ini.Save(error);
}

void MixerFile::LoadMixerFile(const QString& path)
{
    // A mixer-file open is one step, as a preset load (which holds it) is.
    platform::StepScope step(model_.steps, platform::steppart::Mixer);
    const platform::IniFile ini(path);
    const auto& faders = model_.Faders();
    for (int i = 0; i < model_.ActiveFaders(); ++i) {
        if (!model_.FaderPresent(i))
            continue;
        const MixerFaderEntry& entry = faders[static_cast<std::size_t>(i)];
        if (entry.IsVolume()) {
            // A missing key reads as 0, which is no attenuation, so a file without volumes opens
            // the faders fully.
            const int e = ini.ReadInt(kVolumeSection, Key(entry.tooltip), 0);
            // Widening first matters: -2 times the lowest 32-bit value is 4294967296, which
            // Saturated turns into 2147483647.
            ctl_.SetVolume(entry.channelCode, Saturated(-2 * int64_t(e)));
            model_.ShowFaderValue(i, e);
        } else {
            // A missing pan falls back to the entry's own side, -100 for a left control.
            const int e = ini.ReadInt(kVolumeSection, Key(entry.tooltip), PanDefault(entry));
            ctl_.SetPan(entry.channelCode, e);
            model_.ShowFaderValue(i, Saturated(int64_t(e) + kPanCentre));
        }
    }

    const auto card = static_cast<std::size_t>(cards_.currentCard);
    // The count is taken as the file gives it, not recounted from the solo keys.
    model_.soloCount[card] = ini.ReadInt(kMuteSection, kSoloCountKey, 0);
    // Both counts have to agree: m_nSolo decides whether channel mutes are locked, and soloCount
    // is what a later card change brings back.
    model_.m_nSolo = model_.soloCount[card];

    const auto& buttons = MixerButtonTable();
    for (int i = 0; i < model_.ActiveButtons(); ++i) {
        const MixerButtonEntry& entry = buttons[static_cast<std::size_t>(i)];
        if (!model_.ButtonPresent(i))
            continue;
        const int c = ini.ReadInt(kMuteSection, Key(entry.tooltip), 0);
        if (entry.IsMute()) {
            ctl_.SetMute(entry.channelCode, c);
            model_.ShowButtonState(i, c);
        } else {
            // RestoreSolos reads this snapshot when the card is selected again, so the loaded
            // state must be here as well as on the card.
            model_.soloSnapshot[card][static_cast<std::size_t>(i)] = c;
            model_.ShowButtonState(i, c);
            ctl_.SetSoloState(entry.channelCode, c);
        }
    }
}

void MixerFile::InitFreshCard(const QString& systemDir)
{
    // Every entry of both tables counts, whatever the edition: the card has them all.
    const auto& faders = model_.Faders();
    int volumesDown = 0;
    for (const MixerFaderEntry& entry : faders)
        if (entry.IsVolume() && ctl_.GetVolume(entry.channelCode) / 2 == kLowestPosition)
            ++volumesDown;
    const auto& buttons = MixerButtonTable();
    int mutesOn = 0;
    for (const MixerButtonEntry& entry : buttons)
        if (entry.IsMute() && ctl_.GetMuteState(entry.channelCode) != 0)
            ++mutesOn;

    // Both counts must reach 20. The tables have 22 volumes and 21 mutes, so at most two volumes
    // and one mute may differ on a card taken as fresh; otherwise the card keeps its settings and
    // the controls follow it.
    if (volumesDown < kFreshCardMinimum || mutesOn < kFreshCardMinimum) {
        model_.RefreshFaders();
        model_.RefreshButtons();
        return;
    }

    const platform::IniFile current(systemDir + kCurrentEnv);
    // The loop runs over the whole table, so strips that the edition leaves out are reset too;
    // ShowFaderValue ignores entries without a control.
    for (int i = 0; i < kFaderTableEntries; ++i) {
        const MixerFaderEntry& entry = faders[static_cast<std::size_t>(i)];
        if (entry.IsVolume()) {
            ctl_.SetVolume(entry.channelCode, 0);
            model_.ShowFaderValue(i, 0);
        } else {
            const int pan = current.ReadInt(kVolumeSection, Key(entry.tooltip), PanDefault(entry));
            ctl_.SetPan(entry.channelCode, pan);
            model_.ShowFaderValue(i, Saturated(int64_t(pan) + kPanCentre));
        }
    }
    // The solos stay as the card has them; only their buttons show off.
    for (int i = 0; i < kButtonEntries; ++i) {
        const MixerButtonEntry& entry = buttons[static_cast<std::size_t>(i)];
        if (entry.IsMute())
            ctl_.SetMute(entry.channelCode, 0);
        model_.ShowButtonState(i, 0);
    }
}

QString MixerFile::PresetPath(const QString& folder, int card, int preset)
{
    // Card 0 and preset 3 give "/save13.env". The numbers are filled in before folder is put in
    // front, so a percent sign in the folder name is left alone.
    return folder + QStringLiteral("/save%1%2.env").arg(card + 1).arg(preset);
}

} // namespace mixer

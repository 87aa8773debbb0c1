#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"

#include <QString>

namespace mixer {

class MixerModel;

// Mixer files (".env"): one card's volumes, pans, mutes and solos, in INI
// layout ("Volume" and "Mute" sections keyed by the controls' tooltip texts).
// They apply to whichever card is current.
class MixerFile
{
public:
    MixerFile(const card::CardApi& ctl, card::CardContext& cards, MixerModel& model);

    // One atomic write; false when the file could not be written, the reason then in error.
    bool SaveMixerFile(const QString& path, QString* error = nullptr);
    void LoadMixerFile(const QString& path);
    // At start-up: a freshly powered card (at least 20 volumes fully down and
    // 20 mutes on) is reset, its pans read from systemDir + "/current.env";
    // any other card is read back into the controls.
    void InitFreshCard(const QString& systemDir);

    // The preset file of a card and button: folder + "/save" + (card + 1) + preset + ".env".
    static QString PresetPath(const QString& folder, int card, int preset);

private:
    const card::CardApi& ctl_;
    card::CardContext& cards_;
    MixerModel& model_;
};

} // namespace mixer

#pragma once

#include "mixer/MixerButtonTable.h"
#include "mixer/MixerFile.h"
#include "mixer/MixerModel.h"
#include "platform/Profile.h"
#include "routing/RoutingModel.h"
#include "settings/SettingsFile.h"
#include "settings/UtilDir.h"
#include "tests/support/FakeShell.h"
#include "tests/support/RecordingCard.h"

namespace testsupport {

// One panel's worth of models on an in-process card, wired as the main window
// wires them, for the settings and mixer files. Header only: its users link
// quillon_settings_model.
struct SettingsPanel
{
    explicit SettingsPanel(int cardCount, int cardKind = 0)
        : card(cardCount), routing(card.Api(), cards, shell), mixer(card.Api(), cards),
          file(card.Api(), cards, routing, mixer, options, profile, shell),
          mixerFile(card.Api(), cards, mixer)
    {
        cards.cardKind = cardKind;
        cards.outputMixerEdition = cards.Traits().outputMixerEdition;
        cards.dvdEdition = cards.Traits().hasDvdPage;
        cards.boxlessEdition = cardKind == 3;
        cards.cardCount = cardCount;
        mixer.faderCount = mixer::ActiveEntryCounts(cardKind).faders;
        mixer.buttonCount = mixer::ActiveEntryCounts(cardKind).buttons;
        routing.CreateBoxViews();
        file.utilDir = settings::ComputeUtilDir();
    }

    RecordingCard card;
    FakeShell shell;
    card::CardContext cards;
    routing::RoutingModel routing;
    mixer::MixerModel mixer;
    settings::SavedOptions options;
    platform::Profile profile;
    settings::SettingsFile file;
    mixer::MixerFile mixerFile;
};

} // namespace testsupport

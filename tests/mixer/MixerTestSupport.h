#pragma once

#include "mixer/MixerModel.h"
#include "tests/support/RecordingCard.h"

#include <QMap>
#include <QStringList>
#include <algorithm>

namespace testsupport {

// The mixer page's controls as the model sees them: the first `faders` and
// `buttons` entries have a control. A fader keeps its value within its
// positions, as the page's faders do; what the model asked for is kept too.
class FakeMixerControls : public mixer::MixerControls
{
public:
    FakeMixerControls(int cardKind, int faderCount, int buttonCount)
        : table_(mixer::MixerFaderTable(cardKind)), faders_(faderCount), buttons_(buttonCount)
    {
        for (int i = 0; i < faders_; ++i)
            positions[i] = table_[static_cast<std::size_t>(i)].positions;
    }

    QMap<int, int> asked;     // entry -> the value the model showed
    QMap<int, int> shown;     // entry -> the value the fader then shows
    QMap<int, int> buttons;   // entry -> state
    QMap<int, int> positions; // entry -> N
    QStringList log;          // "fader E V", "button E S", "positions E N", in order

    void ClearRecord()
    {
        asked.clear();
        shown.clear();
        buttons.clear();
        log.clear();
    }

    bool HasFader(int entry) const override { return entry >= 0 && entry < faders_; }
    bool HasButton(int entry) const override { return entry >= 0 && entry < buttons_; }
    void ShowFader(int entry, int value) override
    {
        asked[entry] = value;
        const int top = positions.value(entry) - 1;
        shown[entry] = table_[static_cast<std::size_t>(entry)].IsVolume()
                           ? std::clamp(value, -top, 0)
                           : std::clamp(value, 0, top);
        log << QStringLiteral("fader %1 %2").arg(entry).arg(value);
    }
    void ShowButton(int entry, int state) override
    {
        buttons[entry] = state;
        log << QStringLiteral("button %1 %2").arg(entry).arg(state);
    }
    bool ShowsButton(int entry, int state) const override
    {
        return buttons.contains(entry) && (buttons.value(entry) != 0) == (state != 0);
    }
    void SetFaderPositions(int entry, int n) override
    {
        positions[entry] = n;
        log << QStringLiteral("positions %1 %2").arg(entry).arg(n);
    }

private:
    const std::array<mixer::MixerFaderEntry, mixer::kFaderTableEntries>& table_;
    int faders_;
    int buttons_;
};

// A card of the given edition with the mixer model and every control of the
// edition's active entries, the call record empty.
struct MixerFixture
{
    explicit MixerFixture(int cardKind = 0, int cardCount = 1)
        : card(cardCount), model(card.Api(), cards),
          controls(cardKind, mixer::ActiveEntryCounts(cardKind).faders,
                   mixer::ActiveEntryCounts(cardKind).buttons)
    {
        cards.cardKind = cardKind;
        cards.cardCount = cardCount;
        model.faderCount = mixer::ActiveEntryCounts(cardKind).faders;
        model.buttonCount = mixer::ActiveEntryCounts(cardKind).buttons;
        model.SetControls(&controls);
        card.Clear();
    }

    const card::CardApi& Api() const { return card.Api(); }

    RecordingCard card;
    card::CardContext cards;
    mixer::MixerModel model;
    FakeMixerControls controls;
};

} // namespace testsupport

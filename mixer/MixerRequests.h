#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"
#include "mixer/MixerModel.h"
#include "platform/Command.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace mixer {

// The answer to a request: done, with the text to print (often none), or
// rejected, with the one line that says why and what would do.
struct RequestAnswer
{
    bool done = true;
    QString text;
};

// The mixer verbs of the request message, on the current card. Strips,
// sides and values are named as the Mixer page shows them, case-insensitive,
// and every change runs the model operation the page's gesture runs (the
// preset and selector choices go as the button's click and the menu's command
// to `commands`), so the card gets the calls a click, drag or key sends and
// the page's controls show the change.
//
// Strips: "Master", then the channel strips left to right ("Wave 1" ..
// "Input 4"; card kind 6's last one "MIDI"), or their numbers counted the
// same way, the master 0. Sides: left, right, both. A volume's "both" is the
// left fader's gesture with the right side following, as with Uniform Volume
// Control on; a mute's or solo's "both" is the left button's press with the
// right following where both sides differ from the state asked for, else the
// press of the one side that differs; a pan's "both" is the left pan's
// gesture and then the right pan's, the page ganging no pans. A button
// already in the state asked for is left alone, as no click keeps a toggle.
class MixerRequests
{
public:
    MixerRequests(const card::CardApi& ctl, const card::CardContext& cards, MixerModel& model,
                  platform::CommandTarget& commands);

    // STRIP SIDE DB: DB 0 down to -72, or -144 where the fader has the wide
    // range, rounded to the nearest whole dB (the fader's step; -12.5 gives -13).
    RequestAnswer Volume(const QStringList& words);
    // STRIP SIDE VALUE: -100 full left .. 100 full right, rounded to whole steps.
    RequestAnswer Pan(const QStringList& words);
    // STRIP SIDE STATE: on, off, 1 or 0. The master's one mute covers both sides.
    RequestAnswer Mute(const QStringList& words);
    RequestAnswer Solo(const QStringList& words);
    // N: 1 to 4, as a click on that preset button.
    RequestAnswer Preset(const QStringList& words);
    // SELECTOR ENTRY: the output-mixer edition's source selectors.
    RequestAnswer Selector(const QStringList& words);

    // The addressed card's mixer values, read only.
    QJsonObject ReadState() const;
    // The people's form of ReadState's object, a line per strip side.
    static QStringList StateText(const QJsonObject& mixer);
    // The names the verbs take on this edition, "KIND<TAB>NAME" a line
    // (selector entries "entry<TAB>SELECTOR<TAB>ENTRY").
    QStringList Names() const;

private:
    struct Strip
    {
        int strip; // 0..9 or geometry::kMasterStrip
        QString caption;
    };
    enum class Side
    {
        Left,
        Right,
        Both,
    };
    struct SelectorChoice
    {
        QString caption;
        std::vector<QString> entries;
        const std::array<int, 4>* commands;
    };

    std::vector<Strip> Strips() const;
    std::vector<SelectorChoice> Selectors() const;
    // The strip a word names, or the rejection that lists the strips.
    std::optional<Strip> FindStrip(const QString& word, RequestAnswer& rejection) const;
    static std::optional<Side> FindSide(const QString& word, RequestAnswer& rejection);
    struct StripSide
    {
        Strip strip;
        Side side;
    };
    // The first two words: STRIP SIDE.
    std::optional<StripSide> FindStripSide(const QStringList& words,
                                           RequestAnswer& rejection) const;
    static std::optional<int> FindState(const QString& word, RequestAnswer& rejection);
    // The active entry of a strip's side; -1 where the strip has none.
    int FaderEntry(int strip, int side, bool volume) const;
    int ButtonEntry(int strip, int side, bool mute) const;
    int ButtonState(int entry) const;
    RequestAnswer Press(const QStringList& words, bool mute);
    QString StripList(bool withPans) const;
    int CardNumber() const;

    const card::CardApi& ctl_;
    const card::CardContext& cards_;
    MixerModel& model_;
    platform::CommandTarget& commands_;
};

} // namespace mixer

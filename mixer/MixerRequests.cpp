/*
 * Carries out mixer requests given as words, and reports the mixer's state as JSON, as text lines
 * and as a list of usable names. A request first resolves its words, and a word that fits nothing
 * ends it with a rejection naming the choices, before anything is changed. Volumes, pans, mutes
 * and solos then go to the model by control id, while presets and selector entries go out as
 * commands. Strips and Selectors supply the captions and order that requests, reports and messages
 * share.
 */
#include "mixer/MixerRequests.h"

#include "mixer/OutputSources.h"
#include "resources/CommandIds.h"
#include "resources/Geometry.h"

#include <QJsonArray>
#include <QLocale>
#include <cmath>

namespace mixer {

namespace {

// The low 16 bits of a channel code tell the side; the lookups compare only these and take the
// strip from the entry's own field.
constexpr int kSideMask = 0xFFFF;
// A pan is given as an offset from the centre, so its largest size is the centre position itself.
constexpr int kPanLimit = kPanCentre;

RequestAnswer Rejected(const QString& why)
{
    return {false, why};
}

bool SameName(const QString& word, const QString& name)
{
    return word.compare(name, Qt::CaseInsensitive) == 0;
}

// A whole number in decimal; nothing for any other text.
std::optional<int> WholeNumber(const QString& word)
{
    bool ok = false;
    const int value = word.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A number, rounded to the nearest whole step (half a step away from 0).
std::optional<int> RoundedNumber(const QString& word)
{
    bool ok = false;
    // The C locale fixes the decimal separator as a point, whatever the user's locale is.
    const double value = QLocale::c().toDouble(word, &ok);
    // The bound keeps the rounded result well inside int before the cast, and the finite test
    // drops infinities and NaN.
    if (!ok || !std::isfinite(value) || std::abs(value) > 1e6)
        return std::nullopt;
    return static_cast<int>(std::lround(value));
}

QString OnOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// These are words a request may use, the keys of the JSON that ReadState writes and StateText
// reads, and the side labels in the text lines.
const QString kLeftKey = QStringLiteral("left");
const QString kRightKey = QStringLiteral("right");

} // namespace

MixerRequests::MixerRequests(const card::CardApi& ctl, const card::CardContext& cards,
                             MixerModel& model, platform::CommandTarget& commands)
    : ctl_(ctl), cards_(cards), model_(model), commands_(commands)
{
}

int MixerRequests::CardNumber() const
{
    return cards_.currentCard + 1;
}

// The master strip comes first, so a strip's place in this list is not its strip index: place 0 is
// the master and place 1 is channel strip 0. FindStrip accepts the place as a number, and
// ReadState reports it under "number".
std::vector<MixerRequests::Strip> MixerRequests::Strips() const
{
    const card::Edition& edition = cards_.Traits();
    std::vector<Strip> strips{
        {geometry::kMasterStrip, QString::fromLatin1(geometry::kMasterStripCaption)}};
    for (int k = 0; k < edition.channelStrips; ++k)
        strips.push_back(
            {k, QString::fromLatin1(geometry::kStripCaptions[static_cast<std::size_t>(k)])});
    // Card kind 6's last strip is its MIDI panel, captioned apart.
    if (edition.pageLayout == card::PageLayout::Kind6)
        strips.back().caption = QString::fromLatin1(geometry::kMidiStripCaption);
    return strips;
}

// The S/PDIF selector comes first and the output selector second; ReadState pairs its two source
// codes with them by position. An entry's place also picks its command from the array pointed to,
// so texts and commands must keep the same order.
std::vector<MixerRequests::SelectorChoice> MixerRequests::Selectors() const
{
    if (!cards_.Traits().hasOutputSourceSelectors)
        return {};
    const auto texts = [](const std::array<const char*, 4>& items) {
        std::vector<QString> entries;
        for (const char* item : items)
            entries.push_back(QString::fromLatin1(item));
        return entries;
    };
    return {{QString::fromLatin1(geometry::kSpdifSelectorText), texts(geometry::kSpdifSourceTexts),
             &cmd::kSpdifSourceItems},
            {QString::fromLatin1(geometry::kOutputSelectorText),
             texts(geometry::kOutputSourceTexts), &cmd::kOutputSourceItems}};
}

QString MixerRequests::StripList(bool withPans) const
{
    QStringList names;
    for (const Strip& strip : Strips())
        if (!withPans || strip.strip != geometry::kMasterStrip)
            names << strip.caption;
    return names.join(QStringLiteral(", "));
}

std::optional<MixerRequests::Strip> MixerRequests::FindStrip(const QString& word,
                                                             RequestAnswer& rejection) const
{
    const std::vector<Strip> strips = Strips();
    const std::optional<int> number = WholeNumber(word);
    for (std::size_t k = 0; k < strips.size(); ++k)
        if (SameName(word, strips[k].caption) || number == static_cast<int>(k))
            return strips[k];
    rejection = Rejected(QStringLiteral("no strip \"%1\" on card %2; the strips are %3 (or 0-%4)")
                             .arg(word)
                             .arg(CardNumber())
                             .arg(StripList(false))
                             .arg(strips.size() - 1));
    return std::nullopt;
}

std::optional<MixerRequests::Side> MixerRequests::FindSide(const QString& word,
                                                           RequestAnswer& rejection)
{
    if (SameName(word, kLeftKey))
        return Side::Left;
    if (SameName(word, kRightKey))
        return Side::Right;
    if (SameName(word, QStringLiteral("both")))
        return Side::Both;
    rejection =
        Rejected(QStringLiteral("no side \"%1\"; the sides are left, right, both").arg(word));
    return std::nullopt;
}

std::optional<int> MixerRequests::FindState(const QString& word, RequestAnswer& rejection)
{
    if (SameName(word, QStringLiteral("on")) || word == QLatin1String("1"))
        return 1;
    if (SameName(word, QStringLiteral("off")) || word == QLatin1String("0"))
        return 0;
    rejection = Rejected(QStringLiteral("no state \"%1\"; the states are on, off, 1, 0").arg(word));
    return std::nullopt;
}

// Searches the active part of the fader table for a volume or pan fader of this strip and side
// that the model reports as present. The result is an index into model_.Faders(), not a control
// id, and -1 means none, so it must be tested before it is used as an index.
int MixerRequests::FaderEntry(int strip, int side, bool volume) const
{
    const auto& table = model_.Faders();
    for (int i = 0; i < model_.ActiveFaders(); ++i) {
        const MixerFaderEntry& entry = table[static_cast<std::size_t>(i)];
        if (entry.strip == strip && entry.IsVolume() == volume &&
            (entry.channelCode & kSideMask) == side && model_.FaderPresent(i))
            return i;
    }
    return -1;
}

// Unlike a fader, a button whose code names both sides matches either side. Asking for left and
// then right can thus give the same index twice, which Press uses to recognise a single shared
// button.
int MixerRequests::ButtonEntry(int strip, int side, bool mute) const
{
    const auto& table = MixerButtonTable();
    for (int i = 0; i < model_.ActiveButtons(); ++i) {
        const MixerButtonEntry& entry = table[static_cast<std::size_t>(i)];
        const int entrySide = entry.channelCode & kSideMask;
        if (entry.strip == strip && (mute ? entry.IsMute() : entry.IsSolo()) &&
            (entrySide == side || entrySide == kBoth) && model_.ButtonPresent(i))
            return i;
    }
    return -1;
}

// The state comes from the card, by channel code, not from what the button shows. The entry must
// be a valid index, as no check is made here.
int MixerRequests::ButtonState(int entry) const
{
    const MixerButtonEntry& button = MixerButtonTable()[static_cast<std::size_t>(entry)];
    return button.IsMute() ? ctl_.GetMuteState(button.channelCode)
                           : ctl_.GetSoloState(button.channelCode);
}

// Word 0 names the strip and word 1 the side. value() gives an empty word when the list is too
// short, so a missing side ends in FindSide's rejection.
std::optional<MixerRequests::StripSide> MixerRequests::FindStripSide(const QStringList& words,
                                                                     RequestAnswer& rejection) const
{
    const std::optional<Strip> strip = FindStrip(words.value(0), rejection);
    if (!strip)
        return std::nullopt;
    const std::optional<Side> side = FindSide(words.value(1), rejection);
    if (!side)
        return std::nullopt;
    return StripSide{*strip, *side};
}

RequestAnswer MixerRequests::Volume(const QStringList& words)
{
    RequestAnswer rejection;
    const std::optional<StripSide> named = FindStripSide(words, rejection);
    if (!named)
        return rejection;
    const auto& [strip, side] = *named;
    const int moved = FaderEntry(strip.strip, side == Side::Right ? kRight : kLeft, true);
    if (moved < 0)
        return Rejected(QStringLiteral("the %1 strip has no fader on card %2")
                            .arg(strip.caption)
                            .arg(CardNumber()));
    // A fader with n positions covers 0 to n - 1 dB of attenuation: 61 positions would give a
    // lowest volume of -60 dB. This must come after the test for a missing fader, since -1 is no
    // entry.
    const int lowest = model_.FaderPositions(moved) - 1;
    const QString travel = QStringLiteral("the %1 faders go from 0 down to -%2 dB on card %3")
                               .arg(strip.caption)
                               .arg(lowest)
                               .arg(CardNumber());
    const std::optional<int> db = RoundedNumber(words.value(2));
    if (!db)
        return Rejected(
            QStringLiteral("\"%1\" is no volume in dB; %2").arg(words.value(2), travel));
    if (*db > 0 || *db < -lowest)
        return Rejected(
            QStringLiteral("%1 dB is beyond the fader's travel; %2").arg(words.value(2), travel));

    // The model takes the attenuation as a positive number, while the fader is shown the negative
    // one: -12 dB is passed as 12 and shown as -12.
    const int magnitude = -*db;
    const int id = model_.Faders()[static_cast<std::size_t>(moved)].id;
    if (side == Side::Both)
        model_.OnVolumeMoved(id, magnitude, true);
    else
        model_.OnVolumeMoved(id, magnitude);
    // The moved fader shows its new place as it would under the hand.
    model_.ShowFaderValue(moved, -magnitude);
    return {};
}

RequestAnswer MixerRequests::Pan(const QStringList& words)
{
    RequestAnswer rejection;
    const std::optional<StripSide> named = FindStripSide(words, rejection);
    if (!named)
        return rejection;
    const auto& [strip, side] = *named;
    // Only the left pan is looked up here, and it stands for both sides: the loop below uses the
    // right entry as an index without a further test, so a strip with a left pan must have a right
    // one.
    if (FaderEntry(strip.strip, kLeft, false) < 0)
        return Rejected(QStringLiteral("the %1 strip has no pan; the strips with pans are %2")
                            .arg(strip.caption, StripList(true)));
    const std::optional<int> value = RoundedNumber(words.value(2));
    if (!value || std::abs(*value) > kPanLimit)
        return Rejected(QStringLiteral("no pan \"%1\"; a pan goes from -100 (full left) through 0 "
                                       "(centre) to 100 (full right)")
                            .arg(words.value(2)));
    std::vector<int> sides;
    if (side != Side::Right)
        sides.push_back(kLeft);
    if (side != Side::Left)
        sides.push_back(kRight);
    // Each side is moved and shown on its own, so "both" gives two moves with the same value.
    // Positions count up from full left: with a centre of 100, a pan of -30 is sent as 70 and a
    // pan of 100 as 200.
    for (const int s : sides) {
        const int entry = FaderEntry(strip.strip, s, false);
        model_.OnPanMoved(model_.Faders()[static_cast<std::size_t>(entry)].id, *value + kPanCentre);
        model_.ShowFaderValue(entry, *value + kPanCentre);
    }
    return {};
}

RequestAnswer MixerRequests::Mute(const QStringList& words)
{
    return Press(words, true);
}

RequestAnswer MixerRequests::Solo(const QStringList& words)
{
    return Press(words, false);
}

// The state asked for is compared with the card's, and a button already in that state is not
// pressed, so a repeated request succeeds without effect. The mute flag picks the table entries,
// the wording and the model method.
RequestAnswer MixerRequests::Press(const QStringList& words, bool mute)
{
    RequestAnswer rejection;
    const std::optional<StripSide> named = FindStripSide(words, rejection);
    if (!named)
        return rejection;
    const auto& [strip, side] = *named;
    const std::optional<int> state = FindState(words.value(2), rejection);
    if (!state)
        return rejection;
    const int left = ButtonEntry(strip.strip, kLeft, mute);
    const int right = ButtonEntry(strip.strip, kRight, mute);
    if (left < 0 || right < 0) {
        QStringList withButton;
        for (const Strip& other : Strips())
            if (ButtonEntry(other.strip, kLeft, mute) >= 0)
                withButton << other.caption;
        const QString kind = mute ? QStringLiteral("mute") : QStringLiteral("solo");
        return Rejected(QStringLiteral("the %1 strip has no %2; the strips with a %2 are %3")
                            .arg(strip.caption, kind, withButton.join(QStringLiteral(", "))));
    }
    if (mute && model_.MuteLocked(left))
        return Rejected(QStringLiteral("the mutes of card %1 are locked while a solo is in force; "
                                       "only the %2 mute acts")
                            .arg(CardNumber())
                            .arg(QString::fromLatin1(geometry::kMasterStripCaption)));

    const auto differs = [&](int entry) { return (ButtonState(entry) != 0) != (*state != 0); };
    const auto press = [&](int entry, bool ganged) {
        const int id = MixerButtonTable()[static_cast<std::size_t>(entry)].id;
        if (mute)
            model_.OnMutePressed(id, *state, ganged);
        else
            model_.OnSoloPressed(id, *state, ganged);
    };
    // One side (or the master's one mute): that button's click, ganged as
    // Uniform Volume Control says.
    const int one = side == Side::Right ? right : left;
    // Equal indices mean that one button serves both sides. Only the named button's state decides
    // here; the other side's is not looked at, even when the press is ganged.
    if (side != Side::Both || left == right) {
        if (differs(one))
            press(one, model_.volBoth != 0);
        return {};
    }
    // One ganged press on the left serves both sides when both must change. When just one differs
    // it is pressed without ganging, so that the side already right is left alone: with left on
    // and right off, "both on" presses only the right.
    if (differs(left) && differs(right))
        press(left, true);
    else if (differs(left))
        press(left, false);
    else if (differs(right))
        press(right, false);
    return {};
}

RequestAnswer MixerRequests::Preset(const QStringList& words)
{
    const std::optional<int> number = WholeNumber(words.value(0));
    const auto presets = static_cast<int>(controlid::kPresets.size());
    // Presets are named from 1 and stored from 0, so 2 picks kPresets[1]. This check keeps the
    // index below within the array.
    if (!number || *number < 1 || *number > presets)
        return Rejected(
            QStringLiteral("no preset \"%1\"; the presets are 1, 2, 3, 4").arg(words.value(0)));
    commands_.OnCommand(platform::Command::Make(
        static_cast<uint16_t>(controlid::kPresets[static_cast<std::size_t>(*number - 1)])));
    return {};
}

RequestAnswer MixerRequests::Selector(const QStringList& words)
{
    const std::vector<SelectorChoice> selectors = Selectors();
    if (selectors.empty())
        return Rejected(
            QStringLiteral("card %1 has no source selectors on its Mixer page").arg(CardNumber()));
    const std::optional<int> number = WholeNumber(words.value(0));
    QStringList captions;
    for (std::size_t k = 0; k < selectors.size(); ++k) {
        const SelectorChoice& selector = selectors[k];
        captions << selector.caption;
        // Selectors and entries are numbered from 1, unlike strips: the words "1" and "2" pick the
        // S/PDIF selector and its second entry, whose command is element 1 of kSpdifSourceItems.
        if (!SameName(words.value(0), selector.caption) && number != static_cast<int>(k) + 1)
            continue;
        const std::optional<int> item = WholeNumber(words.value(1));
        QStringList entries;
        for (std::size_t e = 0; e < selector.entries.size(); ++e) {
            entries << selector.entries[e];
            if (SameName(words.value(1), selector.entries[e]) || item == static_cast<int>(e) + 1) {
                commands_.OnCommand(
                    platform::Command::Make(static_cast<uint16_t>((*selector.commands)[e])));
                return {};
            }
        }
        return Rejected(
            QStringLiteral("no entry \"%1\" in the %2 selector; its entries are %3 (or 1-%4)")
                .arg(words.value(1), selector.caption, entries.join(QStringLiteral(", ")))
                .arg(entries.size()));
    }
    return Rejected(QStringLiteral("no selector \"%1\" on card %2; the selectors are %3 (or 1-%4)")
                        .arg(words.value(0))
                        .arg(CardNumber())
                        .arg(captions.join(QStringLiteral(", ")))
                        .arg(captions.size()));
}

// Reads volumes, pans, buttons and sources from the card, and uses the tables to find which
// controls exist. A value whose control is missing is left out rather than given as 0, and
// StateText relies on that. A shared mute appears under both left and right.
QJsonObject MixerRequests::ReadState() const
{
    const auto& faders = model_.Faders();
    QJsonArray strips;
    const std::vector<Strip> all = Strips();
    for (std::size_t k = 0; k < all.size(); ++k) {
        const Strip& strip = all[k];
        QJsonObject values{{QStringLiteral("number"), static_cast<int>(k)},
                           {QStringLiteral("name"), strip.caption}};
        for (const int side : {kLeft, kRight}) {
            QJsonObject sideValues;
            // The card's volume is halved and negated to give dB: a reading of 24 is reported as
            // -12.
            if (const int volume = FaderEntry(strip.strip, side, true); volume >= 0)
                sideValues[QStringLiteral("volume")] =
                    -(ctl_.GetVolume(faders[static_cast<std::size_t>(volume)].channelCode) / 2);
            if (const int pan = FaderEntry(strip.strip, side, false); pan >= 0)
                sideValues[QStringLiteral("pan")] =
                    ctl_.GetPan(faders[static_cast<std::size_t>(pan)].channelCode);
            if (const int mute = ButtonEntry(strip.strip, side, true); mute >= 0)
                sideValues[QStringLiteral("mute")] = ButtonState(mute) != 0;
            if (const int solo = ButtonEntry(strip.strip, side, false); solo >= 0)
                sideValues[QStringLiteral("solo")] = ButtonState(solo) != 0;
            values[side == kLeft ? kLeftKey : kRightKey] = sideValues;
        }
        strips.append(values);
    }
    QJsonObject mixer{{QStringLiteral("strips"), strips}};
    const std::vector<SelectorChoice> selectors = Selectors();
    if (!selectors.empty()) {
        QJsonArray chosen;
        // The order must match Selectors: S/PDIF first, then output 1/2.
        const std::array<int32_t, 2> codes{ctl_.WFGetSpdifOutSrc(), ctl_.WFGetOutPort12Src()};
        for (std::size_t k = 0; k < selectors.size(); ++k) {
            // A code that maps to no listed item is reported as the bare number, so "entry" may be
            // a string or a number.
            const int item = ItemOfSourceCode(codes[k]);
            chosen.append(
                QJsonObject{{QStringLiteral("name"), selectors[k].caption},
                            {QStringLiteral("entry"),
                             IsSourceItem(item)
                                 ? QJsonValue(selectors[k].entries[static_cast<std::size_t>(item)])
                                 : QJsonValue(codes[k])}});
        }
        mixer[QStringLiteral("selectors")] = chosen;
    }
    return mixer;
}

// Lays out the object that ReadState returns, one line per side and then one per selector, without
// reading the card. An absent array reads as empty, so a card without selectors adds no selector
// lines.
QStringList MixerRequests::StateText(const QJsonObject& mixer)
{
    QStringList lines;
    for (const QJsonValue& stripValue : mixer.value(QStringLiteral("strips")).toArray()) {
        const QJsonObject strip = stripValue.toObject();
        for (const QString& sideKey : {kLeftKey, kRightKey}) {
            const QJsonObject values = strip.value(sideKey).toObject();
            // The strip's name stands on the left line only; the right line gets 12 blanks in its
            // place. Negative widths pad on the right.
            QString line =
                QStringLiteral("%1 %2")
                    .arg(sideKey == kLeftKey ? strip.value(QStringLiteral("name")).toString()
                                             : QString(),
                         -12)
                    .arg(sideKey, -5);
            if (values.contains(QStringLiteral("volume")))
                line +=
                    QStringLiteral(" %1 dB").arg(values.value(QStringLiteral("volume")).toInt(), 4);
            // The ten blanks equal the width of the pan text (two spaces, "pan", a space and a
            // four-place number), so the mute column stays in line on strips without a pan.
            line +=
                values.contains(QStringLiteral("pan"))
                    ? QStringLiteral("  pan %1").arg(values.value(QStringLiteral("pan")).toInt(), 4)
                    : QString(10, u' ');
            if (values.contains(QStringLiteral("mute")))
                line += QStringLiteral("  mute %1")
                            .arg(OnOff(values.value(QStringLiteral("mute")).toBool()), -3);
            if (values.contains(QStringLiteral("solo")))
                line += QStringLiteral("  solo %1")
                            .arg(OnOff(values.value(QStringLiteral("solo")).toBool()));
            while (line.endsWith(u' '))
                line.chop(1);
            lines << line;
        }
    }
    for (const QJsonValue& selectorValue : mixer.value(QStringLiteral("selectors")).toArray()) {
        const QJsonObject selector = selectorValue.toObject();
        // Going through QVariant turns both a text entry and a bare code into text; toString on
        // the JSON value itself would give an empty string for a number.
        lines << QStringLiteral("%1 selector: %2")
                     .arg(selector.value(QStringLiteral("name")).toString(),
                          selector.value(QStringLiteral("entry")).toVariant().toString());
    }
    return lines;
}

// Gives one tab-separated item per word, with its kind in front. An entry carries its selector's
// caption as a second field, which ties it to that selector. The numbers that may stand for
// strips, selectors and entries are not listed, nor are the states 1 and 0.
QStringList MixerRequests::Names() const
{
    QStringList names;
    for (const Strip& strip : Strips())
        names << QStringLiteral("strip\t") + strip.caption;
    for (const char* side : {"left", "right", "both"})
        names << QStringLiteral("side\t") + QLatin1String(side);
    for (const char* state : {"on", "off"})
        names << QStringLiteral("state\t") + QLatin1String(state);
    for (std::size_t k = 1; k <= controlid::kPresets.size(); ++k)
        names << QStringLiteral("preset\t%1").arg(k);
    for (const SelectorChoice& selector : Selectors()) {
        names << QStringLiteral("selector\t") + selector.caption;
        for (const QString& entry : selector.entries)
            names << QStringLiteral("entry\t%1\t%2").arg(selector.caption, entry);
    }
    return names;
}

} // namespace mixer

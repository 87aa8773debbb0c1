/*
 * Paints what lies below the links on the Wirefield page, from the snapshot in RoutingBackground
 * alone, and works out which jacks a press lights. Draw lays the pictures from back to front:
 * black page, header strip, card, boxes, Reset, clock and rate, then the highlights of the press.
 * LitCardJacks and LitBoxJack hold the rule for what lights and return codes and pictures without
 * drawing, so the painting and the keyboard handling get the same answer. The card kind picks
 * between two picture sets, one of them for the Kind6 layout.
 */
#include "routing/RoutingBackground.h"

#include "card/Edition.h"
#include "controls/BitmapHelpers.h"
#include "resources/CommandIds.h"
#include "resources/ResourceIds.h"
#include "routing/HitTest.h"

#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <vector>

namespace routing {

namespace {

using geometry::AdatButton;
using geometry::Point;
using geometry::Rect;

bool IsKind6(int cardKind)
{
    return card::EditionOf(cardKind).jackLayout == card::JackLayout::Kind6;
}

void DrawAt(QPainter& surface, int picture, Point at)
{
    controls::DrawBitmapAt(surface, picture, at.x, at.y);
}

// A picture at a rectangle's corner; nothing for an empty rectangle.
void DrawAtRect(QPainter& surface, int picture, const Rect& rect)
{
    if (!rect.IsEmpty())
        controls::DrawBitmapAt(surface, picture, rect.left, rect.top);
}

// A wave playback's source code lies this far above its output port's code.
constexpr int kWaveAboveOutput = jack::WaveOut12 - jack::Output12;

// What a press on a card jack lights on the card: the jacks it can reach.
std::vector<LitJack> CardHighlights(int pressed, bool kind6)
{
    // The cases repeat the pairs that SourceFeeds allows and must change with it: the mixer for
    // S/PDIF Out and Output 1/2 alone, the inputs for each output, a wave only for its own output.
    std::vector<LitJack> lit;
    const auto add = [&lit](int picture, std::initializer_list<int> jacks) {
        for (int jack : jacks)
            lit.push_back({picture, jack});
    };
    switch (pressed) {
    case jack::SpdifOutPort:
    case jack::Output12: {
        // S/PDIF Out's wave code does not follow the offset: 17 + 21 would be 38, Input 7/8's
        // source.
        const int wave = pressed == jack::SpdifOutPort ? jack::WaveSpdifOut : jack::WaveOut12;
        if (kind6) {
            add(res::kKind6LitSource, {jack::ExtMixer});
            add(res::kKind6LitInputSource, {jack::SpdifInSource, jack::Input12Source});
            add(res::kKind6LitSource,
                {jack::Input34Source, jack::Input56Source, jack::Input78Source, wave});
        } else {
            add(res::kLitExtMixer, {jack::ExtMixer});
            add(res::kLitSource, {jack::SpdifInSource, jack::Input12Source, jack::Input34Source,
                                  jack::Input56Source, jack::Input78Source, wave});
        }
        break;
    }
    case jack::Output34:
    case jack::Output56:
    case jack::Output78: {
        const int wave = pressed + kWaveAboveOutput;
        if (kind6) {
            add(res::kKind6LitInputSource, {jack::SpdifInSource, jack::Input12Source});
            add(res::kKind6LitSource,
                {jack::Input34Source, jack::Input56Source, jack::Input78Source, wave});
        } else {
            add(res::kLitSource, {jack::SpdifInSource, jack::Input12Source, jack::Input34Source,
                                  jack::Input56Source, jack::Input78Source, wave});
        }
        break;
    }
    case jack::ExtMixer:
        if (kind6) {
            add(res::kKind6LitSpdifOut, {jack::SpdifOutPort});
            add(res::kKind6LitOutput, {jack::Output12});
        } else {
            add(res::kLitSource, {jack::SpdifOutPort});
            add(res::kLitOutput12, {jack::Output12});
        }
        break;
    case jack::SpdifInSource:
    case jack::Input12Source:
    case jack::Input34Source:
    case jack::Input56Source:
    case jack::Input78Source:
        if (kind6) {
            add(res::kKind6LitSpdifOut, {jack::SpdifOutPort});
            add(res::kKind6LitOutput,
                {jack::Output12, jack::Output34, jack::Output56, jack::Output78});
        } else {
            add(res::kLitSource, {jack::SpdifOutPort});
            add(res::kLitOutput12, {jack::Output12});
            add(res::kLitOutput34, {jack::Output34});
            add(res::kLitOutput56, {jack::Output56});
            add(res::kLitOutput78, {jack::Output78});
        }
        break;
    case jack::WaveOut12:
    case jack::WaveOut34:
    case jack::WaveOut56:
    case jack::WaveOut78: {
        static constexpr std::array<int, 4> kPictures{res::kLitOutput12, res::kLitOutput34,
                                                      res::kLitOutput56, res::kLitOutput78};
        // WaveOut56 (41) gives output 20, whose picture is entry 2 of the table; the four codes
        // must stay consecutive for this index.
        const int output = pressed - kWaveAboveOutput;
        add(kind6 ? res::kKind6LitOutput
                  : kPictures[static_cast<std::size_t>(output - jack::Output12)],
            {output});
        break;
    }
    // Needs its own case, since 43 - 21 = 22 is no output port.
    case jack::WaveSpdifOut:
        add(kind6 ? res::kKind6LitSpdifOut : res::kLitSource, {jack::SpdifOutPort});
        break;
    default:
        break;
    }
    return lit;
}

void DrawBox(QPainter& surface, const RoutingBackground& state, const BoxView& box)
{
    const geometry::BoxKindInfo* kind = geometry::FindBoxKind(box.kind);
    const Point origin = geometry::BoxOrigin(box.boxRow);
    if (kind)
        DrawAt(surface, kind->picture, origin);
    const bool numbered = box.kind != boxkind::CorralMaster && box.kind != boxkind::PlinthSynth &&
                          box.kind != boxkind::TesselInput;
    constexpr int kNumberPictures = res::kLastBoxNumberPicture - res::kFirstBoxNumberPicture + 1;
    // Number 1 takes the first picture; 0 or a number past the last picture draws nothing rather
    // than an unrelated resource.
    if (numbered && box.boxNumber >= 1 && box.boxNumber <= kNumberPictures)
        DrawAt(surface, res::kFirstBoxNumberPicture + box.boxNumber - 1,
               {origin.x + geometry::kBoxNumberOffset.x, origin.y + geometry::kBoxNumberOffset.y});

    // Drawn last so that the lit jack covers the one in the box picture.
    if (const std::optional<LitBoxJackPicture> lit =
            LitBoxJack(box, state.pressedItem, state.masterOnInput12))
        DrawAtRect(surface, lit->picture, lit->rect);
}

// Any source but 2 gives the internal picture, so DrawClock checks for 1 or 2 first, and
// ClockDisplayRect can measure with 1.
int ClockPicture(int cardKind, int clockSource)
{
    const bool kind6 = IsKind6(cardKind);
    if (clockSource == 2)
        return kind6 ? res::kKind6ClockExternal : res::kClockExternal;
    return kind6 ? res::kKind6ClockInternal : res::kClockInternal;
}

void DrawClock(QPainter& surface, const RoutingBackground& state)
{
    const bool kind6 = IsKind6(state.cardKind);
    const bool adat = state.boxlessEdition;
    const Point corner = geometry::ClockDisplayCorner(state.cardKind);
    // With another clock source, or on the boxless edition, the clock picture is left out while
    // the label and digits that follow are still drawn.
    if ((state.clockSource == 1 || state.clockSource == 2) && !adat)
        DrawAt(surface, ClockPicture(state.cardKind, state.clockSource), corner);
    const int label = kind6 ? (state.rateLocked ? res::kKind6RateLabelLocked : res::kKind6RateLabel)
                            : (state.rateLocked ? res::kRateLabelLocked : res::kRateLabel);
    DrawAt(surface, label,
           {corner.x + geometry::kRateLabelOffset.x, corner.y + geometry::kRateLabelOffset.y});
    // The rate as "%5d": right-aligned in five places, a leading minus kept.
    std::array<char, 16> digits{};
    // 48000 fills the five places; 8000 becomes a space and four digits, so its 8 lands in the
    // second place. Sixteen characters hold any 32-bit int with its sign and terminator.
    std::snprintf(digits.data(), digits.size(), "%5d", state.sampleRate);
    const int glyphs = kind6 ? res::kKind6DigitStrip : res::kDigitStrip;
    const Point first{corner.x + geometry::kRateDigitsOffset.x,
                      corner.y + geometry::kRateDigitsOffset.y};
    constexpr int kWidth = geometry::kDigitGlyphWidth;
    constexpr int kHeight = geometry::kDigitGlyphHeight;
    for (int i = 0; i < geometry::kRateDigitCount && digits[static_cast<std::size_t>(i)] != '\0';
         ++i) {
        const char c = digits[static_cast<std::size_t>(i)];
        // A space or minus draws nothing but keeps its place, because x comes from the position i
        // and not from a count of drawn digits.
        if (c < '0' || c > '9')
            continue;
        // The strip holds the glyphs 0 to 9 side by side, so digit d starts d widths from its
        // left.
        const int d = c - '0';
        controls::DrawBitmapResource(surface, glyphs, first.x + kWidth * i, first.y, kWidth,
                                     kHeight, kWidth * d, 0, kWidth, kHeight);
    }
}

void DrawHighlights(QPainter& surface, const RoutingBackground& state)
{
    const int pressed = state.pressedItem;
    const auto layout = geometry::LayoutForCardKind(state.cardKind);
    // A jack that the layout lacks has an empty rectangle, and DrawAtRect skips it.
    for (const LitJack& lit : LitCardJacks(pressed, state.dragBoxKind, state.masterOnInput12,
                                           layout == card::JackLayout::Kind6))
        DrawAtRect(surface, lit.picture, geometry::CardJackRect(layout, lit.jack));
    const auto atButton = [&](int picture, AdatButton button) {
        DrawAtRect(surface, picture, state.AdatRect(button));
    };
    switch (pressed) {
    case controlid::AdatInternal:
        atButton(res::kAdatInternalLit, AdatButton::Internal);
        break;
    case controlid::AdatAdat:
        atButton(res::kAdatAdatLit, AdatButton::Adat);
        break;
    case controlid::AdatSpdif:
        atButton(res::kAdatSpdifLit, AdatButton::Spdif);
        break;
    case controlid::AdatMaster:
        atButton(res::kAdatMasterPressed, AdatButton::Master);
        break;
    case controlid::AdatSlave:
        atButton(res::kAdatSlavePressed, AdatButton::Slave);
        break;
    case controlid::Default:
        DrawAtRect(surface, res::kDefaultButtonPressed, geometry::kDefaultButton);
        break;
    case controlid::Reset:
        // The rectangle is fixed, so it cannot tell whether there is a Reset button; the edition
        // has to.
        if (card::EditionOf(state.cardKind).hasResetButton)
            DrawAtRect(surface, res::kResetButtonPressed, geometry::kResetButton);
        break;
    default:
        break;
    }
}

} // namespace

geometry::Rect ClockDisplayRect(int cardKind)
{
    const Point corner = geometry::ClockDisplayCorner(cardKind);
    // The size is read from the internal clock's picture even while the external one is shown, so
    // the area does not change with the clock source.
    const QSize size = controls::BitmapResourceSize(ClockPicture(cardKind, 1));
    return {corner.x, corner.y, corner.x + size.width(), corner.y + size.height()};
}

QString ClockDisplayText(int clockSource, int sampleRate, bool boxlessEdition)
{
    const QString rate = QStringLiteral("sample rate %1 Hz").arg(sampleRate);
    // The same test as DrawClock's, so the words name a clock just when its picture is shown.
    if (boxlessEdition || (clockSource != 1 && clockSource != 2))
        return rate;
    return (clockSource == 1 ? QStringLiteral("Internal MasterClock, ")
                             : QStringLiteral("External MasterClock, ")) +
           rate;
}

std::vector<LitJack> LitCardJacks(int pressedItem, int dragBoxKind, bool masterOnInput12,
                                  bool kind6)
{
    // CardHighlights has no case for box jack codes and returns an empty list for them, so a press
    // adds from one of the two switches, not both.
    std::vector<LitJack> lit = CardHighlights(pressedItem, kind6);
    // A box jack's press lights the card port it fits.
    switch (pressedItem) {
    case jack::BoxJack1:
        // The first jack of a PlinthSynth fits S/PDIF In; on the other kinds it fits Input 1/2.
        lit.push_back({res::kLitInputPort, dragBoxKind == boxkind::PlinthSynth
                                               ? jack::SpdifInPort
                                               : jack::Input12Port});
        break;
    case jack::BoxJack1 + 1:
        // A CorralMaster's second jack is Rear, which takes Output 3/4 and no input, and that only
        // while Input 1/2 links a CorralMaster; otherwise nothing lights.
        if (dragBoxKind != boxkind::CorralMaster)
            lit.push_back({res::kLitInputPort, jack::Input34Port});
        else if (masterOnInput12)
            lit.push_back({res::kLitOutput34, jack::Output34});
        break;
    case jack::BoxJack1 + 2:
        lit.push_back({res::kLitInputPort, jack::Input56Port});
        break;
    case jack::BoxJack1 + 3:
        lit.push_back({res::kLitInputPort, jack::Input78Port});
        break;
    case jack::BoxMidiJack:
        // Only MIDI 1 is lit: Midi2's row ends at this jack too, but its port takes no press.
        lit.push_back({res::kLitMidiPort, jack::Midi1Port});
        break;
    default:
        break;
    }
    return lit;
}

std::optional<LitBoxJackPicture> LitBoxJack(const BoxView& box, int pressedItem,
                                            bool masterOnInput12)
{
    const geometry::BoxKindInfo* kind = geometry::FindBoxKind(box.kind);
    // kind is tested before its picture is read; a picture of 0 marks a kind with nothing to
    // light, its MIDI jack included.
    if (!box.IsPlaced() || !kind || kind->litJackPicture == 0)
        return std::nullopt;
    const int fitting = FittingBoxJack(pressedItem, box.kind, masterOnInput12);
    if (fitting < 0)
        return std::nullopt;
    const Rect& rect =
        fitting == 4 ? box.jacks.midi : box.jacks.audio[static_cast<std::size_t>(fitting)];
    // Jacks a kind does not have lie at the box column's left edge or top.
    if (rect.left == geometry::kBoxColumnX || rect.top == geometry::BoxOrigin(box.boxRow).y)
        return std::nullopt;
    return LitBoxJackPicture{fitting == 4 ? res::kBoxLitMidiJack : kind->litJackPicture, fitting,
                             rect};
}

void RoutingBackground::Draw(QPainter& surface) const
{
    const bool kind6 = IsKind6(cardKind);
    const QRect page(QPoint(0, 0), size);
    controls::FillRects(surface, &page, &page + 1, Qt::black);

    const bool noBoxes =
        std::none_of(boxes.begin(), boxes.end(), [](const BoxView& box) { return box.IsPlaced(); });
    // Kind6 wins over all else; then the narrow strip is used when no box is placed or the edition
    // has none, except on the DVD edition, which gets the wide strip even without boxes.
    const int strip = kind6                                          ? res::kKind6HeaderStrip
                      : ((noBoxes || boxlessEdition) && !dvdEdition) ? res::kHeaderStripNarrow
                                                                     : res::kHeaderStripWide;
    const int column = geometry::kHeaderStripSourceColumn;
    // The strip's first columns are skipped, so the width left is the picture's less column; a
    // picture narrower than that gives 0 instead of a negative width.
    const int stripWidth = std::max(0, controls::BitmapResourceSize(strip).width() - column);
    controls::DrawBitmapResource(surface, strip, 0, 0, stripWidth, 0, column, 0, stripWidth, 0);

    if (boxlessEdition) {
        DrawAt(surface, res::kAdatCardPicture, geometry::kCardPictureOrigin);
        // Pressed buttons are drawn too, since DrawHighlights paints their lit picture over them.
        DrawAdatButtons(surface, false);
    } else {
        DrawAt(surface,
               kind6        ? res::kKind6CardPicture
               : dvdEdition ? res::kDvdCardPicture
                            : res::kCardPicture,
               geometry::kCardPictureOrigin);
    }

    for (const BoxView& box : boxes)
        if (box.IsPlaced())
            DrawBox(surface, *this, box);

    if (card::EditionOf(cardKind).hasResetButton)
        DrawAtRect(surface, res::kResetButton, geometry::kResetButton);

    DrawClock(surface, *this);
    // Last, because its pictures replace parts of what is already painted: the card's jacks, Reset
    // and the ADAT buttons.
    DrawHighlights(surface, *this);
}

void RoutingBackground::DrawAdatButtons(QPainter& surface, bool skipPressed) const
{
    struct Button
    {
        AdatButton button;
        int picture;
        int pressedCode;
    };
    // Only these three have a resting look here; Master and Slave are painted by DrawHighlights,
    // and only while pressed.
    const std::array<Button, 3> buttons{{
        {AdatButton::Internal, adatInternal ? res::kAdatInternalLit : res::kAdatInternal,
         controlid::AdatInternal},
        {AdatButton::Adat, adatSelected ? res::kAdatAdatLit : res::kAdatAdat, controlid::AdatAdat},
        {AdatButton::Spdif, adatSpdif ? res::kAdatSpdifLit : res::kAdatSpdif, controlid::AdatSpdif},
    }};
    // With skipPressed, a press on Adat draws Internal and Spdif alone, so a highlight already on
    // the page is not painted over.
    for (const Button& button : buttons)
        if (!skipPressed || pressedItem != button.pressedCode)
            DrawAtRect(surface, button.picture, AdatRect(button.button));
}

} // namespace routing

// The Wirefield pages of the skin sheet: the card, the boxes, the clock
// display and the meters, with the jacks a press lights.
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "tests/resources/SkinSheetDrawing.h"
#include "tests/resources/SkinSheetPages.h"

#include <QString>

namespace skinsheet {

namespace {

using geometry::JackLayout;

// The clock picture is drawn only when adat is false, so a caller passing true may give any number
// for it. The rate has to be non-negative with at most five digits: a minus sign has no digit
// value, and a longer number would be cut off on the right.
void DrawRateDisplay(QPainter& p, int cardKind, int clock, int label, int digits, int rate,
                     bool adat)
{
    const geometry::Point c = geometry::ClockDisplayCorner(cardKind);
    if (!adat)
        Draw(p, clock, c.x, c.y);
    Draw(p, label, c.x + geometry::kRateLabelOffset.x, c.y + geometry::kRateLabelOffset.y);
    // Padded to five places, so a short rate keeps to the right: 8000 becomes a space and four
    // digits, leaving cell 0 blank and putting the 8 in cell 1.
    const QString text = QString::asprintf("%5d", rate);
    for (int i = 0; i < geometry::kRateDigitCount; ++i) {
        if (text[i] == u' ')
            continue;
        const int d = text[i].digitValue();
        // The strip holds the glyphs 0 to 9 side by side, so digit d starts d glyph widths in:
        // with 6-pixel glyphs a 4 is cut from x 24.
        CopyFromBottom(p, digits,
                       c.x + geometry::kRateDigitsOffset.x + geometry::kDigitGlyphWidth * i,
                       c.y + geometry::kRateDigitsOffset.y, geometry::kDigitGlyphWidth,
                       geometry::kDigitGlyphHeight, geometry::kDigitGlyphWidth * d, 0);
    }
}

// The order of the list sets the rows: the first pair goes to row 1, each later one a row further.
// Every kind has to be one FindBoxKind knows, because its result is used at once.
void DrawBoxes(QPainter& p, std::initializer_list<std::pair<int, int>> kindAndNumber)
{
    int row = 1;
    for (const auto& [kind, number] : kindAndNumber) {
        const geometry::BoxKindInfo* info = geometry::FindBoxKind(kind);
        const geometry::Point o = geometry::BoxOrigin(row);
        Draw(p, info->picture, o.x, o.y);
        // Numbers 1 to 5 have consecutive pictures, so 2 takes the one after the first. A 0 means
        // no number, and kinds 3, 4 and 6 show none whatever is passed.
        if (number > 0 && number <= 5 && kind != 3 && kind != 4 && kind != 6)
            Draw(p, res::kFirstBoxNumberPicture + number - 1, o.x + geometry::kBoxNumberOffset.x,
                 o.y + geometry::kBoxNumberOffset.y);
        ++row;
    }
}

// Level gets the bar's place in the layout's table along with its length, so a bar's shown level
// depends on the table's order.
void DrawRoutingMeters(QPainter& p, JackLayout layout)
{
    int i = 0;
    for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout))
        DrawBar(p, bar.unlit, bar.lit, bar.full, bar.at, bar.length, false, Level(i++, bar.length));
}

} // namespace

QImage RoutingGeneral()
{
    QImage page = Page(geometry::kWidePageWidth);
    QPainter p(&page);
    DrawStrip(p, res::kHeaderStripWide, 622);
    // The card goes down before the button, clock display, meters and lit jacks, which are painted
    // over parts of it.
    Draw(p, res::kCardPicture, 10, 56);
    DrawBoxes(p, {{1, 2}, {3, 0}, {9, 1}});
    Draw(p, res::kResetButton, geometry::kResetButton);
    DrawRateDisplay(p, 0, res::kClockInternal, res::kRateLabel, res::kDigitStrip, 44100, false);
    DrawRoutingMeters(p, JackLayout::General);
    // A press on Input 1/2: the jack 1 of every four-jack box lights.
    for (int row = 1; row <= 3; ++row) {
        // Repeats the kinds given to DrawBoxes above, row by row, and has to change with them.
        // Kind 9 in row 3 matches neither branch, so nothing lights there.
        const int kind = row == 1 ? 1 : row == 2 ? 3 : 9;
        if (kind == 1)
            Draw(p, res::kBoxLitJack, geometry::BoxJackRects(kind, row).audio[0]);
        if (kind == 3)
            Draw(p, res::kBoxLitSmallJack, geometry::BoxJackRects(kind, row).audio[0]);
    }
    // The first value is the card kind, the same one DrawRateDisplay gets on each of these pages.
    DrawHeaderButtons(p, {0, 1, false, true});
    return page;
}

QImage RoutingNarrow()
{
    QImage page = Page(geometry::kNarrowPageWidth);
    QPainter p(&page);
    DrawStrip(p, res::kHeaderStripNarrow, 417);
    Draw(p, res::kCardPicture, 10, 56);
    Draw(p, res::kResetButtonPressed, geometry::kResetButton);
    DrawRateDisplay(p, 0, res::kClockExternal, res::kRateLabelLocked, res::kDigitStrip, 8000,
                    false);
    // A press on S/PDIF Out: Ext.Mixer and the sources it may take light.
    Draw(p, res::kLitExtMixer, geometry::CardJackRect(JackLayout::General, 33));
    // Not a plain range: 39 to 42 are left out and 43, Wave S/PDIF Out, is added.
    for (const int code : {34, 35, 36, 37, 38, 43})
        Draw(p, res::kLitSource, geometry::CardJackRect(JackLayout::General, code));
    DrawHeaderButtons(p, {0, 1, true, true});
    return page;
}

QImage RoutingDvd()
{
    QImage page = Page(geometry::kNarrowPageWidth);
    QPainter p(&page);
    // The wide strip is used on the narrow page; a painter draws nothing outside its image, so
    // columns past the right edge are dropped.
    DrawStrip(p, res::kHeaderStripWide, 622);
    Draw(p, res::kDvdCardPicture, 10, 56);
    DrawRateDisplay(p, 4, res::kClockInternal, res::kRateLabel, res::kDigitStrip, 48000, false);
    DrawRoutingMeters(p, JackLayout::Dvd);
    // A press on Wave Out 3/4: Output 3/4 lights.
    Draw(p, res::kLitOutput34, geometry::CardJackRect(JackLayout::Dvd, 19));
    DrawHeaderButtons(p, {4, 1, true, false});
    return page;
}

QImage RoutingAdat()
{
    QImage page = Page(geometry::kNarrowPageWidth);
    QPainter p(&page);
    DrawStrip(p, res::kHeaderStripNarrow, 417);
    Draw(p, res::kAdatCardPicture, 10, 56);
    // The rectangles come in the order Internal, ADAT, S/PDIF, Master, Slave, and each picture has
    // to go with its own index. Slave, index 4, is not drawn, so the card picture shows there.
    const auto adat = geometry::AdatButtonRects();
    Draw(p, res::kAdatInternal, adat[0]);
    Draw(p, res::kAdatAdatLit, adat[1]);
    Draw(p, res::kAdatSpdif, adat[2]);
    Draw(p, res::kAdatMasterPressed, adat[3]);
    // The 0 is never used as a picture, because the last argument skips the clock.
    DrawRateDisplay(p, 3, 0, res::kRateLabel, res::kDigitStrip, 96000, true);
    DrawRoutingMeters(p, JackLayout::General);
    DrawHeaderButtons(p, {3, 1, true, true});
    return page;
}

QImage RoutingKind6()
{
    QImage page = Page(geometry::kKind6RoutingPageWidth);
    QPainter p(&page);
    DrawStrip(p, res::kKind6HeaderStrip, 708);
    Draw(p, res::kKind6CardPicture, 10, 56);
    DrawRateDisplay(p, 6, res::kKind6ClockInternal, res::kKind6RateLabel, res::kKind6DigitStrip,
                    44100, false);
    DrawRoutingMeters(p, JackLayout::Kind6);
    const auto lamps = geometry::ActivityLamps();
    Draw(p, res::kLampOn, lamps[0].at.x, lamps[0].at.y);
    Draw(p, res::kLampOff, lamps[1].at.x, lamps[1].at.y);
    Draw(p, res::kDefaultButtonPressed, geometry::kDefaultButton);
    // A press on Output 1/2: its sources light.
    Draw(p, res::kKind6LitSource, geometry::CardJackRect(JackLayout::Kind6, 33));
    // S/PDIF In, code 34, has its own highlight on this card, and 35 shares it; 36 and 39 take the
    // picture used for jack 33.
    for (const int code : {34, 35})
        Draw(p, res::kKind6LitInputSource, geometry::CardJackRect(JackLayout::Kind6, code));
    for (const int code : {36, 39})
        Draw(p, res::kKind6LitSource, geometry::CardJackRect(JackLayout::Kind6, code));
    DrawHeaderButtons(p, {6, 1, false, false});
    return page;
}

} // namespace skinsheet

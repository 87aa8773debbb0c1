// The card as each edition's routing page shows it: the general layout (138),
// the DVD edition (564), the ADAT edition (381, general jacks) and the Orvia
// 7.1 card of kind 6 (467). Every socket comes from the jack table of its
// layout; the labels name each jack as the routing page does.
#include "resources/Geometry.h"
#include "resources/JackNames.h"
#include "resources/ResourceIds.h"
#include "resources/skingen/CardBoard.h"
#include "resources/skingen/PixelFont.h"
#include "resources/skingen/Scale.h"
#include "resources/skingen/SharedPictures.h"
#include "resources/skingen/Skin.h"
#include "resources/skingen/Style.h"

#include <QFontMetricsF>

namespace skingen {
namespace {

using card::Side;
using geometry::JackLayout;

// Everything painted through a canvas's painter uses page coordinates, while the finished picture
// counts from kCardPictureOrigin. This row is therefore on the page, whereas the height and the
// widths below are sizes of the picture itself.
constexpr int kBoardBottom = 378; // page row of the board's lower edge
constexpr int kCardHeight = 340;
constexpr int kNarrowCardWidth = 408;
constexpr int kKind6CardWidth = 698;

// One row of a label table. The tables hold only the code and the side; the text is looked up for
// the layout at drawing time, so the same table serves the general and the DVD layout.
struct Label
{
    // Jack code, the key that CardJackName and CardJackRect take together with a layout.
    int code;
    Side side;
};

// clang-format off
constexpr std::array<Label, 5> kOutputLabels{{
    {17, Side::Left}, {18, Side::Left}, {19, Side::Left}, {20, Side::Left}, {21, Side::Left},
}};
// The DVD card is given this full table too. DrawLabels passes over each code its layout has no
// name for, so no shorter table is needed.
constexpr std::array<Label, 11> kSourceLabels{{
    {33, Side::Left}, {34, Side::Left}, {35, Side::Left}, {36, Side::Left}, {37, Side::Left},
    {38, Side::Left}, {39, Side::Left}, {40, Side::Left}, {41, Side::Left}, {42, Side::Left},
    {43, Side::Left},
}};
constexpr std::array<Label, 5> kPortLabels{{
    {49, Side::Right}, {50, Side::Right}, {51, Side::Right}, {52, Side::Right}, {53, Side::Right},
}};
// clang-format on

// A jack's label, named as the routing requests name it.
void DrawNamedLabel(QPainter& p, JackLayout layout, int code, Side side, int gap, int room = 0)
{
    // The name is not tested here. DrawLabels tests it beforehand, but DrawKind6Card calls this
    // directly, so the codes it lists should have a name in that layout.
    card::DrawJackLabel(p, layout, code, QString::fromLatin1(geometry::CardJackName(layout, code)),
                        side, gap, room);
}

// The labels of the jacks the layout has.
void DrawLabels(QPainter& p, JackLayout layout, std::span<const Label> labels, int gap = 4,
                int room = 0)
{
    // A null name marks a jack the layout does not have, and its label is left out. This lets one
    // table cover layouts with different sets of jacks.
    for (const Label& label : labels)
        if (geometry::CardJackName(layout, label.code))
            DrawNamedLabel(p, layout, label.code, label.side, gap, room);
}

// Source labels sit between the output column and the sources.
constexpr int kSourceLabelRoom = 60;

// MIDI 1 and MIDI 2 named to the right of their sockets, in two short lines.
void DrawMidiLabels(QPainter& p, JackLayout layout)
{
    const QFont font = style::Condensed(8);
    for (const auto& [code, number] : {std::pair{69, "1"}, std::pair{70, "2"}}) {
        // QRect::right() is the last column inside the jack, so a start at right() + 3 leaves two
        // clear columns: a jack ending in column 50 has its text box begin at 53.
        const QRect jack = ToQRect(geometry::CardJackRect(layout, code));
        const QRectF r(jack.right() + 3, jack.top() + 1, 26, jack.height() - 2);
        // The box is cut in half across its height. "MIDI" sits at the bottom of the upper half
        // and the number at the top of the lower half, so both lines stay close to the jack's
        // middle whatever its height.
        card::Silk(p, r.adjusted(0, 0, 0, -r.height() / 2), Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("MIDI"), font);
        card::Silk(p, r.adjusted(0, r.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromLatin1(number), style::Condensed(9, true));
    }
}

// The text is centred in a box 100 wide around centreX, so a caption stays centred when its
// wording changes. The box is 11 high and top is its upper edge, not the baseline.
void DrawCaption(QPainter& p, qreal centreX, qreal top, const QString& text)
{
    card::Silk(p, QRectF(centreX - 50, top, 100, 11), Qt::AlignHCenter | Qt::AlignTop, text,
               style::CaptionFont());
}

// The clock display: its window, and "Hz" after the five digits.
void DrawClockWindow(QPainter& p, geometry::Point corner, bool withClockRow)
{
    // Only the top edge depends on withClockRow. The height is worked out from it, so the lower
    // edge stays at corner.y + 31 in both cases: with the row, the window starts at corner.y - 4
    // and is 35 high; without it, the window starts three rows above the rate label and is
    // shorter.
    const int top = withClockRow ? corner.y - 4 : corner.y + geometry::kRateLabelOffset.y - 3;
    DrawDisplayWindow(p, QRectF(corner.x - 5, top, 138, corner.y + 31 - top));
}

// Writes straight into the finished image instead of through the canvas's painter, so it must run
// after Canvas::Finish. For the same reason the page position has to be brought back to picture
// coordinates by taking off kCardPictureOrigin.
void DrawHertz(QImage& image, geometry::Point corner, const QColor& ink)
{
    // The column is where the digits start, plus the width of all the digits, plus a gap of 3. It
    // follows from the digit constants, so "Hz" moves along if the glyph width or the digit count
    // changes.
    const QPoint at(corner.x + geometry::kRateDigitsOffset.x +
                        geometry::kDigitGlyphWidth * geometry::kRateDigitCount + 3 -
                        geometry::kCardPictureOrigin.x,
                    corner.y + geometry::kRateDigitsOffset.y - geometry::kCardPictureOrigin.y);
    pixelfont::Draw(image, at, u"Hz", ink.rgb());
}

// Draws what all four cards have in common. It comes before the other parts on each card, so that
// chips, recesses and sockets are painted over the board and not under it.
void DrawCommonBoard(card::Canvas& canvas, int width)
{
    QPainter& p = canvas.Painter();
    // The right-hand holes follow the card's width and sit 10.5 in from the picture's right edge.
    // For the narrow card that is 397.5 columns from the picture's left edge, for the kind 6 card
    // 687.5.
    const qreal right = geometry::kCardPictureOrigin.x + width - 10.5;
    card::DrawMountingHole(p, {19.5, 65.5});
    card::DrawMountingHole(p, {right, 65.5});
    card::DrawMountingHole(p, {19.5, kBoardBottom - 10.5});
    card::DrawMountingHole(p, {right, kBoardBottom - 10.5});
    card::DrawEdgeConnector(p, 62, kBoardBottom, 44, 14);
}

// The area of the layout's meter bars that start at this x (all when x is 0).
QRect MeterArea(JackLayout layout, int x = 0)
{
    // Starts as a null rectangle, and uniting a null rectangle with a bar gives just that bar. If
    // no bar matches, the result stays null.
    QRect area;
    // The match on x is exact, not a range, so a caller has to pass the very column at which the
    // bars start. Since 0 stands for all bars, a column at 0 could not be picked out alone.
    for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout))
        if (x == 0 || bar.at.x == x)
            area |= QRect(bar.at.x, bar.at.y, bar.length, geometry::kRoutingMeterHeight);
    return area;
}

// A recess under meter bars, one pixel around them, as tall as the sources'.
QPainterPath MeterRecess(const QRect& bars, const QRectF& sources)
{
    QPainterPath path;
    // Top and height come from the sources and not from the bars, so that when the two shapes are
    // united their upper and lower edges run on in one line.
    path.addRoundedRect(QRectF(bars.left() - 1, sources.top(), bars.width() + 3, sources.height()),
                        4, 4);
    return path;
}

// The column of outputs, the sources with their meters beside them and the
// input ports, each in its recess, as the general and DVD cards have them.
void DrawRouterColumns(QPainter& p, JackLayout layout, std::initializer_list<int> sources)
{
    card::DrawRecess(p, card::AroundJacks(layout, {17, 18, 19, 20, 21}, 5, 5));
    // Sources, meters and ports are joined into one outline before anything is drawn. Drawn one by
    // one, each recess would show its own edge where it meets the next.
    QPainterPath router = card::AroundJacks(layout, sources, 4, 4);
    // boundingRect() is taken while router still holds the sources alone, because the assignment
    // comes last. The meter recess thus gets the sources' height, and the ports added afterwards
    // do not stretch it.
    router = router.united(MeterRecess(MeterArea(layout), router.boundingRect()))
                 .united(card::AroundJacks(layout, {49, 50, 51, 52, 53}, 4, 5));
    card::DrawRecess(p, router);
    card::DrawRecess(p, card::AroundJacks(layout, {69, 70}, 4, 7));
    // Bars and sockets come after all the recesses, since they are painted on top of them.
    card::DrawMeterBars(p, layout);
    card::DrawSockets(p, layout);
}

void DrawFrontCaptions(QPainter& p, JackLayout layout)
{
    // The jack is turned into a QRectF first because QRect::center() works in whole pixels. A jack
    // 16 wide from column 20 has its centre at 28 here, but at 27 with QRect.
    DrawCaption(p, QRectF(ToQRect(geometry::CardJackRect(layout, 17))).center().x(), 311,
                QStringLiteral("Outputs"));
    DrawCaption(p, 267, 313, QStringLiteral("Sources \u00b7 Level"));
    // Inputs: above the ports, right of the meters.
    const QRect firstPort = ToQRect(geometry::CardJackRect(layout, 49));
    // The box starts 14 rows above the first port and is 11 high, which leaves three rows between
    // the caption and the jack.
    card::Silk(p, QRectF(firstPort.left() + 4, firstPort.top() - 14, 60, 11),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Inputs"), style::CaptionFont());
}

// Components along the board's lower edge and in the left column.
void DrawLowerComponents(QPainter& p, const QString& dsp, const QString& dspPart)
{
    // Traces are drawn before the chips and vias so that these cover the trace ends. All positions
    // here are fixed page coordinates that do not follow the jack table, so a change of layout may
    // need parts moved by hand.
    card::DrawTrace(p, {QPointF(74, 340), QPointF(96, 340), QPointF(104, 332), QPointF(124, 332)});
    card::DrawTrace(p, {QPointF(74, 348), QPointF(100, 348), QPointF(108, 340), QPointF(124, 340)});
    card::DrawTrace(p, {QPointF(176, 336), QPointF(300, 336), QPointF(306, 342)});
    card::DrawTrace(p, {QPointF(176, 344), QPointF(196, 356), QPointF(226, 356)});
    card::DrawChip(p, QRectF(30, 322, 40, 40), 8, true, dsp, dspPart);
    card::DrawChip(p, QRectF(126, 328, 48, 22), 8, false, QStringLiteral("ROUTER"));
    card::DrawChip(p, QRectF(306, 334, 30, 16), 4, false, QStringLiteral("OPTO"));
    card::DrawCrystal(p, QRectF(80, 354, 26, 9));
    card::DrawCapacitor(p, QPointF(240, 352), 7);
    card::DrawCapacitor(p, QPointF(260, 355), 5);
    card::DrawCapacitor(p, QPointF(372, 344), 7);
    card::DrawCapacitor(p, QPointF(118, 360), 4.5);
    card::DrawSmd(p, QRectF(186, 330, 8, 4), true);
    card::DrawSmd(p, QRectF(198, 330, 8, 4), false);
    card::DrawSmd(p, QRectF(280, 350, 4, 8), false);
    card::DrawSmd(p, QRectF(350, 352, 4, 8), true);
    card::DrawSmd(p, QRectF(392, 330, 4, 8), false);
    // Each via repeats the last point of one of the four traces above. When a trace end moves, its
    // via has to move with it.
    for (const QPointF via :
         {QPointF(124, 332), QPointF(124, 340), QPointF(306, 342), QPointF(226, 356)})
        card::DrawVia(p, via);
    card::DrawStatusLed(p, QPointF(356, 330), style::colour::kLedGreen);
    card::DrawStatusLed(p, QPointF(392, 348), style::colour::kAmber);
    card::Silk(p, QRectF(340, 322, 40, 9), Qt::AlignLeft, QStringLiteral("PWR"),
               style::Condensed(7), style::colour::kInkDim);
    card::Silk(p, QRectF(376, 352, 30, 9), Qt::AlignLeft, QStringLiteral("ACT"),
               style::Condensed(7), style::colour::kInkDim);
}

// Used by the general and the DVD card, which differ here only in the chip's two texts. The ADAT
// card places its own capacitors and small parts, because its optical port stands where this chip
// would be.
void DrawLeftColumn(QPainter& p, const QString& codec, const QString& codecPart)
{
    card::DrawTrace(p, {QPointF(52, 214), QPointF(52, 250), QPointF(66, 264), QPointF(86, 264)});
    card::DrawTrace(p, {QPointF(44, 214), QPointF(44, 280), QPointF(86, 280)});
    card::DrawTrace(p, {QPointF(60, 170), QPointF(86, 170)});
    // The first two traces start at row 214, the chip's lower edge (176 + 38), so its height and
    // those traces belong together.
    card::DrawChip(p, QRectF(30, 176, 34, 38), 6, false, codec, codecPart);
    card::DrawCapacitor(p, QPointF(38, 154), 6);
    card::DrawCapacitor(p, QPointF(58, 154), 6);
    card::DrawSmd(p, QRectF(30, 226, 8, 4), true);
    card::DrawSmd(p, QRectF(30, 236, 8, 4), false);
    card::DrawSmd(p, QRectF(30, 246, 8, 4), true);
    for (const QPointF via : {QPointF(86, 264), QPointF(86, 280), QPointF(86, 170)})
        card::DrawVia(p, via);
}

void DrawUpperRight(QPainter& p)
{
    card::DrawChip(p, QRectF(346, 100, 42, 20), 6, false, QStringLiteral("S/PDIF"));
    card::DrawSmd(p, QRectF(394, 104, 4, 8), true);
    card::DrawSmd(p, QRectF(394, 116, 4, 8), false);
    card::DrawCapacitor(p, QPointF(336, 128), 4.5);
}

// The router columns, the jack labels and the rate display that the general
// layout's cards (the full and the ADAT edition) share, and the finished picture.
QImage FinishGeneralFront(card::Canvas& canvas, JackLayout layout)
{
    // Expects the board, the title and the clock window to be drawn already. Nothing more can go
    // through the painter for this picture afterwards, since the canvas is finished here.
    QPainter& p = canvas.Painter();
    DrawRouterColumns(p, layout, {33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43});
    DrawLabels(p, layout, kOutputLabels);
    DrawLabels(p, layout, kSourceLabels, 5, kSourceLabelRoom);
    DrawLabels(p, layout, kPortLabels, 5);
    DrawMidiLabels(p, layout);
    DrawFrontCaptions(p, layout);
    // Finish comes before DrawHertz, which needs the image and not the painter. The window beneath
    // the text was drawn earlier by the caller, so "Hz" lands on top of it.
    QImage image = canvas.Finish();
    DrawHertz(image, geometry::kClockDisplay, style::colour::kLcdInkDim);
    return image;
}

QImage DrawGeneralCard(int scale)
{
    card::Canvas canvas(kNarrowCardWidth, kCardHeight, kBoardBottom, 138, scale);
    QPainter& p = canvas.Painter();
    const JackLayout layout = JackLayout::General;
    DrawCommonBoard(canvas, kNarrowCardWidth);
    DrawLowerComponents(p, QStringLiteral("QL-16"), QStringLiteral("DSP"));
    DrawLeftColumn(p, QStringLiteral("CODEC"), QString());
    DrawUpperRight(p);
    card::DrawTitle(p, {30, 62}, QStringLiteral("Quillon"),
                    QStringLiteral("Multi-channel audio  \u00b7  Rev 8.1"));
    DrawClockWindow(p, geometry::kClockDisplay, true);
    return FinishGeneralFront(canvas, layout);
}

// Follows the same order as the general card but cannot end in FinishGeneralFront, which lists
// eleven sources; this layout's recess goes around six.
QImage DrawDvdCard(int scale)
{
    card::Canvas canvas(kNarrowCardWidth, kCardHeight, kBoardBottom, 564, scale);
    QPainter& p = canvas.Painter();
    const JackLayout layout = JackLayout::Dvd;
    DrawCommonBoard(canvas, kNarrowCardWidth);
    DrawLowerComponents(p, QStringLiteral("QL-16S"), QStringLiteral("SURR"));
    DrawLeftColumn(p, QStringLiteral("DAC"), QStringLiteral("6CH"));
    DrawUpperRight(p);
    card::DrawTitle(p, {30, 62}, QStringLiteral("Quillon DVD"),
                    QStringLiteral("5.1 surround output  \u00b7  Rev 8.1"));
    DrawClockWindow(p, geometry::kClockDisplay, true);
    // The list shapes only the recess. Sockets and meter bars are found from the layout alone, so
    // the codes here have to agree with the sources in the DVD jack table.
    DrawRouterColumns(p, layout, {33, 39, 40, 41, 42, 43});
    DrawLabels(p, layout, kOutputLabels);
    DrawLabels(p, layout, kSourceLabels, 5, kSourceLabelRoom);
    DrawLabels(p, layout, kPortLabels, 5);
    DrawMidiLabels(p, layout);
    DrawFrontCaptions(p, layout);
    QImage image = canvas.Finish();
    DrawHertz(image, geometry::kClockDisplay, style::colour::kLcdInkDim);
    return image;
}

// A key drawn on the card at a page rectangle, with its label.
void DrawCardKey(QPainter& p, const geometry::Rect& r, const QString& text, style::KeyLook look)
{
    const QRectF key(ToQRect(r));
    style::DrawKey(p, key, look, style::colour::kAccent, 2.5);
    // The text box is one row shorter at the bottom than the key, which lifts the centred label by
    // half a row.
    style::DrawText(p, key.adjusted(0, 0, 0, -1), Qt::AlignCenter, text, style::Condensed(9, true),
                    style::KeyInk(look), 120);
}

// An optical (lightpipe) connector: a square shroud with its shuttered port.
void DrawOpticalPort(QPainter& p, const QRectF& r)
{
    // Render hint, pen and brush are changed below; saving and restoring keeps them from carrying
    // over into what the caller draws next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shroud(r.topLeft(), r.bottomRight());
    shroud.setColorAt(0.0, QColor(70, 72, 76));
    shroud.setColorAt(1.0, QColor(22, 23, 25));
    p.setPen(QPen(QColor(8, 8, 9), 1.0));
    p.setBrush(shroud);
    p.drawRoundedRect(r, 3, 3);
    // Taking a quarter off each side leaves a centred opening of half the size. The 34 by 30 port
    // of the ADAT card gets one of 17 by 15.
    const QRectF port =
        r.adjusted(r.width() * 0.25, r.height() * 0.25, -r.width() * 0.25, -r.height() * 0.25);
    p.setBrush(QColor(6, 6, 7));
    p.drawRoundedRect(port, 2, 2);
    p.setBrush(QColor(150, 30, 28));
    // Both radii come from the width, so the shutter stays round although the opening is not
    // square: 17 * 0.22 gives 3.74 each way.
    p.drawEllipse(port.center(), port.width() * 0.22, port.width() * 0.22);
    p.restore();
}

QImage DrawAdatCard(int scale)
{
    card::Canvas canvas(kNarrowCardWidth, kCardHeight, kBoardBottom, 381, scale);
    QPainter& p = canvas.Painter();
    const JackLayout layout = JackLayout::General;
    DrawCommonBoard(canvas, kNarrowCardWidth);
    DrawLowerComponents(p, QStringLiteral("QL-16A"), QStringLiteral("ADAT"));
    // The optical input replaces the left column's converter.
    DrawOpticalPort(p, QRectF(30, 176, 34, 30));
    card::Silk(p, QRectF(24, 208, 48, 20), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("ADAT\nOPTICAL IN"), style::Condensed(7));
    card::DrawCapacitor(p, QPointF(38, 154), 6);
    card::DrawCapacitor(p, QPointF(58, 154), 6);
    card::DrawSmd(p, QRectF(30, 240, 8, 4), true);
    card::DrawSmd(p, QRectF(30, 250, 8, 4), false);
    card::DrawTitle(p, {30, 58}, QStringLiteral("Quillon ADAT"),
                    QStringLiteral("8-channel optical I/O  \u00b7  Rev 8.1"));

    // The clock source panel: Internal, ADAT and S/PDIF, then Master and
    // Slave, whose normal look is part of this picture.
    const auto buttons = geometry::AdatButtonRects();
    // The enumerator's value is the index into the rectangles, so the order of AdatButton and that
    // of AdatButtonRects() must stay the same.
    const auto at = [&](geometry::AdatButton b) { return buttons[static_cast<std::size_t>(b)]; };
    const QFont caption = style::Condensed(7, true);
    // The two headings take their column from the first key beneath them, but their rows are
    // fixed. If the keys move up or down, these rows need changing as well.
    card::Silk(p, QRectF(at(geometry::AdatButton::Internal).left, 87, 164, 9),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("CLOCK SOURCE"), caption,
               style::colour::kInkDim);
    card::Silk(p, QRectF(at(geometry::AdatButton::Master).left, 86, 106, 9),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ADAT SYNC"), caption,
               style::colour::kInkDim);
    DrawCardKey(p, at(geometry::AdatButton::Internal), QStringLiteral("Internal"),
                style::KeyLook::Up);
    DrawCardKey(p, at(geometry::AdatButton::Adat), QStringLiteral("ADAT"), style::KeyLook::Up);
    DrawCardKey(p, at(geometry::AdatButton::Spdif), QStringLiteral("S/PDIF"), style::KeyLook::Up);
    DrawCardKey(p, at(geometry::AdatButton::Master), QStringLiteral("Master"), style::KeyLook::Up);
    DrawCardKey(p, at(geometry::AdatButton::Slave), QStringLiteral("Slave"), style::KeyLook::Up);

    DrawUpperRight(p);
    // Without the clock row the window begins lower, just above the rate label, and so leaves the
    // rows above it to the clock source panel.
    DrawClockWindow(p, geometry::kClockDisplay, false);
    return FinishGeneralFront(canvas, layout);
}

// Runs from the board's parts to the plates and recesses, then meters and sockets, then labels. It
// labels jack by jack instead of through a table, as side and gap vary from one jack to the next.
QImage DrawKind6Card(int scale)
{
    card::Canvas canvas(kKind6CardWidth, kCardHeight, kBoardBottom, 467, scale);
    QPainter& p = canvas.Painter();
    const JackLayout layout = JackLayout::Kind6;
    DrawCommonBoard(canvas, kKind6CardWidth);
    card::DrawTitle(p, {30, 62}, QStringLiteral("Quillon Orvia 7.1"),
                    QStringLiteral("7.1 output mixer  \u00b7  Rev 8.1"));

    // The mixer's processor and its converters fill the left of the board.
    card::DrawTrace(p,
                    {QPointF(166, 224), QPointF(240, 224), QPointF(252, 212), QPointF(252, 192)});
    card::DrawTrace(p,
                    {QPointF(166, 232), QPointF(256, 232), QPointF(266, 222), QPointF(300, 222)});
    card::DrawTrace(p,
                    {QPointF(138, 252), QPointF(138, 290), QPointF(150, 302), QPointF(240, 302)});
    card::DrawTrace(p, {QPointF(110, 240), QPointF(70, 240), QPointF(70, 270)});
    // The traces above leave from this chip's edges: column 110 is its left, 166 its right (110 +
    // 56) and row 252 its bottom (196 + 56). Moving the chip means moving them too.
    card::DrawChip(p, QRectF(110, 196, 56, 56), 10, true, QStringLiteral("ORVIA"),
                   QStringLiteral("7.1 DSP"));
    card::DrawChip(p, QRectF(40, 272, 40, 22), 6, false, QStringLiteral("DAC 8CH"));
    card::DrawChip(p, QRectF(40, 186, 40, 22), 6, false, QStringLiteral("CODEC"));
    card::DrawCrystal(p, QRectF(180, 258, 26, 9));
    card::DrawCapacitor(p, QPointF(196, 270), 7);
    card::DrawCapacitor(p, QPointF(216, 272), 5);
    card::DrawCapacitor(p, QPointF(60, 318), 7);
    card::DrawCapacitor(p, QPointF(96, 320), 5);
    // The vias stand on the last points of the four traces above, in the same order.
    for (const QPointF via :
         {QPointF(252, 192), QPointF(300, 222), QPointF(240, 302), QPointF(70, 270)})
        card::DrawVia(p, via);
    // The card's own controller and the bus components along the lower edge, clear
    // of the two meters there.
    card::DrawChip(p, QRectF(30, 330, 40, 34), 7, true, QStringLiteral("QL-16"),
                   QStringLiteral("I/O"));
    card::DrawTrace(p, {QPointF(74, 340), QPointF(120, 340), QPointF(128, 348), QPointF(190, 348)});
    card::DrawCrystal(p, QRectF(120, 326, 26, 9));
    card::DrawCapacitor(p, QPointF(404, 346), 7);
    card::DrawCapacitor(p, QPointF(424, 350), 5);
    card::DrawSmd(p, QRectF(150, 356, 8, 4), true);
    card::DrawSmd(p, QRectF(390, 330, 8, 4), false);
    card::DrawStatusLed(p, QPointF(470, 336), style::colour::kLedGreen);
    card::DrawStatusLed(p, QPointF(500, 336), style::colour::kAmber);
    card::Silk(p, QRectF(456, 342, 60, 9), Qt::AlignLeft, QStringLiteral("PWR    ACT"),
               style::Condensed(7), style::colour::kInkDim);

    // Activity lamps of the extra meter pair: the right value's lamp at 40,
    // the left value's at 84.
    const QFont tiny = style::Condensed(7, true);
    card::Silk(p, QRectF(30, 124, 80, 10), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("ACTIVITY"), tiny, style::colour::kInkDim);
    for (const geometry::ActivityLamp& lamp : geometry::ActivityLamps()) {
        // lamp.at is the upper left corner of a 10 by 10 cell, so the centre is 5 in and a radius
        // of 4 leaves a pixel all round. The lamp is drawn dark here.
        style::DrawLed(p, QPointF(lamp.at.x + 5, lamp.at.y + 5), 4, style::colour::kLedGreen,
                       false);
        card::Silk(p, QRectF(lamp.at.x + 12, lamp.at.y, 14, 10), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromLatin1(lamp.side == 1 ? "L" : "R"), tiny);
    }

    // The Default button (its pressed look is picture 553) and the clock.
    DrawCardKey(p, geometry::kDefaultButton, QStringLiteral("Default"), style::KeyLook::Up);
    DrawClockWindow(p, geometry::kKind6ClockDisplay, true);

    // Outputs: four pairs in a row and S/PDIF Out, each on its own plate.
    for (const int code : {17, 18, 19, 20, 21, 49, 50, 51, 52, 53, 34, 35})
        card::DrawSocketPlate(p, layout, code);
    card::DrawRecess(p, card::AroundJacks(layout, {69, 70}, 4, 7));
    // The source column with its meters, and the two meters under the
    // S/PDIF In and Input 1/2 sources, each around its jack and bars.
    const int columnX = geometry::CardJackRect(layout, 33).right;
    // Jacks 34 and 35 are left out because their meters get recesses of their own below. The
    // column's bars are recognised by starting exactly at jack 33's right edge, so the two
    // positions in the geometry tables must stay equal.
    QPainterPath sources = card::AroundJacks(layout, {33, 36, 39, 40, 41, 42, 43}, 4, 4);
    card::DrawRecess(
        p, sources.united(MeterRecess(MeterArea(layout, columnX), sources.boundingRect())));
    for (const int code : {34, 35}) {
        const QRect jack = ToQRect(geometry::CardJackRect(layout, code));
        QRect bars;
        // A bar belongs to the jack if their columns overlap; rows are not compared. With a jack
        // in columns 500 to 515, a bar from 480 with length 60 counts, since 480 < 515 and 540 >
        // 500. No other bar may therefore share columns with these two jacks, or the recess would
        // grow to take it in.
        for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout))
            if (bar.at.x < jack.right() && bar.at.x + bar.length > jack.left())
                bars |= QRect(bar.at.x, bar.at.y, bar.length, geometry::kRoutingMeterHeight);
        QPainterPath recess;
        recess.addRoundedRect(QRectF(bars.adjusted(-3, -3, 3, 3)), 4, 4);
        card::DrawRecess(p, recess);
    }
    // Bars and sockets have to wait until the plates and all the recesses are down, as they lie on
    // top of both.
    card::DrawMeterBars(p, layout);
    card::DrawSockets(p, layout);

    for (const int code : {18, 19, 20, 21})
        DrawNamedLabel(p, layout, code, Side::Below, 5);
    DrawNamedLabel(p, layout, 17, Side::Right, 6);
    const QRect lastOutput = ToQRect(geometry::CardJackRect(layout, 21));
    // The box is 66 wide and starts 72 left of the jack, so the right-aligned text ends 6 short of
    // it.
    card::Silk(p, QRectF(lastOutput.left() - 72, lastOutput.top(), 66, lastOutput.height()),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("7.1 OUTPUTS"),
               style::Condensed(8, true), style::colour::kInkDim);

    DrawNamedLabel(p, layout, 49, Side::Left, 6);
    DrawNamedLabel(p, layout, 50, Side::Above, 4);
    for (const int code : {51, 52, 53})
        DrawNamedLabel(p, layout, code, Side::Left, 6);
    DrawNamedLabel(p, layout, 69, Side::Left, 7);
    DrawNamedLabel(p, layout, 70, Side::Left, 7);
    DrawCaption(p, 312.5, 126, QStringLiteral("Inputs"));

    for (const int code : {33, 39, 40, 41, 42, 43, 36})
        DrawNamedLabel(p, layout, code, Side::Left, 8);
    DrawNamedLabel(p, layout, 35, Side::Above, 5);
    DrawNamedLabel(p, layout, 34, Side::Above, 5);
    DrawCaption(p, 552, 129, QStringLiteral("Sources"));
    // Drawn with Silk directly because DrawCaption has no parameter for the ink and this word is
    // dimmer than the captions beside it.
    card::Silk(p, QRectF(570, 129, 100, 11), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Level"), style::CaptionFont(), style::colour::kInkDim);

    // Converters and filters on the right of the board.
    card::DrawChip(p, QRectF(406, 314, 44, 20), 6, false, QStringLiteral("DAC"));
    // These parts are painted after the sockets and labels, so one moved onto a jack would cover
    // it.
    card::DrawChip(p, QRectF(600, 326, 44, 22), 6, false, QStringLiteral("S/PDIF"));
    card::DrawCapacitor(p, QPointF(470, 318), 6);
    card::DrawCapacitor(p, QPointF(560, 336), 6);
    card::DrawCapacitor(p, QPointF(668, 336), 6);
    card::DrawSmd(p, QRectF(420, 240, 8, 4), true);
    card::DrawSmd(p, QRectF(432, 240, 8, 4), false);
    card::DrawSmd(p, QRectF(520, 342, 8, 4), true);
    QImage image = canvas.Finish();
    // darker(260) divides the colour's brightness by 2.6, so a value of 255 would drop to 98.
    DrawHertz(image, geometry::kKind6ClockDisplay, style::colour::kAmber.darker(260));
    return image;
}

} // namespace

// The pictures are kept under number and scale together, because the drawing depends on both. The
// store is static since a reference is returned: with a local one it would dangle as soon as the
// function ended.
const QImage& CardImage(int number, int scale)
{
    static DrawnOnce<std::pair<int, int>> cards;
    return cards.Get({number, scale}, [number, scale] {
        switch (number) {
        case res::kDvdCardPicture:
            return DrawDvdCard(scale);
        case res::kAdatCardPicture:
            return DrawAdatCard(scale);
        case res::kKind6CardPicture:
            return DrawKind6Card(scale);
        // Any number not listed above, the general card's own included, gives the general card, so
        // a wrong number shows up as the wrong card and not as an empty image.
        default:
            return DrawGeneralCard(scale);
        }
    });
}

QImage CardCrop(int number, const QRect& pageRect, int scale)
{
    const geometry::Point o = geometry::kCardPictureOrigin;
    // The rectangle is moved from page to picture coordinates before cutting: one that starts 30
    // columns right of the origin on the page starts at column 30 of the picture. It stays
    // unscaled.
    return Crop(CardImage(number, scale), pageRect.translated(-o.x, -o.y));
}

void AddCardPictures(Skin& skin)
{
    // The lambda copies number, as the loop variable no longer exists if the skin calls it later.
    // Going through CardImage means these pictures and the crops come from the same drawing.
    for (const int number :
         {res::kCardPicture, res::kDvdCardPicture, res::kAdatCardPicture, res::kKind6CardPicture})
        skin.Bitmap(number, [number](int scale) { return CardImage(number, scale); });
}

} // namespace skingen

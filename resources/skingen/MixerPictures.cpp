// The mixer page: the second header of each edition, the background with the
// master section, the channel strip panel and its captions, the faders, pan
// controls, mute and solo buttons, the preset and save buttons and the pieces
// of the output source selectors. The faces are shaded row by row only, so a
// control cut from a face matches it at every x the page places it.
#include "resources/Geometry.h"
#include "resources/JackNames.h"
#include "resources/ResourceIds.h"
#include "resources/skingen/PixelFont.h"
#include "resources/skingen/Scale.h"
#include "resources/skingen/SharedPictures.h"
#include "resources/skingen/Skin.h"
#include "resources/skingen/Style.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace skingen {
namespace {

using geometry::Point;
using geometry::Rect;

// The strip face runs from kMixerStripTop to the foot of the page, and kHeaderFace ends exactly
// where it starts. A strip row is therefore a page row less kMixerStripTop; StripRow turns it
// back.
constexpr int kStripHeight = geometry::kPageHeight - geometry::kMixerStripTop;
// A control must be cut from the same span as the picture it lies on, since the span together with
// the page row decides the shade of each row. Strip controls take kStripFace; header keys and
// selector captions take kHeaderFace.
const style::FaceSpan kStripFace{geometry::kMixerStripTop, kStripHeight, 268};
const style::FaceSpan kHeaderFace{geometry::kSecondHeaderTop,
                                  geometry::kMixerStripTop - geometry::kSecondHeaderTop, 300};
const QColor kFieldColour(16, 18, 20); // selector field and items

// A plain piece of a face: the page rows from pageTop, any width.
QImage FacePiece(QSize size, int pageTop, const style::FaceSpan& face, int scale)
{
    QImage image = NewImage(size, scale);
    // Row 0 of the piece is shaded as page row pageTop. Callers pass page rows here; a strip row
    // passed without StripRow would take its shade from the wrong height and show as a patch on
    // the panel.
    style::FillFace(image, Area(image), pageTop, face);
    return image;
}

// The strip's own coordinates to page rows.
int StripRow(int y)
{
    return geometry::kMixerStripTop + y;
}

// ----- faders -----

// The fader's geometry as the slider derives it from the two bitmaps.
constexpr int kTrackWidth = 18;
constexpr int kTrackHeight = 142;
constexpr int kThumbWidth = 13;
constexpr int kThumbHeight = 10;
constexpr int TravelTop(const geometry::FaderPlacement& f)
{
    // Centres the thumb's run in the space below the caption. With a caption of 12, an area of 120
    // and a travel of 90 this gives 12 + (120 - 12 - 90 - 10) / 2 = 16. The division is on
    // integers, so an odd pixel of space is left below the run.
    return f.captionHeight + (f.areaHeight - f.captionHeight - f.travel - kThumbHeight) / 2;
}

QImage DrawFaderTrack(const geometry::FaderPlacement& fader, bool master, int scale)
{
    // The shade is taken at the left fader's row. The same picture suits the right fader only as
    // long as both stand at the same y; their x does not matter.
    QImage image =
        FacePiece(QSize(kTrackWidth, kTrackHeight), StripRow(fader.left.y), kStripFace, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int top = TravelTop(fader);
    // Dividing by 2.0 keeps the half pixel of an odd bar width. A bar at 7 that is 5 wide has its
    // centre at 9.5, so the slot, 5 wide as well, runs from 7 to 12 and its edges fall on whole
    // pixels.
    const qreal centre = geometry::kFaderFillBar.left + geometry::kFaderFillBar.Width() / 2.0;
    // The slot the thumb runs in, under the fill bar.
    const QRectF slot(centre - 2.5, top + 2, 5, fader.travel + kThumbHeight - 4);
    // The slot starts two pixels below the top of the thumb's run and ends one pixel above its
    // lowest reach, so the thumb covers the slot's end at both extremes.
    style::DrawWell(p, slot, 2, QColor(6, 7, 8));
    // Scale ticks beside the slot, one per eighth of the travel; the top one is 0 dB.
    for (int i = 0; i <= 8; ++i) {
        // The ticks mark the middle of the thumb, hence the half thumb height. The travel counts
        // positions, so the last one is travel - 1: with a travel of 97 the ticks lie 12 pixels
        // apart and the ninth stands 96 below the first. The product is divided by 8.0 so that
        // uneven steps are not cut to whole pixels.
        const qreal y = top + kThumbHeight / 2.0 + (fader.travel - 1) * i / 8.0;
        const QColor tick = i == 0 ? (master ? QColor(230, 90, 80) : style::colour::kAccent)
                                   : style::colour::kInkDim;
        p.setPen(QPen(tick, 1.0));
        const qreal length = i % 2 == 0 ? 3.5 : 2.0;
        p.drawLine(QPointF(slot.left() - 1.5 - length, y), QPointF(slot.left() - 1.5, y));
        p.drawLine(QPointF(slot.right() + 1.5, y), QPointF(slot.right() + 1.5 + length, y));
    }
    // The readout window under the travel (the slider writes the dB value there).
    p.setRenderHint(QPainter::Antialiasing, false);
    // The window takes whatever the fixed track height leaves under the fader area. Its inner fill
    // is 130 - areaHeight pixels high, so an area of 130 or more would leave no window, and
    // kTrackHeight would have to grow with it.
    const int readoutTop = fader.areaHeight + 10;
    p.fillRect(QRect(1, readoutTop + 1, kTrackWidth - 2, kTrackHeight - readoutTop - 2),
               QColor(8, 9, 10));
    // Qt allows one active painter on an image at a time, so this one must end before the bevel's
    // painter begins. The new painter also starts from default settings, without the pen and font
    // set above.
    p.end();
    QPainter bevel(&image);
    style::DrawBevel(bevel, QRectF(0, readoutTop, kTrackWidth, kTrackHeight - readoutTop), 2,
                     false);
    return image;
}

QImage DrawFaderThumb(bool master, int scale)
{
    QImage image = NewImage(QSize(kThumbWidth, kThumbHeight), scale);
    // The cap has rounded corners, and this dark fill is what shows outside them. Without it those
    // pixels would keep whatever the new image holds.
    image.fill(QColor(20, 21, 23));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on the outermost pixels: at the left edge
    // it covers 0 to 1. An outline drawn at 0 would lose its outer half at the image's border.
    const QRectF cap(0.5, 0.5, kThumbWidth - 1.0, kThumbHeight - 1.0);
    QLinearGradient metal(cap.topLeft(), cap.bottomLeft());
    metal.setColorAt(0.0, QColor(236, 238, 240));
    metal.setColorAt(0.45, QColor(168, 172, 178));
    metal.setColorAt(0.55, QColor(120, 124, 130));
    metal.setColorAt(1.0, QColor(190, 194, 198));
    p.setPen(QPen(QColor(10, 10, 12), 1.0));
    p.setBrush(metal);
    p.drawRoundedRect(cap, 1.5, 1.5);
    // The index line the level is read at: red on the master, dark on a channel.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Rows 4 and 5 meet at y 5, which is kThumbHeight / 2, the same offset DrawFaderTrack gives
    // its ticks. If the line or the thumb height changes, the two must still agree, or the line
    // will not point at the ticks. The line also hides the sharp step in the middle of the metal
    // gradient.
    p.fillRect(QRect(1, 4, kThumbWidth - 2, 2), master ? QColor(200, 40, 34) : QColor(24, 26, 28));
    return image;
}

constexpr int kPanTrackWidth = 22;
constexpr int kPanTrackHeight = 9;
// The pan thumb has no height of its own: DrawPanThumb uses kPanTrackHeight, so the thumb covers
// the full height of the track, centre marks included.
constexpr int kPanThumbWidth = 8;

QImage DrawPanTrack(int scale)
{
    const geometry::FaderPlacement& pan = geometry::kPanControl;
    QImage image =
        FacePiece(QSize(kPanTrackWidth, kPanTrackHeight), StripRow(pan.left.y), kStripFace, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    style::DrawWell(p, QRectF(1, 3, kPanTrackWidth - 2, 3), 1.5, QColor(6, 7, 8));
    // The centre mark, where a double click puts the thumb.
    p.setPen(QPen(style::colour::kAccent, 1.0));
    // The two marks stop short of the well, which takes rows 3 to 5. At x 11 in a width of 22 the
    // line spreads evenly over the two middle columns, and so stays symmetric.
    p.drawLine(QPointF(kPanTrackWidth / 2.0, 0), QPointF(kPanTrackWidth / 2.0, 2));
    p.drawLine(QPointF(kPanTrackWidth / 2.0, 7), QPointF(kPanTrackWidth / 2.0, 9));
    return image;
}

QImage DrawPanThumb(int scale)
{
    QImage image = NewImage(QSize(kPanThumbWidth, kPanTrackHeight), scale);
    image.fill(QColor(20, 21, 23));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient metal(0, 0, 0, kPanTrackHeight);
    metal.setColorAt(0.0, QColor(236, 238, 240));
    metal.setColorAt(1.0, QColor(118, 122, 128));
    p.setPen(QPen(QColor(10, 10, 12), 1.0));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(0.5, 0.5, kPanThumbWidth - 1.0, kPanTrackHeight - 1.0), 1.5, 1.5);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Columns 3 and 4 of the 8 are the exact middle. An odd thumb width would put this two-pixel
    // line off centre.
    p.fillRect(QRect(kPanThumbWidth / 2 - 1, 1, 2, kPanTrackHeight - 2), QColor(24, 26, 28));
    return image;
}

// ----- buttons -----

// A mixer key cut from the strip face: dark when off, lit in its colour when on.
QImage DrawToggle(QSize size, int pageTop, const QString& text, const QColor& onColour, bool on,
                  int scale)
{
    QImage image = FacePiece(size, pageTop, kStripFace, scale);
    QPainter p(&image);
    const QRectF key(0, 0, size.width(), size.height());
    const style::KeyLook look = on ? style::KeyLook::Lit : style::KeyLook::Up;
    style::DrawKey(p, key, look, onColour, 2.5);
    // The height alone tells the two kinds of key apart. The channel keys are 18 high and get the
    // size 7 font; the master mute is 23 high and gets size 10 with wider letter spacing. A
    // channel key raised to 20 would switch to the large font and might no longer hold its text.
    QFont font = style::Condensed(size.height() >= 20 ? 10 : 7, true);
    if (size.height() >= 20)
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    const QColor ink = on ? QColor(255, 250, 240) : style::colour::kInkDim;
    // Taking one pixel off the bottom lifts the centre of the text by half a pixel: in a key 18
    // high it moves from 9 to 8.5.
    style::DrawText(p, key.adjusted(0, 0, 0, -1), Qt::AlignCenter, text, font, ink, 140);
    if (on) {
        // The key's lamp burns along its top edge.
        p.fillRect(QRectF(4, 2, key.width() - 8, 1), onColour.lighter(150));
    }
    return image;
}

// A header key cut from the second header's face.
QImage DrawHeaderKey(const Rect& rect, QSize size, const QString& text, style::KeyLook look,
                     const QFont& font, int scale)
{
    // Only the top of rect is used, to find the shade; the picture's extent comes from size. The
    // caller has to keep size in step with the place the key takes on the page.
    QImage image = FacePiece(size, rect.top, kHeaderFace, scale);
    QPainter p(&image);
    const QRectF key(0, 0, size.width(), size.height());
    style::DrawKey(p, key, look, style::colour::kAccent, 2.5);
    if (look == style::KeyLook::Lit)
        p.fillRect(QRectF(4, 2, key.width() - 8, 1), style::colour::kAccent.lighter(140));
    // A key that is not up has its text box shortened by one pixel at the top, which lowers the
    // centre by half a pixel, so the label seems to sink with the key.
    style::DrawText(p, key.adjusted(0, look == style::KeyLook::Up ? 0 : 1, 0, 0), Qt::AlignCenter,
                    text, font, style::KeyInk(look), 150);
    return image;
}

// ----- faces -----

// The labels and marks every strip carries (strip pixels).
void DrawStripMarks(QPainter& p, int x0, const geometry::FaderPlacement& volume)
{
    const QFont small = style::Condensed(7, true);
    const geometry::FaderPlacement& pan = geometry::kPanControl;
    style::DrawText(p, QRectF(x0, 20, 53, 10), Qt::AlignHCenter | Qt::AlignVCenter,
                    QStringLiteral("PAN"), small, style::colour::kInkDim, 120);
    style::DrawText(p, QRectF(x0 + pan.left.x, 20, 10, 10), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("L"), small, style::colour::kInkDim, 120);
    // The box starts 12 to the right of the right pan control and is 10 wide, so it ends at 22,
    // the width of the pan track. The R thus lines up with the track's right edge as the L does
    // with the left edge of the other track.
    style::DrawText(p, QRectF(x0 + pan.right.x + 12, 20, 10, 10), Qt::AlignRight | Qt::AlignVCenter,
                    QStringLiteral("R"), small, style::colour::kInkDim, 120);
    style::DrawText(p, QRectF(x0 + volume.left.x, 62, kTrackWidth, 10), Qt::AlignCenter,
                    QStringLiteral("L"), small, style::colour::kInkDim, 120);
    style::DrawText(p, QRectF(x0 + volume.right.x, 62, kTrackWidth, 10), Qt::AlignCenter,
                    QStringLiteral("R"), small, style::colour::kInkDim, 120);
}

// One panel picture stands for the channel strips, so nothing that belongs to a single strip may
// be painted here. The captions are cut out of this picture by DrawCaption, and a change near the
// caption rows shows up in them too.
QImage DrawStripPanel(int scale)
{
    const int width = geometry::kMixerStripPitch;
    QImage image =
        FacePiece(QSize(width, kStripHeight), geometry::kMixerStripTop, kStripFace, scale);
    QPainter p(&image);
    // Each strip is a module: a lit left edge, a dark right one.
    p.fillRect(QRect(0, 0, 1, kStripHeight), QColor(104, 108, 112));
    p.fillRect(QRect(width - 1, 0, 1, kStripHeight), QColor(14, 15, 16));
    p.fillRect(QRect(0, 0, width, 1), QColor(120, 124, 128));
    p.fillRect(QRect(0, kStripHeight - 1, width, 1), QColor(10, 10, 11));
    p.setRenderHint(QPainter::Antialiasing);
    // The panel's column 0 is the strip's own left edge, hence x0 is 0. The meters below take the
    // bars of strip 0 and subtract that strip's origin for the same reason.
    DrawStripMarks(p, 0, geometry::kChannelVolumeFader);
    // The meters between the faders, at rest.
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars())
        if (bar.strip == 0)
            p.drawImage(QPoint(bar.x - geometry::StripOrigin(0).x,
                               geometry::kMixerMeterTop - geometry::kMixerStripTop),
                        MeterBar(QSize(bar.width, geometry::kMixerMeterLength), true,
                                 MeterLook::Unlit, scale));
    // A groove between the faders and the buttons.
    p.fillRect(QRect(4, 226, width - 8, 1), QColor(16, 17, 18));
    p.fillRect(QRect(4, 227, width - 8, 1), QColor(104, 108, 112));
    return image;
}

QImage DrawMixerBackground(int scale)
{
    const int width = geometry::kWidePageWidth;
    QImage image =
        FacePiece(QSize(width, kStripHeight), geometry::kMixerStripTop, kStripFace, scale);
    QPainter p(&image);
    // The master section ends where the first strip begins. The two dark columns drawn from this
    // width are the last ones before that strip, and the plate, labels and groove are all measured
    // back from it.
    const int masterWidth = geometry::kFirstStripX;
    p.fillRect(QRect(0, 0, width, 1), QColor(120, 124, 128));
    p.fillRect(QRect(masterWidth - 2, 0, 1, kStripHeight), QColor(14, 15, 16));
    p.fillRect(QRect(masterWidth - 1, 0, 1, kStripHeight), QColor(6, 6, 7));
    p.setRenderHint(QPainter::Antialiasing);
    // The master's name plate.
    const QRectF plate(4, 2, masterWidth - 12, 14);
    style::DrawWell(p, plate, 2, QColor(14, 15, 17));
    QFont name = style::Condensed(9, true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    style::DrawText(p, plate, Qt::AlignCenter,
                    QString::fromLatin1(geometry::kMasterStripCaption).toUpper(), name,
                    QColor(240, 120, 104), 0);
    // L and R over the master faders and the meters beside them, at rest.
    const QFont small = style::Condensed(7, true);
    const geometry::FaderPlacement& master = geometry::kMasterVolumeFader;
    style::DrawText(p, QRectF(master.left.x, 62, kTrackWidth, 10), Qt::AlignCenter,
                    QStringLiteral("L"), small, style::colour::kInkDim, 120);
    style::DrawText(p, QRectF(master.right.x, 62, kTrackWidth, 10), Qt::AlignCenter,
                    QStringLiteral("R"), small, style::colour::kInkDim, 120);
    style::DrawText(p, QRectF(0, 24, masterWidth - 2, 30), Qt::AlignCenter,
                    QStringLiteral("OUTPUT\nLEVEL"), small, style::colour::kInkDim, 120);
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars()) {
        if (bar.strip != geometry::kMasterStrip)
            continue;
        // The well is one pixel larger than the bar on each side and must be painted first, so
        // that its rim frames the bar. Here bar.x is used as it stands, because the background
        // shares its x with the page, while the strip panel has to subtract a strip origin.
        const QRect well(bar.x - 1, geometry::kMixerMeterTop - geometry::kMixerStripTop - 1,
                         bar.width + 2, geometry::kMixerMeterLength + 2);
        p.fillRect(well, QColor(4, 4, 5));
        p.drawImage(
            QPoint(bar.x, geometry::kMixerMeterTop - geometry::kMixerStripTop),
            MeterBar(QSize(bar.width, geometry::kMixerMeterLength), true, MeterLook::Unlit, scale));
    }
    // Rows 226 and 227 are the same as in DrawStripPanel, so the groove carries on at one height
    // from the master to the strips. Move them together.
    p.fillRect(QRect(6, 226, masterWidth - 14, 1), QColor(16, 17, 18));
    p.fillRect(QRect(6, 227, masterWidth - 14, 1), QColor(104, 108, 112));
    return image;
}

struct SecondHeader
{
    int width;
    const char* title;
    // Read as UTF-8, because the lines contain a middle dot. The title is read as Latin-1, where a
    // UTF-8 character beyond ASCII would come out as several wrong ones.
    const char* line;
    int cardKind; // where its presets sit
    int strips;   // channel strips shown under it
};

// The group legend along the header's foot, over the strips: the playback
// strips (wave and S/PDIF Out) and the input strips.
void DrawGroupLegend(QPainter& p, const SecondHeader& h)
{
    const int y = 48; // header rows 48..54 (page 104..110)
    const QFont font = style::Condensed(7, true);
    // Draws a bracket that is broken around its text, with 4 pixels free on each side. For a span
    // from 0 to 100 and a text 40 wide, width is 48 and the lines run from 3 to 26 and from 74 to
    // 97. The span must exceed width by more than 6, or the lines would run back through the text.
    const auto group = [&](qreal left, qreal right, const QString& text, const QColor& ink) {
        const qreal width = QFontMetricsF(font).horizontalAdvance(text) + 8;
        const qreal mid = (left + right) / 2;
        p.setPen(QPen(ink.darker(170), 1.0));
        p.drawLine(QPointF(left + 3, y + 3.5), QPointF(mid - width / 2, y + 3.5));
        p.drawLine(QPointF(mid + width / 2, y + 3.5), QPointF(right - 3, y + 3.5));
        p.drawLine(QPointF(left + 3, y + 3.5), QPointF(left + 3, y + 7));
        p.drawLine(QPointF(right - 3, y + 3.5), QPointF(right - 3, y + 7));
        style::DrawText(p, QRectF(mid - width / 2, y - 1, width, 9), Qt::AlignCenter, text, font,
                        ink, 120);
    };
    // The right end of a group is the left edge of the strip after it. For the last group that is
    // StripOrigin(h.strips), one past the last strip, so StripOrigin must give a sensible place
    // for that index as well, 10 on the widest header.
    const auto stripX = [](int k) { return qreal(geometry::StripOrigin(k).x); };
    group(stripX(0), stripX(5), QStringLiteral("PLAYBACK"), style::colour::kInk);
    // The inputs start at strip 5 in all three headers, so strips must be above 5: the values 10,
    // 7 and 8 leave 5, 2 and 3 strips under this legend. The split and the blue ink are repeated
    // for the captions in AddMixerPictures.
    group(stripX(5), stripX(h.strips), QStringLiteral("INPUTS"), QColor(150, 210, 255));
}

QImage DrawSecondHeader(const SecondHeader& h, int scale)
{
    const int height = kHeaderFace.height;
    QImage image =
        FacePiece(QSize(h.width, height), geometry::kSecondHeaderTop, kHeaderFace, scale);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, h.width, 1), QColor(128, 132, 136));
    p.fillRect(QRect(0, height - 1, h.width, 1), QColor(6, 6, 7));
    p.setRenderHint(QPainter::Antialiasing);
    style::DrawText(p, QRectF(12, 5, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
                    QString::fromLatin1(h.title), style::Sans(15, true), style::colour::kInk, 170);
    QFont line = style::Condensed(8, true);
    line.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    line.setCapitalization(QFont::AllUppercase);
    style::DrawText(p, QRectF(13, 23, 300, 10), Qt::AlignLeft | Qt::AlignVCenter,
                    QString::fromUtf8(h.line), line, style::colour::kAccent, 150);
    // The preset row's label, left of the first preset.
    const geometry::PresetButtonRow row = geometry::PresetButtonRects(h.cardKind);
    // The button rectangles are in page rows, the header picture starts at kSecondHeaderTop. The
    // label's box then ends 6 pixels before the first preset, wherever the card kind puts that
    // preset.
    const int top = row.presets[0].top - geometry::kSecondHeaderTop;
    style::DrawText(p, QRectF(row.presets[0].left - 66, top, 60, 20),
                    Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("PRESETS"),
                    style::Condensed(8, true), style::colour::kInkDim, 150);
    DrawGroupLegend(p, h);
    return image;
}

// ----- selectors (card kind 2) -----

QImage DrawSelectorBackground(int scale)
{
    const Rect r = geometry::kSpdifSourceSelector;
    QImage image = NewImage(QSize(r.Width(), r.Height()), scale);
    image.fill(kFieldColour);
    QPainter p(&image);
    style::DrawBevel(p, QRectF(0, 0, r.Width(), r.Height()), 1.5, false, 1.3);
    return image;
}

QImage DrawDropButton(bool pressed, int scale)
{
    QImage image = NewImage(QSize(11, 11), scale);
    // The same colour as the selector's field, so that the pixels the key leaves uncovered do not
    // show against it.
    image.fill(kFieldColour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    style::DrawKey(p, QRectF(0, 0, 11, 11), pressed ? style::KeyLook::Lit : style::KeyLook::Up,
                   style::colour::kAccent, 1.5);
    QPainterPath arrow;
    // Rows count downwards: the pressed arrow has its tip at 4 above a base at 7 and points up,
    // the other has its tip at 7.5 below a base at 4.5 and points down.
    if (pressed) {
        arrow.moveTo(3, 7);
        arrow.lineTo(8, 7);
        arrow.lineTo(5.5, 4);
    } else {
        arrow.moveTo(3, 4.5);
        arrow.lineTo(8, 4.5);
        arrow.lineTo(5.5, 7.5);
    }
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? style::colour::kAccent.lighter(150) : style::colour::kInk);
    p.drawPath(arrow);
    return image;
}

QImage DrawItem(const QString& text, const QColor& dot, int scale)
{
    QImage image = NewImage(QSize(77, 12), scale);
    image.fill(kFieldColour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    p.drawEllipse(QPointF(4.5, 5.5), 2, 2);
    // The text box is 11 high in a picture of 12, which puts its middle at 5.5, level with the
    // centre of the dot.
    style::DrawText(p, QRectF(9, 0, 68, 11), Qt::AlignLeft | Qt::AlignVCenter, text,
                    style::Condensed(9), style::colour::kInk, 0);
    return image;
}

QImage DrawSelectorCaption(Point at, const QString& text, int scale)
{
    // Only at.y matters, as the shade does not change along a row. It must be a page row within
    // the second header, since the piece is cut from kHeaderFace.
    QImage image = FacePiece(QSize(56, 11), at.y, kHeaderFace, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // An arrow from the selector to the output it feeds.
    p.setPen(Qt::NoPen);
    p.setBrush(style::colour::kAccent);
    QPainterPath arrow;
    arrow.moveTo(2, 2.5);
    arrow.lineTo(6, 5.5);
    arrow.lineTo(2, 8.5);
    arrow.closeSubpath();
    p.drawPath(arrow);
    style::DrawText(p, QRectF(8, 0, 48, 11), Qt::AlignLeft | Qt::AlignVCenter, text,
                    style::Condensed(8, true), style::colour::kInk, 150);
    return image;
}

QImage DrawCaption(const QString& text, const QColor& ink, int scale)
{
    // Cut from the finished panel and not from the bare face, because the caption spans the full
    // strip width and has to carry the panel's lit and dark side edges along.
    QImage image = Crop(StripPanelImage(scale),
                        QRect(0, geometry::kStripCaptionOffset.y, geometry::kMixerStripPitch, 16));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plate(3, 1, geometry::kMixerStripPitch - 6, 14);
    style::DrawWell(p, plate, 2, QColor(14, 15, 17));
    QFont font = style::Condensed(9, true);
    // The limit is the plate less 2, or the strip pitch less 8. Only size 9 is measured; a text
    // that is too wide falls back to size 8 without another check, so a new caption should be
    // tried at that size.
    if (QFontMetricsF(font).horizontalAdvance(text) > plate.width() - 2)
        font = style::Condensed(8, true);
    style::DrawText(p, plate, Qt::AlignCenter, text, font, ink, 0);
    return image;
}

} // namespace

// The static store lets the returned reference outlive the call. The scale is a sufficient key
// because the drawing depends on nothing else that varies; another input would have to become part
// of the key.
const QImage& MixerBackgroundImage(int scale)
{
    static DrawnOnce<int> images;
    return images.Get(scale, [scale] { return DrawMixerBackground(scale); });
}

// This store is separate from the background's, as both use the bare scale as key and would
// otherwise mix up their pictures. The panel's own entry and the captions both draw on it.
const QImage& StripPanelImage(int scale)
{
    static DrawnOnce<int> images;
    return images.Get(scale, [scale] { return DrawStripPanel(scale); });
}

// Pictures are handed over as functions of the scale. The lambdas capture by value, so they hold
// no reference to the locals of this function and may run after it has returned.
void AddMixerPictures(Skin& skin)
{
    skin.Bitmap(res::kMixerSecondHeader, [](int scale) {
        return DrawSecondHeader({geometry::kWidePageWidth, "External Mixer",
                                 "Hardware mixer  \u00b7  4 wave, S/PDIF, 4 inputs", 0, 10},
                                scale);
    });
    skin.Bitmap(res::kCompactSecondHeader, [](int scale) {
        return DrawSecondHeader({geometry::kCompactMixerPageWidth, "Mixer",
                                 "Hardware mixer  \u00b7  4 wave, S/PDIF, input 1", 2, 7},
                                scale);
    });
    skin.Bitmap(res::kKind6SecondHeader, [](int scale) {
        return DrawSecondHeader({geometry::kKind6MixerPageWidth, "Output Mixer 7.1",
                                 "Orvia 7.1  \u00b7  hardware mixer", 6, 8},
                                scale);
    });
    skin.Bitmap(res::kMixerBackground, [](int scale) { return MixerBackgroundImage(scale); });
    skin.Bitmap(res::kStripPanel, [](int scale) { return StripPanelImage(scale); });

    // The ten caption ids must follow one another from kFirstStripCaption in the order of
    // kStripCaptions, as the id is found by adding k. The change of ink at 5 matches the start of
    // the INPUTS legend.
    for (int k = 0; k < 10; ++k) {
        const QColor ink = k < 5 ? style::colour::kInk : QColor(150, 210, 255);
        skin.Bitmap(res::kFirstStripCaption + k, [k, ink](int scale) {
            return DrawCaption(
                QString::fromLatin1(geometry::kStripCaptions[static_cast<std::size_t>(k)]), ink,
                scale);
        });
    }
    skin.Bitmap(res::kMidiStripCaption, [](int scale) {
        return DrawCaption(QString::fromLatin1(geometry::kMidiStripCaption), style::colour::kAmber,
                           scale);
    });
    skin.Bitmap(res::kSpdifSelectorCaption, [](int scale) {
        return DrawSelectorCaption(geometry::kSpdifSelectorCaption,
                                   QString::fromLatin1(geometry::kSpdifSelectorText), scale);
    });
    skin.Bitmap(res::kOutputSelectorCaption, [](int scale) {
        return DrawSelectorCaption(geometry::kOutputSelectorCaption,
                                   QString::fromLatin1(geometry::kOutputSelectorText), scale);
    });

    skin.Bitmap(res::kChannelFaderTrack, [](int scale) {
        return DrawFaderTrack(geometry::kChannelVolumeFader, false, scale);
    });
    skin.Bitmap(res::kMasterFaderTrack, [](int scale) {
        return DrawFaderTrack(geometry::kMasterVolumeFader, true, scale);
    });
    skin.Bitmap(res::kChannelFaderThumb, [](int scale) { return DrawFaderThumb(false, scale); });
    skin.Bitmap(res::kMasterFaderThumb, [](int scale) { return DrawFaderThumb(true, scale); });
    skin.Bitmap(res::kPanTrack, DrawPanTrack);
    skin.Bitmap(res::kPanThumb, DrawPanThumb);

    const QColor muteColour(236, 64, 52);
    const QColor soloColour(250, 206, 60);
    // Mute and solo get their own page rows because the face behind them differs in shade. The
    // left button's row stands for its picture, so a right button sharing that picture must sit at
    // the same height.
    const int muteTop = StripRow(geometry::kLeftMuteButton.top);
    const int soloTop = StripRow(geometry::kLeftSoloButton.top);
    const int masterTop = StripRow(geometry::kMasterMuteButton.top);
    const QSize channel(24, 18);
    const QSize masterSize(51, 23);
    for (const bool on : {false, true}) {
        skin.Bitmap(on ? res::kMuteOn : res::kMuteOff, [=](int scale) {
            return DrawToggle(channel, muteTop, QStringLiteral("MUTE"), muteColour, on, scale);
        });
        skin.Bitmap(on ? res::kSoloOn : res::kSoloOff, [=](int scale) {
            return DrawToggle(channel, soloTop, QStringLiteral("SOLO"), soloColour, on, scale);
        });
        skin.Bitmap(on ? res::kMasterMuteOn : res::kMasterMuteOff, [=](int scale) {
            return DrawToggle(masterSize, masterTop, QStringLiteral("MUTE"), muteColour, on, scale);
        });
    }

    // The key pictures are drawn for the button row of card kind 0. The headers of kinds 2 and 6
    // may place their presets at another x, but these pictures blend in there only if the tops are
    // the same.
    const geometry::PresetButtonRow row = geometry::PresetButtonRects(0);
    for (std::size_t i = 0; i < res::kPresetButtons.size(); ++i) {
        const Rect r = row.presets[i];
        const QString digit =
            QString::fromLatin1(geometry::PictureCaption(res::kPresetButtons[i].normal));
        skin.Bitmap(res::kPresetButtons[i].normal, [r, digit](int scale) {
            return DrawHeaderKey(r, QSize(20, 20), digit, style::KeyLook::Up, style::Sans(11, true),
                                 scale);
        });
        skin.Bitmap(res::kPresetButtons[i].selected, [r, digit](int scale) {
            return DrawHeaderKey(r, QSize(20, 20), digit, style::KeyLook::Lit,
                                 style::Sans(11, true), scale);
        });
    }
    QFont save = style::Condensed(8, true);
    save.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    skin.Bitmap(res::kSaveButton, [row, save](int scale) {
        return DrawHeaderKey(row.save, QSize(44, 16),
                             QString::fromLatin1(geometry::PictureCaption(res::kSaveButton)),
                             style::KeyLook::Up, save, scale);
    });
    skin.Bitmap(res::kSaveButtonPressed, [row, save](int scale) {
        return DrawHeaderKey(row.save, QSize(44, 16),
                             QString::fromLatin1(geometry::PictureCaption(res::kSaveButtonPressed)),
                             style::KeyLook::Lit, save, scale);
    });

    skin.Bitmap(res::kSelectorBackground, DrawSelectorBackground);
    skin.Bitmap(res::kSelectorDrop, [](int scale) { return DrawDropButton(false, scale); });
    skin.Bitmap(res::kSelectorDropPressed, [](int scale) { return DrawDropButton(true, scale); });
    const std::array<QColor, 4> dots{style::colour::kAccent, style::colour::kAmber,
                                     style::colour::kLedGreen, QColor(120, 170, 255)};
    // Entry i of both lists gets dot i, so the two selectors use the same colours in the same
    // order. The fixed 4 is the length of dots; the id and text lists need at least as many
    // entries.
    for (std::size_t i = 0; i < 4; ++i) {
        const QColor dot = dots[i];
        skin.Bitmap(res::kSpdifSourceItems[i], [i, dot](int scale) {
            return DrawItem(QString::fromLatin1(geometry::kSpdifSourceTexts[i]), dot, scale);
        });
        skin.Bitmap(res::kOutputSourceItems[i], [i, dot](int scale) {
            return DrawItem(QString::fromLatin1(geometry::kOutputSourceTexts[i]), dot, scale);
        });
    }
}

} // namespace skingen

// The DVD Output page (speaker pictures of the four modes and the two speaker
// buttons), the Hardware Settings page's badges and the maker's logo of the
// About box.
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "resources/skingen/Scale.h"
#include "resources/skingen/SharedPictures.h"
#include "resources/skingen/Skin.h"
#include "resources/skingen/Style.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace skingen {
namespace {

using geometry::Rect;

constexpr int kSpeakerWidth = geometry::kCompactMixerPageWidth;
// The picture starts at the origin's y and runs to the page's bottom edge, so the height follows
// when either constant moves. DrawSpeakers places things at fixed offsets down to 312 (the
// readout), so the height must stay larger than that.
constexpr int kSpeakerHeight = geometry::kPageHeight - geometry::kSpeakerPictureOrigin.y;
// The DVD page is filled with this grey above the picture; the picture's top
// trim continues it.
const QColor kDvdPageGrey(204, 204, 204);

// A button rectangle in the speaker picture's own pixels.
QRectF InPicture(const Rect& r)
{
    // Geometry keeps the buttons in page coordinates. Taking off the picture's origin makes a
    // button 20 below that origin land at y = 20 here; the size stays as it is.
    const geometry::Point o = geometry::kSpeakerPictureOrigin;
    return QRectF(r.left - o.x, r.top - o.y, r.Width(), r.Height());
}

// The kind sets the cabinet's size and its drivers: a satellite is a tall box with two, a woofer a
// wider, lower box with a single large one.
enum class Speaker
{
    Satellite,
    Woofer,
};

// One loudspeaker seen from the front; a lit one sends out its sound.
void DrawSpeaker(QPainter& p, QPointF c, Speaker kind, bool on, const QString& name)
{
    // The pens, brushes and hint set below must not leak into the caller's later drawing, hence
    // the save and the matching restore before the name is written.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Half of this height also places the sound rings and the name, so a new size moves both along
    // with the box.
    const QSizeF size = kind == Speaker::Woofer ? QSizeF(34, 30) : QSizeF(24, 36);
    const QRectF box(c.x() - size.width() / 2, c.y() - size.height() / 2, size.width(),
                     size.height());
    if (on) {
        p.setBrush(Qt::NoBrush);
        // Two rings, the outer one fainter: alpha 140 then 70. A satellite, 36 high, gets radii 22
        // and 26; a woofer, 30 high, 19 and 23. They are drawn before the body so that it covers
        // them where they overlap, as at the woofer's corners, which lie about 22.7 from the
        // centre.
        for (int i = 1; i <= 2; ++i) {
            QColor wave = style::colour::kAccent;
            wave.setAlpha(210 - 70 * i);
            p.setPen(QPen(wave, 1.6));
            const qreal r = size.height() / 2 + 4 * i;
            p.drawEllipse(c, r, r);
        }
    }
    QLinearGradient body(box.topLeft(), box.bottomRight());
    body.setColorAt(0.0, on ? QColor(92, 96, 100) : QColor(58, 60, 62));
    body.setColorAt(1.0, on ? QColor(36, 38, 40) : QColor(30, 31, 33));
    p.setPen(QPen(QColor(8, 8, 9), 1.0));
    p.setBrush(body);
    p.drawRoundedRect(box, 3, 3);
    const QColor cone = on ? style::colour::kAccent : QColor(70, 74, 78);
    if (kind == Speaker::Woofer) {
        // The gradient's radius equals the cone's, so the colour reaches near black just at the
        // rim.
        QRadialGradient woofer(c, 11);
        woofer.setColorAt(0.0, cone.darker(110));
        woofer.setColorAt(1.0, QColor(10, 10, 11));
        p.setBrush(woofer);
        p.drawEllipse(c, 11, 11);
    } else {
        p.setBrush(QColor(10, 10, 11));
        // The small driver covers 13 to 5 above the centre and the large one 3.5 above to 13.5
        // below. That leaves a gap of 1.5 between them and keeps both inside the box, which
        // reaches 18 each way.
        p.drawEllipse(QPointF(c.x(), c.y() - 9), 4, 4);
        QRadialGradient mid(QPointF(c.x(), c.y() + 5), 9);
        mid.setColorAt(0.0, cone.darker(110));
        mid.setColorAt(1.0, QColor(10, 10, 11));
        p.setBrush(mid);
        p.drawEllipse(QPointF(c.x(), c.y() + 5), 8.5, 8.5);
    }
    p.restore();
    // The name starts 4 below the box, at 22 under a satellite's centre, while the outer ring of a
    // lit one reaches 26. Written last, the name stays on top of the ring.
    style::DrawText(p, QRectF(c.x() - 50, c.y() + size.height() / 2 + 4, 100, 11), Qt::AlignHCenter,
                    name, style::Condensed(8, true),
                    on ? style::colour::kInk : style::colour::kInkDim, 140);
}

// Paints from back to front: face, trim, titles, room with speakers, button panel, readout. The
// two flags are independent and give the four modes; the front pair is lit in each of them.
QImage DrawSpeakers(bool rear, bool centre, int scale)
{
    QImage image = NewImage(QSize(kSpeakerWidth, kSpeakerHeight), scale);
    // The face is laid on the image before the painter opens, because Qt allows one active painter
    // per image at a time.
    style::FillFace(image, Area(image), 0, {0, kSpeakerHeight, 348});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The page's grey runs on as a silver trim along the picture's top.
    QLinearGradient trim(0, 0, 0, 5);
    // The top row must start in the page's own grey, or a seam would show where page and picture
    // meet. The fade ends at row 5, the height of the filled strip.
    trim.setColorAt(0.0, kDvdPageGrey);
    trim.setColorAt(1.0, QColor(70, 72, 74));
    p.fillRect(QRectF(0, 0, kSpeakerWidth, 5), trim);

    style::DrawText(p, QRectF(16, 10, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("DVD Output"), style::Sans(15, true), style::colour::kInk, 170);
    QFont line = style::Condensed(8, true);
    line.setCapitalization(QFont::AllUppercase);
    line.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    style::DrawText(p, QRectF(17, 28, 300, 10), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("Speaker configuration"), line, style::colour::kAccent, 150);

    // The room from above: front pair and centre on the far wall, the woofer,
    // the listener, the rear pair behind.
    const QRectF room(40, 46, kSpeakerWidth - 80, 118);
    // The room spans y 46 to 164. Speakers are placed from its edges and centre line, so the left
    // and right ones mirror each other at whatever page width is set.
    style::DrawWell(p, room, 8, QColor(22, 24, 26));
    const qreal mid = room.center().x();
    DrawSpeaker(p, QPointF(room.left() + 50, room.top() + 28), Speaker::Satellite, true,
                QStringLiteral("Front L"));
    DrawSpeaker(p, QPointF(room.right() - 50, room.top() + 28), Speaker::Satellite, true,
                QStringLiteral("Front R"));
    DrawSpeaker(p, QPointF(mid, room.top() + 26), Speaker::Satellite, centre,
                QStringLiteral("Center"));
    // The woofer has no flag of its own: it lights with the centre speaker, just as one button and
    // one mode bit stand for both.
    DrawSpeaker(p, QPointF(mid + 84, room.top() + 66), Speaker::Woofer, centre,
                QStringLiteral("Woofer"));
    // The rear pair stands at y = 124, so its names take 146 to 157 and still fit above the room's
    // lower edge at 164.
    DrawSpeaker(p, QPointF(room.left() + 34, room.bottom() - 40), Speaker::Satellite, rear,
                QStringLiteral("Rear L"));
    DrawSpeaker(p, QPointF(room.right() - 34, room.bottom() - 40), Speaker::Satellite, rear,
                QStringLiteral("Rear R"));
    // The listener.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 156, 160));
    p.drawEllipse(QPointF(mid, room.bottom() - 42), 7, 7);
    p.drawRoundedRect(QRectF(mid - 12, room.bottom() - 32, 24, 12), 6, 6);

    // The speaker buttons' panel, with the name of each button beside it.
    const QRectF centreButton = InPicture(geometry::kCentreSpeakerButton);
    const QRectF rearButton = InPicture(geometry::kRearSpeakerButton);
    // The margins make room for the captions: 84 on the left for REAR, 112 on the right for the
    // 100 wide centre caption and its gap of 8. This relies on the rear button being the left one
    // of the two.
    const QRectF panel = rearButton.united(centreButton).adjusted(-84, -10, 112, 10);
    style::DrawWell(p, panel, 6, QColor(30, 32, 34));
    // A dark rim of 2 goes round each button. DrawSpeakerButton fills its bitmap with the same
    // colour, so the key's rounded corners blend into this rim.
    for (const QRectF& button : {centreButton, rearButton})
        p.fillRect(button.adjusted(-2, -2, 2, 2), QColor(8, 8, 9));
    const QFont name = style::Condensed(9, true);
    // The box begins 6 inside the panel and ends 6 before the button; right alignment then holds
    // the word close to its key.
    style::DrawText(p,
                    QRectF(panel.left() + 6, rearButton.top(),
                           rearButton.left() - panel.left() - 12, rearButton.height()),
                    Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("REAR"), name,
                    rear ? style::colour::kAccent : style::colour::kInkDim, 150);
    style::DrawText(
        p, QRectF(centreButton.right() + 8, centreButton.top(), 100, centreButton.height()),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("CENTER /\nWOOFER"), name,
        centre ? style::colour::kAccent : style::colour::kInkDim, 150);

    // The mode in words and channels.
    const int mode = (rear ? 1 : 0) | (centre ? 2 : 0);
    constexpr std::array<const char*, 4> kModes{
        "Front only", "Front + Rear", "Front + Center/Woofer", "Front + Rear + Center/Woofer"};
    constexpr std::array<const char*, 4> kChannels{"2.0", "4.0", "3.1", "5.1"};
    const QRectF readout(40, 262, kSpeakerWidth - 80, 50);
    DrawDisplayWindow(p, readout);
    // The 90 cut off at the right is kept for the channel figure, which is drawn in the same
    // window against its right edge.
    style::DrawText(p, readout.adjusted(14, 0, -90, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    QString::fromLatin1(kModes[static_cast<std::size_t>(mode)]),
                    style::Sans(13, true), style::colour::kLcdInk, 0);
    style::DrawText(p, readout.adjusted(0, 0, -14, 0), Qt::AlignRight | Qt::AlignVCenter,
                    QString::fromLatin1(kChannels[static_cast<std::size_t>(mode)]),
                    style::Sans(22, true), style::colour::kLcdInk, 0);
    return image;
}

// The speaker buttons: off is a dark key, on a lit one; each shows its speakers.
QImage DrawSpeakerButton(const Rect& rect, bool rearButton, bool on, int scale)
{
    QImage image = NewImage(QSize(rect.Width(), rect.Height()), scale);
    // The key has rounded corners, so the bitmap gets an opaque ground first; its corner pixels
    // show this colour.
    image.fill(QColor(8, 8, 9));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF key(0, 0, rect.Width(), rect.Height());
    const style::KeyLook look = on ? style::KeyLook::Lit : style::KeyLook::Up;
    style::DrawKey(p, key, look, style::colour::kAccent, 4);
    const QColor ink = on ? style::colour::kAccent.lighter(150) : style::colour::kInkDim;
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    const QPointF c = key.center();
    if (rearButton) {
        // Two small speakers one above the other.
        for (const qreal dy : {-10.0, 8.0}) {
            // With c as the key's centre, the upper box covers 16 to 4 above it and the lower one
            // 2 to 14 below, leaving 6 between them.
            const QRectF box(c.x() - 6, c.y() + dy - 6, 12, 12);
            p.drawRoundedRect(box, 2, 2);
            p.drawEllipse(box.center(), 3, 3);
        }
    } else {
        // The centre speaker beside the woofer.
        p.drawRoundedRect(QRectF(c.x() - 17, c.y() - 6, 14, 12), 2, 2);
        p.drawEllipse(QPointF(c.x() - 10, c.y()), 3, 3);
        // This box runs from 1 to 18 right of the centre, so its cone sits at 9.5; the centre
        // speaker's box runs from 17 to 3 left of it, with its cone at 10.
        p.drawRoundedRect(QRectF(c.x() + 1, c.y() - 9, 17, 18), 2, 2);
        p.drawEllipse(QPointF(c.x() + 9.5, c.y()), 6, 6);
    }
    if (on) {
        // A small lamp in the top right corner marks the lit state in addition to the key's
        // colour.
        p.setPen(Qt::NoPen);
        p.setBrush(style::colour::kAccent.lighter(140));
        p.drawEllipse(QPointF(key.right() - 5, key.top() + 5), 1.8, 1.8);
    }
    return image;
}

// A badge plate filling its bitmap: no corner shows the page behind it.
void DrawBadgePlate(QPainter& p, const QRectF& r)
{
    QLinearGradient plate(r.topLeft(), r.bottomLeft());
    plate.setColorAt(0.0, QColor(74, 77, 80));
    plate.setColorAt(1.0, QColor(34, 35, 37));
    p.fillRect(r, plate);
    p.setPen(QPen(QColor(12, 13, 14), 1.0));
    p.setBrush(Qt::NoBrush);
    // The half pixel inset puts the 1 wide pen on whole pixels: on an 86 wide plate the lines run
    // at 0.5 and 85.5 and fill the first and last columns.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    style::DrawBevel(p, r.adjusted(1, 1, -1, -1), 0, true, 1.0);
}

QImage DrawSamplerBadge(int scale)
{
    QImage image = NewImage(QSize(86, 65), scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawBadgePlate(p, QRectF(0, 0, 86, 65));
    // A sampled wave: the curve and its sample points.
    QPainterPath wave;
    // One sine period over 61 points, x from 13 to 73, with a fading height. Since y grows
    // downwards, the sine is subtracted: the crest at i = 15 is near y = 14.5 and the weaker
    // trough at i = 45 near 27.1, clear of the text at 34.
    for (int i = 0; i <= 60; ++i) {
        const qreal x = 13 + i;
        const qreal y = 22 - 9 * std::sin(i / 60.0 * 2 * M_PI) * std::exp(-i / 80.0);
        if (i == 0)
            wave.moveTo(x, y);
        else
            wave.lineTo(x, y);
    }
    p.setPen(QPen(style::colour::kAccent, 1.6));
    p.drawPath(wave);
    p.setPen(Qt::NoPen);
    p.setBrush(style::colour::kAmber);
    // Each sixth point of the same curve gets a dot, 11 in all. The formula for y must match the
    // one above, or the dots leave the line.
    for (int i = 0; i <= 60; i += 6) {
        const qreal y = 22 - 9 * std::sin(i / 60.0 * 2 * M_PI) * std::exp(-i / 80.0);
        p.drawEllipse(QPointF(13 + i, y), 1.5, 1.5);
    }
    QFont big = style::Sans(11, true);
    big.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    style::DrawText(p, QRectF(0, 34, 86, 14), Qt::AlignHCenter, QStringLiteral("SAMPLER"), big,
                    style::colour::kInk, 160);
    style::DrawText(p, QRectF(0, 48, 86, 11), Qt::AlignHCenter, QStringLiteral("COMPATIBLE"),
                    style::Condensed(8, true), style::colour::kAccent, 140);
    return image;
}

QImage DrawAsioBadge(int scale)
{
    QImage image = NewImage(QSize(86, 32), scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawBadgePlate(p, QRectF(0, 0, 86, 32));
    // A low-latency mark: a wave entering a chevron.
    p.setPen(QPen(style::colour::kAccent, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Painting a path also fills it with the current brush, so the brush is switched off to keep
    // the open curve a plain stroke.
    p.setBrush(Qt::NoBrush);
    QPainterPath mark;
    mark.moveTo(8, 16);
    // The control points 8 above the line bring the crest to y = 10, and the next curve dips to
    // 22. Both have the same slope at (16, 16), so the join is smooth.
    mark.cubicTo(11, 8, 14, 8, 16, 16);
    mark.cubicTo(18, 24, 21, 24, 23, 16);
    p.drawPath(mark);
    style::DrawText(p, QRectF(28, 3, 56, 16), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("ASIO"), style::Sans(13, true), style::colour::kInk, 160);
    style::DrawText(p, QRectF(29, 18, 56, 10), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("DRIVER"), style::Condensed(8, true), style::colour::kAccent,
                    140);
    return image;
}

QImage DrawMakerLogo(int scale)
{
    QImage image = NewImage(QSize(150, 40), scale);
    image.fill(style::colour::kPaper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The emblem: a ring cut by a wave, in the skin's teal and anthracite.
    const QPointF c(20, 20);
    p.setPen(QPen(QColor(46, 48, 52), 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 14, 14);
    QPainterPath wave;
    wave.moveTo(8, 20);
    // The wave's ends lie 12 from the ring's centre, next to the ring's inner edge at 12.4, so the
    // round caps run into the ring.
    wave.cubicTo(12, 10, 16, 10, 20, 20);
    wave.cubicTo(24, 30, 28, 30, 32, 20);
    p.setPen(QPen(QColor(24, 150, 134), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(wave);
    QFont name = style::Serif(20, true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    // DrawTextIn is handed no font or colour, unlike DrawText; it relies on what the painter
    // holds, so both are set before each call.
    p.setFont(name);
    p.setPen(QColor(40, 42, 46));
    style::DrawTextIn(p, QRectF(40, 2, 110, 26), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("Korvane"));
    QFont line = style::Condensed(8, true);
    line.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    p.setFont(line);
    p.setPen(QColor(24, 150, 134));
    style::DrawTextIn(p, QRectF(41, 27, 109, 11), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("AUDIO SYSTEMS"));
    return image;
}

} // namespace

void AddOtherPictures(Skin& skin)
{
    // Each callback holds its own copy of mode. The number is split into the bits DrawSpeakers
    // joins again, so kSpeakerPictures must list the modes in that order: front, rear, centre,
    // both.
    for (int mode = 0; mode < 4; ++mode)
        skin.Bitmap(res::kSpeakerPictures[static_cast<std::size_t>(mode)], [mode](int scale) {
            return DrawSpeakers((mode & 1) != 0, (mode & 2) != 0, scale);
        });
    // The two flags are first which button, then whether it is on. The Up and Down pictures share
    // one rectangle, so they have the same size and swap without a shift.
    skin.Bitmap(res::kCentreButtonUp, [](int scale) {
        return DrawSpeakerButton(geometry::kCentreSpeakerButton, false, false, scale);
    });
    skin.Bitmap(res::kCentreButtonDown, [](int scale) {
        return DrawSpeakerButton(geometry::kCentreSpeakerButton, false, true, scale);
    });
    skin.Bitmap(res::kRearButtonUp, [](int scale) {
        return DrawSpeakerButton(geometry::kRearSpeakerButton, true, false, scale);
    });
    skin.Bitmap(res::kRearButtonDown, [](int scale) {
        return DrawSpeakerButton(geometry::kRearSpeakerButton, true, true, scale);
    });
    // The badges and the logo take nothing but the scale, so the functions themselves serve as
    // callbacks.
    skin.Bitmap(res::kSamplerBadge, DrawSamplerBadge);
    skin.Bitmap(res::kAsioBadge, DrawAsioBadge);
    skin.Bitmap(res::kMakerLogo, DrawMakerLogo);
}

} // namespace skingen

/*
 * Draws the parts the skin's pictures are put together from: typefaces, grained faces, bevels,
 * wells, keys, lamps, text, sockets and screws. One group changes an image's pixels through
 * ShadePixels, with noise computed from coordinates and a salt, so a rerun gives the same picture.
 * The other group paints with a QPainter in the picture's own units, layering from the back to the
 * front, and hands the painter back in the state it came in. Larger parts reuse smaller ones: a
 * well ends with a bevel, and a lit socket contains a plain one.
 */
#include "resources/skingen/Style.h"

#include "resources/skingen/Scale.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace skingen::style {
namespace {

// Rounds before limiting, so 254.6 gives 255 and -3.2 gives 0. Colour sums may therefore run past
// either end without wrapping round to the opposite brightness.
int Clamp255(double v)
{
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

QFont Face(const char* family, int pixelSize, bool bold)
{
    QFont font(QString::fromLatin1(family));
    // The size is in the picture's own pixels; the device pixel ratio enlarges the type on scaled
    // images, so callers pass the same size at every scale.
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    // Vertical hinting keeps small type crisp without uneven full-pixel advances.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kCondensed = "DejaVu Sans Condensed";
constexpr const char* kSerif = "DejaVu Serif";

} // namespace

QFont Sans(int pixelSize, bool bold)
{
    return Face(kSans, pixelSize, bold);
}

QFont Condensed(int pixelSize, bool bold)
{
    return Face(kCondensed, pixelSize, bold);
}

QFont Serif(int pixelSize, bool bold)
{
    return Face(kSerif, pixelSize, bold);
}

QFont LabelFont()
{
    return Condensed(9);
}

QFont CaptionFont()
{
    QFont font = Condensed(9, true);
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    return font;
}

QFont TitleFont(int pixelSize)
{
    QFont font = Sans(pixelSize, true);
    // Spacing grows with the type: 14 pixels gives 1 pixel between letters, 21 gives 1.5.
    font.setLetterSpacing(QFont::AbsoluteSpacing, pixelSize / 14.0);
    return font;
}

QStringList MissingFonts()
{
    // Qt quietly substitutes another family for one that is not installed, which would change the
    // pictures without an error. An empty result means the three families used here are present.
    QStringList missing;
    const QStringList families = QFontDatabase::families();
    for (const char* family : {kSans, kCondensed, kSerif})
        if (!families.contains(QString::fromLatin1(family)))
            missing << QString::fromLatin1(family);
    return missing;
}

double Grain(int x, int y, int salt)
{
    // Unsigned arithmetic makes the overflow well defined, and a negative coordinate simply wraps
    // to a large value. Different salts give unrelated patterns over the same pixels.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 16 bits become a number from -1 to 1: 0 gives -1 and 65535 gives 1.
    return (h & 0xFFFF) / 32767.5 - 1.0;
}

QRgb Shifted(QRgb pixel, double delta)
{
    // The same delta goes to the three channels, so the pixel gets lighter or darker until one of
    // them reaches a limit; alpha is kept.
    return qRgba(Clamp255(qRed(pixel) + delta), Clamp255(qGreen(pixel) + delta),
                 Clamp255(qBlue(pixel) + delta), qAlpha(pixel));
}

void BrushStreaks(QImage& image, const QRect& area, double strength, int salt)
{
    // The streaks are worked out first, one value per picture pixel, because ShadePixels visits a
    // pixel scale x scale times and the running average must advance just once for it. Clipping to
    // the image here keeps the table the same size as the area shaded later; an area outside the
    // image gives an empty table and no work.
    const QRect r = area & Area(image);
    const auto width = static_cast<std::size_t>(std::max(0, r.width()));
    std::vector<double> streaks(width * static_cast<std::size_t>(std::max(0, r.height())));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // A running average of grain along the row gives long, soft streaks.
        double level = Grain(0, y, salt) * 0.6;
        const double rowTone = Grain(1, y, salt + 1) * 0.5;
        double* row = streaks.data() + static_cast<std::size_t>(y - r.top()) * width;
        for (std::size_t x = 0; x < width; ++x) {
            // Each step keeps 92 percent of the level and adds up to 0.24 of new grain, so the
            // level stays within -3 to 3. With the row tone, a pixel moves by at most 3.5 times
            // strength. The grain counts x from the area's left edge, but y from the top of the
            // picture.
            level = level * 0.92 + Grain(static_cast<int>(x), y, salt + 2) * 0.08 * 3.0;
            row[x] = level + rowTone;
        }
    }
    ShadePixels(image, r, [&](QRgb pixel, int x, int y) {
        const std::size_t at =
            static_cast<std::size_t>(y - r.top()) * width + static_cast<std::size_t>(x - r.left());
        return Shifted(pixel, streaks[at] * strength);
    });
}

void Speckle(QImage& image, const QRect& area, double strength, int salt)
{
    ShadePixels(image, area, [strength, salt](QRgb pixel, int x, int y) {
        return Shifted(pixel, Grain(x, y, salt) * strength);
    });
}

QColor FaceColourAt(int pageY, const FaceSpan& face)
{
    // The half samples the middle of the row: with top 0 and height 100, row 0 gives 0.005 and row
    // 99 gives 0.995. Rows outside the face take the nearer end colour, and a height of 0 does not
    // divide by zero.
    const double t = std::clamp((pageY - face.top + 0.5) / std::max(1, face.height), 0.0, 1.0);
    const QColor a = colour::kFaceTop;
    const QColor b = colour::kFaceBottom;
    const QRgb base = qRgb(Clamp255(a.red() + (b.red() - a.red()) * t),
                           Clamp255(a.green() + (b.green() - a.green()) * t),
                           Clamp255(a.blue() + (b.blue() - a.blue()) * t));
    // The fixed x gives a whole row one tone, up to 2.2 levels either way, that depends on the
    // page row and the face's salt alone.
    return QColor(Shifted(base, Grain(7, pageY, face.salt) * 2.2));
}

void FillFace(QImage& image, const QRect& area, int pageTop, const FaceSpan& face)
{
    // pageTop is the page row of the picture's row 0, not of the area's first row. Pictures cut
    // from different places on one face thus agree row by row and join without a seam. The old
    // pixel colour is discarded.
    ShadePixels(image, area, [pageTop, &face](QRgb, int, int y) {
        return FaceColourAt(pageTop + y, face).rgb();
    });
}

void DrawBevel(QPainter& p, const QRectF& r, qreal radius, bool raised, qreal strength)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // Half a pixel inwards, so that the one-pixel line lies wholly inside r.
    const QRectF inner = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QColor light = colour::kBevelLight;
    QColor dark = colour::kBevelDark;
    // Alpha may not exceed 1, so a strength above about 1.33 no longer changes the light side, nor
    // one above about 1.18 the dark side.
    light.setAlphaF(std::min(1.0, 0.75 * strength));
    dark.setAlphaF(std::min(1.0, 0.85 * strength));
    // The gradient runs corner to corner and is clear halfway, so on a square the line fades out
    // at the top right and bottom left corners. Swapping the two end colours turns a raised edge
    // into a sunken one.
    QLinearGradient edge(inner.topLeft(), inner.bottomRight());
    edge.setColorAt(0.0, raised ? light : dark);
    edge.setColorAt(0.5, QColor(0, 0, 0, 0));
    edge.setColorAt(1.0, raised ? dark : light);
    p.setPen(QPen(QBrush(edge), 1.0));
    p.drawRoundedRect(inner, radius, radius);
    p.restore();
}

void DrawWell(QPainter& p, const QRectF& r, qreal radius, const QColor& fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    // The inner shadow under the upper edge: the well lies lower than the face.
    QLinearGradient shade(r.topLeft(), QPointF(r.left(), r.top() + std::min<qreal>(6, r.height())));
    shade.setColorAt(0.0, QColor(0, 0, 0, 120));
    shade.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(shade);
    p.drawRoundedRect(r, radius, radius);
    p.restore();
    // The bevel comes last so that the fill and the shadow do not cover its line.
    DrawBevel(p, r, radius, false, 0.9);
}

void DrawKey(QPainter& p, const QRectF& r, KeyLook look, const QColor& accent, qreal radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The slot the key sits in.
    p.setPen(Qt::NoPen);
    p.setBrush(colour::kBevelDark);
    // The slot is one pixel larger than the face on each side, and so is its radius, which keeps
    // the dark border even round the corners.
    p.drawRoundedRect(r, radius + 1, radius + 1);
    const QRectF face = r.adjusted(1, 1, -1, -1);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    // Up is lighter at the top, as if lit from above; Down and Lit are lighter at the bottom,
    // which makes them look pressed in.
    switch (look) {
    case KeyLook::Up:
        fill.setColorAt(0.0, QColor(98, 101, 104));
        fill.setColorAt(0.5, QColor(70, 73, 76));
        fill.setColorAt(1.0, QColor(52, 54, 57));
        break;
    case KeyLook::Down:
        fill.setColorAt(0.0, QColor(36, 38, 40));
        fill.setColorAt(1.0, QColor(56, 58, 61));
        break;
    case KeyLook::Lit: {
        // darker() divides the brightness by the factor over 100: an accent of brightness 255
        // falls to about 77 at the top, 134 just past the middle and 182 at the bottom.
        const QColor deep = accent.darker(330);
        const QColor mid = accent.darker(190);
        fill.setColorAt(0.0, deep);
        fill.setColorAt(0.55, mid);
        fill.setColorAt(1.0, accent.darker(140));
        break;
    }
    case KeyLook::Disabled:
        // An empty slot: no key face to press.
        fill.setColorAt(0.0, QColor(22, 23, 25));
        fill.setColorAt(1.0, QColor(30, 31, 33));
        break;
    }
    p.setBrush(fill);
    p.drawRoundedRect(face, radius, radius);
    if (look == KeyLook::Up) {
        // A lit upper edge and a soft top sheen.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(170, 174, 178, 200), 1.0));
        // The edge lines stop short by the radius at both ends, so they do not stick out past the
        // rounded corners.
        p.drawLine(QPointF(face.left() + radius, face.top() + 0.5),
                   QPointF(face.right() - radius, face.top() + 0.5));
        p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
        p.drawLine(QPointF(face.left() + radius, face.bottom() - 0.5),
                   QPointF(face.right() - radius, face.bottom() - 0.5));
    } else if (look == KeyLook::Lit || look == KeyLook::Down) {
        // Pressed in: the shadow falls on the upper edge.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 0, 0, 150), 1.0));
        p.drawLine(QPointF(face.left() + radius, face.top() + 0.5),
                   QPointF(face.right() - radius, face.top() + 0.5));
        if (look == KeyLook::Lit) {
            QColor rim = accent;
            rim.setAlpha(220);
            p.setPen(QPen(rim, 1.0));
            // Drawn after the shadow line, so the accent rim covers most of it along the top.
            p.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
    }
    p.restore();
}

QColor KeyInk(KeyLook look, const QColor& accent)
{
    switch (look) {
    case KeyLook::Up:
        return colour::kInk;
    case KeyLook::Down:
        return colour::kInkDim;
    case KeyLook::Lit:
        // Lighter than the accent itself, because the face of a lit key is filled with darkened
        // accent.
        return accent.lighter(150);
    case KeyLook::Disabled:
        break;
    }
    // Reached by Disabled, a dull grey close to the empty slot it lies on.
    return QColor(64, 68, 72);
}

void DrawLed(QPainter& p, QPointF centre, qreal radius, const QColor& c, bool lit)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (lit) {
        // The glow reaches 2.2 times the radius: a lamp of radius 3 paints 6.6 pixels out from its
        // centre, so a lit lamp needs more room than an unlit one.
        QRadialGradient halo(centre, radius * 2.2);
        QColor glow = c;
        glow.setAlpha(110);
        halo.setColorAt(0.0, glow);
        halo.setColorAt(1.0, QColor(c.red(), c.green(), c.blue(), 0));
        p.setBrush(halo);
        p.drawEllipse(centre, radius * 2.2, radius * 2.2);
    }
    p.setBrush(colour::kBevelDark);
    p.drawEllipse(centre, radius + 0.8, radius + 0.8);
    // The gradient's centre sits up and to the left, which puts the highlight there. An unlit lamp
    // keeps a dark tint of its colour.
    QRadialGradient body(QPointF(centre.x() - radius * 0.35, centre.y() - radius * 0.35),
                         radius * 1.4);
    if (lit) {
        body.setColorAt(0.0, QColor(255, 255, 255));
        body.setColorAt(0.35, c.lighter(130));
        body.setColorAt(1.0, c.darker(115));
    } else {
        body.setColorAt(0.0, c.darker(260));
        body.setColorAt(1.0, c.darker(520));
    }
    p.setBrush(body);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void DrawTextIn(QPainter& p, const QRectF& r, int flags, const QString& text)
{
    if (ScaleOf(p) == 1) {
        p.drawText(r, flags, text);
        return;
    }
    // The painter lays text out alike at every scale, then puts each line's
    // baseline on a whole device pixel: at 1x a whole pixel, at 2x and 3x up
    // to half a pixel elsewhere. Each line is moved to where 1x puts it.
    const QFontMetricsF metrics(p.font(), p.device());
    // Lines are stacked as the painter does it: a font with no positive leading advances by its
    // height alone.
    const qreal spacing = metrics.leading() > 0 ? metrics.lineSpacing() : metrics.height();
    const QRectF bounds = p.boundingRect(r, flags, text);
    // The painter's vertical offset, converted from device pixels to the picture's own. Only the
    // translation is read, so the painter should carry no rotation or further scaling.
    const qreal deviceDy = p.deviceTransform().dy() / ScaleOf(p);
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qreal top = bounds.top() + spacing * static_cast<qreal>(i);
        const qreal baseline = top + metrics.ascent() + deviceDy;
        // Rounds the baseline to the nearest whole pixel, halves going down the picture: a top of
        // 10 and an ascent of 8.35 give 18.35, so the line moves up by 0.35 to 18.
        const qreal shift = std::floor(baseline + 0.5) - baseline;
        // bounds.top() already holds the vertical alignment, so the line is set from the top and
        // just the horizontal flags are passed on. Lines break at newlines alone here.
        p.drawText(QRectF(r.left(), top + shift, r.width(), metrics.height()),
                   (flags & Qt::AlignHorizontal_Mask) | Qt::AlignTop, lines[i]);
    }
}

void DrawText(QPainter& p, const QRectF& r, int flags, const QString& text, const QFont& font,
              const QColor& ink, int shadowAlpha)
{
    p.save();
    p.setFont(font);
    // The shadow goes first, one pixel lower, so the ink covers it where they overlap; an alpha of
    // 0 leaves it out.
    if (shadowAlpha > 0) {
        p.setPen(QColor(0, 0, 0, shadowAlpha));
        DrawTextIn(p, r.translated(0, 1), flags, text);
    }
    p.setPen(ink);
    DrawTextIn(p, r, flags, text);
    p.restore();
}

namespace {

// The metal ring's gradient colours, from the lit spot through the middle tone to the far side.
struct Rim
{
    QColor high, low, edge;
};

Rim RimOf(SocketKind kind)
{
    switch (kind) {
    case SocketKind::Output:
        return {QColor(255, 232, 150), QColor(158, 110, 32), QColor(70, 45, 10)};
    case SocketKind::Source:
        return {QColor(238, 242, 246), QColor(112, 120, 130), QColor(50, 54, 60)};
    case SocketKind::Input:
    case SocketKind::Midi:
    case SocketKind::Jack:
        break;
    }
    // Input and Midi share this rim. DrawSocket finishes a Jack before it asks for one.
    return {QColor(250, 252, 255), QColor(124, 132, 144), QColor(52, 56, 64)};
}

// The bright contact at the centre; its pixel is what marks a socket.
void DrawContact(QPainter& p, QPointF c, qreal radius)
{
    // Expects the caller to have switched the pen off and antialiasing on, and leaves its own
    // brush set for the caller's restore to undo.
    QRadialGradient pin(QPointF(c.x() - radius * 0.3, c.y() - radius * 0.3), radius * 1.6);
    pin.setColorAt(0.0, QColor(255, 246, 200));
    pin.setColorAt(0.6, QColor(226, 184, 90));
    pin.setColorAt(1.0, QColor(120, 86, 30));
    p.setBrush(pin);
    p.drawEllipse(c, radius, radius);
}

} // namespace

void DrawSocket(QPainter& p, const QRect& r, SocketKind kind)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The conversion keeps the true width, so a 12 pixel square at 0 has its centre at 6; QRect's
    // own centre would be 5, and the circles would sit off the middle.
    const QRectF outer(r);
    const QPointF c = outer.center();
    const qreal radius = std::min(outer.width(), outer.height()) / 2.0;

    if (kind == SocketKind::Jack) {
        // A square nut plate filling the rectangle, so every box face shows the
        // same corners, then the chrome bush, the dark sleeve and the tip.
        // A nickel nut plate with a bright edge all round, its face dark.
        QLinearGradient plate(outer.topLeft(), outer.bottomRight());
        plate.setColorAt(0.0, QColor(210, 214, 220));
        plate.setColorAt(1.0, QColor(120, 124, 132));
        p.setBrush(plate);
        p.drawRoundedRect(outer, 1.5, 1.5);
        p.setBrush(QColor(18, 19, 21));
        p.drawRoundedRect(outer.adjusted(1.2, 1.2, -1.2, -1.2), 1.2, 1.2);
        QRadialGradient bush(QPointF(c.x() - radius * 0.35, c.y() - radius * 0.4), radius * 1.3);
        bush.setColorAt(0.0, QColor(250, 252, 255));
        bush.setColorAt(0.5, QColor(140, 146, 156));
        bush.setColorAt(1.0, QColor(46, 50, 56));
        p.setBrush(bush);
        p.drawEllipse(c, radius * 0.78, radius * 0.78);
        QRadialGradient sleeve(QPointF(c.x() + radius * 0.1, c.y() + radius * 0.15), radius * 0.6);
        sleeve.setColorAt(0.0, QColor(40, 40, 42));
        sleeve.setColorAt(1.0, QColor(4, 4, 5));
        p.setBrush(sleeve);
        p.drawEllipse(c, radius * 0.5, radius * 0.5);
        // The lower limit keeps the contact visible in small sockets: at radius 5 a fifth would be
        // 1.0, so 1.3 is used.
        DrawContact(p, c, std::max<qreal>(1.3, radius * 0.2));
        p.restore();
        return;
    }

    const Rim rim = RimOf(kind);
    const QPointF light(c.x() - radius * 0.45, c.y() - radius * 0.5);
    QRadialGradient ring(light, radius * 1.6);
    ring.setColorAt(0.0, rim.high);
    ring.setColorAt(0.55, rim.low);
    ring.setColorAt(1.0, rim.edge);
    p.setBrush(ring);
    // The ring fills the rectangle, while the inner circles go by the shorter side; in a rectangle
    // that is not square the ring becomes an ellipse around round parts.
    p.drawEllipse(outer);

    if (kind == SocketKind::Midi) {
        // Dark insulator with five pins on the lower half circle and the key
        // notch at the top; a light locating stud in the middle.
        const qreal body = radius * 0.74;
        QRadialGradient insulator(QPointF(c.x() - body * 0.3, c.y() - body * 0.3), body * 1.3);
        insulator.setColorAt(0.0, QColor(88, 92, 98));
        insulator.setColorAt(1.0, QColor(40, 42, 46));
        p.setBrush(insulator);
        p.drawEllipse(c, body, body);
        p.setBrush(rim.edge);
        p.drawRect(QRectF(c.x() - radius * 0.13, c.y() - body, radius * 0.26, radius * 0.24));
        const qreal pinRadius = radius * 0.11;
        p.setBrush(QColor(214, 180, 96));
        for (int i = 0; i < 5; ++i) {
            // Gives 22.5, 56.25, 90, 123.75 and 157.5 degrees. As y grows downwards, the pins run
            // from left to right below the centre, with the third straight under it.
            const double angle = (22.5 + 33.75 * i) * M_PI / 180.0;
            p.drawEllipse(QPointF(c.x() - body * 0.62 * std::cos(angle),
                                  c.y() + body * 0.62 * std::sin(angle) - body * 0.05),
                          pinRadius, pinRadius);
        }
        p.setBrush(QColor(200, 204, 210));
        p.drawEllipse(c, radius * 0.16, radius * 0.16);
        p.restore();
        return;
    }

    // The insulator between the rim and the contact: colour-coded.
    qreal insulatorRadius = radius * 0.66;
    QColor insulator;
    switch (kind) {
    case SocketKind::Output:
        insulator = QColor(196, 40, 36);
        break;
    case SocketKind::Source:
        insulator = QColor(226, 226, 218);
        break;
    // Input is the one kind left here, as Jack and Midi have returned. Its wider insulator leaves
    // a narrower metal rim.
    default:
        insulator = QColor(40, 112, 214);
        insulatorRadius = radius * 0.72;
        break;
    }
    QRadialGradient collar(QPointF(c.x() - insulatorRadius * 0.35, c.y() - insulatorRadius * 0.35),
                           insulatorRadius * 1.5);
    collar.setColorAt(0.0, insulator.lighter(135));
    collar.setColorAt(0.7, insulator);
    collar.setColorAt(1.0, insulator.darker(220));
    p.setBrush(collar);
    p.drawEllipse(c, insulatorRadius, insulatorRadius);
    // The dark opening around the contact.
    p.setBrush(QColor(10, 10, 11));
    p.drawEllipse(c, radius * 0.40, radius * 0.40);
    DrawContact(p, c, std::max<qreal>(1.2, radius * 0.24));
    p.restore();
}

void DrawLitSocket(QPainter& p, const QRect& r, SocketKind kind, const QColor& glow)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF outer(r);
    const QPointF c = outer.center();
    const qreal radius = std::min(outer.width(), outer.height()) / 2.0;
    // The glow fills the whole rectangle, so the highlight reads on any face.
    QRadialGradient halo(c, radius * 1.45);
    halo.setColorAt(0.0, glow.lighter(150));
    halo.setColorAt(0.6, glow);
    halo.setColorAt(1.0, glow.darker(260));
    p.setBrush(halo);
    if (kind == SocketKind::Jack)
        p.drawRoundedRect(outer, 2.5, 2.5);
    else
        p.drawRect(outer);
    p.restore();
    // The socket itself, a little smaller, inside a bright ring.
    const int inset = std::max(2, r.width() / 6);
    // A width of 24 gives an inset of 4 and a socket 16 wide; at a width of 10 the minimum of 2
    // applies, so some glow still shows.
    const QRect inner = r.adjusted(inset, inset, -inset, -inset);
    // A Jack is lit as a round Input socket, since its own square plate would cover the glow in
    // the corners of the inner rectangle.
    DrawSocket(p, inner, kind == SocketKind::Jack ? SocketKind::Input : kind);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 230), 1.2));
    // Puts the ring in the glow between socket and edge: at width 24 its radius is 9.8, outside
    // the socket's 8 and inside the rectangle's 12.
    const qreal ring = radius - inset / 2.0 - 0.2;
    p.drawEllipse(c, ring, ring);
    p.restore();
}

void DrawScrew(QPainter& p, QPointF centre, qreal radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient head(QPointF(centre.x() - radius * 0.4, centre.y() - radius * 0.4),
                         radius * 1.8);
    head.setColorAt(0.0, QColor(230, 232, 235));
    head.setColorAt(0.5, QColor(130, 134, 140));
    head.setColorAt(1.0, QColor(40, 42, 46));
    p.setPen(QPen(QColor(15, 16, 18), 0.8));
    p.setBrush(head);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(30, 32, 36), 1.0));
    // The arms end at 0.6 of the radius so that the cross stays inside the head and its outline.
    const qreal arm = radius * 0.6;
    p.drawLine(QPointF(centre.x() - arm, centre.y()), QPointF(centre.x() + arm, centre.y()));
    p.drawLine(QPointF(centre.x(), centre.y() - arm), QPointF(centre.x(), centre.y() + arm));
    p.restore();
}

} // namespace skingen::style

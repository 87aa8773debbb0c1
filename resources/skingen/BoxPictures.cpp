// The external boxes: one front panel per kind, 192 x 68, its jacks exactly
// on the jack rectangles of the geometry (taken for row 1 and moved to the
// box's own corner), each jack named as the box names it; the number switch
// pictures and the lit jacks drawn over them.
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

using geometry::kBoxHeight;
using geometry::kBoxWidth;

// How one kind of box looks. BoxImage takes the entry at kind - 1, so kLooks must stay in order of
// kind, starting at 1 and without gaps.
struct BoxLook
{
    int kind;
    const char* model;
    const char* line; // what the box is
    QColor accent;
};

// clang-format off
const std::array<BoxLook, 9> kLooks{{
    {1, "Veyra A", "8-channel A/D converter", QColor(72, 214, 194)},
    {2, "Universal Box", "universal audio interface", QColor(200, 204, 210)},
    {3, "Corral Master", "monitor control", QColor(236, 120, 70)},
    {4, "Plinth Synth", "synthesizer module", QColor(180, 120, 240)},
    {5, "Ormand Station", "recording station", QColor(255, 178, 58)},
    {6, "Tessel Input", "stereo input box", QColor(120, 200, 90)},
    {7, "Strand Modulator", "effects modulator", QColor(230, 90, 160)},
    {8, "Stelle Converter", "24-bit converter", QColor(90, 150, 255)},
    {9, "Veyra B", "8-channel A/D converter", QColor(140, 230, 120)},
}};
// clang-format on

// A jack's label, named as the routing requests name it.
QString JackName(int kind, int jackIndex)
{
    // Indexes 0 to 3 are the audio jacks and 4 is the MIDI socket, as DrawBox asks for them.
    return QString::fromLatin1(geometry::BoxJackName(kind, jackIndex));
}

// A jack rectangle of the geometry in the box's own pixels.
QRect InBox(const geometry::Rect& r)
{
    // The origin is that of row 1, so r must come from BoxJackRects with row 1 too; a rectangle of
    // another row would be shifted by the distance between the rows.
    const geometry::Point o = geometry::BoxOrigin(1);
    return QRect(r.left - o.x, r.top - o.y, r.Width(), r.Height());
}

// The MIDI socket's nut plate, as bright-edged as the audio jacks' plates.
void DrawPlate(QPainter& p, const QRect& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient plate(r.topLeft(), r.bottomRight());
    plate.setColorAt(0.0, QColor(210, 214, 220));
    plate.setColorAt(1.0, QColor(120, 124, 132));
    p.setPen(Qt::NoPen);
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(r), 1.5, 1.5);
    // The dark rectangle is laid over the bright one and is 1.2 pixels smaller on each side, so
    // what remains of the gradient is a thin rim.
    p.setBrush(QColor(18, 19, 21));
    p.drawRoundedRect(QRectF(r).adjusted(1.2, 1.2, -1.2, -1.2), 1.2, 1.2);
    p.restore();
}

// A box jack: its square plate filling the rectangle, the socket on it.
void DrawBoxJack(QPainter& p, const QRect& r, bool midi)
{
    // An audio socket gets the whole rectangle. A MIDI socket gets its plate first and then sits
    // one pixel inside it, so the plate's rim stays visible around it.
    if (!midi) {
        style::DrawSocket(p, r, style::SocketKind::Jack);
        return;
    }
    DrawPlate(p, r);
    style::DrawSocket(p, r.adjusted(1, 1, -1, -1), style::SocketKind::Midi);
}

void DrawLitBoxJack(QPainter& p, const QRect& r, bool midi)
{
    style::DrawLitSocket(p, r, midi ? style::SocketKind::Midi : style::SocketKind::Jack,
                         style::colour::kAccent);
}

// The number switch: positions 1 to 5, the chosen one lit (0 = none).
void DrawNumberSwitch(QImage& image, QPoint at, int chosen)
{
    // Each painter is ended before the image goes to pixelfont::Draw, so none is active on it
    // meanwhile; Qt allows one active painter per image. The five cells of 8 pixels fill the
    // block's 40, so position 3 starts 16 pixels from its left.
    QPainter p(&image);
    const QRect block(at, QSize(40, 11));
    p.fillRect(block, QColor(8, 9, 10));
    p.end();
    for (int n = 1; n <= 5; ++n) {
        const QRect cell(at.x() + 8 * (n - 1), at.y(), 8, 11);
        // The positions count from 1, so a chosen value of 0 matches no cell and the whole switch
        // stays dark.
        const bool lit = n == chosen;
        QPainter c(&image);
        c.fillRect(cell.adjusted(1, 1, -1, -1),
                   lit ? style::colour::kAccent.darker(160) : QColor(22, 24, 26));
        c.end();
        const QColor ink = lit ? QColor(235, 255, 250) : QColor(74, 80, 84);
        const QRgb glow = lit ? qRgba(255, 255, 255, 60) : 0;
        pixelfont::Draw(image, QPoint(cell.x() + 2, cell.y() + 2), QString::number(n), ink.rgb(),
                        glow);
    }
}

// Works from the back to the front: the metal face, the edge and screws, the texts, then what the
// kind has on its panel. The face and its streaks are put on the image before the painter opens,
// and the number switch after it has ended, because those helpers take the image and not a
// painter.
QImage DrawBox(const BoxLook& look, int scale)
{
    QImage image = NewImage(QSize(kBoxWidth, kBoxHeight), scale);
    image.fill(Qt::black);
    const style::FaceSpan face{0, kBoxHeight, 131 + look.kind};
    const QRect inside = Area(image).adjusted(1, 1, -1, -1);
    style::FillFace(image, inside, 0, face);
    style::BrushStreaks(image, inside, 3.0, 700 + look.kind);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel pen on the outermost pixels; on the bare edge, half
    // of the line would fall outside the picture.
    const QRectF panel(0.5, 0.5, kBoxWidth - 1.0, kBoxHeight - 1.0);
    style::DrawBevel(p, panel.adjusted(1, 1, -1, -1), 3, true, 1.2);
    p.setPen(QPen(QColor(0, 0, 0), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(panel, 3, 3);
    // The kind's colour along the left edge and under the name.
    p.fillRect(QRectF(3, 4, 2.5, kBoxHeight - 8), look.accent);
    style::DrawScrew(p, QPointF(184.5, 60.5), 2.6);
    style::DrawScrew(p, QPointF(184.5, 7.5), 2.6);

    style::DrawText(p, QRectF(9, 2, 120, 13), Qt::AlignLeft | Qt::AlignVCenter,
                    QString::fromLatin1(look.model), style::Sans(10, true), style::colour::kInk);
    QFont line = style::Condensed(7);
    line.setCapitalization(QFont::AllUppercase);
    line.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    // The line under the name, or along the foot where a jack sits high.
    const qreal lineTop = look.kind == 3 ? 56 : 14;
    // Kind 3 has its line at 56 instead of 14, which keeps it clear of the jack label up there.
    style::DrawText(p, QRectF(9, lineTop, 120, 9), Qt::AlignLeft | Qt::AlignVCenter,
                    QString::fromLatin1(look.line), line, look.accent.lighter(110), 120);

    // Row 1 matches the origin that InBox subtracts.
    const geometry::BoxJacks jacks = geometry::BoxJackRects(look.kind, 1);
    const QFont label = style::Condensed(8, true);
    const QColor ink = style::colour::kInk;
    // The 41 pixels are 20 on either side of the jack's centre pixel, and the rectangle ends one
    // pixel above the jack (12 up, 11 high).
    const auto labelAbove = [&](const QRect& jack, const QString& text) {
        style::DrawText(p, QRectF(jack.center().x() - 20, jack.top() - 12, 41, 11),
                        Qt::AlignHCenter | Qt::AlignBottom, text, label, ink, 120);
    };
    // QRect::right() is the last column inside the rectangle, so adding 5 leaves a gap of 4
    // pixels.
    const auto labelRight = [&](const QRect& jack, const QString& text) {
        style::DrawText(p, QRectF(jack.right() + 5, jack.top(), 60, jack.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, text, label, ink, 120);
    };
    // These are the kinds that reach the default case below, which draws four audio jacks and a
    // MIDI socket. A kind given its own case has to be considered here too, or it gets a number
    // switch over its own panel.
    const bool numbered = look.kind != 3 && look.kind != 4 && look.kind != 6;
    switch (look.kind) {
    case 3:
        DrawBoxJack(p, InBox(jacks.audio[0]), false);
        DrawBoxJack(p, InBox(jacks.audio[1]), false);
        labelRight(InBox(jacks.audio[0]), JackName(look.kind, 0));
        labelRight(InBox(jacks.audio[1]), JackName(look.kind, 1));
        // The monitor level knob of the master.
        {
            const QPointF c(140, 40);
            // The well has radius 20 and the knob 15, which leaves a dark ring of 5 pixels. The
            // pointer runs 9 pixels right and 9 up, about 12.7 long, and so ends within the knob.
            style::DrawWell(p, QRectF(c.x() - 20, c.y() - 20, 40, 40), 20, QColor(18, 19, 21));
            QRadialGradient knob(QPointF(c.x() - 5, c.y() - 6), 20);
            knob.setColorAt(0.0, QColor(150, 154, 160));
            knob.setColorAt(1.0, QColor(34, 36, 40));
            p.setPen(QPen(QColor(8, 8, 9), 1.0));
            p.setBrush(knob);
            p.drawEllipse(c, 15, 15);
            p.setPen(QPen(look.accent, 2.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c, QPointF(c.x() + 9, c.y() - 9));
            style::DrawText(p, QRectF(104, 56, 72, 10), Qt::AlignHCenter, QStringLiteral("LEVEL"),
                            style::Condensed(7, true), style::colour::kInkDim, 100);
        }
        break;
    case 4: {
        DrawBoxJack(p, InBox(jacks.audio[0]), false);
        labelRight(InBox(jacks.audio[0]), JackName(look.kind, 0));
        // A short keyboard.
        const QRectF keys(110, 26, 70, 30);
        p.fillRect(keys.adjusted(-2, -2, 2, 2), QColor(10, 10, 11));
        // Ten white keys share 70 pixels, 7 each; half a pixel is left free on both sides of a key
        // so that the dark bed shows as a gap of 1.
        const qreal w = keys.width() / 10;
        for (int i = 0; i < 10; ++i)
            p.fillRect(QRectF(keys.left() + i * w + 0.5, keys.top(), w - 1, keys.height()),
                       QColor(232, 232, 226));
        // Each i is the white key to the left of a black one. With the first key as C, 2 and 6 are
        // left out because E-F and B-C have no black key between them. For i = 0 the black key
        // starts at 110 + 7 - 2.1 = 114.9 and is 4.2 wide, centred on the gap at 117.
        for (const int i : {0, 1, 3, 4, 5, 7, 8})
            p.fillRect(QRectF(keys.left() + (i + 1) * w - w * 0.3, keys.top(), w * 0.6,
                              keys.height() * 0.6),
                       QColor(16, 16, 18));
        break;
    }
    case 6:
        DrawBoxJack(p, InBox(jacks.audio[0]), false);
        labelRight(InBox(jacks.audio[0]), JackName(look.kind, 0));
        style::DrawLed(p, QPointF(150, 33), 3, look.accent, false);
        style::DrawText(p, QRectF(120, 40, 60, 10), Qt::AlignHCenter, QStringLiteral("SIGNAL"),
                        style::Condensed(7, true), style::colour::kInkDim, 100);
        break;
    default: {
        for (std::size_t i = 0; i < 4; ++i) {
            DrawBoxJack(p, InBox(jacks.audio[i]), false);
            labelAbove(InBox(jacks.audio[i]), JackName(look.kind, static_cast<int>(i)));
        }
        DrawBoxJack(p, InBox(jacks.midi), true);
        labelAbove(InBox(jacks.midi), JackName(look.kind, 4));
        break;
    }
    }
    p.end();
    // The switch is drawn with no number chosen. Its frame lies one pixel outside the 40 x 11
    // block, so a number picture of that size laid on the block leaves the frame untouched.
    if (numbered) {
        const QPoint at(geometry::kBoxNumberOffset.x, geometry::kBoxNumberOffset.y);
        DrawNumberSwitch(image, at, 0);
        QPainter frame(&image);
        style::DrawBevel(frame, QRectF(at.x() - 1, at.y() - 1, 42, 13), 1, false);
    }
    return image;
}

// Uses the same DrawNumberSwitch as the box itself, so cells and digits fall on the same pixels
// when the picture covers the box's switch.
QImage DrawNumberPicture(int number, int scale)
{
    QImage image = NewImage(QSize(40, 11), scale);
    DrawNumberSwitch(image, QPoint(0, 0), number);
    return image;
}

// A lit jack, cut from a box of the kinds that use it.
QImage DrawLitJack(int kind, const geometry::Rect& jack, bool midi, int scale)
{
    // The cut starts from the finished box, so the pixels around the lit socket carry the same
    // face and streaks as the box beneath.
    QImage image = Crop(BoxImage(kind, scale), InBox(jack));
    QPainter p(&image);
    DrawLitBoxJack(p, QRect(0, 0, jack.Width(), jack.Height()), midi);
    return image;
}

} // namespace

// Kind must be 1 to 9, as it indexes kLooks without a check. The store is keyed by scale as well
// as kind, since each scale has its own image; both the box pictures and the lit jacks cut from
// them come through here.
const QImage& BoxImage(int kind, int scale)
{
    static DrawnOnce<std::pair<int, int>> boxes;
    return boxes.Get({kind, scale}, [kind, scale] {
        return DrawBox(kLooks[static_cast<std::size_t>(kind - 1)], scale);
    });
}

// Registers a drawing function for each picture, taking the scale as its argument. The lambdas
// copy the kind or number they need, so they don't depend on the loop variables.
void AddBoxPictures(Skin& skin)
{
    for (const geometry::BoxKindInfo& kind : geometry::BoxKinds())
        skin.Bitmap(kind.picture, [k = kind.kind](int scale) { return BoxImage(k, scale); });
    for (int number = res::kFirstBoxNumberPicture; number <= res::kLastBoxNumberPicture; ++number)
        skin.Bitmap(number, [number](int scale) {
            // The first picture number lights position 1, the next one position 2, and so on, so
            // the numbers must run without gaps.
            return DrawNumberPicture(number - res::kFirstBoxNumberPicture + 1, scale);
        });
    skin.Bitmap(res::kBoxLitJack, [](int scale) {
        return DrawLitJack(1, geometry::BoxJackRects(1, 1).audio[0], false, scale);
    });
    skin.Bitmap(res::kBoxLitMidiJack, [](int scale) {
        return DrawLitJack(1, geometry::BoxJackRects(1, 1).midi, true, scale);
    });
    // Kind 3 supplies this jack, while the two above come from kind 1; kind and rectangle must
    // name the same box, or the cut misses the jack.
    skin.Bitmap(res::kBoxLitSmallJack, [](int scale) {
        return DrawLitJack(3, geometry::BoxJackRects(3, 1).audio[0], false, scale);
    });
}

} // namespace skingen

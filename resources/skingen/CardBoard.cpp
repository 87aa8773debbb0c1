/*
 * Builds the circuit board of a card picture and supplies the parts that are drawn on it. A Canvas
 * paints the bare board in its constructor and then offers a painter moved to page pixels, so the
 * drawing functions can use the rectangles of the geometry unchanged. Those functions share no
 * state but the painter they are given, and what is drawn later covers what came before: recesses
 * and plates belong before the sockets. Finish closes the painter and gives the image, so it comes
 * last.
 */
#include "resources/skingen/CardBoard.h"

#include "resources/skingen/Scale.h"
#include "resources/skingen/SharedPictures.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <memory>

namespace skingen::card {
namespace {

constexpr QPointF kOrigin(geometry::kCardPictureOrigin.x, geometry::kCardPictureOrigin.y);

} // namespace

// The height covers the whole picture, while boardBottom is a position in page pixels, like the
// origin. Neither is derived from the other, so the caller must leave room below the board for the
// tab, which reaches 16 pixels further down.
Canvas::Canvas(int width, int height, int boardBottom, int salt, int scale)
    : image_(NewImage(QSize(width, height), scale))
{
    image_.fill(Qt::black);
    // The board in page pixels, with the edge connector's tab below it.
    const qreal left = kOrigin.x() + 0.5;
    // With the half pixel added, the 1-pixel edge line covers whole pixels: an outline at 10.5 is
    // inked from 10 to 11.
    const qreal top = kOrigin.y() + 0.5;
    const qreal right = kOrigin.x() + width - 0.5;
    outline_.addRoundedRect(QRectF(left, top, right - left, boardBottom - top), 7, 7);
    QPainterPath tab;
    // The tab starts 8 pixels above the board's lower edge, so the two shapes overlap and united()
    // makes one outline without a line between them. Its rounded upper corners vanish inside the
    // board.
    tab.addRoundedRect(QRectF(kOrigin.x() + 46.5, boardBottom - 8.0, 292, 24), 3, 3);
    outline_ = outline_.united(tab);
    {
        // This painter lives only in the inner block. It has to be gone before Speckle takes the
        // image and before the lasting painter opens on it.
        QPainter p(&image_);
        p.translate(-kOrigin);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient mask(0, kOrigin.y(), 0, kOrigin.y() + height);
        mask.setColorAt(0.0, style::colour::kBoard.lighter(118));
        mask.setColorAt(1.0, style::colour::kBoardDeep);
        p.setPen(Qt::NoPen);
        p.setBrush(mask);
        p.drawPath(outline_);
        // A soft sheen from the upper left, as light falls on the matte mask.
        QRadialGradient sheen(kOrigin + QPointF(110, 40), 360);
        sheen.setColorAt(0.0, QColor(150, 190, 200, 26));
        sheen.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setBrush(sheen);
        p.drawPath(outline_);
    }
    style::Speckle(image_, Area(image_), 1.6, salt);
    // A new painter starts without the earlier translation, so it is set again: the page point at
    // the origin becomes pixel (0, 0) of the picture.
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->translate(-kOrigin);
    painter_->setRenderHint(QPainter::Antialiasing);
    // A lit upper edge and a shaded lower edge give the board its thickness.
    painter_->setBrush(Qt::NoBrush);
    painter_->setPen(QPen(QColor(120, 140, 150, 150), 1.0));
    painter_->drawPath(outline_);
    painter_->setPen(QPen(QColor(0, 0, 0, 140), 1.0));
    painter_->drawPath(outline_.translated(0.0, 1.0));
}

QImage Canvas::Finish()
{
    // Ends the painting before the image is handed out. Painter() must not be called afterwards,
    // since it dereferences the pointer cleared here.
    painter_.reset();
    return image_;
}

style::SocketKind KindOfJack(int code)
{
    // The ranges are inclusive, and a code outside all three becomes a MIDI socket: 21 is an
    // output, but 22 is already MIDI.
    if (code >= 17 && code <= 21)
        return style::SocketKind::Output;
    if (code >= 33 && code <= 43)
        return style::SocketKind::Source;
    if (code >= 49 && code <= 53)
        return style::SocketKind::Input;
    return style::SocketKind::Midi;
}

void DrawSockets(QPainter& p, geometry::JackLayout layout)
{
    // A jack with an empty rectangle isn't present in this layout and is passed over.
    for (const geometry::CardJack& jack : geometry::CardJacks(layout))
        if (!jack.rect.IsEmpty())
            style::DrawSocket(p, ToQRect(jack.rect), KindOfJack(jack.code));
}

QPainterPath AroundJacks(geometry::JackLayout layout, std::initializer_list<int> codes, int margin,
                         qreal radius)
{
    // Starts as a null rectangle, which united() ignores, so the first jack found sets the bounds
    // and the others widen them. Codes without a jack in this layout don't count.
    QRect r;
    for (int code : codes) {
        const geometry::Rect jack = geometry::CardJackRect(layout, code);
        if (!jack.IsEmpty())
            r = r.united(ToQRect(jack));
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(r.adjusted(-margin, -margin, margin, margin)), radius, radius);
    return path;
}

void DrawRecess(QPainter& p, const QPainterPath& area)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = area.boundingRect();
    QLinearGradient fill(bounds.topLeft(), bounds.bottomLeft());
    fill.setColorAt(0.0, QColor(10, 12, 13, 215));
    fill.setColorAt(1.0, QColor(16, 18, 20, 190));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(area);
    // Shadow on the upper edge, light on the lower one: the recess lies lower.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 170), 1.0));
    p.drawPath(area);
    p.setPen(QPen(QColor(140, 160, 170, 55), 1.0));
    // Moving the area down by one pixel and taking the area itself away leaves a thin sliver along
    // the lower edges, so the light doesn't touch the upper one.
    p.drawPath(area.translated(0, 1).subtracted(area));
    p.restore();
}

void DrawSocketPlate(QPainter& p, geometry::JackLayout layout, int code)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The outline's pen runs half a pixel inside the plate's edge.
    const QRectF plate =
        QRectF(ToQRect(geometry::SocketPlate(layout, code))).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(0, 0, 0, 160), 1.0));
    p.setBrush(QColor(12, 14, 15, 210));
    p.drawRoundedRect(plate, 3, 3);
    p.restore();
}

void Silk(QPainter& p, const QRectF& r, int flags, const QString& text, const QFont& font,
          const QColor& ink)
{
    style::DrawText(p, r, flags, text, font, ink, 140);
}

void DrawJackLabel(QPainter& p, geometry::JackLayout layout, int code, const QString& text,
                   Side side, int gap, int room)
{
    const QRect jack = ToQRect(geometry::CardJackRect(layout, code));
    // Lets a card painter ask for a label in any layout: without the jack nothing is drawn.
    if (jack.isEmpty())
        return;
    QFont font = style::LabelFont();
    // The text is measured in the normal font first. The smaller font isn't measured against room
    // again, so a very long text can still be wider.
    if (room > 0 && QFontMetricsF(font).horizontalAdvance(text) > room)
        font = style::Condensed(8);
    // Measured after the font is settled, so the rectangle fits the font that is really drawn; the
    // 2 extra pixels are slack for the text.
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text) + 2;
    const qreal height = metrics.height();
    const QPointF c = QRectF(jack).center();
    QRectF r;
    int flags = Qt::AlignVCenter;
    switch (side) {
    case Side::Left:
        r = QRectF(jack.left() - gap - width, c.y() - height / 2, width, height);
        flags |= Qt::AlignRight;
        break;
    case Side::Right:
        // Left plus width is the first column past the jack, whereas QRect::right() would be one
        // less and make this gap differ from the one on the left.
        r = QRectF(jack.left() + jack.width() + gap, c.y() - height / 2, width, height);
        flags |= Qt::AlignLeft;
        break;
    case Side::Above:
        r = QRectF(c.x() - width / 2, jack.top() - gap - height, width, height);
        // Replaces the flags instead of adding to them, as AlignVCenter would contradict
        // AlignBottom.
        flags = Qt::AlignHCenter | Qt::AlignBottom;
        break;
    case Side::Below:
        r = QRectF(c.x() - width / 2, jack.top() + jack.height() + gap, width, height);
        flags = Qt::AlignHCenter | Qt::AlignTop;
        break;
    }
    Silk(p, r, flags, text, font);
}

void DrawMeterBars(QPainter& p, geometry::JackLayout layout)
{
    for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout)) {
        // The strip is requested at the painter's own scale and placed at its position in page
        // pixels.
        const QImage unlit = MeterBar(QSize(bar.length, geometry::kRoutingMeterHeight), false,
                                      MeterLook::Unlit, ScaleOf(p));
        p.drawImage(QPoint(bar.at.x, bar.at.y), unlit);
    }
}

void DrawMountingHole(QPainter& p, QPointF at)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient ring(at, 5.0);
    ring.setColorAt(0.0, style::colour::kCopper.lighter(125));
    ring.setColorAt(1.0, style::colour::kCopper.darker(170));
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(at, 5.0, 5.0);
    // The black hole of radius 2.6 covers the middle of the copper disc of radius 5 and leaves a
    // ring 2.4 wide.
    p.setBrush(Qt::black);
    p.drawEllipse(at, 2.6, 2.6);
    p.restore();
}

void DrawVia(QPainter& p, QPointF at)
{
    // Doesn't save the painter: pen and brush stay changed for the caller, and the smoothness is
    // whatever the caller has set.
    p.setPen(Qt::NoPen);
    p.setBrush(style::colour::kCopper.darker(150));
    p.drawEllipse(at, 1.8, 1.8);
    p.setBrush(QColor(6, 8, 9));
    p.drawEllipse(at, 0.8, 0.8);
}

void DrawTrace(QPainter& p, std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(58, 66, 70), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

void DrawEdgeConnector(QPainter& p, qreal left, qreal boardBottom, int fingers, int keyAt)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Fingers are 6.5 apart and 4.2 wide, leaving 2.3 between them. The one at keyAt is skipped
    // but keeps its place, which makes the key gap; a value outside 0 to fingers - 1 gives no gap.
    // Pen and brush are set anew in each round because DrawVia changes them.
    for (int i = 0; i < fingers; ++i) {
        if (i == keyAt)
            continue;
        const qreal x = left + i * 6.5;
        QLinearGradient gold(0, boardBottom, 0, boardBottom + 14);
        gold.setColorAt(0.0, QColor(250, 216, 120));
        gold.setColorAt(1.0, QColor(160, 116, 36));
        p.setPen(Qt::NoPen);
        p.setBrush(gold);
        p.drawRoundedRect(QRectF(x, boardBottom - 1.0, 4.2, 15), 1, 1);
        // Every third finger gets a trace up into the board. It ends 9 pixels above the edge,
        // under the via, which is centred at 10 with radius 1.8 and hides the end.
        if (i % 3 == 0) {
            DrawTrace(p,
                      {QPointF(x + 2.1, boardBottom - 1.0), QPointF(x + 2.1, boardBottom - 9.0)});
            DrawVia(p, QPointF(x + 2.1, boardBottom - 10.0));
        }
    }
    p.restore();
}

void DrawChip(QPainter& p, const QRectF& body, int pinsPerSide, bool fourSides, const QString& mark,
              const QString& part)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 180, 184));
    // Leaves 3 pixels free at both corners and centres each pin in its share of the rest. A body
    // 46 wide with 10 pins has a pitch of 4: the first pin is centred 5 from the left, and 0.7 is
    // half its width. pinsPerSide must not be 0.
    const qreal pitch = (body.width() - 6) / pinsPerSide;
    for (int i = 0; i < pinsPerSide; ++i) {
        const qreal x = body.left() + 3 + pitch * (i + 0.5) - 0.7;
        p.drawRect(QRectF(x, body.top() - 3, 1.4, 3));
        p.drawRect(QRectF(x, body.bottom(), 1.4, 3));
    }
    if (fourSides) {
        // The left and right sides carry the same number of pins, spread over the height instead.
        const qreal vpitch = (body.height() - 6) / pinsPerSide;
        for (int i = 0; i < pinsPerSide; ++i) {
            const qreal y = body.top() + 3 + vpitch * (i + 0.5) - 0.7;
            p.drawRect(QRectF(body.left() - 3, y, 3, 1.4));
            p.drawRect(QRectF(body.right(), y, 3, 1.4));
        }
    }
    QLinearGradient top(body.topLeft(), body.bottomRight());
    top.setColorAt(0.0, QColor(46, 48, 52));
    top.setColorAt(1.0, QColor(16, 17, 19));
    p.setBrush(top);
    p.setPen(QPen(QColor(74, 78, 84), 0.8));
    p.drawRoundedRect(body, 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(84, 88, 94));
    p.drawEllipse(QPointF(body.left() + 4, body.top() + 4), 1.3, 1.3);

    QFont font = style::Condensed(8);
    const QRectF text = body.adjusted(2, 2, -2, -2);
    if (part.isEmpty()) {
        p.setFont(font);
        p.setPen(QColor(170, 176, 184));
        style::DrawTextIn(p, text, Qt::AlignCenter, mark);
    } else {
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(176, 182, 190));
        // With a part text the area is split in half: the mark sits at the foot of the upper half
        // and the part at the head of the lower one, so they meet in the middle.
        style::DrawTextIn(p, text.adjusted(0, 0, 0, -text.height() / 2),
                          Qt::AlignHCenter | Qt::AlignBottom, mark);
        font.setBold(false);
        p.setFont(font);
        p.setPen(QColor(128, 134, 142));
        style::DrawTextIn(p, text.adjusted(0, text.height() / 2, 0, 0),
                          Qt::AlignHCenter | Qt::AlignTop, part);
    }
    p.restore();
}

void DrawCapacitor(QPainter& p, QPointF at, qreal radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The highlight lies up and to the left. For radius 10 the farthest point of the rim is about
    // 15.7 away from it, inside the gradient's 17, so the shading runs across the whole can.
    QRadialGradient can(QPointF(at.x() - radius * 0.4, at.y() - radius * 0.4), radius * 1.7);
    can.setColorAt(0.0, QColor(212, 216, 222));
    can.setColorAt(0.6, QColor(112, 116, 124));
    can.setColorAt(1.0, QColor(40, 42, 46));
    p.setPen(QPen(QColor(10, 12, 14), 0.8));
    p.setBrush(can);
    p.drawEllipse(at, radius, radius);
    p.setPen(QPen(QColor(60, 62, 68), 0.8));
    const qreal arm = radius * 0.55;
    p.drawLine(QPointF(at.x() - arm, at.y()), QPointF(at.x() + arm, at.y()));
    p.drawLine(QPointF(at.x(), at.y() - arm), QPointF(at.x(), at.y() + arm));
    p.restore();
}

void DrawSmd(QPainter& p, const QRectF& r, bool tan)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 202, 206));
    p.drawRect(r);
    p.setBrush(tan ? QColor(176, 140, 92) : QColor(22, 22, 24));
    // The body is shortened along the longer side, so the metal shows at both ends: a part 10 x 4
    // keeps 2.2 at each end and has a body of 5.6. A square counts as wide.
    const bool wide = r.width() >= r.height();
    p.drawRect(wide ? r.adjusted(r.width() * 0.22, 0, -r.width() * 0.22, 0)
                    : r.adjusted(0, r.height() * 0.22, 0, -r.height() * 0.22));
    p.restore();
}

void DrawCrystal(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient crystal(r.topLeft(), r.bottomLeft());
    crystal.setColorAt(0.0, QColor(226, 229, 233));
    crystal.setColorAt(1.0, QColor(108, 112, 118));
    p.setPen(QPen(QColor(40, 42, 46), 0.8));
    p.setBrush(crystal);
    // A corner radius of half the height turns the short ends of a lying crystal into half
    // circles.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.restore();
}

void DrawStatusLed(QPainter& p, QPointF at, const QColor& colour)
{
    style::DrawLed(p, at, 2.2, colour, true);
}

void DrawTitle(QPainter& p, QPointF at, const QString& name, const QString& line)
{
    QFont title = style::Sans(13, true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    Silk(p, QRectF(at.x(), at.y(), 260, 16), Qt::AlignLeft | Qt::AlignVCenter, name, title);
    QFont small = style::Condensed(8);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    small.setCapitalization(QFont::AllUppercase);
    // Starts right where the name's 16 pixels end, so a change to that height has to be made here
    // too.
    Silk(p, QRectF(at.x(), at.y() + 16, 260, 10), Qt::AlignLeft | Qt::AlignVCenter, line, small,
         style::colour::kInkDim);
}

} // namespace skingen::card

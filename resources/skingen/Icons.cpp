// The panel icon (128), the start-up icon of the notification area (129) and
// the pointing-hand cursor (245): the only pictures with alpha. Each icon
// size is drawn for itself, with strokes kept at least a pixel and a half
// wide so the 16-pixel tray icon still reads.
#include "resources/ResourceIds.h"
#include "resources/SkinInventory.h"
#include "resources/skingen/Skin.h"
#include "resources/skingen/Style.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace skingen {
namespace {

// The icon drawn on a 256-unit design grid, scaled to the size.
QImage DrawIcon(int size, bool startup)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 256.0;
    // Thin strokes stay visible at the small sizes.
    const auto stroke = [unit](qreal designWidth) { return std::max(1.5, designWidth * unit); };
    p.scale(unit, unit);

    // The tile: anthracite, a lit rim.
    const QRectF tile(12, 12, 232, 232);
    QLinearGradient body(tile.topLeft(), tile.bottomLeft());
    body.setColorAt(0.0, startup ? QColor(92, 94, 96) : QColor(84, 88, 92));
    body.setColorAt(1.0, startup ? QColor(44, 45, 46) : QColor(30, 32, 35));
    p.setPen(QPen(QColor(10, 11, 12), stroke(6) / unit));
    p.setBrush(body);
    p.drawRoundedRect(tile, 48, 48);
    // The small sizes keep only what reads at a glance: no inner rim,
    // a thicker cable, larger sockets.
    const bool small = size <= 24;
    if (!small) {
        p.setPen(QPen(QColor(170, 176, 182, 160), stroke(4) / unit));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(tile.adjusted(8, 8, -8, -8), 40, 40);
    }

    // A patch cable running from a socket on the lower left to one on the upper right.
    const QColor cable = startup ? QColor(130, 150, 148) : style::colour::kAccent;
    const QPointF from(78, 178);
    const QPointF to(178, 78);
    QPainterPath curve;
    curve.moveTo(from);
    curve.cubicTo(QPointF(78, 60), QPointF(178, 196), to);
    p.setPen(QPen(QColor(0, 0, 0, 150), stroke(30) / unit, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve.translated(0, 6));
    p.setPen(QPen(cable, (small ? 36 : stroke(24) / unit), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);
    for (const QPointF c : {from, to}) {
        QRadialGradient rim(QPointF(c.x() - 12, c.y() - 12), 56);
        rim.setColorAt(0.0, startup ? QColor(220, 220, 214) : QColor(255, 234, 160));
        rim.setColorAt(0.6, startup ? QColor(128, 126, 120) : QColor(170, 120, 40));
        rim.setColorAt(1.0, QColor(60, 44, 16));
        p.setPen(QPen(QColor(10, 10, 10), stroke(4) / unit));
        p.setBrush(rim);
        p.drawEllipse(c, small ? 42 : 34, small ? 42 : 34);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(12, 12, 13));
        p.drawEllipse(c, small ? 18 : 16, small ? 18 : 16);
    }
    if (startup) {
        // The amber lamp of a panel still starting.
        QRadialGradient lamp(QPointF(190, 190), 40);
        lamp.setColorAt(0.0, QColor(255, 236, 180));
        lamp.setColorAt(0.5, style::colour::kAmber);
        lamp.setColorAt(1.0, QColor(150, 80, 10));
        p.setPen(QPen(QColor(30, 18, 4), stroke(6) / unit));
        p.setBrush(lamp);
        p.drawEllipse(QPointF(190, 190), 30, 30);
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage DrawHandCursor()
{
    const res::SkinPicture* cursor = res::FindSkinCursor(res::kHandCursor);
    // The outline's upper edge lies on the hot spot's row, nothing above it.
    const QPointF tip(cursor->hotSpotX + 0.5, cursor->hotSpotY + 0.6);
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The hand, built around the fingertip: the index finger up, three
    // fingers folded, the thumb along the palm.
    const qreal x = tip.x() - 2.5;
    QPainterPath hand;
    hand.addRoundedRect(QRectF(x, tip.y(), 5, 16), 2.5, 2.5);
    hand.addRoundedRect(QRectF(x + 4.5, tip.y() + 9, 4.5, 10), 2.2, 2.2);
    hand.addRoundedRect(QRectF(x + 8.5, tip.y() + 10, 4.5, 9), 2.2, 2.2);
    hand.addRoundedRect(QRectF(x + 12.5, tip.y() + 11.5, 4.5, 8), 2.2, 2.2);
    hand.addRoundedRect(QRectF(x - 1, tip.y() + 14, 18, 12), 4, 4);
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-2.5, -8, 5, 12), 2.5, 2.5);
    QTransform t;
    t.translate(x - 1.5, tip.y() + 18);
    t.rotate(-38);
    hand = hand.united(t.map(thumb));
    hand.addRect(QRectF(x + 1.5, tip.y() + 24, 13, 5));
    hand = hand.simplified();
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    // The creases between the folded fingers.
    p.setPen(QPen(QColor(0, 0, 0, 170), 0.9));
    for (const qreal dx : {4.5, 8.5, 12.5})
        p.drawLine(QPointF(x + dx, tip.y() + 11 + dx / 6), QPointF(x + dx, tip.y() + 15.5));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void AddIcons(Skin& skin)
{
    skin.Icon(res::kPanelIcon, [](int size) { return DrawIcon(size, false); });
    skin.Icon(res::kStartupIcon, [](int size) { return DrawIcon(size, true); });
    skin.Cursor(res::kHandCursor, DrawHandCursor);
}

} // namespace skingen

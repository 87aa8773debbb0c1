#include "resources/skingen/Style.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace skingen::style {
namespace {

int Clamp255(double v)
{
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

// Lightens (positive) or darkens every channel of a pixel by delta.
void Shift(QRgb& pixel, double delta)
{
    pixel = qRgb(Clamp255(qRed(pixel) + delta), Clamp255(qGreen(pixel) + delta),
                 Clamp255(qBlue(pixel) + delta));
}

QFont Font(const char* family, int pixelSize, int weight, int stretch)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setStretch(stretch);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QFont LabelFont()
{
    QFont font = Font("DejaVu Sans", 8, QFont::Normal, QFont::SemiCondensed);
    // Full hinting rounds every advance to a pixel and spaces small type unevenly.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QFont CaptionFont()
{
    QFont font = Font("DejaVu Sans", 9, QFont::Bold, QFont::Unstretched);
    font.setCapitalization(QFont::AllUppercase);
    // Spacing in whole pixels keeps the hinted glyphs evenly apart.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QFont TitleFont(int pixelSize)
{
    QFont font = Font("DejaVu Sans", pixelSize, QFont::Bold, QFont::Unstretched);
    font.setLetterSpacing(QFont::AbsoluteSpacing, pixelSize / 14.0);
    return font;
}

double Grain(int x, int y, int salt)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFF) / 32767.5 - 1.0;
}

void BrushStreaks(QImage& image, const QRect& area, double strength, int salt)
{
    const QRect r = area & image.rect();
    std::vector<double> row(static_cast<std::size_t>(r.width()));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // A running average of grain along the row gives long, soft streaks.
        double level = Grain(0, y, salt) * 0.6;
        const double rowTone = Grain(1, y, salt + 1) * 0.5;
        for (int x = 0; x < r.width(); ++x) {
            level = level * 0.92 + Grain(x, y, salt + 2) * 0.08 * 3.0;
            row[static_cast<std::size_t>(x)] = level + rowTone;
        }
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < r.width(); ++x)
            Shift(line[r.left() + x], row[static_cast<std::size_t>(x)] * strength);
    }
}

void Speckle(QImage& image, const QRect& area, double strength, int salt)
{
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            Shift(line[x], Grain(x, y, salt) * strength);
    }
}

void DrawSocket(QPainter& p, const QRect& r, SocketKind kind)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(r);
    const QPointF c = outer.center();
    const qreal radius = outer.width() / 2.0;
    const QPointF light(c.x() - radius * 0.45, c.y() - radius * 0.5);

    // Rim: a lit metal ring filling the whole rectangle.
    QColor rimHigh, rimLow, rimEdge;
    switch (kind) {
    case SocketKind::Output:
        rimHigh = QColor(255, 232, 150);
        rimLow = QColor(150, 105, 30);
        rimEdge = QColor(70, 45, 10);
        break;
    case SocketKind::Source:
        rimHigh = QColor(235, 240, 245);
        rimLow = QColor(110, 118, 128);
        rimEdge = QColor(56, 60, 68);
        break;
    case SocketKind::Input:
    case SocketKind::Midi:
        rimHigh = QColor(250, 252, 255);
        rimLow = QColor(120, 128, 140);
        rimEdge = QColor(58, 62, 70);
        break;
    }
    QRadialGradient rim(light, radius * 1.6);
    rim.setColorAt(0.0, rimHigh);
    rim.setColorAt(0.55, rimLow);
    rim.setColorAt(1.0, rimEdge);
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawEllipse(outer);

    if (kind == SocketKind::Midi) {
        // Dark insulator with the five pins in an arc and the key notch at the top.
        const qreal body = radius * 0.72;
        QRadialGradient insulator(QPointF(c.x() - body * 0.3, c.y() - body * 0.3), body * 1.3);
        insulator.setColorAt(0.0, QColor(84, 88, 94));
        insulator.setColorAt(1.0, QColor(44, 46, 50));
        p.setBrush(insulator);
        p.drawEllipse(c, body, body);
        p.setBrush(QColor(rimEdge));
        p.drawRect(QRectF(c.x() - radius * 0.12, c.y() - body, radius * 0.24, radius * 0.22));
        // Five pins on the lower half circle, as on a 180-degree DIN socket.
        const qreal pinRadius = radius * 0.11;
        p.setBrush(QColor(200, 170, 90));
        for (int i = 0; i < 5; ++i) {
            const double angle = 45.0 * i * M_PI / 180.0;
            p.drawEllipse(QPointF(c.x() + body * 0.6 * std::cos(angle),
                                  c.y() + body * 0.6 * std::sin(angle) - body * 0.1),
                          pinRadius, pinRadius);
        }
        p.restore();
        return;
    }

    if (kind == SocketKind::Input) {
        // Coloured collar between the rim and the hole.
        const qreal collar = radius * 0.72;
        QRadialGradient blue(QPointF(c.x() - collar * 0.3, c.y() - collar * 0.3), collar * 1.4);
        blue.setColorAt(0.0, QColor(120, 190, 255));
        blue.setColorAt(0.6, QColor(30, 90, 180));
        blue.setColorAt(1.0, QColor(10, 30, 70));
        p.setBrush(blue);
        p.drawEllipse(c, collar, collar);
    }

    // The hole, with a sliver of the contact lit inside it.
    const qreal hole = radius * (kind == SocketKind::Input ? 0.42 : 0.45);
    QRadialGradient depth(QPointF(c.x() + hole * 0.25, c.y() + hole * 0.3), hole * 1.2);
    depth.setColorAt(0.0, QColor(60, 60, 62));
    depth.setColorAt(0.7, QColor(8, 8, 9));
    depth.setColorAt(1.0, QColor(0, 0, 0));
    p.setBrush(depth);
    p.drawEllipse(c, hole, hole);
    p.restore();
}

void DrawRecess(QPainter& p, const QRectF& r, qreal radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, QColor(6, 16, 13, 200));
    fill.setColorAt(1.0, QColor(10, 24, 20, 170));
    p.setBrush(fill);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(r, radius, radius);
    // Shadow on the upper edge, light on the lower one: the strip lies lower than the board.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 150), 1.0));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setPen(QPen(QColor(120, 170, 150, 60), 1.0));
    QPainterPath lower;
    lower.moveTo(r.left() + radius, r.bottom() + 0.5);
    lower.lineTo(r.right() - radius, r.bottom() + 0.5);
    p.drawPath(lower);
    p.restore();
}

void DrawSilkscreen(QPainter& p, const QRectF& r, int flags, const QString& text, const QFont& font)
{
    p.save();
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(r.translated(0, 1), flags, text);
    p.setPen(QColor(222, 230, 220));
    p.drawText(r, flags, text);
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
    const qreal arm = radius * 0.6;
    p.drawLine(QPointF(centre.x() - arm, centre.y()), QPointF(centre.x() + arm, centre.y()));
    p.drawLine(QPointF(centre.x(), centre.y() - arm), QPointF(centre.x(), centre.y() + arm));
    p.restore();
}

} // namespace skingen::style

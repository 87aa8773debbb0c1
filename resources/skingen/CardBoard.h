#pragma once

#include "resources/Geometry.h"
#include "resources/skingen/Style.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <initializer_list>
#include <memory>

// The circuit board every card picture is drawn on, and the components placed on
// it. A card painter works in page pixels: the picture's corner is the card's
// place on the page, (10, 56), so each jack comes straight from the geometry.
namespace skingen::card {

// A card picture in the making: the image and a painter translated to page pixels.
class Canvas
{
public:
    Canvas(int width, int height, int boardBottom, int salt, int scale);
    QImage& Image() { return image_; }
    QPainter& Painter() { return *painter_; }
    // The board outline in page pixels.
    const QPainterPath& Outline() const { return outline_; }
    QImage Finish();

private:
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    QPainterPath outline_;
};

// Which socket a jack code gets.
style::SocketKind KindOfJack(int code);

// Every jack of the layout as a socket exactly on its rectangle.
void DrawSockets(QPainter& p, geometry::JackLayout layout);

// A recess in the board around the union of these rectangles.
void DrawRecess(QPainter& p, const QPainterPath& area);
QPainterPath AroundJacks(geometry::JackLayout layout, std::initializer_list<int> codes, int margin,
                         qreal radius);
// A socket's own plate, for sockets that sit alone: its ink stays within
// the jack's geometry::SocketPlate, so it never reaches a neighbour's socket.
void DrawSocketPlate(QPainter& p, geometry::JackLayout layout, int code);

enum class Side
{
    Left,  // text ends gap pixels left of the jack
    Right, // text starts gap pixels right of the jack
    Above,
    Below,
};
// A silkscreen label beside a jack, centred on its other axis; a label wider
// than room (0 = any width) is set a size smaller.
void DrawJackLabel(QPainter& p, geometry::JackLayout layout, int code, const QString& text,
                   Side side, int gap = 4, int room = 0);
// A silkscreen text in a rectangle.
void Silk(QPainter& p, const QRectF& r, int flags, const QString& text,
          const QFont& font = style::LabelFont(), const QColor& ink = style::colour::kSilkscreen);

// The level-meter bars of the layout as unlit LED strips, so the card shows
// the meters at rest while they are switched off.
void DrawMeterBars(QPainter& p, geometry::JackLayout layout);

// Components.
void DrawMountingHole(QPainter& p, QPointF at);
void DrawEdgeConnector(QPainter& p, qreal left, qreal boardBottom, int fingers, int keyAt);
void DrawChip(QPainter& p, const QRectF& body, int pinsPerSide, bool fourSides, const QString& mark,
              const QString& part = QString());
void DrawCapacitor(QPainter& p, QPointF at, qreal radius);
void DrawSmd(QPainter& p, const QRectF& r, bool tan);
void DrawCrystal(QPainter& p, const QRectF& r);
void DrawTrace(QPainter& p, std::initializer_list<QPointF> points);
void DrawVia(QPainter& p, QPointF at);
void DrawStatusLed(QPainter& p, QPointF at, const QColor& colour);
// The maker's marking: product name and its line below.
void DrawTitle(QPainter& p, QPointF at, const QString& name, const QString& line);

} // namespace skingen::card

#pragma once

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace routing {

// Colours are kept as the profile stores them: 0x00BBGGRR. The top byte is
// not part of the colour.
inline QColor ColourFromProfile(uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

inline uint32_t ProfileFromColour(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return static_cast<uint32_t>(rgb.red()) | static_cast<uint32_t>(rgb.green()) << 8 |
           static_cast<uint32_t>(rgb.blue()) << 16;
}

// The rubber line and the rubber curve are red.
inline constexpr uint32_t kRubberColour = 255;

// The hanging curve between two jack centres, before it is evaluated. a is
// the end with the smaller x (the end point when both x are equal), b the
// other; p1 and p2 the control points, l pixels below the lower end.
struct CurveShape
{
    QPoint a;
    QPoint b;
    int h = 0; // |xb - xa|
    int v = 0; // |yb - ya|
    int l = 0; // the sag
    int m = 0;
    int n = 0;
    QPoint p1;
    QPoint p2;
};

inline constexpr int kCurveSegments = 16;

CurveShape ShapeOfCurve(QPoint start, QPoint end);

// Q0 (= a) .. Q16 (= b): the Bezier curve at t = k / 16, each coordinate a
// single-precision value (held exactly in the QPointF).
std::array<QPointF, kCurveSegments + 1> CurvePoints(QPoint start, QPoint end);

// The strip of each segment: the segment and its copy 2 pixels higher,
// shifted 2 pixels right for a falling or level segment and 2 pixels left
// for a rising one. Coordinates are the curve points truncated toward zero.
std::array<QPolygon, kCurveSegments> CurveStrips(QPoint start, QPoint end);

// Adds the pixels of a polygon filled by the non-zero winding rule, without
// antialiasing, to `pixels`: the pixels QRegion(polygon, Qt::WindingFill)
// holds, as one rectangle a row and a span, found without the cost of
// building the region (a curve following the pointer has 16 strips to fill
// at every move).
void AddPolygonPixels(const QPolygon& polygon, std::vector<QRect>& pixels);

// A solid line 2 pixels wide from first to second, without the end pixel
// and without antialiasing. The painter's pen and hints are put back.
void DrawStraightLine(QPainter& surface, QPoint first, QPoint second, uint32_t colour);

// A straight line kept with the pixels DrawStraightLine gives it, so that
// any part of it can be drawn alone, exactly as the whole line draws it there
// (a painter clipped to that part would draw some of its pixels otherwise).
// Its pixels are found by drawing it once on a surface of its own, which
// gives the same pixels as a surface that holds the line and its pen whole:
// a line that runs off the page is drawn clipped there.
class LineItem
{
public:
    LineItem() = default;
    LineItem(QPoint firstPoint, QPoint secondPoint) : first(firstPoint), second(secondPoint) {}

    // Where the line is drawn: within 2 pixels of its ends.
    QRect Bounds() const;
    // Whether a surface of that size holds the line and its pen whole.
    bool FitsOn(QSize surface) const;
    void Draw(QPainter& surface, uint32_t colour) const;
    void Draw(QPainter& surface, uint32_t colour, const QRect& within) const;

    QPoint first;
    QPoint second;

private:
    const std::vector<QRect>& Pixels() const;

    mutable std::vector<QRect> pixels_;
    mutable QPoint pixelsFirst_;
    mutable QPoint pixelsSecond_;
    mutable bool pixelsBuilt_ = false;
};

class CurveItem
{
public:
    CurveItem() = default;
    CurveItem(int itemId, QPoint startPoint, QPoint endPoint)
        : id(itemId), start(startPoint), end(endPoint)
    {
    }

    // Fills the union of the strips (each by the non-zero winding rule) with
    // the colour: no outline, no antialiasing.
    void Draw(QPainter& surface, uint32_t colour) const;
    // Only its pixels within a rectangle.
    void Draw(QPainter& surface, uint32_t colour, const QRect& within) const;

    // Where the curve is drawn; empty for no pixels.
    QRect Bounds() const;

    int id = 0;
    bool visible = true;
    QPoint start;
    QPoint end;

private:
    // The pixels of every strip, strip by strip: filling each fills their
    // union, without the cost of merging them, which a curve that follows
    // the pointer would pay at every move. They depend on the two ends
    // alone, so they are kept and built again only when an end has moved.
    const std::vector<QRect>& Pixels() const;

    mutable std::vector<QRect> pixels_;
    mutable QRect bounds_;
    mutable QPoint pixelsStart_;
    mutable QPoint pixelsEnd_;
    mutable bool pixelsBuilt_ = false;
};

// The rubber curve's list: the items in the order they were added, with ids
// from 1 upward.
class CurveList
{
public:
    // Nothing is added for equal points (returns 0). Otherwise the new item
    // is drawn at once in red on windowSurface (nothing when it is null),
    // appended, and its id returned.
    int Add(QPoint start, QPoint end, QPainter* windowSurface);

    // Removes the item with that id, if there is one; returns how many are left.
    int Remove(int id);

    // Every visible item, in red, in list order.
    void DrawAll(QPainter& surface) const;

    // The item with that id, or null.
    CurveItem* Find(int id);
    const std::vector<CurveItem>& Items() const { return items_; }

private:
    std::vector<CurveItem> items_;
    int nextId_ = 1;
};

} // namespace routing

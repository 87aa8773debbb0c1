#include "routing/ConnectionLines.h"

#include "controls/BitmapHelpers.h"

#include <QPainter>
#include <QPen>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace routing {

CurveShape ShapeOfCurve(QPoint start, QPoint end)
{
    CurveShape s;
    // The ends are ordered left to right, so a drag in either direction gives the same curve. With
    // equal x, end becomes a.
    s.a = start.x() < end.x() ? start : end;
    s.b = start.x() < end.x() ? end : start;
    const int xa = s.a.x();
    const int ya = s.a.y();
    const int xb = s.b.x();
    const int yb = s.b.y();
    s.h = std::abs(xb - xa);
    s.v = std::abs(yb - ya);
    // From (0, 0) to (140, 40), h is 140 and v is 40, so l = 20 + 20 = 40, m = 4 + 70 = 74 and n =
    // 70 - 10 = 60. The control points are then (66, 80) and (80, 80).
    s.l = s.v / 2 + s.h / 7;
    s.m = s.l / 10 + s.h / 2;
    s.n = s.h / 2 - s.l / 4;
    // Both control points lie l below the lower end, as y grows downward, so the curve hangs.
    if (yb > ya) {
        s.p1 = QPoint(xb - s.m, yb + s.l);
        s.p2 = QPoint(xb - s.n, yb + s.l);
    } else {
        s.p1 = QPoint(xa + s.n, ya + s.l);
        s.p2 = QPoint(xa + s.m, ya + s.l);
    }
    return s;
}

// Samples the cubic Bezier curve at even steps of t, always from the left end a to the right end
// b. The first and last points are exactly those ends.
std::array<QPointF, kCurveSegments + 1> CurvePoints(QPoint start, QPoint end)
{
    const CurveShape s = ShapeOfCurve(start, end);
    const auto f = [](int value) { return static_cast<float>(value); };
    std::array<QPointF, kCurveSegments + 1> points;
    for (int k = 0; k <= kCurveSegments; ++k) {
        // Single precision matters: the results are later cut to whole pixels, so other rounding
        // could move a point by one.
        const float t = static_cast<float>(k) / static_cast<float>(kCurveSegments);
        const float u = 1.0f - t;
        const float w0 = u * u * u;
        const float w1 = 3.0f * t * u * u;
        const float w2 = 3.0f * t * t * u;
        const float w3 = t * t * t;
        const float x = w0 * f(s.a.x()) + w1 * f(s.p1.x()) + w2 * f(s.p2.x()) + w3 * f(s.b.x());
        const float y = w0 * f(s.a.y()) + w1 * f(s.p1.y()) + w2 * f(s.p2.y()) + w3 * f(s.b.y());
        points[static_cast<std::size_t>(k)] = QPointF(x, y);
    }
    return points;
}

std::array<QPolygon, kCurveSegments> CurveStrips(QPoint start, QPoint end)
{
    const auto points = CurvePoints(start, end);
    // A conversion to int truncates toward zero, also left of and above the surface.
    const auto pixel = [](const QPointF& p) {
        return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
    };
    std::array<QPolygon, kCurveSegments> strips;
    for (std::size_t k = 0; k < strips.size(); ++k) {
        const QPoint q0 = pixel(points[k]);
        const QPoint q1 = pixel(points[k + 1]);
        // The strip's far side leans against the slope. A segment rising at 45 degrees would run
        // parallel to (2, -2) and its strip would have no area, hence -2 there.
        const int d = q0.y() <= q1.y() ? 2 : -2;
        strips[k] = QPolygon({q0, q1, q1 + QPoint(d, -2), q0 + QPoint(d, -2)});
    }
    return strips;
}

namespace {

// One edge of a polygon as the region's scan conversion steps it: from its
// upper end down to the row above its lower end, x by Bresenham's steps.
struct ScanEdge
{
    int top = 0;    // first row
    int bottom = 0; // first row below it
    // 1 for an edge that runs downward in the polygon's order, -1 for one that runs upward.
    int winding = 0;
    int x = 0; // on the current row
    // Each row moves x by m, the slope cut toward zero, or by m1, one pixel further out. The error
    // term d decides which, and incr2 or incr1 then corrects it.
    int m = 0;
    int m1 = 0;
    int incr1 = 0;
    int incr2 = 0;
    int d = 0;

    ScanEdge() = default;
    // The points must differ in y, since dy divides the slope; AddPolygonPixels leaves level edges
    // out.
    ScanEdge(QPoint from, QPoint to)
    {
        const bool down = from.y() < to.y();
        const QPoint upper = down ? from : to;
        const QPoint lower = down ? to : from;
        top = upper.y();
        bottom = lower.y();
        winding = down ? 1 : -1;
        const int dy = bottom - top;
        const int dx = lower.x() - upper.x();
        x = upper.x();
        m = dx / dy;
        if (dx < 0) {
            m1 = m - 1;
            incr1 = -2 * dx + 2 * dy * m1;
            incr2 = -2 * dx + 2 * dy * m;
            d = 2 * m * dy - 2 * dx - 2 * dy;
        } else {
            // With dx = 5 and dy = 2, m is 2, m1 is 3 and d starts at 2. The first step adds 3 and
            // brings d to 0, the second adds 2, and x has moved by 5 after two rows.
            m1 = m + 1;
            incr1 = 2 * dx - 2 * dy * m1;
            incr2 = 2 * dx - 2 * dy * m;
            d = -2 * m * dy + 2 * dx;
        }
    }

    void Step()
    {
        // m1 is never 0, so its sign gives the direction. On a tie, d = 0, an edge going right
        // takes the short step and one going left the long step.
        if (m1 > 0 ? d > 0 : d >= 0) {
            x += m1;
            d += incr1;
        } else {
            x += m;
            d += incr2;
        }
    }
};

// Whether a logical pixel is one pixel of the surface.
bool OnePixelPerPixel(const QPainter& surface)
{
    const QPaintDevice* device = surface.device();
    return device == nullptr || device->devicePixelRatioF() == 1.0;
}

// Solid fills at the surface's own resolution, with no outline: a fill lands
// on the same pixels whatever clips it.
template <typename Fill> void FillSolid(QPainter& surface, uint32_t colour, Fill&& fill)
{
    surface.save();
    surface.setPen(Qt::NoPen);
    surface.setBrush(ColourFromProfile(colour));
    surface.setRenderHint(QPainter::Antialiasing, false);
    fill();
    surface.restore();
}

} // namespace

// Appends the polygon's runs to pixels without clearing what is there, so several strips can share
// one list.
void AddPolygonPixels(const QPolygon& polygon, std::vector<QRect>& pixels)
{
    if (polygon.size() < 3)
        return;
    // Level edges take no part; every other one covers its rows top .. bottom - 1.
    QVarLengthArray<ScanEdge, 8> edges;
    // Starting from the last point adds the edge that closes the polygon.
    QPoint previous = polygon.back();
    // If every edge is level, these starting values leave the row loop below with nothing to do.
    int first = std::numeric_limits<int>::max();
    int last = std::numeric_limits<int>::min();
    for (const QPoint& point : polygon) {
        if (point.y() != previous.y()) {
            edges.append(ScanEdge(previous, point));
            first = std::min(first, edges.back().top);
            last = std::max(last, edges.back().bottom);
        }
        previous = point;
    }
    QVarLengthArray<std::pair<int, int>, 8> crossings; // x, winding
    for (int y = first; y < last; ++y) {
        crossings.clear();
        for (ScanEdge& edge : edges) {
            // Leaving out the bottom row keeps a corner between two stacked edges from counting
            // twice.
            if (y < edge.top || y >= edge.bottom)
                continue;
            crossings.append({edge.x, edge.winding});
            // An edge steps once per row it covers, so rows must be visited in order without gaps.
            edge.Step();
        }
        std::sort(crossings.begin(), crossings.end());
        // A pixel is inside where the edges at or left of it wind other than 0.
        int winding = 0;
        int from = 0;
        // Runs leave out their right end: crossings at 3 and 7 give x = 3 and width 4. Crossings
        // at the same x give no run.
        for (const auto& [x, turn] : crossings) {
            const int before = winding;
            winding += turn;
            if (before == 0 && winding != 0)
                from = x;
            else if (before != 0 && winding == 0 && x > from)
                pixels.emplace_back(from, y, x - from, 1);
        }
    }
}

void DrawStraightLine(QPainter& surface, QPoint first, QPoint second, uint32_t colour)
{
    if (!OnePixelPerPixel(surface)) {
        // At a finer resolution the line is its 2-pixel-wide band between
        // the points, filled as a polygon, where a clipped pen's line would
        // move its ends.
        const QLineF line(first, second);
        if (line.length() == 0)
            return;
        const QPointF across = QPointF(-line.dy(), line.dx()) / line.length();
        FillSolid(surface, colour, [&] {
            surface.drawPolygon(QPolygonF{line.p1() + across, line.p2() + across,
                                          line.p2() - across, line.p1() - across});
        });
        return;
    }
    const QPen previousPen = surface.pen();
    const bool antialiased = surface.testRenderHint(QPainter::Antialiasing);
    // A flat cap ends the line at the second point. The raster takes pixel
    // ranges half-open toward larger coordinates, so a line that runs toward
    // smaller ones moves by one pixel to keep its first pixel and drop its last.
    const QPoint shift(first.x() > second.x() ? 1 : 0, first.y() > second.y() ? 1 : 0);
    surface.setPen(QPen(ColourFromProfile(colour), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    surface.setRenderHint(QPainter::Antialiasing, false);
    surface.drawLine(first + shift, second + shift);
    surface.setRenderHint(QPainter::Antialiasing, antialiased);
    surface.setPen(previousPen);
}

namespace {

// A whole drawing clipped to a rectangle: where a logical pixel has several
// device pixels, the part of a line or curve within it is the whole one's there.
template <typename Draw> void DrawClipped(QPainter& surface, const QRect& within, Draw&& draw)
{
    surface.save();
    surface.setClipRect(within, Qt::IntersectClip);
    draw();
    surface.restore();
}

// The pixels of a kept line or curve that lie within a rectangle.
void FillWithin(QPainter& surface, const std::vector<QRect>& pixels, const QRect& within,
                uint32_t colour)
{
    std::vector<QRect> part;
    for (const QRect& run : pixels)
        if (const QRect inside = run & within; !inside.isEmpty())
            part.push_back(inside);
    controls::FillRects(surface, part.data(), part.data() + part.size(), ColourFromProfile(colour));
}

// The line's pen lies within this of its ends; its pixels within 2.
QRect PenBounds(QPoint first, QPoint second)
{
    return QRect(first, second).normalized().adjusted(-3, -3, 3, 3);
}

} // namespace

QRect LineItem::Bounds() const
{
    return QRect(first, second).normalized().adjusted(-2, -2, 2, 2);
}

bool LineItem::FitsOn(QSize surface) const
{
    return QRect(QPoint(0, 0), surface).contains(PenBounds(first, second));
}

void LineItem::Draw(QPainter& surface, uint32_t colour) const
{
    DrawStraightLine(surface, first, second, colour);
}

void LineItem::Draw(QPainter& surface, uint32_t colour, const QRect& within) const
{
    if (OnePixelPerPixel(surface))
        FillWithin(surface, Pixels(), within, colour);
    else
        DrawClipped(surface, within, [&] { Draw(surface, colour); });
}

// Rebuilds the runs only when an end point differs from the one they were made for. The reference
// shows new contents after the next rebuild.
const std::vector<QRect>& LineItem::Pixels() const
{
    if (pixelsBuilt_ && pixelsFirst_ == first && pixelsSecond_ == second)
        return pixels_;
    pixels_.clear();
    // Drawn in white on black, moved by whole pixels only.
    const QRect pen = PenBounds(first, second);
    QImage scratch(pen.size(), QImage::Format_RGB32);
    scratch.fill(Qt::black);
    {
        QPainter painter(&scratch);
        painter.translate(-pen.topLeft());
        DrawStraightLine(painter, first, second, 0xFFFFFF);
    }
    // Without antialiasing a pixel is either pure white or black, so an exact comparison finds the
    // line.
    const QRgb ink = qRgb(255, 255, 255);
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width();) {
            if (row[x] != ink) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < scratch.width() && row[x] == ink)
                ++x;
            // Scratch columns 2 to 5 with pen.x() at 7 become x = 9 and width 4.
            pixels_.emplace_back(pen.x() + from, pen.y() + y, x - from, 1);
        }
    }
    pixelsFirst_ = first;
    pixelsSecond_ = second;
    pixelsBuilt_ = true;
    return pixels_;
}

const std::vector<QRect>& CurveItem::Pixels() const
{
    if (!pixelsBuilt_ || pixelsStart_ != start || pixelsEnd_ != end) {
        pixels_.clear();
        bounds_ = QRect();
        for (const QPolygon& strip : CurveStrips(start, end)) {
            AddPolygonPixels(strip, pixels_);
            // Filled at a finer resolution, a strip reaches its outline.
            bounds_ |= strip.boundingRect();
        }
        for (const QRect& row : pixels_)
            bounds_ |= row;
        pixelsStart_ = start;
        pixelsEnd_ = end;
        pixelsBuilt_ = true;
    }
    return pixels_;
}

QRect CurveItem::Bounds() const
{
    // Called for its side effect: it brings bounds_ up to date.
    Pixels();
    return bounds_;
}

void CurveItem::Draw(QPainter& surface, uint32_t colour) const
{
    if (OnePixelPerPixel(surface)) {
        const std::vector<QRect>& pixels = Pixels();
        controls::FillRects(surface, pixels.data(), pixels.data() + pixels.size(),
                            ColourFromProfile(colour));
        return;
    }
    // Where a logical pixel has several device pixels, the strips are filled
    // at the device's resolution, so the curve's edges stay fine.
    FillSolid(surface, colour, [&] {
        for (const QPolygon& strip : CurveStrips(start, end))
            surface.drawPolygon(strip, Qt::WindingFill);
    });
}

void CurveItem::Draw(QPainter& surface, uint32_t colour, const QRect& within) const
{
    if (OnePixelPerPixel(surface))
        FillWithin(surface, Pixels(), within, colour);
    else
        DrawClipped(surface, within, [&] { Draw(surface, colour); });
}

int CurveList::Add(QPoint start, QPoint end, QPainter* windowSurface)
{
    // A drag that ends where it began adds nothing and gives 0, the id that Remove ignores.
    if (start == end)
        return 0;
    CurveItem item(nextId_, start, end);
    if (windowSurface)
        item.Draw(*windowSurface, kRubberColour);
    items_.push_back(item);
    // Ids only count up, so removing a curve does not free its id for a later one.
    ++nextId_;
    return item.id;
}

int CurveList::Remove(int id)
{
    if (id != 0) {
        const auto found = std::find_if(items_.begin(), items_.end(),
                                        [id](const CurveItem& item) { return item.id == id; });
        if (found != items_.end())
            items_.erase(found);
    }
    // Gives the number of curves left, also when the id was not found.
    return static_cast<int>(items_.size());
}

void CurveList::DrawAll(QPainter& surface) const
{
    for (const CurveItem& item : items_) {
        if (item.visible)
            item.Draw(surface, kRubberColour);
    }
}

// The pointer leads into the list itself, so it must not be used after that curve is removed.
CurveItem* CurveList::Find(int id)
{
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [id](const CurveItem& item) { return item.id == id; });
    return found == items_.end() ? nullptr : &*found;
}

} // namespace routing

#include "routing/ConnectionLines.h"

#include "controls/BitmapHelpers.h"

#include <QPainter>
#include <QPen>
#include <QRegion>
#include <algorithm>
#include <cstdlib>

namespace routing {

CurveShape ShapeOfCurve(QPoint start, QPoint end)
{
    CurveShape s;
    s.a = start.x() < end.x() ? start : end;
    s.b = start.x() < end.x() ? end : start;
    const int xa = s.a.x();
    const int ya = s.a.y();
    const int xb = s.b.x();
    const int yb = s.b.y();
    s.h = std::abs(xb - xa);
    s.v = std::abs(yb - ya);
    s.l = s.v / 2 + s.h / 7;
    s.m = s.l / 10 + s.h / 2;
    s.n = s.h / 2 - s.l / 4;
    if (yb > ya) {
        s.p1 = QPoint(xb - s.m, yb + s.l);
        s.p2 = QPoint(xb - s.n, yb + s.l);
    } else {
        s.p1 = QPoint(xa + s.n, ya + s.l);
        s.p2 = QPoint(xa + s.m, ya + s.l);
    }
    return s;
}

std::array<QPointF, kCurveSegments + 1> CurvePoints(QPoint start, QPoint end)
{
    const CurveShape s = ShapeOfCurve(start, end);
    const auto f = [](int value) { return static_cast<float>(value); };
    std::array<QPointF, kCurveSegments + 1> points;
    for (int k = 0; k <= kCurveSegments; ++k) {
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
        const int d = q0.y() <= q1.y() ? 2 : -2;
        strips[k] = QPolygon({q0, q1, q1 + QPoint(d, -2), q0 + QPoint(d, -2)});
    }
    return strips;
}

void DrawStraightLine(QPainter& surface, QPoint first, QPoint second, uint32_t colour)
{
    const QPen previousPen = surface.pen();
    const bool antialiased = surface.testRenderHint(QPainter::Antialiasing);
    // A flat cap ends the line at the second point. The raster takes pixel
    // ranges half-open toward larger coordinates, so a line that runs toward
    // smaller ones moves by one pixel to keep its first pixel and drop its last.
    const QPoint shift(first.x() > second.x() ? 1 : 0, first.y() > second.y() ? 1 : 0);
    surface.setPen(QPen(ColorFromProfile(colour), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    surface.setRenderHint(QPainter::Antialiasing, false);
    surface.drawLine(first + shift, second + shift);
    surface.setRenderHint(QPainter::Antialiasing, antialiased);
    surface.setPen(previousPen);
}

const std::vector<QRect>& CurveItem::Pixels() const
{
    if (!pixelsBuilt_ || pixelsStart_ != start || pixelsEnd_ != end) {
        pixels_.clear();
        bounds_ = QRect();
        for (const QPolygon& strip : CurveStrips(start, end)) {
            const QRegion region(strip, Qt::WindingFill);
            pixels_.insert(pixels_.end(), region.begin(), region.end());
            bounds_ |= region.boundingRect();
        }
        pixelsStart_ = start;
        pixelsEnd_ = end;
        pixelsBuilt_ = true;
    }
    return pixels_;
}

QRect CurveItem::Bounds() const
{
    Pixels();
    return bounds_;
}

void CurveItem::Draw(QPainter& surface, uint32_t colour) const
{
    const std::vector<QRect>& pixels = Pixels();
    controls::FillRects(surface, pixels.data(), pixels.data() + pixels.size(), ColorFromProfile(colour));
}

int CurveList::Add(QPoint start, QPoint end, QPainter* windowSurface)
{
    if (start == end)
        return 0;
    CurveItem item(nextId_, start, end);
    if (windowSurface)
        item.Draw(*windowSurface, kRubberColour);
    items_.push_back(item);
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
    return static_cast<int>(items_.size());
}

void CurveList::DrawAll(QPainter& surface) const
{
    for (const CurveItem& item : items_) {
        if (item.visible)
            item.Draw(surface, kRubberColour);
    }
}

CurveItem* CurveList::Find(int id)
{
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [id](const CurveItem& item) { return item.id == id; });
    return found == items_.end() ? nullptr : &*found;
}

} // namespace routing

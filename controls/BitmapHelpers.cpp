#include "controls/BitmapHelpers.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace controls {
namespace {

// One axis of a copy: destination start and size, source start and size
// (top-left origin), all sizes positive.
struct Axis
{
    qint64 dest;
    qint64 destSize;
    qint64 source;
    qint64 sourceSize;

    // The nearest-neighbour source index of destination index i. Every factor
    // is below 2^32, so nothing overflows.
    qint64 SourceOf(qint64 i) const { return source + i * sourceSize / destSize; }
};

// The destination indices whose source index lies inside 0..limit-1 and
// that fall in the visible destination range. Source indices grow with the
// destination index, so the indices form one run, found by bisection.
struct Span
{
    qint64 first = 0;
    qint64 last = -1;
    bool IsEmpty() const { return last < first; }
    qint64 Count() const { return last - first + 1; }
};

Span MappedSpan(const Axis& axis, qint64 limit, qint64 visibleFirst, qint64 visibleLast)
{
    qint64 lo = std::max<qint64>(0, visibleFirst - axis.dest);
    qint64 hi = std::min<qint64>(axis.destSize - 1, visibleLast - axis.dest);
    if (lo > hi || axis.SourceOf(hi) < 0 || axis.SourceOf(lo) >= limit)
        return {};
    qint64 a = lo, b = hi;
    while (a < b) { // the first index with a source >= 0
        const qint64 m = a + (b - a) / 2;
        if (axis.SourceOf(m) >= 0)
            b = m;
        else
            a = m + 1;
    }
    lo = a;
    b = hi;
    while (a < b) { // the last index with a source < limit
        const qint64 m = a + (b - a + 1) / 2;
        if (axis.SourceOf(m) < limit)
            a = m;
        else
            b = m - 1;
    }
    hi = a;
    return {lo, hi};
}

// The part of the surface that can show anything, in its logical coordinates.
QRect VisibleArea(const QPainter& surface)
{
    const QPaintDevice* device = surface.device();
    bool invertible = false;
    // The painter's own transform, down to device pixels (its high-DPI scale
    // included), without the offset a widget painted into its window's
    // buffer carries.
    const QTransform toLogical = surface.combinedTransform().inverted(&invertible);
    if (device == nullptr || !invertible)
        return {};
    // Images and pixmaps count their size in device pixels, widgets in logical ones.
    const qreal pixels = device->devType() == QInternal::Widget ? device->devicePixelRatioF() : 1.0;
    const QRectF deviceArea(0, 0, device->width() * pixels, device->height() * pixels);
    QRect area = toLogical.mapRect(deviceArea).toAlignedRect();
    if (surface.hasClipping())
        area &= surface.clipBoundingRect().toAlignedRect();
    return area;
}

// The plain copy behind every helper. The axes count in logical pixels, the
// picture's 1x pixels; a picture of a scaled set (its device pixel ratio 2
// or 3) gives each of them that many pixels a side. Differing sizes stretch
// by nearest neighbour, logical pixel by logical pixel.
bool CopyPixels(QPainter& surface, const QImage& image, const Axis& across, const Axis& down)
{
    if (!surface.isActive() || image.isNull())
        return false;
    const int scale = std::max(1, qRound(image.devicePixelRatio()));
    const QRect visible = VisibleArea(surface);
    if (visible.isEmpty())
        return false;
    const Span columns = MappedSpan(across, image.width() / scale, visible.left(), visible.right());
    const Span rows = MappedSpan(down, image.height() / scale, visible.top(), visible.bottom());
    if (columns.IsEmpty() || rows.IsEmpty())
        return false;

    // Everything below lies in the visible area or in the image, so it fits in int.
    const QPoint at(static_cast<int>(across.dest + columns.first),
                    static_cast<int>(down.dest + rows.first));
    const int width = static_cast<int>(columns.Count());
    const int height = static_cast<int>(rows.Count());
    const bool sameSize = across.destSize == across.sourceSize && down.destSize == down.sourceSize;
    const QPainter::CompositionMode previousMode = surface.compositionMode();
    const bool previousSmooth = surface.testRenderHint(QPainter::SmoothPixmapTransform);
    surface.setCompositionMode(QPainter::CompositionMode_Source);
    // A set drawn for a higher ratio than the surface's (a fractional one) is
    // scaled down smoothly; at its own ratio every pixel lands on one, and a
    // picture enlarged keeps its hard pixel edges.
    const QPaintDevice* device = surface.device();
    const qreal ratio = device != nullptr ? device->devicePixelRatioF() : 1.0;
    surface.setRenderHint(QPainter::SmoothPixmapTransform, ratio < scale);
    bool drawn = true;
    const QRectF target(at, QSizeF(width, height));
    if (sameSize) {
        surface.drawImage(target, image,
                          QRectF(across.SourceOf(columns.first) * scale,
                                 down.SourceOf(rows.first) * scale, width * scale, height * scale));
    } else {
        const QImage rgb = image.format() == QImage::Format_RGB32
                               ? image
                               : image.convertToFormat(QImage::Format_RGB32);
        QImage part(width * scale, height * scale, QImage::Format_RGB32);
        drawn = !part.isNull() && !rgb.isNull();
        for (int j = 0; drawn && j < part.height(); ++j) {
            const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(
                static_cast<int>(down.SourceOf(rows.first + j / scale)) * scale + j % scale));
            auto* out = reinterpret_cast<QRgb*>(part.scanLine(j));
            for (int i = 0; i < part.width(); ++i)
                out[i] = in[across.SourceOf(columns.first + i / scale) * scale + i % scale];
        }
        if (drawn)
            surface.drawImage(target, part);
    }
    surface.setRenderHint(QPainter::SmoothPixmapTransform, previousSmooth);
    surface.setCompositionMode(previousMode);
    return drawn;
}

} // namespace

int RealizeWindowPalette(const LogicalPalette*, const std::function<void()>&)
{
    return 0;
}

int PictureScale(qreal devicePixelRatio)
{
    return devicePixelRatio <= 1.0 ? 1 : devicePixelRatio <= 2.0 ? 2 : 3;
}

int PictureScale(const QPainter& surface)
{
    const QPaintDevice* device = surface.device();
    return PictureScale(device != nullptr ? device->devicePixelRatioF() : 1.0);
}

bool DrawBitmapResource(QPainter& surface, int number, int dx, int dy, int dw, int dh, int sx,
                        int sy, int sw, int sh)
{
    if (dw < 0 || dh < 0 || sw < 0 || sh < 0)
        return false;
    const QImage image = LoadBitmapResource(number, PictureScale(surface));
    if (image.isNull())
        return false;
    const QSize size = image.deviceIndependentSize().toSize();
    const int width = size.width();
    const int height = size.height();
    dw = dw != 0 ? dw : width;
    dh = dh != 0 ? dh : height;
    sw = sw != 0 ? sw : width;
    sh = sh != 0 ? sh : height;
    // Source rows count from the bottom row up.
    const qint64 top = qint64(height) - sy - sh;
    return CopyPixels(surface, image, {dx, dw, sx, sw}, {dy, dh, top, sh});
}

bool DrawBitmapAt(QPainter& surface, int number, int x, int y)
{
    return DrawBitmapResource(surface, number, x, y, 0, 0, 0, 0, 0, 0);
}

bool DrawBitmapSized(QPainter& surface, int number, int x, int y, int w, int h)
{
    return DrawBitmapResource(surface, number, x, y, w, h, 0, 0, w, h);
}

void CopyPictureRect(QPainter& surface, const QImage& picture, const QRect& rect)
{
    const qreal ratio = picture.devicePixelRatio();
    const QPainter::CompositionMode previous = surface.compositionMode();
    surface.setCompositionMode(QPainter::CompositionMode_Source);
    surface.drawImage(QPointF(rect.topLeft()), picture,
                      QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
    surface.setCompositionMode(previous);
}

void CopyPictureArea(QPainter& surface, const QImage& picture, const QRegion& area)
{
    // Rectangle by rectangle, each under a clip of its own: under a clip of
    // many rectangles (a widget's paint beside its children) the painter
    // cannot copy whole rows and fills span by span instead.
    for (const QRect& rect : area) {
        surface.save();
        surface.setClipRect(rect, Qt::IntersectClip);
        CopyPictureRect(surface, picture, rect);
        surface.restore();
    }
}

void FillRects(QPainter& surface, const QRect* first, const QRect* last, const QColor& colour)
{
    // One call for them all: the painter's cost per call would exceed that
    // of a curve's many one-row runs.
    surface.save();
    surface.setPen(Qt::NoPen);
    surface.setBrush(colour);
    surface.setRenderHint(QPainter::Antialiasing, false);
    surface.drawRects(first, static_cast<int>(last - first));
    surface.restore();
}

bool DrawDeviceBitmap(QPainter& surface, const QImage& bitmap, int dx, int dy, int w, int h, int sx,
                      int sy)
{
    if (bitmap.isNull() || w < 0 || h < 0)
        return false;
    const QSize size = bitmap.deviceIndependentSize().toSize();
    w = w != 0 ? w : size.width();
    h = h != 0 ? h : size.height();
    return CopyPixels(surface, bitmap, {dx, w, sx, w}, {dy, h, sy, h});
}

} // namespace controls

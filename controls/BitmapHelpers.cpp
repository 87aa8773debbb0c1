#include "controls/BitmapHelpers.h"

#include "resources/BitmapResource.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintDevice>
#include <QPainter>
#include <QPair>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace controls {
namespace {

constexpr qint64 kInfoHeaderSize = 40;
// Far above any skin picture; keeps a hostile header from asking for a huge image.
constexpr qint64 kMaxSide = 16384;

quint32 U32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

qint32 I32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<qint32>(bytes.data() + at);
}

quint16 U16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

// The information header and where the colour table lies, checked against
// the bytes that are really there.
struct DibLayout
{
    qint64 width = 0;
    qint64 height = 0; // the header's value; negative = rows top first
    int bitCount = 0;
    quint32 compression = 0;
    qint64 tableOffset = 0;
    qint64 tableEntries = 0;
};

std::optional<DibLayout> ReadLayout(QByteArrayView bytes)
{
    if (bytes.size() < kInfoHeaderSize)
        return std::nullopt;
    DibLayout layout;
    const qint64 headerSize = U32(bytes, 0);
    if (headerSize < kInfoHeaderSize || headerSize > bytes.size())
        return std::nullopt;
    layout.width = I32(bytes, 4);
    layout.height = I32(bytes, 8);
    layout.bitCount = U16(bytes, 14);
    layout.compression = U32(bytes, 16);
    const qint64 colourCount = U32(bytes, 32);
    // The table holds the header's count, or a full table when that is 0;
    // true-colour bitmaps carry one only when a count is given.
    if (layout.bitCount >= 1 && layout.bitCount <= 8)
        layout.tableEntries = colourCount != 0 ? colourCount : qint64(1) << layout.bitCount;
    else
        layout.tableEntries = colourCount;
    layout.tableOffset = headerSize;
    if (layout.tableEntries * 4 > bytes.size() - layout.tableOffset)
        return std::nullopt;
    return layout;
}

QRgb TableEntry(QByteArrayView bytes, const DibLayout& layout, qint64 index)
{
    const char* e = bytes.data() + layout.tableOffset + index * 4;
    return qRgb(static_cast<uchar>(e[2]), static_cast<uchar>(e[1]), static_cast<uchar>(e[0]));
}

template <typename Key> class DecodedCache
{
public:
    template <typename Find>
    QImage Get(const Key& key, Find find, DibAlpha alpha = DibAlpha::Reserved)
    {
        QMutexLocker lock(&mutex);
        const auto it = images.constFind(key);
        if (it != images.cend())
            return *it;
        const std::optional<QImage> decoded = DecodeDib(find(key), alpha);
        const QImage image = decoded ? *decoded : QImage();
        images.insert(key, image);
        return image;
    }

private:
    QMutex mutex;
    QHash<Key, QImage> images;
};

// Bitmaps by (number or name, scale).
DecodedCache<QPair<int, int>>& NumberCache()
{
    static DecodedCache<QPair<int, int>> cache;
    return cache;
}

DecodedCache<QPair<QString, int>>& NameCache()
{
    static DecodedCache<QPair<QString, int>> cache;
    return cache;
}

// A bitmap of the set of that scale, which carries the scale as its device
// pixel ratio; a set that lacks the picture gives the 1x one.
template <typename Name>
QImage FromSet(DecodedCache<QPair<Name, int>>& cache, const Name& name, int scale)
{
    const auto find = [](const QPair<Name, int>& key) {
        return res::FindBitmapResource(key.first, key.second);
    };
    if (scale != 1) {
        QImage scaled = cache.Get({name, scale}, find);
        if (!scaled.isNull()) {
            scaled.setDevicePixelRatio(scale);
            return scaled;
        }
    }
    return cache.Get({name, 1}, find);
}

// Icons by (number, size) and cursors by number, kept apart from the bitmaps.
DecodedCache<QPair<int, int>>& IconCache()
{
    static DecodedCache<QPair<int, int>> cache;
    return cache;
}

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
                                 down.SourceOf(rows.first) * scale, width * scale,
                                 height * scale));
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

std::optional<LogicalPalette> CreatePaletteFromBitmapResource(int number)
{
    const QByteArrayView bytes = res::FindBitmapResource(number);
    const std::optional<DibLayout> layout = ReadLayout(bytes);
    if (!layout || layout->bitCount < 1 || layout->bitCount > 8)
        return std::nullopt;
    LogicalPalette palette;
    palette.entries.reserve(layout->tableEntries);
    for (qint64 i = 0; i < layout->tableEntries; ++i)
        palette.entries.append(TableEntry(bytes, *layout, i));
    return palette;
}

int RealizeWindowPalette(const LogicalPalette* palette,
                         const std::function<void()>& invalidateWindow)
{
    // A true-colour display has no system palette: realising changes no
    // colours, so the window never needs repainting for it.
    Q_UNUSED(palette);
    Q_UNUSED(invalidateWindow);
    return 0;
}

std::optional<QImage> DecodeDib(QByteArrayView bytes, DibAlpha alpha)
{
    const std::optional<DibLayout> layout = ReadLayout(bytes);
    if (!layout || layout->compression != 0)
        return std::nullopt;
    const int bpp = layout->bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return std::nullopt;
    const qint64 width = layout->width;
    const qint64 height = layout->height < 0 ? -layout->height : layout->height;
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        return std::nullopt;
    const qint64 stride = (width * bpp + 31) / 32 * 4;
    const qint64 pixelOffset = layout->tableOffset + layout->tableEntries * 4;
    if (stride * height > bytes.size() - pixelOffset)
        return std::nullopt;

    // Indices past the table show black.
    std::array<QRgb, 256> lut;
    lut.fill(qRgb(0, 0, 0));
    if (bpp <= 8)
        for (qint64 i = 0; i < std::min<qint64>(layout->tableEntries, 256); ++i)
            lut[static_cast<std::size_t>(i)] = TableEntry(bytes, *layout, i);

    const bool withAlpha = bpp == 32 && alpha == DibAlpha::Kept;
    QImage image(static_cast<int>(width), static_cast<int>(height),
                 withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    const bool topDown = layout->height < 0;
    const auto* pixels = reinterpret_cast<const uchar*>(bytes.data() + pixelOffset);
    for (qint64 y = 0; y < height; ++y) {
        const uchar* row = pixels + (topDown ? y : height - 1 - y) * stride;
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (qint64 x = 0; x < width; ++x) {
            switch (bpp) {
            case 1:
                out[x] = lut[(row[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                out[x] = lut[x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F];
                break;
            case 8:
                out[x] = lut[row[x]];
                break;
            case 24:
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default:
                out[x] = qRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x],
                               withAlpha ? row[4 * x + 3] : 0xFF);
                break;
            }
        }
    }
    return image;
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

QImage LoadBitmapResource(int number, int scale)
{
    return FromSet(NumberCache(), number, scale);
}

QImage LoadBitmapResource(QStringView name, int scale)
{
    return FromSet(NameCache(), name.toString(), scale);
}

QSize BitmapResourceSize(int number)
{
    const QImage image = LoadBitmapResource(number);
    return image.isNull() ? QSize() : image.size();
}

QImage LoadIconResource(int number, int size)
{
    return IconCache().Get(
        {number, size},
        [](const QPair<int, int>& key) { return res::FindIconResource(key.first, key.second); },
        DibAlpha::Kept);
}

QImage LoadCursorImage(int number)
{
    // Size 0 is never an icon's, so the cursor shares the icon cache.
    return IconCache().Get(
        {number, 0}, [](const QPair<int, int>& key) { return res::FindCursorResource(key.first); },
        DibAlpha::Kept);
}

bool DrawBitmapResource(QPainter& surface, const LogicalPalette* palette, int number, int dx,
                        int dy, int dw, int dh, int sx, int sy, int sw, int sh)
{
    // The palette only matters on palette displays; a true-colour surface takes
    // the colours as they are.
    Q_UNUSED(palette);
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

bool DrawBitmapAt(QPainter& surface, const LogicalPalette* palette, int number, int x, int y)
{
    return DrawBitmapResource(surface, palette, number, x, y, 0, 0, 0, 0, 0, 0);
}

bool DrawBitmapSized(QPainter& surface, const LogicalPalette* palette, int number, int x, int y,
                     int w, int h)
{
    return DrawBitmapResource(surface, palette, number, x, y, w, h, 0, 0, w, h);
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

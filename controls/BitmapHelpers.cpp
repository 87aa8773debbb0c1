#include "controls/BitmapHelpers.h"

#include "resources/BitmapResource.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintDevice>
#include <QPaintEngine>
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

DecodedCache<int>& NumberCache()
{
    static DecodedCache<int> cache;
    return cache;
}

DecodedCache<QString>& NameCache()
{
    static DecodedCache<QString> cache;
    return cache;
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
    // The painter's own transform, without the offset a widget painted into
    // its window's buffer carries; images and pixmaps count in device pixels.
    const QTransform toLogical = surface.combinedTransform().inverted(&invertible);
    if (device == nullptr || !invertible)
        return {};
    const qreal ratio = device->devType() == QInternal::Widget ? 1.0 : device->devicePixelRatioF();
    const QRectF deviceArea(0, 0, device->width() / ratio, device->height() / ratio);
    QRect area = toLogical.mapRect(deviceArea).toAlignedRect();
    if (surface.hasClipping())
        area &= surface.clipBoundingRect().toAlignedRect();
    return area;
}

// An unclipped painter on an RGB32 image that only moves by whole pixels:
// a plain copy or a solid fill then goes straight to the pixels, sparing the
// painter's cost per call, which the many small copies of a page add up to.
struct DirectPixels
{
    uchar* bits = nullptr; // the painter draws into these very pixels
    qsizetype stride = 0;
    QPoint offset; // logical to image coordinates
    QRect visible; // the image in logical coordinates

    QRgb* Row(int y) const
    {
        return reinterpret_cast<QRgb*>(bits + (y + offset.y()) * stride) + offset.x();
    }
};

// The pixels of the image a painter draws into, when it moves by whole pixels only.
std::optional<DirectPixels> PixelsOfImage(const QPainter& surface, const QImage& image)
{
    const QTransform& transform = surface.deviceTransform();
    if (image.devicePixelRatio() != 1.0 || transform.type() > QTransform::TxTranslate ||
        transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return std::nullopt;
    const QPoint offset(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    // constBits, so the image is not detached from the painter's buffer.
    return DirectPixels{const_cast<uchar*>(image.constBits()), image.bytesPerLine(), offset,
                        QRect(-offset, image.size())};
}

bool Unclipped(const QPainter& surface)
{
    return surface.isActive() && !surface.hasClipping() && surface.opacity() == 1.0;
}

std::optional<DirectPixels> DirectPixelsOf(const QPainter& surface)
{
    const QPaintDevice* device = surface.device();
    if (!Unclipped(surface) || device == nullptr || device->devType() != QInternal::Image)
        return std::nullopt;
    const auto* image = static_cast<const QImage*>(device);
    if (image->format() != QImage::Format_RGB32)
        return std::nullopt;
    return PixelsOfImage(surface, *image);
}

// A widget's paint into its window's raster buffer: that buffer, and the
// paint's region in it (the painter draws nowhere else).
struct WindowPixels
{
    DirectPixels pixels;
    QRegion region; // in the buffer's coordinates
    bool alpha;     // ARGB32: a copied pixel is made opaque, as the painter's copy makes it
};

std::optional<WindowPixels> WindowPixelsOf(const QPainter& surface)
{
    const QPaintDevice* device = surface.device();
    const QPaintEngine* engine = surface.paintEngine();
    if (!Unclipped(surface) || device == nullptr || device->devType() != QInternal::Widget ||
        engine == nullptr || engine->type() != QPaintEngine::Raster)
        return std::nullopt;
    const QPaintDevice* buffer = engine->paintDevice();
    if (buffer == nullptr || buffer->devType() != QInternal::Image)
        return std::nullopt;
    const auto* image = static_cast<const QImage*>(buffer);
    const bool alpha = image->format() == QImage::Format_ARGB32_Premultiplied;
    const QRegion region = engine->systemClip();
    if ((!alpha && image->format() != QImage::Format_RGB32) || region.isEmpty())
        return std::nullopt;
    const std::optional<DirectPixels> pixels = PixelsOfImage(surface, *image);
    if (!pixels)
        return std::nullopt;
    return WindowPixels{*pixels, region, alpha};
}

// Copies rows of pixels from one image to another. Rows that lie back to back
// in both (whole rows of images of one width) go as one block: row by row,
// such a copy runs markedly slower than the pixels need.
void CopyRows(const uchar* from, qsizetype fromStride, uchar* to, qsizetype toStride, int width,
              int rows)
{
    const qsizetype bytes = qsizetype(width) * qsizetype(sizeof(QRgb));
    if (fromStride == bytes && toStride == bytes) {
        std::memcpy(to, from, std::size_t(bytes * rows));
        return;
    }
    for (int j = 0; j < rows; ++j)
        std::memcpy(to + j * toStride, from + j * fromStride, std::size_t(bytes));
}

// The plain copy behind every helper, nearest neighbour when the sizes differ.
bool CopyPixels(QPainter& surface, const QImage& image, const Axis& across, const Axis& down)
{
    if (!surface.isActive())
        return false;
    std::optional<DirectPixels> direct;
    if (image.format() == QImage::Format_RGB32)
        direct = DirectPixelsOf(surface);
    const QRect visible = direct ? direct->visible : VisibleArea(surface);
    if (visible.isEmpty())
        return false;
    const Span columns = MappedSpan(across, image.width(), visible.left(), visible.right());
    const Span rows = MappedSpan(down, image.height(), visible.top(), visible.bottom());
    if (columns.IsEmpty() || rows.IsEmpty())
        return false;

    // Everything below lies in the visible area or in the image, so it fits in int.
    const QPoint at(static_cast<int>(across.dest + columns.first),
                    static_cast<int>(down.dest + rows.first));
    const int width = static_cast<int>(columns.Count());
    const int height = static_cast<int>(rows.Count());
    const bool sameSize = across.destSize == across.sourceSize && down.destSize == down.sourceSize;
    if (direct) {
        const DirectPixels& pixels = *direct;
        const int firstColumn = static_cast<int>(across.SourceOf(columns.first));
        const uchar* source = image.constBits();
        const qsizetype sourceStride = image.bytesPerLine();
        if (sameSize) {
            CopyRows(source + down.SourceOf(rows.first) * sourceStride + firstColumn * 4,
                     sourceStride, reinterpret_cast<uchar*>(pixels.Row(at.y()) + at.x()),
                     pixels.stride, width, height);
            return true;
        }
        for (int j = 0; j < height; ++j) {
            const auto* in = reinterpret_cast<const QRgb*>(source + down.SourceOf(rows.first + j) *
                                                                        sourceStride);
            QRgb* out = pixels.Row(at.y() + j) + at.x();
            for (int i = 0; i < width; ++i)
                out[i] = in[across.SourceOf(columns.first + i)];
        }
        return true;
    }
    const QPainter::CompositionMode previous = surface.compositionMode();
    surface.setCompositionMode(QPainter::CompositionMode_Source);
    bool drawn = true;
    if (sameSize) {
        surface.drawImage(at, image,
                          QRect(static_cast<int>(across.SourceOf(columns.first)),
                                static_cast<int>(down.SourceOf(rows.first)), width, height));
    } else {
        const QImage rgb = image.format() == QImage::Format_RGB32
                               ? image
                               : image.convertToFormat(QImage::Format_RGB32);
        QImage part(width, height, QImage::Format_RGB32);
        drawn = !part.isNull() && !rgb.isNull();
        for (int j = 0; drawn && j < height; ++j) {
            const auto* in = reinterpret_cast<const QRgb*>(
                rgb.constScanLine(static_cast<int>(down.SourceOf(rows.first + j))));
            auto* out = reinterpret_cast<QRgb*>(part.scanLine(j));
            for (int i = 0; i < width; ++i)
                out[i] = in[across.SourceOf(columns.first + i)];
        }
        if (drawn)
            surface.drawImage(at, part);
    }
    surface.setCompositionMode(previous);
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

QImage LoadBitmapResource(int number)
{
    return NumberCache().Get(number, [](int n) { return res::FindBitmapResource(n); });
}

QImage LoadBitmapResource(QStringView name)
{
    return NameCache().Get(name.toString(),
                           [](const QString& n) { return res::FindBitmapResource(n); });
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
    const QImage image = LoadBitmapResource(number);
    if (image.isNull())
        return false;
    const int width = image.width();
    const int height = image.height();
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
    if (ratio == 1.0 && DirectPixelsOf(surface)) {
        DrawDeviceBitmap(surface, picture, rect.x(), rect.y(), rect.width(), rect.height(),
                         rect.x(), rect.y());
        return;
    }
    const QPainter::CompositionMode previous = surface.compositionMode();
    surface.setCompositionMode(QPainter::CompositionMode_Source);
    surface.drawImage(QPointF(rect.topLeft()), picture,
                      QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
    surface.setCompositionMode(previous);
}

void CopyPictureArea(QPainter& surface, const QImage& picture, const QRegion& area)
{
    const std::optional<WindowPixels> window =
        picture.format() == QImage::Format_RGB32 && picture.devicePixelRatio() == 1.0
            ? WindowPixelsOf(surface)
            : std::nullopt;
    if (window) {
        const DirectPixels& out = window->pixels;
        const QPoint offset = out.offset;
        const QRect source = picture.rect().translated(offset) & out.visible.translated(offset);
        for (const QRect& rect : area.translated(offset) & window->region) {
            const QRect part = (rect & source).translated(-offset);
            if (part.isEmpty())
                continue;
            const uchar* in = picture.constScanLine(part.top()) + part.left() * 4;
            uchar* to = reinterpret_cast<uchar*>(out.Row(part.top()) + part.left());
            if (!window->alpha) {
                CopyRows(in, picture.bytesPerLine(), to, out.stride, part.width(), part.height());
                continue;
            }
            for (int j = 0; j < part.height(); ++j) {
                const auto* from = reinterpret_cast<const QRgb*>(in + j * picture.bytesPerLine());
                std::transform(from, from + part.width(),
                               reinterpret_cast<QRgb*>(to + j * out.stride),
                               [](QRgb pixel) { return pixel | 0xFF000000u; });
            }
        }
        return;
    }
    // Rectangle by rectangle, each under a clip of its own: a copy under a
    // clip of many rectangles costs the painter far more than the pixels.
    if (area.rectCount() <= 1 || surface.hasClipping()) {
        for (const QRect& rect : area)
            CopyPictureRect(surface, picture, rect);
        return;
    }
    for (const QRect& rect : area) {
        surface.setClipRect(rect, Qt::ReplaceClip);
        CopyPictureRect(surface, picture, rect);
    }
    surface.setClipping(false);
}

Rgb32Pixels WritablePixels(QImage& image)
{
    if (image.format() != QImage::Format_RGB32 || image.devicePixelRatio() != 1.0)
        return {};
    return {image.bits(), image.bytesPerLine(), image.size()};
}

ConstRgb32Pixels PixelsOf(const QImage& image)
{
    if (image.format() != QImage::Format_RGB32 || image.devicePixelRatio() != 1.0)
        return {};
    return {image.constBits(), image.bytesPerLine(), image.size()};
}

bool CopyBitmapPart(QImage& target, const QRect& dest, const QImage& bitmap, QPoint source)
{
    const ConstRgb32Pixels from = PixelsOf(bitmap);
    return from.bits != nullptr && CopyBitmapPart(WritablePixels(target), dest, from, source);
}

bool CopyBitmapPart(const Rgb32Pixels& target, const QRect& dest, const ConstRgb32Pixels& bitmap,
                    QPoint source)
{
    if (target.bits == nullptr || bitmap.bits == nullptr)
        return false;
    // Source rows count from the bottom row up.
    const QPoint shift = dest.topLeft() -
                         QPoint(source.x(), bitmap.size.height() - source.y() - dest.height());
    const QRect shown =
        dest & QRect(QPoint(0, 0), target.size) & QRect(shift, bitmap.size);
    if (shown.isEmpty())
        return true;
    const QRect from = shown.translated(-shift);
    CopyRows(bitmap.bits + from.top() * bitmap.stride + from.left() * 4, bitmap.stride,
             target.bits + shown.top() * target.stride + shown.left() * 4, target.stride,
             shown.width(), shown.height());
    return true;
}

void FillRects(QPainter& surface, const QRect* first, const QRect* last, const QColor& colour)
{
    const std::optional<DirectPixels> direct = DirectPixelsOf(surface);
    if (!direct) {
        for (const QRect* rect = first; rect != last; ++rect)
            surface.fillRect(*rect, colour);
        return;
    }
    // The solid colour the painter's fill would store in an RGB32 image.
    const QRgb pixel = 0xFF000000u | colour.rgb();
    for (const QRect* rect = first; rect != last; ++rect) {
        const QRect part = *rect & direct->visible;
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::fill_n(direct->Row(y) + part.left(), part.width(), pixel);
    }
}

bool DrawDeviceBitmap(QPainter& surface, const QImage& bitmap, int dx, int dy, int w, int h, int sx,
                      int sy)
{
    if (bitmap.isNull() || w < 0 || h < 0)
        return false;
    w = w != 0 ? w : bitmap.width();
    h = h != 0 ? h : bitmap.height();
    return CopyPixels(surface, bitmap, {dx, w, sx, w}, {dy, h, sy, h});
}

} // namespace controls

/*
 * Turns bitmap, icon and cursor resources into images and keeps each result for the life of the
 * process. The loaders go through a DecodedCache, which on a miss finds the resource bytes and
 * hands them to DecodeDib. ReadLayout checks the header and colour table first, and DecodeDib then
 * checks the extent of the pixel data, so its pixel loop indexes without further tests.
 * CreatePaletteFromBitmapResource shares ReadLayout but goes past the caches.
 */
#include "controls/DibDecoder.h"

#include "resources/BitmapResource.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <array>

namespace controls {
namespace {

constexpr qint64 kInfoHeaderSize = 40;
// Far above any skin picture; keeps a hostile header from asking for a huge image.
constexpr qint64 kMaxSide = 16384;

// The caller makes sure that the value's bytes, counted from at, lie within bytes; at needs no
// alignment.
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
    // Held in 64 bits so that negating the lowest 32-bit height cannot overflow, nor can the size
    // products computed from these fields.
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
    // Longer headers are accepted and their extra fields ignored; the colour table is taken to
    // start right where the header ends.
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
    // Each entry takes 4 bytes: 1064 bytes with a 40-byte header leave 1024, just enough for 256
    // entries.
    if (layout.tableEntries * 4 > bytes.size() - layout.tableOffset)
        return std::nullopt;
    return layout;
}

QRgb TableEntry(QByteArrayView bytes, const DibLayout& layout, qint64 index)
{
    const char* e = bytes.data() + layout.tableOffset + index * 4;
    // Stored as blue, green, red and a fourth byte that is not read; qRgb makes the colour opaque.
    return qRgb(static_cast<uchar>(e[2]), static_cast<uchar>(e[1]), static_cast<uchar>(e[0]));
}

template <typename Key> class DecodedCache
{
public:
    // The alpha mode is not part of the key, so one cache must keep to one mode, as IconCache does
    // with Kept.
    template <typename Find>
    QImage Get(const Key& key, Find find, DibAlpha alpha = DibAlpha::Reserved)
    {
        // Held through both lookup and decoding, so two threads asking for one key decode it once.
        // The mutex is not recursive: find must not call Get on the same cache.
        QMutexLocker lock(&mutex);
        const auto it = images.constFind(key);
        if (it != images.cend())
            return *it;
        const std::optional<QImage> decoded = DecodeDib(find(key), alpha);
        // A missing or undecodable picture is stored as a null image, so the next request gets
        // that answer without searching again.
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
            // Setting the ratio detaches this copy, and the cached image keeps its ratio of 1. A
            // picture 64 pixels wide at scale 2 gets a logical width of 32.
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

} // namespace

std::optional<LogicalPalette> CreatePaletteFromBitmapResource(int number)
{
    const QByteArrayView bytes = res::FindBitmapResource(number);
    // Compression is not looked at here, since only the colour table is read.
    const std::optional<DibLayout> layout = ReadLayout(bytes);
    if (!layout || layout->bitCount < 1 || layout->bitCount > 8)
        return std::nullopt;
    LogicalPalette palette;
    palette.entries.reserve(layout->tableEntries);
    for (qint64 i = 0; i < layout->tableEntries; ++i)
        palette.entries.append(TableEntry(bytes, *layout, i));
    return palette;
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
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 whole
    // words, so 16 bytes.
    const qint64 stride = (width * bpp + 31) / 32 * 4;
    const qint64 pixelOffset = layout->tableOffset + layout->tableEntries * 4;
    if (stride * height > bytes.size() - pixelOffset)
        return std::nullopt;

    // Indices past the table show black.
    std::array<QRgb, 256> lut;
    // With 256 entries, an index of 8 bits or fewer stays inside the array however short the table
    // is.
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
        // Bottom-up rows are mirrored: with height 3, image row 0 comes from stored row 2.
        const uchar* row = pixels + (topDown ? y : height - 1 - y) * stride;
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (qint64 x = 0; x < width; ++x) {
            switch (bpp) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 takes byte 1 shifted right by 5.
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
    // Decodes and caches the whole picture, not just its header, so a later load at scale 1 costs
    // only a lookup.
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

} // namespace controls

/*
 * Turns pictures into the bytes of a device-independent bitmap and reduces drawn ones to 256
 * colours. ToIndexed8 counts the colours of a picture, has MedianCut build a table from them, and
 * maps each colour to its Nearest entry. The resulting DibPicture fits EncodeDib, which writes
 * header, table and rows in that order, taking the rows from EncodeRow. The median cut boxes are
 * ranges in one shared colour vector that is sorted in place, so the colours come back in a
 * different order.
 */
#include "resources/skingen/Dib.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace skingen {
namespace {

// Goes through qToLittleEndian so the bytes come out the same whatever the host's byte order.
void PutU16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void PutU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Entries actually written after the header, which can differ from the header's own count: 4 bits
// with a count of 0 gives 16, while 24 bits with 0 gives no table.
int TableSize(const DibPicture& p)
{
    if (p.bitCount > 8)
        return p.colourCount;
    return p.colourCount != 0 ? p.colourCount : 1 << p.bitCount;
}

QByteArray EncodeRow(const DibPicture& p, int y)
{
    const int w = p.image.width();
    QByteArray row;
    if (p.bitCount <= 8) {
        const uchar* src = p.image.constScanLine(y);
        const int perByte = 8 / p.bitCount;
        for (int x = 0; x < w; x += perByte) {
            uchar byte = 0;
            for (int k = 0; k < perByte; ++k) {
                // Positions past the right edge are filled with index 0, so 5 pixels at 4 bits
                // still make 3 whole bytes.
                const uchar index = x + k < w ? src[x + k] : 0;
                // The leftmost pixel takes the highest bits: at 4 bits, indices 3 and 10 become
                // 0x3A. An index must fit in bitCount bits, or it would spill into its neighbour.
                byte = static_cast<uchar>(byte | index << (8 - p.bitCount * (k + 1)));
            }
            row.append(static_cast<char>(byte));
        }
    } else {
        // 32-bit pictures (icons, cursors) carry their alpha, not premultiplied.
        const QImage argb = p.image.convertToFormat(QImage::Format_ARGB32);
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            row.append(static_cast<char>(qBlue(c)));
            row.append(static_cast<char>(qGreen(c)));
            row.append(static_cast<char>(qRed(c)));
            if (p.bitCount == 32)
                row.append(static_cast<char>(qAlpha(c)));
        }
    }
    // Must agree with the stride in EncodeDib: 5 pixels at 24 bits are 15 bytes, padded to 16.
    while (row.size() % 4 != 0)
        row.append('\0');
    return row;
}

// Median cut: the box of colours with the largest error is split at the
// weighted median of its widest channel until there are enough boxes.
struct ColourCount
{
    // Red, green, blue; the position here is also the axis number in Box.
    std::array<int, 3> c;
    qint64 count;
};

// A half-open range of the colour vector. Ranges never overlap, so sorting one box leaves the
// others intact.
struct Box
{
    std::size_t begin;
    std::size_t end;
    double error = 0;
    int axis = 0;
};

// The error is the squared deviation from the mean, weighted by pixel count and summed over the
// channels. Values 10 and 20, once each, give 500 - 30 * 30 / 2 = 50. The channel with the largest
// share becomes the axis to split on.
void Measure(Box& box, const std::vector<ColourCount>& colours)
{
    std::array<double, 3> sum{}, sumSq{};
    double n = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        const auto& cc = colours[i];
        for (int a = 0; a < 3; ++a) {
            sum[a] += double(cc.c[a]) * cc.count;
            sumSq[a] += double(cc.c[a]) * cc.c[a] * cc.count;
        }
        n += cc.count;
    }
    box.error = 0;
    double widest = -1;
    for (int a = 0; a < 3; ++a) {
        const double variance = sumSq[a] - sum[a] * sum[a] / n;
        box.error += variance;
        if (variance > widest) {
            widest = variance;
            box.axis = a;
        }
    }
    // A single colour cannot be split, and a zero error keeps MedianCut from trying.
    if (box.end - box.begin < 2)
        box.error = 0;
}

QList<QRgb> MedianCut(std::vector<ColourCount>& colours, int wanted)
{
    std::vector<Box> boxes{{0, colours.size()}};
    Measure(boxes.front(), colours);
    while (static_cast<int>(boxes.size()) < wanted) {
        auto worst = std::max_element(boxes.begin(), boxes.end(),
                                      [](const Box& a, const Box& b) { return a.error < b.error; });
        // No box is left worth splitting, so a picture with few colours gets a table shorter than
        // wanted.
        if (worst->error <= 0)
            break;
        Box box = *worst;
        const int axis = box.axis;
        std::sort(
            colours.begin() + static_cast<std::ptrdiff_t>(box.begin),
            colours.begin() + static_cast<std::ptrdiff_t>(box.end),
            [axis](const ColourCount& a, const ColourCount& b) { return a.c[axis] < b.c[axis]; });
        qint64 total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i)
            total += colours[i].count;
        qint64 seen = 0;
        std::size_t split = box.begin + 1;
        // Stops short of the last colour so that neither half is empty. Counts 1, 1, 6 never reach
        // half of 8 within the loop, and the split falls before the 6.
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            seen += colours[i].count;
            split = i + 1;
            if (seen * 2 >= total)
                break;
        }
        Box low{box.begin, split}, high{split, box.end};
        Measure(low, colours);
        Measure(high, colours);
        *worst = low;
        // Comes after the low half is stored, because push_back may reallocate and invalidate the
        // iterator.
        boxes.push_back(high);
    }
    QList<QRgb> table;
    for (const Box& box : boxes) {
        std::array<double, 3> sum{};
        double n = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            for (int a = 0; a < 3; ++a)
                sum[a] += double(colours[i].c[a]) * colours[i].count;
            n += colours[i].count;
        }
        // The entry is the box's mean weighted by pixel count, so frequent colours pull it toward
        // themselves.
        table.append(qRgb(qRound(sum[0] / n), qRound(sum[1] / n), qRound(sum[2] / n)));
    }
    return table;
}

// Squared distance with green weighted most and blue least: 10 steps of green cost 400, of blue
// 200. The maximum, 9 * 255 * 255, fits an int, and a tie keeps the lower index.
int Nearest(const QList<QRgb>& table, QRgb c)
{
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int i = 0; i < table.size(); ++i) {
        const int dr = qRed(table[i]) - qRed(c);
        const int dg = qGreen(table[i]) - qGreen(c);
        const int db = qBlue(table[i]) - qBlue(c);
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

QByteArray EncodeDib(const DibPicture& p)
{
    const int w = p.image.width();
    const int h = p.image.height();
    const int tableSize = TableSize(p);
    // EncodeRow reads one byte per pixel as a table index, which holds only for this format.
    if (p.bitCount <= 8 && p.image.format() != QImage::Format_Indexed8)
        throw std::invalid_argument("an indexed picture needs an Indexed8 image");
    const int stride = ((w * p.bitCount + 31) / 32) * 4;

    QByteArray out;
    PutU32(out, 40);
    PutU32(out, static_cast<quint32>(w));
    // A positive height declares the rows bottom first, matching the loop at the end.
    PutU32(out, static_cast<quint32>(h));
    PutU16(out, 1);
    PutU16(out, static_cast<quint16>(p.bitCount));
    PutU32(out, 0); // no compression
    PutU32(out, static_cast<quint32>(stride * h));
    PutU32(out, 2835); // 72 dots per inch
    PutU32(out, 2835);
    PutU32(out, static_cast<quint32>(p.colourCount));
    PutU32(out, 0);

    const QList<QRgb> table = p.image.colorTable();
    // A short table is filled up with black, since the pixels must start right after tableSize
    // entries.
    for (int i = 0; i < tableSize; ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    for (int y = h - 1; y >= 0; --y)
        out.append(EncodeRow(p, y));
    return out;
}

DibPicture ToIndexed8(const QImage& drawn)
{
    const QImage rgb = drawn.convertToFormat(QImage::Format_RGB32);
    // Keys have their alpha byte forced to 0xFF so that they equal the qRgb values used as keys in
    // indexOf.
    QHash<QRgb, qint64> histogram;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++histogram[line[x] | 0xFF000000u];
    }
    std::vector<ColourCount> colours;
    colours.reserve(static_cast<std::size_t>(histogram.size()));
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        colours.push_back({{qRed(it.key()), qGreen(it.key()), qBlue(it.key())}, it.value()});
    // QHash iterates in no fixed order; sorting first makes the same picture give the same table
    // each time.
    std::sort(colours.begin(), colours.end(),
              [](const ColourCount& a, const ColourCount& b) { return a.c < b.c; });
    const QList<QRgb> table = MedianCut(colours, 256);

    // Nearest runs once per distinct colour instead of once per pixel.
    QHash<QRgb, int> indexOf;
    for (const ColourCount& cc : colours) {
        const QRgb c = qRgb(cc.c[0], cc.c[1], cc.c[2]);
        indexOf.insert(c, Nearest(table, c));
    }
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = static_cast<uchar>(indexOf.value(line[x] | 0xFF000000u));
    }
    return {indexed, 8, 0};
}

QImage Preview(const DibPicture& p)
{
    return p.image.convertToFormat(p.bitCount == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace skingen

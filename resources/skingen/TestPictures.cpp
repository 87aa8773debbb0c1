// Tiny pictures with exactly known pixels for the bitmap helper tests; their
// contents are listed in resources/README.md and spelled out again by the tests.
#include "resources/ResourceIds.h"
#include "resources/skingen/Skin.h"

#include <initializer_list>

namespace skingen {
namespace {

// Turns rows of palette indices into an 8-bit image. The height follows from the number of rows
// but the width is not checked, so each row must list exactly width values, all within the table.
QImage Indexed(int width, std::initializer_list<std::initializer_list<int>> rowsTopFirst,
               const QList<QRgb>& table)
{
    QImage image(width, static_cast<int>(rowsTopFirst.size()), QImage::Format_Indexed8);
    image.setColorTable(table);
    int y = 0;
    for (const auto& row : rowsTopFirst) {
        int x = 0;
        for (int index : row)
            image.scanLine(y)[x++] = static_cast<uchar>(index);
        ++y;
    }
    return image;
}

DibPicture DrawTestPicture8BitFullTable()
{
    QList<QRgb> table;
    // Blue wraps: entry 7 has 259 % 256 = 3.
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, 255 - i, (i * 37) % 256));
    // 5 wide: each row carries 3 bytes of padding.
    return {Indexed(5, {{1, 2, 3, 4, 5}, {11, 12, 13, 14, 15}, {21, 22, 23, 24, 255}}, table), 8,
            0};
}

DibPicture DrawTestPicture8BitShortTable()
{
    QList<QRgb> table;
    // The top entry is (240, 121, 15), so no channel leaves its range.
    for (int i = 0; i < 16; ++i)
        table.append(qRgb(16 * i, 8 * i + 1, 255 - 16 * i));
    return {Indexed(6, {{0, 1, 2, 3, 4, 5}, {15, 14, 13, 12, 11, 10}}, table), 8, 16};
}

DibPicture DrawTestPicture4Bit()
{
    QList<QRgb> table;
    // The ramps use the full range: entry 15 is (0, 255, 128).
    for (int i = 0; i < 16; ++i)
        table.append(qRgb(255 - 17 * i, 17 * i, 128));
    // Held at one byte per pixel; the bit count of 4 means indices must stay below 16.
    return {Indexed(5, {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 15}}, table), 4, 0};
}

DibPicture DrawTestPicture24Bit()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(2, 0, qRgb(0, 0, 255));
    // Three unequal channels reveal a swapped byte order.
    image.setPixel(0, 1, qRgb(1, 2, 3));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    image.setPixel(2, 1, qRgb(200, 100, 50));
    return {image, 24, 0};
}

} // namespace

void AddTestPictures(Skin& skin)
{
    // Only the functions are registered. The generator later calls them and stops if size or depth
    // differs from the inventory.
    skin.Stored(res::kTestPicture8BitFullTable, DrawTestPicture8BitFullTable);
    skin.Stored(res::kTestPicture8BitShortTable, DrawTestPicture8BitShortTable);
    skin.Stored(res::kTestPicture4Bit, DrawTestPicture4Bit);
    skin.Stored(res::kTestPicture24Bit, DrawTestPicture24Bit);
}

} // namespace skingen

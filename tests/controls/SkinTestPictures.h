/*
 * Builds in memory the RGB32 images that the test pictures should decode to, so a test can compare
 * them with what the bitmap helpers return. Pictures with a palette are written as rows of colour
 * indices, which FromRows turns into pixels through the colour formula of that picture; the 24-bit
 * one is listed pixel by pixel. ExpectedTestPicture picks the image by resource number, and
 * AddTestPictureRows feeds the same four numbers to a data-driven test, so a new picture needs an
 * entry in both.
 */
#pragma once

#include "resources/ResourceIds.h"

#include <QImage>
#include <QList>
#include <QTest>

// The skin's test pictures as resources/README.md lists their pixels, for
// the bitmap helper tests.
namespace skintest {

inline constexpr int kUnusedNumber = 59999;

using Rows = QList<QList<int>>; // palette indices, top row first; -1 = not drawn

// The test pictures as the skin documents them.
inline QRgb FullTableColour(int i)
{
    return qRgb(i, 255 - i, (i * 37) % 256);
}

inline QRgb ShortTableColour(int i)
{
    return qRgb(16 * i, 8 * i + 1, 255 - 16 * i);
}

inline QRgb FourBitColour(int i)
{
    return qRgb(255 - 17 * i, 17 * i, 128);
}

inline const Rows kFullTableRows{{1, 2, 3, 4, 5}, {11, 12, 13, 14, 15}, {21, 22, 23, 24, 255}};

// Takes the width from the first row, so rows must not be empty and no row may be shorter than the
// first. Indices go straight to colour, so -1 has no place here.
inline QImage FromRows(const Rows& rows, QRgb (*colour)(int))
{
    QImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()),
                 QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colour(rows[y][x]));
    return image;
}

inline QImage ExpectedTestPicture(int number)
{
    switch (number) {
    case res::kTestPicture8BitFullTable:
        return FromRows(kFullTableRows, FullTableColour);
    case res::kTestPicture8BitShortTable:
        return FromRows({{0, 1, 2, 3, 4, 5}, {15, 14, 13, 12, 11, 10}}, ShortTableColour);
    case res::kTestPicture4Bit:
        return FromRows({{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 15}}, FourBitColour);
    case res::kTestPicture24Bit: {
        QImage image(3, 2, QImage::Format_RGB32);
        const QRgb pixels[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                                   {qRgb(1, 2, 3), qRgb(255, 255, 255), qRgb(200, 100, 50)}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                image.setPixel(x, y, pixels[y][x]);
        return image;
    }
    default:
        return {};
    }
}

// One row for each test picture, by its number.
inline void AddTestPictureRows()
{
    QTest::addColumn<int>("number");
    QTest::newRow("8 bpp, full table, padded rows") << res::kTestPicture8BitFullTable;
    QTest::newRow("8 bpp, 16-entry table") << res::kTestPicture8BitShortTable;
    QTest::newRow("4 bpp, odd width") << res::kTestPicture4Bit;
    QTest::newRow("24 bpp, no table") << res::kTestPicture24Bit;
}

// The colours of the hand-made bitmaps.
inline constexpr QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
                      kWhite = qRgb(255, 255, 255), kBlack = qRgb(0, 0, 0);

} // namespace skintest

// The bitmap helpers against the skin's test pictures (resources/README.md
// lists their pixels) and against hand-made bitmap bytes.
#include "controls/BitmapHelpers.h"
#include "resources/BitmapResource.h"
#include "resources/ResourceIds.h"

#include <QPainter>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <memory>

using controls::LogicalPalette;

namespace {

// The test cases for a missing bitmap rely on this number having no bitmap in the skin.
constexpr int kUnusedNumber = 59999;
// Fills the canvases before drawing. No test picture contains this colour; index 255 of the full
// table comes close with (255, 0, 219). A pixel that still shows it was therefore not painted.
const QRgb kUntouched = qRgb(255, 0, 255);

using Rows = QList<QList<int>>; // palette indices, top row first; -1 = not drawn

// The test pictures as the skin documents them.
QRgb FullTableColour(int i)
{
    // Index 255 gives (255, 0, 219), since 255 * 37 = 9435 and 9435 % 256 = 219. Red equals the
    // index, so a wrong pixel tells which entry was taken.
    return qRgb(i, 255 - i, (i * 37) % 256);
}

QRgb ShortTableColour(int i)
{
    // Meant for indices 0 to 15: 15 gives (240, 121, 15), while 16 would push red to 256, past one
    // byte.
    return qRgb(16 * i, 8 * i + 1, 255 - 16 * i);
}

QRgb FourBitColour(int i)
{
    // Steps of 17 spread sixteen indices over the whole byte range: 0 gives (255, 0, 128) and 15
    // gives (0, 255, 128).
    return qRgb(255 - 17 * i, 17 * i, 128);
}

// Five pixels leave three padding bytes in a stored 8-bit row, and the final 255 reaches the last
// entry of the table.
const Rows kFullTableRows{{1, 2, 3, 4, 5}, {11, 12, 13, 14, 15}, {21, 22, 23, 24, 255}};

// The pixels of a new QImage start undefined, so the loops must reach every one. The first row
// sets the width for all rows.
QImage FromRows(const Rows& rows, QRgb (*colour)(int))
{
    QImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()),
                 QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colour(rows[y][x]));
    return image;
}

// A number without a case gives a null image, which a decoded picture cannot equal, so its
// comparison fails.
QImage ExpectedTestPicture(int number)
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

// Device-independent bitmap bytes made by hand.
struct DibFields
{
    // The test cases fill these fields by position, so their order matters: {1, 1, 8, 1, one,
    // pixel, 40, 1} ends with header size 40 and compression 1.
    int width;
    // Negative when the rows are stored top first.
    int height;
    int bitCount;
    // 0 stands for a full table, 256 entries at 8 bits. It is written independently of the length
    // of table, so a header can claim 300 entries and carry one.
    quint32 colourCount = 0;
    QList<QRgb> table; // written as given
    QByteArray pixels; // rows as stored, padding included
    quint32 headerSize = 40;
    quint32 compression = 0;
};

// Lays out header, colour table and pixels one after the other, with little-endian numbers.
// Nothing is checked or corrected, so contradictory fields reach the decoder as given.
QByteArray MakeDib(const DibFields& fields)
{
    // At least 40 bytes even when the field says less, since the writes below reach up to byte 36.
    // Bytes not written stay zero; a header size of 108 puts 68 more of them before the table.
    QByteArray out(static_cast<qsizetype>(std::max<quint32>(fields.headerSize, 40)), '\0');
    char* h = out.data();
    qToLittleEndian<quint32>(fields.headerSize, h);
    qToLittleEndian<qint32>(fields.width, h + 4);
    qToLittleEndian<qint32>(fields.height, h + 8);
    qToLittleEndian<quint16>(1, h + 12);
    qToLittleEndian<quint16>(static_cast<quint16>(fields.bitCount), h + 14);
    qToLittleEndian<quint32>(fields.compression, h + 16);
    qToLittleEndian<quint32>(fields.colourCount, h + 32);
    // An entry is stored as blue, green, red and a zero byte, the reverse of the order qRgb takes.
    for (const QRgb c : fields.table) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    return out + fields.pixels;
}

// The height follows from the pixel count: 20 colours at width 10 make 2 rows. The count must be a
// multiple of width, or the last pixels would land outside the image.
QImage Image(int width, std::initializer_list<QRgb> pixelsTopFirst)
{
    const int height = static_cast<int>(pixelsTopFirst.size()) / width;
    QImage image(width, height, QImage::Format_RGB32);
    int i = 0;
    for (const QRgb c : pixelsTopFirst) {
        image.setPixel(i % width, i / width, c);
        ++i;
    }
    return image;
}

// Decodes from a buffer of exactly the given size, so that any read past
// its end is caught by the sanitizers.
std::optional<QImage> DecodeExact(const QByteArray& bytes)
{
    const std::unique_ptr<char[]> copy(new char[static_cast<std::size_t>(bytes.size()) + 1]);
    std::copy(bytes.cbegin(), bytes.cend(), copy.get());
    return controls::DecodeDib(QByteArrayView(copy.get(), bytes.size()));
}

// The fill is needed because a new QImage has undefined pixels, and the tests compare the
// unpainted area too.
QImage Canvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(kUntouched);
    return canvas;
}

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
           kWhite = qRgb(255, 255, 255), kBlack = qRgb(0, 0, 0);

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row and reads its values with
// QFETCH; the names in QFETCH must match the columns.
class TestBitmapHelpers : public QObject
{
    Q_OBJECT

private slots:
    void palette_data();
    void palette();
    void decodeTestPictures_data();
    void decodeTestPictures();
    void decodeLayouts_data();
    void decodeLayouts();
    void hostileBytesDecodeToNothing_data();
    void hostileBytesDecodeToNothing();
    void truncatedAtEveryLength_data();
    void truncatedAtEveryLength();
    void resourceSize_data();
    void resourceSize();
    void drawBitmapResource_data();
    void drawBitmapResource();
    void drawWholeTestPicture_data();
    void drawWholeTestPicture();
    void drawNothing_data();
    void drawNothing();
    void drawIsPlainCopyWhateverTheMode();
    void paletteChangesNothingOnTrueColour();
    void drawDeviceBitmap_data();
    void drawDeviceBitmap();
    void realizeChangesNoColours();
    void copyIsTheSameOnEveryImageFormat_data();
    void copyIsTheSameOnEveryImageFormat();
    void drawAtEveryPixelRatioLandsWhereItDoesAtOne_data();
    void drawAtEveryPixelRatioLandsWhereItDoesAtOne();
};

void TestBitmapHelpers::palette_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("entries"); // -1 = no palette
    QTest::addColumn<int>("probe");
    QTest::addColumn<QRgb>("probeColour");

    QTest::newRow("8 bpp, count 0: 2^8 entries")
        << res::kTestPicture8BitFullTable << 256 << 255 << qRgb(255, 0, 219);
    QTest::newRow("8 bpp, count 16: exactly 16")
        << res::kTestPicture8BitShortTable << 16 << 15 << qRgb(240, 121, 15);
    QTest::newRow("4 bpp, count 0: 2^4 entries")
        << res::kTestPicture4Bit << 16 << 15 << qRgb(0, 255, 128);
    // QRgb() switches the probe off for this picture; its entries are still compared with the
    // stored table.
    QTest::newRow("card picture") << res::kCardPicture << 256 << 0 << QRgb();
    QTest::newRow("24 bpp: none") << res::kTestPicture24Bit << -1 << 0 << QRgb();
    QTest::newRow("missing: none") << kUnusedNumber << -1 << 0 << QRgb();
}

void TestBitmapHelpers::palette()
{
    QFETCH(int, number);
    QFETCH(int, entries);
    QFETCH(int, probe);
    QFETCH(QRgb, probeColour);

    const std::optional<LogicalPalette> palette = controls::CreatePaletteFromBitmapResource(number);
    if (entries < 0) {
        QVERIFY(!palette);
        return;
    }
    // Must hold before the palette is dereferenced, and the size check below keeps the loop's
    // indexing within the entries.
    QVERIFY(palette);
    QCOMPARE(palette->version, 0x300);
    QCOMPARE(palette->entries.size(), entries);
    // Every entry is the table's red, green and blue (stored blue, green, red, 0).
    const QByteArrayView bytes = res::FindBitmapResource(number);
    for (int i = 0; i < entries; ++i) {
        // The table starts right after a 40-byte header with 4 bytes an entry, so entry 15 begins
        // at byte 100. A picture with a longer header would be read at the wrong place here.
        const auto* e = reinterpret_cast<const uchar*>(bytes.data()) + 40 + 4 * i;
        QCOMPARE(palette->entries[i], qRgb(e[2], e[1], e[0]));
    }
    // QRgb() is 0, while qRgb sets the alpha byte to 255, so even a black probe differs from no
    // probe. The probe checks against a colour known beforehand, whereas the loop above takes its
    // expectation from the resource itself.
    if (probeColour != QRgb())
        QCOMPARE(palette->entries[probe], probeColour);
}

void TestBitmapHelpers::decodeTestPictures_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("8 bpp, full table, padded rows") << res::kTestPicture8BitFullTable;
    QTest::newRow("8 bpp, 16-entry table") << res::kTestPicture8BitShortTable;
    QTest::newRow("4 bpp, odd width") << res::kTestPicture4Bit;
    QTest::newRow("24 bpp, no table") << res::kTestPicture24Bit;
}

void TestBitmapHelpers::decodeTestPictures()
{
    QFETCH(int, number);
    const std::optional<QImage> decoded = controls::DecodeDib(res::FindBitmapResource(number));
    QVERIFY(decoded);
    // Images of different formats do not compare equal, so the decoder has to deliver
    // Format_RGB32, not just the right colours.
    QCOMPARE(*decoded, ExpectedTestPicture(number));
    QCOMPARE(controls::LoadBitmapResource(number), ExpectedTestPicture(number));
}

void TestBitmapHelpers::decodeLayouts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");

    // 10 pixels of 1 bit: 2 bytes, padded to 4; the bottom row comes first.
    const QByteArray oneBitRows = QByteArray::fromHex("C0400000A0800000");
    // The bytes A0 80 are 1010 0000 10 with the highest bit leftmost: white, black, white, five
    // black, white, black. They are stored second, so they form the top row.
    QTest::newRow("1 bpp, bottom-up")
        << MakeDib({10, 2, 1, 0, {kBlack, kWhite}, oneBitRows})
        << Image(10,
                 {kWhite, kBlack, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite, kBlack,
                  kWhite, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite});
    const QByteArray topRowFirst = QByteArray::fromHex("0001000001000000");
    // Each row is two indices plus two padding bytes. With height -2 the first stored row, 00 01,
    // is the top one: red, green.
    QTest::newRow("8 bpp, top-down (negative height)")
        << MakeDib({2, -2, 8, 2, {kRed, kGreen}, topRowFirst})
        << Image(2, {kRed, kGreen, kGreen, kRed});
    // Index 7 has no entry in a table of two. That pixel turns black, and the image as a whole
    // still decodes.
    QTest::newRow("8 bpp, index past the table shows black")
        << MakeDib({2, 1, 8, 2, {kRed, kGreen}, QByteArray::fromHex("01070000")})
        << Image(2, {kGreen, kBlack});
    // The high half of a byte is the left pixel, so 21 00 reads 2, 1, 0. The pixels begin after 3
    // entries, not after 16.
    QTest::newRow("4 bpp, colour count 3")
        << MakeDib({3, 1, 4, 3, {kRed, kGreen, kBlue}, QByteArray::fromHex("21000000")})
        << Image(3, {kBlue, kGreen, kRed});
    // At 24 bits the pixels hold their own colours, yet a colour count of 1 still puts 4 table
    // bytes in front of them, which the decoder must step over.
    QTest::newRow("24 bpp, colour count moves the pixels")
        << MakeDib({1, 2, 24, 1, {kWhite}, QByteArray::fromHex("030201000a0b0c00")})
        << Image(1, {qRgb(0x0c, 0x0b, 0x0a), qRgb(1, 2, 3)});
    QTest::newRow("32 bpp, the fourth byte is ignored")
        << MakeDib({2, 1, 32, 0, {}, QByteArray::fromHex("302010ff01020300")})
        << Image(2, {qRgb(0x10, 0x20, 0x30), qRgb(3, 2, 1)});
    // The header size field decides where the table starts: byte 108 here instead of 40.
    QTest::newRow("longer header: the table follows it")
        << MakeDib({1, 1, 8, 1, {kBlue}, QByteArray::fromHex("00000000"), 108})
        << Image(1, {kBlue});
}

void TestBitmapHelpers::decodeLayouts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    const std::optional<QImage> decoded = DecodeExact(bytes);
    QVERIFY(decoded);
    QCOMPARE(*decoded, expected);
}

void TestBitmapHelpers::hostileBytesDecodeToNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Index 0 and three padding bytes: the single row of a 1 x 1 picture at 8 bits. Together with
    // the one-entry table it makes a well-formed bitmap, from which many cases below differ in one
    // field.
    const QByteArray pixel = QByteArray::fromHex("00000000");
    const QList<QRgb> one{kRed};

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("shorter than a header") << MakeDib({1, 1, 8, 1, one, pixel}).left(39);
    QTest::newRow("header size 0") << MakeDib({1, 1, 8, 1, one, pixel, 0});
    // The size is patched in afterwards because MakeDib allocates as many header bytes as the
    // field says. 00 10 00 00 is 4096, far beyond the 48 bytes present.
    QTest::newRow("header size past the end")
        << MakeDib({1, 1, 8, 1, one, pixel}).replace(0, 4, QByteArray::fromHex("00100000"));
    QTest::newRow("huge header size")
        << MakeDib({1, 1, 8, 1, one, pixel}).replace(0, 4, QByteArray::fromHex("ffffffff"));
    QTest::newRow("width 0") << MakeDib({0, 1, 8, 1, one, pixel});
    QTest::newRow("negative width") << MakeDib({-4, 1, 8, 1, one, pixel});
    QTest::newRow("height 0") << MakeDib({1, 0, 8, 1, one, pixel});
    // INT_MIN has no positive counterpart in an int, so this top-down height cannot simply be
    // negated.
    QTest::newRow("lowest height") << MakeDib({1, INT_MIN, 8, 1, one, pixel});
    QTest::newRow("huge width, short data") << MakeDib({INT_MAX, 1, 8, 1, one, pixel});
    QTest::newRow("huge height, short data") << MakeDib({1, INT_MAX, 8, 1, one, pixel});
    QTest::newRow("huge top-down height") << MakeDib({1, -INT_MAX, 8, 1, one, pixel});
    // A row takes 262144 bytes, and 65536 rows make 2^34, which is 0 when cut to 32 bits. A size
    // check in 32-bit arithmetic would find the 4 pixel bytes here enough.
    QTest::newRow("width times stride overflows") << MakeDib({65536, 65536, 32, 0, {}, pixel});
    QTest::newRow("bit count 7") << MakeDib({1, 1, 7, 1, one, pixel});
    QTest::newRow("bit count 0") << MakeDib({1, 1, 0, 1, one, pixel});
    QTest::newRow("bit count 16") << MakeDib({1, 1, 16, 0, {}, pixel});
    QTest::newRow("bit count 65535") << MakeDib({1, 1, 65535, 0, {}, pixel});
    QTest::newRow("compressed") << MakeDib({1, 1, 8, 1, one, pixel, 40, 1});
    // 300 entries need 1200 bytes, but only 8 follow the header.
    QTest::newRow("colour count past the end") << MakeDib({1, 1, 8, 300, one, pixel});
    QTest::newRow("huge colour count") << MakeDib({1, 1, 8, 0xFFFFFFFFu, one, pixel});
    QTest::newRow("full table missing") << MakeDib({1, 1, 8, 0, one, pixel});
    // Five pixels take 8 bytes with padding and 7 are given. The pixels are complete, so the
    // missing byte is padding, and that alone must make the decoder refuse.
    QTest::newRow("row one byte short")
        << MakeDib({5, 1, 8, 1, one, QByteArray::fromHex("00000000000000")});
}

void TestBitmapHelpers::hostileBytesDecodeToNothing()
{
    QFETCH(QByteArray, bytes);
    // Refusal means an optional without a value; one that holds a null image would fail here.
    QVERIFY(!DecodeExact(bytes));
}

void TestBitmapHelpers::truncatedAtEveryLength_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("8 bpp") << res::kTestPicture8BitFullTable;
    QTest::newRow("8 bpp, short table") << res::kTestPicture8BitShortTable;
    QTest::newRow("4 bpp") << res::kTestPicture4Bit;
    QTest::newRow("24 bpp") << res::kTestPicture24Bit;
}

void TestBitmapHelpers::truncatedAtEveryLength()
{
    QFETCH(int, number);
    const QByteArray whole = res::FindBitmapResource(number).toByteArray();
    // Without this check, a resource that does not decode at all would pass the loop below.
    QVERIFY(DecodeExact(whole));
    // The longest cut is one byte short of the whole, so even the last padding byte is required.
    // This also means that the resources may carry nothing after their last row.
    for (qsizetype length = 0; length < whole.size(); ++length)
        QVERIFY2(!DecodeExact(whole.left(length)), qPrintable(QString::number(length)));
}

void TestBitmapHelpers::resourceSize_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QSize>("size");
    QTest::newRow("card picture") << res::kCardPicture << QSize(408, 340);
    QTest::newRow("4 bpp") << res::kTestPicture4Bit << QSize(5, 3);
    // QSize() is (-1, -1), so a missing bitmap is told apart from a size of 0 by 0.
    QTest::newRow("missing") << kUnusedNumber << QSize();
}

void TestBitmapHelpers::resourceSize()
{
    QFETCH(int, number);
    QFETCH(QSize, size);
    QCOMPARE(controls::BitmapResourceSize(number), size);
}

// All cases draw test picture 60001 (5 x 3, rows listed in kFullTableRows)
// on an 8 x 4 canvas at its top-left corner unless they say otherwise.
void TestBitmapHelpers::drawBitmapResource_data()
{
    QTest::addColumn<QString>("form"); // "resource", "at" or "sized"
    QTest::addColumn<QRect>("dest");
    QTest::addColumn<QRect>("source");
    QTest::addColumn<Rows>("expected");

    const QRect none;
    QTest::newRow("all sizes 0: own size") << "resource" << QRect(1, 1, 0, 0) << QRect(0, 0, 0, 0)
                                           << Rows{{-1, -1, -1, -1, -1, -1},
                                                   {-1, 1, 2, 3, 4, 5},
                                                   {-1, 11, 12, 13, 14, 15},
                                                   {-1, 21, 22, 23, 24, 255}};
    // Zero source sizes are replaced by the bitmap's 5 x 3 even when the destination sizes are
    // given.
    QTest::newRow("source sizes 0 only")
        << "resource" << QRect(0, 0, 5, 3) << QRect(0, 0, 0, 0) << kFullTableRows;
    QTest::newRow("destination sizes 0 only")
        << "resource" << QRect(0, 0, 0, 0) << QRect(0, 0, 5, 3) << kFullTableRows;
    QTest::newRow("source y 0 is the bottom row")
        << "resource" << QRect(0, 0, 5, 1) << QRect(0, 0, 5, 1) << Rows{{21, 22, 23, 24, 255}};
    QTest::newRow("source y 2 is the top row")
        << "resource" << QRect(0, 0, 5, 1) << QRect(0, 2, 5, 1) << Rows{{1, 2, 3, 4, 5}};
    // Source y counts upwards from the bottom row, so y 1 with height 2 takes the middle and top
    // rows. Columns 1 and 2 of them give 2, 3 over 12, 13.
    QTest::newRow("inner block") << "resource" << QRect(2, 1, 2, 2) << QRect(1, 1, 2, 2)
                                 << Rows{{-1, -1, -1, -1},
                                         {-1, -1, 2, 3},
                                         {-1, -1, 12, 13},
                                         {-1, -1, -1, -1}};
    QTest::newRow("stretching doubles pixels")
        << "resource" << QRect(0, 0, 4, 2) << QRect(0, 0, 2, 1)
        << Rows{{21, 21, 22, 22, -1}, {21, 21, 22, 22, -1}, {-1, -1, -1, -1, -1}};
    // The block is 11 12 13 14 over 21 22 23 24. The first column of each pair and the upper row
    // survive, and no colours are mixed.
    QTest::newRow("shrinking deletes columns and rows")
        << "resource" << QRect(0, 0, 2, 1) << QRect(0, 0, 4, 2) << Rows{{11, 13, -1}};
    // Columns 2 to 6 are asked for, but only 2 to 4 exist. The rest of the destination stays
    // unpainted; the existing columns keep their scale instead of being stretched over it.
    QTest::newRow("source past the right edge")
        << "resource" << QRect(0, 0, 5, 1) << QRect(2, 0, 5, 1) << Rows{{23, 24, 255, -1, -1, -1}};
    // Source row -1 lies below the bottom row and belongs to the lower destination row, which
    // stays untouched.
    QTest::newRow("source below the bottom")
        << "resource" << QRect(0, 0, 5, 2) << QRect(0, -1, 5, 2)
        << Rows{{21, 22, 23, 24, 255}, {-1, -1, -1, -1, -1}};
    // The two source columns left of the canvas must be skipped, otherwise 21 would appear at x 0.
    QTest::newRow("destination off the left")
        << "resource" << QRect(-2, 0, 5, 1) << QRect(0, 0, 5, 1) << Rows{{23, 24, 255, -1}};
    QTest::newRow("whole bitmap at a point") << "at" << QRect(3, 1, -1, -1) << none
                                             << Rows{{-1, -1, -1, -1, -1, -1, -1, -1},
                                                     {-1, -1, -1, 1, 2, 3, 4, 5},
                                                     {-1, -1, -1, 11, 12, 13, 14, 15},
                                                     {-1, -1, -1, 21, 22, 23, 24, 255}};
    // The size cuts out a part and does not scale: two columns from the left and two rows from the
    // bottom.
    QTest::newRow("sized copy takes the lower-left corner")
        << "sized" << QRect(0, 0, 2, 2) << none << Rows{{11, 12, -1}, {21, 22, -1}};
    QTest::newRow("sized copy of one full row")
        << "sized" << QRect(1, 0, 5, 1) << none << Rows{{-1, 21, 22, 23, 24, 255, -1}};
}

void TestBitmapHelpers::drawBitmapResource()
{
    QFETCH(QString, form);
    QFETCH(QRect, dest);
    QFETCH(QRect, source);
    QFETCH(Rows, expected);

    QImage canvas = Canvas(8, 4);
    bool drawn = false;
    {
        QPainter p(&canvas);
        const int n = res::kTestPicture8BitFullTable;
        if (form == u"resource")
            drawn = controls::DrawBitmapResource(p, n, dest.x(), dest.y(), dest.width(),
                                                 dest.height(), source.x(), source.y(),
                                                 source.width(), source.height());
        else if (form == u"at")
            drawn = controls::DrawBitmapAt(p, n, dest.x(), dest.y());
        else
            drawn =
                controls::DrawBitmapSized(p, n, dest.x(), dest.y(), dest.width(), dest.height());
    }
    QVERIFY(drawn);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            // Rows and columns that the expectation leaves out count as -1, so {{11, 13, -1}} also
            // demands that the other 30 pixels of the 8 x 4 canvas are untouched.
            const int index = y < expected.size() && x < expected[y].size() ? expected[y][x] : -1;
            const QRgb want = index < 0 ? kUntouched : FullTableColour(index);
            QVERIFY2(canvas.pixel(x, y) == want,
                     qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
        }
}

void TestBitmapHelpers::drawWholeTestPicture_data()
{
    // Runs as a plain function while this test's table is being built, so the column and rows land
    // in this table.
    decodeTestPictures_data();
}

void TestBitmapHelpers::drawWholeTestPicture()
{
    QFETCH(int, number);
    // Large enough that a picture of up to 6 x 3 drawn at (2, 1) keeps a free pixel on all four
    // sides.
    QImage canvas = Canvas(10, 6);
    {
        QPainter p(&canvas);
        QVERIFY(controls::DrawBitmapAt(p, number, 2, 1));
    }
    const QImage expected = ExpectedTestPicture(number);
    QCOMPARE(canvas.copy(QRect(QPoint(2, 1), expected.size())), expected);
    // One neighbour on each side: for a 5 x 3 picture these are (1, 1), (2, 0), (7, 1) and (2, 4).
    QCOMPARE(canvas.pixel(1, 1), kUntouched);
    QCOMPARE(canvas.pixel(2, 0), kUntouched);
    QCOMPARE(canvas.pixel(2 + expected.width(), 1), kUntouched);
    QCOMPARE(canvas.pixel(2, 1 + expected.height()), kUntouched);
}

void TestBitmapHelpers::drawNothing_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QList<int>>("args"); // dx, dy, dw, dh, sx, sy, sw, sh
    const int n = res::kTestPicture8BitFullTable;
    QTest::newRow("missing number") << kUnusedNumber << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
    // Negative sizes do not mirror the picture; they draw nothing.
    QTest::newRow("negative width") << n << QList<int>{0, 0, -5, 3, 0, 0, 5, 3};
    QTest::newRow("negative source height") << n << QList<int>{0, 0, 5, 3, 0, 0, 5, -3};
    QTest::newRow("destination off the canvas") << n << QList<int>{8, 0, 5, 3, 0, 0, 5, 3};
    QTest::newRow("source off the bitmap") << n << QList<int>{0, 0, 5, 3, 5, 0, 5, 3};
    // Counted from the bottom the rows are 0 to 2, so 3 starts above the picture.
    QTest::newRow("source above the top") << n << QList<int>{0, 0, 5, 3, 0, 3, 5, 3};
    // Position plus size leaves the int range here, as in INT_MAX - 2 + INT_MAX, so clipping has
    // to cope with sums wider than an int.
    QTest::newRow("far coordinates") << n << QList<int>{INT_MAX - 2, INT_MIN + 2, INT_MAX, INT_MAX,
                                                        INT_MIN + 1, INT_MAX - 1, INT_MAX, INT_MAX};
}

void TestBitmapHelpers::drawNothing()
{
    QFETCH(int, number);
    QFETCH(QList<int>, args);
    QImage canvas = Canvas(8, 4);
    {
        QPainter p(&canvas);
        // The result is false both for a missing bitmap and for one that is clipped away
        // completely.
        QVERIFY(!controls::DrawBitmapResource(p, number, args[0], args[1], args[2], args[3],
                                              args[4], args[5], args[6], args[7]));
    }
    QCOMPARE(canvas, Canvas(8, 4));
}

// A painter left in another mode still gets a plain copy, and keeps its mode.
void TestBitmapHelpers::drawIsPlainCopyWhateverTheMode()
{
    QImage canvas = Canvas(6, 4);
    QPainter p(&canvas);
    // Adding to the fill colour would saturate red and blue: the first pixel, (1, 254, 37), would
    // become (255, 254, 255). The final comparison therefore shows whether the helper really
    // replaced the mode.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setOpacity(1.0);
    QVERIFY(controls::DrawBitmapAt(p, res::kTestPicture8BitFullTable, 0, 0));
    QCOMPARE(p.compositionMode(), QPainter::CompositionMode_Plus);
    // Painting has to end before the canvas is read, and the mode has to be queried before that,
    // while the painter is still active.
    p.end();
    QCOMPARE(canvas.copy(0, 0, 5, 3), ExpectedTestPicture(res::kTestPicture8BitFullTable));
}

void TestBitmapHelpers::paletteChangesNothingOnTrueColour()
{
    LogicalPalette black;
    // Were this palette applied to the indices, the whole picture would come out black.
    black.entries = QList<QRgb>(256, kBlack);
    QImage withPalette = Canvas(5, 3), without = Canvas(5, 3);
    {
        QPainter p(&withPalette);
        QVERIFY(controls::DrawBitmapAt(p, &black, res::kTestPicture8BitFullTable, 0, 0));
    }
    {
        QPainter p(&without);
        QVERIFY(controls::DrawBitmapAt(p, res::kTestPicture8BitFullTable, 0, 0));
    }
    QCOMPARE(withPalette, without);
    QCOMPARE(withPalette, ExpectedTestPicture(res::kTestPicture8BitFullTable));
}

void TestBitmapHelpers::drawDeviceBitmap_data()
{
    QTest::addColumn<QRect>("copy"); // destination x, y and size
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QRect>("expectedSource"); // what lands at the destination point

    QTest::newRow("sizes 0: the whole bitmap")
        << QRect(1, 1, 0, 0) << QPoint(0, 0) << QRect(0, 0, 4, 3);
    // Here y counts from the top, unlike the source y of DrawBitmapResource.
    QTest::newRow("a part, top-left origin")
        << QRect(0, 2, 2, 1) << QPoint(2, 0) << QRect(2, 0, 2, 1);
    // Only the zero side is replaced: the width becomes 4 while the height stays 2.
    QTest::newRow("width 0 only") << QRect(2, 0, 0, 2) << QPoint(0, 1) << QRect(0, 1, 4, 2);
    // From (2, 1) on, a 4 x 3 bitmap has just 2 x 2 pixels left, and only those may be drawn.
    QTest::newRow("source running off the bitmap")
        << QRect(0, 0, 4, 3) << QPoint(2, 1) << QRect(2, 1, 2, 2);
}

void TestBitmapHelpers::drawDeviceBitmap()
{
    QFETCH(QRect, copy);
    QFETCH(QPoint, from);
    QFETCH(QRect, expectedSource);

    // Red holds the column and green the row, so pixel (3, 2) is (30, 120, 7) and any shift or
    // flip changes colours.
    QImage bitmap(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            bitmap.setPixel(x, y, qRgb(10 * x, 100 + 10 * y, 7));
    QImage canvas = Canvas(8, 6);
    {
        QPainter p(&canvas);
        QVERIFY(controls::DrawDeviceBitmap(p, bitmap, copy.x(), copy.y(), copy.width(),
                                           copy.height(), from.x(), from.y()));
    }
    // The reference is drawn by Qt itself from the already clipped source, at its own size.
    QImage expected = Canvas(8, 6);
    {
        QPainter p(&expected);
        p.drawImage(copy.topLeft(), bitmap, expectedSource);
    }
    QCOMPARE(canvas, expected);
}

void TestBitmapHelpers::realizeChangesNoColours()
{
    const std::optional<LogicalPalette> palette =
        controls::CreatePaletteFromBitmapResource(res::kCardPicture);
    QVERIFY(palette);
    int invalidated = 0;
    const auto invalidate = [&invalidated] { ++invalidated; };
    // A real palette and a null one must both report 0 and leave the callback uncalled.
    QCOMPARE(controls::RealizeWindowPalette(&*palette, invalidate), 0);
    QCOMPARE(controls::RealizeWindowPalette(nullptr, invalidate), 0);
    QCOMPARE(invalidated, 0);
}

// Creates no QGuiApplication, so the tests must keep to types that work without one, such as
// QImage; a QPixmap needs it. Test functions may be defined after this line because the class
// already declares them.
QTEST_GUILESS_MAIN(TestBitmapHelpers)
#include "TestBitmapHelpers.moc"

void TestBitmapHelpers::copyIsTheSameOnEveryImageFormat_data()
{
    QTest::addColumn<QPoint>("origin"); // the painter's translation
    QTest::addColumn<QRect>("dest");
    QTest::addColumn<QRect>("source");
    QTest::newRow("plain") << QPoint() << QRect(3, 2, 5, 3) << QRect(0, 0, 5, 3);
    QTest::newRow("translated") << QPoint(-4, 7) << QRect(3, 2, 5, 3) << QRect(0, 0, 5, 3);
    QTest::newRow("part") << QPoint() << QRect(1, 1, 3, 2) << QRect(1, 1, 3, 2);
    // 5 x 3 onto 11 x 7 has no whole-number factor, so both surfaces must also agree on which
    // source pixels are repeated.
    QTest::newRow("stretched") << QPoint(2, 2) << QRect(0, 0, 11, 7) << QRect(0, 0, 5, 3);
    QTest::newRow("shrunk") << QPoint() << QRect(4, 4, 2, 1) << QRect(0, 0, 5, 3);
    QTest::newRow("over every edge")
        << QPoint(-3, -2) << QRect(-6, -5, 40, 30) << QRect(0, 0, 5, 3);
    QTest::newRow("off the surface") << QPoint() << QRect(30, 30, 5, 3) << QRect(0, 0, 5, 3);
}

void TestBitmapHelpers::copyIsTheSameOnEveryImageFormat()
{
    QFETCH(QPoint, origin);
    QFETCH(QRect, dest);
    QFETCH(QRect, source);
    // The same drawing on an RGB32 and a premultiplied image must agree.
    const auto draw = [&](QImage::Format format) {
        QImage surface(20, 16, format);
        // The colour is opaque, so the same pixel value means the same colour in both formats.
        surface.fill(kUntouched);
        QPainter painter(&surface);
        painter.translate(origin);
        controls::DrawBitmapResource(painter, res::kTestPicture8BitFullTable, dest.x(), dest.y(),
                                     dest.width(), dest.height(), source.x(), source.y(),
                                     source.width(), source.height());
        // The first rectangle covers the destination's top-left corner, the second lies one row
        // above it and starts 3 columns in. Both are in the painter's translated coordinates.
        const QRect rects[] = {QRect(dest.topLeft(), QSize(2, 2)),
                               QRect(dest.x() + 3, dest.y() - 1, 4, 1)};
        controls::FillRects(painter, std::begin(rects), std::end(rects), QColor(10, 200, 30));
        painter.end();
        return surface.convertToFormat(QImage::Format_RGB32);
    };
    const QImage rgb = draw(QImage::Format_RGB32);
    QVERIFY(rgb == draw(QImage::Format_ARGB32_Premultiplied));
    // Something was drawn exactly when the destination reaches the surface.
    QImage untouched(rgb.size(), QImage::Format_RGB32);
    untouched.fill(kUntouched);
    // The filled rectangles keep to this rule as well: for the destination at (30, 30) they start
    // at (30, 30) and (33, 29), both outside the 20 x 16 surface.
    QCOMPARE(rgb != untouched, dest.translated(origin).intersects(rgb.rect()));
}

void TestBitmapHelpers::drawAtEveryPixelRatioLandsWhereItDoesAtOne_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("dest");
    // The painter is shifted by 1, so the first column of the surface stays unpainted and the last
    // column of this destination falls off.
    QTest::newRow("2, whole surface") << 2.0 << QRect(0, 0, 20, 16);
    QTest::newRow("2, far corner") << 2.0 << QRect(14, 11, 6, 5);
    QTest::newRow("3, stretched") << 3.0 << QRect(2, 3, 15, 12);
    QTest::newRow("2, over the edge") << 2.0 << QRect(-3, 9, 10, 6);
}

void TestBitmapHelpers::drawAtEveryPixelRatioLandsWhereItDoesAtOne()
{
    QFETCH(qreal, ratio);
    QFETCH(QRect, dest);
    // A logical pixel of a surface at a higher ratio shows what the same
    // pixel shows at 1, all over the surface, not only in its first part.
    const auto draw = [&](qreal r) {
        // The pixel count grows with the ratio while the logical size stays 20 x 16: at 3 the
        // image has 60 x 48 pixels.
        QImage surface(qRound(20 * r), qRound(16 * r), QImage::Format_RGB32);
        surface.setDevicePixelRatio(r);
        surface.fill(kUntouched);
        QPainter painter(&surface);
        painter.translate(1, 0);
        controls::DrawBitmapResource(painter, res::kTestPicture8BitFullTable, dest.x(), dest.y(),
                                     dest.width(), dest.height(), 0, 0, 0, 0);
        return surface;
    };
    const QImage one = draw(1.0);
    const QImage scaled = draw(ratio);
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            // Takes the device pixel at the centre of the logical one: at ratio 3, x 4 gives
            // int(13.5) = 13, the middle of 12 to 14. At ratio 2 it gives 9, the second of 8 and
            // 9.
            const QPoint device(int((x + 0.5) * ratio), int((y + 0.5) * ratio));
            QCOMPARE(QColor(scaled.pixel(device)), QColor(one.pixel(x, y)));
        }
}

// The bitmap helpers reading bitmaps: palettes and sizes, the skin's test
// pictures (resources/README.md lists their pixels) and hand-made bitmap
// bytes decoded, hostile and truncated ones to nothing.
#include "SkinTestPictures.h"
#include "controls/BitmapHelpers.h"
#include "resources/BitmapResource.h"

#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <memory>

using controls::LogicalPalette;
using skintest::AddTestPictureRows;
using skintest::ExpectedTestPicture;
using skintest::kBlack;
using skintest::kBlue;
using skintest::kGreen;
using skintest::kRed;
using skintest::kUnusedNumber;
using skintest::kWhite;

namespace {

// Device-independent bitmap bytes made by hand.
struct DibFields
{
    // The size and depth fields reach the header unchecked, so a case can hold a negative width or
    // a bit count no format has.
    int width;
    int height;
    int bitCount;
    // This count is independent of the table's length, which lets a case announce 300 colours and
    // supply one.
    quint32 colourCount = 0;
    QList<QRgb> table; // written as given
    QByteArray pixels; // rows as stored, padding included
    // The number goes into the header's first field and also sets how many bytes precede the
    // table, though never fewer than 40.
    quint32 headerSize = 40;
    quint32 compression = 0;
};

// Lays out header, colour table and pixels back to back without checking that they agree, since
// many cases need them to disagree.
QByteArray MakeDib(const DibFields& fields)
{
    // The floor of 40 keeps the fixed field offsets below inside the buffer: header size 0 still
    // gets 40 bytes, while 108 gets 108. Bytes that are not written afterwards stay zero.
    QByteArray out(static_cast<qsizetype>(std::max<quint32>(fields.headerSize, 40)), '\0');
    char* h = out.data();
    qToLittleEndian<quint32>(fields.headerSize, h);
    qToLittleEndian<qint32>(fields.width, h + 4);
    qToLittleEndian<qint32>(fields.height, h + 8);
    qToLittleEndian<quint16>(1, h + 12);
    // The field is 16 bits wide, so 65535 is the largest bit count a case can pass without it
    // being cut.
    qToLittleEndian<quint16>(static_cast<quint16>(fields.bitCount), h + 14);
    qToLittleEndian<quint32>(fields.compression, h + 16);
    qToLittleEndian<quint32>(fields.colourCount, h + 32);
    // A table entry is stored as blue, green, red and a zero byte; the alpha of the given colour
    // is dropped.
    for (const QRgb c : fields.table) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    return out + fields.pixels;
}

// The height is the pixel count divided by the width, so the width must not be 0 and the list must
// hold whole rows: 20 pixels at width 10 make 2 rows.
QImage Image(int width, std::initializer_list<QRgb> pixelsTopFirst)
{
    const int height = static_cast<int>(pixelsTopFirst.size()) / width;
    // QImage equality compares formats too, so a decoded picture matches only if it is RGB32 as
    // well.
    QImage image(width, height, QImage::Format_RGB32);
    int i = 0;
    for (const QRgb c : pixelsTopFirst) {
        // Index 3 at width 2 lands at x 1, y 1, the second pixel of the second row from the top.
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
    // The buffer is freed on return while the callers go on to compare the image, so the image
    // handed back must own its pixels.
    return controls::DecodeDib(QByteArrayView(copy.get(), bytes.size()));
}

} // namespace

// Qt Test fills the rows of a test from the slot of the same name ending in _data, then runs the
// test once per row. Column names and types there must match the QFETCH lines, or the test aborts.
class TestBitmapHelpersDecoding : public QObject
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
    void realizeChangesNoColours();
};

void TestBitmapHelpersDecoding::palette_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("entries"); // -1 = no palette
    QTest::addColumn<int>("probe");
    QTest::addColumn<QRgb>("probeColour");

    // The probes in the first three rows sit on the last entry, so a table read one entry short or
    // shifted shows up.
    QTest::newRow("8 bpp, count 0: 2^8 entries")
        << res::kTestPicture8BitFullTable << 256 << 255 << qRgb(255, 0, 219);
    QTest::newRow("8 bpp, count 16: exactly 16")
        << res::kTestPicture8BitShortTable << 16 << 15 << qRgb(240, 121, 15);
    QTest::newRow("4 bpp, count 0: 2^4 entries")
        << res::kTestPicture4Bit << 16 << 15 << qRgb(0, 255, 128);
    // The empty colour in this row and the next two means that no single entry is probed.
    QTest::newRow("card picture") << res::kCardPicture << 256 << 0 << QRgb();
    QTest::newRow("24 bpp: none") << res::kTestPicture24Bit << -1 << 0 << QRgb();
    QTest::newRow("missing: none") << kUnusedNumber << -1 << 0 << QRgb();
}

void TestBitmapHelpersDecoding::palette()
{
    QFETCH(int, number);
    QFETCH(int, entries);
    QFETCH(int, probe);
    QFETCH(QRgb, probeColour);

    const std::optional<LogicalPalette> palette = controls::CreatePaletteFromBitmapResource(number);
    // A missing palette is the expected result here, and returning keeps the later lines from
    // dereferencing an empty optional.
    if (entries < 0) {
        QVERIFY(!palette);
        return;
    }
    QVERIFY(palette);
    QCOMPARE(palette->version, 0x300);
    // The size has to be confirmed before the loop, which indexes entries up to this count; a
    // failed QCOMPARE leaves the function.
    QCOMPARE(palette->entries.size(), entries);
    // Every entry is the table's red, green and blue (stored blue, green, red, 0).
    const QByteArrayView bytes = res::FindBitmapResource(number);
    for (int i = 0; i < entries; ++i) {
        // This takes the picture's header to be 40 bytes long, with four bytes per entry after it:
        // entry 15 starts at byte 100.
        const auto* e = reinterpret_cast<const uchar*>(bytes.data()) + 40 + 4 * i;
        QCOMPARE(palette->entries[i], qRgb(e[2], e[1], e[0]));
    }
    // QRgb() is 0, a value qRgb cannot yield because it sets alpha to 255, so even opaque black
    // could be probed.
    if (probeColour != QRgb())
        QCOMPARE(palette->entries[probe], probeColour);
}

void TestBitmapHelpersDecoding::decodeTestPictures_data()
{
    // The shared helper has to supply an int column called number, which the test fetches.
    AddTestPictureRows();
}

void TestBitmapHelpersDecoding::decodeTestPictures()
{
    QFETCH(int, number);
    const std::optional<QImage> decoded = controls::DecodeDib(res::FindBitmapResource(number));
    QVERIFY(decoded);
    QCOMPARE(*decoded, ExpectedTestPicture(number));
    // The picture is also loaded by its number, so both ways in must give the same pixels.
    QCOMPARE(controls::LoadBitmapResource(number), ExpectedTestPicture(number));
}

void TestBitmapHelpersDecoding::decodeLayouts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");

    // 10 pixels of 1 bit: 2 bytes, padded to 4; the bottom row comes first.
    const QByteArray oneBitRows = QByteArray::fromHex("C0400000A0800000");
    // The stored bytes C0 40 are the bits 11000000 01, so they give white, white, seven blacks and
    // white: the lower row of the expected image. The highest bit is the leftmost pixel.
    QTest::newRow("1 bpp, bottom-up")
        << MakeDib({10, 2, 1, 0, {kBlack, kWhite}, oneBitRows})
        << Image(10,
                 {kWhite, kBlack, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite, kBlack,
                  kWhite, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite});
    const QByteArray topRowFirst = QByteArray::fromHex("0001000001000000");
    // Each row is two indices and two padding bytes. The first stored row, 00 01, is red and green
    // and stays on top.
    QTest::newRow("8 bpp, top-down (negative height)")
        << MakeDib({2, -2, 8, 2, {kRed, kGreen}, topRowFirst})
        << Image(2, {kRed, kGreen, kGreen, kRed});
    QTest::newRow("8 bpp, index past the table shows black")
        << MakeDib({2, 1, 8, 2, {kRed, kGreen}, QByteArray::fromHex("01070000")})
        << Image(2, {kGreen, kBlack});
    // The high half of a byte is the left pixel: 21 gives index 2 (blue), then 1 (green), and the
    // next byte starts with 0 (red).
    QTest::newRow("4 bpp, colour count 3")
        << MakeDib({3, 1, 4, 3, {kRed, kGreen, kBlue}, QByteArray::fromHex("21000000")})
        << Image(3, {kBlue, kGreen, kRed});
    // The one table entry takes four bytes although 24-bit pixels do not use it, so the pixels
    // start at byte 44. The first stored triple, 03 02 01, is blue, green, red of the bottom
    // pixel.
    QTest::newRow("24 bpp, colour count moves the pixels")
        << MakeDib({1, 2, 24, 1, {kWhite}, QByteArray::fromHex("030201000a0b0c00")})
        << Image(1, {qRgb(0x0c, 0x0b, 0x0a), qRgb(1, 2, 3)});
    QTest::newRow("32 bpp, the fourth byte is ignored")
        << MakeDib({2, 1, 32, 0, {}, QByteArray::fromHex("302010ff01020300")})
        << Image(2, {qRgb(0x10, 0x20, 0x30), qRgb(3, 2, 1)});
    // The table is at byte 108 and the pixels at 112. A decoder that looked for the table at byte
    // 40 would find zeros and give black, not blue.
    QTest::newRow("longer header: the table follows it")
        << MakeDib({1, 1, 8, 1, {kBlue}, QByteArray::fromHex("00000000"), 108})
        << Image(1, {kBlue});
}

void TestBitmapHelpersDecoding::decodeLayouts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    const std::optional<QImage> decoded = DecodeExact(bytes);
    QVERIFY(decoded);
    QCOMPARE(*decoded, expected);
}

void TestBitmapHelpersDecoding::hostileBytesDecodeToNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // One stored row of four bytes completes a 1 x 1 picture at 8 bits: with one colour that makes
    // 40 + 4 + 4 = 48 bytes. Most rows below spoil one field of it.
    const QByteArray pixel = QByteArray::fromHex("00000000");
    const QList<QRgb> one{kRed};

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("shorter than a header") << MakeDib({1, 1, 8, 1, one, pixel}).left(39);
    QTest::newRow("header size 0") << MakeDib({1, 1, 8, 1, one, pixel, 0});
    // The size is patched in afterwards, because MakeDib would grow the buffer to fit a larger
    // header. The bytes read as 4096, far past the 48 present.
    QTest::newRow("header size past the end")
        << MakeDib({1, 1, 8, 1, one, pixel}).replace(0, 4, QByteArray::fromHex("00100000"));
    QTest::newRow("huge header size")
        << MakeDib({1, 1, 8, 1, one, pixel}).replace(0, 4, QByteArray::fromHex("ffffffff"));
    QTest::newRow("width 0") << MakeDib({0, 1, 8, 1, one, pixel});
    QTest::newRow("negative width") << MakeDib({-4, 1, 8, 1, one, pixel});
    QTest::newRow("height 0") << MakeDib({1, 0, 8, 1, one, pixel});
    // INT_MIN has no positive counterpart in an int, so the height cannot simply be negated as for
    // other top-down pictures.
    QTest::newRow("lowest height") << MakeDib({1, INT_MIN, 8, 1, one, pixel});
    QTest::newRow("huge width, short data") << MakeDib({INT_MAX, 1, 8, 1, one, pixel});
    QTest::newRow("huge height, short data") << MakeDib({1, INT_MAX, 8, 1, one, pixel});
    QTest::newRow("huge top-down height") << MakeDib({1, -INT_MAX, 8, 1, one, pixel});
    // A row takes 65536 * 4 = 2^18 bytes and all rows 2^34, which is 0 in 32-bit arithmetic; a
    // size check done that way would accept these four bytes.
    QTest::newRow("width times stride overflows") << MakeDib({65536, 65536, 32, 0, {}, pixel});
    QTest::newRow("bit count 7") << MakeDib({1, 1, 7, 1, one, pixel});
    QTest::newRow("bit count 0") << MakeDib({1, 1, 0, 1, one, pixel});
    QTest::newRow("bit count 16") << MakeDib({1, 1, 16, 0, {}, pixel});
    QTest::newRow("bit count 65535") << MakeDib({1, 1, 65535, 0, {}, pixel});
    QTest::newRow("compressed") << MakeDib({1, 1, 8, 1, one, pixel, 40, 1});
    QTest::newRow("colour count past the end") << MakeDib({1, 1, 8, 300, one, pixel});
    QTest::newRow("huge colour count") << MakeDib({1, 1, 8, 0xFFFFFFFFu, one, pixel});
    // Count 0 at 8 bits calls for 256 entries, 1024 bytes, but only 8 bytes follow the header.
    QTest::newRow("full table missing") << MakeDib({1, 1, 8, 0, one, pixel});
    // Five 8-bit pixels are padded to a stored row of 8 bytes, and 7 are given.
    QTest::newRow("row one byte short")
        << MakeDib({5, 1, 8, 1, one, QByteArray::fromHex("00000000000000")});
}

void TestBitmapHelpersDecoding::hostileBytesDecodeToNothing()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!DecodeExact(bytes));
}

void TestBitmapHelpersDecoding::truncatedAtEveryLength_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("8 bpp") << res::kTestPicture8BitFullTable;
    QTest::newRow("8 bpp, short table") << res::kTestPicture8BitShortTable;
    QTest::newRow("4 bpp") << res::kTestPicture4Bit;
    QTest::newRow("24 bpp") << res::kTestPicture24Bit;
}

void TestBitmapHelpersDecoding::truncatedAtEveryLength()
{
    QFETCH(int, number);
    const QByteArray whole = res::FindBitmapResource(number).toByteArray();
    // The whole picture must decode first; otherwise the failures below would prove nothing about
    // the length.
    QVERIFY(DecodeExact(whole));
    // The last round drops a single byte, so the test pictures must carry no spare bytes after
    // their pixels.
    for (qsizetype length = 0; length < whole.size(); ++length)
        QVERIFY2(!DecodeExact(whole.left(length)), qPrintable(QString::number(length)));
}

void TestBitmapHelpersDecoding::resourceSize_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QSize>("size");
    QTest::newRow("card picture") << res::kCardPicture << QSize(408, 340);
    QTest::newRow("4 bpp") << res::kTestPicture4Bit << QSize(5, 3);
    // QSize() is the invalid size -1 x -1, not 0 x 0.
    QTest::newRow("missing") << kUnusedNumber << QSize();
}

void TestBitmapHelpersDecoding::resourceSize()
{
    QFETCH(int, number);
    QFETCH(QSize, size);
    QCOMPARE(controls::BitmapResourceSize(number), size);
}

void TestBitmapHelpersDecoding::realizeChangesNoColours()
{
    const std::optional<LogicalPalette> palette =
        controls::CreatePaletteFromBitmapResource(res::kCardPicture);
    QVERIFY(palette);
    int invalidated = 0;
    const auto invalidate = [&invalidated] { ++invalidated; };
    // Both the result and the callback count must stay 0, with a real palette and with a null one.
    QCOMPARE(controls::RealizeWindowPalette(&*palette, invalidate), 0);
    QCOMPARE(controls::RealizeWindowPalette(nullptr, invalidate), 0);
    QCOMPARE(invalidated, 0);
}

// This main creates no QGuiApplication, so tests here may use QImage but not QPixmap.
QTEST_GUILESS_MAIN(TestBitmapHelpersDecoding)
#include "TestBitmapHelpersDecoding.moc"

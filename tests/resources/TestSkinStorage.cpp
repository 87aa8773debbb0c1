// The embedded skin as stored: every picture the panel draws is there with
// the size and depth its page needs, stored the way the platform stores
// bitmaps, and found by its number or its name; nothing else is found.
#include "controls/BitmapHelpers.h"
#include "resources/BitmapResource.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "resources/SkinInventory.h"
#include "tests/resources/SkinFixture.h"

#include <QTest>
#include <QtEndian>
#include <set>
#include <vector>

namespace {

using geometry::JackLayout;
using skintest::Entry;
using skintest::Find;
using skintest::kUnusedNumber;

// Every bitmap number the panel's pages and controls draw, written out by
// hand from what each page shows rather than taken from the code, so a number
// the code forgets is caught: header, routing page, meters, boxes, mixer, DVD
// Output, Hardware Settings.
const std::vector<int>& DrawnNumbers()
{
    static const std::vector<int> numbers = [] {
        std::vector<int> n{131, 133, 134, 136, 137, 138, 140, 141, 142, 143, 144, 146, 147, 148,
                           151, 158, 159, 160, 161, 162, 167, 169, 170, 173, 174, 175, 176, 177,
                           179, 185, 186, 196, 197, 198, 199, 203, 204, 206, 207, 208, 209};
        for (int i = 211; i <= 244; ++i)
            n.push_back(i);
        for (int i = 263; i <= 287; ++i)
            n.push_back(i);
        for (const int i :
             {289, 291, 292, 295, 296, 300, 301, 303, 304, 306, 307, 309, 310, 311, 316,
              317, 319, 321, 322, 323, 324, 328, 329, 332, 333, 348, 349, 350, 351, 355,
              356, 359, 368, 369, 370, 380, 381, 382, 383, 385, 386, 387, 398, 399})
            n.push_back(i);
        for (int i = 402; i <= 411; ++i)
            n.push_back(i);
        for (int i = 414; i <= 448; ++i)
            n.push_back(i);
        for (const int i : {461, 462, 463, 464})
            n.push_back(i);
        for (int i = 467; i <= 521; ++i)
            n.push_back(i);
        for (const int i : {523, 524, 536, 537, 538, 539, 540, 541, 542, 543, 544,
                            549, 550, 553, 554, 555, 559, 560, 564, 566, 567, 568})
            n.push_back(i);
        return n;
    }();
    return numbers;
}

quint32 U32(QByteArrayView bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

qint32 I32(QByteArrayView bytes, int at)
{
    return qFromLittleEndian<qint32>(bytes.data() + at);
}

quint16 U16(QByteArrayView bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

} // namespace

class TestSkinStorage : public QObject
{
    Q_OBJECT

private slots:
    void storedAsInventoried_data();
    void storedAsInventoried();
    void sizesThePagesNeed_data();
    void sizesThePagesNeed();
    void everyDrawnNumberIsThere();
    void testPicturesKeepTheirDepth_data();
    void testPicturesKeepTheirDepth();
    void lookupByName_data();
    void lookupByName();
    void missingNumbers_data();
    void missingNumbers();
};

// Every inventory entry is embedded with its size and depth, the 40-byte
// information header, and nothing but the header, the table and the rows; every
// bitmap of the panel's also in the 2x and 3x sets, at scale x its size.
void TestSkinStorage::storedAsInventoried_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("scale");
    const auto inventory = res::SkinInventory();
    for (std::size_t i = 0; i < inventory.size(); ++i)
        for (const int scale : res::kSkinScales)
            if (scale == 1 || res::DrawnAtEveryScale(inventory[i]))
                QTest::addRow("%s %s at %dx",
                              inventory[i].format == res::SkinFormat::Bitmap ? "bitmap" : "icon",
                              inventory[i].Key().c_str(), scale)
                    << static_cast<int>(i) << scale;
}

void TestSkinStorage::storedAsInventoried()
{
    QFETCH(int, index);
    QFETCH(int, scale);
    const res::SkinPicture& p = Entry(index);
    const QByteArrayView bytes = Find(p, scale);
    const int width = p.width * scale;
    const int height = p.height * scale;
    QVERIFY(bytes.size() >= 40);
    QCOMPARE(U32(bytes, 0), 40u);
    QCOMPARE(I32(bytes, 4), width);
    QCOMPARE(I32(bytes, 8), height); // positive: bottom row first
    QCOMPARE(U16(bytes, 12), 1);
    QCOMPARE(U16(bytes, 14), p.bitCount);
    QCOMPARE(U32(bytes, 16), 0u); // BI_RGB
    const quint32 colourCount = U32(bytes, 32);
    const int tableEntries =
        p.bitCount > 8 ? int(colourCount) : (colourCount != 0 ? int(colourCount) : 1 << p.bitCount);
    const int stride = (width * p.bitCount + 31) / 32 * 4;
    QCOMPARE(bytes.size(), qsizetype(40 + 4 * tableEntries + stride * height));
    if (p.format == res::SkinFormat::Bitmap && p.number < res::kTestPicture8BitFullTable) {
        // The panel's own pictures: 8 bits, a full table.
        QCOMPARE(p.bitCount, 8);
        QCOMPARE(colourCount, 0u);
    }
    // The view is the embedded data itself: the same bytes on every lookup.
    QCOMPARE(Find(p, scale).data(), bytes.data());
    if (scale != 1)
        QVERIFY(bytes.data() != Find(p, 1).data());
}

// The sizes the pages and controls fix, written out here: a wrong inventory
// entry, or a picture drawn at another size, fails.
void TestSkinStorage::sizesThePagesNeed_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QSize>("size");
    const auto add = [](int number, QSize size) { QTest::addRow("%d", number) << number << size; };
    // The card at (10, 56) on the 418-wide page, to the page bottom; kind 6's page is 708.
    for (const int n : {138, 381, 564})
        add(n, {408, 340});
    add(467, {698, 340});
    // Header strips and banners: 417 and 622 columns from column 1, 48 rows.
    add(368, {623, 48});
    add(369, {418, 48});
    add(538, {709, 48});
    add(370, {623, 48});
    add(463, {623, 48});
    // Page buttons at their rectangles, card buttons at their 30-pixel pitch.
    for (const int n : {319, 321, 549, 550, 461, 462})
        add(n, {66, 37});
    for (const int n : {324, 151, 322, 323})
        add(n, {63, 37});
    add(328, {60, 37});
    add(329, {60, 37});
    add(355, {57, 37});
    add(356, {57, 37});
    for (int n = 424; n <= 435; ++n)
        add(n, {30, 28});
    // Boxes, box numbers, lit box jacks.
    for (const int n : {131, 175, 133, 134, 177, 179, 185, 186, 566})
        add(n, {192, 68});
    for (int n = 140; n <= 144; ++n)
        add(n, {40, 11});
    add(136, {21, 21});
    add(137, {25, 25});
    add(146, {15, 15});
    // Highlights at the card's jacks; ADAT, Reset and Default buttons at theirs.
    for (const int n : {148, 158, 159, 160, 161, 162})
        add(n, {11, 11});
    add(147, {15, 15});
    add(167, {20, 20});
    for (const int n : {523, 542, 543, 544})
        add(n, {12, 12});
    for (const int n : {380, 382, 383, 385, 386, 387})
        add(n, {52, 15});
    add(536, {50, 14});
    add(537, {50, 14});
    add(567, {59, 20});
    add(568, {59, 20});
    add(553, {77, 18});
    // The clock display's digit strips: ten 6 x 8 glyphs.
    add(173, {60, 8});
    add(174, {60, 8});
    // Meters of every length.
    add(196, {60, 6});
    add(423, {60, 6});
    add(472, {112, 6});
    add(490, {84, 6});
    add(478, {57, 6});
    add(264, {10, 117});
    add(266, {10, 117});
    for (const int n : {295, 296, 332, 333})
        add(n, {5, 117});
    // Mixer page.
    add(300, {623, 56});
    add(359, {463, 56});
    add(464, {516, 56});
    add(268, {623, 284});
    add(267, {53, 284});
    for (const int n : {272, 273, 274, 275})
        add(n, {24, 18});
    add(291, {51, 23});
    add(292, {51, 23});
    for (const int n : {301, 303, 304, 306, 307, 309, 310, 311})
        add(n, {20, 20});
    add(316, {44, 16});
    add(317, {44, 16});
    add(448, {92, 11});
    for (const int n : {439, 440, 441, 442, 444, 445, 446, 447})
        add(n, {77, 12});
    // DVD Output and Hardware Settings pages.
    for (const int n : {348, 349, 350, 351})
        add(n, {463, 340});
    add(263, {86, 65});
    add(265, {86, 32});
}

void TestSkinStorage::sizesThePagesNeed()
{
    QFETCH(int, number);
    QFETCH(QSize, size);
    QCOMPARE(controls::BitmapResourceSize(number), size);
    const res::SkinPicture* entry = res::FindSkinBitmap(number);
    QVERIFY(entry != nullptr);
    QCOMPARE(QSize(entry->width, entry->height), size);
}

// Every number the pages draw, every constant the code names and every
// picture of the geometry's tables is in the skin; the inventory lists
// nothing else but the bitmap helpers' test pictures.
void TestSkinStorage::everyDrawnNumberIsThere()
{
    std::set<int> expected(DrawnNumbers().begin(), DrawnNumbers().end());
    for (const int n : expected)
        QVERIFY2(!res::FindBitmapResource(n).isEmpty(), qPrintable(QString::number(n)));

    std::vector<int> fromCode{res::kCardPicture,       res::kDvdCardPicture,
                              res::kKind6CardPicture,  res::kAdatCardPicture,
                              res::kHeaderStripWide,   res::kKind6HeaderStrip,
                              res::kCompactBanner,     res::kKind6Banner,
                              res::kLampOff,           res::kLampOn,
                              res::kMixerBackground,   res::kStripPanel,
                              res::kSelectorBackground};
    for (const res::CardButtonPictures& c : res::kCardButtons)
        fromCode.insert(fromCode.end(), {c.absent, c.selected, c.notSelected});
    for (const res::PresetPictures& p : res::kPresetButtons)
        fromCode.insert(fromCode.end(), {p.normal, p.selected});
    fromCode.insert(fromCode.end(), res::kSpeakerPictures.begin(), res::kSpeakerPictures.end());
    fromCode.insert(fromCode.end(), res::kSpdifSourceItems.begin(), res::kSpdifSourceItems.end());
    fromCode.insert(fromCode.end(), res::kOutputSourceItems.begin(), res::kOutputSourceItems.end());
    for (const geometry::BoxKindInfo& kind : geometry::BoxKinds()) {
        fromCode.push_back(kind.picture);
        if (kind.litJackPicture != 0)
            fromCode.push_back(kind.litJackPicture);
    }
    for (const auto layout : {JackLayout::General, JackLayout::Dvd, JackLayout::Kind6})
        for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout))
            fromCode.insert(fromCode.end(), {bar.unlit, bar.lit, bar.full});
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars())
        fromCode.insert(fromCode.end(), {bar.unlit, bar.lit});
    for (const int n : fromCode)
        QVERIFY2(expected.count(n) == 1, qPrintable(QString::number(n)));

    for (const char* name : {res::kCentreButtonUp, res::kCentreButtonDown, res::kRearButtonUp,
                             res::kRearButtonDown, res::kMakerLogo})
        QVERIFY2(!res::FindBitmapResource(QString::fromLatin1(name)).isEmpty(), name);

    for (const res::SkinPicture& p : res::SkinInventory())
        if (p.format == res::SkinFormat::Bitmap && p.name.empty() &&
            p.number < res::kTestPicture8BitFullTable)
            QVERIFY2(expected.count(p.number) == 1, p.Key().c_str());
}

void TestSkinStorage::testPicturesKeepTheirDepth_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<int>("colourCount");
    QTest::newRow("8 bpp full table") << res::kTestPicture8BitFullTable << 8 << 0;
    QTest::newRow("8 bpp short table") << res::kTestPicture8BitShortTable << 8 << 16;
    QTest::newRow("4 bpp") << res::kTestPicture4Bit << 4 << 0;
    QTest::newRow("24 bpp") << res::kTestPicture24Bit << 24 << 0;
}

void TestSkinStorage::testPicturesKeepTheirDepth()
{
    QFETCH(int, number);
    QFETCH(int, bitCount);
    QFETCH(int, colourCount);
    const QByteArrayView bytes = res::FindBitmapResource(number);
    QVERIFY(bytes.size() >= 40);
    QCOMPARE(int(U16(bytes, 14)), bitCount);
    QCOMPARE(int(U32(bytes, 32)), colourCount);
}

void TestSkinStorage::lookupByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("sameAs"); // a name or #number; empty = nothing is found

    QTest::newRow("number as #text") << QStringLiteral("#138") << 1 << QStringLiteral("#138");
    QTest::newRow("speaker button")
        << QStringLiteral("IDB_CENTER_UP") << 1 << QStringLiteral("IDB_CENTER_UP");
    QTest::newRow("name in lower case")
        << QStringLiteral("idb_rear_dn") << 1 << QStringLiteral("IDB_REAR_DN");
    QTest::newRow("logo, mixed case")
        << QStringLiteral("Korvane_Logo") << 1 << QStringLiteral("KORVANE_LOGO");
    QTest::newRow("name not in the skin") << QStringLiteral("IDB_NOT_IN_SKIN") << 1 << QString();
    QTest::newRow("digits are not a name") << QStringLiteral("138") << 1 << QString();
    QTest::newRow("path") << QStringLiteral("../bitmap/138") << 1 << QString();
    QTest::newRow("path into the 2x set") << QStringLiteral("../bitmap@2x/138") << 1 << QString();
    QTest::newRow("icon path") << QStringLiteral("..\\icon") << 1 << QString();
    QTest::newRow("empty") << QString() << 1 << QString();
    QTest::newRow("# alone") << QStringLiteral("#") << 1 << QString();
    QTest::newRow("# and garbage") << QStringLiteral("#13x") << 1 << QString();
    QTest::newRow("#text at 2x") << QStringLiteral("#138") << 2 << QStringLiteral("#138");
    QTest::newRow("lower case at 2x")
        << QStringLiteral("idb_rear_dn") << 2 << QStringLiteral("IDB_REAR_DN");
    QTest::newRow("logo at 3x") << QStringLiteral("korvane_logo") << 3
                                << QStringLiteral("KORVANE_LOGO");
    QTest::newRow("not in the skin at 2x") << QStringLiteral("IDB_NOT_IN_SKIN") << 2 << QString();
    QTest::newRow("# and garbage at 3x") << QStringLiteral("#13x") << 3 << QString();
}

void TestSkinStorage::lookupByName()
{
    QFETCH(QString, name);
    QFETCH(int, scale);
    QFETCH(QString, sameAs);
    const QByteArrayView found = res::FindBitmapResource(name, scale);
    if (sameAs.isEmpty()) {
        QVERIFY(found.isEmpty());
        return;
    }
    QVERIFY(!found.isEmpty());
    const QByteArrayView reference = sameAs.startsWith(u'#')
                                         ? res::FindBitmapResource(sameAs.mid(1).toInt(), scale)
                                         : res::FindBitmapResource(sameAs, scale);
    QCOMPARE(found.data(), reference.data());
    if (scale == 1) {
        QCOMPARE(res::FindBitmapResource(name).data(), found.data());
        QCOMPARE(controls::LoadBitmapResource(name), controls::LoadBitmapResource(sameAs));
    }
}

void TestSkinStorage::missingNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("unused") << kUnusedNumber;
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -138;
    QTest::newRow("above 16 bits") << 65536 + 138;
    QTest::newRow("a cursor's number is no bitmap") << res::kHandCursor;
}

void TestSkinStorage::missingNumbers()
{
    QFETCH(int, number);
    QVERIFY(res::FindBitmapResource(number).isEmpty());
    QVERIFY(controls::BitmapResourceSize(number).isEmpty());
    QVERIFY(res::FindIconResource(number, 16).isEmpty());
}

QTEST_GUILESS_MAIN(TestSkinStorage)
#include "TestSkinStorage.moc"

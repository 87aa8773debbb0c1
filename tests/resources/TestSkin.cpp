// The embedded skin: every picture the panel draws is there with the size
// and depth its page needs, stored the way the platform stores bitmaps; every
// jack of every card layout and box kind lies on a drawn socket; lit,
// pressed and selected pictures differ plainly from their normal ones; the
// icons and the cursor keep their alpha.
#include "controls/BitmapHelpers.h"
#include "resources/BitmapResource.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "resources/SkinInventory.h"

#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <set>
#include <vector>

namespace {

using geometry::JackLayout;

// A number the skin never uses.
constexpr int kUnusedNumber = 59999;

// Every bitmap number the panel's pages and controls draw, written out by
// hand from what each page shows rather than taken from the code, so a number
// the code forgets is caught: header, routing page, meters, boxes, mixer, DVD
// Output, Hardware Settings.
const std::vector<int>& DrawnNumbers()
{
    // Built once on the first call and then shared by reference. The loops include both ends, so
    // the first adds 211 up to and including 244. everyDrawnNumberIsThere checks this list in both
    // directions, so a picture added to or dropped from the skin needs the same change here.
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

// Reads a header field at a byte offset, least significant byte first whatever the host's own
// order, and with no need for alignment. Nothing here checks the length: callers first verify that
// the view holds at least the 40 header bytes.
quint32 U32(QByteArrayView bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

// The signed twin of U32, for width and height: a negative height marks a bitmap stored top row
// first, and an unsigned read would turn it into a huge number instead.
qint32 I32(QByteArrayView bytes, int at)
{
    return qFromLittleEndian<qint32>(bytes.data() + at);
}

// For the two 16-bit header fields, planes at 12 and bits per pixel at 14. Reading either with U32
// would mix in its neighbour.
quint16 U16(QByteArrayView bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

// The largest difference in a single channel, from 0 to 255, with alpha ignored. (200, 10, 10)
// against (150, 20, 10) gives 50, from red alone. The thresholds 24, 40 and 90 used below are on
// this scale.
int Distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Moves a page rectangle into the pixels of a picture drawn at origin: with the origin (10, 56), a
// rectangle starting at (30, 76) starts at (20, 20) in the picture. It passes width and height,
// not the right and bottom edges, because QRect::right() is the last column inside, one less than
// left plus width.
QRect InPicture(const geometry::Rect& r, geometry::Point origin)
{
    return QRect(r.left - origin.x, r.top - origin.y, r.Width(), r.Height());
}

// The colour of the plain board or face around a rectangle: the median of the
// ring of pixels two steps outside it, by luminance.
QRgb Around(const QImage& image, const QRect& r)
{
    // A median rather than a mean, so that a few ring pixels on lettering or a neighbouring socket
    // do not shift the result. It is also a colour that really occurs in the ring, not a blend.
    std::vector<QRgb> ring;
    // The ring is clipped to the picture without its last row and column. For a rectangle close to
    // an edge it therefore moves inwards and can run nearer than two steps, or over the rectangle
    // itself.
    const QRect outer = r.adjusted(-2, -2, 2, 2) & image.rect().adjusted(0, 0, -1, -1);
    // An 11 x 11 rectangle away from the edges has a 15 x 15 ring: 30 samples from the top and
    // bottom rows here and 30 from the two columns below. The four corners are counted twice,
    // which hardly matters to a median.
    for (int x = outer.left(); x <= outer.right(); ++x) {
        ring.push_back(image.pixel(x, outer.top()));
        ring.push_back(image.pixel(x, outer.bottom()));
    }
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        ring.push_back(image.pixel(outer.left(), y));
        ring.push_back(image.pixel(outer.right(), y));
    }
    // Only the middle element has to land in its sorted place, so a full sort is not needed. Grey
    // values decide the order, but the whole colour is returned.
    std::nth_element(ring.begin(), ring.begin() + ring.size() / 2, ring.end(),
                     [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    return ring[ring.size() / 2];
}

// The mean colour distance of picture a to picture b moved by an offset (b's
// pixel at p lands on a's pixel at p + by), over the pixels they share.
double MeanDistance(const QImage& a, const QImage& b, QPoint by)
{
    const QRect shared = a.rect() & b.rect().translated(by);
    double total = 0;
    for (int y = shared.top(); y <= shared.bottom(); ++y)
        for (int x = shared.left(); x <= shared.right(); ++x)
            total += Distance(a.pixel(x, y), b.pixel(x - by.x(), y - by.y()));
    return total / (double(shared.width()) * shared.height());
}

// The share of pixels of two same-sized pictures whose colours differ by more than 40.
double ShareDiffering(const QImage& a, const QImage& b)
{
    // Walks the first picture's size and reads the second at the same coordinates, so callers
    // compare the sizes beforehand. Both must also have pixels, or the division at the end is 0 by
    // 0.
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Distance(a.pixel(x, y), b.pixel(x, y)) > 40)
                ++differing;
    return double(differing) / (a.width() * a.height());
}

// Goes through the controls' loader instead of the raw resource bytes, so every test that looks at
// pixels also exercises the decoding.
QImage Bitmap(int number)
{
    return controls::LoadBitmapResource(number);
}

// The stored bytes of an inventory picture in the set of a scale.
QByteArrayView Find(const res::SkinPicture& p, int scale)
{
    switch (p.format) {
    case res::SkinFormat::Icon:
        return scale == 1 ? res::FindIconResource(p.number, p.width) : QByteArrayView();
    case res::SkinFormat::Cursor:
        return scale == 1 ? res::FindCursorResource(p.number) : QByteArrayView();
    case res::SkinFormat::Bitmap:
        break;
    }
    return p.name.empty() ? res::FindBitmapResource(p.number, scale)
                          : res::FindBitmapResource(QString::fromStdString(p.name), scale);
}

// A bitmap of the inventory decoded from the set of a scale, its device
// pixel ratio the scale.
QImage Bitmap(const res::SkinPicture& p, int scale)
{
    QImage image = controls::DecodeDib(Find(p, scale)).value_or(QImage());
    image.setDevicePixelRatio(scale);
    return image;
}

// One row per bitmap of the 2x and 3x sets: the inventory index and the scale.
void AddScaledRows()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("scale");
    const auto inventory = res::SkinInventory();
    for (std::size_t i = 0; i < inventory.size(); ++i)
        if (res::DrawnAtEveryScale(inventory[i]))
            for (const int scale : res::kSkinScales)
                if (scale != 1)
                    QTest::addRow("%s at %dx", inventory[i].Key().c_str(), scale)
                        << static_cast<int>(i) << scale;
}

const res::SkinPicture& Entry(int index)
{
    return res::SkinInventory()[static_cast<std::size_t>(index)];
}

} // namespace

class TestSkin : public QObject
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
    void jacksLieOnSockets_data();
    void jacksLieOnSockets();
    void variantsDifferPlainly_data();
    void variantsDifferPlainly();
    void fullMeterLightsItsFarEnd_data();
    void fullMeterLightsItsFarEnd();
    void iconsAndCursorKeepAlpha_data();
    void iconsAndCursorKeepAlpha();
    void outsideTheScaledSets_data();
    void outsideTheScaledSets();
    void scaledSetsShrinkToTheirPicture_data();
    void scaledSetsShrinkToTheirPicture();
    void scaledSetsAreSharp_data();
    void scaledSetsAreSharp();
    void scaledOverlaysMeetTheirParent_data();
    void scaledOverlaysMeetTheirParent();
};

// Every inventory entry is embedded with its size and depth, the 40-byte
// information header, and nothing but the header, the table and the rows; every
// bitmap of the panel's also in the 2x and 3x sets, at scale x its size.
void TestSkin::storedAsInventoried_data()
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

void TestSkin::storedAsInventoried()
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
void TestSkin::sizesThePagesNeed_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QSize>("size");
    // The number serves as the row's name as well as its value, so list each number once: a
    // repeated one would give two rows that cannot be told apart in the results.
    const auto add = [](int number, QSize size) { QTest::addRow("%d", number) << number << size; };
    // The card at (10, 56) on the 418-wide page, to the page bottom; kind 6's page is 708.
    for (const int n : {138, 381, 564})
        add(n, {408, 340});
    // The card starts at column 10 and runs to the page's right edge: 418 - 10 = 408 columns on
    // the usual page, 708 - 10 = 698 on this one.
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

void TestSkin::sizesThePagesNeed()
{
    QFETCH(int, number);
    QFETCH(QSize, size);
    // The decoded bitmap and the inventory entry are each held against the written-out size.
    // Comparing them only with each other would miss the case where both are wrong in the same
    // way.
    QCOMPARE(controls::BitmapResourceSize(number), size);
    const res::SkinPicture* entry = res::FindSkinBitmap(number);
    QVERIFY(entry != nullptr);
    QCOMPARE(QSize(entry->width, entry->height), size);
}

// Every number the pages draw, every constant the code names and every
// picture of the geometry's tables is in the skin; the inventory lists
// nothing else but the bitmap helpers' test pictures.
void TestSkin::everyDrawnNumberIsThere()
{
    // The set removes repeated numbers and makes the membership checks below cheap. The first loop
    // proves that each of these numbers is embedded, so for the code's own numbers it is enough to
    // show that they belong to the set.
    std::set<int> expected(DrawnNumbers().begin(), DrawnNumbers().end());
    for (const int n : expected)
        QVERIFY2(!res::FindBitmapResource(n).isEmpty(), qPrintable(QString::number(n)));

    // Gathers numbers from the constants and tables in the code. Repeats do no harm, as each
    // number is only looked up in the set. A new picture constant has to be added here by hand,
    // while new rows in the tables below are picked up by the loops.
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
    // A lit jack picture of 0 means that the box kind has none, so it must not be looked up as a
    // number.
    for (const geometry::BoxKindInfo& kind : geometry::BoxKinds()) {
        fromCode.push_back(kind.picture);
        if (kind.litJackPicture != 0)
            fromCode.push_back(kind.litJackPicture);
    }
    for (const auto layout : {JackLayout::General, JackLayout::Dvd, JackLayout::Kind6})
        for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout))
            fromCode.insert(fromCode.end(), {bar.unlit, bar.lit, bar.full});
    // Mixer bars contribute two pictures, unlit and lit, where the routing bars above have a third
    // for full.
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars())
        fromCode.insert(fromCode.end(), {bar.unlit, bar.lit});
    for (const int n : fromCode)
        QVERIFY2(expected.count(n) == 1, qPrintable(QString::number(n)));

    // These pictures are found by name and have no place in the list of numbers, so their presence
    // is checked separately.
    for (const char* name : {res::kCentreButtonUp, res::kCentreButtonDown, res::kRearButtonUp,
                             res::kRearButtonDown, res::kMakerLogo})
        QVERIFY2(!res::FindBitmapResource(QString::fromLatin1(name)).isEmpty(), name);

    // The opposite direction: a numbered bitmap in the inventory that the written-out list does
    // not know fails. Icons, the cursor, named pictures and the test pictures, whose numbers start
    // at kTestPicture8BitFullTable, are left out.
    for (const res::SkinPicture& p : res::SkinInventory())
        if (p.format == res::SkinFormat::Bitmap && p.name.empty() &&
            p.number < res::kTestPicture8BitFullTable)
            QVERIFY2(expected.count(p.number) == 1, p.Key().c_str());
}

void TestSkin::testPicturesKeepTheirDepth_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("bitCount");
    // The header field as stored, not the number of table entries it stands for: 0 is expected for
    // a full 8-bit or 4-bit table and for 24 bits, and only the short table states its 16.
    QTest::addColumn<int>("colourCount");
    QTest::newRow("8 bpp full table") << res::kTestPicture8BitFullTable << 8 << 0;
    QTest::newRow("8 bpp short table") << res::kTestPicture8BitShortTable << 8 << 16;
    QTest::newRow("4 bpp") << res::kTestPicture4Bit << 4 << 0;
    QTest::newRow("24 bpp") << res::kTestPicture24Bit << 24 << 0;
}

void TestSkin::testPicturesKeepTheirDepth()
{
    QFETCH(int, number);
    QFETCH(int, bitCount);
    QFETCH(int, colourCount);
    const QByteArrayView bytes = res::FindBitmapResource(number);
    QVERIFY(bytes.size() >= 40);
    QCOMPARE(int(U16(bytes, 14)), bitCount);
    QCOMPARE(int(U32(bytes, 32)), colourCount);
}

void TestSkin::lookupByName_data()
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

void TestSkin::lookupByName()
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

void TestSkin::missingNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("unused") << kUnusedNumber;
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -138;
    // 65674 cut down to 16 bits is 138, a picture that exists, so a lookup that narrowed the
    // number would wrongly find it. The negative row above does the same for a lookup that dropped
    // the sign.
    QTest::newRow("above 16 bits") << 65536 + 138;
    // Bitmaps, icons and cursors are numbered apart. The cursor's number must be found neither as
    // a bitmap nor, in the test's last check, as an icon.
    QTest::newRow("a cursor's number is no bitmap") << res::kHandCursor;
}

void TestSkin::missingNumbers()
{
    QFETCH(int, number);
    QVERIFY(res::FindBitmapResource(number).isEmpty());
    // QSize::isEmpty() holds as soon as one side is zero or less, so both a default QSize and 0 x
    // 0 pass as "no such picture".
    QVERIFY(controls::BitmapResourceSize(number).isEmpty());
    QVERIFY(res::FindIconResource(number, 16).isEmpty());
}

// Each jack of each card layout (the ADAT edition's picture with the general
// one) and of each box kind: the pixel at its centre is a socket's, clearly
// not the board around it; most of the rectangle stands out, up to every side.
void TestSkin::jacksLieOnSockets_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<QRect>("jack"); // in the picture's pixels
    struct Card
    {
        const char* name;
        int picture;
        JackLayout layout;
    };
    // Pairs each card picture with the layout whose jacks are laid over it. A layout may hold
    // jacks with an empty rectangle. Those have no place on the picture and get no row.
    for (const Card& card : {Card{"general", res::kCardPicture, JackLayout::General},
                             Card{"ADAT", res::kAdatCardPicture, JackLayout::General},
                             Card{"DVD", res::kDvdCardPicture, JackLayout::Dvd},
                             Card{"kind 6", res::kKind6CardPicture, JackLayout::Kind6}})
        for (const geometry::CardJack& jack : geometry::CardJacks(card.layout))
            if (!jack.rect.IsEmpty())
                QTest::addRow("%s card, jack %d", card.name, jack.code)
                    << card.picture << InPicture(jack.rect, geometry::kCardPictureOrigin);
    // Box 1 stands for all positions: the same index is passed for the jacks and for the origin,
    // so the box's place on the page cancels out and leaves picture coordinates.
    for (const geometry::BoxKindInfo& kind : geometry::BoxKinds()) {
        const geometry::BoxJacks jacks = geometry::BoxJackRects(kind.kind, 1);
        const std::array<geometry::Rect, 5> all{jacks.audio[0], jacks.audio[1], jacks.audio[2],
                                                jacks.audio[3], jacks.midi};
        // The four audio jacks get the codes 113 to 116 and the MIDI jack 117, which follows from
        // its place at the end of the array. Empty rectangles, and those that start at the box
        // column's own left edge, get no row.
        for (std::size_t i = 0; i < all.size(); ++i)
            if (!all[i].IsEmpty() && all[i].left != geometry::kBoxColumnX)
                QTest::addRow("box kind %d, jack %d", kind.kind, int(113 + i))
                    << kind.picture << InPicture(all[i], geometry::BoxOrigin(1));
    }
}

void TestSkin::jacksLieOnSockets()
{
    QFETCH(int, picture);
    QFETCH(QRect, jack);
    const QImage image = Bitmap(picture);
    // Comes before any pixel is read, because QImage::pixel() is not valid outside the picture. A
    // picture that failed to load has an empty rectangle and is stopped here too.
    QVERIFY(image.rect().contains(jack));
    const QRgb board = Around(image, jack);
    // Rebuilt as a geometry rectangle so that the centre comes from the geometry's own Centre(),
    // with its rounding. The right and bottom edges are left plus width and top plus height, not
    // QRect's last column and row.
    const geometry::Rect asRect{jack.left(), jack.top(), jack.left() + jack.width(),
                                jack.top() + jack.height()};
    const geometry::Point c = asRect.Centre();
    QVERIFY2(Distance(image.pixel(c.x, c.y), board) > 90,
             qPrintable(QStringLiteral("centre %1 against the board %2")
                            .arg(image.pixel(c.x, c.y), 0, 16)
                            .arg(board, 0, 16)));

    // Two thresholds are at work: the centre must differ strongly from the board, by more than 90,
    // while a pixel counts as part of the socket from 25 upwards, which lets in its softer
    // shading.
    int standingOut = 0;
    for (int y = jack.top(); y <= jack.bottom(); ++y)
        for (int x = jack.left(); x <= jack.right(); ++x)
            if (Distance(image.pixel(x, y), board) > 24)
                ++standingOut;
    // At least two fifths of the rectangle, in whole numbers to avoid rounding. An 11 x 11 jack
    // has 121 pixels and needs 49 of them: 49 * 5 = 245 reaches 242, while 48 * 5 = 240 does not.
    QVERIFY(standingOut * 5 >= jack.width() * jack.height() * 2);
    // Each side: some pixel of its two outermost rows or columns is the socket's.
    const auto sideStandsOut = [&](const QRect& band) {
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if (Distance(image.pixel(x, y), board) > 24)
                    return true;
        return false;
    };
    QVERIFY(sideStandsOut(QRect(jack.left(), jack.top(), 2, jack.height())));
    // QRect::right() is the last column inside, so the band starts one before it: a jack from
    // column 20, 11 wide, ends at 30, and its band covers 29 and 30. The bottom band follows the
    // same rule.
    QVERIFY(sideStandsOut(QRect(jack.right() - 1, jack.top(), 2, jack.height())));
    QVERIFY(sideStandsOut(QRect(jack.left(), jack.top(), jack.width(), 2)));
    QVERIFY(sideStandsOut(QRect(jack.left(), jack.bottom() - 1, jack.width(), 2)));
}

// A lit, pressed or selected picture against what shows without it: the
// normal picture, or the part of the card or box picture it is drawn over.
void TestSkin::variantsDifferPlainly_data()
{
    // The rows carry decoded pictures, not numbers, because some of the normal ones are cut out of
    // a larger picture or loaded by name. All pictures are thus loaded while the table is filled,
    // and the test only compares them.
    QTest::addColumn<QImage>("normal");
    QTest::addColumn<QImage>("variant");
    QTest::addColumn<double>("leastShare");
    // The last argument is the least share of pixels that has to change. Most pairs ask for 0.4.
    // The lower figures, down to 0.04 for the clock, are for pairs of which less is required to
    // change.
    const auto pair = [](const char* what, int normal, int variant, double share) {
        QTest::newRow(what) << Bitmap(normal) << Bitmap(variant) << share;
    };
    pair("page Wirefield", res::kWirefieldButton, res::kWirefieldButtonLit, 0.4);
    pair("page Wirefield, kind 6", res::kKind6WirefieldButton, res::kKind6WirefieldButtonLit, 0.4);
    pair("page Mixer", res::kMixerButton, res::kMixerButtonLit, 0.4);
    pair("page Mixer, kind 6", res::kKind6MixerButton, res::kKind6MixerButtonLit, 0.4);
    pair("page Output Mixer", res::kOutputMixerButton, res::kOutputMixerButtonLit, 0.4);
    pair("page Hardware", res::kHardwareButton, res::kHardwareButtonLit, 0.4);
    pair("page DVD", res::kDvdButton, res::kDvdButtonLit, 0.4);
    for (std::size_t i = 0; i < 4; ++i) {
        const res::CardButtonPictures& c = res::kCardButtons[i];
        QTest::addRow("card %d selected", int(i + 1))
            << Bitmap(c.notSelected) << Bitmap(c.selected) << 0.4;
        QTest::addRow("card %d absent", int(i + 1))
            << Bitmap(c.notSelected) << Bitmap(c.absent) << 0.15;
    }
    for (std::size_t i = 0; i < 4; ++i)
        QTest::addRow("preset %d", int(i + 1)) << Bitmap(res::kPresetButtons[i].normal)
                                               << Bitmap(res::kPresetButtons[i].selected) << 0.4;
    pair("save", res::kSaveButton, res::kSaveButtonPressed, 0.4);
    pair("mute", res::kMuteOff, res::kMuteOn, 0.4);
    pair("solo", res::kSoloOff, res::kSoloOn, 0.4);
    pair("master mute", res::kMasterMuteOff, res::kMasterMuteOn, 0.4);
    pair("drop button", res::kSelectorDrop, res::kSelectorDropPressed, 0.3);
    pair("Reset", res::kResetButton, res::kResetButtonPressed, 0.4);
    pair("ADAT Internal", res::kAdatInternal, res::kAdatInternalLit, 0.4);
    pair("ADAT ADAT", res::kAdatAdat, res::kAdatAdatLit, 0.4);
    pair("ADAT S/PDIF", res::kAdatSpdif, res::kAdatSpdifLit, 0.4);
    pair("clock internal, external", res::kClockInternal, res::kClockExternal, 0.04);
    pair("rate label, locked", res::kRateLabel, res::kRateLabelLocked, 0.1);
    pair("kind 6 rate label, locked", res::kKind6RateLabel, res::kKind6RateLabelLocked, 0.1);
    pair("lamp", res::kLampOff, res::kLampOn, 0.2);
    // The same comparison for pictures that have a name instead of a number, with the share fixed
    // at 0.4.
    const auto named = [](const char* what, const char* up, const char* down) {
        QTest::newRow(what) << controls::LoadBitmapResource(QString::fromLatin1(up))
                            << controls::LoadBitmapResource(QString::fromLatin1(down)) << 0.4;
    };
    named("centre speaker button", res::kCentreButtonUp, res::kCentreButtonDown);
    named("rear speaker button", res::kRearButtonUp, res::kRearButtonDown);

    // Pictures drawn over the card: against the card's pixels under them.
    const auto overCard = [](const char* what, int card, const geometry::Rect& r, int variant) {
        const QRect at = InPicture(r, geometry::kCardPictureOrigin);
        QTest::newRow(what) << Bitmap(card).copy(at) << Bitmap(variant) << 0.4;
    };
    // Jack codes belong to a layout: code 34 is lit with kLitSource on the general card but with
    // kKind6LitInputSource on kind 6. Layout and card picture must therefore be changed together
    // in the rows below.
    const auto jack = [](JackLayout layout, int code) {
        return geometry::CardJackRect(layout, code);
    };
    overCard("lit Ext.Mixer", res::kCardPicture, jack(JackLayout::General, 33), res::kLitExtMixer);
    // One lit picture can serve several jacks. This one is compared here and again at S/PDIF Out,
    // because the card's pixels beneath differ from place to place. Each jack must also have
    // exactly the picture's size, which the test checks.
    overCard("lit source", res::kCardPicture, jack(JackLayout::General, 34), res::kLitSource);
    overCard("lit S/PDIF Out", res::kCardPicture, jack(JackLayout::General, 17), res::kLitSource);
    overCard("lit Output 1/2", res::kCardPicture, jack(JackLayout::General, 18), res::kLitOutput12);
    overCard("lit Output 3/4", res::kCardPicture, jack(JackLayout::General, 19), res::kLitOutput34);
    overCard("lit Output 5/6", res::kCardPicture, jack(JackLayout::General, 20), res::kLitOutput56);
    overCard("lit Output 7/8", res::kCardPicture, jack(JackLayout::General, 21), res::kLitOutput78);
    overCard("lit input port", res::kCardPicture, jack(JackLayout::General, 51),
             res::kLitInputPort);
    overCard("lit MIDI 1", res::kCardPicture, jack(JackLayout::General, 69), res::kLitMidiPort);
    overCard("DVD lit Output 1/2", res::kDvdCardPicture, jack(JackLayout::Dvd, 18),
             res::kLitOutput12);
    overCard("kind 6 lit source", res::kKind6CardPicture, jack(JackLayout::Kind6, 40),
             res::kKind6LitSource);
    overCard("kind 6 lit S/PDIF In", res::kKind6CardPicture, jack(JackLayout::Kind6, 34),
             res::kKind6LitInputSource);
    overCard("kind 6 lit S/PDIF Out", res::kKind6CardPicture, jack(JackLayout::Kind6, 17),
             res::kKind6LitSpdifOut);
    overCard("kind 6 lit Output 7/8", res::kKind6CardPicture, jack(JackLayout::Kind6, 21),
             res::kKind6LitOutput);
    overCard("kind 6 Default pressed", res::kKind6CardPicture, geometry::kDefaultButton,
             res::kDefaultButtonPressed);
    // The rectangles are picked by position, 3 for Master and 4 for Slave, so a change in the
    // order of AdatButtonRects() has to be followed here.
    const auto adat = geometry::AdatButtonRects();
    overCard("ADAT Master pressed", res::kAdatCardPicture, adat[3], res::kAdatMasterPressed);
    overCard("ADAT Slave pressed", res::kAdatCardPicture, adat[4], res::kAdatSlavePressed);

    // Lit box jacks against the jacks of every kind that uses them.
    for (const geometry::BoxKindInfo& kind : geometry::BoxKinds()) {
        // A kind without a lit jack picture is passed over as a whole, its MIDI jack included.
        if (kind.litJackPicture == 0)
            continue;
        const geometry::BoxJacks jacks = geometry::BoxJackRects(kind.kind, 1);
        const QImage box = Bitmap(kind.picture);
        QTest::addRow("box kind %d, lit jack 1", kind.kind)
            << box.copy(InPicture(jacks.audio[0], geometry::BoxOrigin(1)))
            << Bitmap(kind.litJackPicture) << 0.4;
        // One lit MIDI picture is shared by the kinds that have such a jack, so it has to stand
        // out from each of their box pictures.
        if (kind.midiJack)
            QTest::addRow("box kind %d, lit MIDI jack", kind.kind)
                << box.copy(InPicture(jacks.midi, geometry::BoxOrigin(1)))
                << Bitmap(res::kBoxLitMidiJack) << 0.4;
    }

    // Every meter: lit against unlit.
    for (const auto layout : {JackLayout::General, JackLayout::Kind6})
        for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout))
            QTest::addRow("meter %d lit", bar.lit) << Bitmap(bar.unlit) << Bitmap(bar.lit) << 0.4;
    // Only the bars of the first strip and of the master strip get a row. Strip and side are part
    // of the name so that bars sharing a picture number still have distinct rows.
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars())
        if (bar.strip == 0 || bar.strip == geometry::kMasterStrip)
            QTest::addRow("mixer meter %d lit, strip %d side %d", bar.lit, bar.strip, bar.side)
                << Bitmap(bar.unlit) << Bitmap(bar.lit) << 0.4;
}

void TestSkin::variantsDifferPlainly()
{
    QFETCH(QImage, normal);
    QFETCH(QImage, variant);
    QFETCH(double, leastShare);
    // Two null pictures have equal sizes, so the size check alone would let them through to a
    // division by zero.
    QVERIFY(!normal.isNull() && !variant.isNull());
    // Required before ShareDiffering, which reads both pictures at the same coordinates. It also
    // proves that a lit picture covers exactly the rectangle it is drawn over.
    QCOMPARE(variant.size(), normal.size());
    const double share = ShareDiffering(normal, variant);
    QVERIFY2(share >= leastShare, qPrintable(QStringLiteral("%1 of the pixels differ").arg(share)));
}

// The full picture of a routing-page bar is the lit one with its far end
// lit as the clip segment: the two differ at that end and nowhere in the
// first three quarters.
void TestSkin::fullMeterLightsItsFarEnd_data()
{
    QTest::addColumn<int>("lit");
    QTest::addColumn<int>("full");
    for (const auto layout : {JackLayout::General, JackLayout::Kind6})
        for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout))
            QTest::addRow("%d and %d", bar.lit, bar.full) << bar.lit << bar.full;
}

void TestSkin::fullMeterLightsItsFarEnd()
{
    QFETCH(int, lit);
    QFETCH(int, full);
    const QImage a = Bitmap(lit);
    const QImage b = Bitmap(full);
    QCOMPARE(b.size(), a.size());
    const int w = a.width();
    // On a bar 112 wide the first 112 * 3 / 4 = 84 columns must be identical, and the clip segment
    // is looked for in the last 8, from 104 to 111. The columns between are not checked, which
    // leaves room for a longer segment.
    const QRect start(0, 0, w * 3 / 4, a.height());
    const QRect end(w - 8, 0, 8, a.height());
    QCOMPARE(a.copy(start), b.copy(start));
    // The end of a bar 6 rows high has 8 * 6 = 48 pixels, so at least 20 of them must change
    // clearly.
    QVERIFY(ShareDiffering(a.copy(end), b.copy(end)) >= 0.4);
}

void TestSkin::iconsAndCursorKeepAlpha_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("size"); // 0 = the cursor
    // Each icon is tested at every size, since each size is a picture of its own and may lose its
    // alpha independently of the others.
    for (const int number : {res::kPanelIcon, res::kStartupIcon})
        for (const int size : res::kIconSizes)
            QTest::addRow("icon %d at %d", number, size) << number << size;
    QTest::newRow("hand cursor") << res::kHandCursor << 0;
}

// Transparent corners, an opaque body; the cursor's hot spot on its fingertip.
void TestSkin::iconsAndCursorKeepAlpha()
{
    QFETCH(int, number);
    QFETCH(int, size);
    const QImage image =
        size == 0 ? controls::LoadCursorImage(number) : controls::LoadIconResource(number, size);
    // Checked before the alpha values: in a format without an alpha channel every pixel reads as
    // opaque.
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    // The cursor exists in one size, 32 x 32, so its rows can use 0 as a marker that also selects
    // the loader above.
    const int side = size == 0 ? 32 : size;
    QCOMPARE(image.size(), QSize(side, side));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(side - 1, 0)), 0);
    if (size == 0) {
        const QPoint hotSpot = res::CursorHotSpot(number);
        QCOMPARE(hotSpot, QPoint(9, 1));
        // Clicks count at the hot spot, so it has to lie on a clearly visible pixel of the hand.
        QVERIFY(qAlpha(image.pixel(hotSpot)) > 128);
        // Nothing of the hand lies above the fingertip.
        QCOMPARE(qAlpha(image.pixel(hotSpot.x(), 0)), 0);
        // A number without a cursor gives the origin (0, 0), which differs from the real hot spot
        // at (9, 1).
        QCOMPARE(res::CursorHotSpot(kUnusedNumber), QPoint());
    } else {
        QCOMPARE(qAlpha(image.pixel(side / 2, side / 2)), 255);
        // Not every pixel is opaque or clear: the edges are smoothed.
        bool partial = false;
        // Both loops test partial, so the search ends at the first half-transparent pixel and a
        // later opaque one cannot overwrite the result.
        for (int x = 0; x < side && !partial; ++x)
            for (int y = 0; y < side && !partial; ++y)
                partial = qAlpha(image.pixel(x, y)) > 0 && qAlpha(image.pixel(x, y)) < 255;
        QVERIFY(partial);
    }
}

// The test pictures exist at 1x only, and there are no sets but 1, 2 and 3.
void TestSkin::outsideTheScaledSets_data()
{
    QTest::addColumn<QString>("picture"); // a name, or #number
    QTest::addColumn<int>("scale");
    for (const int n : {res::kTestPicture8BitFullTable, res::kTestPicture8BitShortTable,
                        res::kTestPicture4Bit, res::kTestPicture24Bit})
        for (const int scale : {2, 3})
            QTest::addRow("test picture %d at %dx", n, scale)
                << QStringLiteral("#%1").arg(n) << scale;
    for (const int scale : {0, -1, 4, 200})
        QTest::addRow("card at %dx", scale) << QStringLiteral("#138") << scale;
    QTest::newRow("named at 4x") << QStringLiteral("IDB_CENTER_UP") << 4;
    QTest::newRow("unused number at 2x") << QStringLiteral("#%1").arg(kUnusedNumber) << 2;
    QTest::newRow("number 0 at 2x") << QStringLiteral("#0") << 2;
}

void TestSkin::outsideTheScaledSets()
{
    QFETCH(QString, picture);
    QFETCH(int, scale);
    QVERIFY(res::FindBitmapResource(picture, scale).isEmpty());
    QVERIFY(res::FindBitmapResource(picture.mid(1).toInt(), scale).isEmpty());
}

// Each picture of the 2x and 3x sets, shrunk smoothly to 1x, is its 1x
// picture: drawn at the same places, cut from the same rectangles. Text and
// edges drawn at the higher resolution land a little differently, so a few
// pixels differ somewhat; a picture shifted by a pixel, cut from another
// rectangle or drawn at other places differs along every edge.
void TestSkin::scaledSetsShrinkToTheirPicture_data()
{
    AddScaledRows();
}

void TestSkin::scaledSetsShrinkToTheirPicture()
{
    QFETCH(int, index);
    QFETCH(int, scale);
    const QImage small = Bitmap(Entry(index), 1);
    const QImage large = Bitmap(Entry(index), scale);
    QCOMPARE(large.size(), small.size() * scale);
    const QImage shrunk =
        large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double difference = MeanDistance(shrunk, small, QPoint());
    // How far the picture is from itself moved by one pixel, the least of the
    // four directions: a shift that changes nothing cannot be seen either.
    double oneOff = 255;
    for (const QPoint by : {QPoint(1, 0), QPoint(0, 1), QPoint(-1, 0), QPoint(0, -1)})
        oneOff = std::min(oneOff, MeanDistance(small, small, by));
    QVERIFY2(difference <= 1.0 + 0.6 * oneOff,
             qPrintable(QStringLiteral("%1 from the 1x picture, %2 from itself moved by a pixel")
                            .arg(difference)
                            .arg(oneOff)));
}

// Text and edges of the 2x and 3x sets are drawn at their resolution, not
// taken from the 1x picture: in each area chosen here some of the pixels
// differ plainly from the 1x picture enlarged, pixel by pixel or smoothly.
void TestSkin::scaledSetsAreSharp_data()
{
    QTest::addColumn<QString>("picture"); // a name, or #number
    QTest::addColumn<int>("scale");
    QTest::addColumn<QRect>("area"); // in the 1x picture's pixels
    struct Chosen
    {
        const char* what;
        const char* picture;
        QRect area;
    };
    for (const Chosen& c : {
             Chosen{"page button label", "#319", QRect(4, 20, 58, 13)},
             Chosen{"card button digit", "#425", QRect(6, 8, 18, 18)},
             Chosen{"card title", "#138", QRect(14, 2, 100, 26)},
             Chosen{"card input sockets", "#138", QRect(292, 84, 22, 150)},
             Chosen{"clock words", "#170", QRect(0, 0, 128, 18)},
             Chosen{"box name", "#131", QRect(9, 2, 80, 13)},
             Chosen{"box jacks", "#131", QRect(0, 20, 192, 48)},
             Chosen{"strip caption", "#276", QRect(0, 0, 53, 16)},
             Chosen{"mixer title", "#300", QRect(12, 5, 150, 20)},
             Chosen{"speaker page title", "#348", QRect(16, 10, 120, 20)},
             Chosen{"badge", "#263", QRect(0, 0, 86, 65)},
             Chosen{"logo", "KORVANE_LOGO", QRect(0, 0, 150, 40)},
         })
        for (const int scale : {2, 3})
            QTest::addRow("%s at %dx", c.what, scale)
                << QString::fromLatin1(c.picture) << scale << c.area;
}

void TestSkin::scaledSetsAreSharp()
{
    QFETCH(QString, picture);
    QFETCH(int, scale);
    QFETCH(QRect, area);
    const QImage small = controls::DecodeDib(res::FindBitmapResource(picture, 1)).value();
    const QImage large = controls::DecodeDib(res::FindBitmapResource(picture, scale)).value();
    QVERIFY(small.rect().contains(area));
    QCOMPARE(large.size(), small.size() * scale);
    const QRect r(area.topLeft() * scale, area.size() * scale);
    for (const Qt::TransformationMode mode : {Qt::FastTransformation, Qt::SmoothTransformation}) {
        const QImage enlarged = small.scaled(large.size(), Qt::IgnoreAspectRatio, mode);
        const double share = ShareDiffering(large.copy(r), enlarged.copy(r));
        QVERIFY2(
            share >= 0.01,
            qPrintable(QStringLiteral("%1 of the pixels differ from the 1x picture enlarged %2")
                           .arg(share)
                           .arg(mode == Qt::FastTransformation ? "by pixels" : "smoothly")));
    }
}

// A picture cut from another shows its parent where it draws nothing (the
// ADAT card's own keys are drawn on it as the normal ones are; the lamp's
// corners are the card's, a strip caption's edges the strip's): at 2x and 3x
// those pixels are still the parent's, at the scaled rectangle.
void TestSkin::scaledOverlaysMeetTheirParent_data()
{
    QTest::addColumn<int>("overlay");
    QTest::addColumn<int>("parent");
    QTest::addColumn<QRect>("rect"); // in the parent's 1x pixels
    QTest::addColumn<int>("scale");
    const auto onCard = [](const geometry::Rect& r) {
        return InPicture(r, geometry::kCardPictureOrigin);
    };
    const auto adat = geometry::AdatButtonRects();
    const geometry::ActivityLamp lamp = geometry::ActivityLamps()[0];
    const QRect lampRect(lamp.at.x - geometry::kCardPictureOrigin.x,
                         lamp.at.y - geometry::kCardPictureOrigin.y, 10, 10);
    const QRect caption(0, geometry::kStripCaptionOffset.y, geometry::kMixerStripPitch, 16);
    struct Overlay
    {
        const char* what;
        int overlay;
        int parent;
        QRect rect;
    };
    for (const Overlay& o : {
             Overlay{"ADAT Internal", res::kAdatInternal, res::kAdatCardPicture, onCard(adat[0])},
             Overlay{"ADAT ADAT", res::kAdatAdat, res::kAdatCardPicture, onCard(adat[1])},
             Overlay{"ADAT S/PDIF", res::kAdatSpdif, res::kAdatCardPicture, onCard(adat[2])},
             Overlay{"lamp off", res::kLampOff, res::kKind6CardPicture, lampRect},
             Overlay{"strip caption", res::kFirstStripCaption, res::kStripPanel, caption},
             Overlay{"MIDI strip caption", res::kMidiStripCaption, res::kStripPanel, caption},
         })
        for (const int scale : {2, 3})
            QTest::addRow("%s at %dx", o.what, scale) << o.overlay << o.parent << o.rect << scale;
}

void TestSkin::scaledOverlaysMeetTheirParent()
{
    QFETCH(int, overlay);
    QFETCH(int, parent);
    QFETCH(QRect, rect);
    QFETCH(int, scale);
    const auto load = [](int number, int s) {
        return controls::DecodeDib(res::FindBitmapResource(number, s)).value();
    };
    const QImage small = load(overlay, 1);
    const QImage smallParent = load(parent, 1).copy(rect);
    const QImage large = load(overlay, scale);
    const QImage largeParent =
        load(parent, scale).copy(QRect(rect.topLeft() * scale, rect.size() * scale));
    QCOMPARE(small.size(), rect.size());
    QCOMPARE(large.size(), largeParent.size());
    // The pixels the overlay leaves to its parent at 1x, with their
    // neighbours, so no edge drawn at the higher resolution reaches them.
    const auto untouched = [&](int x, int y) {
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                const QPoint at(x + i, y + j);
                if (small.rect().contains(at) &&
                    Distance(small.pixel(at), smallParent.pixel(at)) > 6)
                    return false;
            }
        return true;
    };
    int checked = 0;
    int worst = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            if (!untouched(x, y))
                continue;
            ++checked;
            for (int j = 0; j < scale; ++j)
                for (int i = 0; i < scale; ++i)
                    worst =
                        std::max(worst, Distance(large.pixel(x * scale + i, y * scale + j),
                                                 largeParent.pixel(x * scale + i, y * scale + j)));
        }
    QVERIFY(checked > 0);
    QVERIFY2(worst <= 12, qPrintable(QStringLiteral("differs by %1 from its parent").arg(worst)));
}

// Starts the tests with a QCoreApplication, so no display is needed. QImage works under it but
// QPixmap does not, so the loaders used here have to stay with QImage. The moc output is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSkin)
#include "TestSkin.moc"

// The embedded skin: every picture the generator draws is there with its
// documented size and depth, stored the way the platform stores bitmaps, and
// the card picture shows a socket at every jack the hit tests use.
#include "controls/BitmapHelpers.h"
#include "resources/BitmapResource.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"

#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <vector>

namespace {

// A number the skin never uses.
constexpr int kUnusedNumber = 59999;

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

int Luminance(QRgb c)
{
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

} // namespace

class TestSkin : public QObject
{
    Q_OBJECT

private slots:
    void inventory_data();
    void inventory();
    void lookupByName_data();
    void lookupByName();
    void missingNumbers_data();
    void missingNumbers();
    void cardPictureShowsEveryJack_data();
    void cardPictureShowsEveryJack();
};

void TestSkin::inventory_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<int>("colourCount");

    QTest::newRow("card picture") << res::kCardPicture << 408 << 340 << 8 << 0;
    QTest::newRow("wide header") << res::kHeaderStripWide << 623 << 56 << 8 << 0;
    QTest::newRow("narrow header") << res::kHeaderStripNarrow << 418 << 56 << 8 << 0;
    QTest::newRow("test 8 bpp full") << res::kTestPicture8BitFullTable << 5 << 3 << 8 << 0;
    QTest::newRow("test 8 bpp short") << res::kTestPicture8BitShortTable << 6 << 2 << 8 << 16;
    QTest::newRow("test 4 bpp") << res::kTestPicture4Bit << 5 << 3 << 4 << 0;
    QTest::newRow("test 24 bpp") << res::kTestPicture24Bit << 3 << 2 << 24 << 0;
}

void TestSkin::inventory()
{
    QFETCH(int, number);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bitCount);
    QFETCH(int, colourCount);

    const QByteArrayView bytes = res::FindBitmapResource(number);
    QVERIFY(bytes.size() >= 40);
    QCOMPARE(U32(bytes, 0), 40u);
    QCOMPARE(I32(bytes, 4), width);
    QCOMPARE(I32(bytes, 8), height); // positive: bottom row first
    QCOMPARE(U16(bytes, 12), 1);
    QCOMPARE(U16(bytes, 14), bitCount);
    QCOMPARE(U32(bytes, 16), 0u);
    QCOMPARE(U32(bytes, 32), quint32(colourCount));

    const int tableEntries = bitCount > 8 ? 0 : (colourCount != 0 ? colourCount : 1 << bitCount);
    const int stride = (width * bitCount + 31) / 32 * 4;
    QCOMPARE(bytes.size(), qsizetype(40 + 4 * tableEntries + stride * height));

    // The lookup hands out the embedded data itself, not a copy.
    QCOMPARE(res::FindBitmapResource(number).data(), bytes.data());
    QCOMPARE(controls::BitmapResourceSize(number), QSize(width, height));
}

void TestSkin::lookupByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sameAsNumber"); // 0 = nothing is found

    QTest::newRow("number as #text") << QStringLiteral("#138") << res::kCardPicture;
    QTest::newRow("test picture as #text") << QStringLiteral("#60004") << res::kTestPicture24Bit;
    QTest::newRow("name not in the skin") << QStringLiteral("IDB_NOT_IN_SKIN") << 0;
    QTest::newRow("digits are not a name") << QStringLiteral("138") << 0;
    QTest::newRow("path") << QStringLiteral("../bitmap/138") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("# alone") << QStringLiteral("#") << 0;
    QTest::newRow("# and garbage") << QStringLiteral("#13x") << 0;
}

void TestSkin::lookupByName()
{
    QFETCH(QString, name);
    QFETCH(int, sameAsNumber);
    const QByteArrayView found = res::FindBitmapResource(name);
    if (sameAsNumber == 0) {
        QVERIFY(found.isEmpty());
    } else {
        QVERIFY(!found.isEmpty());
        QCOMPARE(found.data(), res::FindBitmapResource(sameAsNumber).data());
    }
}

void TestSkin::missingNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("unused") << kUnusedNumber;
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -138;
    QTest::newRow("above 16 bits") << 65536 + 138;
}

void TestSkin::missingNumbers()
{
    QFETCH(int, number);
    QVERIFY(res::FindBitmapResource(number).isEmpty());
    QVERIFY(controls::BitmapResourceSize(number).isEmpty());
}

void TestSkin::cardPictureShowsEveryJack_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QRect>("pageRect");
    for (const geometry::CardJack& jack : geometry::CardJacks(geometry::JackLayout::General)) {
        const geometry::Rect r = jack.rect;
        QTest::addRow("jack %d", jack.code)
            << jack.code << QRect(r.left, r.top, r.Width(), r.Height());
    }
}

// Inside each jack's rectangle (moved into the picture's own pixels) a large
// share of the pixels stands out from the board just around it: the socket is
// drawn there, and it reaches every side of the rectangle.
void TestSkin::cardPictureShowsEveryJack()
{
    QFETCH(QRect, pageRect);
    const QImage card = controls::LoadBitmapResource(res::kCardPicture);
    QCOMPARE(card.size(), QSize(408, 340));
    const QRect r =
        pageRect.translated(-geometry::kCardPictureOrigin.x, -geometry::kCardPictureOrigin.y);
    QVERIFY(card.rect().contains(r.adjusted(-2, -2, 2, 2)));

    // The background: the ring of pixels two steps outside the rectangle.
    std::vector<int> around;
    const QRect ring = r.adjusted(-2, -2, 2, 2);
    for (int x = ring.left(); x <= ring.right(); ++x) {
        around.push_back(Luminance(card.pixel(x, ring.top())));
        around.push_back(Luminance(card.pixel(x, ring.bottom())));
    }
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        around.push_back(Luminance(card.pixel(ring.left(), y)));
        around.push_back(Luminance(card.pixel(ring.right(), y)));
    }
    std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
    const int background = around[around.size() / 2];

    int standingOut = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (std::abs(Luminance(card.pixel(x, y)) - background) > 24)
                ++standingOut;
    const int area = r.width() * r.height();
    QVERIFY2(standingOut * 5 >= area * 2,
             qPrintable(QStringLiteral("%1 of %2 pixels differ from the background %3")
                            .arg(standingOut)
                            .arg(area)
                            .arg(background)));

    // Each side: some pixel of its two outermost rows or columns stands out.
    const auto sideStandsOut = [&](const QRect& band) {
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if (std::abs(Luminance(card.pixel(x, y)) - background) > 24)
                    return true;
        return false;
    };
    QVERIFY(sideStandsOut(QRect(r.left(), r.top(), 2, r.height())));
    QVERIFY(sideStandsOut(QRect(r.right() - 1, r.top(), 2, r.height())));
    QVERIFY(sideStandsOut(QRect(r.left(), r.top(), r.width(), 2)));
    QVERIFY(sideStandsOut(QRect(r.left(), r.bottom() - 1, r.width(), 2)));
}

QTEST_GUILESS_MAIN(TestSkin)
#include "TestSkin.moc"

// The skin's 2x and 3x sets: each picture there is its 1x picture drawn at
// that resolution, at the same places and sharp; overlays meet their parent;
// nothing but the panel's pictures is found at a scale.
#include "controls/BitmapHelpers.h"
#include "resources/BitmapResource.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "resources/SkinInventory.h"
#include "tests/resources/SkinFixture.h"

#include <QTest>
#include <algorithm>

namespace {

using skintest::Distance;
using skintest::Entry;
using skintest::Find;
using skintest::InPicture;
using skintest::kUnusedNumber;
using skintest::ShareDiffering;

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

} // namespace

class TestSkinScaledSets : public QObject
{
    Q_OBJECT

private slots:
    void outsideTheScaledSets_data();
    void outsideTheScaledSets();
    void scaledSetsShrinkToTheirPicture_data();
    void scaledSetsShrinkToTheirPicture();
    void scaledSetsAreSharp_data();
    void scaledSetsAreSharp();
    void scaledOverlaysMeetTheirParent_data();
    void scaledOverlaysMeetTheirParent();
};

// The test pictures exist at 1x only, and there are no sets but 1, 2 and 3.
void TestSkinScaledSets::outsideTheScaledSets_data()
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

void TestSkinScaledSets::outsideTheScaledSets()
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
void TestSkinScaledSets::scaledSetsShrinkToTheirPicture_data()
{
    AddScaledRows();
}

void TestSkinScaledSets::scaledSetsShrinkToTheirPicture()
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
void TestSkinScaledSets::scaledSetsAreSharp_data()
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

void TestSkinScaledSets::scaledSetsAreSharp()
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
void TestSkinScaledSets::scaledOverlaysMeetTheirParent_data()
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

void TestSkinScaledSets::scaledOverlaysMeetTheirParent()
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

QTEST_GUILESS_MAIN(TestSkinScaledSets)
#include "TestSkinScaledSets.moc"

// The embedded skin's pictures: every jack of every card layout and box kind
// lies on a drawn socket; lit, pressed and selected pictures differ plainly
// from their normal ones; the icons and the cursor keep their alpha.
#include "controls/BitmapHelpers.h"
#include "resources/BitmapResource.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "resources/SkinInventory.h"
#include "tests/resources/SkinFixture.h"

#include <QTest>
#include <algorithm>
#include <array>
#include <vector>

namespace {

using geometry::JackLayout;
using skintest::Distance;
using skintest::InPicture;
using skintest::kUnusedNumber;
using skintest::ShareDiffering;

// The colour of the plain board or face around a rectangle: the median of the
// ring of pixels two steps outside it, by luminance.
QRgb Around(const QImage& image, const QRect& r)
{
    // The ring is a list of samples, not a set: each corner is pushed by both loops, which barely
    // shifts the median.
    std::vector<QRgb> ring;
    // The intersection keeps the ring inside the picture and off its last row and column. For a
    // jack at the picture's edge the ring moves in and may touch the jack itself. A rectangle
    // wholly outside would leave the ring empty, so the caller checks containment first.
    const QRect outer = r.adjusted(-2, -2, 2, 2) & image.rect().adjusted(0, 0, -1, -1);
    for (int x = outer.left(); x <= outer.right(); ++x) {
        ring.push_back(image.pixel(x, outer.top()));
        ring.push_back(image.pixel(x, outer.bottom()));
    }
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        ring.push_back(image.pixel(outer.left(), y));
        ring.push_back(image.pixel(outer.right(), y));
    }
    // A median shrugs off lettering or a neighbouring jack that crosses part of the ring, where a
    // mean would blend it in. A 40 by 40 jack gives a 44 by 44 outline, so 176 samples, and index
    // 88 is returned: a real pixel's colour, not a mixture.
    std::nth_element(ring.begin(), ring.begin() + ring.size() / 2, ring.end(),
                     [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    return ring[ring.size() / 2];
}

QImage Bitmap(int number)
{
    return controls::LoadBitmapResource(number);
}

} // namespace

// Qt Test runs each slot ending in _data once to fill a table, then calls the slot of the same
// name without the suffix once per row. Renaming one of a pair without the other cuts the test off
// from its rows.
class TestSkinPictures : public QObject
{
    Q_OBJECT

private slots:
    void jacksLieOnSockets_data();
    void jacksLieOnSockets();
    void variantsDifferPlainly_data();
    void variantsDifferPlainly();
    void fullMeterLightsItsFarEnd_data();
    void fullMeterLightsItsFarEnd();
    void iconsAndCursorKeepAlpha_data();
    void iconsAndCursorKeepAlpha();
};

// Each jack of each card layout (the ADAT edition's picture with the general
// one) and of each box kind: the pixel at its centre is a socket's, clearly
// not the board around it; most of the rectangle stands out, up to every side.
void TestSkinPictures::jacksLieOnSockets_data()
{
    // Column names and types have to match the QFETCH lines of the test slot; a mismatch shows up
    // only when the test runs.
    QTest::addColumn<int>("picture");
    QTest::addColumn<QRect>("jack"); // in the picture's pixels
    struct Card
    {
        const char* name;
        int picture;
        JackLayout layout;
    };
    // Empty rectangles get no row, as they have no centre pixel to look at. The jack's code goes
    // into the row name, so a failure points at the entry of the layout table.
    for (const Card& card : {Card{"general", res::kCardPicture, JackLayout::General},
                             Card{"ADAT", res::kAdatCardPicture, JackLayout::General},
                             Card{"DVD", res::kDvdCardPicture, JackLayout::Dvd},
                             Card{"kind 6", res::kKind6CardPicture, JackLayout::Kind6}})
        for (const geometry::CardJack& jack : geometry::CardJacks(card.layout))
            if (!jack.rect.IsEmpty())
                QTest::addRow("%s card, jack %d", card.name, jack.code)
                    << card.picture << InPicture(jack.rect, geometry::kCardPictureOrigin);
    // Jack rectangles and origin are both asked for box 1, so the box's place in the column
    // cancels out and the rectangle ends up relative to the box's own picture.
    for (const geometry::BoxKindInfo& kind : geometry::BoxKinds()) {
        const geometry::BoxJacks jacks = geometry::BoxJackRects(kind.kind, 1);
        const std::array<geometry::Rect, 5> all{jacks.audio[0], jacks.audio[1], jacks.audio[2],
                                                jacks.audio[3], jacks.midi};
        // Rows are numbered 113 to 116 for the four audio jacks and 117 for the MIDI jack, which
        // is last in the array. Empty rectangles are passed over, and so are those whose left edge
        // is the box column's own.
        for (std::size_t i = 0; i < all.size(); ++i)
            if (!all[i].IsEmpty() && all[i].left != geometry::kBoxColumnX)
                QTest::addRow("box kind %d, jack %d", kind.kind, int(113 + i))
                    << kind.picture << InPicture(all[i], geometry::BoxOrigin(1));
    }
}

void TestSkinPictures::jacksLieOnSockets()
{
    QFETCH(int, picture);
    QFETCH(QRect, jack);
    const QImage image = Bitmap(picture);
    // This has to come first: the ring and the pixel reads below rely on coordinates that lie
    // within the picture.
    QVERIFY(image.rect().contains(jack));
    const QRgb board = Around(image, jack);
    // QRect::right() is the last pixel inside, while this rectangle is given the first one beyond.
    // A jack at left 10 and 20 wide has right() 29 but passes 30 here. The detour lets the test
    // use the same Centre() as the geometry code.
    const geometry::Rect asRect{jack.left(), jack.top(), jack.left() + jack.width(),
                                jack.top() + jack.height()};
    const geometry::Point c = asRect.Centre();
    // The centre must differ by more than 90, far above the 24 that counts as standing out below,
    // so faint shading of the board can't pass for a socket. The message shows both colours in
    // hexadecimal.
    QVERIFY2(Distance(image.pixel(c.x, c.y), board) > 90,
             qPrintable(QStringLiteral("centre %1 against the board %2")
                            .arg(image.pixel(c.x, c.y), 0, 16)
                            .arg(board, 0, 16)));

    int standingOut = 0;
    for (int y = jack.top(); y <= jack.bottom(); ++y)
        for (int x = jack.left(); x <= jack.right(); ++x)
            if (Distance(image.pixel(x, y), board) > 24)
                ++standingOut;
    // At least two fifths of the pixels must stand out, worked in integers to avoid rounding. For
    // a 20 by 20 jack, 160 pixels pass (800 against 800) and 159 fail.
    QVERIFY(standingOut * 5 >= jack.width() * jack.height() * 2);
    // Each side: some pixel of its two outermost rows or columns is the socket's.
    const auto sideStandsOut = [&](const QRect& band) {
        // One differing pixel is enough, so the search stops at the first. The share above could
        // be met by a socket lying off to one side of the rectangle; these bands catch the bare
        // strip that would leave.
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if (Distance(image.pixel(x, y), board) > 24)
                    return true;
        return false;
    };
    QVERIFY(sideStandsOut(QRect(jack.left(), jack.top(), 2, jack.height())));
    // right() and bottom() are inclusive, so a band two pixels deep starts one before them.
    QVERIFY(sideStandsOut(QRect(jack.right() - 1, jack.top(), 2, jack.height())));
    QVERIFY(sideStandsOut(QRect(jack.left(), jack.top(), jack.width(), 2)));
    QVERIFY(sideStandsOut(QRect(jack.left(), jack.bottom() - 1, jack.width(), 2)));
}

// A lit, pressed or selected picture against what shows without it: the
// normal picture, or the part of the card or box picture it is drawn over.
void TestSkinPictures::variantsDifferPlainly_data()
{
    // Whole images are stored instead of resource numbers, because some rows hold pictures found
    // by name or cut out of a larger one.
    QTest::addColumn<QImage>("normal");
    QTest::addColumn<QImage>("variant");
    // A fraction from 0 to 1: the smallest part of the pixels that must differ for the row to
    // pass.
    QTest::addColumn<double>("leastShare");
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
        // Absent is measured against the same unselected picture as selected is, but needs only
        // 0.15 of the pixels to change.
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
    // The lowest bar in the table: 0.04 asks for just 4 differing pixels in 100.
    pair("clock internal, external", res::kClockInternal, res::kClockExternal, 0.04);
    pair("rate label, locked", res::kRateLabel, res::kRateLabelLocked, 0.1);
    pair("kind 6 rate label, locked", res::kKind6RateLabel, res::kKind6RateLabelLocked, 0.1);
    pair("lamp", res::kLampOff, res::kLampOn, 0.2);
    // These pictures are identified by strings, so they go through the loader's QString overload
    // instead of Bitmap().
    const auto named = [](const char* what, const char* up, const char* down) {
        QTest::newRow(what) << controls::LoadBitmapResource(QString::fromLatin1(up))
                            << controls::LoadBitmapResource(QString::fromLatin1(down)) << 0.4;
    };
    named("centre speaker button", res::kCentreButtonUp, res::kCentreButtonDown);
    named("rear speaker button", res::kRearButtonUp, res::kRearButtonDown);

    // Pictures drawn over the card: against the card's pixels under them.
    const auto overCard = [](const char* what, int card, const geometry::Rect& r, int variant) {
        // The patch cut from the card takes its size from the geometry rectangle, and the test
        // compares sizes before pixels. Each such row therefore also proves that the overlay is
        // exactly as large as the place it is drawn in.
        const QRect at = InPicture(r, geometry::kCardPictureOrigin);
        QTest::newRow(what) << Bitmap(card).copy(at) << Bitmap(variant) << 0.4;
    };
    const auto jack = [](JackLayout layout, int code) {
        return geometry::CardJackRect(layout, code);
    };
    overCard("lit Ext.Mixer", res::kCardPicture, jack(JackLayout::General, 33), res::kLitExtMixer);
    overCard("lit source", res::kCardPicture, jack(JackLayout::General, 34), res::kLitSource);
    // The same lit picture serves source 34 and output 17, so both rectangles must keep its size;
    // resizing one of them alone fails a row.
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
    // The buttons are picked by position, 3 for Master and 4 for Slave, so a new order in that
    // array has to be followed here.
    const auto adat = geometry::AdatButtonRects();
    overCard("ADAT Master pressed", res::kAdatCardPicture, adat[3], res::kAdatMasterPressed);
    overCard("ADAT Slave pressed", res::kAdatCardPicture, adat[4], res::kAdatSlavePressed);

    // Lit box jacks against the jacks of every kind that uses them.
    for (const geometry::BoxKindInfo& kind : geometry::BoxKinds()) {
        // Zero means the kind has no lit jack picture. Such a kind is left out altogether, its
        // MIDI jack included.
        if (kind.litJackPicture == 0)
            continue;
        const geometry::BoxJacks jacks = geometry::BoxJackRects(kind.kind, 1);
        const QImage box = Bitmap(kind.picture);
        // Only the first audio jack is compared, standing for the others of its box.
        QTest::addRow("box kind %d, lit jack 1", kind.kind)
            << box.copy(InPicture(jacks.audio[0], geometry::BoxOrigin(1)))
            << Bitmap(kind.litJackPicture) << 0.4;
        // One lit MIDI picture is shared by the kinds that reach this point, so their MIDI
        // rectangles must all have its size.
        if (kind.midiJack)
            QTest::addRow("box kind %d, lit MIDI jack", kind.kind)
                << box.copy(InPicture(jacks.midi, geometry::BoxOrigin(1)))
                << Bitmap(res::kBoxLitMidiJack) << 0.4;
    }

    // Every meter: lit against unlit.
    for (const auto layout : {JackLayout::General, JackLayout::Kind6})
        for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout))
            QTest::addRow("meter %d lit", bar.lit) << Bitmap(bar.unlit) << Bitmap(bar.lit) << 0.4;
    // Only strip 0 and the master strip get rows; the bars of other strips are not compared here.
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars())
        if (bar.strip == 0 || bar.strip == geometry::kMasterStrip)
            QTest::addRow("mixer meter %d lit, strip %d side %d", bar.lit, bar.strip, bar.side)
                << Bitmap(bar.unlit) << Bitmap(bar.lit) << 0.4;
}

void TestSkinPictures::variantsDifferPlainly()
{
    QFETCH(QImage, normal);
    QFETCH(QImage, variant);
    QFETCH(double, leastShare);
    // Checked before the sizes, since two pictures that both failed to load would have equal,
    // empty sizes.
    QVERIFY(!normal.isNull() && !variant.isNull());
    QCOMPARE(variant.size(), normal.size());
    const double share = ShareDiffering(normal, variant);
    // The message gives the share as a fraction, so 0.35 means 35 pixels in 100.
    QVERIFY2(share >= leastShare, qPrintable(QStringLiteral("%1 of the pixels differ").arg(share)));
}

// The full picture of a routing-page bar is the lit one with its far end
// lit as the clip segment: the two differ at that end and nowhere in the
// first three quarters.
void TestSkinPictures::fullMeterLightsItsFarEnd_data()
{
    QTest::addColumn<int>("lit");
    QTest::addColumn<int>("full");
    for (const auto layout : {JackLayout::General, JackLayout::Kind6})
        for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout))
            QTest::addRow("%d and %d", bar.lit, bar.full) << bar.lit << bar.full;
}

void TestSkinPictures::fullMeterLightsItsFarEnd()
{
    QFETCH(int, lit);
    QFETCH(int, full);
    const QImage a = Bitmap(lit);
    const QImage b = Bitmap(full);
    // With equal sizes, the two rectangles below cut the same region out of either picture.
    QCOMPARE(b.size(), a.size());
    const int w = a.width();
    // Integer division rounds down. In a bar 100 wide, columns 0 to 74 must be identical and 92 to
    // 99 must differ, while 75 to 91 are left unchecked, so the exact start of the clip segment is
    // not fixed here.
    const QRect start(0, 0, w * 3 / 4, a.height());
    const QRect end(w - 8, 0, 8, a.height());
    // An exact comparison: a single changed pixel in this part fails the row.
    QCOMPARE(a.copy(start), b.copy(start));
    QVERIFY(ShareDiffering(a.copy(end), b.copy(end)) >= 0.4);
}

void TestSkinPictures::iconsAndCursorKeepAlpha_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("size"); // 0 = the cursor
    for (const int number : {res::kPanelIcon, res::kStartupIcon})
        for (const int size : res::kIconSizes)
            QTest::addRow("icon %d at %d", number, size) << number << size;
    // The size 0 is a marker, not a measure: it selects the cursor loader and the cursor's own
    // checks in the test slot.
    QTest::newRow("hand cursor") << res::kHandCursor << 0;
}

// Transparent corners, an opaque body; the cursor's hot spot on its fingertip.
void TestSkinPictures::iconsAndCursorKeepAlpha()
{
    QFETCH(int, number);
    QFETCH(int, size);
    const QImage image =
        size == 0 ? controls::LoadCursorImage(number) : controls::LoadIconResource(number, size);
    // In a format without an alpha channel every pixel would read as opaque. A picture that failed
    // to load stops here too, as a null image has an invalid format.
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    const int side = size == 0 ? 32 : size;
    QCOMPARE(image.size(), QSize(side, side));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(side - 1, 0)), 0);
    if (size == 0) {
        const QPoint hotSpot = res::CursorHotSpot(number);
        QCOMPARE(hotSpot, QPoint(9, 1));
        // More than half opaque is enough, which leaves room for a smoothed fingertip.
        QVERIFY(qAlpha(image.pixel(hotSpot)) > 128);
        // Nothing of the hand lies above the fingertip.
        QCOMPARE(qAlpha(image.pixel(hotSpot.x(), 0)), 0);
        // The last check is for the fallback: a number that is not in use must give the default
        // point, (0, 0).
        QCOMPARE(res::CursorHotSpot(kUnusedNumber), QPoint());
    } else {
        QCOMPARE(qAlpha(image.pixel(side / 2, side / 2)), 255);
        // Not every pixel is opaque or clear: the edges are smoothed.
        bool partial = false;
        // Both loop conditions test the flag because each pixel overwrites it; without the early
        // stop, a later opaque or clear pixel would erase the find.
        for (int x = 0; x < side && !partial; ++x)
            for (int y = 0; y < side && !partial; ++y)
                partial = qAlpha(image.pixel(x, y)) > 0 && qAlpha(image.pixel(x, y)) < 255;
        QVERIFY(partial);
    }
}

// This main sets up no GUI application, so the tests must stay with QImage; QPixmap would need
// one. The moc file is included below because the Q_OBJECT class is declared in a source file, not
// a header.
QTEST_GUILESS_MAIN(TestSkinPictures)
#include "TestSkinPictures.moc"

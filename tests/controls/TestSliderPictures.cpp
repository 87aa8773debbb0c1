// The pictures the slider draws: its fill bar, its readout and caption, the
// focus rectangle and the disabled pictures.
#include "SliderFixture.h"
#include "controls/ControlSupport.h"

#include <QFontInfo>
#include <QFontMetricsF>

using controls::CSlider;
using controls::RectFromLtrb;
using controltest::Grab;
using platform::MakeLong;
using slidertest::kFader;
using slidertest::kMaster;
using slidertest::kNarrowFader;
using slidertest::kPan;
using slidertest::kWidePan;
using slidertest::Setup;
using slidertest::TrackWithThumb;
using namespace testpictures;

namespace {

// Draws the expected text with the font the slider code itself chooses for this text and width.
// The base is taken by value, so the caller's picture stays without text and can be compared with
// the result. Empty text leaves the copy unchanged.
QImage WithText(QImage base, const QRect& band, const QString& text, const QColor& colour)
{
    QPainter p(&base);
    p.setFont(controls::SliderTextFont(QStringLiteral("Arial"), text, base.width()));
    p.setPen(colour);
    p.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, text);
    return base;
}

} // namespace

// Each test puts together the picture it expects from the bitmap resources and compares it with a
// grab of the widget, pixel for pixel. Where only a band is compared, the thumb has to be outside
// it.
class TestSliderPictures : public QObject, private slidertest::SliderTest
{
    Q_OBJECT

private slots:
    void init() { ShowHost(); }

    void cleanup() { CloseHost(); }

    void fillBar_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("thumb in the middle") << 72;
        // At 144 the thumb is at the very top, above the bar's own top of 20, and the bar still
        // has to reach up to it.
        QTest::newRow("thumb above the bar's top") << 144;
        QTest::newRow("thumb below the bar") << 0;
    }

    void fillBar()
    {
        QFETCH(int, value);
        // The right and bottom given here are exclusive: the bar covers columns 9 to 11 and rows
        // 20 to 123. That is why the expected bar is computed from top() + height(); QRect's
        // bottom() would be one row short.
        const QRect bar = RectFromLtrb(9, 20, 12, 124);
        const QColor colour(103, 94, 176);
        CSlider* slider = Make(kFader);
        slider->SetFillBar(bar, 2, colour);
        slider->SetValue(value);
        // Travel and thumb both start at 2, the second argument of SetFillBar.
        QCOMPARE(slider->TravelRect().left(), 2);
        const QRect thumb = slider->ThumbRect();
        QCOMPARE(thumb.left(), 2);

        // The bar runs from the thumb's top edge to the bar's bottom, under the thumb.
        QImage expected =
            controls::LoadBitmapResource(kVerticalTrack).convertToFormat(QImage::Format_RGB32);
        {
            // The bar is painted before the thumb, so the thumb covers the part of the bar beneath
            // it. The inner block ends the painter before the picture is compared.
            QPainter p(&expected);
            p.fillRect(RectFromLtrb(bar.left(), thumb.top(), bar.left() + bar.width(),
                                    bar.top() + bar.height()),
                       colour);
            p.drawImage(thumb.topLeft(), controls::LoadBitmapResource(kVerticalThumb));
        }
        const QImage shown = Grab(slider);
        QVERIFY(shown == expected);
        // Pixel (10, 15) is in the bar's columns but above its top. With the thumb at the top it
        // must have the bar's colour, which proves that the bar was extended and that the thumb
        // does not hide it there.
        if (value == 144)
            QCOMPARE(shown.pixel(10, 15), colour.rgb());
        else
            QCOMPARE(shown.pixel(10, 15), expected.pixel(10, 15));
    }

    // The readout needs both offset mode and a style that includes it. The first row lacks the
    // mode, the last one the style, and both expect an empty band.
    void readout_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("offset");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("v");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain mode shows nothing") << kMaster << false << "" << 40 << "";
        QTest::newRow("offset: the top") << kMaster << true << "" << 0 << "0";
        QTest::newRow("offset: the bottom") << kMaster << true << "" << -72 << "-72";
        QTest::newRow("offset: 145 positions") << kFader << true << "" << -100 << "-100";
        QTest::newRow("with a suffix") << kMaster << true << " dB" << -72 << "-72 dB";
        QTest::newRow("no readout style") << Setup{3, 73, 117, 13, 116} << true << "" << -72 << "";
    }

    void readout()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, offset);
        QFETCH(QString, suffix);
        QFETCH(int, v);
        QFETCH(QString, text);
        CSlider* slider = Make(setup);
        slider->SetOffsetMode(offset);
        slider->SetSuffix(suffix);
        // An empty suffix is ignored: a suffix once set stays.
        slider->SetSuffix(QString());
        slider->SetValue(v);
        const QImage shown = Grab(slider);
        // The band from 10 pixels below the area height to the bottom; the
        // thumb lies above it at either end.
        const QRect band = RectFromLtrb(0, 116 + 10, 28, 150);
        // The expected picture has no thumb, so the comparison only holds while the thumb stays
        // out of the band.
        QVERIFY(!band.intersects(slider->ThumbRect()));
        // QImage's equality also compares the pixel format, so the resource is converted before it
        // is compared with the grab.
        const QImage track =
            controls::LoadBitmapResource(kVerticalTrack).convertToFormat(QImage::Format_RGB32);
        const QImage expected = WithText(track, band, text, Qt::white);
        // Guards the test itself: if the expected text left no mark on the track, the comparison
        // below would also pass for a slider that draws nothing.
        QCOMPARE(expected == track, text.isEmpty());
        QVERIFY(shown.copy(band) == expected.copy(band));
    }

    // Every readout of a 145-position fader, in a track as narrow as the
    // mixer's: the text fits its band with a pixel clear at either side, its
    // ink lies in the band and off its edges, and a minus sign shows where
    // the text begins.
    void readoutFitsItsBand_data()
    {
        QTest::addColumn<int>("v");
        // One, two and three digits, down to -144, the lowest value of 145 positions.
        for (const int v : {0, -1, -6, -9, -10, -72, -99, -100, -111, -143, -144})
            QTest::addRow("%d", v) << v;
    }

    void readoutFitsItsBand()
    {
        QFETCH(int, v);
        CSlider* slider = Make(kNarrowFader);
        slider->SetOffsetMode(true);
        slider->SetValue(v);
        // ReportedValue counts up from the bottom, so -100 is reported as 44, and 44 - 144 gives
        // -100 again.
        QCOMPARE(slider->ReportedValue() - (kNarrowFader.n - 1), v);
        const QString text = QString::number(v);
        const QRect band =
            RectFromLtrb(0, kNarrowFader.areaHeight + 10, slider->width(), slider->height());
        QCOMPARE(band.width(), 18);

        const QFont font = controls::SliderTextFont(QStringLiteral("Arial"), text, band.width());
        // QFontInfo describes the font actually found, not the one asked for, so a substitute of
        // another size is noticed here.
        QCOMPARE(QFontInfo(font).pixelSize(), 10);
        const QFontMetricsF metrics(font);
        const qreal advance = metrics.horizontalAdvance(text);
        // The text is centred, so 2 pixels to spare in the 18 leave one on each side.
        QVERIFY2(advance <= band.width() - 2, qPrintable(QString::number(advance)));

        // The text's ink: what the readout adds to the slider without one.
        const QImage shown = Grab(slider);
        // Leaving offset mode removes the readout and should change nothing else. If the thumb
        // moved as well, its pixels would count as ink outside the band and fail the check below.
        slider->SetOffsetMode(false);
        const QImage bare = Grab(slider);
        QCOMPARE(shown.size(), bare.size());
        // Grabs are measured in device pixels and the band in logical ones, so every coordinate is
        // scaled before use.
        const qreal scale = shown.devicePixelRatio();
        QCOMPARE(shown.width(), qRound(band.width() * scale));
        // Both corners are inclusive. At scale 1 the 18-pixel band leaves columns 1 to 16, so the
        // first and last columns must stay free of ink; at scale 2 it is 2 to 33 of 36.
        const QRect inner(
            QPoint(qRound(scale), qRound(band.top() * scale)),
            QPoint(qRound(band.right() * scale) - 1, qRound((band.bottom() + 1) * scale) - 1));
        QRect ink;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != bare.pixel(x, y)) {
                    QVERIFY2(inner.contains(x, y),
                             qPrintable(QStringLiteral("ink at (%1, %2)").arg(x).arg(y)));
                    // Uniting with a null rectangle gives the other one, so ink starts at the
                    // first differing pixel and grows to enclose them all.
                    ink |= QRect(x, y, 1, 1);
                }
        QVERIFY(!ink.isEmpty());
        if (v >= 0)
            return;
        // The minus sign: ink in the column through the middle of its
        // advance, in a short stroke.
        const qreal left = (band.width() - advance) / 2;
        // The text is centred, so it begins at half the width left over. Half the advance of the
        // minus sign further is the column through its middle.
        const int column = int((left + metrics.horizontalAdvance(u'-') / 2) * scale);
        QRect dash;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            if (shown.pixel(column, y) != bare.pixel(column, y))
                dash |= QRect(column, y, 1, 1);
        QVERIFY(!dash.isEmpty());
        // A digit's stroke in this column would be taller. Staying below half the ink's height
        // tells the sign from a digit that has taken its place.
        QVERIFY2(dash.height() * 2 < ink.height(),
                 qPrintable(QStringLiteral("%1 of %2 rows").arg(dash.height()).arg(ink.height())));
    }

    void caption()
    {
        CSlider* slider = Make(kFader, QStringLiteral("L"));
        const QRect band(0, 0, 28, 13);
        const QImage track =
            controls::LoadBitmapResource(kVerticalTrack).convertToFormat(QImage::Format_RGB32);
        const QImage expected = WithText(track, band, QStringLiteral("L"), Qt::white);
        // Makes sure that the caption leaves a mark in the band; otherwise the next check would
        // prove nothing.
        QVERIFY(expected.copy(band) != track.copy(band));
        QVERIFY(Grab(slider).copy(band) == expected.copy(band));
    }

    // The frame needs focus, an enabled slider and a style with a readout, whichever way the
    // slider runs. Each row without a frame lacks just one of these.
    void focusRectangle_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("shown");
        QTest::newRow("focused") << kFader << true << false << true;
        QTest::newRow("not focused") << kFader << false << false << false;
        QTest::newRow("horizontal with readout") << kPan << true << false << true;
        QTest::newRow("horizontal without readout") << kWidePan << true << false << false;
        QTest::newRow("vertical without readout")
            << Setup{3, 73, 117, 13, 0} << true << false << false;
        QTest::newRow("disabled") << kFader << true << true << false;
    }

    void focusRectangle()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, focused);
        QFETCH(bool, disabled);
        QFETCH(bool, shown);
        CSlider* slider = Make(setup);
        // The disabled pictures are the normal ones, so only the frame can differ.
        if (disabled)
            slider->SendMessage(controls::SLM_SETDISABLED,
                                MakeLong(static_cast<uint16_t>(setup.Thumb()),
                                         static_cast<uint16_t>(setup.Track())),
                                1);
        if (focused)
            slider->setFocus();
        // setFocus works on a disabled slider too; only the frame is left out. The disabled row
        // therefore tests the drawing and not a missing focus.
        QCOMPARE(slider->hasFocus(), focused);
        const QImage image = Grab(slider);
        const QImage plain =
            TrackWithThumb(setup.Track(), setup.Thumb(), slider->ThumbRect().topLeft());
        const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);
        // Dotted: every other pixel of the window's edge, from the top-left corner.
        int dots = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool edge =
                    x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
                // (0, 0), (2, 0) and (1, 27) are dots if they lie on the edge, (1, 0) is not. The
                // pattern goes on around the corners because it depends on x + y alone.
                const bool dot = shown && edge && (x + y) % 2 == 0;
                QCOMPARE(image.pixel(x, y), dot ? grey : plain.pixel(x, y));
                // Counts only dots that differ from the picture beneath. If the edge were already
                // this grey, a missing frame would go unnoticed, and the final check would fail.
                dots += dot && plain.pixel(x, y) != grey;
            }
        }
        QCOMPARE(dots > 0, shown);
    }

    void disabledPictures()
    {
        CSlider* slider = Make(kFader);
        slider->SetValue(72);
        // Read before disabling, so the comparisons below also show that the thumb stays in place
        // through every change of state.
        const QPoint thumb = slider->ThumbRect().topLeft();
        // The low word names the thumb's picture, the high word the track's; the last argument, 1
        // or 0, disables or enables.
        slider->SendMessage(controls::SLM_SETDISABLED, MakeLong(kDisabledThumb, kDisabledTrack), 1);
        QVERIFY(slider->IsDisabled());
        QVERIFY(Grab(slider) == TrackWithThumb(kDisabledTrack, kDisabledThumb, thumb));
        // A second disabling keeps the pictures stored first.
        slider->SendMessage(controls::SLM_SETDISABLED, MakeLong(kVerticalThumb, kVerticalTrack), 1);
        QVERIFY(Grab(slider) == TrackWithThumb(kDisabledTrack, kDisabledThumb, thumb));
        slider->SendMessage(controls::SLM_SETDISABLED, 0, 0);
        QVERIFY(!slider->IsDisabled());
        QVERIFY(Grab(slider) == TrackWithThumb(kVerticalTrack, kVerticalThumb, thumb));
        // Enabling forgot them: no thumb picture this time.
        slider->SendMessage(controls::SLM_SETDISABLED, MakeLong(0, kDisabledTrack), 1);
        QVERIFY(Grab(slider) ==
                controls::LoadBitmapResource(kDisabledTrack).convertToFormat(QImage::Format_RGB32));
    }
};

// This file has a main() of its own and so builds as a separate test program.
QTEST_MAIN(TestSliderPictures)
#include "TestSliderPictures.moc"

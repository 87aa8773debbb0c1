// The slider's geometry and values: where it stands when made, what
// SetValue and SetPositionCount set, and the keys that step it.
#include "SliderFixture.h"
#include "controls/ControlSupport.h"

using controls::CSlider;
using controls::SLC_TRACK;
using controltest::Grab;
using controltest::ShowsPicture;
using slidertest::kAt;
using slidertest::kFader;
using slidertest::kId;
using slidertest::kMaster;
using slidertest::kPan;
using slidertest::kWidePan;
using slidertest::Setup;
using slidertest::TrackWithThumb;
using slidertest::Words;

// Drives a real slider inside a host window and checks it by three routes: the value it reports,
// the pixel its thumb stands at, and the picture grabbed from the screen. The host, the recording
// target and Make come from the fixture base. Qt Test runs a slot once for every row of the _data
// slot that shares its name, with init and cleanup around each run. Most expectations rest on one
// scale: steps from the top of a fader, or from the left of a pan control, times the travel
// length, divided by the position count, truncated.
class TestSliderValues : public QObject, private slidertest::SliderTest
{
    Q_OBJECT

private slots:
    // Runs before each data row too, so a row starts with a new host. The exact command lists
    // compared below rely on nothing being left over from the row before.
    void init() { ShowHost(); }

    void cleanup() { CloseHost(); }

    // QFETCH looks a column up by its name and type, so both must match what geometry() fetches.
    void geometry_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QRect>("travel");
        QTest::addColumn<QPoint>("thumb");
        // Fader: thumb column (28 - 20) / 2; margin (116 - 13 - 117 - 10) / 2 = -12.
        QTest::newRow("vertical, centred") << kFader << QRect(4, 1, 20, 127) << QPoint(4, 117);
        // Area 0 turns centring off: the travel starts at the given 13 itself, and the thumb
        // stands at 13 + 116 = 129.
        QTest::newRow("vertical, area 0")
            << Setup{3, 73, 117, 13, 0} << QRect(4, 13, 20, 127) << QPoint(4, 129);
        // Pan: travel from (52 - 12 - 8) / 2; margin (-1 - 9 - 8) / 2 = -9.
        QTest::newRow("horizontal, centred") << kPan << QRect(16, 0, 19, 8) << QPoint(27, 0);
        // The thumb stands at the last of 36 travel pixels: 4 + 35 = 39.
        QTest::newRow("horizontal, area 0") << kWidePan << QRect(4, 0, 43, 8) << QPoint(39, 0);
    }

    void geometry()
    {
        QFETCH(Setup, setup);
        QFETCH(QRect, travel);
        QFETCH(QPoint, thumb);
        CSlider* slider = Make(setup);
        QCOMPARE(slider->windowTitle(), QStringLiteral("Slider"));
        QCOMPARE(slider->parentWidget(), host.get());
        QVERIFY(slider->isVisible());
        // The size is taken from the track picture, so the widget covers exactly its track.
        QCOMPARE(slider->geometry(), QRect(kAt, controls::BitmapResourceSize(setup.Track())));
        QCOMPARE(slider->TravelRect(), travel);
        QCOMPARE(slider->ThumbRect(), QRect(thumb, controls::BitmapResourceSize(setup.Thumb())));
        // A new slider stands at its last value: the bottom of a fader, the
        // right end of a pan control.
        QCOMPARE(slider->ReportedValue(), setup.Vertical() ? 0 : setup.n - 1);
        // Pixels count from 0: a fader with 117 pixels of travel stands at 116, and 1 + 116 gives
        // the thumb's y of 117 in the first row.
        QCOMPARE(slider->ThumbPixel(), setup.travel - 1);
        QVERIFY(Grab(slider) == TrackWithThumb(setup.Track(), setup.Thumb(), thumb));
    }

    // The page step and default value can't be read back here, so they show through the commands
    // that a key and a right click cause.
    void constructionValues()
    {
        CSlider* slider = Make(kFader);
        slider->setFocus();
        // Page step 4 from the bottom, plain reports, the default at the top.
        QTest::keyClick(slider, Qt::Key_PageUp);
        // A right click puts the slider at its default, whatever point it hits: (1, 140) lies near
        // the bottom, yet 144, the top, is reported.
        QTest::mouseClick(slider, Qt::RightButton, {}, QPoint(1, 140));
        QCOMPARE(target.WParams(), Words({{SLC_TRACK, 4}, {SLC_TRACK, 144}}));
        QCOMPARE(target.commands.front().lParam, kId);
    }

    // The start value is set silently, then one key is pressed; reported is the value in the
    // command and pixel the thumb's place afterwards.
    void keys_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("reported");
        QTest::addColumn<int>("pixel");
        // Master fader at 40 of 73: value to pixel is value / (73 / 117) truncated.
        QTest::newRow("up") << kMaster << 40 << int(Qt::Key_Up) << 41 << 49;
        // Right steps a fader up just as Up does: 72 - 41 = 31 steps below the top, and 31 * 117 /
        // 73 = 49.7 gives 49.
        QTest::newRow("right") << kMaster << 40 << int(Qt::Key_Right) << 41 << 49;
        QTest::newRow("down") << kMaster << 40 << int(Qt::Key_Down) << 39 << 52;
        QTest::newRow("left") << kMaster << 40 << int(Qt::Key_Left) << 39 << 52;
        QTest::newRow("page up") << kMaster << 40 << int(Qt::Key_PageUp) << 44 << 44;
        QTest::newRow("page down") << kMaster << 40 << int(Qt::Key_PageDown) << 36 << 57;
        QTest::newRow("home: the top") << kMaster << 40 << int(Qt::Key_Home) << 72 << 0;
        // Truncation leaves the thumb at 115 here, not at the last pixel 116: 72 * 117 / 73 =
        // 115.4.
        QTest::newRow("end: the bottom") << kMaster << 40 << int(Qt::Key_End) << 0 << 115;
        // A key that cannot move the value any further still sends a report with the unchanged
        // value.
        QTest::newRow("up at the top") << kMaster << 72 << int(Qt::Key_Up) << 72 << 0;
        // Pan at 100 of 201 over 12 pixels.
        QTest::newRow("pan: right") << kPan << 100 << int(Qt::Key_Right) << 101 << 6;
        QTest::newRow("pan: up") << kPan << 100 << int(Qt::Key_Up) << 101 << 6;
        // The thumb need not move with the value: 100 * 12 / 201 = 5.97 and 99 * 12 / 201 = 5.91
        // both give pixel 5.
        QTest::newRow("pan: left") << kPan << 100 << int(Qt::Key_Left) << 99 << 5;
        QTest::newRow("pan: page down") << kPan << 100 << int(Qt::Key_PageDown) << 96 << 5;
        QTest::newRow("pan: home: the right end") << kPan << 100 << int(Qt::Key_Home) << 200 << 11;
        QTest::newRow("pan: end: the left end") << kPan << 100 << int(Qt::Key_End) << 0 << 0;
        QTest::newRow("pan: end at the left end") << kPan << 0 << int(Qt::Key_End) << 0 << 0;
    }

    void keys()
    {
        QFETCH(Setup, setup);
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, reported);
        QFETCH(int, pixel);
        CSlider* slider = Make(setup);
        // Sends no command; otherwise the list compared below would hold two entries.
        slider->SetValue(start);
        slider->setFocus();
        QTest::keyClick(slider, static_cast<Qt::Key>(key));
        QCOMPARE(target.WParams(), Words({{SLC_TRACK, static_cast<uint16_t>(reported)}}));
        QCOMPARE(slider->ThumbPixel(), pixel);
        // The slider consumes the key press and its release, so neither travels on to the parent.
        QCOMPARE(host->keysReceived, 0);
    }

    // A key with no meaning for the slider, and a stepping key while it is disabled, are both
    // swallowed: no command goes out and the host sees nothing.
    void keysStayWithTheSlider()
    {
        CSlider* slider = Make(kFader);
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_M);
        slider->SendMessage(controls::SLM_SETDISABLED, 0, 1);
        QTest::keyClick(slider, Qt::Key_Up);
        QVERIFY(target.commands.isEmpty());
        QCOMPARE(host->keysReceived, 0);
    }

    // Each row starts from a new slider, so the result depends on v, the offset mode and the route
    // alone.
    void setValue_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("offset");
        QTest::addColumn<bool>("byMessage");
        QTest::addColumn<qint64>("v");
        QTest::addColumn<int>("reported");
        QTest::addColumn<int>("pixel");
        QTest::newRow("beyond the top") << kFader << false << false << qint64(500) << 144 << 0;
        QTest::newRow("beyond the bottom") << kFader << false << false << qint64(-500) << 0 << 116;
        QTest::newRow("middle") << kFader << false << false << qint64(72) << 72 << 58;
        // Offset mode counts down from the top: 144 is added to v before clamping, so 0 gives 144,
        // -144 gives 0, and 10 gives 154, clamped to 144.
        QTest::newRow("offset: 0 is the top") << kFader << true << false << qint64(0) << 144 << 0;
        QTest::newRow("offset: -144 is the bottom")
            << kFader << true << false << qint64(-144) << 0 << 116;
        QTest::newRow("offset: above 0") << kFader << true << false << qint64(10) << 144 << 0;
        QTest::newRow("pan: beyond the right")
            << kPan << false << false << qint64(300) << 200 << 11;
        QTest::newRow("pan: below 0") << kPan << false << false << qint64(-1) << 0 << 0;
        QTest::newRow("message") << kFader << false << true << qint64(72) << 72 << 58;
        // The low 32 bits of 2^40 are all zero, so narrowing before clamping would give 0, the
        // bottom. The expected 144 requires clamping the full-width value first.
        QTest::newRow("message beyond 32 bits")
            << kFader << false << true << (qint64(1) << 40) << 144 << 0;
        QTest::newRow("message far below")
            << kFader << false << true << -(qint64(1) << 40) << 0 << 116;
    }

    void setValue()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, offset);
        QFETCH(bool, byMessage);
        QFETCH(qint64, v);
        QFETCH(int, reported);
        QFETCH(int, pixel);
        CSlider* slider = Make(setup);
        // Set before the value, because the mode decides how the next value is read.
        slider->SetOffsetMode(offset);
        if (byMessage)
            slider->SendMessage(controls::SLM_SETVALUE, 0, static_cast<intptr_t>(v));
        else
            slider->SetValue(static_cast<int>(v));
        QCOMPARE(slider->ReportedValue(), reported);
        QCOMPARE(slider->ThumbPixel(), pixel);
        // Values set from code are not reported back; commands come from the user's input.
        QVERIFY(target.commands.isEmpty());
        // The pixel counts from the start of the travel, so its offset is added to get widget
        // coordinates: for a fader at pixel 58, y is 1 + 58 = 59.
        const QRect travel = slider->TravelRect();
        const QPoint thumbAt = setup.Vertical() ? QPoint(travel.left(), travel.top() + pixel)
                                                : QPoint(travel.left() + pixel, travel.top());
        QVERIFY(ShowsPicture(Grab(slider), thumbAt, controls::LoadBitmapResource(setup.Thumb())));
    }

    // While disabled, the direct call and the message are both ignored. The slider keeps its
    // starting place, value 0 at pixel 116, where 100 would have moved the thumb to pixel 35.
    void setValueWhileDisabled()
    {
        CSlider* slider = Make(kFader);
        slider->SendMessage(controls::SLM_SETDISABLED, 0, 1);
        slider->SetValue(100);
        slider->SendMessage(controls::SLM_SETVALUE, 0, 100);
        QCOMPARE(slider->ReportedValue(), 0);
        QCOMPARE(slider->ThumbPixel(), 116);
    }

    void setPositionCount()
    {
        CSlider* slider = Make(kFader);
        // Puts the thumb at pixel 0, away from the bottom, so that the value's reset and the
        // unmoved thumb can be told apart.
        slider->SetValue(144);
        slider->SetPositionCount(73);
        // The value goes to the bottom; the thumb waits for the next SetValue.
        QCOMPARE(slider->ReportedValue(), 0);
        QCOMPARE(slider->ThumbPixel(), 0);
        // The new count is now in the scale: (72 - 36) * 117 / 73 = 57.7 gives 57, where 145
        // positions would have given 87.
        slider->SetValue(36);
        QCOMPARE(slider->ThumbPixel(), 57);
        slider->setFocus();
        // Home goes to the new highest value, 73 - 1 = 72.
        QTest::keyClick(slider, Qt::Key_Home);
        QCOMPARE(target.WParams(), Words({{SLC_TRACK, 72}}));
    }
};

// The class is defined in this source file, so its moc output has to be included below, after the
// definition; without it the class has no meta-object and the program does not link.
QTEST_MAIN(TestSliderValues)
#include "TestSliderValues.moc"

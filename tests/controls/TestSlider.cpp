// The slider on the real widget: its geometry, the mapping between pixels
// and values, the notification forms, capture and focus, keys, the wheel and
// the pictures it draws.
#include "ControlTestSupport.h"
#include "TestPictures.h"
#include "controls/CSlider.h"
#include "controls/ControlSupport.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QWheelEvent>
#include <memory>

using controls::CSlider;
using controls::RectFromLtrb;
using controls::SLC_PAGE_TO_END;
using controls::SLC_PAGE_TO_START;
using controls::SLC_TRACK;
using controltest::CommandOf;
using controltest::Grab;
using controltest::HostWindow;
using controltest::RecordingTarget;
using controltest::Sent;
using controltest::ShowsPicture;
using platform::MakeLong;
using namespace testpictures;

namespace {

// Expected as lParam in each command of the slider.
constexpr int kId = 1003;
// The slider's place in the host. Mouse positions in the tests count from the slider's own corner,
// so this matters to the geometry test alone.
const QPoint kAt(10, 10);

// What a slider is built from. Most data tables carry a whole Setup as one column, so a row can
// pair any style with any number of positions and any travel.
struct Setup
{
    // Styles 0 and 3 are vertical, 1 and 2 horizontal. Styles 0 and 1 have the readout and the
    // focus rectangle, 2 and 3 have neither.
    int style;
    // The number of positions; values run from 0 to n - 1.
    int n;
    // The number of pixels the thumb can stand on, so a drag takes it from 0 to travel - 1.
    int travel;
    int captionHeight;
    // With 0 the travel starts directly below the caption. Other values, also -1, centre it by a
    // margin that can be negative.
    int areaHeight;
    int track = 0; // 0: the test track of the style's direction
    int thumb = 0;

    bool Vertical() const { return style == 0 || style == 3; }
    int Track() const
    {
        // A picture number given in the setup wins; without one the direction decides. Both
        // lookups must agree on the direction, or the thumb would not fit its track.
        return track != 0 ? track : Vertical() ? kVerticalTrack : kHorizontalTrack;
    }
    int Thumb() const
    {
        return thumb != 0 ? thumb : Vertical() ? kVerticalThumb : kHorizontalThumb;
    }
};

// The mixer's sliders: channel and master volume faders, pan controls.
constexpr Setup kFader{0, 145, 117, 13, 116};
// With 73 positions on 117 pixels several pixels share a value, while the 145 positions of a
// channel fader leave values that no pixel reaches.
constexpr Setup kMaster{0, 73, 117, 13, 116};
// 201 positions on 12 pixels make 16.75 values per pixel, so rounding shows clearly in the rows
// that use it.
constexpr Setup kPan{1, 201, 12, 9, -1};
// 201 positions on 36 pixels, about 5.58 values per pixel.
constexpr Setup kWidePan{2, 201, 36, 0, 0};
// A channel fader in a track as narrow as the mixer's.
constexpr Setup kNarrowFader{0, 145, 117, 13, 116, kFaderTrack, kFaderThumb};

// Where a press falls decides what it does: on the thumb it grabs, beside the thumb it pages.
enum class Where
{
    Before,
    OnThumb,
    After
};

// A point beside or on the thumb, in the middle of the travel's width.
QPoint PointAt(const CSlider* slider, bool vertical, Where where)
{
    // The point follows the thumb's present place, so it has to be asked for after SetValue, not
    // before.
    const QRect thumb = slider->ThumbRect();
    switch (where) {
    case Where::Before:
        // Five pixels clear of a vertical thumb, three of a horizontal one, whose travel is much
        // shorter and would soon be left.
        return vertical ? QPoint(thumb.center().x(), thumb.top() - 5)
                        : QPoint(thumb.left() - 3, thumb.center().y());
    case Where::After:
        return vertical ? QPoint(thumb.center().x(), thumb.bottom() + 5)
                        : QPoint(thumb.right() + 3, thumb.center().y());
    case Where::OnThumb:
        break;
    }
    return thumb.center();
}

// The pointer position whose coordinate along the travel is p.
QPoint AlongTravel(const CSlider* slider, bool vertical, int p)
{
    // The inverse of CoordinateOf. p may be negative or beyond the travel; the drag tests use that
    // to pull the thumb past its ends.
    const QRect travel = slider->TravelRect();
    return vertical ? QPoint(travel.center().x(), travel.top() + p)
                    : QPoint(travel.left() + p, travel.center().y());
}

int CoordinateOf(const CSlider* slider, bool vertical, QPoint pos)
{
    // Counts from the start of the travel, not of the window, just as the slider's thumb pixel
    // does.
    const QRect travel = slider->TravelRect();
    return vertical ? pos.y() - travel.top() : pos.x() - travel.left();
}

void SendWheel(QWidget* widget, QPoint pos, int delta)
{
    // The delta goes into the vertical angle, where 120 is one notch of a common wheel and a
    // positive value turns away from the user.
    QWheelEvent wheel(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// The track with the thumb at topLeft, as an unfocused slider without texts shows it.
QImage TrackWithThumb(int track, int thumb, QPoint topLeft)
{
    // Converted because QPainter cannot draw on an indexed image and because == on images compares
    // the format as well.
    QImage expected = controls::LoadBitmapResource(track).convertToFormat(QImage::Format_RGB32);
    QPainter p(&expected);
    p.drawImage(topLeft, controls::LoadBitmapResource(thumb));
    return expected;
}

// Works on its own copy of the base. An empty text draws nothing, so the result then equals the
// base, which the readout test relies on.
QImage WithText(QImage base, const QRect& band, const QString& text, const QColor& colour)
{
    QPainter p(&base);
    // Takes the font from the same function for the same text and width, so that font sizes need
    // not be repeated here.
    p.setFont(controls::SliderTextFont(QStringLiteral("Arial"), text, base.width()));
    p.setPen(colour);
    p.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, text);
    return base;
}

// Packs pairs of low and high word as they appear in wParam: {5, 88} becomes 88 x 65536 + 5 =
// 5767173.
QList<uint32_t> Words(std::initializer_list<std::pair<uint16_t, uint16_t>> words)
{
    QList<uint32_t> result;
    for (const auto& [low, high] : words)
        result.append(MakeLong(low, high));
    return result;
}

} // namespace

// Needed to keep these types in test data columns; the macro has to stand outside every namespace.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Where)

class TestSlider : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostWindow> host;
    // Records what the sliders send. It is shared by all tests, so init empties it.
    RecordingTarget target;

    // The slider becomes a child of the host and is deleted with it. It stands at its last
    // position and has no focus until a test changes that.
    CSlider* Make(const Setup& s, const QString& caption = QString())
    {
        auto* slider = new CSlider(s.Track(), s.Thumb(), s.n, s.travel, caption, s.style);
        // White serves as the text colour, which is why the readout and caption tests draw their
        // expected text in white.
        slider->Create(host.get(), target, kId, kAt.x(), kAt.y(), s.captionHeight, s.areaHeight,
                       Qt::white, Qt::white, QStringLiteral("Arial"));
        return slider;
    }

private slots:
    void init()
    {
        // Built anew for each data row, so neither focus nor capture carries over. The window must
        // be active for hasFocus to be true later.
        host = std::make_unique<HostWindow>();
        QVERIFY(host->ShowActive());
        target.commands.clear();
    }

    void cleanup()
    {
        host.reset();
        // Checked after the slider is gone, so that a drag left open is charged to the test that
        // began it.
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    void geometry_data()
    {
        QTest::addColumn<Setup>("setup");
        // The travel rectangle covers all places of the thumb, so along the travel it is longer
        // than the travel itself by about the thumb's length.
        QTest::addColumn<QRect>("travel");
        QTest::addColumn<QPoint>("thumb");
        // Fader: thumb column (28 - 20) / 2; margin (116 - 13 - 117 - 10) / 2 = -12.
        QTest::newRow("vertical, centred") << kFader << QRect(4, 1, 20, 127) << QPoint(4, 117);
        // No margin with area height 0: the travel starts at the caption height 13, and the thumb
        // at 13 + 116 = 129.
        QTest::newRow("vertical, area 0")
            << Setup{3, 73, 117, 13, 0} << QRect(4, 13, 20, 127) << QPoint(4, 129);
        // Pan: travel from (52 - 12 - 8) / 2; margin (-1 - 9 - 8) / 2 = -9.
        QTest::newRow("horizontal, centred") << kPan << QRect(16, 0, 19, 8) << QPoint(27, 0);
        // (52 - 36 - 8) / 2 = 4 is the left end, the last thumb place is 4 + 35 = 39, and the
        // width is 35 + 8 = 43.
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
        // The window takes its size from the track picture; the setup holds no size of its own.
        QCOMPARE(slider->geometry(), QRect(kAt, controls::BitmapResourceSize(setup.Track())));
        QCOMPARE(slider->TravelRect(), travel);
        QCOMPARE(slider->ThumbRect(), QRect(thumb, controls::BitmapResourceSize(setup.Thumb())));
        // A new slider stands at its last value: the bottom of a fader, the
        // right end of a pan control.
        QCOMPARE(slider->ReportedValue(), setup.Vertical() ? 0 : setup.n - 1);
        // Travel pixels count from 0, so the last one is travel - 1, for instance 116 of 117.
        QCOMPARE(slider->ThumbPixel(), setup.travel - 1);
        // The whole window can be compared because the slider has no caption, no focus and, in
        // plain mode, no readout.
        QVERIFY(Grab(slider) == TrackWithThumb(setup.Track(), setup.Thumb(), thumb));
    }

    void constructionValues()
    {
        CSlider* slider = Make(kFader);
        slider->setFocus();
        // Page step 4 from the bottom, plain reports, the default at the top.
        QTest::keyClick(slider, Qt::Key_PageUp);
        // Column 1 is left of the travel, which begins at 4: a right press restores the default
        // from anywhere in the window.
        QTest::mouseClick(slider, Qt::RightButton, {}, QPoint(1, 140));
        // Both report as SLC_TRACK with the new value in the high word: 0 + 4 after the page key,
        // then 144, the top.
        QCOMPARE(target.WParams(), Words({{SLC_TRACK, 4}, {SLC_TRACK, 144}}));
        QCOMPARE(target.commands.front().lParam, kId);
    }

    void dragMapsPixelsToValues_data()
    {
        // The expected value is t x n / travel rounded up and held to n - 1. The pixel is t held
        // to the travel.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("t");     // pointer minus grab offset, along the travel
        QTest::addColumn<int>("pixel"); // where the thumb lands
        QTest::addColumn<int>("value"); // counted from the top or left end
        QTest::newRow("145: above the top") << kFader << -20 << 0 << 0;
        QTest::newRow("145: at the top") << kFader << 0 << 0 << 0;
        // 1 x 145 / 117 is about 1.24 and rounds up to 2, so value 1 cannot be reached by
        // dragging.
        QTest::newRow("145: pixel 1 rounds up") << kFader << 1 << 1 << 2;
        QTest::newRow("145: pixel 58") << kFader << 58 << 58 << 72;
        // 116 x 145 / 117 is about 143.8 and rounds up to 144, so the last pixel gives the last
        // value.
        QTest::newRow("145: pixel 116") << kFader << 116 << 116 << 144;
        QTest::newRow("145: below the bottom") << kFader << 300 << 116 << 144;
        QTest::newRow("73: pixel 1") << kMaster << 1 << 1 << 1;
        QTest::newRow("73: pixel 58") << kMaster << 58 << 58 << 37;
        QTest::newRow("73: pixel 115") << kMaster << 115 << 115 << 72;
        // 116 x 73 / 117 is about 72.4 and would round up to 73, one past the end, so it is held
        // at 72.
        QTest::newRow("73: pixel 116 stays at 72") << kMaster << 116 << 116 << 72;
        // 8 / 28 in single precision is a little above 2 / 7: 21 pixels give
        // 6.0000005, rounded up to 7 (exactly 6 would stay 6).
        QTest::newRow("8 over 28: single precision") << Setup{0, 8, 28, 13, 0} << 21 << 21 << 7;
        // 4 x 16.75 is exactly 67 and must not become 68; the next row, 83.75, does round up.
        QTest::newRow("201 over 12: exact product") << kPan << 4 << 4 << 67;
        QTest::newRow("201 over 12: pixel 5") << kPan << 5 << 5 << 84;
        QTest::newRow("201 over 12: left of the travel") << kPan << -5 << 0 << 0;
        // The value comes from t = 12, giving 201 held to 200, though the thumb stops at pixel 11.
        // Taken from pixel 11 it would be 185, and the right end could not be reached.
        QTest::newRow("201 over 12: right end") << kPan << 12 << 11 << 200;
        QTest::newRow("201 over 36: pixel 18") << kWidePan << 18 << 18 << 101;
        // 35 x 201 / 36 is about 195.4, so the last pixel gives 196 and not yet the end value.
        QTest::newRow("201 over 36: pixel 35") << kWidePan << 35 << 35 << 196;
    }

    void dragMapsPixelsToValues()
    {
        QFETCH(Setup, setup);
        QFETCH(int, t);
        QFETCH(int, pixel);
        QFETCH(int, value);
        CSlider* slider = Make(setup);
        const QPoint grip = PointAt(slider, setup.Vertical(), Where::OnThumb);
        // How far into the thumb the pointer took hold. A new fader has its thumb at pixel 116 and
        // the grip at coordinate 120, so the offset is 4; adding it to t puts the thumb itself at
        // t.
        const int grabOffset = CoordinateOf(slider, setup.Vertical(), grip) - slider->ThumbPixel();
        QTest::mousePress(slider, Qt::LeftButton, {}, grip);
        // By way of the middle, so the pointer moves also where t is where
        // the thumb already stands.
        QTest::mouseMove(slider, AlongTravel(slider, setup.Vertical(), setup.travel / 2 + 7));
        QTest::mouseMove(slider, AlongTravel(slider, setup.Vertical(), t + grabOffset));

        // A vertical slider reports from the bottom while the table counts from the top: value 2
        // of 145 is reported as 142.
        const int reported = setup.Vertical() ? setup.n - 1 - value : value;
        // One command for each move and none for the press.
        QCOMPARE(target.commands.size(), 2);
        QCOMPARE(target.WParams().last(), MakeLong(SLC_TRACK, static_cast<uint16_t>(reported)));
        QCOMPARE(slider->ThumbPixel(), pixel);
        // Without the focus rectangle, which crosses a horizontal thumb.
        slider->clearFocus();
        const QRect travel = slider->TravelRect();
        // Travel pixels count from the start of the travel, so its corner has to be added to get a
        // place in the window.
        const QPoint thumbAt = setup.Vertical() ? QPoint(travel.left(), travel.top() + pixel)
                                                : QPoint(travel.left() + pixel, travel.top());
        QVERIFY(ShowsPicture(Grab(slider), thumbAt, controls::LoadBitmapResource(setup.Thumb())));

        // Released where the last move ended; the slider must not report that place once more.
        QTest::mouseRelease(slider, Qt::LeftButton, {},
                            AlongTravel(slider, setup.Vertical(), t + grabOffset));
        QCOMPARE(target.commands.size(), 2);
    }

    void notificationForms_data()
    {
        QTest::addColumn<Setup>("setup");
        // In plain mode the high word is the reported value, in offset mode the distance below the
        // last position. The offset rows have 1 in the low word where that distance is 0, and 0
        // elsewhere.
        QTest::addColumn<bool>("offset");
        // Given as a reported value in both modes; the test turns it into the argument that
        // SetValue expects.
        QTest::addColumn<int>("start"); // reported value
        QTest::addColumn<QString>("action");
        QTest::addColumn<uint>("low");
        QTest::addColumn<uint>("high");
        // The master fader at 40 of 73 (attenuation 32); its default is the top.
        QTest::newRow("page to top") << kMaster << false << 40 << "before" << 3u << 44u;
        // A page step is 4 positions: 40 - 4 = 36 here, 40 + 4 = 44 in the row before.
        QTest::newRow("page to bottom") << kMaster << false << 40 << "after" << 2u << 36u;
        QTest::newRow("key") << kMaster << false << 40 << "up" << 5u << 41u;
        QTest::newRow("right-click reset") << kMaster << false << 40 << "right" << 5u << 72u;
        QTest::newRow("drag to the top") << kMaster << false << 40 << "drag up" << 5u << 72u;
        QTest::newRow("drag to the bottom") << kMaster << false << 40 << "drag down" << 5u << 0u;
        // Going up by 4 from 40 gives 44, and 72 - 44 = 28.
        QTest::newRow("offset: page to top") << kMaster << true << 40 << "before" << 0u << 28u;
        QTest::newRow("offset: page to bottom") << kMaster << true << 40 << "after" << 0u << 36u;
        QTest::newRow("offset: key to the top") << kMaster << true << 40 << "home" << 1u << 0u;
        QTest::newRow("offset: right-click reset") << kMaster << true << 40 << "right" << 1u << 0u;
        QTest::newRow("offset: drag to the top") << kMaster << true << 40 << "drag up" << 1u << 0u;
        // The bottom is 72 positions below the top, the largest distance this fader can report.
        QTest::newRow("offset: drag to the bottom")
            << kMaster << true << 40 << "drag down" << 0u << 72u;
        // A pan control at 100 of 201; its default is the left end.
        QTest::newRow("pan: page to left") << kPan << false << 100 << "before" << 3u << 96u;
        QTest::newRow("pan: page to right") << kPan << false << 100 << "after" << 2u << 104u;
        QTest::newRow("pan: key") << kPan << false << 100 << "left" << 5u << 99u;
        QTest::newRow("pan: right-click reset") << kPan << false << 100 << "right" << 5u << 0u;
        QTest::newRow("pan: drag to the left") << kPan << false << 100 << "drag up" << 5u << 0u;
        // 200 - 96 = 104, counted back from the right end.
        QTest::newRow("pan offset: page to left") << kPan << true << 100 << "before" << 0u << 104u;
        QTest::newRow("pan offset: key to the right end")
            << kPan << true << 100 << "home" << 1u << 0u;
    }

    void notificationForms()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, offset);
        QFETCH(int, start);
        QFETCH(QString, action);
        QFETCH(uint, low);
        QFETCH(uint, high);
        // Default, mode and value are set in code and send nothing, so the action below accounts
        // for the whole command record.
        CSlider* slider = Make(setup);
        // The default differs from the starting value in all rows, so a reset always moves the
        // thumb.
        slider->SetDefaultValue(setup.Vertical() ? setup.n - 1 : 0);
        slider->SetOffsetMode(offset);
        // In offset mode SetValue counts down from 0 at the last position, so 40 of 73 is passed
        // as 40 - 72 = -32. The mode has to be set first, because it decides how the number is
        // read.
        slider->SetValue(offset ? start - (setup.n - 1) : start);
        QCOMPARE(slider->ReportedValue(), start);

        const bool vertical = setup.Vertical();
        if (action == "before" || action == "after") {
            const QPoint at =
                PointAt(slider, vertical, action == "before" ? Where::Before : Where::After);
            // A press outside the travel would be ignored, and the failure would then look like a
            // missing command.
            QVERIFY(slider->TravelRect().contains(at));
            QTest::mouseClick(slider, Qt::LeftButton, {}, at);
        } else if (action == "right") {
            QTest::mouseClick(slider, Qt::RightButton, {},
                              PointAt(slider, vertical, Where::OnThumb));
        } else if (action.startsWith("drag")) {
            const QPoint grip = PointAt(slider, vertical, Where::OnThumb);
            // Both lie beyond the ends of every travel used here, so the drag must stop at the
            // first or the last position.
            const int p = action == "drag up" ? -50 : 300;
            QTest::mousePress(slider, Qt::LeftButton, {}, grip);
            QTest::mouseMove(slider, AlongTravel(slider, vertical, p));
            QTest::mouseRelease(slider, Qt::LeftButton, {}, AlongTravel(slider, vertical, p));
        } else {
            slider->setFocus();
            // Names without an entry of their own, "home" in the table, fall through to the Home
            // key.
            const Qt::Key key = action == "up"     ? Qt::Key_Up
                                : action == "left" ? Qt::Key_Left
                                                   : Qt::Key_Home;
            QTest::keyClick(slider, key);
        }
        // Comparing the whole list also shows that press and release added nothing of their own.
        QCOMPARE(target.commands, QList<Sent>{CommandOf(static_cast<uint16_t>(low),
                                                        static_cast<uint16_t>(high), kId)});
    }

    void pressRules_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<bool>("captured");
        QTest::addColumn<int>("commands");
        // Column 1 is in the window but left of the travel, so the press does not even take the
        // focus.
        QTest::newRow("outside the travel") << "outside" << false << false << false << 0;
        QTest::newRow("on the thumb") << "thumb" << false << true << true << 0;
        // A page step reports at once and does not capture the mouse, unlike a press on the thumb,
        // which captures and reports nothing until a move.
        QTest::newRow("beside the thumb") << "beside" << false << true << false << 1;
        QTest::newRow("disabled, on the thumb") << "thumb" << true << false << false << 0;
        QTest::newRow("disabled, beside the thumb") << "beside" << true << false << false << 0;
    }

    void pressRules()
    {
        QFETCH(QString, where);
        QFETCH(bool, disabled);
        QFETCH(bool, focus);
        QFETCH(bool, captured);
        QFETCH(int, commands);
        CSlider* slider = Make(kFader);
        if (disabled)
            slider->SendMessage(controls::SLM_SETDISABLED, 0, 1);
        // The new fader has its thumb at the bottom, so the free part of the travel is above it.
        const QPoint at = where == "outside" ? QPoint(1, 60)
                          : where == "thumb" ? PointAt(slider, true, Where::OnThumb)
                                             : PointAt(slider, true, Where::Before);
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        QCOMPARE(slider->hasFocus(), focus);
        // Compares two truth values, so that rows without capture are checked as strictly as those
        // with it.
        QCOMPARE(QWidget::mouseGrabber() == slider, captured);
        QCOMPARE(target.commands.size(), commands);
        // Holding the button does not repeat a page step; the release sends nothing.
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        // Holds for all rows: a grab taken by the press is gone, and none is left where there was
        // none.
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(target.commands.size(), commands);
    }

    void releaseEndsTheDrag_data()
    {
        QTest::addColumn<bool>("disabledDuringDrag");
        QTest::newRow("enabled") << false;
        QTest::newRow("disabled during the drag") << true;
    }

    void releaseEndsTheDrag()
    {
        QFETCH(bool, disabledDuringDrag);
        CSlider* slider = Make(kFader);
        QTest::mousePress(slider, Qt::LeftButton, {}, PointAt(slider, true, Where::OnThumb));
        // Every move reports, changed or not, also far outside the window.
        QTest::mouseMove(slider, QPoint(200, 250));
        // Both moves are below the window and leave the thumb at the bottom, so their commands are
        // equal, yet each is sent.
        QTest::mouseMove(slider, QPoint(210, 260));
        QCOMPARE(target.commands.size(), 2);
        QCOMPARE(target.commands[0], target.commands[1]);
        if (disabledDuringDrag)
            slider->SendMessage(controls::SLM_SETDISABLED, 0, 1);
        // While disabled the slider ignores the move although it still holds the mouse.
        QTest::mouseMove(slider, QPoint(-30, -40));
        QCOMPARE(target.commands.size(), disabledDuringDrag ? 2 : 3);
        // The release has to free the mouse also on a disabled slider, or the whole application
        // would lose its mouse input.
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(-30, -40));
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        if (disabledDuringDrag)
            slider->SendMessage(controls::SLM_SETDISABLED, 0, 0);
        // Enabled again and without a press, this move must not go on with the old drag.
        QTest::mouseMove(slider, PointAt(slider, true, Where::OnThumb));
        QCOMPARE(target.commands.size(), disabledDuringDrag ? 2 : 3);
    }

    void doubleClick_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<Where>("where");
        // A double click arrives as an ordinary press and release followed by the double-click
        // event, so up to two commands are expected.
        QTest::addColumn<QList<uint32_t>>("wParams");
        // Without the extra pixel, 80 would stand at 64 x 117 / 145 = 51.6, cut to 51; after the
        // double click it is 52.
        QTest::addColumn<int>("pixel");
        // Fader at 72 (thumb pixel 58): the first click pages, the double
        // click pages again and leaves the thumb one pixel further.
        QTest::newRow("vertical, above the thumb")
            << kFader << 72 << Where::Before << Words({{3, 76}, {3, 80}}) << 52;
        // 68 and then 64. Counted from the top 64 is 80, and 80 x 117 / 145 = 64.6 is cut to 64
        // and moved on to 65.
        QTest::newRow("vertical, below the thumb")
            << kFader << 72 << Where::After << Words({{2, 68}, {2, 64}}) << 65;
        QTest::newRow("vertical, on the thumb")
            << kFader << 72 << Where::OnThumb << Words({}) << 58;
        // Horizontal: the double click centres at 100, thumb pixel 100 / (201 / travel) + 1.
        QTest::newRow("horizontal, right of the thumb")
            << kPan << 30 << Where::After << Words({{2, 34}, {2, 100}}) << 6;
        // The first press just grabs the thumb, so the double click sends the one command, the
        // centre.
        QTest::newRow("horizontal, on the thumb")
            << kPan << 100 << Where::OnThumb << Words({{3, 100}}) << 6;
        // 200 - 4 = 196 by the first click. The centre is 100 / (201 / 36) = 17.9, cut to 17, plus
        // 1.
        QTest::newRow("horizontal over 36, left of the thumb")
            << kWidePan << 200 << Where::Before << Words({{3, 196}, {3, 100}}) << 18;
        // Fewer than 101 positions: the centre value is clamped to the end.
        QTest::newRow("horizontal 51 positions, on the thumb")
            << Setup{1, 51, 12, 9, -1} << 25 << Where::OnThumb << Words({{3, 50}}) << 12;
    }

    void doubleClick()
    {
        QFETCH(Setup, setup);
        QFETCH(int, start);
        QFETCH(Where, where);
        QFETCH(QList<uint32_t>, wParams);
        QFETCH(int, pixel);
        CSlider* slider = Make(setup);
        // Set before the point is chosen, since the point is taken relative to the thumb.
        slider->SetValue(start);
        const QPoint at = PointAt(slider, setup.Vertical(), where);
        QTest::mouseDClick(slider, Qt::LeftButton, {}, at);
        // The exact list matters: a third entry would mean that a release or a second press
        // reported as well.
        QCOMPARE(target.WParams(), wParams);
        QCOMPARE(slider->ThumbPixel(), pixel);
        QVERIFY(slider->hasFocus());
        // Neither part of the double click leaves the mouse held.
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    void rightPress_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("offset");
        QTest::addColumn<int>("newCount"); // SetPositionCount after offset mode, 0 = none
        QTest::addColumn<int>("defaultValue");
        // With offset mode on this counts down from 0 at the top, so -50 means 94 of 145
        // positions.
        QTest::addColumn<int>("start"); // SetValue's argument
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QList<uint32_t>>("wParams");
        QTest::addColumn<int>("pixel");
        // In the middle of the fader's travel, away from the thumb in the rows that start near an
        // end.
        const QPoint onTravel(14, 60);
        // A reset is reported even when nothing changes.
        QTest::newRow("already at the default")
            << kFader << false << 0 << 144 << 144 << onTravel << false << Words({{5, 144}}) << 0;
        // 100 is 44 from the top, and 44 x 117 / 145 = 35.5 is cut to pixel 35.
        QTest::newRow("restores the default")
            << kFader << false << 0 << 100 << 3 << onTravel << false << Words({{5, 100}}) << 35;
        QTest::newRow("anywhere in the window")
            << kFader << false << 0 << 144 << 0 << QPoint(1, 140) << false << Words({{5, 144}})
            << 0;
        // The top is at distance 0, so the offset form sends 1 in the low word and 0 in the high
        // word.
        QTest::newRow("offset form")
            << kFader << true << 0 << 144 << -50 << onTravel << false << Words({{1, 0}}) << 0;
        // 73 positions on a 145-position fader: the default is clamped to the top.
        QTest::newRow("after 73 positions")
            << kFader << true << 73 << 144 << -40 << onTravel << false << Words({{1, 0}}) << 0;
        // The default 0 of a horizontal slider is its left end, so the thumb goes to pixel 0.
        QTest::newRow("pan to the full side")
            << kPan << false << 0 << 0 << 150 << QPoint(30, 4) << false << Words({{5, 0}}) << 0;
        // The thumb stays at the bottom pixel 116, where the starting value 0 has put it.
        QTest::newRow("disabled") << kFader << false << 0 << 144 << 0 << onTravel << true
                                  << Words({}) << 116;
    }

    void rightPress()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, offset);
        QFETCH(int, newCount);
        QFETCH(int, defaultValue);
        QFETCH(int, start);
        QFETCH(QPoint, at);
        QFETCH(bool, disabled);
        QFETCH(QList<uint32_t>, wParams);
        QFETCH(int, pixel);
        CSlider* slider = Make(setup);
        // The order of these calls matters. The mode decides how SetValue reads its number,
        // SetPositionCount sends the value to the bottom, and a disabled slider ignores SetValue,
        // so disabling comes last.
        slider->SetDefaultValue(defaultValue);
        slider->SetOffsetMode(offset);
        if (newCount != 0)
            slider->SetPositionCount(newCount);
        slider->SetValue(start);
        if (disabled)
            slider->SendMessage(controls::SLM_SETDISABLED, 0, 1);
        QTest::mouseClick(slider, Qt::RightButton, {}, at);
        QCOMPARE(target.WParams(), wParams);
        QCOMPARE(slider->ThumbPixel(), pixel);
        // A right press takes the focus like a left one, unless the slider is disabled.
        QCOMPARE(slider->hasFocus(), !disabled);
    }

    void keys_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("start");
        // Kept as a plain number and cast back to Qt::Key in the test.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("reported");
        QTest::addColumn<int>("pixel");
        // Master fader at 40 of 73: value to pixel is value / (73 / 117) truncated.
        QTest::newRow("up") << kMaster << 40 << int(Qt::Key_Up) << 41 << 49;
        // Up and Right both raise the value, in either direction of slider: 41 is 31 from the top,
        // and 31 x 117 / 73 = 49.7 is cut to 49.
        QTest::newRow("right") << kMaster << 40 << int(Qt::Key_Right) << 41 << 49;
        QTest::newRow("down") << kMaster << 40 << int(Qt::Key_Down) << 39 << 52;
        QTest::newRow("left") << kMaster << 40 << int(Qt::Key_Left) << 39 << 52;
        // 44 is 28 from the top: 28 x 117 / 73 = 44.9, cut to 44. That pixel and value agree is
        // chance.
        QTest::newRow("page up") << kMaster << 40 << int(Qt::Key_PageUp) << 44 << 44;
        QTest::newRow("page down") << kMaster << 40 << int(Qt::Key_PageDown) << 36 << 57;
        QTest::newRow("home: the top") << kMaster << 40 << int(Qt::Key_Home) << 72 << 0;
        // 72 x 117 / 73 = 115.4 is cut to 115, one pixel short of the last. A drag to the bottom
        // does reach 116.
        QTest::newRow("end: the bottom") << kMaster << 40 << int(Qt::Key_End) << 0 << 115;
        // The key has no room to move, yet the value is reported again.
        QTest::newRow("up at the top") << kMaster << 72 << int(Qt::Key_Up) << 72 << 0;
        // Pan at 100 of 201 over 12 pixels.
        QTest::newRow("pan: right") << kPan << 100 << int(Qt::Key_Right) << 101 << 6;
        QTest::newRow("pan: up") << kPan << 100 << int(Qt::Key_Up) << 101 << 6;
        // 99 / 16.75 = 5.9 is cut to 5 while 101 / 16.75 = 6.03 gives 6, so a single step can show
        // as a move of one pixel.
        QTest::newRow("pan: left") << kPan << 100 << int(Qt::Key_Left) << 99 << 5;
        QTest::newRow("pan: page down") << kPan << 100 << int(Qt::Key_PageDown) << 96 << 5;
        // Home goes to the highest value in both directions: the top of a fader, the right end of
        // a pan control.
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
        slider->SetValue(start);
        // Key events reach the slider through its focus, as they do for a user.
        slider->setFocus();
        QTest::keyClick(slider, static_cast<Qt::Key>(key));
        // One key press, one command. Keys report with the same code as a drag.
        QCOMPARE(target.WParams(), Words({{SLC_TRACK, static_cast<uint16_t>(reported)}}));
        QCOMPARE(slider->ThumbPixel(), pixel);
        // The slider accepts the key itself; otherwise the event would go on to the host and be
        // counted there.
        QCOMPARE(host->keysReceived, 0);
    }

    void keysStayWithTheSlider()
    {
        CSlider* slider = Make(kFader);
        slider->setFocus();
        // A letter the slider has no use for is swallowed as well, and so is an arrow key while it
        // is disabled.
        QTest::keyClick(slider, Qt::Key_M);
        slider->SendMessage(controls::SLM_SETDISABLED, 0, 1);
        QTest::keyClick(slider, Qt::Key_Up);
        QVERIFY(target.commands.isEmpty());
        QCOMPARE(host->keysReceived, 0);
    }

    void wheel_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<Where>("where");
        QTest::addColumn<int>("delta");
        // Beside the thumb the turn first pages like a click there and then drags, which makes two
        // entries.
        QTest::addColumn<QList<uint32_t>>("wParams");
        QTest::addColumn<int>("pixel");
        // Fader at 72, thumb pixel 58. A forward notch drags the thumb 13
        // pixels up, a backward notch drags it where it is.
        QTest::newRow("forward on the thumb")
            << kFader << 72 << Where::OnThumb << 120 << Words({{5, 88}}) << 45;
        // The drag to its own pixel 58 gives 71.9 from the top, rounded up to 72, so the value is
        // reported unchanged.
        QTest::newRow("backward on the thumb")
            << kFader << 72 << Where::OnThumb << -120 << Words({{5, 72}}) << 58;
        // Paging to 76 puts the thumb at pixel 54, and 13 up from there is 41. 41 x 145 / 117 =
        // 50.8 rounds up to 51 from the top, which is 93.
        QTest::newRow("forward above the thumb")
            << kFader << 72 << Where::Before << 120 << Words({{3, 76}, {5, 93}}) << 41;
        // Paging to 68 leads to pixel 61, and 61 maps back to 76 from the top, which is 68 again.
        QTest::newRow("backward below the thumb")
            << kFader << 72 << Where::After << -120 << Words({{2, 68}, {5, 68}}) << 61;
        // Two notches in one event do not move the thumb twice as far; here it stays where it is.
        QTest::newRow("other delta keeps the pointer")
            << kFader << 72 << Where::OnThumb << 240 << Words({{5, 72}}) << 58;
        // A pan control follows the pointer's x.
        QTest::newRow("pan, right of the thumb")
            << kPan << 100 << Where::After << 120 << Words({{2, 104}, {5, 200}}) << 11;
        // 100 stands at pixel 5, since 5.97 is cut, and pixel 5 maps back to 83.75, rounded up to
        // 84. Passing through the pixels loses the finer value.
        QTest::newRow("pan, on the thumb")
            << kPan << 100 << Where::OnThumb << -120 << Words({{5, 84}}) << 5;
    }

    void wheel()
    {
        QFETCH(Setup, setup);
        QFETCH(int, start);
        QFETCH(Where, where);
        QFETCH(int, delta);
        QFETCH(QList<uint32_t>, wParams);
        QFETCH(int, pixel);
        CSlider* slider = Make(setup);
        slider->SetValue(start);
        // The point is taken after SetValue, so it lies on or beside the thumb as the row says.
        SendWheel(slider, PointAt(slider, setup.Vertical(), where), delta);
        QCOMPARE(target.WParams(), wParams);
        QCOMPARE(slider->ThumbPixel(), pixel);
        QVERIFY(slider->hasFocus());
        // The drag made by the wheel begins and ends within the one event and must not keep the
        // mouse.
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    void wheelWhileDisabled()
    {
        CSlider* slider = Make(kFader);
        slider->SendMessage(controls::SLM_SETDISABLED, 0, 1);
        // On the thumb, where an enabled slider would take the focus and report.
        SendWheel(slider, PointAt(slider, true, Where::OnThumb), 120);
        QVERIFY(target.commands.isEmpty());
        QVERIFY(!slider->hasFocus());
    }

    void setValue_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("offset");
        QTest::addColumn<bool>("byMessage");
        // Wide enough for the message rows, whose argument is larger than an int.
        QTest::addColumn<qint64>("v");
        QTest::addColumn<int>("reported");
        QTest::addColumn<int>("pixel");
        QTest::newRow("beyond the top") << kFader << false << false << qint64(500) << 144 << 0;
        QTest::newRow("beyond the bottom") << kFader << false << false << qint64(-500) << 0 << 116;
        // 72 x 117 / 145 = 58.1, cut to pixel 58.
        QTest::newRow("middle") << kFader << false << false << qint64(72) << 72 << 58;
        QTest::newRow("offset: 0 is the top") << kFader << true << false << qint64(0) << 144 << 0;
        // In offset mode the range is -(n - 1) to 0, so -144 is the bottom and anything above 0 is
        // held at the top.
        QTest::newRow("offset: -144 is the bottom")
            << kFader << true << false << qint64(-144) << 0 << 116;
        QTest::newRow("offset: above 0") << kFader << true << false << qint64(10) << 144 << 0;
        QTest::newRow("pan: beyond the right")
            << kPan << false << false << qint64(300) << 200 << 11;
        // Values below the range stop at the left end, pixel 0; 300 in the row before stops at
        // 200.
        QTest::newRow("pan: below 0") << kPan << false << false << qint64(-1) << 0 << 0;
        QTest::newRow("message") << kFader << false << true << qint64(72) << 72 << 58;
        // 2 to the power of 40 has 32 zero bits at its low end. Cut to an int before the range
        // check it would be 0, the bottom, instead of the top.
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
        // Set first, because the mode decides how the number is read.
        slider->SetOffsetMode(offset);
        // The message takes the full width of the argument; the direct call gets an int, which the
        // rows without a message fit into.
        if (byMessage)
            slider->SendMessage(controls::SLM_SETVALUE, 0, static_cast<intptr_t>(v));
        else
            slider->SetValue(static_cast<int>(v));
        QCOMPARE(slider->ReportedValue(), reported);
        QCOMPARE(slider->ThumbPixel(), pixel);
        // Setting the value from code is silent, so a page can follow a change from elsewhere
        // without setting off a new command.
        QVERIFY(target.commands.isEmpty());
        const QRect travel = slider->TravelRect();
        const QPoint thumbAt = setup.Vertical() ? QPoint(travel.left(), travel.top() + pixel)
                                                : QPoint(travel.left() + pixel, travel.top());
        // Looks for the thumb on the screen as well, so a value that was stored but not drawn
        // would be found.
        QVERIFY(ShowsPicture(Grab(slider), thumbAt, controls::LoadBitmapResource(setup.Thumb())));
    }

    void setValueWhileDisabled()
    {
        CSlider* slider = Make(kFader);
        slider->SendMessage(controls::SLM_SETDISABLED, 0, 1);
        // Neither the call nor the message gets through while disabled, so the slider keeps the
        // bottom position it was made with.
        slider->SetValue(100);
        slider->SendMessage(controls::SLM_SETVALUE, 0, 100);
        QCOMPARE(slider->ReportedValue(), 0);
        QCOMPARE(slider->ThumbPixel(), 116);
    }

    void setPositionCount()
    {
        CSlider* slider = Make(kFader);
        // From the top, pixel 0, so that the thumb's staying there can be told apart from the
        // value's going to the bottom.
        slider->SetValue(144);
        slider->SetPositionCount(73);
        // The value goes to the bottom; the thumb waits for the next SetValue.
        QCOMPARE(slider->ReportedValue(), 0);
        QCOMPARE(slider->ThumbPixel(), 0);
        // 36 of 73 positions is 36 from the top, and 36 x 117 / 73 = 57.7 is cut to 57. With the
        // old count it would be elsewhere.
        slider->SetValue(36);
        QCOMPARE(slider->ThumbPixel(), 57);
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Home);
        // The top is now 72, so the keys use the new count as well.
        QCOMPARE(target.WParams(), Words({{SLC_TRACK, 72}}));
    }

    void fillBar_data()
    {
        QTest::addColumn<int>("value");
        // The thumb's top edge is at row 1 + 58 = 59, so the bar is drawn from there down to row
        // 123.
        QTest::newRow("thumb in the middle") << 72;
        // The thumb is at row 1, above the bar's own top at row 20; the bar then starts at the
        // thumb and not at 20.
        QTest::newRow("thumb above the bar's top") << 144;
        // The thumb covers rows 117 to 126, so what is left of the bar, rows 117 to 123, is hidden
        // under it.
        QTest::newRow("thumb below the bar") << 0;
    }

    void fillBar()
    {
        QFETCH(int, value);
        const QRect bar = RectFromLtrb(9, 20, 12, 124);
        const QColor colour(103, 94, 176);
        CSlider* slider = Make(kFader);
        // The second argument moves the thumb's column: the travel starts at 2 and no longer at
        // the centred 4.
        slider->SetFillBar(bar, 2, colour);
        slider->SetValue(value);
        QCOMPARE(slider->TravelRect().left(), 2);
        const QRect thumb = slider->ThumbRect();
        QCOMPARE(thumb.left(), 2);

        // The bar runs from the thumb's top edge to the bar's bottom, under the thumb.
        QImage expected =
            controls::LoadBitmapResource(kVerticalTrack).convertToFormat(QImage::Format_RGB32);
        {
            // The inner block ends the painter before the image is compared. The bar goes first,
            // so that the thumb covers it.
            QPainter p(&expected);
            p.fillRect(RectFromLtrb(bar.left(), thumb.top(), bar.left() + bar.width(),
                                    bar.top() + bar.height()),
                       colour);
            p.drawImage(thumb.topLeft(), controls::LoadBitmapResource(kVerticalThumb));
        }
        const QImage shown = Grab(slider);
        QVERIFY(shown == expected);
        // Row 15 is below a thumb at the top, which ends at row 10, but above the bar's own top at
        // 20. It has the bar's colour just when the bar reaches up to the thumb.
        if (value == 144)
            QCOMPARE(shown.pixel(10, 15), colour.rgb());
        else
            QCOMPARE(shown.pixel(10, 15), expected.pixel(10, 15));
    }

    void readout_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("offset");
        QTest::addColumn<QString>("suffix");
        // SetValue's argument: a position in plain mode, a number from -(n - 1) to 0 in offset
        // mode.
        QTest::addColumn<int>("v");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain mode shows nothing") << kMaster << false << "" << 40 << "";
        QTest::newRow("offset: the top") << kMaster << true << "" << 0 << "0";
        QTest::newRow("offset: the bottom") << kMaster << true << "" << -72 << "-72";
        QTest::newRow("offset: 145 positions") << kFader << true << "" << -100 << "-100";
        // The suffix is joined on as it is, including its leading space.
        QTest::newRow("with a suffix") << kMaster << true << " dB" << -72 << "-72 dB";
        // Offset mode alone is not enough; style 3 draws no readout.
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
        // Set before the value, which it gives its meaning.
        slider->SetOffsetMode(offset);
        slider->SetSuffix(suffix);
        // An empty suffix is ignored: a suffix once set stays.
        slider->SetSuffix(QString());
        slider->SetValue(v);
        const QImage shown = Grab(slider);
        // The band from 10 pixels below the area height to the bottom; the
        // thumb lies above it at either end.
        const QRect band = RectFromLtrb(0, 116 + 10, 28, 150);
        // At -72 the thumb stands at pixel 115 and covers rows 116 to 125, just above the band's
        // first row 126. An overlap would spoil the comparison of the band.
        QVERIFY(!band.intersects(slider->ThumbRect()));
        const QImage track =
            controls::LoadBitmapResource(kVerticalTrack).convertToFormat(QImage::Format_RGB32);
        const QImage expected = WithText(track, band, text, Qt::white);
        // Guards the test itself: if the text left no mark in the expected image, a slider without
        // a readout would pass.
        QCOMPARE(expected == track, text.isEmpty());
        // Compares the band alone, since the expected image has no thumb.
        QVERIFY(shown.copy(band) == expected.copy(band));
    }

    // Every readout of a 145-position fader, in a track as narrow as the
    // mixer's: the text fits its band with a pixel clear at either side, its
    // ink lies in the band and off its edges, and a minus sign shows where
    // the text begins.
    void readoutFitsItsBand_data()
    {
        // The values cover one to four characters and the change from each length to the next;
        // -144 is the bottom of the fader.
        QTest::addColumn<int>("v");
        for (const int v : {0, -1, -6, -9, -10, -72, -99, -100, -111, -143, -144})
            QTest::addRow("%d", v) << v;
    }

    void readoutFitsItsBand()
    {
        QFETCH(int, v);
        CSlider* slider = Make(kNarrowFader);
        slider->SetOffsetMode(true);
        slider->SetValue(v);
        // Confirms that the value was not held at an end: the reported value less 144 has to be
        // the offset again.
        QCOMPARE(slider->ReportedValue() - (kNarrowFader.n - 1), v);
        const QString text = QString::number(v);
        const QRect band =
            RectFromLtrb(0, kNarrowFader.areaHeight + 10, slider->width(), slider->height());
        // The track is 18 pixels wide and 142 high, so the band covers rows 126 to 141.
        QCOMPARE(band.width(), 18);

        const QFont font = controls::SliderTextFont(QStringLiteral("Arial"), text, band.width());
        // Asks for the size of the font really used, which can differ from the one requested. All
        // these texts get the same size.
        QCOMPARE(QFontInfo(font).pixelSize(), 10);
        const QFontMetricsF metrics(font);
        const qreal advance = metrics.horizontalAdvance(text);
        // Leaves one pixel free on either side, so a text may be at most 16 wide.
        QVERIFY2(advance <= band.width() - 2, qPrintable(QString::number(advance)));

        // The text's ink: what the readout adds to the slider without one.
        const QImage shown = Grab(slider);
        // Plain mode shows no readout. Any pixel that differs between the two grabs therefore
        // counts as ink, and nothing else may change between them.
        slider->SetOffsetMode(false);
        const QImage bare = Grab(slider);
        QCOMPARE(shown.size(), bare.size());
        // The grabs are measured in device pixels, so all places below are multiplied by this
        // factor.
        const qreal scale = shown.devicePixelRatio();
        QCOMPARE(shown.width(), qRound(band.width() * scale));
        // The band less one column at each side: at a scale of 1 these are columns 1 to 16 and
        // rows 126 to 141.
        const QRect inner(
            QPoint(qRound(scale), qRound(band.top() * scale)),
            QPoint(qRound(band.right() * scale) - 1, qRound((band.bottom() + 1) * scale) - 1));
        QRect ink;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != bare.pixel(x, y)) {
                    QVERIFY2(inner.contains(x, y),
                             qPrintable(QStringLiteral("ink at (%1, %2)").arg(x).arg(y)));
                    // Grows the rectangle around all ink found. Starting from a null rectangle,
                    // the first pixel simply becomes the result.
                    ink |= QRect(x, y, 1, 1);
                }
        // Without any ink the loop would have nothing to object to, and an invisible readout would
        // pass.
        QVERIFY(!ink.isEmpty());
        if (v >= 0)
            return;
        // The minus sign: ink in the column through the middle of its
        // advance, in a short stroke.
        const qreal left = (band.width() - advance) / 2;
        const int column = int((left + metrics.horizontalAdvance(u'-') / 2) * scale);
        QRect dash;
        // Searches that one column over the height of the ink; the digits lie further right.
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            if (shown.pixel(column, y) != bare.pixel(column, y))
                dash |= QRect(column, y, 1, 1);
        QVERIFY(!dash.isEmpty());
        // A minus sign is a short mark and a digit's stroke is tall. With ink 7 rows high the mark
        // may cover 3 rows but not 4.
        QVERIFY2(dash.height() * 2 < ink.height(),
                 qPrintable(QStringLiteral("%1 of %2 rows").arg(dash.height()).arg(ink.height())));
    }

    void caption()
    {
        CSlider* slider = Make(kFader, QStringLiteral("L"));
        // The band is the full width and the caption height, rows 0 to 12. The thumb of a new
        // fader is at row 117, far below it.
        const QRect band(0, 0, 28, 13);
        const QImage track =
            controls::LoadBitmapResource(kVerticalTrack).convertToFormat(QImage::Format_RGB32);
        const QImage expected = WithText(track, band, QStringLiteral("L"), Qt::white);
        // Makes sure that the expected text can be seen at all, since otherwise a missing caption
        // would go unnoticed.
        QVERIFY(expected.copy(band) != track.copy(band));
        QVERIFY(Grab(slider).copy(band) == expected.copy(band));
    }

    void focusRectangle_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("disabled");
        // True where the slider has the focus, is enabled and is of style 0 or 1.
        QTest::addColumn<bool>("shown");
        QTest::newRow("focused") << kFader << true << false << true;
        QTest::newRow("not focused") << kFader << false << false << false;
        QTest::newRow("horizontal with readout") << kPan << true << false << true;
        QTest::newRow("horizontal without readout") << kWidePan << true << false << false;
        QTest::newRow("vertical without readout")
            << Setup{3, 73, 117, 13, 0} << true << false << false;
        // A disabled slider can hold the focus but does not show it.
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
        // Checked first, so that a missing rectangle cannot be explained by a focus that was never
        // given.
        QCOMPARE(slider->hasFocus(), focused);
        const QImage image = Grab(slider);
        // The slider as it would look without the rectangle; the loop below allows the dots as the
        // one difference.
        const QImage plain =
            TrackWithThumb(setup.Track(), setup.Thumb(), slider->ThumbRect().topLeft());
        const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);
        // Dotted: every other pixel of the window's edge, from the top-left corner.
        int dots = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool edge =
                    x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
                // The sum of the coordinates picks every other pixel: (0, 0) and (2, 0) are dots,
                // (1, 0) is not.
                const bool dot = shown && edge && (x + y) % 2 == 0;
                QCOMPARE(image.pixel(x, y), dot ? grey : plain.pixel(x, y));
                // Counts the dots that change the picture. Where the track is already this grey, a
                // dot would prove nothing.
                dots += dot && plain.pixel(x, y) != grey;
            }
        }
        // At least one dot has to be visible in the rows that expect a rectangle, and none may be
        // counted in the others.
        QCOMPARE(dots > 0, shown);
    }

    void disabledPictures()
    {
        CSlider* slider = Make(kFader);
        // Before the disabling, as a disabled slider ignores SetValue.
        slider->SetValue(72);
        const QPoint thumb = slider->ThumbRect().topLeft();
        // The thumb's picture is in the low word and the track's in the high word; the last
        // argument 1 disables.
        slider->SendMessage(controls::SLM_SETDISABLED, MakeLong(kDisabledThumb, kDisabledTrack), 1);
        QVERIFY(slider->IsDisabled());
        QVERIFY(Grab(slider) == TrackWithThumb(kDisabledTrack, kDisabledThumb, thumb));
        // A second disabling keeps the pictures stored first.
        slider->SendMessage(controls::SLM_SETDISABLED, MakeLong(kVerticalThumb, kVerticalTrack), 1);
        // The thumb has also kept its place while the pictures changed.
        QVERIFY(Grab(slider) == TrackWithThumb(kDisabledTrack, kDisabledThumb, thumb));
        slider->SendMessage(controls::SLM_SETDISABLED, 0, 0);
        QVERIFY(!slider->IsDisabled());
        QVERIFY(Grab(slider) == TrackWithThumb(kVerticalTrack, kVerticalThumb, thumb));
        // Enabling forgot them: no thumb picture this time.
        slider->SendMessage(controls::SLM_SETDISABLED, MakeLong(0, kDisabledTrack), 1);
        // The thumb number 0 was stored as no picture, so the track is drawn bare. Pictures kept
        // from the first disabling would show a thumb here.
        QVERIFY(Grab(slider) ==
                controls::LoadBitmapResource(kDisabledTrack).convertToFormat(QImage::Format_RGB32));
    }

    void cursor()
    {
        CSlider* slider = Make(kFader);
        // The fader's travel begins at column 4, so this point is in the window but beside the
        // travel.
        QTest::mouseMove(slider, QPoint(2, 61));
        QCOMPARE(slider->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(slider, QPoint(14, 61));
        QVERIFY(controltest::IsHandCursor(slider->cursor()));
        // Back outside, the hand has to give way to the arrow. Each point differs from the last,
        // so each call is a real move.
        QTest::mouseMove(slider, QPoint(1, 62));
        QCOMPARE(slider->cursor().shape(), Qt::ArrowCursor);
        // A disabled slider leaves the cursor as it is.
        slider->SendMessage(controls::SLM_SETDISABLED, 0, 1);
        // Over the travel, where an enabled slider shows the hand. The arrow from the last move is
        // still there because nothing sets the cursor now.
        QTest::mouseMove(slider, QPoint(14, 62));
        QCOMPARE(slider->cursor().shape(), Qt::ArrowCursor);
    }
};

// Supplies main with a QApplication; the moc file follows because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(TestSlider)
#include "TestSlider.moc"

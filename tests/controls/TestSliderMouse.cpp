// The slider under the mouse: the mapping from pixels to values while it is
// dragged, the notification forms of presses, drags and right-clicks,
// capture and focus, double clicks, the wheel and the cursor.
#include "SliderFixture.h"
#include "controls/ControlSupport.h"

#include <QWheelEvent>

using controls::CSlider;
using controls::SLC_TRACK;
using controltest::CommandOf;
using controltest::Grab;
using controltest::Sent;
using controltest::ShowsPicture;
using platform::MakeLong;
using slidertest::kFader;
using slidertest::kId;
using slidertest::kMaster;
using slidertest::kPan;
using slidertest::kWidePan;
using slidertest::Setup;
using slidertest::Words;

namespace {

// Where a simulated press lands relative to the thumb. It follows the travel, not the value:
// Before is above the thumb on a vertical slider, where reported values are higher, but left of it
// on a horizontal one, where they are lower.
enum class Where
{
    Before,
    OnThumb,
    After
};

// A point beside or on the thumb, in the middle of the travel's width.
QPoint PointAt(const CSlider* slider, bool vertical, Where where)
{
    // The thumb is read at the time of the call, so the point is out of date once the slider's
    // value changes. Callers set the value first and ask for the point afterwards.
    const QRect thumb = slider->ThumbRect();
    switch (where) {
    case Where::Before:
        // QRect's bottom() and right() are the last pixels inside the thumb, so the offsets used
        // here and for After lie clearly outside it. There is no check against the travel: with
        // the thumb at an end, the point can fall off the travel.
        return vertical ? QPoint(thumb.center().x(), thumb.top() - 5)
                        : QPoint(thumb.left() - 3, thumb.center().y());
    case Where::After:
        return vertical ? QPoint(thumb.center().x(), thumb.bottom() + 5)
                        : QPoint(thumb.right() + 3, thumb.center().y());
    case Where::OnThumb:
        break;
    }
    // Only OnThumb breaks out of the switch and arrives here.
    return thumb.center();
}

// The pointer position whose coordinate along the travel is p.
QPoint AlongTravel(const CSlider* slider, bool vertical, int p)
{
    // p is not clamped. Tests pass values below zero or beyond the travel on purpose, to see the
    // slider do the clamping itself. The other coordinate stays in the middle of the travel.
    const QRect travel = slider->TravelRect();
    return vertical ? QPoint(travel.center().x(), travel.top() + p)
                    : QPoint(travel.left() + p, travel.center().y());
}

// The inverse of AlongTravel: the distance of a point from the travel's top or left end, negative
// when it lies before that end.
int CoordinateOf(const CSlider* slider, bool vertical, QPoint pos)
{
    const QRect travel = slider->TravelRect();
    return vertical ? pos.y() - travel.top() : pos.x() - travel.left();
}

void SendWheel(QWidget* widget, QPoint pos, int delta)
{
    // The delta goes in as the vertical angle, where 120 is one notch of an ordinary wheel; the
    // pixel delta stays empty. No button is reported as held, so any drag that follows is the
    // slider's own doing.
    QWheelEvent wheel(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so callers can check the commands and the
    // thumb straight away.
    QApplication::sendEvent(widget, &wheel);
}

} // namespace

// QTest keeps column values in QVariant, so Where needs a metatype before addColumn and QFETCH can
// use it. The macro specialises a Qt template and therefore has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Where)

class TestSliderMouse : public QObject, private slidertest::SliderTest
{
    Q_OBJECT

private slots:
    // QTest runs init and cleanup around each data row, not just each test function. The command
    // counts in the tests start from zero for that reason.
    void init() { ShowHost(); }

    // This runs after a failed check too, so a row that stops in the middle of a drag still has
    // its host closed.
    void cleanup() { CloseHost(); }

    // The expected value is t times positions / travel, rounded up and then held between 0 and the
    // last position. The pixel is held within the travel separately, so both ends get rows that
    // overshoot.
    void dragMapsPixelsToValues_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("t");     // pointer minus grab offset, along the travel
        QTest::addColumn<int>("pixel"); // where the thumb lands
        QTest::addColumn<int>("value"); // counted from the top or left end
        QTest::newRow("145: above the top") << kFader << -20 << 0 << 0;
        QTest::newRow("145: at the top") << kFader << 0 << 0 << 0;
        // 145 positions over 117 pixels are about 1.24 per pixel, so pixel 1 gives 1.24 and rounds
        // up to 2. Value 1 cannot be reached by dragging.
        QTest::newRow("145: pixel 1 rounds up") << kFader << 1 << 1 << 2;
        QTest::newRow("145: pixel 58") << kFader << 58 << 58 << 72;
        QTest::newRow("145: pixel 116") << kFader << 116 << 116 << 144;
        QTest::newRow("145: below the bottom") << kFader << 300 << 116 << 144;
        QTest::newRow("73: pixel 1") << kMaster << 1 << 1 << 1;
        // With fewer positions than pixels the factor is 73 / 117, about 0.62: 58 pixels give
        // 36.2, rounded up to 37.
        QTest::newRow("73: pixel 58") << kMaster << 58 << 58 << 37;
        QTest::newRow("73: pixel 115") << kMaster << 115 << 115 << 72;
        // 116 pixels give 72.4, which would round up to 73, one past the last position. The value
        // is clamped, while the thumb still goes to the last pixel.
        QTest::newRow("73: pixel 116 stays at 72") << kMaster << 116 << 116 << 72;
        // 8 / 28 in single precision is a little above 2 / 7: 21 pixels give
        // 6.0000005, rounded up to 7 (exactly 6 would stay 6).
        QTest::newRow("8 over 28: single precision") << Setup{0, 8, 28, 13, 0} << 21 << 21 << 7;
        // 201 / 12 is 16.75, and 4 pixels make exactly 67, so rounding up must add nothing. The
        // next row gives 83.75 and does round, to 84.
        QTest::newRow("201 over 12: exact product") << kPan << 4 << 4 << 67;
        QTest::newRow("201 over 12: pixel 5") << kPan << 5 << 5 << 84;
        QTest::newRow("201 over 12: left of the travel") << kPan << -5 << 0 << 0;
        // t is 12, one past the last pixel: the product 201 is clamped to 200 and the thumb to
        // pixel 11. Pixel 11 by itself would give only 184.25, rounded up to 185, so the value is
        // computed before the pixel is clamped.
        QTest::newRow("201 over 12: right end") << kPan << 12 << 11 << 200;
        // 18 pixels at 201 / 36 make 100.5, rounded up to 101.
        QTest::newRow("201 over 36: pixel 18") << kWidePan << 18 << 18 << 101;
        QTest::newRow("201 over 36: pixel 35") << kWidePan << 35 << 35 << 196;
    }

    // Drags the thumb by its centre to t and checks the last command, the thumb's position and the
    // picture. For pixel 58 of the fader, 58 * 145 / 117 is 71.9, so the value is 72 from the top
    // and the command carries 144 - 72 = 72.
    void dragMapsPixelsToValues()
    {
        QFETCH(Setup, setup);
        QFETCH(int, t);
        QFETCH(int, pixel);
        QFETCH(int, value);
        CSlider* slider = Make(setup);
        const QPoint grip = PointAt(slider, setup.Vertical(), Where::OnThumb);
        // The slider keeps the distance between the pointer and the thumb's edge during a drag.
        // Adding the same distance to the pointer below makes t the place where the thumb's top or
        // left edge should land.
        const int grabOffset = CoordinateOf(slider, setup.Vertical(), grip) - slider->ThumbPixel();
        QTest::mousePress(slider, Qt::LeftButton, {}, grip);
        // By way of the middle, so the pointer moves also where t is where
        // the thumb already stands.
        QTest::mouseMove(slider, AlongTravel(slider, setup.Vertical(), setup.travel / 2 + 7));
        QTest::mouseMove(slider, AlongTravel(slider, setup.Vertical(), t + grabOffset));

        // The table counts from the top, but a vertical slider reports from the bottom: value 2 of
        // 145 positions is reported as 142. Horizontal values go out as they are.
        const int reported = setup.Vertical() ? setup.n - 1 - value : value;
        // One command for each of the two moves; the press on the thumb sends none.
        QCOMPARE(target.commands.size(), 2);
        QCOMPARE(target.WParams().last(), MakeLong(SLC_TRACK, static_cast<uint16_t>(reported)));
        QCOMPARE(slider->ThumbPixel(), pixel);
        // Without the focus rectangle, which crosses a horizontal thumb.
        slider->clearFocus();
        const QRect travel = slider->TravelRect();
        const QPoint thumbAt = setup.Vertical() ? QPoint(travel.left(), travel.top() + pixel)
                                                : QPoint(travel.left() + pixel, travel.top());
        QVERIFY(ShowsPicture(Grab(slider), thumbAt, controls::LoadBitmapResource(setup.Thumb())));

        // The release comes at the point of the last move, so the unchanged count shows that
        // letting go does not report the position again.
        QTest::mouseRelease(slider, Qt::LeftButton, {},
                            AlongTravel(slider, setup.Vertical(), t + grabOffset));
        QCOMPARE(target.commands.size(), 2);
    }

    // The low word tells the kind of change and the high word carries a number. In the plain form
    // a page step sends 3 towards the top or left and 2 towards the bottom or right; drags, keys
    // and right-clicks send 5; the number is the reported value. In offset mode the number is the
    // distance from the highest position, with low word 1 when that distance is 0 and 0 otherwise.
    void notificationForms_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("offset");
        QTest::addColumn<int>("start"); // reported value
        QTest::addColumn<QString>("action");
        QTest::addColumn<uint>("low");
        QTest::addColumn<uint>("high");
        // The master fader at 40 of 73 (attenuation 32); its default is the top.
        QTest::newRow("page to top") << kMaster << false << 40 << "before" << 3u << 44u;
        // A page step is 4 positions: 40 becomes 36 here and 44 in the row before.
        QTest::newRow("page to bottom") << kMaster << false << 40 << "after" << 2u << 36u;
        QTest::newRow("key") << kMaster << false << 40 << "up" << 5u << 41u;
        QTest::newRow("right-click reset") << kMaster << false << 40 << "right" << 5u << 72u;
        QTest::newRow("drag to the top") << kMaster << false << 40 << "drag up" << 5u << 72u;
        QTest::newRow("drag to the bottom") << kMaster << false << 40 << "drag down" << 5u << 0u;
        // The page step leads to 44 of 0 to 72, so the distance sent is 72 - 44 = 28.
        QTest::newRow("offset: page to top") << kMaster << true << 40 << "before" << 0u << 28u;
        QTest::newRow("offset: page to bottom") << kMaster << true << 40 << "after" << 0u << 36u;
        QTest::newRow("offset: key to the top") << kMaster << true << 40 << "home" << 1u << 0u;
        QTest::newRow("offset: right-click reset") << kMaster << true << 40 << "right" << 1u << 0u;
        QTest::newRow("offset: drag to the top") << kMaster << true << 40 << "drag up" << 1u << 0u;
        QTest::newRow("offset: drag to the bottom")
            << kMaster << true << 40 << "drag down" << 0u << 72u;
        // A pan control at 100 of 201; its default is the left end.
        QTest::newRow("pan: page to left") << kPan << false << 100 << "before" << 3u << 96u;
        QTest::newRow("pan: page to right") << kPan << false << 100 << "after" << 2u << 104u;
        QTest::newRow("pan: key") << kPan << false << 100 << "left" << 5u << 99u;
        QTest::newRow("pan: right-click reset") << kPan << false << 100 << "right" << 5u << 0u;
        QTest::newRow("pan: drag to the left") << kPan << false << 100 << "drag up" << 5u << 0u;
        // Paging left from 100 gives 96, and 200 - 96 is 104: in offset mode the number grows as a
        // pan control moves left.
        QTest::newRow("pan offset: page to left") << kPan << true << 100 << "before" << 0u << 104u;
        QTest::newRow("pan offset: key to the right end")
            << kPan << true << 100 << "home" << 1u << 0u;
    }

    // Puts the slider at the start value in the chosen mode, performs one action and expects
    // exactly one command from it.
    void notificationForms()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, offset);
        QFETCH(int, start);
        QFETCH(QString, action);
        QFETCH(uint, low);
        QFETCH(uint, high);
        CSlider* slider = Make(setup);
        slider->SetDefaultValue(setup.Vertical() ? setup.n - 1 : 0);
        slider->SetOffsetMode(offset);
        // In offset mode SetValue takes zero or a negative number counted from the highest
        // position: 40 of 73 is set as 40 - 72 = -32. The check below proves that both forms reach
        // the same reported position.
        slider->SetValue(offset ? start - (setup.n - 1) : start);
        QCOMPARE(slider->ReportedValue(), start);

        const bool vertical = setup.Vertical();
        if (action == "before" || action == "after") {
            const QPoint at =
                PointAt(slider, vertical, action == "before" ? Where::Before : Where::After);
            // A press off the travel does nothing, so a point that missed it would fail later as a
            // missing command. This check names the real cause.
            QVERIFY(slider->TravelRect().contains(at));
            QTest::mouseClick(slider, Qt::LeftButton, {}, at);
        } else if (action == "right") {
            QTest::mouseClick(slider, Qt::RightButton, {},
                              PointAt(slider, vertical, Where::OnThumb));
        } else if (action.startsWith("drag")) {
            const QPoint grip = PointAt(slider, vertical, Where::OnThumb);
            // Both targets lie beyond the ends of the travel, so the result does not depend on
            // where in the thumb the drag began.
            const int p = action == "drag up" ? -50 : 300;
            QTest::mousePress(slider, Qt::LeftButton, {}, grip);
            QTest::mouseMove(slider, AlongTravel(slider, vertical, p));
            QTest::mouseRelease(slider, Qt::LeftButton, {}, AlongTravel(slider, vertical, p));
        } else {
            slider->setFocus();
            // Every action not named above ends up as the Home key, including a misspelt one. A
            // new action needs a branch of its own.
            const Qt::Key key = action == "up"     ? Qt::Key_Up
                                : action == "left" ? Qt::Key_Left
                                                   : Qt::Key_Home;
            QTest::keyClick(slider, key);
        }
        // Comparing the whole list also proves that the setters above, taking the focus, the press
        // on the thumb and the release send nothing.
        QCOMPARE(target.commands, QList<Sent>{CommandOf(static_cast<uint16_t>(low),
                                                        static_cast<uint16_t>(high), kId)});
    }

    // A press on the thumb takes focus and capture but sends nothing until the pointer moves; a
    // press beside it sends a page step at once and does not capture. A press outside the travel,
    // or on a disabled slider, does neither and leaves the focus alone.
    void pressRules_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<bool>("captured");
        QTest::addColumn<int>("commands");
        QTest::newRow("outside the travel") << "outside" << false << false << false << 0;
        QTest::newRow("on the thumb") << "thumb" << false << true << true << 0;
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
        // The outside point is left of the travel at mid-height, so only its x coordinate rules it
        // out.
        const QPoint at = where == "outside" ? QPoint(1, 60)
                          : where == "thumb" ? PointAt(slider, true, Where::OnThumb)
                                             : PointAt(slider, true, Where::Before);
        // Press and release are sent separately because capture can only be seen between them.
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        QCOMPARE(slider->hasFocus(), focus);
        QCOMPARE(QWidget::mouseGrabber() == slider, captured);
        QCOMPARE(target.commands.size(), commands);
        // Holding the button does not repeat a page step; the release sends nothing.
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(target.commands.size(), commands);
    }

    void releaseEndsTheDrag_data()
    {
        QTest::addColumn<bool>("disabledDuringDrag");
        QTest::newRow("enabled") << false;
        QTest::newRow("disabled during the drag") << true;
    }

    // The release has to end the drag even when the slider was disabled after the press; otherwise
    // the mouse would stay captured and a later move would go on dragging.
    void releaseEndsTheDrag()
    {
        QFETCH(bool, disabledDuringDrag);
        CSlider* slider = Make(kFader);
        QTest::mousePress(slider, Qt::LeftButton, {}, PointAt(slider, true, Where::OnThumb));
        // Every move reports, changed or not, also far outside the window.
        QTest::mouseMove(slider, QPoint(200, 250));
        // Both points lie below the travel, so the value is clamped to the same end twice and the
        // two commands are equal.
        QTest::mouseMove(slider, QPoint(210, 260));
        QCOMPARE(target.commands.size(), 2);
        QCOMPARE(target.commands[0], target.commands[1]);
        if (disabledDuringDrag)
            slider->SendMessage(controls::SLM_SETDISABLED, 0, 1);
        QTest::mouseMove(slider, QPoint(-30, -40));
        // A disabled slider ignores the move although the drag has not been released yet.
        QCOMPARE(target.commands.size(), disabledDuringDrag ? 2 : 3);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(-30, -40));
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        if (disabledDuringDrag)
            slider->SendMessage(controls::SLM_SETDISABLED, 0, 0);
        // The slider is enabled again first, so the silence shows that the drag is over and not
        // merely that the slider is disabled.
        QTest::mouseMove(slider, PointAt(slider, true, Where::OnThumb));
        QCOMPARE(target.commands.size(), disabledDuringDrag ? 2 : 3);
    }

    void doubleClick_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<Where>("where");
        QTest::addColumn<QList<uint32_t>>("wParams");
        QTest::addColumn<int>("pixel");
        // Fader at 72 (thumb pixel 58): the first click pages, the double
        // click pages again and leaves the thumb one pixel further.
        QTest::newRow("vertical, above the thumb")
            << kFader << 72 << Where::Before << Words({{3, 76}, {3, 80}}) << 52;
        // 72 pages to 68 and then to 64, which is 80 from the top: 80 * 117 / 145 is 64.6, cut to
        // 64, and the extra pixel makes 65.
        QTest::newRow("vertical, below the thumb")
            << kFader << 72 << Where::After << Words({{2, 68}, {2, 64}}) << 65;
        QTest::newRow("vertical, on the thumb")
            << kFader << 72 << Where::OnThumb << Words({}) << 58;
        // Horizontal: the double click centres at 100, thumb pixel 100 / (201 / travel) + 1.
        QTest::newRow("horizontal, right of the thumb")
            << kPan << 30 << Where::After << Words({{2, 34}, {2, 100}}) << 6;
        QTest::newRow("horizontal, on the thumb")
            << kPan << 100 << Where::OnThumb << Words({{3, 100}}) << 6;
        // 100 / (201 / 36) is 17.9, cut to 17, plus 1 gives pixel 18.
        QTest::newRow("horizontal over 36, left of the thumb")
            << kWidePan << 200 << Where::Before << Words({{3, 196}, {3, 100}}) << 18;
        // Fewer than 101 positions: the centre value is clamped to the end.
        QTest::newRow("horizontal 51 positions, on the thumb")
            << Setup{1, 51, 12, 9, -1} << 25 << Where::OnThumb << Words({{3, 50}}) << 12;
    }

    // Each page step or centring adds one entry to the list, so the order of the two clicks is
    // checked as well as the final position.
    void doubleClick()
    {
        QFETCH(Setup, setup);
        QFETCH(int, start);
        QFETCH(Where, where);
        QFETCH(QList<uint32_t>, wParams);
        QFETCH(int, pixel);
        CSlider* slider = Make(setup);
        slider->SetValue(start);
        const QPoint at = PointAt(slider, setup.Vertical(), where);
        QTest::mouseDClick(slider, Qt::LeftButton, {}, at);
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
        QTest::addColumn<int>("start"); // SetValue's argument
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QList<uint32_t>>("wParams");
        QTest::addColumn<int>("pixel");
        const QPoint onTravel(14, 60);
        QTest::newRow("already at the default")
            << kFader << false << 0 << 144 << 144 << onTravel << false << Words({{5, 144}}) << 0;
        // 100 is 44 from the top: 44 * 117 / 145 is 35.5, cut to pixel 35. The row above shows
        // that the command is sent even when the value does not change.
        QTest::newRow("restores the default")
            << kFader << false << 0 << 100 << 3 << onTravel << false << Words({{5, 100}}) << 35;
        QTest::newRow("anywhere in the window")
            << kFader << false << 0 << 144 << 0 << QPoint(1, 140) << false << Words({{5, 144}})
            << 0;
        // The default 144 is the highest position, distance 0 in offset mode, hence low word 1
        // with number 0.
        QTest::newRow("offset form")
            << kFader << true << 0 << 144 << -50 << onTravel << false << Words({{1, 0}}) << 0;
        // 73 positions on a 145-position fader: the default is clamped to the top.
        QTest::newRow("after 73 positions")
            << kFader << true << 73 << 144 << -40 << onTravel << false << Words({{1, 0}}) << 0;
        QTest::newRow("pan to the full side")
            << kPan << false << 0 << 0 << 150 << QPoint(30, 4) << false << Words({{5, 0}}) << 0;
        // Nothing is sent, and the thumb stays at pixel 116, the place of value 0.
        QTest::newRow("disabled") << kFader << false << 0 << 144 << 0 << onTravel << true
                                  << Words({}) << 116;
    }

    // The order of the setters matters: the default is stored while the slider still has its first
    // number of positions, and the later SetPositionCount can leave it out of range.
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
        // An enabled slider takes the focus on a right-click wherever in the window it falls; a
        // disabled one does not.
        QCOMPARE(slider->hasFocus(), !disabled);
    }

    // A wheel turn beside the thumb first sends a page step and then a drag from the new position,
    // so those rows expect two commands; on the thumb there is only the drag.
    void wheel_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<Where>("where");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QList<uint32_t>>("wParams");
        QTest::addColumn<int>("pixel");
        // Fader at 72, thumb pixel 58. A forward notch drags the thumb 13
        // pixels up, a backward notch drags it where it is.
        QTest::newRow("forward on the thumb")
            << kFader << 72 << Where::OnThumb << 120 << Words({{5, 88}}) << 45;
        QTest::newRow("backward on the thumb")
            << kFader << 72 << Where::OnThumb << -120 << Words({{5, 72}}) << 58;
        // The page step to 76 puts the thumb at pixel 54, and 13 up is 41. 41 * 145 / 117 is 50.8,
        // rounded up to 51 from the top, reported as 144 - 51 = 93.
        QTest::newRow("forward above the thumb")
            << kFader << 72 << Where::Before << 120 << Words({{3, 76}, {5, 93}}) << 41;
        // Paging to 68 puts the thumb at pixel 61. Dragging it where it stands gives 75.6, rounded
        // up to 76 from the top, which is 68 again.
        QTest::newRow("backward below the thumb")
            << kFader << 72 << Where::After << -120 << Words({{2, 68}, {5, 68}}) << 61;
        QTest::newRow("other delta keeps the pointer")
            << kFader << 72 << Where::OnThumb << 240 << Words({{5, 72}}) << 58;
        // A pan control follows the pointer's x.
        QTest::newRow("pan, right of the thumb")
            << kPan << 100 << Where::After << 120 << Words({{2, 104}, {5, 200}}) << 11;
        // Value 100 has its thumb at pixel 5, and a drag there reports 5 * 16.75 = 83.75, rounded
        // up to 84. A notch can thus change the value without moving the thumb.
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
        SendWheel(slider, PointAt(slider, setup.Vertical(), where), delta);
        QCOMPARE(target.WParams(), wParams);
        QCOMPARE(slider->ThumbPixel(), pixel);
        QVERIFY(slider->hasFocus());
        // The wheel's drag is complete within the one event and must not leave the mouse captured,
        // since no button release will follow.
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    // A disabled slider must not take the focus from a wheel turn either.
    void wheelWhileDisabled()
    {
        CSlider* slider = Make(kFader);
        slider->SendMessage(controls::SLM_SETDISABLED, 0, 1);
        SendWheel(slider, PointAt(slider, true, Where::OnThumb), 120);
        QVERIFY(target.commands.isEmpty());
        QVERIFY(!slider->hasFocus());
    }

    void cursor()
    {
        CSlider* slider = Make(kFader);
        QTest::mouseMove(slider, QPoint(2, 61));
        QCOMPARE(slider->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(slider, QPoint(14, 61));
        QVERIFY(controltest::IsHandCursor(slider->cursor()));
        // Moving off first brings the arrow back. Without this step the hand would still be set
        // when the slider is disabled, and the last check could not tell whether the disabled
        // slider had changed the cursor.
        QTest::mouseMove(slider, QPoint(1, 62));
        QCOMPARE(slider->cursor().shape(), Qt::ArrowCursor);
        // A disabled slider leaves the cursor as it is.
        slider->SendMessage(controls::SLM_SETDISABLED, 0, 1);
        QTest::mouseMove(slider, QPoint(14, 62));
        QCOMPARE(slider->cursor().shape(), Qt::ArrowCursor);
    }
};

// The macro supplies main() with a QApplication, which widgets need. The class is declared in a
// .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestSliderMouse)
#include "TestSliderMouse.moc"

// The drop-down selector and its list on the real widgets: geometry and
// pictures, opening, highlight tracking, choosing, dismissing, the disabled
// look and the private messages.
#include "ControlTestSupport.h"
#include "TestPictures.h"
#include "controls/CDropDownSelector.h"
#include "controls/ControlSupport.h"

#include <memory>

using controls::CDropDownList;
using controls::CDropDownSelector;
using controls::RectFromLtrb;
using controltest::CommandOf;
using controltest::Grab;
using controltest::HostWindow;
using controltest::RecordingTarget;
using controltest::Sent;
using controltest::ShowsPicture;
using namespace testpictures;

namespace {

// Create is given this id and each command the selector sends is expected to carry it back, next
// to the item's index and picture number.
constexpr int kId = 10000;
// The S/PDIF source selector's place; items 77 x 12, a drop button 11 x 11.
const QRect kRect = RectFromLtrb(4, 91, 96, 102);
// The selector counts positions from 1, so item k is kItems[k - 1]; the commands count from 0.
const QList<int> kItems{kItem1, kItem2, kItem3, kItem4};
// A point in the selector's own coordinates, over the item picture and left of the drop button,
// which starts at column 79. A press here has to open the list too.
const QPoint kOnSelector(40, 5);
constexpr int kItemHeight = 12;

// The conversion matters twice: QPainter cannot draw on an indexed image, and QImage's == is false
// for two images of different formats, whatever their pixels.
QImage Picture(int number)
{
    return controls::LoadBitmapResource(number).convertToFormat(QImage::Format_RGB32);
}

// The selector as it should look: margins (92 - 11 - 77) / 2 = 2 and
// (11 - 12) / 2 = 0, the drop button at 92 - 2 - 11.
QImage ExpectedSelector(int button, int item)
{
    QImage expected = Picture(kSelectorBackground);
    QPainter p(&expected);
    p.drawImage(QPoint(79, 0), Picture(button));
    // The item ends at 2 + 77 = 79, just where the button begins, so the order of drawing is free.
    // It is 12 rows high on an 11-row background, so its last row is cut off.
    p.drawImage(QPoint(2, 0), Picture(item));
    return expected;
}

// The size is the item's 77 columns plus a grey border of 2 on either side, and 4 x 12 + 4 = 52
// rows. The parameter counts from 1.
QImage ExpectedList(int highlighted)
{
    QImage expected(81, 52, QImage::Format_RGB32);
    expected.fill(qRgb(0xC0, 0xC0, 0xC0));
    QPainter p(&expected);
    for (int i = 0; i < kItems.size(); ++i)
        p.drawImage(QPoint(2, 2 + i * kItemHeight), Picture(kItems[i]));
    // A red frame just inside (3, 3 + i h) - (w + 2, 2 + (i + 1) h).
    const int i = highlighted - 1;
    // Right and bottom are exclusive here. For item 3 the frame is columns 3 to 78 and rows 27 to
    // 37, while the picture covers columns 2 to 78 and rows 26 to 37: one pixel in at the top
    // left, flush at the bottom right.
    const QRect frame = RectFromLtrb(3, 3 + i * kItemHeight, 79, 2 + (i + 1) * kItemHeight);
    const QColor red(0xFF, 0, 0);
    p.fillRect(QRect(frame.left(), frame.top(), frame.width(), 1), red);
    p.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), red);
    p.fillRect(QRect(frame.left(), frame.top(), 1, frame.height()), red);
    p.fillRect(QRect(frame.right(), frame.top(), 1, frame.height()), red);
    return expected;
}

// The middle of item k's picture in the list.
QPoint OnItem(int k)
{
    // Item 4 gives 2 + 36 + 6 = 44, which the list's own rule also maps to 4, since 3 x 12 is less
    // than 44 and 4 x 12 is not.
    return QPoint(40, 2 + (k - 1) * kItemHeight + kItemHeight / 2);
}

} // namespace

// Each test function, and each row of its data, runs between its own init and cleanup, so it
// starts with a fresh host window and an empty command record. The tests build a selector with
// Make, open its list with Open, and then compare the widget's state, its grabbed image and the
// recorded commands.
class TestDropDownSelector : public QObject
{
    Q_OBJECT

    std::unique_ptr<HostWindow> host;
    // One recorder serves all tests, which is why init has to empty it.
    RecordingTarget target;

    // Create makes the selector a child of the host, so the host's destruction deletes it and the
    // caller must not.
    CDropDownSelector* Make(const QList<int>& items = kItems)
    {
        auto* selector = new CDropDownSelector(kSelectorBackground, kDropButtonUp, kDropButtonDown,
                                               items, kRect);
        selector->Create(host.get(), target, kId);
        return selector;
    }

    // Sends a whole click, press and release, so the release must leave the list open. The result
    // is null if no list opened; callers check it before use.
    CDropDownList* Open(CDropDownSelector* selector)
    {
        QTest::mouseClick(selector, Qt::LeftButton, {}, kOnSelector);
        return selector->List();
    }

private slots:
    void init()
    {
        // The window has to be active before the test body runs, because several tests ask for
        // keyboard focus.
        host = std::make_unique<HostWindow>();
        QVERIFY(host->ShowActive());
        target.commands.clear();
    }

    // Takes the selector made by the test down with its parent window.
    void cleanup() { host.reset(); }

    void selectorWindow()
    {
        CDropDownSelector* selector = Make();
        QCOMPARE(selector->windowTitle(), QString());
        QCOMPARE(selector->parentWidget(), host.get());
        QCOMPARE(selector->geometry(), kRect);
        QVERIFY(selector->isVisible());
        QCOMPARE(selector->MarginX(), 2);
        // (11 - 12) / 2 is 0 because integer division cuts towards zero; rounding down would shift
        // the picture up by one row.
        QCOMPARE(selector->MarginY(), 0);
        QCOMPARE(selector->Current(), 1);
        QVERIFY(Grab(selector) == ExpectedSelector(kDropButtonUp, kItem1));
    }

    void pressOpensTheListBelow()
    {
        CDropDownSelector* selector = Make();
        // A choice other than the first shows that the list opens with the current item
        // highlighted, not simply with item 1.
        selector->SelectByValue(kItem3);
        CDropDownList* list = Open(selector);
        QVERIFY(list != nullptr);
        QVERIFY(list->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), list);
        QCOMPARE(list->windowTitle(), QStringLiteral("Color"));
        // One pixel below the selector, item width + 4 by 4 items + 4.
        QCOMPARE(list->geometry(), QRect(host->mapToGlobal(QPoint(4, 103)), QSize(81, 52)));
        QCOMPARE(list->Highlighted(), 3);
        QVERIFY(selector->IsPressed());
        // Asks the host for its focus child instead of calling hasFocus on the selector, so the
        // answer does not depend on which window is active while the popup is up.
        QCOMPARE(host->focusWidget(), selector);
        QVERIFY(Grab(selector) == ExpectedSelector(kDropButtonDown, kItem3));
        QVERIFY(Grab(list) == ExpectedList(3));
        QVERIFY(target.commands.isEmpty());
        // The point lies outside the 81 x 52 list, so the click dismisses it and no popup is left
        // for the next test.
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(200, 200));
    }

    void highlightFollowsThePointer_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("highlighted");
        // The first k with k x 12 >= y.
        QTest::newRow("top") << QPoint(40, 1) << 1;
        // The pictures start at row 2 but the rule counts from row 0. So row 13, still the last
        // row of item 1's picture, already highlights item 2.
        QTest::newRow("y 12") << QPoint(40, 12) << 1;
        QTest::newRow("y 13") << QPoint(40, 13) << 2;
        QTest::newRow("y 36") << QPoint(40, 36) << 3;
        QTest::newRow("y 37") << QPoint(40, 37) << 4;
        QTest::newRow("y 48") << QPoint(40, 48) << 4;
        // 4 x 12 = 48 is less than 50, so no item matches although the point is inside the 52-row
        // window. The highlight stays on 2, the item selected before opening.
        QTest::newRow("below the last item: unchanged") << QPoint(40, 50) << 2;
        // Row 40 alone would give item 4; column 120 is beyond the list's 81 columns.
        QTest::newRow("outside the list: unchanged") << QPoint(120, 40) << 2;
    }

    void highlightFollowsThePointer()
    {
        QFETCH(QPoint, at);
        QFETCH(int, highlighted);
        CDropDownSelector* selector = Make();
        selector->SelectByValue(kItem2);
        CDropDownList* list = Open(selector);
        QVERIFY(list != nullptr);
        QTest::mouseMove(list, at);
        QCOMPARE(list->Highlighted(), highlighted);
        QVERIFY(Grab(list) == ExpectedList(highlighted));
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(200, 200));
    }

    void choosing_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("k");
        QTest::newRow("the second item") << 1 << 2;
        QTest::newRow("the last item") << 1 << 4;
        // Choosing what is already chosen still closes the list and sends its command.
        QTest::newRow("the current item again") << 3 << 3;
    }

    void choosing()
    {
        QFETCH(int, current);
        QFETCH(int, k);
        CDropDownSelector* selector = Make();
        selector->SelectByValue(kItems[current - 1]);
        // The list is deleted after the choice, so a guarded pointer is needed to ask about it
        // later.
        QPointer<CDropDownList> list = Open(selector);
        QVERIFY(list != nullptr);
        // Worked out before the press, since afterwards there is no list left to map from.
        const QPoint onItem = host->mapFromGlobal(list->mapToGlobal(OnItem(k)));
        QTest::mouseMove(list, OnItem(k));
        QTest::mousePress(list, Qt::LeftButton, {}, OnItem(k));
        // The press alone chooses. Item 4 sends index 3 in the low word and picture number 61016
        // in the high word.
        QCOMPARE(target.commands,
                 QList<Sent>{CommandOf(static_cast<uint16_t>(k - 1),
                                       static_cast<uint16_t>(kItems[k - 1]), kId)});
        QCOMPARE(selector->Current(), k);
        QVERIFY(!selector->IsPressed());
        QCOMPARE(selector->List(), nullptr);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        // The list is deleted through a posted event, which this delivers at once instead of
        // waiting for an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(list.isNull());
        QVERIFY(selector->hasFocus());
        // The button comes up over the host, where the list used to be. That release must not send
        // a second command, as the count at the end checks.
        QTest::mouseRelease(host.get(), Qt::LeftButton, {}, onItem);
        QVERIFY(Grab(selector) == ExpectedSelector(kDropButtonUp, kItems[k - 1]));
        QCOMPARE(target.commands.size(), 1);
    }

    void dismissing_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("the selector itself") << "selector";
        QTest::newRow("elsewhere on the page") << "page";
        // The point (1, 30) is inside the list's window but left of the pictures, which begin at
        // column 2.
        QTest::newRow("the list's border") << "border";
    }

    void dismissing()
    {
        QFETCH(QString, where);
        CDropDownSelector* selector = Make();
        selector->SelectByValue(kItem2);
        QPointer<CDropDownList> list = Open(selector);
        QVERIFY(list != nullptr);
        // Moves the highlight away from item 2 first, so that a dismissal which took over the
        // highlighted item would be noticed.
        QTest::mouseMove(list, OnItem(4));
        if (where == "selector")
            QTest::mouseClick(selector, Qt::LeftButton, {}, kOnSelector);
        else if (where == "page")
            QTest::mouseClick(host.get(), Qt::LeftButton, {}, QPoint(300, 250));
        else
            QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(1, 30));
        QVERIFY(target.commands.isEmpty());
        // For a click on the selector itself this also shows that the same click does not open the
        // list again.
        QCOMPARE(selector->List(), nullptr);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(list.isNull());
        QVERIFY(!selector->IsPressed());
        QCOMPARE(selector->Current(), 2);
        QVERIFY(Grab(selector) == ExpectedSelector(kDropButtonUp, kItem2));
    }

    void listLosingTheFocus()
    {
        CDropDownSelector* selector = Make();
        CDropDownList* list = Open(selector);
        QVERIFY(list != nullptr);
        // Closes the popup without a click, so the selector has to notice by itself that its list
        // is gone.
        list->close();
        QVERIFY(!selector->IsPressed());
        QVERIFY(Grab(selector) == ExpectedSelector(kDropButtonUp, kItem1));
        QVERIFY(target.commands.isEmpty());
        // The next press opens a fresh list.
        CDropDownList* again = Open(selector);
        // A different address shows that the closed list was not reused.
        QVERIFY(again != nullptr && again != list);
        QVERIFY(again->isVisible());
        QTest::mouseClick(again, Qt::LeftButton, {}, QPoint(200, 200));
    }

    void selectByValue_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("current");
        QTest::newRow("an item") << int(kItem3) << 3;
        QTest::newRow("listed twice: the last") << int(kItem2) << 4;
        QTest::newRow("not an item: unchanged") << 12345 << 1;
    }

    void selectByValue()
    {
        QFETCH(int, number);
        QFETCH(int, current);
        // kItem2 stands at positions 2 and 4; a lookup that stopped at the first match would give
        // 2.
        CDropDownSelector* selector = Make({kItem1, kItem2, kItem3, kItem2});
        selector->SelectByValue(number);
        QCOMPARE(selector->Current(), current);
        QVERIFY(Grab(selector) == ExpectedSelector(kDropButtonUp, QList<int>{kItem1, kItem2, kItem3,
                                                                             kItem2}[current - 1]));
        // Selecting from code reports nothing; commands come from the user's choice.
        QVERIFY(target.commands.isEmpty());
    }

    void disabled()
    {
        CDropDownSelector* selector = Make();
        // The first argument is the picture to show instead of the item, the second switches the
        // disabled state on with 1 and off with 0.
        selector->SendMessage(controls::SDM_SETDISABLED, kSelectorDisabled, 1);
        QVERIFY(selector->IsDisabled());
        QVERIFY(Grab(selector) == ExpectedSelector(kDropButtonUp, kSelectorDisabled));
        QTest::mouseMove(selector, kOnSelector);
        QCOMPARE(selector->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(selector, Qt::LeftButton, {}, kOnSelector);
        QCOMPARE(selector->List(), nullptr);
        QVERIFY(!selector->IsPressed());
        // The picture stored first stays; enabling forgets it.
        selector->SendMessage(controls::SDM_SETDISABLED, kItem4, 1);
        QVERIFY(Grab(selector) == ExpectedSelector(kDropButtonUp, kSelectorDisabled));
        selector->SendMessage(controls::SDM_SETDISABLED, 0, 0);
        QVERIFY(Grab(selector) == ExpectedSelector(kDropButtonUp, kItem1));
        // One pixel beside the earlier move, so that the pointer really changes place and the
        // selector gets a chance to set its cursor.
        QTest::mouseMove(selector, kOnSelector + QPoint(1, 0));
        QVERIFY(controltest::IsHandCursor(selector->cursor()));
        selector->SendMessage(controls::SDM_SETDISABLED, kItem4, 1);
        QVERIFY(Grab(selector) == ExpectedSelector(kDropButtonUp, kItem4));
        QVERIFY(target.commands.isEmpty());
    }

    void itemChosenMessage_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("commands");
        QTest::addColumn<int>("current");
        QTest::newRow("item 3") << 3 << 1 << 3;
        QTest::newRow("no such item") << 7 << 0 << 1;
        // Positions start at 1, so 0 is out of range just as 7 is with four items; neither changes
        // the selection or sends a command.
        QTest::newRow("item 0") << 0 << 0 << 1;
    }

    void itemChosenMessage()
    {
        QFETCH(int, k);
        QFETCH(int, commands);
        QFETCH(int, current);
        CDropDownSelector* selector = Make();
        selector->SendMessage(controls::SDM_ITEMCHOSEN, 0, k);
        QCOMPARE(target.commands.size(), commands);
        // front() may not be called on an empty list, so the rows that expect no command skip this
        // check.
        if (commands == 1)
            QCOMPARE(target.commands.front(), CommandOf(2, kItem3, kId));
        QCOMPARE(selector->Current(), current);
    }
};

// The generated moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestDropDownSelector)
#include "TestDropDownSelector.moc"

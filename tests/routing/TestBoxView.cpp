/*
 * Tests BoxView::PlaceBox, which takes a kind, a number, a row and a new-box flag and works out
 * the box's rectangle and its jacks. The tests place one box on a fresh BoxView and then read its
 * public fields, so they share no state. The expected rectangles follow from the row: the top is
 * at 68 * row - 12.
 */
#include "routing/BoxView.h"

#include <QTest>
#include <climits>

using routing::BoxView;

class TestBoxView : public QObject
{
    Q_OBJECT

private slots:
    void placingFixesTheNumberOfSomeKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("newBox");
        // The box is placed with number 3 and the flag at 1. Kind 1 keeps both, kinds 3 and 4 turn
        // both to 0, and kind 6 gets number 4 but keeps the flag.
        QTest::newRow("Veyra A keeps its number") << 1 << 3 << 1;
        QTest::newRow("Corral Master") << 3 << 0 << 0;
        QTest::newRow("Plinth Synth") << 4 << 0 << 0;
        QTest::newRow("Tessel Input") << 6 << 4 << 1;
    }
    void placingFixesTheNumberOfSomeKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, number);
        QFETCH(int, newBox);
        BoxView box;
        box.PlaceBox(kind, 3, 2, 1);
        QCOMPARE(box.boxNumber, number);
        QCOMPARE(box.newBox, newBox);
        QCOMPARE(box.boxRow, 2);
    }

    void jacksOfAFourJackBoxInRowTwo()
    {
        BoxView box;
        box.PlaceBox(1, 1, 2, 1);
        const int y0 = 68 * 2 - 12;
        QCOMPARE(box.rect, (geometry::Rect{418, y0, 610, y0 + 68}));
        QCOMPARE(box.jacks.audio[0], (geometry::Rect{431, y0 + 39, 452, y0 + 60}));
        QCOMPARE(box.jacks.audio[3], (geometry::Rect{521, y0 + 39, 542, y0 + 60}));
        QCOMPARE(box.jacks.midi, (geometry::Rect{566, y0 + 38, 591, y0 + 63}));
        // The centre drops the half: (431 + 452) / 2 gives 441, and (39 + 60) / 2 gives 49.
        QCOMPARE(box.jacks.audio[0].Centre(), (geometry::Point{441, y0 + 49}));
    }

    void jacksAKindLacksAreNeverHit()
    {
        BoxView box;
        box.PlaceBox(3, 0, 1, 0);
        QCOMPARE(box.jacks.audio[1], (geometry::Rect{473, 95, 488, 110}));
        QVERIFY(box.jacks.audio[2].IsEmpty());
        QVERIFY(box.jacks.midi.IsEmpty());
        // The missing jack is empty, yet its left side still moved with the box to 418.
        QCOMPARE(box.jacks.midi.left, 418);
    }

    void hostileRowsAndKindsStayInRange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        // Multiplying either extreme row by 68 would overflow an int, so PlaceBox has to bring the
        // row into range before it works out the top.
        QTest::newRow("huge row") << 1 << INT_MAX;
        QTest::newRow("lowest row") << 1 << INT_MIN;
        QTest::newRow("unknown kind") << 42 << 3;
        QTest::newRow("negative kind") << -1 << -1;
    }
    void hostileRowsAndKindsStayInRange()
    {
        QFETCH(int, kind);
        QFETCH(int, row);
        BoxView box;
        box.PlaceBox(kind, 1, row, 0);
        QCOMPARE(box.kind, kind);
        // However far the row, the box keeps its size and its jacks lie in it.
        QCOMPARE(box.rect.Height(), geometry::kBoxHeight);
        for (const geometry::Rect& jack : box.jacks.audio)
            QVERIFY(jack.IsEmpty() || (jack.top >= box.rect.top && jack.bottom <= box.rect.bottom));
        if (!geometry::FindBoxKind(kind))
            QVERIFY(box.jacks.audio[0].IsEmpty());
    }

    void rowZeroIsNotShown()
    {
        BoxView box;
        box.PlaceBox(0, 0, 0, 0);
        QVERIFY(box.rect.IsEmpty());
        QVERIFY(!box.IsPlaced());
    }
};

QTEST_GUILESS_MAIN(TestBoxView)
#include "TestBoxView.moc"

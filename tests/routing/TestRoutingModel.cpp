/*
 * Runs a RoutingModel against a recording card and a fake shell, with no real device involved.
 * Tests set up routes or boxes, trigger the model, then compare the card calls it made, as text
 * with arguments and result, along with the shell requests and the model's own fields. Many checks
 * depend on call order, so a reordered send can fail a test even when the final routing is the
 * same.
 */
#include "platform/PanelShell.h"
#include "routing/RoutingModel.h"
#include "tests/support/FakeShell.h"
#include "tests/support/RecordingCard.h"

#include <QRegularExpression>
#include <QTest>
#include <memory>

using routing::RoutingModel;
using namespace routing;

// Qt Test runs the private slots as tests, except init and the _data tables; the helpers sit above
// that section so they are not run.
class TestRoutingModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::RecordingCard> card;
    testsupport::FakeShell shell;
    card::CardContext cards;
    // Declared last, so it is destroyed first, while the card and shell it was built with still
    // exist.
    std::unique_ptr<RoutingModel> model;

    RouteRows& Rows() { return model->routeTable[0]; }
    void Place(int slot, int kind, int number, int row)
    {
        // Slots count from 1 here but the array from 0, so slot must be at least 1. Placing
        // directly bypasses AddBox and lets a test pick the number and row itself.
        model->boxSlots[0][static_cast<std::size_t>(slot - 1)].PlaceBox(kind, number, row, 0);
    }
    // Clearing first means the returned list holds only what ApplyRouting sent, not calls from
    // setup.
    QStringList ApplyCalls(int mute)
    {
        card->Clear();
        model->ApplyRouting(mute);
        return card->Calls();
    }

private slots:
    // Runs before each test and each data row, so no routes, boxes or recorded calls carry over.
    void init()
    {
        card = std::make_unique<testsupport::RecordingCard>(1);
        shell = {};
        cards = {};
        cards.cardCount = 1;
        model = std::make_unique<RoutingModel>(card->Api(), cards, shell);
        model->CreateBoxViews();
    }

    void sourceConversions_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("library");
        QTest::newRow("no source") << 0 << 8;
        QTest::newRow("mixer") << 33 << 1;
        QTest::newRow("spdif in") << 34 << 2;
        QTest::newRow("input 1/2") << 35 << 4;
        QTest::newRow("input 7/8") << 38 << 7;
        // Wave sources and unknown ones all become 0, so the library value alone cannot tell which
        // source was meant.
        QTest::newRow("wave 1/2") << 39 << 0;
        QTest::newRow("wave spdif") << 43 << 0;
        QTest::newRow("unknown") << 99 << 0;
    }
    void sourceConversions()
    {
        QFETCH(int, source);
        QFETCH(int, library);
        QCOMPARE(SourceToLibrary(source), library);
    }

    void readBackConversions()
    {
        // A wave value names each output's own playback; 3 and 8 have no source.
        QCOMPARE(LibraryToSource(1, 0), 39);
        // The first argument is the output, which settles the ambiguous 0: output 5 gives 38 + 5 =
        // 43.
        QCOMPARE(LibraryToSource(5, 0), 43);
        QCOMPARE(LibraryToSource(2, 1), 33);
        QCOMPARE(LibraryToSource(3, 4), 35);
        QCOMPARE(LibraryToSource(4, 7), 38);
        QCOMPARE(LibraryToSource(1, 3), 0);
        QCOMPARE(LibraryToSource(1, 8), 0);
    }

    void applyRoutingOfAnEmptyCardInOrder()
    {
        const QStringList calls = ApplyCalls(1);
        QStringList expected{
            "_GetMuteState 655363 -> 1", "_SetMute 655363 1 -> 1",    "_WFSetSpdifOutSrc 1 -> 1",
            "_WFSetOutPort12Src 1 -> 1", "_WFSetOutPort34Src 0 -> 1", "_WFSetOutPort56Src 0 -> 1",
            "_WFSetOutPort78Src 0 -> 1",
        };
        // Boxes 1 to 5 are switched off even though none is placed: four channel pairs and two
        // MIDI calls each, 30 calls in all.
        for (int b = 1; b <= 5; ++b) {
            for (int p = 1; p <= 4; ++p)
                expected << QStringLiteral("_WFSetBoxCh %1 %2 0 -> 1").arg(b).arg(p);
            expected << QStringLiteral("_WFSetBoxMidiCh %1 1 0 -> 1").arg(b)
                     << QStringLiteral("_WFSetBoxMidiCh %1 0 0 -> 1").arg(b);
        }
        // The clock is set after the box clearing, and the mute comes last so the master stays
        // muted while the routing changes.
        expected << "_SetSysClock 1 -> 1"
                 << "_WFSetBoxMidiCh 1 0 0 -> 1"
                 << "_SetMute 655363 1 -> 1";
        QCOMPARE(calls, expected);
        QVERIFY(shell.redraws > 0);
    }

    // The mute state is still read when muting is off. The filter does not catch that read,
    // because _GetMuteState does not contain _SetMute.
    void applyWithoutMutingTouchesNoMute()
    {
        const QStringList calls = ApplyCalls(0);
        QCOMPARE(calls.filter("_SetMute").size(), 0);
        QCOMPARE(calls.first(), QStringLiteral("_GetMuteState 655363 -> 1"));
    }

    void masterMuteIsRestoredToWhatItWas()
    {
        // A freshly powered card has every mute on; the master was opened since.
        card->Api().SetMute(kMasterMute, 0);
        const QStringList calls = ApplyCalls(1);
        QCOMPARE(calls.at(1), QStringLiteral("_SetMute 655363 1 -> 1"));
        QCOMPARE(calls.last(), QStringLiteral("_SetMute 655363 0 -> 1"));
    }

    void outputThreeFourIsNotSentWhileItFeedsAMaster()
    {
        Place(1, boxkind::CorralMaster, 0, 1);
        Rows()[Inpu1] = LinkCode(1);
        Rows()[Outpu2B] = LinkCode(1);
        const QStringList calls = ApplyCalls(1);
        QCOMPARE(calls.filter("_WFSetOutPort34Src").size(), 0);
        // The master on Input 1/2 takes the S/PDIF clock.
        const QStringList tail =
            calls.filter(QRegularExpression("_SetSysClock|_iClockSource|WFSetSPDIF|_WFSetDARear"));
        // The clock first goes to 1 and only then to 2 for the master. The pattern is
        // case-sensitive, so WFSetSPDIF does not pick up _WFSetSpdifOutSrc.
        QCOMPARE(tail,
                 (QStringList{"_SetSysClock 1 -> 1", "_SetSysClock 2 -> 1", "_iClockSource -> 2",
                              "WFSetSPDIF 1 -> 1", "_WFSetDARear 1 -> 1"}));
    }

    // Links name slots, but the card is sent box numbers: slot 1 holds box 2, so LinkCode(1) on
    // Inpu1 becomes _WFSetBoxCh 2 1 1.
    void linkedBoxesAreSwitchedOnByNumber()
    {
        Place(1, boxkind::VeyraA, 2, 1);
        Place(2, boxkind::PlinthSynth, 0, 2);
        Rows()[Inpu1] = LinkCode(1);
        Rows()[Inpu3] = LinkCode(1);
        Rows()[SpdifIn] = LinkCode(2);
        Rows()[Midi2] = LinkCode(1);
        const QStringList calls = ApplyCalls(1);
        // Box 2 keeps pairs 1 and 3; only the synth's S/PDIF link is box number 0.
        QVERIFY(!calls.contains("_WFSetBoxCh 2 1 0 -> 1"));
        QVERIFY(!calls.contains("_WFSetBoxCh 2 3 0 -> 1"));
        QVERIFY(calls.contains("_WFSetBoxCh 2 2 0 -> 1"));
        QVERIFY(!calls.contains("_WFSetBoxMidiCh 2 0 0 -> 1"));
        const int clock = calls.indexOf("_SetSysClock 1 -> 1");
        // Switching on follows the first clock call directly, with the S/PDIF link ahead of the
        // numbered box's pairs.
        QCOMPARE(calls.mid(clock + 1, 4),
                 (QStringList{"_WFSetBoxCh 0 1 1 -> 1", "_WFSetBoxCh 2 1 1 -> 1",
                              "_WFSetBoxCh 2 3 1 -> 1", "_WFSetBoxMidiCh 2 0 1 -> 1"}));
        // The synth on S/PDIF In asks for the external clock.
        QVERIFY(calls.contains("_SetSysClock 2 -> 1"));
    }

    void linkCodesOutsideTheSlotsSendBoxNumberZero_data()
    {
        QTest::addColumn<int>("link");
        QTest::newRow("144 is no link") << 144;
        QTest::newRow("beyond the nine slots") << 154;
        QTest::newRow("huge") << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int. Taking 144 from this
        // value would overflow, so a range check has to come before such arithmetic.
        QTest::newRow("negative") << -2147483647 - 1;
    }
    void linkCodesOutsideTheSlotsSendBoxNumberZero()
    {
        QFETCH(int, link);
        Rows()[Inpu2] = link;
        Rows()[Midi1] = link;
        Rows()[SpdifIn] = link;
        const QStringList calls = ApplyCalls(1);
        // On Inpu2, 144 sends nothing, yet the same 144 on SpdifIn and Midi1 still sends box
        // number 0, as the checks below expect for every row.
        if (link == 144)
            QVERIFY(!calls.contains("_WFSetBoxCh 0 2 1 -> 1"));
        else
            QVERIFY(calls.contains("_WFSetBoxCh 0 2 1 -> 1"));
        QVERIFY(calls.contains("_WFSetBoxCh 0 1 1 -> 1"));
        QVERIFY(calls.contains("_WFSetBoxMidiCh 0 1 0 -> 1"));
        QCOMPARE(model->SlotOfLink(0, link), nullptr);
    }

    void mapperPortSendsTwiceItsNumber()
    {
        card->Clear();
        model->SetMapperPort(4);
        QCOMPARE(card->Calls(), QStringList{"_WFRouter 8 -> 1"});
        QCOMPARE(model->mapperPort, 4);
        // The card gets the doubled number, 8, while the shell request and the stored port keep 4.
        QVERIFY(shell.requests.contains("CheckMapper 4"));
    }

    void addingTwoBoxesNumbersThemAndChoosesMidi()
    {
        QVERIFY(model->AddBox(boxkind::UniversalBox, 0, 0, 1));
        QVERIFY(model->AddBox(boxkind::VeyraA, 0, 0, 1));
        const auto& placed = model->boxSlots[0];
        QCOMPARE(placed[0].boxRow, 1);
        QCOMPARE(placed[0].boxNumber, 1);
        QCOMPARE(placed[1].boxRow, 2);
        QCOMPARE(placed[1].boxNumber, 2);
        QCOMPARE(model->boxCount[0], 2);
        // Midi1 ends up on the second box's slot. A master added second leaves the link on the
        // first box instead, as the next test shows.
        QCOMPARE(Rows()[Midi1], LinkCode(2));
    }

    void aMasterTakesNumberZeroAndSendsNothing()
    {
        model->AddBox(boxkind::VeyraA, 0, 0, 1);
        card->Clear();
        model->AddBox(boxkind::CorralMaster, 0, 0, 1);
        QCOMPARE(model->boxSlots[0][1].boxNumber, 0);
        // A master still uses up a row, although it takes no box number.
        QCOMPARE(model->boxSlots[0][1].boxRow, 2);
        QVERIFY(card->Calls().isEmpty());
        QCOMPARE(Rows()[Midi1], LinkCode(1));
    }

    void theFourthBoxGreysAddInputsAndRowSevenIsRefused()
    {
        for (int i = 0; i < 4; ++i)
            model->AddBox(boxkind::VeyraA, 0, 0, 1);
        // An exact count of one also catches the request being repeated on later adds up to the
        // fourth.
        QCOMPARE(shell.requests.count("AddInputs 0"), 1);
        for (int i = 0; i < 2; ++i)
            model->AddBox(boxkind::VeyraA, 0, 0, 1);
        QCOMPARE(model->boxCount[0], 6);
        QVERIFY(!model->AddBox(boxkind::VeyraA, 0, 0, 1));
        QCOMPARE(model->boxCount[0], 6);
    }

    void aBoxShowsOnlyWhileItsCardsBoxesAreOnView()
    {
        // The count is raised before the views are created again, since init made them for one
        // card.
        cards.cardCount = 2;
        model->CreateBoxViews();
        model->ShowBoxesOfCard(0);
        model->AddBox(boxkind::VeyraA, 0, 0, 1);
        QVERIFY(model->boxSlots[0][0].shown);
        // Off the Wirefield page the boxes are hidden; one added there stays so.
        model->HideBoxesOfCard(0);
        model->AddBox(boxkind::UniversalBox, 0, 0, 1);
        QVERIFY(!model->boxSlots[0][1].shown);
        model->ShowBoxesOfCard(0);
        QVERIFY(model->boxSlots[0][0].shown && model->boxSlots[0][1].shown);
        // While another card's boxes are on view, neither do this card's.
        model->ShowBoxesOfCard(1);
        model->AddBox(boxkind::OrmandStation, 0, 0, 1);
        QVERIFY(!model->boxSlots[0][2].shown);
    }

    void removingARowClosesTheGap()
    {
        model->AddBox(boxkind::VeyraA, 0, 0, 1);
        model->AddBox(boxkind::OrmandStation, 0, 0, 1);
        shell.requests.clear();
        model->RemoveBox(1);
        QCOMPARE(model->boxCount[0], 1);
        QCOMPARE(model->boxSlots[0][0].kind, 0);
        // The remaining box moves from row 2 to row 1 but stays in its slot, so link codes that
        // name the slot still fit.
        QCOMPARE(model->boxSlots[0][1].boxRow, 1);
        QVERIFY(!shell.requests.contains("AddInputs 1"));
    }

    void removingARowWithoutABoxChangesNothing()
    {
        model->AddBox(boxkind::VeyraA, 0, 0, 1);
        shell.requests.clear();
        card->Clear();
        model->RemoveBox(2);
        // Rows start at 1, so 0 must match nothing, just like the empty row 2.
        model->RemoveBox(0);
        QCOMPARE(model->boxCount[0], 1);
        QCOMPARE(model->boxSlots[0][0].boxRow, 1);
        QVERIFY(shell.requests.isEmpty());
        QVERIFY(card->Calls().isEmpty());
    }
};

// Supplies a main without a GUI application, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRoutingModel)
#include "TestRoutingModel.moc"

/*
 * Drives a RouteEditor and its RoutingModel against a recording card, then compares the route
 * rows, the logged card calls and the shell requests with expected values. Build makes a fresh
 * fixture before each test and each data row, so no links carry over. The table-driven rules test
 * sets the rows from text, plays one gesture and sorts what was sent with Sent; the later tests
 * check exact calls, polling, resending, pruning and the ADAT buttons. A file at busyPath stands
 * for another program holding the drivers and makes the card refuse clock changes.
 */
#include "routing/RouteEditor.h"
#include "routing/RoutingModel.h"
#include "tests/routing/RowsFrom.h"
#include "tests/support/FakeShell.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTest>
#include <memory>

using namespace routing;
using testsupport::RowsFrom;

namespace {

// Slots of the fixture card: 1 Veyra A (number 1), 2 Corral Master,
// 3 Plinth Synth, 4 Ormand Station (number 2).
constexpr int kVeyra = 145;
// A link code is 144 plus the slot counted from 1, so slot 2 gives 146. The data rows below write
// these codes as digits, so moving a box to another slot means changing both places.
constexpr int kMaster = 146;
constexpr int kSynth = 147;
constexpr int kOrmand = 148;

} // namespace

// Members are destroyed in reverse order of declaration, so the editor goes before the model it
// was built on, and both go before the shell and the card.
class TestRouteEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::RecordingCard> card;
    testsupport::FakeShell shell;
    card::CardContext cards;
    std::unique_ptr<RoutingModel> model;
    std::unique_ptr<RouteEditor> editor;
    QString busyPath;

    void Build()
    {
        busyPath = testsupport::SandboxRoot() + "/drivers-busy";
        // A failed check leaves its test function at once, so the file is removed here, ahead of
        // the next test, and not at the end of the test that made it. A leftover file would turn
        // the next gestures into refusals.
        QFile::remove(busyPath);
        card = std::make_unique<testsupport::RecordingCard>(1, busyPath);
        shell = {};
        cards = {};
        cards.cardCount = 1;
        model = std::make_unique<RoutingModel>(card->Api(), cards, shell);
        model->CreateBoxViews();
        auto& placed = model->boxSlots[0];
        // The second argument is the number the box shows, with 0 for a box that shows none, and
        // the third is its row, which equals the slot in this fixture.
        placed[0].PlaceBox(boxkind::VeyraA, 1, 1, 1);
        placed[1].PlaceBox(boxkind::CorralMaster, 0, 2, 0);
        placed[2].PlaceBox(boxkind::PlinthSynth, 0, 3, 0);
        placed[3].PlaceBox(boxkind::OrmandStation, 2, 4, 1);
        editor = std::make_unique<RouteEditor>(card->Api(), cards, *model, shell);
    }

    // What the gesture sent: "nothing", "sources" or "routing".
    QString Sent() const
    {
        const QStringList calls = card->Calls();
        // The mute call is looked for first, so a log holding both kinds of call counts as
        // routing. The filter matches substrings, so the logged return value plays no part.
        if (!calls.filter("_SetMute 655363 1").isEmpty())
            return "routing";
        // One setter is enough to look for: the sources go out as a block of five calls, so a new
        // source for S/PDIF Out also brings a call for Output 1/2.
        if (!calls.filter("_WFSetOutPort12Src").isEmpty())
            return "sources";
        // A log with nothing but clock probe calls also ends here, so this answer does not mean
        // that the log is empty.
        return "nothing";
    }

private slots:
    void init() { Build(); }

    void rules_data()
    {
        // Both row columns go through RowsFrom: "Inpu1=146 Outpu2B=146" sets those two rows and
        // leaves the rest at their defaults, and an empty text is the default routing. By default
        // Output 1/2 plays source 33 and Output 3/4 source 40, which is why some changes below end
        // in an empty text.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>(
            "gesture"); // drop-card J T | click-card J | drop-box S J T | click-box S J
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("sent");

        // Choosing sources.
        QTest::newRow("mixer onto Output 1/2") << "Outpu1=39"
                                               << "drop-card 33 18" << false << ""
                                               << "sources";
        QTest::newRow("mixer onto Output 3/4 is not allowed") << ""
                                                              << "drop-card 33 19" << false << ""
                                                              << "nothing";
        // A drag works from either end: here the output is dropped on the source, in the first
        // case the source on the output.
        QTest::newRow("Output 1/2 onto Input 3/4") << ""
                                                   << "drop-card 18 36" << false << "Outpu1=36"
                                                   << "sources";
        // Source 40 belongs to Output 3/4, so Output 1/2 refuses it here and Output 5/6 in the
        // next case, whichever end the drag starts from.
        QTest::newRow("Output 1/2 onto Wave Out 3/4") << ""
                                                      << "drop-card 18 40" << false << ""
                                                      << "nothing";
        QTest::newRow("Wave Out 3/4 onto Output 5/6") << ""
                                                      << "drop-card 40 20" << false << ""
                                                      << "nothing";
        QTest::newRow("S/PDIF source onto S/PDIF Out")
            << ""
            << "drop-card 34 17" << false << "SpdifOut=34"
            << "sources";
        // A click on a wave source needs no target because it goes to the output of the same pair:
        // 40 replaces 35 on Output 3/4, and in the next case 43 goes to S/PDIF Out.
        QTest::newRow("click Wave Out 3/4") << "Outpu2=35"
                                            << "click-card 40" << false << ""
                                            << "sources";
        QTest::newRow("click Wave S/PDIF Out") << "SpdifOut=33"
                                               << "click-card 43" << false << "SpdifOut=43"
                                               << "sources";
        QTest::newRow("click Output 1/2 does nothing") << ""
                                                       << "click-card 18" << false << ""
                                                       << "nothing";

        // Input ports onto box jacks.
        QTest::newRow("Input 1/2 onto a Veyra") << ""
                                                << "drop-card 50 145" << false << "Inpu1=145"
                                                << "routing";
        // The master takes two rows at once, Inpu1 for its Front and Outpu2B for its Rear. Later
        // cases rely on the two being set and cleared together.
        QTest::newRow("Input 1/2 onto the master")
            << ""
            << "drop-card 50 146" << false << "Inpu1=146 Outpu2B=146"
            << "routing";
        QTest::newRow("Input 1/2 again unlinks") << "Inpu1=145"
                                                 << "drop-card 50 145" << false << ""
                                                 << "routing";
        QTest::newRow("Input 1/2 onto a synth does nothing") << ""
                                                             << "drop-card 50 147" << false << ""
                                                             << "nothing";
        QTest::newRow("Input 5/6 drops the master from Input 1/2")
            << "Inpu1=146 Outpu2B=146"
            << "drop-card 52 148" << false << "Inpu3=148"
            << "routing";
        QTest::newRow("S/PDIF In onto the synth") << ""
                                                  << "drop-card 49 147" << false << "SpdifIn=147"
                                                  << "routing";
        // Both MIDI rows have to point to the same box. Linking MIDI 1 to 148 clears MIDI 2 while
        // that holds 145, but keeps it in the next case, where it already holds 148.
        QTest::newRow("MIDI 1 to B clears MIDI 2 on A")
            << "Midi1=145 Midi2=145"
            << "drop-card 69 148" << false << "Midi1=148"
            << "routing";
        QTest::newRow("MIDI 1 keeps MIDI 2 on the same box")
            << "Midi2=148"
            << "drop-card 69 148" << false << "Midi1=148 Midi2=148"
            << "routing";
        // The Rear is already linked here, so the drop takes the link away, and the Front's link
        // on Input 1/2 goes with it.
        QTest::newRow("Output 3/4 onto the master's Rear")
            << "Inpu1=146 Outpu2B=146"
            << "drop-card 19 146" << false << "Inpu1=0"
            << "routing";

        // Clicks on card ports.
        QTest::newRow("click Output 3/4 frees the master") << "Inpu1=146 Outpu2B=146"
                                                           << "click-card 19" << false << ""
                                                           << "routing";
        QTest::newRow("click Input 7/8 clears it") << "Inpu4=148"
                                                   << "click-card 53" << false << ""
                                                   << "routing";
        QTest::newRow("click MIDI 1 clears it") << "Midi1=148"
                                                << "click-card 69" << false << ""
                                                << "routing";

        // Box jacks onto card ports.
        QTest::newRow("master Front onto Input 1/2")
            << "SpdifIn=147"
            << "drop-box 2 113 50" << false << "Inpu1=146 Outpu2B=146"
            << "routing";
        // The middle number is the jack on the box, 113 for its first and 117 for MIDI. The synth
        // and the master exclude each other from both sides: this drop clears both master rows,
        // and the case above clears SpdifIn.
        QTest::newRow("synth onto S/PDIF In") << "Inpu1=146 Outpu2B=146"
                                              << "drop-box 3 113 49" << false << "SpdifIn=147"
                                              << "routing";
        QTest::newRow("Veyra jack 2 onto Input 3/4") << ""
                                                     << "drop-box 1 114 51" << false << "Inpu2=145"
                                                     << "routing";
        QTest::newRow("master Rear onto Input 3/4 does nothing")
            << ""
            << "drop-box 2 114 51" << false << ""
            << "nothing";
        QTest::newRow("Ormand MIDI onto MIDI 2") << "Midi1=145"
                                                 << "drop-box 4 117 70" << false << "Midi2=148"
                                                 << "routing";
        QTest::newRow("Veyra jack 1 onto S/PDIF In does nothing")
            << ""
            << "drop-box 1 113 49" << false << ""
            << "nothing";

        // Clicks on box jacks.
        QTest::newRow("click Veyra jack 3 links it") << ""
                                                     << "click-box 1 115" << false << "Inpu3=145"
                                                     << "routing";
        QTest::newRow("click Veyra jack 3 again unlinks") << "Inpu3=145"
                                                          << "click-box 1 115" << false << ""
                                                          << "routing";
        QTest::newRow("click a MIDI jack leaves MIDI 2")
            << "Midi2=148"
            << "click-box 4 117" << false << "Midi1=148 Midi2=148"
            << "routing";

        // Another program holds the drivers: the clock change is refused.
        QTest::newRow("refused probe leaves everything") << ""
                                                         << "drop-card 50 146" << true << ""
                                                         << "nothing";
        // The probe has to come before the old links are dropped. In the other order a refused
        // gesture would lose the master's rows although the card was sent nothing.
        QTest::newRow("refused probe before Input 3/4 keeps the master")
            << "Inpu1=146 Outpu2B=146"
            << "drop-card 51 146" << true << "Inpu1=146 Outpu2B=146"
            << "nothing";
        QTest::newRow("refused probe on the synth") << ""
                                                    << "drop-box 3 113 49" << true << ""
                                                    << "nothing";
    }
    void rules()
    {
        QFETCH(QString, before);
        QFETCH(QString, gesture);
        QFETCH(bool, busy);
        QFETCH(QString, after);
        QFETCH(QString, sent);
        model->routeTable[0] = RowsFrom(before);
        if (busy)
            testsupport::WriteFile(busyPath, "");
        // Clearing after the setup leaves the log to the gesture alone, which Sent relies on.
        card->Clear();
        const QStringList words = gesture.split(' ');
        // For "drop-box 2 113 50" arg(1) is slot 2, arg(2) the box jack 113 and arg(3) the card
        // port 50. A first word that matches none of the three tested below is played as a click
        // on a box jack.
        const auto arg = [&words](int i) { return words.at(i).toInt(); };
        if (words[0] == "drop-card")
            editor->DropFromCardJack(arg(1), arg(2));
        else if (words[0] == "click-card")
            editor->ClickCardJack(arg(1));
        else if (words[0] == "drop-box")
            editor->DropFromBoxJack(arg(1), arg(2), arg(3));
        else
            editor->ClickBoxJack(arg(1), arg(2));

        QCOMPARE(model->routeTable[0], RowsFrom(after));
        QCOMPARE(Sent(), sent);
        // A refusal shows exactly one message, while a gesture that does nothing because the jacks
        // do not fit shows none.
        QCOMPARE(shell.requests.filter("Message").size(), busy ? 1 : 0);
    }

    void theRefusalMessageNamesTheDrivers()
    {
        testsupport::WriteFile(busyPath, "");
        editor->DropFromCardJack(jack::SpdifInPort, kSynth);
        QCOMPARE(shell.requests.filter("Message").first(),
                 QStringLiteral(
                     "Message Wirefield: Some Application has opened the drivers.\nThis operation "
                     "requires the drivers to be closed before it can proceed.\nPlease Quit all "
                     "applications using the audio hardware."));
    }

    void aProbePutsTheClockBack()
    {
        card->Clear();
        // The card starts on clock source 1, so the probe sets 2, reads it back and sets 1 again.
        // Even a probe that succeeds must leave the clock as it was.
        QVERIFY(editor->ProbeClockSwitch(4));
        QCOMPARE(card->Calls(), (QStringList{"_iClockSource -> 1", "_SetSysClock 2 -> 1",
                                             "_iClockSource -> 2", "_SetSysClock 1 -> 1"}));
    }

    void sourcesOnlyAreSentWithoutMuting()
    {
        card->Clear();
        editor->DropFromCardJack(jack::Output12, jack::Input34Source);
        QCOMPARE(card->Calls(),
                 (QStringList{"_WFSetSpdifOutSrc 1 -> 1", "_WFSetOutPort12Src 5 -> 1",
                              "_WFSetOutPort34Src 0 -> 1", "_WFSetOutPort56Src 0 -> 1",
                              "_WFSetOutPort78Src 0 -> 1"}));
    }

    void midiLinksEndInOneCallForTheNewBox()
    {
        model->routeTable[0] = RowsFrom("Midi1=145 Midi2=145");
        card->Clear();
        editor->DropFromCardJack(jack::Midi1Port, kOrmand);
        // Only the last MIDI call is fixed. Calls for the old box 145 may come earlier, but none
        // may follow the one for the new box.
        const QStringList midi = card->CallsNamed({"_WFSetBoxMidiCh"});
        QCOMPARE(midi.last(), QStringLiteral("_WFSetBoxMidiCh 2 1 0 -> 1"));
    }

    void pollingTakesTheCardsSources()
    {
        // The card is on clock source 1 as well, so this poll finds no moved clock source, the
        // case of the next test.
        model->shownClockSource = 1;
        model->shownSampleRate = 48000;
        card->Api().WFSetOutPort56Src(3); // a value with no source code
        card->Api().WFSetOutPort12Src(4);
        // The two setter calls above were logged as well; without this, the last check would find
        // their _WFSetOutPort12Src.
        card->Clear();
        shell.redraws = 0;
        model->PollRouting();
        const RouteRows& rows = model->routeTable[0];
        // The card's value 4 comes back as code 35, and the 3 without a code gives 0 in Outpu3.
        QCOMPARE(rows[Outpu1], 35);
        QCOMPARE(rows[Outpu3], 0);
        QCOMPARE(rows[Outpu2], 40);
        QCOMPARE(rows[SpdifOut], 33);
        QVERIFY(shell.redraws > 0);
        // Polling copies from the card to the table and must not send the result back.
        QVERIFY(card->CallsNamed({"_WFSetOutPort12Src", "_SetMute"}).isEmpty());
    }

    void pollingPostsTheClockCommandWhenTheClockMoved()
    {
        // The card reports source 1, so a shown 2 counts as a change.
        model->shownClockSource = 2;
        model->PollRouting();
        QVERIFY(shell.requests.contains("Post 32787"));
    }

    void resetSendsEveryBoxOffAndOnAgain()
    {
        model->routeTable[0] = RowsFrom("Inpu2=148 Midi1=148");
        card->Clear();
        model->ResendBoxLinks();
        const QStringList calls = card->Calls();
        // The mute state read first, 1 here, is the value the last call writes back, so the resend
        // leaves the card muted or not as it found it.
        QCOMPARE(calls.first(), QStringLiteral("_GetMuteState 655363 -> 1"));
        QVERIFY(calls.contains("_WFSetBoxCh 2 2 1 -> 1"));
        QCOMPARE(calls.filter("_WFSetBoxMidiCh 2 1 1").size(), 2);
        QCOMPARE(calls.last(), QStringLiteral("_SetMute 655363 1 -> 1"));
    }

    void linksToEmptySlotsArePruned()
    {
        // With four boxes placed, 145 to 148 are the codes that reach a box. 150 is an empty slot,
        // 144 lies below the first slot and 999 far beyond the last, so Midi2=145 alone survives.
        model->routeTable[0] = RowsFrom("Inpu1=150 Midi2=145 SpdifIn=999 Outpu2B=144");
        model->PruneLinks();
        QCOMPARE(model->routeTable[0], RowsFrom("Midi2=145"));
    }

    void adatButtonsSetTheInputs()
    {
        cards.boxlessEdition = true;
        model->PressAdatButton(geometry::AdatButton::Adat);
        QCOMPARE(model->routeTable[0], RowsFrom("Inpu1=145 Inpu2=145 Inpu3=145 Inpu4=145"));
        QVERIFY(model->adatSelected);
        // A single press posts the command twice.
        QCOMPARE(shell.requests.filter("Post 32788").size(), 2);
        model->PressAdatButton(geometry::AdatButton::Spdif);
        // The text names SpdifIn alone, so this press must also clear the four inputs that the
        // ADAT press filled.
        QCOMPARE(model->routeTable[0], RowsFrom("SpdifIn=146"));
        QVERIFY(model->adatSpdif && !model->adatSelected);
    }
};

// Runs with a QCoreApplication, which is enough while no test here creates a widget; one that did
// would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestRouteEditor)
#include "TestRouteEditor.moc"

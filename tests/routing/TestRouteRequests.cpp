/*
 * Checks that typed link, unlink and source requests do to the card what mouse gestures on the
 * Wirefield page do. Panel builds the card, model, editor, requests and page together, so a test
 * can play a gesture on one panel, send the text request on a second and compare call logs and
 * rows. Further tests cover requests that change nothing, error texts, the names offered per card
 * kind, and the state as JSON and as lines. The panels share one busy file on disk, so it is
 * removed around each test and between two panels.
 */
#include "resources/Geometry.h"
#include "resources/StringTable.h"
#include "routing/RouteEditor.h"
#include "routing/RouteRequests.h"
#include "routing/RoutingModel.h"
#include "routing/RoutingPage.h"
#include "tests/routing/RowsFrom.h"
#include "tests/support/FakeShell.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QWidget>
#include <memory>

using namespace routing;
using testsupport::RowsFrom;

namespace {

// The card is given this path when it is built, and the tests create and remove the file there, so
// both sides must ask for the same one.
QString BusyPath()
{
    return testsupport::SandboxRoot() + "/drivers-busy";
}

// One card with its Wirefield page, wired as the main window wires them;
// the full edition's boxes are slot 1 Veyra A 1, slot 2 Veyra A 2, slot 3
// Corral Master and slot 4 Plinth Synth (links 145..148), in rows 1..4.
struct Panel
{
    // Members are built before this body runs, so the model, the editor and the requests are
    // handed cards while it still has its default values. The kind and its flags are filled in
    // here, before the page is made.
    explicit Panel(int cardKind, bool withBoxes = true)
        : card(1, BusyPath()), model(card.Api(), cards, shell),
          editor(card.Api(), cards, model, shell), requests(card.Api(), cards, model, shell)
    {
        cards.cardKind = cardKind;
        cards.cardCount = 1;
        // The flags come from the kind's traits, so cardKind has to be set before Traits is
        // called. Setting a flag by hand could describe an edition that does not exist.
        cards.boxlessEdition = cards.Traits().boxlessEdition;
        cards.outputMixerEdition = cards.Traits().outputMixerEdition;
        cards.dvdEdition = cards.Traits().hasDvdPage;
        model.CreateBoxViews();
        // Without boxes the slots stay empty, and a code such as 145 then points to a slot with
        // nothing in it.
        if (withBoxes) {
            auto& placed = model.boxSlots[0];
            placed[0].PlaceBox(boxkind::VeyraA, 1, 1, 1);
            placed[1].PlaceBox(boxkind::VeyraA, 2, 2, 1);
            placed[2].PlaceBox(boxkind::CorralMaster, 0, 3, 0);
            placed[3].PlaceBox(boxkind::PlinthSynth, 0, 4, 0);
        }
        page = std::make_unique<RoutingPage>(RoutingPage::Context{card.Api(), cards, model, editor,
                                                                  shell, pressedItem, lineColors,
                                                                  adatButtonRect},
                                             pageArea);
        // The width is that of kind 6 whatever kind the panel has. Gestures do not depend on it,
        // since their points come from the layout of the panel's own kind.
        pageArea.resize(geometry::kKind6RoutingPageWidth, geometry::kPageHeight);
        pageArea.show();
    }

    RouteRows& Rows() { return model.routeTable[0]; }

    // The layout is looked up by card kind, so a code in a gesture is tied to the kind the panel
    // was made with.
    geometry::Point CardJack(int code) const
    {
        return geometry::CardJackCentre(geometry::LayoutForCardKind(cards.cardKind), code);
    }

    // The slot counts from 1 but jackIndex from 0: 0 to 3 are the audio jacks, and 4 is MIDI,
    // which is kept apart from them. BoxJack(2, 1) is thus the second audio jack in
    // boxSlots[0][1], the box with link code 146.
    geometry::Point BoxJack(int slot, int jackIndex) const
    {
        const BoxView& box = model.boxSlots[0][static_cast<std::size_t>(slot - 1)];
        return (jackIndex == 4 ? box.jacks.midi
                               : box.jacks.audio[static_cast<std::size_t>(jackIndex)])
            .Centre();
    }

    // "drag 50 box 1 0" (port onto slot 1's jack 0), "drag 18 card 36",
    // "click 51": the user's press, moves and release on the page.
    void Gesture(const QString& gesture)
    {
        // In "drag 50 box 1 0" words[3] is the slot and words[4] the jack, while in "drag 18 card
        // 36" words[3] is a card jack. A doubled space would make an empty word and shift the
        // rest.
        const QStringList words = gesture.split(' ');
        const geometry::Point from = CardJack(words[1].toInt());
        page->Press(from);
        if (words[0] == "drag") {
            const geometry::Point to = words[2] == "box"
                                           ? BoxJack(words[3].toInt(), words[4].toInt())
                                           : CardJack(words[3].toInt());
            page->Move(to);
            page->Release(to);
        } else {
            // Releasing at the pressed point, with no move in between, is what makes this a click.
            page->Release(from);
        }
    }

    // "link PORT|BOXJACK", "unlink PORT", "source OUTPUT|SOURCE".
    std::optional<QString> Request(const QString& request)
    {
        // The verb ends at the first space, and a bar parts the arguments because the names hold
        // spaces themselves: "link Input 1/2|Veyra A 1 In 1,2" gives link, "Input 1/2" and "Veyra
        // A 1 In 1,2". Odd spacing inside a name is passed on as it stands, so the request has to
        // cope with it.
        const QString verb = request.section(' ', 0, 0);
        const QStringList args = request.section(' ', 1).split('|');
        if (verb == "link")
            return requests.Link(args[0], args[1]);
        if (verb == "unlink")
            return requests.Unlink(args[0]);
        // Whatever is neither link nor unlink is sent as a source request, so a misspelt verb in a
        // data row ends up here. For all three verbs an empty optional means that the routing is
        // now as asked, and a text is the error.
        return requests.Source(args[0], args[1]);
    }

    // The order of these members is their order of construction: the model takes the card, the
    // context and the shell, and the editor and the requests take the model. Moving one above a
    // member it uses would hand it an object not yet built.
    testsupport::RecordingCard card;
    testsupport::FakeShell shell;
    card::CardContext cards;
    RoutingModel model;
    RouteEditor editor;
    RouteRequests requests;
    int pressedItem = 0;
    std::array<int, 12> lineColors{};
    std::array<geometry::Rect, geometry::kAdatButtonCount> adatButtonRect{};
    QWidget pageArea;
    // Declared last and so destroyed first, while the page area, the colours and the other members
    // it was made from still exist.
    std::unique_ptr<RoutingPage> page;
};

// Picks out the messages shown to the user, which a gesture may cause and a request must not.
QStringList Messages(const testsupport::FakeShell& shell)
{
    return shell.requests.filter(QStringLiteral("Message"));
}

} // namespace

// Qt Test feeds each slot from the one of the same name ending in _data, and runs init and cleanup
// around every data row, so each row starts with the drivers free.
class TestRouteRequests : public QObject
{
    Q_OBJECT

private slots:
    // Removing the file at both ends covers a file left by a run that was cut short as well as a
    // check that fails and returns before its test can tidy up.
    void init() { QFile::remove(BusyPath()); }
    void cleanup() { QFile::remove(BusyPath()); }

    // The card gets exactly what the page's gesture sends: the same calls
    // in the same order, the same rows after, and a repaint asked.
    void requestSendsWhatTheGestureSends_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("after");

        // The gesture names the port by its jack code and the box by slot and jack: 50 is Input
        // 1/2, and "box 1 0" is In 1,2 on the first Veyra. The result 145 is 144 plus slot 1.
        QTest::newRow("link Input 1/2 to a Veyra")
            << "" << false << "link Input 1/2|Veyra A 1 In 1,2"
            << "drag 50 box 1 0"
            << "Inpu1=145";
        QTest::newRow("link, names in any case and spacing")
            << "" << false << "link input 3/4|  veyra A   2 IN 3,4 "
            << "drag 51 box 2 1"
            << "Inpu2=146";
        // The master sits in slot 3 here, so its code is 147, and linking another box to Input 5/6
        // has to clear both of its rows.
        QTest::newRow("link drops the master from Input 1/2")
            << "Inpu1=147 Outpu2B=147" << false << "link Input 5/6|Veyra A 2 In 5,6"
            << "drag 52 box 2 2"
            << "Inpu3=146";
        QTest::newRow("link MIDI 1") << "" << false << "link MIDI 1|Veyra A 1 MIDI"
                                     << "drag 69 box 1 4"
                                     << "Midi1=145";
        QTest::newRow("link S/PDIF In to the synth, the only one without its number")
            << "" << false << "link S/PDIF In|Plinth Synth S/PDIF"
            << "drag 49 box 4 0"
            << "SpdifIn=148";
        QTest::newRow("link Input 1/2 to the master's Front")
            << "" << false << "link Input 1/2|Corral Master Front"
            << "drag 50 box 3 0"
            << "Inpu1=147 Outpu2B=147";
        // The Rear fits only while Inpu1 already holds the master, so this row needs that start.
        // The errors further down make the same request without it and are turned down.
        QTest::newRow("link Output 3/4 to the master's Rear")
            << "Inpu1=147" << false << "link Output 3/4|Corral Master Rear"
            << "drag 19 box 3 1"
            << "Inpu1=147 Outpu2B=147";
        // Typed numbers count from 1: port 3 is Input 3/4, after S/PDIF In and Input 1/2, and jack
        // 2 is In 3,4. The gesture counts jacks from 0, hence "box 1 1" for the same jack.
        QTest::newRow("link by numbers: port 3, box 1, jack 2")
            << "" << false << "link 3|Veyra A 1 2"
            << "drag 51 box 1 1"
            << "Inpu2=145";
        // Of the two numbers after the kind, the first picks the box and the second its jack, so
        // this is In 7,8 on Veyra A 2.
        QTest::newRow("link by the jack's number, box 2") << "" << false << "link 5|veyra a 2 4"
                                                          << "drag 53 box 2 3"
                                                          << "Inpu4=146";
        QTest::newRow("link refused by the card: the drivers are held")
            << "" << true << "link Input 1/2|Corral Master Front"
            << "drag 50 box 3 0"
            << "";
        QTest::newRow("unlink Input 3/4") << "Inpu2=145" << false << "unlink Input 3/4"
                                          << "click 51"
                                          << "";
        QTest::newRow("unlink the master from Input 1/2")
            << "Inpu1=147 Outpu2B=147" << false << "unlink input 1/2"
            << "click 50"
            << "";
        QTest::newRow("unlink Output 3/4 from the Rear")
            << "Inpu1=147 Outpu2B=147" << false << "unlink OUTPUT 3/4"
            << "click 19"
            << "";
        QTest::newRow("unlink MIDI 1 by its number") << "Midi1=146" << false << "unlink 6"
                                                     << "click 69"
                                                     << "";
        // Both rows must survive: the card refused, so the table may not show a link as gone.
        QTest::newRow("unlink refused by the card")
            << "Inpu1=147 Outpu2B=147" << true << "unlink Input 1/2"
            << "click 50"
            << "Inpu1=147 Outpu2B=147";
        QTest::newRow("source Input 3/4 onto Output 1/2")
            << "" << false << "source Output 1/2|Input 3/4"
            << "drag 18 card 36"
            << "Outpu1=36";
        QTest::newRow("source the wave playback of S/PDIF Out")
            << "" << false << "source s/pdif out|wave s/pdif out"
            << "drag 17 card 43"
            << "SpdifOut=43";
        // Output 3/4 is the third output, after S/PDIF Out and Output 1/2. The result is 35, the
        // code of Input 1/2 as a source, not 50, its code as a port that takes a box.
        QTest::newRow("source by numbers: Output 3/4, the fourth source (Input 1/2)")
            << "" << false << "source 3|4"
            << "drag 19 card 35"
            << "Outpu2=35";
    }

    void requestSendsWhatTheGestureSends()
    {
        QFETCH(QString, before);
        QFETCH(bool, busy);
        QFETCH(QString, request);
        QFETCH(QString, gesture);
        QFETCH(QString, after);
        // The card holds the routing the panel sent; then another program
        // may take the drivers.
        const auto prepare = [&](Panel& panel) {
            panel.Rows() = RowsFrom(before);
            // The routing is sent before the busy file is made, because with the drivers already
            // held the setup itself could be refused. The log is cleared last, so that it holds
            // only the gesture or the request.
            panel.model.ApplyRouting(0);
            if (busy)
                testsupport::WriteFile(BusyPath(), "");
            panel.card.Clear();
        };

        auto onPage = std::make_unique<Panel>(0);
        prepare(*onPage);
        onPage->Gesture(gesture);
        // Calls, rows and messages are copied out here because the panel is destroyed before the
        // request is tried.
        const QStringList gestureCalls = onPage->card.Calls();
        const RouteRows gestureRows = onPage->Rows();
        const QStringList gestureMessages = Messages(onPage->shell);
        onPage.reset();
        // The file must be gone before the second panel is prepared, or its setup would run with
        // the drivers held and the two panels would not start alike.
        QFile::remove(BusyPath());

        Panel asked(0);
        prepare(asked);
        // Counted after the setup, so that a repaint asked for while preparing is not taken for
        // one caused by the request.
        const int redrawsBefore = asked.shell.redraws;
        const std::optional<QString> answer = asked.Request(request);

        // Keeps two empty logs from passing as a match. It holds for the refused rows too, since
        // the refused attempt is itself logged.
        QVERIFY(!gestureCalls.isEmpty());
        QCOMPARE(asked.card.Calls(), gestureCalls);
        QCOMPARE(asked.Rows(), gestureRows);
        // The expected text is compared as well, so a mistake shared by gesture and request is
        // still caught.
        QCOMPARE(asked.Rows(), RowsFrom(after));
        // A request hands its error back to the caller, so the shell shows no message even where
        // the gesture shows one.
        QVERIFY(Messages(asked.shell).isEmpty());
        if (busy) {
            QCOMPARE(gestureMessages.size(), 1);
            // The resource text has line breaks; simplified turns each into a single space, which
            // keeps the answer on one line.
            QCOMPARE(answer, res::LoadString(res::kStrDriversInUse).simplified());
        } else {
            QVERIFY(gestureMessages.isEmpty());
            QCOMPARE(answer, std::nullopt);
            QVERIFY(asked.shell.redraws > redrawsBefore);
        }
    }

    // A link already there stays, where a second drag would take it away;
    // an unlink of a port without a link sends nothing.
    void requestsKeepWhatIsAlreadySo_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("request");
        QTest::newRow("link again") << "Inpu2=145"
                                    << "link Input 3/4|Veyra A 1 In 3,4";
        QTest::newRow("master again") << "Inpu1=147 Outpu2B=147"
                                      << "link Input 1/2|Corral Master Front";
        QTest::newRow("unlink without a link") << ""
                                               << "unlink Input 3/4";
        // 149 is slot 5, which holds no box. The port counts as having no link, so nothing is sent
        // and the row keeps its 149.
        QTest::newRow("unlink a link to an empty slot") << "Inpu2=149"
                                                        << "unlink Input 3/4";
    }

    void requestsKeepWhatIsAlreadySo()
    {
        QFETCH(QString, before);
        QFETCH(QString, request);
        Panel panel(0);
        panel.Rows() = RowsFrom(before);
        panel.card.Clear();
        // A request that finds its work already done counts as a success, not as an error.
        QCOMPARE(panel.Request(request), std::nullopt);
        QCOMPARE(panel.card.Calls(), QStringList());
        QCOMPARE(panel.Rows(), RowsFrom(before));
    }

    void errors_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("error");

        const QString boxes = "the boxes are Veyra A 1, Veyra A 2, Corral Master, Plinth Synth";
        QTest::newRow("unknown port")
            << 0 << ""
            << "link Input 9/10|Veyra A 1 In 1,2"
            << "no input port \"Input 9/10\" on card 1; the input ports are S/PDIF In, Input "
               "1/2, Input 3/4, Input 5/6, Input 7/8, MIDI 1, Output 3/4";
        // The list has seven entries, but the numbers stop at 6, MIDI 1. Output 3/4 comes last and
        // is reached by its name, so 7 is turned down.
        QTest::newRow("a port number past the numbered ones")
            << 0 << ""
            << "unlink 7"
            << "no input port \"7\" on card 1; the input ports are S/PDIF In, Input 1/2, Input "
               "3/4, Input 5/6, Input 7/8, MIDI 1, Output 3/4";
        // With no kind that matches, the whole text is quoted. In the next row the kind is known,
        // so the quote stops after the box number and leaves out the jack.
        QTest::newRow("unknown box kind") << 0 << ""
                                          << "link Input 1/2|Veyra C In 1,2"
                                          << "no box \"Veyra C In 1,2\" on card 1; " + boxes;
        QTest::newRow("unknown box number") << 0 << ""
                                            << "link Input 1/2|Veyra A 3 In 1,2"
                                            << "no box \"Veyra A 3\" on card 1; " + boxes;
        QTest::newRow("a number on a box that shows none")
            << 0 << ""
            << "link Input 1/2|Corral Master 1 Front"
            << "no box \"Corral Master 1\" on card 1; " + boxes;
        // Two boxes of this kind are placed, so the bare kind is ambiguous. The master and the
        // synth are there once each and are named without a number.
        QTest::newRow("two boxes of the kind without a number")
            << 0 << ""
            << "link Input 1/2|Veyra A In 1,2"
            << "more than one box \"Veyra A\" on card 1; name one by its number: Veyra A 1, "
               "Veyra A 2";
        QTest::newRow("unknown jack")
            << 0 << ""
            << "link Input 1/2|Veyra A 1 In 9,10"
            << "no jack \"In 9,10\" on Veyra A 1; the jacks of Veyra A 1 are In 1,2, In 3,4, In "
               "5,6, In 7,8, MIDI";
        QTest::newRow("no jack named") << 0 << ""
                                       << "link Input 1/2|Plinth Synth"
                                       << "\"Plinth Synth\" names no jack; the jacks of Plinth "
                                          "Synth are S/PDIF";
        // The jack exists but belongs to Input 3/4. The choices are gathered over all boxes in
        // slot order, so the master's Front comes last.
        QTest::newRow("a jack that does not fit")
            << 0 << ""
            << "link Input 1/2|Veyra A 1 In 3,4"
            << "Veyra A 1 In 3,4 does not fit Input 1/2; the jacks that fit Input 1/2 are Veyra "
               "A 1 In 1,2, Veyra A 2 In 1,2, Corral Master Front";
        QTest::newRow("the synth fits only S/PDIF In")
            << 0 << ""
            << "link Input 1/2|Plinth Synth S/PDIF"
            << "Plinth Synth S/PDIF does not fit Input 1/2; the jacks that fit Input 1/2 are "
               "Veyra A 1 In 1,2, Veyra A 2 In 1,2, Corral Master Front";
        // Inpu1 does not hold the master here, so the Rear has no port to go to, and the text says
        // so instead of listing choices. Starting from Inpu1=147, the same request is carried out.
        QTest::newRow("the Rear fits only while the master links Input 1/2")
            << 0 << ""
            << "link Output 3/4|Corral Master Rear"
            << "Corral Master Rear does not fit Output 3/4; no jack on card 1 fits it";
        QTest::newRow("unknown output port")
            << 0 << ""
            << "source Output 9/10|Ext.Mixer"
            << "no output port \"Output 9/10\" on card 1; the output ports are S/PDIF Out, "
               "Output 1/2, Output 3/4, Output 5/6, Output 7/8";
        QTest::newRow("unknown source")
            << 0 << ""
            << "source Output 1/2|Input 9/10"
            << "no source \"Input 9/10\" on card 1; the sources are Ext.Mixer, S/PDIF In, Wave "
               "S/PDIF Out, Input 1/2, Wave Out 1/2, Input 3/4, Wave Out 3/4, Input 5/6, Wave "
               "Out 5/6, Input 7/8, Wave Out 7/8";
        // Output 3/4 is offered its own wave pair but not those of the other outputs, and neither
        // the mixer nor the S/PDIF wave playback.
        QTest::newRow("a source that does not feed the output")
            << 0 << ""
            << "source Output 3/4|Ext.Mixer"
            << "Ext.Mixer does not feed Output 3/4; the sources that feed Output 3/4 are S/PDIF "
               "In, Input 1/2, Input 3/4, Wave Out 3/4, Input 5/6, Input 7/8";
        // One text serves link and source alike: without the page the edition is the problem,
        // whatever names the request holds.
        const QString noPage =
            "card 1 has no Wirefield page: its edition takes no link, unlink or source";
        QTest::newRow("kind 2: no Wirefield page, link") << 2 << ""
                                                         << "link Input 1/2|Veyra A 1 1" << noPage;
        QTest::newRow("kind 2: no Wirefield page, source")
            << 2 << ""
            << "source Output 1/2|Input 1/2" << noPage;
        const QString noBoxes = "card 1 has no boxes: its edition shows the ADAT buttons in their "
                                "place and takes no link or unlink; source applies";
        // The panel places its four boxes for kind 3 too, and the link is still refused, so the
        // answer depends on the edition and not on what the slots hold.
        QTest::newRow("kind 3: no boxes, link") << 3 << ""
                                                << "link Input 1/2|Veyra A 1 1" << noBoxes;
        QTest::newRow("kind 3: no boxes, unlink") << 3 << "Inpu1=145"
                                                  << "unlink Input 1/2" << noBoxes;
        QTest::newRow("kind 6: its own sources")
            << 6 << ""
            << "source Output 1/2|Input 5/6"
            << "no source \"Input 5/6\" on card 1; the sources are Ext.Mixer, Wave Out 1/2, Wave "
               "Out 3/4, Wave Out 5/6, Wave Out 7/8, Wave S/PDIF Out, MIDI Synthesizer, Input "
               "1/2, S/PDIF In";
        QTest::newRow("kind 4: the DVD card's sources")
            << 4 << ""
            << "source Output 1/2|Input 1/2"
            << "no source \"Input 1/2\" on card 1; the sources are Ext.Mixer, Wave S/PDIF Out, "
               "Wave Out 1/2, Wave Out 3/4, Wave Out 5/6, Wave Out 7/8";
    }

    // One line naming the problem and the choices; nothing reaches the card.
    void errors()
    {
        QFETCH(int, cardKind);
        QFETCH(QString, before);
        QFETCH(QString, request);
        QFETCH(QString, error);
        Panel panel(cardKind);
        panel.Rows() = RowsFrom(before);
        panel.card.Clear();
        QCOMPARE(panel.Request(request), error);
        // A mistaken request has to be turned down before anything is sent, so not even the calls
        // of a clock probe may be in the log.
        QCOMPARE(panel.card.Calls(), QStringList());
        QCOMPARE(panel.Rows(), RowsFrom(before));
        // The answer was found equal to this text above, so testing the text is enough to show
        // that the answer is a single line.
        QVERIFY(!error.contains('\n'));
    }

    // The editions' own names reach their cards.
    void editionsTakeTheirNames_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("after");
        // Source codes depend on the edition: 36 is the MIDI Synthesizer here and Input 3/4 on
        // kind 0.
        QTest::newRow("kind 6: MIDI Synthesizer onto Output 1/2")
            << 6 << "source Output 1/2|midi synthesizer"
            << "Outpu1=36";
        // Kind 6 lists its outputs from Output 7/8 down to S/PDIF Out, so number 1 sets Outpu4,
        // where on kind 0 it would mean S/PDIF Out.
        QTest::newRow("kind 6: its outputs in a row, the first is Output 7/8")
            << 6 << "source 1|Input 1/2"
            << "Outpu4=35";
        QTest::newRow("kind 3: sources without boxes") << 3 << "source Output 5/6|S/PDIF In"
                                                       << "Outpu3=34";
        QTest::newRow("kind 4: the DVD card's wave playback")
            << 4 << "source S/PDIF Out|Wave S/PDIF Out"
            << "SpdifOut=43";
    }

    void editionsTakeTheirNames()
    {
        QFETCH(int, cardKind);
        QFETCH(QString, request);
        QFETCH(QString, after);
        Panel panel(cardKind, false);
        panel.card.Clear();
        QCOMPARE(panel.Request(request), std::nullopt);
        QCOMPARE(panel.Rows(), RowsFrom(after));
        // Three of the four rows change some other output, yet the call for Output 1/2 is expected
        // in each, because the sources are sent together.
        QVERIFY(!panel.card.CallsNamed({"_WFSetOutPort12Src"}).isEmpty());
    }

    void names_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::addColumn<bool>("withBoxes");
        QTest::addColumn<QString>("ports");
        QTest::addColumn<QString>("boxJacks");
        QTest::addColumn<QString>("outputs");
        QTest::addColumn<QString>("sources");
        const QString ports = "S/PDIF In|Input 1/2|Input 3/4|Input 5/6|Input 7/8|MIDI 1|Output 3/4";
        const QString outputs = "S/PDIF Out|Output 1/2|Output 3/4|Output 5/6|Output 7/8";
        const QString sources = "Ext.Mixer|S/PDIF In|Wave S/PDIF Out|Input 1/2|Wave Out "
                                "1/2|Input 3/4|Wave Out 3/4|Input 5/6|Wave Out 5/6|Input "
                                "7/8|Wave Out 7/8";
        QTest::newRow("kind 0 with boxes")
            << 0 << true << ports
            << "Veyra A 1 In 1,2|Veyra A 1 In 3,4|Veyra A 1 In 5,6|Veyra A 1 In 7,8|Veyra A 1 "
               "MIDI|Veyra A 2 In 1,2|Veyra A 2 In 3,4|Veyra A 2 In 5,6|Veyra A 2 In 7,8|Veyra "
               "A 2 MIDI|Corral Master Front|Corral Master Rear|Plinth Synth S/PDIF"
            << outputs << sources;
        // The ports are offered even when there is no box to link them to.
        QTest::newRow("kind 0 without boxes") << 0 << false << ports << "" << outputs << sources;
        QTest::newRow("kind 2: no Wirefield page") << 2 << true << ""
                                                   << ""
                                                   << ""
                                                   << "";
        // The boxes are placed, but this edition links nothing, so ports and box jacks are both
        // empty while outputs and sources match kind 0.
        QTest::newRow("kind 3: no boxes") << 3 << true << ""
                                          << "" << outputs << sources;
        QTest::newRow("kind 6")
            << 6 << false << ports << ""
            << "Output 7/8|Output 5/6|Output 3/4|Output 1/2|S/PDIF Out"
            << "Ext.Mixer|Wave Out 1/2|Wave Out 3/4|Wave Out 5/6|Wave Out 7/8|Wave S/PDIF "
               "Out|MIDI Synthesizer|Input 1/2|S/PDIF In";
    }

    // What `names` and the completion offer, per verb.
    void names()
    {
        QFETCH(int, cardKind);
        QFETCH(bool, withBoxes);
        QFETCH(QString, ports);
        QFETCH(QString, boxJacks);
        QFETCH(QString, outputs);
        QFETCH(QString, sources);
        Panel panel(cardKind, withBoxes);
        // The argument is a card index from 0; the texts call the same card "card 1".
        const RouteNames names = panel.requests.Names(0);
        // Skipping empty parts turns "" into an empty list. A plain split would give one empty
        // string, and the rows that expect no names would fail.
        const auto split = [](const QString& list) { return list.split('|', Qt::SkipEmptyParts); };
        QCOMPARE(names.ports, split(ports));
        QCOMPARE(names.boxJacks, split(boxJacks));
        QCOMPARE(names.outputs, split(outputs));
        QCOMPARE(names.sources, split(sources));
    }

    // Every box jack listed fits a port or is taken as a name: the lists
    // are the names the requests take.
    void listedNamesAreTaken()
    {
        Panel panel(0);
        const RouteNames names = panel.requests.Names(0);
        for (const QString& boxJack : names.boxJacks) {
            // With a port that does not exist, the answer has to be about the port, whichever jack
            // is named.
            const std::optional<QString> answer = panel.requests.Link("Input 9/10", boxJack);
            QVERIFY(answer && answer->startsWith("no input port"));
            for (const QString& port : names.ports) {
                // One panel serves all pairs, 13 jacks times 7 ports, so links made earlier stay
                // in its rows. The master's Front is tried before its Rear, so Input 1/2 holds the
                // master by the time the Rear meets Output 3/4.
                const std::optional<QString> linked = panel.requests.Link(port, boxJack);
                // A jack may fail to fit a port, but a text about an unknown box or jack means
                // that a listed name was not understood.
                QVERIFY2(!linked || linked->contains(" does not fit "),
                         qPrintable(port + " " + boxJack + ": " + linked.value_or("")));
            }
        }
    }

    void state()
    {
        Panel panel(0);
        // Midi2=149 points to an empty slot and must be reported as no link. Outputs not set here
        // show their default sources.
        panel.Rows() = RowsFrom("Outpu1=36 Inpu1=147 Outpu2B=147 Inpu2=145 Midi1=146 Midi2=149");
        // Object keys may come in any order, but the arrays have to match in order. Absent and
        // null differ too: an output without a box link has no "link" key, while an input without
        // one has null, as does the number of a box that shows none.
        const QJsonObject expected = QJsonDocument::fromJson(R"({
            "card": 1, "wirefieldPage": true,
            "outputs": [
                {"port": "S/PDIF Out", "source": "Ext.Mixer"},
                {"port": "Output 1/2", "source": "Input 3/4"},
                {"port": "Output 3/4", "source": "Wave Out 3/4", "link": "Corral Master Rear"},
                {"port": "Output 5/6", "source": "Wave Out 5/6"},
                {"port": "Output 7/8", "source": "Wave Out 7/8"}],
            "inputs": [
                {"port": "S/PDIF In", "link": null},
                {"port": "Input 1/2", "link": "Corral Master Front"},
                {"port": "Input 3/4", "link": "Veyra A 1 In 3,4"},
                {"port": "Input 5/6", "link": null},
                {"port": "Input 7/8", "link": null},
                {"port": "MIDI 1", "link": "Veyra A 2 MIDI"},
                {"port": "MIDI 2", "link": null}],
            "boxes": [
                {"kind": "Veyra A", "number": 1, "name": "Veyra A 1", "row": 1,
                 "linked": ["In 3,4"]},
                {"kind": "Veyra A", "number": 2, "name": "Veyra A 2", "row": 2,
                 "linked": ["MIDI"]},
                {"kind": "Corral Master", "number": null, "name": "Corral Master", "row": 3,
                 "linked": ["Front", "Rear"]},
                {"kind": "Plinth Synth", "number": null, "name": "Plinth Synth", "row": 4,
                 "linked": []}]
        })")
                                         .object();
        QCOMPARE(panel.requests.State(0), expected);
        // The lines give the same facts in the same order, outputs, inputs, then boxes, and spell
        // out the empty cases as "none" and "nothing linked".
        QCOMPARE(panel.requests.StateLines(0),
                 QStringList({"output S/PDIF Out: Ext.Mixer", "output Output 1/2: Input 3/4",
                              "output Output 3/4: Wave Out 3/4, linked to Corral Master Rear",
                              "output Output 5/6: Wave Out 5/6", "output Output 7/8: Wave Out 7/8",
                              "input S/PDIF In: none", "input Input 1/2: Corral Master Front",
                              "input Input 3/4: Veyra A 1 In 3,4", "input Input 5/6: none",
                              "input Input 7/8: none", "input MIDI 1: Veyra A 2 MIDI",
                              "input MIDI 2: none", "box Veyra A 1: In 3,4 linked",
                              "box Veyra A 2: MIDI linked", "box Corral Master: Front, Rear linked",
                              "box Plinth Synth: nothing linked"}));

        // The state's names are the ones the requests take: each link is
        // already there, so nothing is sent.
        panel.card.Clear();
        for (const QJsonValue& value : expected["inputs"].toArray()) {
            const QJsonObject input = value.toObject();
            // MIDI 2 is part of the state but not among the ports a request takes, and an input
            // without a link has no jack name to send.
            if (!input["link"].isNull() && input["port"] != "MIDI 2")
                QCOMPARE(panel.requests.Link(input["port"].toString(), input["link"].toString()),
                         std::nullopt);
        }
        // This link is listed under the outputs, so the loop over the inputs does not reach it.
        QCOMPARE(panel.requests.Link("Output 3/4", "Corral Master Rear"), std::nullopt);
        QCOMPARE(panel.card.Calls(), QStringList());
    }

    void stateWithoutWirefieldPage()
    {
        // Boxes are placed here too, but without the page the state holds these two keys and no
        // lists.
        Panel panel(2);
        QCOMPARE(panel.requests.State(0),
                 QJsonDocument::fromJson(R"({"card": 1, "wirefieldPage": false})").object());
        QCOMPARE(panel.requests.StateLines(0), QStringList{"card 1 has no Wirefield page"});
    }
};

// Panel holds a QWidget, which needs the full application object that QTEST_MAIN creates; the
// guiless variant would not do.
QTEST_MAIN(TestRouteRequests)
#include "TestRouteRequests.moc"

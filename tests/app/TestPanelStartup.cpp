/*
 * Starts the panel window against a recording card and checks what start-up leaves behind: the
 * first page and its size, the edition's flags, whether the window shows, the order of the card
 * calls, and what one run keeps for the next. A test first puts its inputs in place (machine key,
 * profile values, last-setting file, canned card answers) and only then starts the window, because
 * Initialise acts on them. It then compares the window's state, the profile or the card's recorded
 * calls. Profile and files outlive a window within a test, so a second start sees what the first
 * one wrote.
 */
#include "app/PanelWindow.h"
#include "controls/CSlider.h"
#include "mixer/MixerButtonTable.h"
#include "mixer/MixerPage.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "settings/ProfileKeys.h"
#include "settings/UtilDir.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <climits>
#include <memory>

using app::PanelWindow;

namespace {

// The file name is appended without a separator, so the folder string has to end in one for the
// file to lie inside it.
QString LastSettingFile()
{
    return settings::ComputeUtilDir() + QStringLiteral("$LastSetting$.ns$");
}

// The window's size at each show event.
class ShowSizes : public QObject
{
public:
    // One entry per show, so the count tells whether the window was shown more than once.
    QList<QSize> sizes;

protected:
    // The size is taken while the show event is being delivered, so a resize that comes after the
    // show leaves the entry different from the window's final size.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            sizes << static_cast<QWidget*>(watched)->size();
        // False lets the event go on to the window; true would swallow the show being observed.
        return false;
    }
};

} // namespace

class TestPanelStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::RecordingCard> card;

    // Gives the caller a window that has finished Initialise, or null when Initialise refuses. A
    // test that expects a start should check for null before it uses the pointer. Tests that need
    // a changed card API, or a step between construction and Initialise, build the window
    // themselves.
    std::unique_ptr<PanelWindow> Start(const QStringList& arguments = {})
    {
        auto window = std::make_unique<PanelWindow>(card->Api(), arguments);
        if (!window->Initialise())
            return nullptr;
        return window;
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row
    // inherits the profile, files or recorded calls of the one before. A test that needs another
    // kind or card count overrides these defaults before it starts a window.
    void init()
    {
        testsupport::ClearProfile();
        QDir(platform::folders::ProgramDataDir()).removeRecursively();
        testsupport::WriteMachineKey(0);
        card = std::make_unique<testsupport::RecordingCard>(1);
    }

    // The launcher's argument leads to a different page by kind, while without arguments kind 0
    // opens on Hardware and kind 2 on Mixer.
    void firstPageByKindAndCommandLine_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("page");
        QTest::newRow("kind 5 from the launcher") << 5 << QStringList{"/WF.EXE"} << page::Wirefield;
        QTest::newRow("DVD edition from the launcher") << 4 << QStringList{"/WF.EXE"} << page::Dvd;
        QTest::newRow("kind 2 from the launcher") << 2 << QStringList{"/WF.EXE"} << page::Mixer;
        QTest::newRow("kind 6 from the launcher") << 6 << QStringList{"/WF.EXE"} << page::Wirefield;
        QTest::newRow("no command line") << 0 << QStringList{} << page::Hardware;
        QTest::newRow("no command line on kind 2") << 2 << QStringList{} << page::Mixer;
    }
    void firstPageByKindAndCommandLine()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, arguments);
        QFETCH(int, page);
        // Replaces the kind 0 that init wrote; it has to come before the start, which takes the
        // edition from it.
        testsupport::WriteMachineKey(kind);
        auto window = Start(arguments);
        QVERIFY(window);
        QCOMPARE(window->Cards().cardKind, kind);
        QCOMPARE(window->CurrentPage(), page);
        QVERIFY(window->StartupDone());
    }

    // The window shows at the size of the page it opens on: a resize right
    // after the show would go out before the window manager's framing is
    // known, and could leave the client where the frame was asked.
    void theWindowShowsAtItsFirstPageSize_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("quillonType");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("Wirefield page without boxes") << 0 << QString() << QStringList{"/n"};
        // On this row the first run adds a box to card 0. A box can widen the Wirefield page (418
        // to 623 in pageWidthFollowsTheBoxes), so it has to be in place before the window shows.
        QTest::newRow("Wirefield page with the first run's Tessel Input")
            << 0 << QStringLiteral("1") << QStringList{"/n"};
        QTest::newRow("Hardware Settings page") << 0 << QString() << QStringList{};
        QTest::newRow("kind 2 Mixer page") << 2 << QString() << QStringList{};
        QTest::newRow("DVD Output page") << 4 << QString() << QStringList{"/WF.EXE"};
        QTest::newRow("kind 6 Wirefield page") << 6 << QString() << QStringList{"/n"};
        QTest::newRow("kind 6 Mixer page") << 6 << QString() << QStringList{"/m"};
    }
    void theWindowShowsAtItsFirstPageSize()
    {
        QFETCH(int, kind);
        QFETCH(QString, quillonType);
        QFETCH(QStringList, arguments);
        testsupport::WriteMachineKey(kind, quillonType);
        // Start() is not used here because Initialise shows the window, and the filter has to be
        // installed between construction and that call to see it.
        auto window = std::make_unique<PanelWindow>(card->Api(), arguments);
        ShowSizes shows;
        window->installEventFilter(&shows);
        QVERIFY(window->Initialise());
        QCOMPARE(shows.sizes.size(), 1);
        // The size at the show against the size after Initialise: they differ if anything resized
        // the window once it was up.
        QCOMPARE(shows.sizes.first(), window->size());
    }

    // The output-mixer editions open on their Mixer page and follow the
    // card's sources from the start, not only after the window was hidden.
    void theSourceSelectorsFollowTheCardFromTheStart_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("openState");
        QTest::addColumn<bool>("readsBack");
        QTest::newRow("kind 2 shown") << 2 << 0 << true;
        QTest::newRow("kind 6 shown") << 6 << 0 << true;
        // With OpenState 1 the window starts hidden, and then no reading back is expected.
        QTest::newRow("kind 2 hidden") << 2 << 1 << false;
    }
    void theSourceSelectorsFollowTheCardFromTheStart()
    {
        QFETCH(int, kind);
        QFETCH(int, openState);
        QFETCH(bool, readsBack);
        testsupport::WriteMachineKey(kind);
        testsupport::SetProfileValue("Setup/OpenState", openState);
        // Kind 6 needs /m to reach the Mixer page, while kind 2 opens there without arguments.
        auto window = Start(kind == 6 ? QStringList{"/m"} : QStringList{});
        QVERIFY(window);
        QCOMPARE(window->CurrentPage(), page::Mixer);
        const QStringList readBack{"_WFUpdate"};
        // Reads made during start-up are counted here, so only those made during the wait can
        // decide the result.
        const auto before = card->CallsNamed(readBack).size();
        // The wait runs the event loop, so timers fire; a plain sleep would let no periodic read
        // happen.
        QTest::qWait(1300);
        QCOMPARE(card->CallsNamed(readBack).size() > before, readsBack);
    }

    // Kinds 2 and 6 are output mixers, yet their button counts differ (29 and 33), so the count
    // can't be derived from the flags.
    void editionFlagsAndTables_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("outputMixer");
        QTest::addColumn<bool>("dvd");
        QTest::addColumn<bool>("boxless");
        QTest::addColumn<int>("buttons");
        QTest::newRow("kind 0") << 0 << false << false << false << 41;
        QTest::newRow("kind 2") << 2 << true << false << false << 29;
        QTest::newRow("kind 3") << 3 << false << false << true << 41;
        QTest::newRow("kind 4") << 4 << false << true << false << 29;
        QTest::newRow("kind 6") << 6 << true << false << false << 33;
    }
    void editionFlagsAndTables()
    {
        QFETCH(int, kind);
        QFETCH(bool, outputMixer);
        QFETCH(bool, dvd);
        QFETCH(bool, boxless);
        QFETCH(int, buttons);
        testsupport::WriteMachineKey(kind);
        auto window = Start();
        QCOMPARE(window->Cards().outputMixerEdition, outputMixer);
        QCOMPARE(window->Cards().dvdEdition, dvd);
        QCOMPARE(window->Cards().boxlessEdition, boxless);
        QCOMPARE(window->Mixer().buttonCount, buttons);
        QCOMPARE(window->windowTitle().endsWith(" V8.1 Fennix by Korvane"), true);
    }

    void kindTwoSwitchesOnTheBoxLinks()
    {
        testsupport::WriteMachineKey(2);
        auto window = Start();
        const QStringList calls = card->Calls();
        // Boxes are numbered from 1 in these calls. The recorded text ends with the card's answer,
        // so a match covers both the arguments and the result.
        for (int box = 1; box <= 4; ++box) {
            QVERIFY(calls.contains(QStringLiteral("_WFSetBoxCh %1 4 1 -> 1").arg(box)));
            QVERIFY(calls.contains(QStringLiteral("_WFSetBoxMidiCh %1 1 1 -> 1").arg(box)));
        }
    }

    // OpenState 0 shows the window, 1 hides it, and 2 repeats the state kept in OpenWF.
    void openStateDecidesWhetherTheWindowShows_data()
    {
        QTest::addColumn<int>("openState");
        QTest::addColumn<int>("openWF");
        QTest::addColumn<bool>("shown");
        QTest::newRow("show") << 0 << 0 << true;
        QTest::newRow("hide, even after a shown run") << 1 << 1 << false;
        QTest::newRow("last state shown") << 2 << 1 << true;
        QTest::newRow("last state hidden") << 2 << 0 << false;
    }
    void openStateDecidesWhetherTheWindowShows()
    {
        QFETCH(int, openState);
        QFETCH(int, openWF);
        QFETCH(bool, shown);
        testsupport::SetProfileValue("Setup/OpenState", openState);
        testsupport::SetProfileValue("Setup/OpenWF", openWF);
        auto window = Start();
        QCOMPARE(window->isVisible(), shown);
        // Start-up writes the outcome back, whatever was there: the first row turns OpenWF from 0
        // to 1, the second from 1 to 0. The default of -1 matches neither, so a missing value
        // fails.
        QCOMPARE(testsupport::ProfileValue("Setup/OpenWF", -1), shown ? 1 : 0);
    }

    // The inner scope destroys the first window before the second starts. The second finds
    // FirstRun at 0 and adds no box, and the first one's box does not come back either, so its
    // count is 0.
    void firstRunAddsTheTesselInputOnce()
    {
        testsupport::WriteMachineKey(0, "1");
        {
            auto window = Start();
            QCOMPARE(window->Routing().boxCount[0], 1);
            QCOMPARE(window->Routing().boxSlots[0][0].kind, 6);
            QCOMPARE(window->Routing().boxSlots[0][0].boxNumber, 4);
            // A missing key would read as 1, so 0 proves that start-up wrote it.
            QCOMPARE(testsupport::ProfileValue("Setup/FirstRun", 1), 0);
        }
        auto second = Start();
        QCOMPARE(second->Routing().boxCount[0], 0);
    }

    // The first run counts as used even when it had no box to add: FirstRun still goes to 0.
    void firstRunWithoutAnInputBoxAddsNothing()
    {
        auto window = Start();
        QCOMPARE(window->Routing().boxCount[0], 0);
        QCOMPARE(testsupport::ProfileValue("Setup/FirstRun", 1), 0);
    }

    // The kind forces the window flag although the profile says 0, and the setting itself stays 0
    // rather than being overwritten by the forced state.
    void kindSevenIsAlwaysOnTop()
    {
        testsupport::WriteMachineKey(7);
        testsupport::SetProfileValue("Always On Top", 0);
        auto window = Start();
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window->AlwaysOnTop(), 0);
    }

    // Port 2 goes to the card as 4. Port 5 is still kept in mapperPort but leads to no router
    // call.
    void theMapperPortIsAppliedLastWhenInRange_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QStringList>("router");
        QTest::newRow("port 2") << 2 << QStringList{"_WFRouter 4 -> 1"};
        QTest::newRow("port 5 applies nothing") << 5 << QStringList{};
    }
    void theMapperPortIsAppliedLastWhenInRange()
    {
        QFETCH(int, port);
        QFETCH(QStringList, router);
        platform::IniFile file(LastSettingFile());
        file.WriteInt("Inner", "SpdifOut_Card0", 33);
        file.WriteInt("Inner", "Router0", port);
        // The file must be on disk before the start that loads it.
        QVERIFY(file.Save());
        auto window = Start();
        QCOMPARE(window->Routing().mapperPort, port);
        // The whole list is compared, so a second router call would fail the test as well as a
        // wrong value.
        QCOMPARE(card->CallsNamed({"_WFRouter"}), router);
    }

    void startUpTalksToTheCardInOrder()
    {
        auto window = Start();
        const QStringList calls = card->Calls();
        QCOMPARE(calls.first(), QStringLiteral("DLLGetVer -> 2049"));
        QVERIFY(calls.at(1).startsWith("_GetDriverVersion"));
        // Only five kinds of call are kept, in the order they were made, so other calls may come
        // between them without breaking the test. The space after 655363 keeps longer numbers that
        // begin the same way from matching.
        QStringList milestones;
        for (const QString& call : calls)
            if (call.startsWith("_WFGetTotalCardNumber") || call.startsWith("_SetAsioBufLatency") ||
                call.startsWith("_GetMuteState 655363 ") || call.startsWith("_WFRouter") ||
                call.startsWith("_SetSoloState"))
                milestones << call;
        // The loader sends the routing (each sending starts by reading the
        // master mute), start-up the current card's once more, the fresh-card
        // test reads every mute; the Hardware Settings page takes the buffer
        // size; then the mapper port, and the solo states last.
        QCOMPARE(milestones.mid(0, 7),
                 (QStringList{"_WFGetTotalCardNumber -> 1", "_SetAsioBufLatency 256 -> 1",
                              "_GetMuteState 655363 -> 1", "_GetMuteState 655363 -> 1",
                              "_GetMuteState 655363 -> 1", "_SetAsioBufLatency 256 -> 1",
                              "_WFRouter 0 -> 1"}));
        QVERIFY(milestones.at(7).startsWith("_SetSoloState"));
    }

    // A library answering far out of range reaches the mixer as the nearest
    // value of the range: a pan of INT_MAX shows and saves full right.
    void outOfRangeAnswersReachTheMixerInRange_data()
    {
        // A pan runs from -100 to 100 and the control shows it shifted by 100. INT_MAX is held to
        // 100 and shows as 200, INT_MIN to -100 and shows as 0, and 101 to 100, again 200.
        QTest::addColumn<int>("pan");
        QTest::addColumn<int>("shown"); // the pan control's position, 0..200
        QTest::newRow("INT_MAX") << INT_MAX << 200;
        QTest::newRow("INT_MIN") << INT_MIN << 0;
        QTest::newRow("101") << 101 << 200;
    }
    void outOfRangeAnswersReachTheMixerInRange()
    {
        QFETCH(int, pan);
        QFETCH(int, shown);
        // The answers must be set before the start, which is when the mixer takes them.
        card->Answer("_GetPan", pan);
        // Not a freshly powered card: the mixer shows what the card reports.
        card->Answer("_GetVolume", INT_MIN);
        auto window = Start({QStringLiteral("/m")});
        QVERIFY(window);
        const auto& faders = window->Mixer().Faders();
        // Counts the sliders checked, so a fader table without any pan can't pass by skipping
        // every entry.
        int pans = 0;
        for (int i = 0; i < window->Mixer().ActiveFaders(); ++i) {
            if (faders[static_cast<std::size_t>(i)].IsVolume())
                continue;
            const auto* slider =
                qobject_cast<controls::CSlider*>(window->MixerControlsPage()->FaderWindow(i));
            QVERIFY(slider);
            QCOMPARE(slider->ReportedValue(), shown);
            ++pans;
        }
        QVERIFY(pans > 0);
        const QString saved = testsupport::SandboxRoot() + "/answers.env";
        QVERIFY(window->MixerFile().SaveMixerFile(saved));
        // The file keeps the pan itself, not the control's position: 200 is saved as 100 and 0 as
        // -100. The default 0 equals neither, so a missing entry fails.
        QCOMPARE(platform::IniFile(saved).ReadInt("Volume", "Wave1 Left Pan", 0), shown - 100);
    }

    void aLibraryWithoutVersionDoesNotStart()
    {
        card::CardApi noVersion = card->Api();
        noVersion.DLLGetVer = [] { return int32_t{0}; };
        PanelWindow window(noVersion, {});
        // Drops whatever construction recorded. The replaced DLLGetVer records nothing, so an
        // empty list afterwards means Initialise gave up on version 0 without any other call to
        // the card.
        card->Clear();
        QVERIFY(!window.Initialise());
        QVERIFY(card->Calls().isEmpty());
    }

    // Unlike a missing version, a count of zero cards does not stop the start: Initialise
    // succeeds, but card 0 has no box views and the outer width stays 0.
    void withoutCardsTheWindowKeepsItsCreationSize()
    {
        card = std::make_unique<testsupport::RecordingCard>(1);
        card::CardApi noCards = card->Api();
        noCards.WFGetTotalCardNumber = [] { return int32_t{0}; };
        PanelWindow window(noCards, {});
        QVERIFY(window.Initialise());
        QVERIFY(!window.Routing().HasBoxViews(0));
        QCOMPARE(window.WindowOuterWidth(), 0);
    }

    void pageWidthFollowsTheBoxes()
    {
        auto window = Start({"/WF.EXE"});
        QCOMPARE(window->CurrentPage(), page::Wirefield);
        QCOMPARE(window->width(), 418);
        QCOMPARE(window->Header().CardButtonRect()[0].left, 290);
        // Adding the box is enough to widen the window at once; the test makes no other call. The
        // width grows by 205 (418 to 623), while the first card button moves by 200 (290 to 490).
        window->Routing().AddBox(1, 0, 0, 1);
        QCOMPARE(window->width(), 623);
        QCOMPARE(window->Header().CardButtonRect()[0].left, 490);
        QCOMPARE(window->height(), window->WindowOuterHeight());
    }

    // An x equal to the screen's width lies past its right edge, so it gives way to a centred
    // position, while the usable y of 40 is kept. The 209 is half of 418: on a screen 1920 wide, x
    // becomes 960 - 209 = 751.
    void theWindowComesBackWhereItWas()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        testsupport::SetProfileValue("Settings/xPos", screen.width());
        testsupport::SetProfileValue("Settings/yPos", 40);
        auto window = Start();
        QCOMPARE(window->pos(), QPoint(screen.width() / 2 - 209, 40));
    }

    void exitSavesTheConfigurationOnce()
    {
        auto window = Start({"/WF.EXE"});
        // Changed in memory only, so finding 37 in the file proves that exit saved the current
        // table.
        window->Routing().routeTable[0][routing::Outpu1] = 37;
        window->OnCommand(platform::Command::Make(cmd::Exit));
        // Polls while the event loop runs, so the save need not be finished when OnCommand
        // returns.
        QTRY_VERIFY(QFile::exists(LastSettingFile()));
        platform::IniFile saved(LastSettingFile());
        QCOMPARE(saved.ReadInt("Inner", "Outpu1_Card0", 0), 37);
        QVERIFY(testsupport::ProfileValue("Settings/xPos", -5) != -5);
        QCOMPARE(card->CallsNamed({"_IRP_MJ_CLOSE"}).size(), 1);
    }

    // The card is addressed first, then its master mute is read, then its routing is sent; sending
    // before the switch would reach the other card. The table's 34 goes out as source 2, and no
    // mute is set along the way.
    void selectingACardSendsItsRoutingWithoutMuting()
    {
        card = std::make_unique<testsupport::RecordingCard>(2);
        auto window = Start({"/WF.EXE"});
        window->Routing().routeTable[1][routing::SpdifOut] = 34;
        // Start-up's calls are dropped so that index 0 is the first call SelectCard makes.
        card->Clear();
        window->SelectCard(1);
        QCOMPARE(window->Cards().currentCard, 1);
        const QStringList calls = card->Calls();
        QCOMPARE(calls.at(0), QStringLiteral("_WFSetCardNumber 1 -> 1"));
        QCOMPARE(calls.at(1), QStringLiteral("_GetMuteState 655363 -> 1"));
        QCOMPARE(calls.at(2), QStringLiteral("_WFSetSpdifOutSrc 2 -> 1"));
        QCOMPARE(calls.filter("_SetMute ").size(), 0);

        // The addressed card, or one that is not there, changes nothing.
        card->Clear();
        window->SelectCard(1);
        window->SelectCard(2);
        window->SelectCard(-1);
        QVERIFY(card->Calls().isEmpty());
    }

    // Every card's solos come back at the next start on every edition: the
    // loader reads with the same count of button entries the save wrote with.
    void everyCardsSolosComeBack_data()
    {
        // Four kinds with two card counts each make eight rows. The solo is set on the last card,
        // index 1 or 3, so the per-card data before it has to be read in step too.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cards");
        for (int kind : {0, 2, 4, 6})
            for (int cards : {2, 4})
                QTest::addRow("kind %d, %d cards", kind, cards) << kind << cards;
    }
    void everyCardsSolosComeBack()
    {
        QFETCH(int, kind);
        QFETCH(int, cards);
        testsupport::WriteMachineKey(kind);
        card = std::make_unique<testsupport::RecordingCard>(cards);
        auto window = Start({"/m"});
        QVERIFY(window);
        const int last = cards - 1;
        window->SelectCard(last);
        const auto& buttons = mixer::MixerButtonTable();
        // Searches down from the last active button for the highest solo entry. That is the one a
        // loader reading with a smaller count would lose.
        int solo = window->Mixer().ActiveButtons() - 1;
        while (solo >= 0 && !buttons[static_cast<std::size_t>(solo)].IsSolo())
            --solo;
        QVERIFY(solo >= 0);
        window->Mixer().OnSoloPressed(buttons[static_cast<std::size_t>(solo)].id, 1);
        QCOMPARE(window->Mixer().m_nSolo, 1);
        // Both are copies, since the window they come from is gone before the comparison.
        const auto counts = window->Mixer().soloCount;
        const auto snapshots = window->Mixer().soloSnapshot;
        QCOMPARE(snapshots[static_cast<std::size_t>(last)][static_cast<std::size_t>(solo)], 1);
        QVERIFY(window->SettingsFile().SaveSettings(QString()));
        // The first window is destroyed before the second is built, so the solos can come back
        // only through what was saved.
        window.reset();

        window = Start({"/m"});
        QVERIFY(window);
        QCOMPARE(window->Cards().currentCard, last);
        QCOMPARE(window->Mixer().soloCount, counts);
        // Compares the solo entries of every card, not just the last, so a value that lands on the
        // wrong card is caught too.
        for (int n = 0; n < cards; ++n)
            for (int i = 0; i < window->Mixer().ActiveButtons(); ++i)
                if (buttons[static_cast<std::size_t>(i)].IsSolo())
                    QCOMPARE(window->Mixer().soloSnapshot[static_cast<std::size_t>(n)]
                                                         [static_cast<std::size_t>(i)],
                             snapshots[static_cast<std::size_t>(n)][static_cast<std::size_t>(i)]);
        QCOMPARE(window->Mixer().m_nSolo, 1);
    }

    // Closing records OpenWF 0, so a start that repeats the last state stays hidden, but it writes
    // no last-setting file; the exit command does that. The icon's message then shows the same
    // window again, so closing must not destroy it.
    void closingOnlyHides()
    {
        auto window = Start();
        QVERIFY(window->isVisible());
        window->close();
        QVERIFY(!window->isVisible());
        QVERIFY(!QFile::exists(LastSettingFile()));
        QCOMPARE(testsupport::ProfileValue("Setup/OpenWF", -1), 0);
        window->OnNotifyIcon(0x203);
        QVERIFY(window->isVisible());
    }
};

// The test class is declared in a .cpp, so moc's output has to be included after it; without that
// the class would have no meta-object and the program would not link.
QTEST_MAIN(TestPanelStartup)
#include "TestPanelStartup.moc"

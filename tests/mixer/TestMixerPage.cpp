// The Mixer page and the DVD Output page on the real controls: which controls
// each edition builds and where, what a fader, a button, a preset, the save
// button, a selector and the tray's commands send to the card, the speaker
// modes, and the pages' pictures.
#define QTEST_QPA_MOUSE_HANDLING

#include "card/Edition.h"
#include "controls/BitmapHelpers.h"
#include "controls/CDropDownSelector.h"
#include "controls/CSlider.h"
#include "controls/CToggleButton.h"
#include "controls/ControlSupport.h"
#include "controls/ControlToolTip.h"
#include "mixer/MixerPage.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "tests/controls/ControlTestSupport.h"
#include "tests/support/FakeShell.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <memory>

using controltest::Grab;
using controltest::IsFilled;
using controltest::ShowsPicture;
using platform::MakeLong;

namespace {

// A card channel is the channel number times 65536 plus the side, 1 for left and 2 for right. The
// master is channel 10, so its right side is 655362.
constexpr int32_t kWave1Left = 0 * 65536 + 1;
constexpr int32_t kWave1Right = 0 * 65536 + 2;
constexpr int32_t kMasterLeft = 10 * 65536 + 1;
constexpr int32_t kMasterRight = 10 * 65536 + 2;

// The Wide case leaves the switch for the last return, so a value is returned for every layout
// while the switch itself has no default.
int PageWidth(int cardKind)
{
    switch (card::EditionOf(cardKind).pageLayout) {
    case card::PageLayout::Compact:
        return geometry::kCompactMixerPageWidth;
    case card::PageLayout::Kind6:
        return geometry::kKind6MixerPageWidth;
    case card::PageLayout::Wide:
        break;
    }
    return geometry::kWidePageWidth;
}

// The main window's part: its page area paints the current page's kept
// picture, and its command handling gives every command to the page's
// buttons first, then, on the Mixer page, to the page's controls.
class PageArea : public QWidget, public platform::CommandTarget
{
public:
    // Keeps a record of each command and of whether the page took it. On pages other than the
    // Mixer page a command that no button takes ends up as not handled, which several tests check.
    void OnCommand(platform::Command command) override
    {
        bool taken = page->OnButtonCommand(command);
        if (!taken && *currentPage == page::Mixer)
            taken = page->OnControlCommand(command);
        commands << command;
        handled << taken;
    }

    // Neither pointer is owned. page stays null until Panel::Build sets it, so the area must not
    // be shown or given commands before that; currentPage points at the panel's field, so a test
    // switches pages by assigning that field.
    mixer::MixerPage* page = nullptr;
    const int* currentPage = nullptr;
    QList<platform::Command> commands;
    QList<bool> handled;

protected:
    // Asks the page for its picture at the widget's size and pixel ratio, then copies just the
    // region that needs repainting.
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const qreal ratio = devicePixelRatioF();
        const QImage& picture = *currentPage == page::Dvd ? page->DvdPicture(size(), ratio)
                                                          : page->MixerPicture(size(), ratio);
        controls::CopyPictureArea(painter, picture, event->region());
    }
};

// One panel of an edition with the page built the way start-up builds it.
struct Panel
{
    // Prepares the card context, the model's counts and the area, but leaves the page unbuilt.
    // Tests use the gap to set stored modes, the fader range or the current page, which building
    // then has to respect.
    explicit Panel(int cardKind, int cardCount = 1) : card(cardCount)
    {
        cards.cardKind = cardKind;
        cards.outputMixerEdition = card::EditionOf(cardKind).outputMixerEdition;
        cards.dvdEdition = card::EditionOf(cardKind).hasDvdPage;
        cards.cardCount = cardCount;
        const mixer::ActiveCounts counts = mixer::ActiveEntryCounts(cardKind);
        model.faderCount = counts.faders;
        model.buttonCount = counts.buttons;
        area.resize(PageWidth(cardKind), geometry::kPageHeight);
        area.currentPage = &currentPage;
    }

    // Builds the master strip first, then strips 0 to 9 for every edition; the counts set in the
    // constructor decide which entries get a control. The page works with the panel's own fields,
    // so tests can change currentPage afterwards and read the selected preset and the modes back.
    void Build()
    {
        page = std::make_unique<mixer::MixerPage>(
            mixer::MixerPage::Context{card.Api(), cards, model, files, area, shell, profile,
                                      selectedPreset, outputMode, spdifMode, speakerRear,
                                      speakerCenter, currentPage},
            area);
        area.page = page.get();
        page->BuildMixerStrip(geometry::kMasterStrip);
        for (int strip = 0; strip <= 9; ++strip)
            page->BuildMixerStrip(strip);
        page->CreatePresetButtons();
        if (cards.dvdEdition)
            page->CreateSpeakerButtons();
    }

    // Simulated mouse clicks go through the platform's window handling here, so the window has to
    // be shown and active first. Returns false if that does not happen in time; callers wrap it in
    // QVERIFY to stop there.
    bool ShowActive()
    {
        area.show();
        area.activateWindow();
        return QTest::qWaitForWindowActive(&area);
    }

    // Looks up a control id among the active entries alone. An id the edition does not have gives
    // -1, and Fader then returns null, which controlsByEdition uses to check that fader 1009
    // exists in the full edition alone.
    int FaderEntry(int id) const
    {
        const auto& faders = model.Faders();
        for (int i = 0; i < model.ActiveFaders(); ++i)
            if (faders[static_cast<std::size_t>(i)].id == id)
                return i;
        return -1;
    }
    int ButtonEntry(int id) const
    {
        for (int i = 0; i < model.ActiveButtons(); ++i)
            if (mixer::MixerButtonTable()[static_cast<std::size_t>(i)].id == id)
                return i;
        return -1;
    }
    controls::CSlider* Fader(int id) const
    {
        return qobject_cast<controls::CSlider*>(page->FaderWindow(FaderEntry(id)));
    }
    controls::CToggleButton* Button(int id) const
    {
        return qobject_cast<controls::CToggleButton*>(page->ButtonWindow(ButtonEntry(id)));
    }
    // Null when the edition has no selectors, or when the control with this id is of another
    // class.
    controls::CDropDownSelector* Selector(int id) const
    {
        return qobject_cast<controls::CDropDownSelector*>(page->Control(id));
    }

    QStringList CallsNamed(const QStringList& names) const { return card.CallsNamed(names); }

    // The order of these members matters: the model and the files take the card and the context
    // when they are constructed, so those come first. Members are destroyed in reverse order, so
    // the page goes before the area that is the parent of its controls.
    testsupport::RecordingCard card;
    card::CardContext cards;
    mixer::MixerModel model{card.Api(), cards};
    mixer::MixerFile files{card.Api(), cards, model};
    testsupport::FakeShell shell;
    platform::Profile profile;
    int selectedPreset = 0;
    int outputMode = 0;
    int spdifMode = 0;
    bool speakerRear = true;
    bool speakerCenter = true;
    int currentPage = page::Mixer;
    PageArea area;
    std::unique_ptr<mixer::MixerPage> page;
};

// Removes trailing slashes so that the result can be compared with the page's mixerFileFolder and
// joined to a file name with a single slash.
QString ProgramFolder()
{
    QString folder = platform::folders::ProgramDataDir();
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QImage Picture(int number)
{
    return controls::LoadBitmapResource(number);
}
QImage Picture(const char* name)
{
    return controls::LoadBitmapResource(QString::fromLatin1(name));
}

// Whether the button shows the picture over its whole rectangle.
bool ButtonShows(QWidget* button, const QImage& picture)
{
    // The area compared is the button's own size, not the picture's, so a picture that leaves part
    // of the button uncovered does not pass.
    return ShowsPicture(Grab(button), QPoint(0, 0), picture, QRect(QPoint(0, 0), button->size()));
}

// Writes a call the way the recording card logs it: Call("_SetOutput", 1) gives "_SetOutput 1 ->
// 1". A third number selects the other overload, so a call with two arguments has to spell out its
// result; with just two numbers the second would be taken for the result.
QString Call(const char* name, int argument, int result = 1)
{
    return QStringLiteral("%1 %2 -> %3").arg(QLatin1String(name)).arg(argument).arg(result);
}
QString Call(const char* name, int first, int second, int result)
{
    return QStringLiteral("%1 %2 %3 -> %4")
        .arg(QLatin1String(name))
        .arg(first)
        .arg(second)
        .arg(result);
}

} // namespace

class TestMixerPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and before each data row. The stored profile and the program folder
    // are emptied, so that a preset file or a speaker mode written by one row cannot reach the
    // next.
    void init()
    {
        testsupport::ClearProfile();
        QDir(ProgramFolder()).removeRecursively();
    }

    void controlsByEdition_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::addColumn<int>("faders");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("selectors");
        QTest::addColumn<bool>("speakerButtons");
        QTest::newRow("full edition") << 0 << 42 << 41 << false << false;
        QTest::newRow("kind 2, output mixer") << 2 << 30 << 29 << true << false;
        QTest::newRow("kind 4, DVD") << 4 << 30 << 29 << false << true;
        QTest::newRow("kind 6, 7.1 output mixer") << 6 << 34 << 33 << true << false;
    }
    // Compares the built controls with the tables, then repeats some places as plain numbers. The
    // second part matters because the page and the first part read the same tables, so an entry
    // changed by mistake would pass there.
    void controlsByEdition()
    {
        QFETCH(int, cardKind);
        QFETCH(int, faders);
        QFETCH(int, buttons);
        QFETCH(bool, selectors);
        QFETCH(bool, speakerButtons);
        Panel panel(cardKind);
        panel.Build();
        controls::ControlToolTip& tips = controls::ControlToolTip::ForWindow(&panel.area);

        const auto& faderTable = panel.model.Faders();
        // Runs over the whole table, not just the active entries, so that a control built for an
        // entry beyond the edition's count is noticed too.
        for (int i = 0; i < mixer::kFaderTableEntries; ++i) {
            const mixer::MixerFaderEntry& entry = faderTable[static_cast<std::size_t>(i)];
            QWidget* window = panel.page->FaderWindow(i);
            QCOMPARE(panel.page->HasFader(i), i < faders);
            if (i >= faders)
                continue;
            const geometry::Point origin = geometry::StripOrigin(entry.strip);
            QCOMPARE(window->parentWidget(), &panel.area);
            QCOMPARE(window->windowTitle(), QStringLiteral("Slider"));
            QCOMPARE(window->pos(), QPoint(origin.x + entry.x, origin.y + entry.y));
            QCOMPARE(tips.TipText(window), QLatin1String(entry.tooltip));
            QVERIFY(!window->isVisible());
        }
        for (int i = 0; i < mixer::kButtonEntries; ++i) {
            const mixer::MixerButtonEntry& entry =
                mixer::MixerButtonTable()[static_cast<std::size_t>(i)];
            QWidget* window = panel.page->ButtonWindow(i);
            QCOMPARE(panel.page->HasButton(i), i < buttons);
            if (i >= buttons)
                continue;
            const geometry::Point origin = geometry::StripOrigin(entry.strip);
            QCOMPARE(window->windowTitle(), QStringLiteral("ToggleButton"));
            QCOMPARE(window->geometry(),
                     controls::RectFromLtrb(entry.rect).translated(origin.x, origin.y));
            QCOMPARE(tips.TipText(window), QLatin1String(entry.tooltip));
            QVERIFY(!window->isVisible());
        }

        // The places as the page's layout gives them.
        QCOMPARE(panel.Fader(1011)->pos(), QPoint(11, 187));
        QCOMPARE(panel.Fader(2011)->pos(), QPoint(46, 187));
        QCOMPARE(panel.Fader(1000)->pos(), QPoint(92, 187));
        // Strip 3 starts at 90 + 3 * 53 = 249, and the right pan control lies 26 pixels into it,
        // at x 275.
        QCOMPARE(panel.Fader(2103)->pos(), QPoint(90 + 3 * 53 + 26, 145));
        QCOMPARE(panel.Button(3011)->geometry(), QRect(19, 357, 52, 24));
        QCOMPARE(panel.Button(7006)->geometry(), QRect(90 + 6 * 53 + 25, 367, 24, 18));
        QCOMPARE(panel.Fader(1009) != nullptr, faders == 42);

        const geometry::PresetButtonRow row = geometry::PresetButtonRects(cardKind);
        // The fourth preset's id does not follow the other three, so the ids are listed instead of
        // counted up from the first.
        const std::array<int, 4> presetIds{4711, 4712, 4713, 4720};
        for (std::size_t k = 0; k < presetIds.size(); ++k) {
            QWidget* preset = panel.page->Control(presetIds[k]);
            QVERIFY(preset != nullptr);
            QCOMPARE(preset->geometry(), controls::RectFromLtrb(row.presets[k]));
            QVERIFY(!preset->isVisible());
        }
        QCOMPARE(panel.page->Control(4721)->geometry(), controls::RectFromLtrb(row.save));

        QCOMPARE(panel.Selector(10000) != nullptr, selectors);
        QCOMPARE(panel.Selector(10001) != nullptr, selectors);
        if (selectors) {
            QCOMPARE(panel.Selector(10000)->geometry(), QRect(4, 91, 92, 11));
            QCOMPARE(panel.Selector(10001)->geometry(), QRect(154, 91, 92, 11));
        }
        QCOMPARE(panel.page->Control(4865) != nullptr, speakerButtons);
        QCOMPARE(panel.page->Control(4866) != nullptr, speakerButtons);
        if (speakerButtons) {
            QCOMPARE(panel.page->Control(4865)->geometry(), QRect(233, 231, 47, 33));
            QCOMPARE(panel.page->Control(4866)->geometry(), QRect(160, 231, 33, 44));
            QVERIFY(!panel.page->Control(4865)->isVisible());
        }
    }

    void showAndHide_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::addColumn<bool>("selectorsShown");
        QTest::newRow("full edition") << 0 << false;
        QTest::newRow("kind 2 shows its selectors") << 2 << true;
        QTest::newRow("kind 6 never shows them") << 6 << false;
    }
    void showAndHide()
    {
        QFETCH(int, cardKind);
        QFETCH(bool, selectorsShown);
        Panel panel(cardKind);
        panel.Build();
        // A widget counts as visible only while its parent is shown, so the area has to be shown
        // before the page's controls can be checked.
        panel.area.show();
        panel.page->Show(true);
        QVERIFY(panel.Fader(1000)->isVisible());
        QVERIFY(panel.Fader(2106)->isVisible());
        QVERIFY(panel.Button(3011)->isVisible());
        QVERIFY(panel.Button(7000)->isVisible());
        for (int id : {4711, 4712, 4713, 4720, 4721})
            QVERIFY(panel.page->Control(id)->isVisible());
        // Control returns null in the full edition, which has no selectors, and the check is then
        // skipped. Kind 6 does build them, yet Show(true) has to leave them hidden.
        for (int id : {10000, 10001})
            if (QWidget* selector = panel.page->Control(id))
                QCOMPARE(selector->isVisible(), selectorsShown);

        panel.page->Show(false);
        // Checks all direct children instead of a list of ids, so a control added to the page
        // later is covered without changing the test.
        for (QWidget* child : panel.area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(!child->isVisible(), qPrintable(child->metaObject()->className()));
    }

    // The speaker buttons belong to the DVD page, so showing the Mixer page's controls must not
    // bring them up; ShowSpeakerButtons alone switches them.
    void speakerButtonsShowOnTheirOwn()
    {
        Panel panel(4);
        panel.Build();
        panel.area.show();
        panel.page->Show(true);
        QVERIFY(!panel.page->Control(4865)->isVisible());
        panel.page->ShowSpeakerButtons(true);
        QVERIFY(panel.page->Control(4865)->isVisible());
        QVERIFY(panel.page->Control(4866)->isVisible());
        panel.page->ShowSpeakerButtons(false);
        QVERIFY(!panel.page->Control(4866)->isVisible());
    }

    void faderRangeAtStart_data()
    {
        QTest::addColumn<int>("selectRange");
        QTest::addColumn<int>("channelBottom");
        QTest::newRow("0 to -72 dB") << 0 << -72;
        QTest::newRow("0 to -144 dB") << 1 << -144;
    }
    // A fader with N positions accepts values from -(N - 1) to 0 and reports value + N - 1. With
    // 73 positions -72 reports 0 and -71 reports 1; with 145 positions the same happens at -144
    // and -143.
    void faderRangeAtStart()
    {
        QFETCH(int, selectRange);
        QFETCH(int, channelBottom);
        Panel panel(0);
        // Has to be set before Build, because the channel faders are given their number of
        // positions there.
        panel.model.selectRange = selectRange;
        panel.Build();
        // The bottom end in offset terms is minus (positions - 1).
        for (int id : {1000, 2009, 1007}) {
            // A value far below the range is held at the bottom end, so this shows that end
            // whichever range was chosen.
            panel.page->ShowFader(panel.FaderEntry(id), -1000);
            QCOMPARE(panel.Fader(id)->ReportedValue(), 0);
            panel.Fader(id)->SetValue(channelBottom);
            QCOMPARE(panel.Fader(id)->ReportedValue(), 0);
            panel.Fader(id)->SetValue(channelBottom + 1);
            QCOMPARE(panel.Fader(id)->ReportedValue(), 1);
        }
        // The master keeps its 73 positions.
        controls::CSlider* master = panel.Fader(1011);
        master->SetValue(-72);
        QCOMPARE(master->ReportedValue(), 0);
        master->SetValue(-71);
        QCOMPARE(master->ReportedValue(), 1);
        // A pan control takes its position as it is.
        panel.page->ShowFader(panel.FaderEntry(1100), 150);
        QCOMPARE(panel.Fader(1100)->ReportedValue(), 150);

        // A later change of the range moves the bottom end of an existing fader: with 145
        // positions -144 now reports 0.
        panel.page->SetFaderPositions(panel.FaderEntry(1011), 145);
        master->SetValue(-144);
        QCOMPARE(master->ReportedValue(), 0);
        // Setting values, showing values and changing the range must not send commands; those are
        // kept for what the user does.
        QVERIFY(panel.area.commands.isEmpty());
    }

    void fillBarColours_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("channel fader") << 1004 << QColor(103, 94, 176);
        QTest::newRow("master fader") << 2011 << QColor(150, 31, 31);
    }
    void fillBarColours()
    {
        QFETCH(int, id);
        QFETCH(QColor, colour);
        Panel panel(0);
        panel.Build();
        panel.area.show();
        panel.page->Show(true);
        controls::CSlider* fader = panel.Fader(id);
        fader->SetValue(0);
        // The bar runs from the thumb's top down to row 124 in columns 9..11.
        const QImage shown = Grab(fader);
        // The height makes the rectangle end at row 123 wherever the thumb is: with the thumb's
        // bottom at row 20 it starts at row 21 and is 103 rows high.
        QVERIFY(IsFilled(
            shown, QRect(9, fader->ThumbRect().bottom() + 1, 3, 123 - fader->ThumbRect().bottom()),
            colour.rgb()));
    }

    void rightClickReturnsToTheDefault_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("call");
        QTest::newRow("volume fader to 0 dB")
            << 1000 << -30 << Call("_SetVolume", kWave1Left, 0, 1);
        // Pan positions are 100 above the card's pan value, so the start of 120 is a pan of 20,
        // and the default of the left side is position 0, sent as -100.
        QTest::newRow("left pan to full left")
            << 1100 << 120 << Call("_SetPan", kWave1Left, -100, 1);
        QTest::newRow("right pan to full right")
            << 2100 << 40 << Call("_SetPan", kWave1Right, 100, 1);
    }
    void rightClickReturnsToTheDefault()
    {
        QFETCH(int, id);
        QFETCH(int, start);
        QFETCH(QString, call);
        Panel panel(0);
        // With volBoth at 0 a change goes to one side of the strip, so exactly one call is
        // expected. With 1 the other side would be set as well, as in dragAFaderAndClickAMute.
        panel.model.volBoth = 0;
        panel.Build();
        panel.page->Show(true);
        QVERIFY(panel.ShowActive());
        controls::CSlider* fader = panel.Fader(id);
        fader->SetValue(start);
        // Cleared after the start value is set and directly before the click, so that the list
        // holds nothing but what the click sent.
        panel.card.Clear();
        QTest::mouseClick(fader, Qt::RightButton, {}, fader->ThumbRect().center());
        QCOMPARE(panel.CallsNamed({"_SetVolume", "_SetPan"}), QStringList{call});
    }

    void dragAFaderAndClickAMute()
    {
        Panel panel(0);
        panel.model.volBoth = 1;
        panel.Build();
        panel.page->Show(true);
        QVERIFY(panel.ShowActive());

        controls::CSlider* fader = panel.Fader(1000);
        fader->SetValue(0);
        panel.card.Clear();
        const QPoint grip = fader->ThumbRect().center();
        QTest::mousePress(fader, Qt::LeftButton, {}, grip);
        // 300 pixels is further than the fader can travel, so the thumb ends at the bottom
        // whatever its exact length in pixels.
        QTest::mouseMove(fader, grip + QPoint(0, 300));
        QTest::mouseRelease(fader, Qt::LeftButton, {}, grip + QPoint(0, 300));
        // The bottom of 73 positions is -72 dB, on both sides of the strip.
        QCOMPARE(panel.CallsNamed({"_SetVolume"}),
                 (QStringList{Call("_SetVolume", kWave1Left, 144, 1),
                              Call("_SetVolume", kWave1Right, 144, 1)}));
        QCOMPARE(panel.Fader(2000)->ReportedValue(), 0);
        // The whole drag, from press to release, must arrive as a single command.
        QCOMPARE(panel.area.handled, QList<bool>{true});

        panel.card.Clear();
        controls::CToggleButton* mute = panel.Button(3011);
        const int before = mute->State();
        QTest::mouseClick(mute, Qt::LeftButton, {}, QPoint(10, 10));
        // The master mute is sent with 3 in the side's place, where the strip's faders use 1 and
        // 2. The new state is worked out from the state before the click, so the test does not
        // depend on how the button starts.
        QCOMPARE(panel.CallsNamed({"_SetMute"}),
                 QStringList{Call("_SetMute", 10 * 65536 + 3, 1 - before, 1)});
        QCOMPARE(panel.area.handled.last(), true);
    }

    // The page remembers what each button shows so that a tick need not look
    // at them; a click changes a button behind that record.
    void buttonsShowTheCardAfterClicksAndTicks()
    {
        Panel panel(0);
        panel.model.volBoth = 0;
        panel.Build();
        panel.page->Show(true);
        QVERIFY(panel.ShowActive());
        const card::CardApi& ctl = panel.card.Api();
        controls::CToggleButton* mute = panel.Button(3000);
        // Puts the card and the button into a known state before the first click: the card is set
        // directly and the refresh carries it to the button.
        ctl.SetMute(kWave1Left, 0);
        panel.model.RefreshButtons();
        QCOMPARE(mute->State(), 0);

        // A solo in force locks the mutes: the flipped button is set back.
        panel.model.m_nSolo = 1;
        QTest::mouseClick(mute, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(ctl.GetMuteState(kWave1Left), 0);
        QCOMPARE(mute->State(), 0);
        // A refresh after the refused click must leave the button alone. It would go wrong if the
        // page's record of the button still held the state the click had flipped it to.
        panel.model.RefreshButtons();
        QCOMPARE(mute->State(), 0);

        // Without the lock the click holds, and ticks follow the card both ways.
        panel.model.m_nSolo = 0;
        QTest::mouseClick(mute, Qt::LeftButton, {}, QPoint(10, 10));
        panel.model.RefreshButtons();
        QCOMPARE(ctl.GetMuteState(kWave1Left), 1);
        QCOMPARE(mute->State(), 1);
        // Changes the card behind the page's back in both directions, which shows that a refresh
        // compares with what the button really shows after the earlier click.
        ctl.SetMute(kWave1Left, 0);
        panel.model.RefreshButtons();
        QCOMPARE(mute->State(), 0);
        ctl.SetMute(kWave1Left, 1);
        panel.model.RefreshButtons();
        QCOMPARE(mute->State(), 1);
    }

    void notificationsReachTheModel_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<uint>("wParam");
        QTest::addColumn<int>("lParam");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QStringList>("calls");
        // The volume travels in the second half of wParam as a positive magnitude: 30 means -30 dB
        // and reaches the card as 60.
        const auto volume = [](int magnitude) { return uint(MakeLong(0, uint16_t(magnitude))); };
        QTest::newRow("left volume, magnitude 30")
            << page::Mixer << volume(30) << 1000 << true
            << QStringList{Call("_SetVolume", kWave1Left, 60, 1)};
        QTest::newRow("master right volume")
            << page::Mixer << volume(10) << 2011 << true
            << QStringList{Call("_SetVolume", kMasterRight, 20, 1)};
        // The pan position is in the second half as well, beside the SLC_TRACK code. Position 150
        // becomes 150 - 100 = 50 on the card.
        QTest::newRow("pan position 150")
            << page::Mixer << uint(MakeLong(controls::SLC_TRACK, 150)) << 2100 << true
            << QStringList{Call("_SetPan", kWave1Right, 50, 1)};
        QTest::newRow("mute on") << page::Mixer << 1u << 4000 << true
                                 << QStringList{Call("_SetMute", kWave1Right, 1, 1)};
        QTest::newRow("another page: nothing")
            << page::Wirefield << volume(30) << 1000 << false << QStringList{};
        // In these ids the thousands choose the kind of control and the side, and the last two
        // digits the strip, with 11 for the master. Strip 10 is a gap, so 1010 matches no fader
        // and must be left unhandled.
        QTest::newRow("strip 10 has no fader")
            << page::Mixer << volume(30) << 1010 << false << QStringList{};
        QTest::newRow("the master has no pan")
            << page::Mixer << volume(30) << 1111 << false << QStringList{};
        QTest::newRow("the master has no right mute")
            << page::Mixer << 1u << 4011 << false << QStringList{};
    }
    void notificationsReachTheModel()
    {
        QFETCH(int, page);
        QFETCH(uint, wParam);
        QFETCH(int, lParam);
        QFETCH(bool, handled);
        QFETCH(QStringList, calls);
        Panel panel(0);
        panel.model.volBoth = 0;
        panel.Build();
        panel.currentPage = page;
        panel.card.Clear();
        // Hands the command straight to the area, without a widget. That lets the test send ids
        // for which no control exists.
        panel.area.OnCommand(platform::Command{wParam, lParam});
        QCOMPARE(panel.area.handled, QList<bool>{handled});
        QCOMPARE(panel.CallsNamed({"_SetVolume", "_SetPan", "_SetMute", "_SetSoloState"}), calls);
    }

    // A press has two effects that must stay in step: the card's solo state is set and the model's
    // count of solos goes up. The count matters because a solo in force locks the mute buttons.
    void soloPressCountsAndIsHandled()
    {
        Panel panel(0);
        panel.model.volBoth = 0;
        panel.Build();
        panel.card.Clear();
        panel.area.OnCommand(platform::Command{1, 6000});
        QCOMPARE(panel.area.handled, QList<bool>{true});
        QCOMPARE(panel.CallsNamed({"_SetSoloState"}),
                 QStringList{Call("_SetSoloState", kWave1Left, 1, 1)});
        QCOMPARE(panel.model.m_nSolo, 1);
    }

    void presetLoadsItsFile_data()
    {
        QTest::addColumn<int>("currentCard");
        QTest::addColumn<int>("presetId");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("fileName");
        // The file name is "save", the card counted from 1, then the preset counted from 1. Card
        // index 2 with preset index 1 gives save32.env.
        QTest::newRow("card 3, preset 2") << 2 << 4712 << 1 << "save32.env";
        QTest::newRow("card 1, preset 4") << 0 << 4720 << 3 << "save14.env";
    }
    void presetLoadsItsFile()
    {
        QFETCH(int, currentCard);
        QFETCH(int, presetId);
        QFETCH(int, selected);
        QFETCH(QString, fileName);
        Panel panel(0, 4);
        panel.cards.currentCard = currentCard;
        // The card API has a current card of its own, apart from the context's. Both are set to
        // the same card so that the values read back later come from the one the preset was loaded
        // for.
        panel.card.Api().WFSetCardNumber(currentCard);
        panel.currentPage = page::Wirefield; // presets act on every page
        panel.Build();
        platform::IniFile file(ProgramFolder() + QLatin1Char('/') + fileName);
        // The file stores decibels and the card half decibels downwards: -20 in the file becomes
        // 40 on the card and 72 - 20 = 52 on the fader.
        file.WriteInt(QStringLiteral("Volume"), QStringLiteral("Wave1 Left Volume"), -20);
        file.WriteInt(QStringLiteral("Volume"), QStringLiteral("Wave1 Left Pan"), 30);
        file.WriteInt(QStringLiteral("Mute"), QStringLiteral("Mute Wave1 Right"), 1);
        QVERIFY(file.Save());
        // Starts with a solo in force, on the card and in the model's count, so that loading has
        // something to clear in both.
        panel.card.Api().SetSoloState(kWave1Left, 1);
        panel.model.m_nSolo = 1;

        panel.page->Show(true);
        QVERIFY(panel.ShowActive());
        // Building and showing may already have asked for redraws, so the count is taken here and
        // only an increase after the click is checked.
        const int redraws = panel.shell.redraws;
        panel.card.Clear();
        QWidget* button = panel.page->Control(presetId);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));

        QCOMPARE(panel.area.handled, QList<bool>{true});
        QCOMPARE(panel.selectedPreset, selected);
        QCOMPARE(panel.page->mixerFileFolder, ProgramFolder());
        const card::CardApi& ctl = panel.card.Api();
        QCOMPARE(ctl.GetVolume(kWave1Left), 40);
        QCOMPARE(ctl.GetPan(kWave1Left), 30);
        QCOMPARE(ctl.GetMuteState(kWave1Right), 1);
        QCOMPARE(ctl.GetSoloState(kWave1Left), 0);
        QCOMPARE(panel.model.m_nSolo, 0);
        QCOMPARE(panel.Fader(1000)->ReportedValue(), 72 - 20);
        QCOMPARE(panel.Button(4000)->State(), 1);
        QVERIFY(panel.shell.redraws > redraws);
        // The solos are cleared before the file is read.
        const QStringList calls = panel.card.Calls();
        QVERIFY(calls.size() > 2);
        QCOMPARE(calls.front(), QStringLiteral("_InitSolo -> 1"));
        QVERIFY(calls[1].startsWith(QStringLiteral("_SetVolume ")));

        // Only the pressed preset shows its selected picture.
        const std::array<int, 4> presetIds{4711, 4712, 4713, 4720};
        // Compares all four buttons, so a preset that keeps its selected picture after another one
        // is pressed is caught.
        for (std::size_t k = 0; k < presetIds.size(); ++k) {
            const bool isSelected = static_cast<int>(k) == selected;
            QVERIFY(ButtonShows(panel.page->Control(presetIds[k]),
                                Picture(isSelected ? res::kPresetButtons[k].selected
                                                   : res::kPresetButtons[k].normal)));
        }
    }

    // A preset whose file does not exist still counts as handled and puts the mixer back to its
    // defaults: volumes at full, left pans at -100, right pans at 100, mutes off. A folder that
    // was chosen before is kept even though nothing was found there.
    void missingPresetResets()
    {
        Panel panel(0);
        panel.Build();
        panel.page->mixerFileFolder = testsupport::SandboxRoot() + QStringLiteral("/nowhere");
        const card::CardApi& ctl = panel.card.Api();
        ctl.SetVolume(kMasterLeft, 100);
        ctl.SetPan(kWave1Right, -40);
        ctl.SetMute(kWave1Left, 1);
        QVERIFY(panel.page->OnButtonCommand(platform::Command::Make(4711)));
        QCOMPARE(panel.page->mixerFileFolder,
                 testsupport::SandboxRoot() + QStringLiteral("/nowhere"));
        QCOMPARE(ctl.GetVolume(kMasterLeft), 0);
        QCOMPARE(ctl.GetPan(kWave1Right), 100);
        // The left pan was not changed by this test; it is read to show that each side gets its
        // own default.
        QCOMPARE(ctl.GetPan(kWave1Left), -100);
        QCOMPARE(ctl.GetMuteState(kWave1Left), 0);
        QCOMPARE(panel.Fader(1011)->ReportedValue(), 72);
    }

    // The reverse of loading: card index 1 and preset index 2 name save23.env, and the card's 60
    // is written as -30 dB.
    void saveWritesTheSelectedPreset()
    {
        Panel panel(0, 2);
        panel.cards.currentCard = 1;
        panel.selectedPreset = 2;
        panel.Build();
        panel.card.Api().WFSetCardNumber(1);
        panel.card.Api().SetVolume(kWave1Left, 60);
        panel.card.Api().SetMute(kWave1Right, 1);
        panel.page->Show(true);
        QVERIFY(panel.ShowActive());
        QTest::mouseClick(panel.page->Control(4721), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(panel.area.handled, QList<bool>{true});
        QCOMPARE(panel.page->mixerFileFolder, ProgramFolder());
        const platform::IniFile saved(ProgramFolder() + QStringLiteral("/save23.env"));
        QVERIFY(saved.Existed());
        // The fallback values, 1 here and 0 for the mute, differ from the expected ones, so a key
        // that was never written cannot pass.
        QCOMPARE(saved.ReadInt(QStringLiteral("Volume"), QStringLiteral("Wave1 Left Volume"), 1),
                 -30);
        QCOMPARE(saved.ReadInt(QStringLiteral("Mute"), QStringLiteral("Mute Wave1 Right"), 0), 1);
        // The executable's own folder is never written.
        QVERIFY(!QFile::exists(platform::folders::ExecutableDir() + QStringLiteral("save23.env")));
    }

    void selectorsShowTheStoredItems()
    {
        Panel panel(2);
        panel.spdifMode = 3;
        panel.outputMode = 1;
        // Cleared before Build, not after, because the test is about what building sends: showing
        // a stored mode must not set the source on the card again.
        panel.card.Clear();
        panel.Build();
        // The modes count from 0 and the selector's items from 1, so a stored mode of 3 shows as
        // item 4.
        QCOMPARE(panel.Selector(10000)->Current(), 4);
        QCOMPARE(panel.Selector(10001)->Current(), 2);
        QCOMPARE(panel.CallsNamed({"_WFSetSpdifOutSrc", "_WFSetOutPort12Src"}), QStringList{});
    }

    void selectorChoiceSendsItsCode_data()
    {
        QTest::addColumn<int>("selectorId");
        QTest::addColumn<int>("item"); // counted from 1
        QTest::addColumn<QString>("call");
        // The card's codes do not follow the order of the items: items 1, 2, 3 and 4 send 1, 2, 0
        // and 4.
        QTest::newRow("S/PDIF: output mixer") << 10000 << 1 << Call("_WFSetSpdifOutSrc", 1);
        QTest::newRow("S/PDIF: S/PDIF in") << 10000 << 2 << Call("_WFSetSpdifOutSrc", 2);
        QTest::newRow("S/PDIF: wave") << 10000 << 3 << Call("_WFSetSpdifOutSrc", 0);
        QTest::newRow("S/PDIF: input 1/2") << 10000 << 4 << Call("_WFSetSpdifOutSrc", 4);
        QTest::newRow("output 1/2: wave") << 10001 << 3 << Call("_WFSetOutPort12Src", 0);
        QTest::newRow("output 1/2: input 1/2") << 10001 << 4 << Call("_WFSetOutPort12Src", 4);
    }
    void selectorChoiceSendsItsCode()
    {
        QFETCH(int, selectorId);
        QFETCH(int, item);
        QFETCH(QString, call);
        Panel panel(2);
        panel.Build();
        panel.page->Show(true);
        panel.card.Clear();
        // Sends the message of a finished choice directly, so the drop-down list does not have to
        // be opened.
        panel.Selector(selectorId)->SendMessage(controls::SDM_ITEMCHOSEN, 0, item);
        QCOMPARE(panel.CallsNamed({"_WFSetSpdifOutSrc", "_WFSetOutPort12Src"}), QStringList{call});
        QCOMPARE(selectorId == 10000 ? panel.spdifMode : panel.outputMode, item - 1);
        // The other selector's mode has to stay at its start value, which shows that the two do
        // not share one field.
        QCOMPARE(selectorId == 10000 ? panel.outputMode : panel.spdifMode, 0);
        // The window's own handling gets the command too.
        QCOMPARE(panel.area.handled, QList<bool>{false});

        // On another page the same message must not reach the card, in contrast to the tray's
        // commands, which work from any page.
        panel.currentPage = page::Wirefield;
        panel.card.Clear();
        panel.Selector(selectorId)->SendMessage(controls::SDM_ITEMCHOSEN, 0, 1);
        QCOMPARE(panel.CallsNamed({"_WFSetSpdifOutSrc", "_WFSetOutPort12Src"}), QStringList{});
    }

    void traySourceCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("spdif");
        QTest::addColumn<int>("item");
        // The commands come in another order than the selector's items: 32813 to 32816 stand for
        // items 0, 2, 3 and 1, counted from 0. The position of a command therefore cannot be used
        // as an item.
        QTest::newRow("32813 output mixer to S/PDIF")
            << 32813 << Call("_WFSetSpdifOutSrc", 1) << true << 0;
        QTest::newRow("32814 wave to S/PDIF") << 32814 << Call("_WFSetSpdifOutSrc", 0) << true << 2;
        QTest::newRow("32815 input 1/2 to S/PDIF")
            << 32815 << Call("_WFSetSpdifOutSrc", 4) << true << 3;
        QTest::newRow("32816 S/PDIF in to S/PDIF")
            << 32816 << Call("_WFSetSpdifOutSrc", 2) << true << 1;
        QTest::newRow("32817 output mixer to 1/2")
            << 32817 << Call("_WFSetOutPort12Src", 1) << false << 0;
        QTest::newRow("32818 wave to 1/2") << 32818 << Call("_WFSetOutPort12Src", 0) << false << 2;
        QTest::newRow("32819 input 1/2 to 1/2")
            << 32819 << Call("_WFSetOutPort12Src", 4) << false << 3;
        QTest::newRow("32820 S/PDIF in to 1/2")
            << 32820 << Call("_WFSetOutPort12Src", 2) << false << 1;
    }
    void traySourceCommands()
    {
        QFETCH(int, command);
        QFETCH(QString, call);
        QFETCH(bool, spdif);
        QFETCH(int, item);
        Panel panel(2);
        panel.spdifMode = 0;
        panel.outputMode = 0;
        // The tray can be used while another page is open, so the test leaves the Mixer page on
        // purpose and still expects the card, the mode and the selector to follow.
        panel.currentPage = page::Wirefield;
        panel.Build();
        panel.card.Clear();
        QVERIFY(panel.page->OnMenuCommand(command));
        QCOMPARE(panel.CallsNamed({"_WFSetSpdifOutSrc", "_WFSetOutPort12Src"}), QStringList{call});
        QCOMPARE(spdif ? panel.spdifMode : panel.outputMode, item);
        QCOMPARE(panel.Selector(spdif ? 10000 : 10001)->Current(), item + 1);
        QCOMPARE(panel.Selector(spdif ? 10001 : 10000)->Current(), 1);
        // Moving the selector to the new item must not send a command, or the source would be set
        // a second time.
        QVERIFY(panel.area.commands.isEmpty());
    }

    void sourceTimerReadsBack_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("item"); // -1: nothing changes
        QTest::newRow("0 wave") << 0 << 2;
        QTest::newRow("1 output mixer") << 1 << 0;
        QTest::newRow("2 S/PDIF in") << 2 << 1;
        // Codes 3 and 4 both mean input 1/2 and lead to item 3, though a choice in the selector
        // sends 4. A code outside 0 to 4 leaves the modes as they are.
        QTest::newRow("3 input 1/2") << 3 << 3;
        QTest::newRow("4 input 1/2") << 4 << 3;
        QTest::newRow("5 unknown") << 5 << -1;
        QTest::newRow("-1 unknown") << -1 << -1;
    }
    void sourceTimerReadsBack()
    {
        QFETCH(int, code);
        QFETCH(int, item);
        Panel panel(2);
        // Both modes start at 1, so that "nothing changes" can be told from a reset to 0.
        panel.spdifMode = 1;
        panel.outputMode = 1;
        panel.Build();
        panel.card.Api().WFSetSpdifOutSrc(code);
        panel.card.Api().WFSetOutPort12Src(code);
        panel.card.Clear();
        panel.page->OnSourceTimer();
        // Compares the complete list of calls: the card is asked to update first and is then read
        // once for each selector. Reading before the update would fail here.
        QCOMPARE(panel.card.Calls(),
                 (QStringList{QStringLiteral("_WFUpdate -> 1"),
                              QStringLiteral("_WFGetOutPort12Src -> %1").arg(code),
                              QStringLiteral("_WFGetSpdifOutSrc -> %1").arg(code)}));
        const int expected = item < 0 ? 1 : item;
        QCOMPARE(panel.spdifMode, expected);
        QCOMPARE(panel.outputMode, expected);
        QCOMPARE(panel.Selector(10000)->Current(), expected + 1);
        QCOMPARE(panel.Selector(10001)->Current(), expected + 1);

        // Away from the Mixer page the card is not asked.
        panel.currentPage = page::Wirefield;
        panel.card.Clear();
        panel.page->OnSourceTimer();
        QCOMPARE(panel.card.Calls(), QStringList{});
    }

    void speakerButtons_data()
    {
        QTest::addColumn<bool>("rear");
        QTest::addColumn<bool>("centre");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("mode");
        // The mode is 1 for the rear speakers plus 2 for the centre. With the centre on, pressing
        // the rear button gives 3; with rear alone on, pressing it again gives 0.
        QTest::newRow("rear on, centre on already") << false << true << 4866 << 3;
        QTest::newRow("rear off") << true << false << 4866 << 0;
        QTest::newRow("centre on") << false << false << 4865 << 2;
        QTest::newRow("centre off, rear stays") << true << true << 4865 << 1;
    }
    void speakerButtons()
    {
        QFETCH(bool, rear);
        QFETCH(bool, centre);
        QFETCH(int, button);
        QFETCH(int, mode);
        Panel panel(4);
        panel.currentPage = page::Dvd;
        panel.speakerRear = rear;
        panel.speakerCenter = centre;
        panel.Build();
        panel.page->ShowSpeakerButtons(true);
        QVERIFY(panel.ShowActive());
        panel.card.Clear();
        // One press has to reach five places: the card, the stored setting, the two flags, the
        // button pictures and the page's redraw. The checks below take them one by one.
        QTest::mouseClick(panel.page->Control(button), Qt::LeftButton, {}, QPoint(5, 5));

        QCOMPARE(panel.area.handled, QList<bool>{true});
        QCOMPARE(panel.card.Calls(), QStringList{Call("_SetOutput", mode)});
        QCOMPARE(testsupport::ProfileValue(QStringLiteral("Settings/DVD"), -1), mode);
        QCOMPARE(panel.speakerRear, (mode & 1) != 0);
        QCOMPARE(panel.speakerCenter, (mode & 2) != 0);
        QVERIFY(ButtonShows(panel.page->Control(4866),
                            Picture((mode & 1) != 0 ? res::kRearButtonDown : res::kRearButtonUp)));
        QVERIFY(
            ButtonShows(panel.page->Control(4865),
                        Picture((mode & 2) != 0 ? res::kCentreButtonDown : res::kCentreButtonUp)));
        QVERIFY(panel.shell.redraws > 0);

        // The buttons lie on top of the speaker picture and would appear in the grabbed image, so
        // they are hidden before the comparison.
        panel.page->ShowSpeakerButtons(false);
        const QImage page = Grab(&panel.area);
        QVERIFY(ShowsPicture(page, QPoint(0, 56),
                             Picture(res::kSpeakerPictures[static_cast<std::size_t>(mode)])));
    }

    void applySpeakerModeAtStart()
    {
        Panel panel(4);
        panel.speakerRear = true;
        panel.speakerCenter = false;
        panel.Build();
        panel.card.Clear();
        // Sends the mode held in the flags without a press: rear without centre is 1. The mode is
        // stored and the buttons get their pictures, as after a click.
        panel.page->ApplySpeakerMode();
        QCOMPARE(panel.card.Calls(), QStringList{Call("_SetOutput", 1)});
        QCOMPARE(testsupport::ProfileValue(QStringLiteral("Settings/DVD"), -1), 1);
        QVERIFY(ButtonShows(panel.page->Control(4866), Picture(res::kRearButtonDown)));
        QVERIFY(ButtonShows(panel.page->Control(4865), Picture(res::kCentreButtonUp)));
    }

    void traySpeakerCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("rear");
        QTest::addColumn<bool>("centre");
        QTest::newRow("32822 front only") << 32822 << false << false;
        QTest::newRow("32823 front and rear") << 32823 << true << false;
        QTest::newRow("32824 front and centre") << 32824 << false << true;
        // Both flags are already true in a new panel, so this row changes neither, yet one redraw
        // is still expected.
        QTest::newRow("32825 front, rear and centre") << 32825 << true << true;
    }
    void traySpeakerCommands()
    {
        QFETCH(int, command);
        QFETCH(bool, rear);
        QFETCH(bool, centre);
        Panel panel(4);
        panel.currentPage = page::Dvd;
        panel.Build();
        panel.area.show();
        panel.card.Clear();
        QVERIFY(panel.page->OnMenuCommand(command));
        QCOMPARE(panel.speakerRear, rear);
        QCOMPARE(panel.speakerCenter, centre);
        QCOMPARE(panel.shell.redraws, 1);
        // Neither the card nor the stored mode follows until a button is pressed.
        QCOMPARE(panel.card.Calls(), QStringList{});
        // The -1 is the fallback for a missing setting: init has emptied the profile, so reading
        // it back proves that nothing was stored.
        QCOMPARE(testsupport::ProfileValue(QStringLiteral("Settings/DVD"), -1), -1);
        const QImage page = Grab(&panel.area);
        QVERIFY(ShowsPicture(
            page, QPoint(0, 56),
            Picture(res::kSpeakerPictures[std::size_t((rear ? 1 : 0) + (centre ? 2 : 0))])));
        QVERIFY(ButtonShows(panel.page->Control(4866),
                            Picture(rear ? res::kRearButtonDown : res::kRearButtonUp)));
    }

    void mixerPagePicture_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("secondHeader");
        QTest::addColumn<int>("strips");
        QTest::newRow("full edition") << 0 << 368 << 300 << 10;
        QTest::newRow("kind 2") << 2 << 370 << 359 << 7;
        QTest::newRow("kind 4") << 4 << 370 << 359 << 7;
        QTest::newRow("kind 6") << 6 << 463 << 464 << 7;
    }
    void mixerPagePicture()
    {
        QFETCH(int, cardKind);
        QFETCH(int, title);
        QFETCH(int, secondHeader);
        QFETCH(int, strips);
        Panel panel(cardKind);
        panel.Build();
        const QImage page = Grab(&panel.area);
        const int width = panel.area.width();
        // The part of the picture that lies on the page.
        const auto shows = [&](int number, int x, int y, QRect part = QRect()) {
            const QImage picture = Picture(number);
            if (part.isNull())
                part = picture.rect();
            // Cuts the part to what the picture has and to what fits on the page. With 40 page
            // columns left of a picture 100 wide, 40 columns are compared; without this the check
            // would run past the right edge in the narrower editions.
            part.setWidth(qMin(part.width(), qMin(picture.width(), width - x) - part.x()));
            return ShowsPicture(page, QPoint(x, y) + part.topLeft(), picture, part);
        };
        QVERIFY(shows(title, 0, 0));
        // The title takes the first 48 rows, this bar the next 8, and the second header follows at
        // row 56. Its 35 rows end at 91, where the selectors begin.
        QVERIFY(IsFilled(page, QRect(0, 48, width, 8), qRgb(0, 0, 0)));
        QVERIFY(shows(secondHeader, 0, 56, QRect(0, 0, width, 35)));
        // Both pictures have to be there in kind 2; the comparison also fails if both appear
        // together in an edition that should not have them.
        QCOMPARE(shows(438, 97, 91) && shows(443, 247, 91), cardKind == 2);
        QVERIFY(shows(268, 0, 112, QRect(0, 0, 90, Picture(268).height())));
        const QImage panelPicture = Picture(267);
        // The first 17 rows of the strip panel are left out because the strip's caption is painted
        // over them.
        const QRect belowCaption(0, 17, panelPicture.width(), panelPicture.height() - 17);
        for (int k = 0; k < strips; ++k) {
            const int x = 90 + 53 * k;
            QVERIFY2(shows(267, x, 112, belowCaption), qPrintable(QString::number(k)));
            QVERIFY2(shows(276 + k, x, 113), qPrintable(QString::number(k)));
        }
        if (strips < 10)
            QVERIFY(!shows(276 + strips, 90 + 53 * strips, 113));
        // Kind 6 has an eighth strip at 90 + 53 * 7 = 461, but with picture 524 as its caption
        // instead of the next number in the row. That is why its row counts 7 strips and this one
        // is checked apart.
        if (cardKind == 6) {
            QVERIFY(shows(267, 461, 112, belowCaption));
            QVERIFY(shows(524, 461, 113));
        }
    }

    void dvdPagePicture()
    {
        Panel panel(4);
        panel.currentPage = page::Dvd;
        // Centre without rear is mode 2. The flags are set before Build and no button is pressed,
        // so the pictures have to come from the flags alone.
        panel.speakerRear = false;
        panel.speakerCenter = true;
        panel.Build();
        const QImage page = Grab(&panel.area);
        QVERIFY(
            ShowsPicture(page, QPoint(0, 0), Picture(370), QRect(0, 0, panel.area.width(), 48)));
        QVERIFY(IsFilled(page, QRect(0, 48, panel.area.width(), 8), qRgb(0xCC, 0xCC, 0xCC)));
        QVERIFY(ShowsPicture(page, QPoint(0, 56), Picture(349)));
        // The buttons take the pictures of the flags with the page.
        QVERIFY(ButtonShows(panel.page->Control(4865), Picture(res::kCentreButtonDown)));
        QVERIFY(ButtonShows(panel.page->Control(4866), Picture(res::kRearButtonUp)));
    }

    // OnButtonCommand must return false for ids it does not own, because the window's command
    // handling goes on to other receivers only then. Nothing may reach the card on the way.
    void buttonCommandsOfOtherEditions()
    {
        Panel panel(0);
        panel.Build();
        panel.card.Clear();
        // No speaker buttons off the DVD edition: their ids are not the page's.
        QVERIFY(!panel.page->OnButtonCommand(platform::Command::Make(4865)));
        QVERIFY(!panel.page->OnButtonCommand(platform::Command::Make(4866)));
        QVERIFY(!panel.page->OnButtonCommand(platform::Command::Make(32771)));
        QCOMPARE(panel.card.Calls(), QStringList{});
    }

    // Controls are updated from the card during refreshes. If showing a value sent a command, each
    // refresh would write back to the card what it had just read.
    void showingNeverNotifies()
    {
        Panel panel(0);
        panel.Build();
        panel.page->ShowFader(panel.FaderEntry(1003), -12);
        panel.page->ShowButton(panel.ButtonEntry(6003), 1);
        QCOMPARE(panel.Fader(1003)->ReportedValue(), 72 - 12);
        QCOMPARE(panel.Button(6003)->State(), 1);
        QVERIFY(panel.area.commands.isEmpty());
        // Entries without a control are passed over.
        panel.page->ShowFader(-1, 0);
        panel.page->ShowButton(mixer::kButtonEntries, 1);
        // The table's size is one past its last entry, the nearest index that has to be refused.
        QVERIFY(!panel.page->HasFader(mixer::kFaderTableEntries));
    }
};

QTEST_MAIN(TestMixerPage)
#include "TestMixerPage.moc"

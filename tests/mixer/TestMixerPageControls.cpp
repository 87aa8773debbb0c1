// The Mixer page on the real controls: which controls each edition builds
// and where, when they show, the faders' ranges and fill bars, what a fader
// or a button sends to the card, and the page's picture behind them.
#define QTEST_QPA_MOUSE_HANDLING

#include "MixerPageFixture.h"
#include "controls/ControlSupport.h"
#include "controls/ControlToolTip.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTest>

using controltest::Grab;
using controltest::IsFilled;
using controltest::ShowsPicture;
using mixertest::Call;
using mixertest::kMasterRight;
using mixertest::kWave1Left;
using mixertest::kWave1Right;
using mixertest::Panel;
using mixertest::Picture;
using mixertest::ProgramFolder;
using platform::MakeLong;

// Each case builds its own Panel for a card kind, then drives it by mouse events, by commands
// given to area.OnCommand, or by changing the card and calling RefreshButtons. Results are read
// from three places: the state of the controls, the calls the card recorded, and the area's lists
// of commands and handled flags. Strip controls are looked up by id, whose last two digits are the
// strip: 1000 and 2000 are the left and right volume of strip 0, 1011 and 2011 those of the
// master. Settings such as volBoth and selectRange are written before Build, and the card's record
// is cleared just before the action whose calls are compared.
class TestMixerPageControls : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again before every data row, so settings or
    // files left by one row cannot change what the next one builds. Removing a folder that does
    // not exist yet does no harm, so the result is not looked at.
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
        // The counts follow from the strips: four faders and four buttons for each, plus two
        // faders and one button for the master. Ten strips give 10 * 4 + 2 = 42 and 10 * 4 + 1 =
        // 41, seven give 30 and 29, and the eight columns of kind 6 give 34 and 33.
        QTest::newRow("full edition") << 0 << 42 << 41 << false << false;
        QTest::newRow("kind 2, output mixer") << 2 << 30 << 29 << true << false;
        QTest::newRow("kind 4, DVD") << 4 << 30 << 29 << false << true;
        QTest::newRow("kind 6, 7.1 output mixer") << 6 << 34 << 33 << true << false;
    }
    // The fader and button tables are the same for every edition, and an edition builds the
    // leading entries only. That is why one count per table is enough to tell, for each index,
    // whether a control must exist.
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
        for (int i = 0; i < mixer::kFaderTableEntries; ++i) {
            const mixer::MixerFaderEntry& entry = faderTable[static_cast<std::size_t>(i)];
            QWidget* window = panel.page->FaderWindow(i);
            QCOMPARE(panel.page->HasFader(i), i < faders);
            // For an entry that was not built, the window pointer must not be used, so the loop
            // goes on before touching it.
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
            // The table holds left, top, right and bottom relative to the strip, so the rectangle
            // is converted first and then moved by the strip's origin.
            QCOMPARE(window->geometry(),
                     controls::RectFromLtrb(entry.rect).translated(origin.x, origin.y));
            QCOMPARE(tips.TipText(window), QLatin1String(entry.tooltip));
            QVERIFY(!window->isVisible());
        }

        // The places as the page's layout gives them.
        QCOMPARE(panel.Fader(1011)->pos(), QPoint(11, 187));
        QCOMPARE(panel.Fader(2011)->pos(), QPoint(46, 187));
        QCOMPARE(panel.Fader(1000)->pos(), QPoint(92, 187));
        // Strips are 53 pixels apart starting at x = 90, so strip 3 begins at 90 + 159 = 249 and
        // this fader stands 26 pixels into it, at 275. These literal places do not go through
        // StripOrigin, so an error in the geometry code cannot cancel itself out here.
        QCOMPARE(panel.Fader(2103)->pos(), QPoint(90 + 3 * 53 + 26, 145));
        QCOMPARE(panel.Button(3011)->geometry(), QRect(19, 357, 52, 24));
        QCOMPARE(panel.Button(7006)->geometry(), QRect(90 + 6 * 53 + 25, 367, 24, 18));
        // Strip 9 is the last of the ten, so its fader exists only where all 42 are built.
        QCOMPARE(panel.Fader(1009) != nullptr, faders == 42);

        const geometry::PresetButtonRow row = geometry::PresetButtonRects(cardKind);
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
    // The area itself has to be shown first, because QWidget::isVisible is false for any child of
    // a hidden parent, whatever the page did to it.
    void showAndHide()
    {
        QFETCH(int, cardKind);
        QFETCH(bool, selectorsShown);
        Panel panel(cardKind);
        panel.Build();
        panel.area.show();
        panel.page->Show(true);
        QVERIFY(panel.Fader(1000)->isVisible());
        QVERIFY(panel.Fader(2106)->isVisible());
        QVERIFY(panel.Button(3011)->isVisible());
        QVERIFY(panel.Button(7000)->isVisible());
        for (int id : {4711, 4712, 4713, 4720, 4721})
            QVERIFY(panel.page->Control(id)->isVisible());
        // The full edition builds no selectors, so a null control is passed over. Kind 6 does
        // build them, and there the check is that they stay hidden.
        for (int id : {10000, 10001})
            if (QWidget* selector = panel.page->Control(id))
                QCOMPARE(selector->isVisible(), selectorsShown);

        panel.page->Show(false);
        // The area is still on screen here, so a child that is not visible must have been hidden
        // itself. Walking all direct children also catches controls that the id checks above do
        // not name.
        for (QWidget* child : panel.area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(!child->isVisible(), qPrintable(child->metaObject()->className()));
    }

    void faderRangeAtStart_data()
    {
        QTest::addColumn<int>("selectRange");
        QTest::addColumn<int>("channelBottom");
        QTest::newRow("0 to -72 dB") << 0 << -72;
        QTest::newRow("0 to -144 dB") << 1 << -144;
    }
    // ReportedValue counts positions up from the bottom, while SetValue takes an offset in dB from
    // the top. With 73 positions, -72 reports 0 and -71 reports 1; with 145 positions the same two
    // reports come from -144 and -143.
    void faderRangeAtStart()
    {
        QFETCH(int, selectRange);
        QFETCH(int, channelBottom);
        Panel panel(0);
        panel.model.selectRange = selectRange;
        panel.Build();
        // The bottom end in offset terms is minus (positions - 1).
        for (int id : {1000, 2009, 1007}) {
            // A value far below either range has to stop at the bottom end, so it reports 0 rather
            // than a negative position.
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

        // The number of positions can also change after Build: with 145 of them the bottom moves
        // from -72 to -144.
        panel.page->SetFaderPositions(panel.FaderEntry(1011), 145);
        master->SetValue(-144);
        QCOMPARE(master->ReportedValue(), 0);
        // Changing values or the range from code must not look like a user's move, so no command
        // may have reached the area.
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
        // Zero is the top of the range, which puts the thumb at its highest place and leaves the
        // longest stretch of bar to look at.
        fader->SetValue(0);
        // The bar runs from the thumb's top down to row 124 in columns 9..11.
        const QImage shown = Grab(fader);
        // Only the part below the thumb is compared, since the thumb covers the rest. With a thumb
        // bottom at row 20, say, the rectangle starts at row 21 and is 103 high, so the last row
        // checked is 123.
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
        // Pan positions have their centre at 100, and the card gets the position minus 100. The
        // default here is therefore position 0, sent as -100, and for the right pan position 200,
        // sent as 100.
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
        // With volBoth off, a volume change goes to the touched side alone, so exactly one call is
        // expected.
        panel.model.volBoth = 0;
        panel.Build();
        panel.page->Show(true);
        QVERIFY(panel.ShowActive());
        controls::CSlider* fader = panel.Fader(id);
        fader->SetValue(start);
        // Setting up and showing the page may already have called the card; dropping those calls
        // leaves only what the click causes.
        panel.card.Clear();
        QTest::mouseClick(fader, Qt::RightButton, {}, fader->ThumbRect().center());
        QCOMPARE(panel.CallsNamed({"_SetVolume", "_SetPan"}), QStringList{call});
    }

    // With volBoth on, moving the left fader must set both channels on the card and bring the
    // right fader along. The mouse events go through the top-level window because of
    // QTEST_QPA_MOUSE_HANDLING, so the panel has to be on screen before the first press.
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
        // The move goes far past the end of the fader, so the value must stop at the bottom. The
        // card takes volume in half dB steps as a positive number, which makes -72 dB arrive as
        // 144.
        QTest::mouseMove(fader, grip + QPoint(0, 300));
        QTest::mouseRelease(fader, Qt::LeftButton, {}, grip + QPoint(0, 300));
        // The bottom of 73 positions is -72 dB, on both sides of the strip.
        QCOMPARE(panel.CallsNamed({"_SetVolume"}),
                 (QStringList{Call("_SetVolume", kWave1Left, 144, 1),
                              Call("_SetVolume", kWave1Right, 144, 1)}));
        QCOMPARE(panel.Fader(2000)->ReportedValue(), 0);
        // One entry means one command for the whole drag. The right fader was moved by the page,
        // and that must not come back as a second command.
        QCOMPARE(panel.area.handled, QList<bool>{true});

        panel.card.Clear();
        controls::CToggleButton* mute = panel.Button(3011);
        // The expected call is worked out from the state before the click, so the check holds
        // whether the mute starts on or off.
        const int before = mute->State();
        QTest::mouseClick(mute, Qt::LeftButton, {}, QPoint(10, 10));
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
        // Card and button are first brought to a known 0, which is then also what the page has on
        // record for this button.
        ctl.SetMute(kWave1Left, 0);
        panel.model.RefreshButtons();
        QCOMPARE(mute->State(), 0);

        // A solo in force locks the mutes: the flipped button is set back.
        panel.model.m_nSolo = 1;
        // The click flips the button to 1 while the card stays at 0. A tick would find the card's
        // 0 equal to the recorded 0 and leave the button wrong, so it has to be put back at once,
        // before any refresh.
        QTest::mouseClick(mute, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(ctl.GetMuteState(kWave1Left), 0);
        QCOMPARE(mute->State(), 0);
        panel.model.RefreshButtons();
        QCOMPARE(mute->State(), 0);

        // Without the lock the click holds, and ticks follow the card both ways.
        panel.model.m_nSolo = 0;
        QTest::mouseClick(mute, Qt::LeftButton, {}, QPoint(10, 10));
        panel.model.RefreshButtons();
        QCOMPARE(ctl.GetMuteState(kWave1Left), 1);
        QCOMPARE(mute->State(), 1);
        // The card is changed directly, not through the button, so only the refresh can bring the
        // button along. This works only if the record followed the click to 1; a record still at 0
        // would match the card and the button would stay on.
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
        // A fader's command carries its value in the high word of wParam and a code in the low
        // word. Magnitude 30 means 30 dB down, which the card gets as 60.
        const auto volume = [](int magnitude) { return uint(MakeLong(0, uint16_t(magnitude))); };
        QTest::newRow("left volume, magnitude 30")
            << page::Mixer << volume(30) << 1000 << true
            << QStringList{Call("_SetVolume", kWave1Left, 60, 1)};
        QTest::newRow("master right volume")
            << page::Mixer << volume(10) << 2011 << true
            << QStringList{Call("_SetVolume", kMasterRight, 20, 1)};
        QTest::newRow("pan position 150")
            << page::Mixer << uint(MakeLong(controls::SLC_TRACK, 150)) << 2100 << true
            << QStringList{Call("_SetPan", kWave1Right, 50, 1)};
        // For a button, wParam is the new state itself, and lParam is the control's id as it is
        // for faders.
        QTest::newRow("mute on") << page::Mixer << 1u << 4000 << true
                                 << QStringList{Call("_SetMute", kWave1Right, 1, 1)};
        // This is the same command as in the first row, so the refusal can only come from the page
        // that is current.
        QTest::newRow("another page: nothing")
            << page::Wirefield << volume(30) << 1000 << false << QStringList{};
        // The ids of strips 0 to 9 and of the master, 11, leave a gap at 10. An id in the gap must
        // be left unhandled and must not reach a neighbouring table entry.
        QTest::newRow("strip 10 has no fader")
            << page::Mixer << volume(30) << 1010 << false << QStringList{};
        QTest::newRow("the master has no pan")
            << page::Mixer << volume(30) << 1111 << false << QStringList{};
        QTest::newRow("the master has no right mute")
            << page::Mixer << 1u << 4011 << false << QStringList{};
    }
    // Commands are handed straight to the area, without moving a control, so ids that belong to no
    // control can be tried as well.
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
        // The current page is what decides whether the mixer takes a command, so it is set before
        // the command is sent.
        panel.currentPage = page;
        panel.card.Clear();
        panel.area.OnCommand(platform::Command{wParam, lParam});
        QCOMPARE(panel.area.handled, QList<bool>{handled});
        QCOMPARE(panel.CallsNamed({"_SetVolume", "_SetPan", "_SetMute", "_SetSoloState"}), calls);
    }

    // Pressing solo has two effects: the card is told, and m_nSolo goes up to 1. That member is
    // the one that locks the mutes while it is set, so a missed count would leave them open to
    // clicks.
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

    // ShowFader and ShowButton carry the model's state to the controls. If they raised commands,
    // each display update would be sent back to the card as if the user had made it.
    void showingNeverNotifies()
    {
        Panel panel(0);
        panel.Build();
        panel.page->ShowFader(panel.FaderEntry(1003), -12);
        panel.page->ShowButton(panel.ButtonEntry(6003), 1);
        // The offset -12 on a fader of 73 positions is 72 - 12 = 60 steps above the bottom.
        QCOMPARE(panel.Fader(1003)->ReportedValue(), 72 - 12);
        QCOMPARE(panel.Button(6003)->State(), 1);
        QVERIFY(panel.area.commands.isEmpty());
        // Entries without a control are passed over.
        panel.page->ShowFader(-1, 0);
        // The button index is one past the last entry, and the fader index before it is one below
        // the first, so both ends of the range checks are covered.
        panel.page->ShowButton(mixer::kButtonEntries, 1);
        QVERIFY(!panel.page->HasFader(mixer::kFaderTableEntries));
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
            // Only columns that exist in both the picture and the page are compared. On a page 500
            // wide, for example, a picture at x = 461 is checked over 39 columns at most.
            part.setWidth(qMin(part.width(), qMin(picture.width(), width - x) - part.x()));
            return ShowsPicture(page, QPoint(x, y) + part.topLeft(), picture, part);
        };
        QVERIFY(shows(title, 0, 0));
        QVERIFY(IsFilled(page, QRect(0, 48, width, 8), qRgb(0, 0, 0)));
        // The second header is checked for 35 rows, 56 to 90, ending just above row 91 where the
        // selectors begin.
        QVERIFY(shows(secondHeader, 0, 56, QRect(0, 0, width, 35)));
        // The pictures begin just right of the two selectors, which end at 4 + 92 = 96 and 154 +
        // 92 = 246. Kind 6 builds selectors but does not show them, and the pair is not expected
        // there either.
        QCOMPARE(shows(438, 97, 91) && shows(443, 247, 91), cardKind == 2);
        // Only the first 90 columns are compared, because the strips are drawn from x = 90
        // onwards.
        QVERIFY(shows(268, 0, 112, QRect(0, 0, 90, Picture(268).height())));
        const QImage panelPicture = Picture(267);
        // The strip's caption is drawn over the top of the panel picture, so its first 17 rows are
        // left out and the caption is checked by itself.
        const QRect belowCaption(0, 17, panelPicture.width(), panelPicture.height() - 17);
        for (int k = 0; k < strips; ++k) {
            const int x = 90 + 53 * k;
            QVERIFY2(shows(267, x, 112, belowCaption), qPrintable(QString::number(k)));
            QVERIFY2(shows(276 + k, x, 113), qPrintable(QString::number(k)));
        }
        // With seven strips, the caption that would come next is 283 at x = 461, and it must be
        // absent.
        if (strips < 10)
            QVERIFY(!shows(276 + strips, 90 + 53 * strips, 113));
        // Kind 6 has an eighth column at 90 + 53 * 7 = 461. It uses the same panel picture but
        // caption 524, which is why it is not part of the loop.
        if (cardKind == 6) {
            QVERIFY(shows(267, 461, 112, belowCaption));
            QVERIFY(shows(524, 461, 113));
        }
    }
};

QTEST_MAIN(TestMixerPageControls)
#include "TestMixerPageControls.moc"

// The Mixer page's preset buttons and its save button: which file a preset
// loads, what a missing one resets, and what the save button writes where.
#define QTEST_QPA_MOUSE_HANDLING

#include "MixerPageFixture.h"
#include "platform/IniFile.h"
#include "resources/ResourceIds.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

using mixertest::ButtonShows;
using mixertest::kMasterLeft;
using mixertest::kWave1Left;
using mixertest::kWave1Right;
using mixertest::Panel;
using mixertest::Picture;
using mixertest::ProgramFolder;

// The tests go through the preset and save buttons and compare three places: the preset file, the
// card's state and the page's controls. File names are built from the card and the preset, both
// counted from 0 in the fields and from 1 in the name, so card 2 with preset 1 is save32.env.
// Volumes differ by place: -20 in the file is 40 on the card and 52 on a fader whose top is 72.
// Files live in the program folder, which is removed before each test so that no earlier preset
// can be found.
class TestMixerPagePresets : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testsupport::ClearProfile();
        QDir(ProgramFolder()).removeRecursively();
    }

    void presetLoadsItsFile_data()
    {
        QTest::addColumn<int>("currentCard");
        QTest::addColumn<int>("presetId");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("fileName");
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
        // The card is switched to the same number as the page's field, so the values read back
        // below belong to the card whose file is loaded.
        panel.card.Api().WFSetCardNumber(currentCard);
        panel.currentPage = page::Wirefield; // presets act on every page
        panel.Build();
        platform::IniFile file(ProgramFolder() + QLatin1Char('/') + fileName);
        file.WriteInt(QStringLiteral("Volume"), QStringLiteral("Wave1 Left Volume"), -20);
        file.WriteInt(QStringLiteral("Volume"), QStringLiteral("Wave1 Left Pan"), 30);
        file.WriteInt(QStringLiteral("Mute"), QStringLiteral("Mute Wave1 Right"), 1);
        QVERIFY(file.Save());
        // A solo is set on the card and counted in the model, so the load has to clear both to
        // pass.
        panel.card.Api().SetSoloState(kWave1Left, 1);
        panel.model.m_nSolo = 1;

        panel.page->Show(true);
        QVERIFY(panel.ShowActive());
        // Showing and activating the window may already have caused redraws, so the check compares
        // against this count and not against zero.
        const int redraws = panel.shell.redraws;
        panel.card.Clear();
        QWidget* button = panel.page->Control(presetId);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));

        QCOMPARE(panel.area.handled, QList<bool>{true});
        QCOMPARE(panel.selectedPreset, selected);
        QCOMPARE(panel.page->mixerFileFolder, ProgramFolder());
        const card::CardApi& ctl = panel.card.Api();
        // The file's -20 is doubled and turned positive for the card, giving 40. The pan of 30 is
        // taken over as it stands.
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
        // Checked first because calls[1] is read below, and a short log would otherwise be indexed
        // past its end.
        QVERIFY(calls.size() > 2);
        QCOMPARE(calls.front(), QStringLiteral("_InitSolo -> 1"));
        QVERIFY(calls[1].startsWith(QStringLiteral("_SetVolume ")));

        // Only the pressed preset shows its selected picture.
        const std::array<int, 4> presetIds{4711, 4712, 4713, 4720};
        // The ids are listed by hand because the fourth, 4720, does not follow on from 4713. Their
        // order must match res::kPresetButtons.
        for (std::size_t k = 0; k < presetIds.size(); ++k) {
            const bool isSelected = static_cast<int>(k) == selected;
            QVERIFY(ButtonShows(panel.page->Control(presetIds[k]),
                                Picture(isSelected ? res::kPresetButtons[k].selected
                                                   : res::kPresetButtons[k].normal)));
        }
    }

    // A preset without a file is still handled: the page returns to its defaults and keeps the
    // folder it was given.
    void missingPresetResets()
    {
        Panel panel(0);
        panel.Build();
        panel.page->mixerFileFolder = testsupport::SandboxRoot() + QStringLiteral("/nowhere");
        const card::CardApi& ctl = panel.card.Api();
        // Volume, pan and mute are moved away from their defaults first, so that the reset can be
        // seen.
        ctl.SetVolume(kMasterLeft, 100);
        ctl.SetPan(kWave1Right, -40);
        ctl.SetMute(kWave1Left, 1);
        QVERIFY(panel.page->OnButtonCommand(platform::Command::Make(4711)));
        QCOMPARE(panel.page->mixerFileFolder,
                 testsupport::SandboxRoot() + QStringLiteral("/nowhere"));
        QCOMPARE(ctl.GetVolume(kMasterLeft), 0);
        // The default pan is not the middle: the right channel goes to 100 and the left to -100.
        QCOMPARE(ctl.GetPan(kWave1Right), 100);
        QCOMPARE(ctl.GetPan(kWave1Left), -100);
        QCOMPARE(ctl.GetMuteState(kWave1Left), 0);
        // Volume 0 on the card is the top of the fader, 72.
        QCOMPARE(panel.Fader(1011)->ReportedValue(), 72);
    }

    void saveWritesTheSelectedPreset()
    {
        Panel panel(0, 2);
        panel.cards.currentCard = 1;
        // Preset index 2 on card index 1 must end up in save23.env.
        panel.selectedPreset = 2;
        panel.Build();
        // The card is switched before the values are set, so that they land on the card being
        // saved.
        panel.card.Api().WFSetCardNumber(1);
        panel.card.Api().SetVolume(kWave1Left, 60);
        panel.card.Api().SetMute(kWave1Right, 1);
        panel.page->Show(true);
        QVERIFY(panel.ShowActive());
        QTest::mouseClick(panel.page->Control(4721), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(panel.area.handled, QList<bool>{true});
        QCOMPARE(panel.page->mixerFileFolder, ProgramFolder());
        // Opened after the click, so it reads what the button wrote.
        const platform::IniFile saved(ProgramFolder() + QStringLiteral("/save23.env"));
        QVERIFY(saved.Existed());
        // The card's 60 is written as -30, the reverse of the conversion on loading. The default
        // of 1 differs from it, so a missing key would fail.
        QCOMPARE(saved.ReadInt(QStringLiteral("Volume"), QStringLiteral("Wave1 Left Volume"), 1),
                 -30);
        QCOMPARE(saved.ReadInt(QStringLiteral("Mute"), QStringLiteral("Mute Wave1 Right"), 0), 1);
        // The executable's own folder is never written.
        QVERIFY(!QFile::exists(platform::folders::ExecutableDir() + QStringLiteral("save23.env")));
    }
};

QTEST_MAIN(TestMixerPagePresets)
#include "TestMixerPagePresets.moc"

/*
 * Round-trips wiring, mixer, card and box settings between model state and files, and checks what
 * comes back. The usual path is to fill one Panel, save it, let its scope close, then load into a
 * second Panel, so that a value can only have travelled through the file. An empty path given to
 * save or load stands for the last-setting file, which lies in the folder that ComputeUtilDir()
 * derives from Quillon.ini. Because files outlive a Panel, init() has to wipe them before each
 * test and each data row.
 */
#include "mixer/MixerModel.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/Profile.h"
#include "routing/RoutingModel.h"
#include "settings/ProfileKeys.h"
#include "settings/SettingsFile.h"
#include "settings/UtilDir.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/SettingsPanel.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <memory>
#include <unistd.h>

using namespace routing;

namespace {

using Panel = testsupport::SettingsPanel;

// Keeps zero bytes inside a literal, where a QByteArray made from a plain pointer would stop at
// the first one. N counts the closing zero as well, so N - 1 drops it: "a\0b" has N = 4 and gives
// three bytes.
template <std::size_t N> QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

// The name is appended with no separator, so this relies on ComputeUtilDir() ending in a slash.
QString LastSettingPath()
{
    return settings::ComputeUtilDir() + QStringLiteral("$LastSetting$.ns$");
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row. Without it a
    // Quillon.ini left by one row would still steer ComputeUtilDir() in the next, and
    // nothingToReadGivesTheDefaults would find a file to read.
    void init()
    {
        QDir(platform::folders::ProgramDataDir()).removeRecursively();
        QFile::remove(platform::folders::SystemDir() + "/Quillon.ini");
        testsupport::ClearProfile();
    }

    // "ROOT" stands for the test's own folder; an empty utilDir for the
    // per-user default. The last-setting file is saved where utilDir says.
    void utilDirFollowsTheLocationFile_data()
    {
        // The ini lines end in \r\n in some rows and in \n in others, so both endings are covered.
        // The rows from "empty" on each hold a Path that cannot serve, and expect the per-user
        // default instead of an error.
        QTest::addColumn<QByteArray>("location"); // Quillon.ini; empty: none
        QTest::addColumn<QString>("utilDir");
        QTest::newRow("no Quillon.ini") << QByteArray() << QString();
        QTest::newRow("no Path") << QByteArray("[Setup]\r\nOther=1\r\n") << QString();
        QTest::newRow("a folder to be made")
            << QByteArray("[Setup]\r\nPath=ROOT/Cards\r\n") << "ROOT/Cards/Util/";
        QTest::newRow("a folder that is there")
            << QByteArray("[Setup]\nPath=ROOT/here\n") << "ROOT/here/Util/";
        QTest::newRow("empty") << QByteArray("[Setup]\r\nPath=\r\n") << QString();
        QTest::newRow("blanks") << QByteArray("[Setup]\nPath= \t \n") << QString();
        QTest::newRow("relative") << QByteArray("[Setup]\nPath=Cards\n") << QString();
        QTest::newRow("a Windows path") << QByteArray("[Setup]\nPath=D:\\Cards\n") << QString();
        // Needs Bytes(): a plain QByteArray would end at the zero byte, and the row would then
        // test the ordinary path ROOT/Ca.
        QTest::newRow("a NUL byte") << Bytes("[Setup]\nPath=ROOT/Ca\0rds\n") << QString();
        QTest::newRow("names a file") << QByteArray("[Setup]\nPath=ROOT/notes.txt\n") << QString();
        QTest::newRow("below a file")
            << QByteArray("[Setup]\nPath=ROOT/notes.txt/Cards\n") << QString();
        // The test body creates ROOT/taken/Util as a regular file, so the Util folder cannot be
        // made there although its parent is fine.
        QTest::newRow("its Util a file") << QByteArray("[Setup]\nPath=ROOT/taken\n") << QString();
        QTest::newRow("a folder this user cannot write")
            << QByteArray("[Setup]\nPath=ROOT/locked\n") << QString();
    }
    void utilDirFollowsTheLocationFile()
    {
        QFETCH(QByteArray, location);
        QFETCH(QString, utilDir);
        const QString root = testsupport::SandboxRoot() + "/util-dir";
        // An earlier row leaves this folder read-only, and entries can only be deleted from a
        // folder that is writable. So the lock comes off before the tree is removed. On the first
        // row there is no such folder and the call merely fails.
        QFile::setPermissions(root + "/locked",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(root).removeRecursively();
        QDir().mkpath(root + "/here");
        QDir().mkpath(root + "/locked");
        testsupport::WriteFile(root + "/notes.txt", "not a folder\n");
        testsupport::WriteFile(root + "/taken/Util", "not a folder\n");
        // Read and execute without write lets the folder be entered and listed but not added to.
        // It is locked last, once the tree is complete.
        QFile::setPermissions(root + "/locked", QFile::ReadOwner | QFile::ExeOwner);
        // Permission bits do not hold root back, so the row's outcome would differ. The test goes
        // by the row's name: renaming the row in the data function means changing it here too.
        if (QTest::currentDataTag() == QByteArrayLiteral("a folder this user cannot write") &&
            geteuid() == 0)
            QSKIP("root writes into any folder");
        const QString ini = platform::folders::SystemDir() + "/Quillon.ini";
        // No file is written for an empty location, which keeps "no Quillon.ini" apart from a file
        // that lacks a Path. The root is inserted as file-name bytes because the ini contents are
        // bytes too.
        if (!location.isEmpty())
            testsupport::WriteFile(ini, location.replace("ROOT", QFile::encodeName(root)));
        const QString expected =
            utilDir.isEmpty() ? platform::folders::ProgramDataDir() : utilDir.replace("ROOT", root);
        QCOMPARE(settings::ComputeUtilDir(), expected);

        Panel panel(1);
        // A matching string alone would not prove the folder usable. In the row "a folder to be
        // made" nothing here creates ROOT/Cards, so the file can only be found if the folder has
        // been created by the time the save ends.
        QVERIFY(panel.file.SaveSettings(QString()));
        QVERIFY(QFileInfo(expected + settings::SettingsFile::kLastSettingName).isFile());
    }

    // With no path, ChooseFile() answers with the last-setting file, and afterwards the profile
    // holds its folder alone, without the file name.
    void aFreshProfileRemembersTheUtilFolder()
    {
        Panel panel(1);
        QCOMPARE(panel.file.ChooseFile(QString()), LastSettingPath());
        QCOMPARE(
            settings::profile::Read(panel.profile, settings::profile::kLastSettingFilePath, {}),
            settings::ComputeUtilDir());
        // A given path comes back unchanged; the file need not exist for that.
        QCOMPARE(panel.file.ChooseFile("/x/y.wf"), QStringLiteral("/x/y.wf"));
    }

    // One row for each count from 1 to 4, so that "last card" is card 0 in the first row and a
    // different card in the others.
    void theWholeConfigurationComesBack_data()
    {
        QTest::addColumn<int>("cardCount");
        for (int n = 1; n <= 4; ++n)
            QTest::addRow("%d cards", n) << n;
    }
    void theWholeConfigurationComesBack()
    {
        QFETCH(int, cardCount);
        const int last = cardCount - 1;
        {
            Panel before(cardCount);
            for (int c = 0; c < cardCount; ++c) {
                RouteRows& rows = before.routing.routeTable[static_cast<std::size_t>(c)];
                // Neighbouring cards get different values: cards 0 and 2 hold 36, cards 1 and 3
                // hold 37. A load that mixed up adjacent cards would show.
                rows[Outpu1] = 36 + c % 2;
                rows[Inpu1] = LinkCode(1);
                rows[Midi2] = LinkCode(2);
                // The arguments are kind, box number, row and new-box flag, in that order, as the
                // checks after the load read them back. The two boxes differ in each of them.
                before.routing.boxSlots[static_cast<std::size_t>(c)][0].PlaceBox(1, 2, 1, 1);
                before.routing.boxSlots[static_cast<std::size_t>(c)][1].PlaceBox(5, 3, 2, 0);
                // The setters below act on the card addressed last, so this call has to come first
                // in the group.
                before.card.Api().WFSetCardNumber(c);
                before.card.Api().SetAsioBufLatency(512);
                before.card.Api().SetInternalClkSampleRate(c == last ? 96000 : 44100);
                before.card.Api().SetRateLocked(1);
                before.card.Api().SetWaveDrvGang(1);
            }
            // Leaves card 0 addressed before the save. A save that did not address each card
            // itself would read 44100 for the last card too, and with two or more cards the 96000
            // check would fail.
            before.card.Api().WFSetCardNumber(0);
            before.routing.mapperPort = 3;
            // The count of 2 matches the two snapshot entries set below it.
            before.mixer.soloCount[static_cast<std::size_t>(last)] = 2;
            before.mixer.soloSnapshot[static_cast<std::size_t>(last)][16] = 1;
            before.mixer.soloSnapshot[static_cast<std::size_t>(last)][40] = 1;
            before.cards.currentCard = last;
            QVERIFY(before.file.SaveSettings(QString()));
        }

        Panel after(cardCount); // a freshly powered card
        after.file.LoadSettings(QString());
        QCOMPARE(after.cards.currentCard, last);
        QCOMPARE(after.routing.mapperPort, 3);
        for (int c = 0; c < cardCount; ++c) {
            const auto card = static_cast<std::size_t>(c);
            QCOMPARE(after.routing.routeTable[card][Outpu1], 36 + c % 2);
            QCOMPARE(after.routing.routeTable[card][Inpu1], LinkCode(1));
            QCOMPARE(after.routing.routeTable[card][Midi2], LinkCode(2));
            // Not set above, so this checks that a row left at its starting value also comes
            // through.
            QCOMPARE(after.routing.routeTable[card][Outpu3], 41);
            // The test filled two slots but never set boxCount, so the 2 does not come from an
            // assignment here.
            QCOMPARE(after.routing.boxCount[card], 2);
            QCOMPARE(after.routing.boxSlots[card][0].boxNumber, 2);
            QCOMPARE(after.routing.boxSlots[card][1].kind, 5);
            QCOMPARE(after.routing.boxSlots[card][1].boxRow, 2);
            QCOMPARE(after.routing.boxSlots[card][0].newBox, 1);
            after.card.Api().WFSetCardNumber(c);
            QCOMPARE(after.card.Api().GetASIOLatency(), 512);
            QCOMPARE(after.card.Api().iCodecSampleRate(0), c == last ? 96000 : 44100);
            QCOMPARE(after.card.Api().GetRateLocked(), 1);
            QCOMPARE(after.card.Api().GetWaveDrvGang(), 1);
        }
        QCOMPARE(after.mixer.soloCount[static_cast<std::size_t>(last)], 2);
        QCOMPARE(after.mixer.soloSnapshot[static_cast<std::size_t>(last)][16], 1);
        QCOMPARE(after.mixer.soloSnapshot[static_cast<std::size_t>(last)][40], 1);
        // The neighbour of entry 16 must stay 0, which catches a snapshot that comes back shifted
        // by one.
        QCOMPARE(after.mixer.soloSnapshot[static_cast<std::size_t>(last)][15], 0);
    }

    void loadingSendsEveryCardThenAddressesTheChosenOne()
    {
        {
            Panel before(2);
            before.cards.currentCard = 1;
            before.file.SaveSettings(QString());
        }
        Panel after(2);
        // Drops whatever building the panel recorded, so that the list compared below comes from
        // the load alone.
        after.card.Clear();
        after.file.LoadSettings(QString());
        // Only the named calls are compared; others may come between them without failing the
        // test.
        const QStringList order = after.card.CallsNamed(
            {"_WFSetCardNumber", "_SetAsioBufLatency", "_SetWaveDrvGang", "_SetRateLocked",
             "_iClockSource", "_SetInternalClkSampleRate", "_GetMuteState"});
        const QStringList perCard{"_SetAsioBufLatency 256 -> 1", "_SetWaveDrvGang 0 -> 1",
                                  "_SetRateLocked 0 -> 1", "_iClockSource -> 1",
                                  "_SetInternalClkSampleRate 48000 -> 1"};
        QStringList expected;
        // Each card is addressed before its settings are sent, then each is addressed again for
        // its mute state. The closing call selects the chosen card. It looks like a repeat only
        // because card 1 is both the last one read and the chosen one.
        expected << "_WFSetCardNumber 0 -> 1" << perCard << "_WFSetCardNumber 1 -> 1" << perCard
                 << "_WFSetCardNumber 0 -> 1"
                 << "_GetMuteState 655363 -> 1"
                 << "_WFSetCardNumber 1 -> 1"
                 << "_GetMuteState 655363 -> 1"
                 << "_WFSetCardNumber 1 -> 1";
        QCOMPARE(order, expected);
    }

    void theBoxesOnViewFollowALoad_data()
    {
        QTest::addColumn<bool>("onView");
        QTest::newRow("on the Wirefield page") << true;
        QTest::newRow("on another page") << false;
    }
    // The saved current card is 1 while the loading panel starts with card 0's boxes, so the load
    // has to switch cards. Showing and then hiding card 0's boxes is what stands for being on
    // another page.
    void theBoxesOnViewFollowALoad()
    {
        QFETCH(bool, onView);
        {
            Panel before(2);
            before.routing.boxSlots[0][0].PlaceBox(routing::boxkind::VeyraA, 1, 1, 1);
            before.routing.boxSlots[1][1].PlaceBox(routing::boxkind::UniversalBox, 2, 1, 1);
            before.cards.currentCard = 1;
            before.file.SaveSettings(QString());
        }
        Panel after(2);
        // A box that is not in the saved file, in a slot of the card being left; it must not stay
        // on view after the load.
        after.routing.boxSlots[0][2].PlaceBox(routing::boxkind::OrmandStation, 3, 1, 1);
        after.routing.ShowBoxesOfCard(0);
        if (!onView)
            after.routing.HideBoxesOfCard(0);
        after.file.LoadSettings(QString());
        QCOMPARE(after.cards.currentCard, 1);
        // The loaded card's boxes show where the page shows boxes; the other card's never.
        QCOMPARE(after.routing.boxSlots[1][1].shown, onView);
        QVERIFY(!after.routing.boxSlots[0][0].shown);
        QVERIFY(!after.routing.boxSlots[0][2].shown);
    }

    void aFileThatIsNoSettingsFileFallsBackToTheLastSettingFile()
    {
        {
            Panel before(1);
            before.routing.routeTable[0][SpdifOut] = 35;
            before.file.SaveSettings(QString());
        }
        const QString other = testsupport::WriteFile(testsupport::SandboxRoot() + "/notes.wf",
                                                     "[Inner]\nsomething=1\n");
        Panel after(1);
        // Points the remembered folder away from the real one. The load must still find the
        // last-setting file and put the right folder back into the profile.
        after.profile.WriteText("Setup", "LastSettingFilePath", "/nowhere/");
        after.file.LoadSettings(other);
        QCOMPARE(after.routing.routeTable[0][SpdifOut], 35);
        QCOMPARE(after.profile.ReadText("Setup", "LastSettingFilePath", {}),
                 settings::ComputeUtilDir());
    }

    void nothingToReadGivesTheDefaults()
    {
        Panel panel(1);
        // Leaves a box in place beforehand, so the empty slot afterwards shows that a load with no
        // file resets the model and does not simply leave it alone.
        panel.routing.boxSlots[0][0].PlaceBox(1, 1, 1, 1);
        panel.routing.boxCount[0] = 1;
        panel.card.Clear();
        panel.file.LoadSettings(QString());
        QCOMPARE(panel.routing.routeTable[0], kInitialRows);
        QCOMPARE(panel.routing.boxSlots[0][0].kind, 0);
        QCOMPARE(panel.routing.boxCount[0], 0);
        QVERIFY(panel.card.Calls().contains("_SetAsioBufLatency 256 -> 1"));
    }

    void aZeroSoloCountClearsTheStatesButTheIndexRunsOn()
    {
        // The key is a two-digit running index followed by the card number: Solo201 is index 20 on
        // card 1. Card 0 uses up indexes 0 to 19 even though its count is 0. Solo191=0 is there to
        // catch a start one too early.
        const QString path = testsupport::WriteFile(
            testsupport::SandboxRoot() + "/solo.wf",
            "[Inner]\nSpdifOut_Card0=33\n[Solo]\nm_nSolo0=0\nSolo000=1\nm_nSolo1=1\n"
            "Solo201=1\nSolo191=0\n");
        Panel panel(2);
        // Both the file and the model say 1 for this button, so only the zero count can bring it
        // to 0.
        panel.mixer.soloSnapshot[0][15] = 1;
        panel.file.LoadSettings(path);
        QCOMPARE(panel.mixer.soloSnapshot[0][15], 0);
        // Card 1's first solo button is the twenty-first of the file.
        QCOMPARE(panel.mixer.soloSnapshot[1][15], 1);
        QCOMPARE(panel.mixer.soloCount[1], 1);
    }

    // The panel has two cards, numbers 0 and 1, so 3 and -1 both fall back to card 0. The extreme
    // link numbers, in contrast, are expected to be kept as they are.
    void hostileValuesAreCarriedWithoutHarm_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("currentCard");
        QTest::addColumn<int>("inpu1");
        QTest::newRow("card beyond the count")
            << QByteArray("[Inner]\nSpdifOut_Card0=33\n[MAIN Setting]\nCurrentCardNumber=3\n") << 0
            << 0;
        QTest::newRow("negative card")
            << QByteArray("[Inner]\nSpdifOut_Card0=33\n[MAIN Setting]\nCurrentCardNumber=-1\n") << 0
            << 0;
        QTest::newRow("links outside the slots")
            << QByteArray("[Inner]\nSpdifOut_Card0=33\n[Externel]\nInpu1_Card0=2147483647\n"
                          "Midi1_Card0=-2147483648\n[NewSignel BOX0]\nBox01 Type=42\n"
                          "Box01 BoxPosition=2147483647\nBox02 Type=-7\n")
            << 0 << 2147483647;
        // The text starts with a zero byte, so Bytes() is needed to keep anything at all.
        QTest::newRow("binary")
            << Bytes("\x00\xff[Inner\n=\n\x01SpdifOut_Card0=33\r\n[Inner]\r\nSpdifOut_Card0=1x\r\n")
            << 0 << 0;
    }
    void hostileValuesAreCarriedWithoutHarm()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, currentCard);
        QFETCH(int, inpu1);
        const QString path =
            testsupport::WriteFile(testsupport::SandboxRoot() + "/hostile.wf", contents);
        Panel panel(2);
        panel.file.LoadSettings(path);
        QCOMPARE(panel.cards.currentCard, currentCard);
        QCOMPARE(panel.routing.routeTable[0][Inpu1], inpu1);
        // What was loaded saves again and loads back the same.
        QVERIFY(panel.file.SaveSettings(path));
        // A new panel, so equal values must have come from the file. The comparison is with the
        // first load and not with literals, which leaves open what a box type such as 42 turns
        // into.
        Panel again(2);
        again.file.LoadSettings(path);
        QCOMPARE(again.routing.routeTable[0], panel.routing.routeTable[0]);
        QCOMPARE(again.routing.boxSlots[0][0].kind, panel.routing.boxSlots[0][0].kind);
    }

    void aFolderThatCannotBeWrittenKeepsThePreviousFile()
    {
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        const QString dir = testsupport::SandboxRoot() + "/locked";
        QDir().mkpath(dir);
        const QString path = dir + "/setup.wf";
        testsupport::WriteFile(path, "[Inner]\nSpdifOut_Card0=35\n");
        // Only the folder is locked; the file itself keeps its permissions. The save is therefore
        // expected to fail because it cannot create an entry beside the old file, and not because
        // the old file refuses writing.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        Panel panel(1);
        QVERIFY(!panel.file.SaveSettings(path));
        // Write permission comes back so that the folder can be cleaned up later.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(testsupport::ReadFile(path), QByteArray("[Inner]\nSpdifOut_Card0=35\n"));
    }

    void theWriterStoresTheRootOptions()
    {
        Panel panel(1, 2);
        panel.options.selectedPreset = 3;
        panel.options.outputMode = 2;
        panel.options.spdifMode = 1;
        panel.file.SaveSettings(QString());
        // These options are read back from the profile, not through a second load.
        QCOMPARE(settings::profile::Read(panel.profile, settings::profile::kSelectedPreset), 3);
        QCOMPARE(settings::profile::Read(panel.profile, settings::profile::kOutputMode), 2);
        QCOMPARE(settings::profile::Read(panel.profile, settings::profile::kSpdifMode), 1);

        // With 6 as the second argument an output mode of 3 is stored as 2, so the stored value is
        // not always the one in the options.
        Panel kind6(1, 6);
        kind6.options.outputMode = 3;
        kind6.file.SaveSettings(QString());
        QCOMPARE(settings::profile::Read(kind6.profile, settings::profile::kOutputMode), 2);
    }
};

// Runs with a QCoreApplication and without a display, so nothing reached from these tests may
// create a widget.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "TestSettingsFile.moc"

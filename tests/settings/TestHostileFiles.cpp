/*
 * Feeds damaged, oversized and extreme files to the panel's real loaders and checks the state they
 * leave. A settings file must load to the expected values, survive being applied to the card, and
 * give the same state after a save and a load into a second panel. A mixer file must come through
 * loading unchanged and leave a state that can still be saved. The files are written in the
 * sandbox, and the profile is cleared before each row.
 */
#include "mixer/MixerFile.h"
#include "mixer/MixerModel.h"
#include "platform/IniFile.h"
#include "platform/Profile.h"
#include "routing/RoutingModel.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileKeys.h"
#include "settings/UtilDir.h"
#include "tests/support/SettingsPanel.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QRandomGenerator>
#include <QTest>

#include <climits>

using namespace routing;
namespace keys = settings::filekeys;

namespace {

// Two cards, as the hostile files below name.
struct Panel : testsupport::SettingsPanel
{
    Panel() : SettingsPanel(2) {}
};

// Every key of a settings file for two cards, each with the same value.
QByteArray EveryKeyAt(const QByteArray& value)
{
    QByteArray text;
    const auto line = [&text, &value](const QString& key) { text += key.toLatin1() + "=" + value + "\n"; };
    for (const char* section : {keys::kInner, keys::kExternel}) {
        text += QByteArray("[") + section + "]\n";
        for (int n = 0; n < 2; ++n) {
            // The loop variable holds the constant's own pointer, so comparing pointers is enough
            // here; the rows' sections below are compared by their text.
            if (section == keys::kInner)
                line(keys::Router(n));
            for (int row = 0; row < kRowCount; ++row)
                if (QLatin1String(keys::RowSection(row)) == QLatin1String(section))
                    line(keys::RowKey(row, n));
        }
    }
    text += "[Hardware]\n";
    for (int n = 0; n < 2; ++n) {
        line(keys::CodecSampleRate(n));
        line(keys::AsioBufLatency(n));
        line(keys::WaveDrvGang(n));
        line(keys::RateLocked(n));
    }
    text += "[Solo]\n";
    for (int n = 0; n < 2; ++n)
        line(keys::SoloCount(n));
    // Twenty solo states for each card: i / 20 is 0 for 0 to 19 and 1 for 20 to 39.
    for (int i = 0; i < 40; ++i)
        line(keys::SoloState(i, i / 20));
    for (int n = 0; n < 2; ++n) {
        text += "[" + keys::BoxSection(n).toLatin1() + "]\n";
        for (int slot = 1; slot <= 9; ++slot) {
            line(keys::BoxType(slot));
            line(keys::BoxNumber(slot));
            line(keys::BoxPosition(slot));
            line(keys::BoxNewBox(slot));
        }
    }
    text += "[MAIN Setting]\n";
    // The current card number gets the same value, so a card that does not exist is asked for as
    // well.
    line(QLatin1String(keys::kCurrentCardNumber));
    return text;
}

// The fixed seed gives the same bytes in every run, so a failure can be repeated.
QByteArray Binary(int size)
{
    QRandomGenerator random(4711);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT

private slots:
    void init() { testsupport::ClearProfile(); }

    void settingsFilesLoadAsTheyAreRead_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("spdifOut");  // card 0's SpdifOut row after loading
        QTest::addColumn<int>("current");   // the addressed card after loading
        // A file without the key leaves the row at its initial value, which is what the empty and
        // binary files expect.
        const int initial = kInitialRows[SpdifOut];
        QTest::newRow("empty") << QByteArray() << initial << 0;
        QTest::newRow("binary") << Binary(4096) << initial << 0;
        // The text ends inside the value with no line end, and the digit that is there counts: 3.
        QTest::newRow("truncated mid-line") << QByteArray("[Inner]\nSpdifOut_Card0=3") << 3 << 0;
        // 1 << 20 is 1,048,576 characters on one line; the key before it must still load.
        QTest::newRow("a 1 MB line") << "[Inner]\nSpdifOut_Card0=35\nX=" + QByteArray(1 << 20, 'x') + "\n" << 35 << 0;
        QTest::newRow("duplicated sections, the first counts")
            << QByteArray("[Inner]\nSpdifOut_Card0=35\n[Inner]\nSpdifOut_Card0=36\n") << 35 << 0;
        QTest::newRow("CRLF and LF mixed")
            << QByteArray("[Inner]\r\nSpdifOut_Card0=37\n[MAIN Setting]\r\nCurrentCardNumber=1\n") << 37 << 1;
        QTest::newRow("keys in another case") << QByteArray("[inner]\nspdifout_card0=38\n") << 38 << 0;
        // Row values are taken as read, with no range check, but a card number outside the two
        // cards falls back to 0. So INT_MIN and -1 stay in the row while the current card is 0.
        QTest::newRow("every field INT_MIN") << EveryKeyAt(QByteArray::number(INT_MIN)) << INT_MIN << 0;
        QTest::newRow("every field -1") << EveryKeyAt("-1") << -1 << 0;
        QTest::newRow("every field 0") << EveryKeyAt("0") << 0 << 0;
        // Twenty digits do not fit an int and load as INT_MAX, whereas text that is no number
        // loads as 0.
        QTest::newRow("every field huge") << EveryKeyAt("99999999999999999999") << INT_MAX << 0;
        QTest::newRow("every field non-numeric") << EveryKeyAt("abc") << 0 << 0;
    }
    void settingsFilesLoadAsTheyAreRead()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, spdifOut);
        QFETCH(int, current);
        const QString path = testsupport::WriteFile(testsupport::SandboxRoot() + "/hostile.wf", contents);
        Panel panel;
        panel.file.LoadSettings(path);
        QCOMPARE(panel.routing.routeTable[0][SpdifOut], spdifOut);
        QCOMPARE(panel.cards.currentCard, current);
        // The box count is held apart from the slots, so it has to agree with the boxes really
        // placed, whatever the file said.
        for (int n = 0; n < 2; ++n)
            QCOMPARE(panel.routing.boxCount[static_cast<std::size_t>(n)], panel.routing.PlacedBoxes(n));
        // Nothing is compared here: the step shows that applying such rows and links runs to its
        // end.
        panel.routing.ApplyRouting(1);

        // What a hostile load left saves, and loads back the same.
        const QString again = testsupport::SandboxRoot() + "/again.wf";
        QVERIFY(panel.file.SaveSettings(again));
        // A fresh panel, so what it holds after loading comes from the saved file and not from the
        // first load.
        Panel next;
        next.file.LoadSettings(again);
        QCOMPARE(next.routing.routeTable, panel.routing.routeTable);
        QCOMPARE(next.routing.mapperPort, panel.routing.mapperPort);
        QCOMPARE(next.cards.currentCard, panel.cards.currentCard);
        // Of the boxes only the kind is compared, slot by slot; numbers and rows are not.
        for (int n = 0; n < 2; ++n)
            for (std::size_t slot = 0; slot < 9; ++slot)
                QCOMPARE(next.routing.boxSlots[static_cast<std::size_t>(n)][slot].kind,
                         panel.routing.boxSlots[static_cast<std::size_t>(n)][slot].kind);
    }

    void mixerFilesLoadWithoutHarm_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("binary") << Binary(4096);
        QTest::newRow("truncated") << QByteArray("[Volume]\nWave1 Left Volume=-1");
        QTest::newRow("huge and INT_MIN")
            << QByteArray("[Volume]\nWave1 Left Volume=99999999999\nWave1 Left Pan=-2147483648\n[Mute]\nm_nSolo=-2147483648\n");
        // The mute value is a number of 1,048,576 digits.
        QTest::newRow("a 1 MB line") << "[Mute]\nMute Wave1 Left=" + QByteArray(1 << 20, '7') + "\n";
    }
    void mixerFilesLoadWithoutHarm()
    {
        QFETCH(QByteArray, contents);
        const QString path = testsupport::WriteFile(testsupport::SandboxRoot() + "/hostile.env", contents);
        Panel panel;
        panel.mixerFile.LoadMixerFile(path);
        // The file itself is never touched by loading it.
        QCOMPARE(testsupport::ReadFile(path), contents);
        // Whatever the faders hold after the load must still be possible to save; the saved
        // contents are not compared.
        QVERIFY(panel.mixerFile.SaveMixerFile(testsupport::SandboxRoot() + "/saved.env"));
    }
};

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "TestHostileFiles.moc"

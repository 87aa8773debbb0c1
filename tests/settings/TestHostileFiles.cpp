/*
 * Puts FIFOs, folders, damaged text and oversized data where the panel expects its files, and
 * checks that loading and saving cope. Outcome() runs one reader and lists what it left as
 * strings, so a hostile file can be compared with a missing one. EveryKeyAt() and Binary() make
 * contents for the loading tests, which also save the result and, for settings, load it back. The
 * tests share the sandbox folder and the profile, so the profile is cleared before each row.
 */
#include "card/CardContext.h"
#include "mixer/MixerFile.h"
#include "mixer/MixerModel.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/MachineKey.h"
#include "platform/Profile.h"
#include "routing/RoutingModel.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileKeys.h"
#include "settings/UtilDir.h"
#include "tests/support/HostileFile.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/SettingsPanel.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    const auto line = [&text, &value](const QString& key) {
        text += key.toLatin1() + "=" + value + "\n";
    };
    for (const char* section : {keys::kInner, keys::kExternel}) {
        text += QByteArray("[") + section + "]\n";
        for (int n = 0; n < 2; ++n) {
            // This compares addresses, which works because section was taken from the same
            // constants. The router keys belong to the first section only.
            if (section == keys::kInner)
                line(keys::Router(n));
            // Each row is written only under the section RowSection() names for it, as a key in
            // the other section would not be the one the loader looks up.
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
    // Dividing by 20 gives the card: numbers 0 to 19 go with card 0, 20 to 39 with card 1.
    for (int i = 0; i < 40; ++i)
        line(keys::SoloState(i, i / 20));
    for (int n = 0; n < 2; ++n) {
        text += "[" + keys::BoxSection(n).toLatin1() + "]\n";
        // Box slots count from 1 in the file but from 0 in boxSlots.
        for (int slot = 1; slot <= 9; ++slot) {
            line(keys::BoxType(slot));
            line(keys::BoxNumber(slot));
            line(keys::BoxPosition(slot));
            line(keys::BoxNewBox(slot));
        }
    }
    text += "[MAIN Setting]\n";
    line(QLatin1String(keys::kCurrentCardNumber));
    return text;
}

// Every file the panel reads, each by the reader the panel uses for it.
enum class Reader
{
    LastSettingFile,
    WirefieldFile,
    Preset,
    CurrentEnv,
    QuillonIni,
    MachineKey,
    Profile,
    ProfileLock, // QSettings' lock file, read by a write
};

const char* ReaderName(Reader reader)
{
    switch (reader) {
    case Reader::LastSettingFile:
        return "last-setting file";
    case Reader::WirefieldFile:
        return "Wirefield file";
    case Reader::Preset:
        return "preset";
    case Reader::CurrentEnv:
        return "current.env";
    case Reader::QuillonIni:
        return "Quillon.ini";
    case Reader::MachineKey:
        return "machine key";
    case Reader::Profile:
        return "profile";
    case Reader::ProfileLock:
        return "profile's lock file";
    }
    return "";
}

// The path must be the one the matching case in Outcome() reads; otherwise the hostile file would
// lie unread and the comparison would pass without testing anything.
QString PathOf(Reader reader)
{
    switch (reader) {
    case Reader::LastSettingFile:
        return settings::ComputeUtilDir() + settings::SettingsFile::kLastSettingName;
    case Reader::WirefieldFile:
        return testsupport::SandboxRoot() + "/chosen.wf";
    case Reader::Preset:
        return mixer::MixerFile::PresetPath(testsupport::SandboxRoot() + "/presets", 0, 1);
    case Reader::CurrentEnv:
        return platform::folders::SystemDir() + "/current.env";
    case Reader::QuillonIni:
        return platform::folders::SystemDir() + "/Quillon.ini";
    case Reader::MachineKey:
        return platform::MachineKey::DefaultPath();
    case Reader::Profile:
        return platform::Profile().FilePath();
    case Reader::ProfileLock:
        return platform::Profile().FilePath() + ".lock";
    }
    return {};
}

// What the reader leaves: the card calls it made and the state it set.
QStringList Outcome(Reader reader)
{
    Panel panel;
    // Drops the calls made while the panel was built, so that only the reader's own remain in the
    // outcome.
    panel.card.Clear();
    switch (reader) {
    case Reader::LastSettingFile:
        // No path is given, so the panel finds the last-setting file by itself.
        panel.file.LoadSettings(QString());
        break;
    case Reader::WirefieldFile:
        panel.file.LoadSettings(PathOf(reader));
        break;
    case Reader::Preset:
        panel.mixerFile.LoadMixerFile(PathOf(reader));
        break;
    case Reader::CurrentEnv:
        // A freshly powered card takes its pans from current.env.
        panel.mixerFile.InitFreshCard(platform::folders::SystemDir());
        break;
    case Reader::QuillonIni:
        // What Quillon.ini says shows in the folder computed from it, so no panel state is needed.
        return {settings::ComputeUtilDir()};
    case Reader::MachineKey: {
        const platform::MachineKey key = platform::MachineKey::Load(PathOf(reader));
        return {QString::number(card::ReadCardKind(key)),
                QString::number(card::ReadCardHasInputBox(key))};
    }
    case Reader::Profile:
        // Only read: a write through a link to /dev/zero that went wrong
        // would replace the device.
        return {QString::number(platform::Profile().ReadInt("Options", "Anything", 7))};
    case Reader::ProfileLock: {
        // Written through: the profile itself is a regular file.
        platform::Profile profile;
        // The value is read before the write and is the one returned, so the outcome does not
        // depend on the write. The write is there because it is what makes QSettings look at the
        // lock file.
        const int before = profile.ReadInt("Options", "Anything", 7);
        profile.WriteInt("Options", "Anything", 8);
        return {QString::number(before)};
    }
    }
    QStringList outcome = panel.card.Calls();
    for (const auto& rows : panel.routing.routeTable)
        for (const int value : rows)
            outcome << QString::number(value);
    outcome << QString::number(panel.routing.boxCount[0])
            << QString::number(panel.cards.currentCard);
    return outcome;
}

// What a large file may cost, in times its size.
#ifdef QUILLON_SANITIZED
constexpr int kLargeFileCost = 24;
#else
constexpr int kLargeFileCost = 12;
#endif

// The fixed seed keeps the bytes the same on each run. They span 0 to 255, so zero bytes and line
// ends can occur anywhere.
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
    // Qt Test runs this before each data row as well, so a value written to the profile by one row
    // does not reach the next.
    void init() { testsupport::ClearProfile(); }

    // Whatever lies in place of a file, the panel reads it as a missing file:
    // at once, and without taking memory for it.
    void whatIsNoFileReadsAsAMissingFile_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<testsupport::Hostile>("hostile");
        for (const Reader reader :
             {Reader::LastSettingFile, Reader::WirefieldFile, Reader::Preset, Reader::CurrentEnv,
              Reader::QuillonIni, Reader::MachineKey, Reader::Profile, Reader::ProfileLock})
            for (const testsupport::Hostile hostile : testsupport::kEveryHostile)
                QTest::addRow("%s, %s", ReaderName(reader), testsupport::HostileName(hostile))
                    << reader << hostile;
    }
    void whatIsNoFileReadsAsAMissingFile()
    {
        QFETCH(Reader, reader);
        QFETCH(testsupport::Hostile, hostile);
        // Taken first, while nothing has been put at the path: this is the outcome the hostile
        // file has to match.
        const QStringList missing = Outcome(reader);
        // The run above may have written to the profile: for ProfileLock it stored 8, and the
        // second run would read that instead of the default 7.
        testsupport::ClearProfile();
        const testsupport::HostileFile file(hostile, PathOf(reader));
        // Started after the first run, so that only the reading of the hostile file is measured.
        const testsupport::PeakMemory memory;
        QStringList outcome;
        {
            const testsupport::Watchdog watchdog(QTest::currentDataTag(), 2);
            outcome = Outcome(reader);
        }
        QCOMPARE(outcome, missing);
        // 64 << 20 is 64 MiB: ample for an ordinary load, but soon passed by a reader that keeps
        // taking in an endless file.
        constexpr qint64 kGenerousBound = 64 << 20;
        QVERIFY2(memory.Growth() < kGenerousBound, qPrintable(QString::number(memory.Growth())));
    }

    // A save never writes over what is no file, nor through a link to it;
    // the profile's writes neither wait for a FIFO nor replace it.
    void aSaveLeavesWhatIsNoFileAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a FIFO") << "link";
        QTest::newRow("folder") << "folder";
    }
    void aSaveLeavesWhatIsNoFileAlone()
    {
        QFETCH(QString, name);
        const QString fifo = testsupport::SandboxRoot() + "/fifo";
        // All three targets are made for every row, and the name picks one. The link leads to the
        // same FIFO, so the checks at the end cover a save through it too.
        const testsupport::HostileFile kept(testsupport::Hostile::FifoWithoutWriter, fifo);
        QFile::link(fifo, testsupport::SandboxRoot() + "/link");
        QDir().mkpath(testsupport::SandboxRoot() + "/folder");
        const QString path = testsupport::SandboxRoot() + "/" + name;
        const testsupport::HostileFile profile(testsupport::Hostile::FifoWithoutWriter,
                                               platform::Profile().FilePath());
        {
            // Declared before the panel and so destroyed after it: building the panel and taking
            // it down are watched as well as the saves.
            const testsupport::Watchdog watchdog(QTest::currentDataTag(), 2);
            Panel panel;
            QString error;
            QVERIFY(!panel.file.SaveSettings(path, &error));
            QVERIFY2(error.contains("not a regular file"), qPrintable(error));
            QVERIFY(!panel.mixerFile.SaveMixerFile(path));
            panel.profile.WriteInt("Options", "Anything", 8);
            // Reading back the default 7 and not 8 shows that the write was dropped.
            QCOMPARE(panel.profile.ReadInt("Options", "Anything", 7), 7);
        }
        // Both checks are needed: a save that renames a finished file into place would leave a
        // regular file here, and one that removes the target first could leave nothing.
        QCOMPARE(QFileInfo(fifo).isFile(), false);
        QVERIFY(QFileInfo(fifo).exists());
        QCOMPARE(QFileInfo(platform::Profile().FilePath()).isFile(), false);
        QFile::remove(testsupport::SandboxRoot() + "/link");
        QDir().rmdir(testsupport::SandboxRoot() + "/folder");
    }

    // A settings file just within the bound, of the shortest lines, costs a
    // few times its size, not an allocation per line; its last key still counts.
    void aLargeFileOfShortLinesCostsLittleMoreThanItsSize()
    {
        // The 64 bytes held back cover the section line (8) and the last key's line (18), so the
        // file ends at least 38 bytes under the bound.
        QByteArray contents =
            "[Inner]\n" + QByteArray("a=1\n").repeated((platform::kLargestDataFile - 64) / 4);
        contents += "SpdifOut_Card0=35\n";
        const QString path =
            testsupport::WriteFile(testsupport::SandboxRoot() + "/large.wf", contents);
        // Started once the contents are built and written, so that the test's own buffer is not
        // counted.
        const testsupport::PeakMemory memory;
        {
            const platform::IniFile file(path);
            QCOMPARE(file.ReadInt(keys::kInner, keys::RowKey(SpdifOut, 0), 0), 35);
        }
        // The file kept whole, its lines pointing into it, costs about 7 times
        // its size; an allocation per line would cost 37 (AddressSanitizer
        // keeps the buffers a growing list left, and more).
        QVERIFY2(memory.Growth() < kLargeFileCost * contents.size(),
                 qPrintable(QString::number(memory.Growth())));
    }

    void settingsFilesLoadAsTheyAreRead_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("spdifOut"); // card 0's SpdifOut row after loading
        QTest::addColumn<int>("current");  // the addressed card after loading
        // The row a panel starts with, expected wherever the file gives no usable key for it.
        const int initial = kInitialRows[SpdifOut];
        QTest::newRow("empty") << QByteArray() << initial << 0;
        QTest::newRow("binary") << Binary(4096) << initial << 0;
        // The last line counts without a line end, with as much of its number as is there.
        QTest::newRow("truncated mid-line") << QByteArray("[Inner]\nSpdifOut_Card0=3") << 3 << 0;
        QTest::newRow("a 1 MB line")
            << "[Inner]\nSpdifOut_Card0=35\nX=" + QByteArray(1 << 20, 'x') + "\n"
            << 35 << 0;
        QTest::newRow("duplicated sections, the first counts")
            << QByteArray("[Inner]\nSpdifOut_Card0=35\n[Inner]\nSpdifOut_Card0=36\n") << 35 << 0;
        QTest::newRow("CRLF and LF mixed")
            << QByteArray("[Inner]\r\nSpdifOut_Card0=37\n[MAIN Setting]\r\nCurrentCardNumber=1\n")
            << 37 << 1;
        QTest::newRow("keys in another case")
            << QByteArray("[inner]\nspdifout_card0=38\n") << 38 << 0;
        // Route rows are kept as read, even at INT_MIN, but a card number out of range leaves card
        // 0 addressed.
        QTest::newRow("every field INT_MIN")
            << EveryKeyAt(QByteArray::number(INT_MIN)) << INT_MIN << 0;
        QTest::newRow("every field -1") << EveryKeyAt("-1") << -1 << 0;
        QTest::newRow("every field 0") << EveryKeyAt("0") << 0 << 0;
        // Twenty digits exceed even 64 bits; the row ends at INT_MAX instead of wrapping round.
        QTest::newRow("every field huge") << EveryKeyAt("99999999999999999999") << INT_MAX << 0;
        // A key that is present but not a number reads as 0, unlike a missing key, which leaves
        // the initial row.
        QTest::newRow("every field non-numeric") << EveryKeyAt("abc") << 0 << 0;
    }
    void settingsFilesLoadAsTheyAreRead()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, spdifOut);
        QFETCH(int, current);
        const QString path =
            testsupport::WriteFile(testsupport::SandboxRoot() + "/hostile.wf", contents);
        Panel panel;
        panel.file.LoadSettings(path);
        QCOMPARE(panel.routing.routeTable[0][SpdifOut], spdifOut);
        QCOMPARE(panel.cards.currentCard, current);
        // The stored count has to agree with the boxes really placed, whatever box types and
        // positions the file named.
        for (int n = 0; n < 2; ++n)
            QCOMPARE(panel.routing.boxCount[static_cast<std::size_t>(n)],
                     panel.routing.PlacedBoxes(n));
        // Runs with the rows just loaded, INT_MIN and INT_MAX among them; nothing is compared, it
        // only has to come through.
        panel.routing.ApplyRouting(1);

        // What a hostile load left saves, and loads back the same.
        const QString again = testsupport::SandboxRoot() + "/again.wf";
        QVERIFY(panel.file.SaveSettings(again));
        // A new panel, so that what is compared below can only come from the saved file or the
        // initial state.
        Panel next;
        next.file.LoadSettings(again);
        QCOMPARE(next.routing.routeTable, panel.routing.routeTable);
        QCOMPARE(next.routing.mapperPort, panel.routing.mapperPort);
        QCOMPARE(next.cards.currentCard, panel.cards.currentCard);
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
        // The volume exceeds the largest int, 2147483647, while the pan and solo values are
        // exactly the smallest.
        QTest::newRow("huge and INT_MIN")
            << QByteArray("[Volume]\nWave1 Left Volume=99999999999\nWave1 Left "
                          "Pan=-2147483648\n[Mute]\nm_nSolo=-2147483648\n");
        QTest::newRow("a 1 MB line")
            << "[Mute]\nMute Wave1 Left=" + QByteArray(1 << 20, '7') + "\n";
    }
    // No loaded value is expected here: the load has to return, leave the file's bytes alone and
    // leave a panel that can still save.
    void mixerFilesLoadWithoutHarm()
    {
        QFETCH(QByteArray, contents);
        const QString path =
            testsupport::WriteFile(testsupport::SandboxRoot() + "/hostile.env", contents);
        Panel panel;
        panel.mixerFile.LoadMixerFile(path);
        // The file itself is never touched by loading it.
        QCOMPARE(testsupport::ReadFile(path), contents);
        QVERIFY(panel.mixerFile.SaveMixerFile(testsupport::SandboxRoot() + "/saved.env"));
    }
};

// The guiless main makes only a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestHostileFiles)
#include "TestHostileFiles.moc"

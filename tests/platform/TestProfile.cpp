/*
 * Writes integers and texts through Profile and checks that they reach the user's settings file
 * and can be read back from there. Most tests read with a second, fresh Profile, so a value held
 * only in the writing object would not pass. Some go round Profile and use QSettings on the same
 * file, to plant odd values or to look at its layout. All of them share that one file, which
 * init() empties first.
 */
#include "platform/Profile.h"

#include <QFile>
#include <QSettings>
#include <QTest>
#include <climits>
#include <sys/stat.h>

using platform::Profile;

class TestProfile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void fileIsTheUsersConfig();
    void intRoundTrip_data();
    void intRoundTrip();
    void textRoundTrip_data();
    void textRoundTrip();
    void rootAndSectionAreApart();
    void readIntFallsBack_data();
    void readIntFallsBack();
    void anUnchangedWriteLeavesTheFileAlone();
    void aValueChangedElsewhereIsStillWritten();
};

void TestProfile::init()
{
    // QtTest calls init() before every test function and every data row, so no row sees what an
    // earlier one stored. The temporary QSettings writes the cleared state out when it is
    // destroyed.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tarnwick Corp.", "WF").clear();
}

void TestProfile::fileIsTheUsersConfig()
{
    QCOMPARE(Profile().FilePath(),
             qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Tarnwick Corp./WF.conf"));
}

void TestProfile::intRoundTrip_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");

    QTest::newRow("root") << ""
                          << "Vol Both" << 1;
    QTest::newRow("section") << "Settings"
                             << "xPos" << -1;
    QTest::newRow("section, smallest") << "LineColors"
                                       << "BoxIn1" << INT_MIN;
    QTest::newRow("root, largest") << ""
                                   << "SelectedPreset" << INT_MAX;
}

void TestProfile::intRoundTrip()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(int, value);

    Profile writer;
    writer.WriteInt(section, key, value);
    // The default 12345 differs from the value in every row, so a read that falls back to it
    // cannot pass for a stored one.
    QCOMPARE(writer.ReadInt(section, key, 12345), value);

    // The write is in the file already, for a profile opened afterwards.
    QCOMPARE(Profile().ReadInt(section, key, 12345), value);
    QSettings file(writer.FilePath(), QSettings::IniFormat);
    // A key with an empty section must sit at the top level of the file, not in a group with an
    // empty name.
    if (section.isEmpty())
        QVERIFY(file.childKeys().contains(key));
    else
        QVERIFY(file.childGroups().contains(section));
}

void TestProfile::textRoundTrip_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("section") << "Setup"
                             << "LastSettingFilePath"
                             << QString::fromUtf8("/home/ana/Zürich/Util/");
    // In an INI file a bare comma separates list items and a semicolon can start a comment, so
    // this text survives only if it is quoted or escaped.
    QTest::newRow("commas and equals") << "LastFile List"
                                       << "File0"
                                       << "/a, b=c; d.wf";
    QTest::newRow("root") << ""
                          << "Note"
                          << "x";
    // A stored empty text must come back as empty and not be taken for a missing one, which would
    // give "default".
    QTest::newRow("empty") << "Options"
                           << "Last FileName"
                           << "";
}

void TestProfile::textRoundTrip()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    Profile().WriteText(section, key, value);
    QCOMPARE(Profile().ReadText(section, key, "default"), value);
}

void TestProfile::rootAndSectionAreApart()
{
    Profile profile;
    profile.WriteInt("", "DVD", 1);
    profile.WriteInt("Settings", "DVD", 2);
    QCOMPARE(profile.ReadInt("", "DVD", 0), 1);
    QCOMPARE(profile.ReadInt("Settings", "DVD", 0), 2);
    QCOMPARE(profile.ReadInt("Setup", "DVD", 7), 7);
}

// An invalid QVariant stands for a key that is not stored at all. Text counts if the whole of it
// is an integer, with a leading space allowed: " 3" gives 3, but "1.5" gives the default 77 and
// not 1.
void TestProfile::readIntFallsBack_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("value");

    QTest::newRow("missing") << QVariant() << 77;
    QTest::newRow("number") << QVariant(2) << 2;
    QTest::newRow("number as text") << QVariant(QStringLiteral(" 3")) << 3;
    QTest::newRow("text") << QVariant(QStringLiteral("abc")) << 77;
    QTest::newRow("empty") << QVariant(QString()) << 77;
    QTest::newRow("fraction") << QVariant(QStringLiteral("1.5")) << 77;
    QTest::newRow("list") << QVariant(QStringList{"1", "2"}) << 77;
}

void TestProfile::readIntFallsBack()
{
    QFETCH(QVariant, stored);
    QFETCH(int, value);

    if (stored.isValid()) {
        // Written as another program or a hand edit would leave it.
        QSettings other(QSettings::NativeFormat, QSettings::UserScope, "Tarnwick Corp.", "WF");
        // The slash makes this key OpenState in group Setup, the place ReadInt() looks in below.
        // The value is written out when other goes out of scope, before Profile reads.
        other.setValue("Setup/OpenState", stored);
    }
    QCOMPARE(Profile().ReadInt("Setup", "OpenState", 77), value);
}

namespace {

// The file's identity: a save replaces the file, so a new one means a write.
ino_t FileId(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

void TestProfile::anUnchangedWriteLeavesTheFileAlone()
{
    Profile profile;
    profile.WriteInt("", "SelectedPreset", 3);
    profile.WriteText("Setup", "Name", "Studio");
    const ino_t before = FileId(profile.FilePath());
    // FileId() gives 0 when the file cannot be examined; without this check two such failures
    // would compare as an unchanged file.
    QVERIFY(before != 0);

    profile.WriteInt("", "SelectedPreset", 3);
    profile.WriteText("Setup", "Name", "Studio");
    // A fresh object has no earlier write to remember, so it can only skip this one by comparing
    // with what is stored.
    Profile().WriteInt("", "SelectedPreset", 3);
    QCOMPARE(FileId(profile.FilePath()), before);

    // Shows that the id does react to a real change, without which the check above would prove
    // nothing.
    profile.WriteInt("", "SelectedPreset", 4);
    QVERIFY(FileId(profile.FilePath()) != before);
    QCOMPARE(Profile().ReadInt("", "SelectedPreset", 0), 4);
}

void TestProfile::aValueChangedElsewhereIsStillWritten()
{
    // This profile read 1; another one wrote 2 since; writing 1 again must land.
    Profile stale;
    stale.WriteInt("Settings", "xPos", 1);
    Profile().WriteInt("Settings", "xPos", 2);
    // If stale compared with its own last write, 1, it would skip this one and leave 2 in the
    // file.
    stale.WriteInt("Settings", "xPos", 1);
    QCOMPARE(Profile().ReadInt("Settings", "xPos", 0), 1);
}

QTEST_GUILESS_MAIN(TestProfile)
#include "TestProfile.moc"

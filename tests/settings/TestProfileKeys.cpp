/*
 * Checks that profile keys give their defaults while nothing is stored and the stored value
 * afterwards, both through the key constants and by plain section and name.
 */
#include "platform/Profile.h"
#include "settings/ProfileKeys.h"
#include "tests/support/TestSupport.h"

#include <QSettings>
#include <QTest>

using namespace settings::profile;

class TestProfileKeys : public QObject
{
    Q_OBJECT

private slots:
    void lineColoursReadTheirDefaultsAndStoredValues()
    {
        platform::Profile profile;
        testsupport::ClearProfile();
        std::array<int, 12> colors = ReadLineColors(profile);
        QCOMPARE(colors[0], 55295);
        QCOMPARE(colors[8], 35723);
        profile.WriteInt("LineColors", "BoxIn4", 0x123456);
        colors = ReadLineColors(profile);
        // BoxIn4 belongs to element 4; its neighbour, element 3, must keep the default.
        QCOMPARE(colors[4], 0x123456);
        QCOMPARE(colors[3], 55295);
    }

    void rootKeysLiveAtTheTopLevel()
    {
        platform::Profile profile;
        Write(profile, kAlwaysOnTop, 1);
        Write(profile, kFirstRun, 0);
        QCOMPARE(Read(profile, kAlwaysOnTop), 1);
        // A top-level key is read with an empty section name.
        QCOMPARE(profile.ReadInt("", "Always On Top", 0), 1);
        QCOMPARE(profile.ReadInt("Setup", "FirstRun", 1), 0);
        QCOMPARE(Read(profile, kVolBoth), 1);
    }
};

QTEST_GUILESS_MAIN(TestProfileKeys)
#include "TestProfileKeys.moc"

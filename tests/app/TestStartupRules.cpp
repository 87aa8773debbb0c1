#include "app/StartupRules.h"

#include <QTest>

using namespace app;

class TestStartupRules : public QObject
{
    Q_OBJECT

private slots:
    void firstPageFromTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::newRow("launcher on kind 5") << QStringList{"/WF.EXE"} << 5 << cmd::WirefieldPage;
        QTest::newRow("launcher on the DVD edition") << QStringList{"/WF.EXE"} << 4 << cmd::DvdPage;
        QTest::newRow("launcher on kind 2") << QStringList{"/wf.exe"} << 2 << cmd::MixerPage;
        QTest::newRow("/n") << QStringList{"/N"} << 0 << cmd::WirefieldPage;
        QTest::newRow("nothing") << QStringList{} << 0 << cmd::HardwarePage;
        QTest::newRow("nothing on kind 2") << QStringList{} << 2 << cmd::MixerPage;
        QTest::newRow("/m wins") << QStringList{"/n", "wf.exe", "/M"} << 4 << cmd::MixerPage;
        QTest::newRow("/mixer counts as /m") << QStringList{"/mixer"} << 0 << cmd::MixerPage;
        QTest::newRow("other words") << QStringList{"--verbose", "x"} << 6 << cmd::HardwarePage;
    }
    void firstPageFromTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, kind);
        QFETCH(int, command);
        QCOMPARE(FirstPageCommand(CommandLineForTests(arguments), kind), command);
    }

    void theProgramPathIsNotTested()
    {
        // Only the arguments reach the test; a path full of slashes never does.
        QCOMPARE(CommandLineForTests({}), QString());
        QCOMPARE(CommandLineForTests({"/WF.EXE", "A"}), QStringLiteral("/wf.exe a"));
    }

    void storedPositionsOutsideTheScreenAreCentred_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("expectedX");
        QTest::addColumn<int>("expectedY");
        QTest::newRow("inside") << 100 << 200 << 100 << 200;
        QTest::newRow("defaults") << -1 << -1 << 1280 / 2 - 209 << 1024 / 2 - 170;
        QTest::newRow("x at the width") << 1280 << 5 << 1280 / 2 - 209 << 5;
        QTest::newRow("last pixel") << 1279 << 1023 << 1279 << 1023;
        QTest::newRow("y at the height") << 0 << 1024 << 0 << 1024 / 2 - 170;
    }
    void storedPositionsOutsideTheScreenAreCentred()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, expectedX);
        QFETCH(int, expectedY);
        const StartPosition position = ChooseStartPosition(x, y, 1280, 1024);
        QCOMPARE(position.x, expectedX);
        QCOMPARE(position.y, expectedY);
    }

    void captionsByEdition()
    {
        QCOMPARE(CaptionFor(2, "V8.1"), QStringLiteral("Pellin Output Mixer V8.1 Fennix by Korvane"));
        QCOMPARE(CaptionFor(6, "V8.1"), QStringLiteral("Orvia 7.1 Output Mixer V8.1 Fennix by Korvane"));
        QCOMPARE(CaptionFor(0, "V8.1"), QStringLiteral("Wirefield V8.1 Fennix by Korvane"));
    }
};

QTEST_GUILESS_MAIN(TestStartupRules)
#include "TestStartupRules.moc"

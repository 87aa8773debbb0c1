#include "tests/support/HostileFile.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

QString LastSettingFile()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + "/Quillon/Panel/$LastSetting$.ns$";
}

// ":99", or the first display after it that no X server holds here.
QString UnservedDisplay()
{
    int number = 99;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
           QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
        ++number;
    return QStringLiteral(":%1").arg(number);
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void everyProgramAnswersHelpVersionAndUnknownOptions_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("panel") << QStringLiteral(QUILLON_PANEL_PATH) << QByteArray("quillonpanel");
        QTest::newRow("launcher") << QStringLiteral(QUILLON_WF_PATH) << QByteArray("WF");
        QTest::newRow("companion") << QStringLiteral(QUILLON_QLNMSG_PATH) << QByteArray("qlnmsg");
    }
    void everyProgramAnswersHelpVersionAndUnknownOptions()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, name);
        // No display at all: the options are answered before a window system is needed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "xcb");

        const testsupport::Finished help =
            testsupport::RunProgram(program, {"--help"}, environment);
        QCOMPARE(help.status, 0);
        QVERIFY2(help.out.startsWith("Usage: " + name), help.out.constData());
        QVERIFY(help.err.isEmpty());

        const testsupport::Finished version =
            testsupport::RunProgram(program, {"--version"}, environment);
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, name + " " QUILLON_VERSION "\n");

        const testsupport::Finished unknown =
            testsupport::RunProgram(program, {"--no-such-option"}, environment);
        QCOMPARE(unknown.status, 2);
        QVERIFY(unknown.out.isEmpty());
        QVERIFY2(unknown.err.contains("unknown option --no-such-option"), unknown.err.constData());
        QVERIFY(unknown.err.contains("Usage: " + name));
    }

    // Without a window system the panel says so on one line and ends with
    // status 1, before it reaches the card; Qt alone would abort.
    void thePanelWithoutADisplaySaysSo_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("DISPLAY unset") << QString();
        QTest::newRow("DISPLAY naming no server") << UnservedDisplay();
    }
    void thePanelWithoutADisplaySaysSo()
    {
        QFETCH(QString, display);
        const QString log = testsupport::SandboxRoot() + "/no-display.log";
        QFile::remove(log);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            environment.remove(name);
        if (!display.isNull())
            environment.insert("DISPLAY", display);
        environment.insert("QUILLON_SIM_LOG", log);
        const testsupport::Finished panel =
            testsupport::RunProgram(QStringLiteral(QUILLON_PANEL_PATH), {"/m"}, environment);
        QCOMPARE(panel.status, 1);
        QCOMPARE(panel.err,
                 QByteArray("quillonpanel: no display: set DISPLAY or WAYLAND_DISPLAY, or "
                            "QT_QPA_PLATFORM=offscreen\n"));
        QVERIFY(panel.out.isEmpty());
        QVERIFY(!QFile::exists(log));
    }

    // A first argument of ./run that is no verb of its own is the panel's:
    // the panel starts with every argument.
    void theRunScriptPassesItsArgumentsToThePanel_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("an option first") << QStringList{"--bogus"};
        QTest::newRow("a page word first") << QStringList{"/m", "--bogus"};
        QTest::newRow("the start verb") << QStringList{"start", "/m", "--bogus"};
    }
    void theRunScriptPassesItsArgumentsToThePanel()
    {
        QFETCH(QStringList, arguments);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUILLON_BUILD_DIR", QStringLiteral(QUILLON_BUILD_DIR));
        const testsupport::Finished run = testsupport::RunProgram(
            QStringLiteral(QUILLON_SOURCE_DIR "/run"), arguments, environment, 120000);
        // The panel's answer to an option it does not know.
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.startsWith("quillonpanel: unknown option --bogus\nUsage: quillonpanel"),
                 run.err.constData());
    }

    // The start-up timing option: the panel comes up on the simulated card,
    // paints once and ends by itself, leaving the stored configuration alone.
    void thePanelEndsAfterItsFirstPaint()
    {
        testsupport::ClearProfile();
        QFile::remove(LastSettingFile());
        const QString log = testsupport::SandboxRoot() + "/first-paint.log";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUILLON_SIM_LOG", log);
        const testsupport::Finished panel = testsupport::RunProgram(
            QStringLiteral(QUILLON_PANEL_PATH), {"/m", "--exit-after-first-paint"}, environment);
        QCOMPARE(panel.status, 0);
        QVERIFY(testsupport::ReadFile(log).startsWith("DLLGetVer -> 2049"));
        QVERIFY(!QFile::exists(LastSettingFile()));
    }

    // A FIFO in place of any file the start reads does not hold the panel:
    // it comes up and paints. (The endless inputs, which would take memory
    // without bound from a panel that read them, are in TestHostileFiles,
    // whose watchdog also watches the memory.)
    void thePanelStartsPastAFifo_data()
    {
        QTest::addColumn<QString>("path");
        const QString system = qEnvironmentVariable("QUILLON_SYSTEM_DIR");
        const QString profile = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tarnwick Corp./WF.conf";
        const QList<std::pair<const char*, QString>> files{
            {"last-setting file", LastSettingFile()},
            {"Quillon.ini", system + "/Quillon.ini"},
            {"current.env", system + "/current.env"},
            {"machine key", qEnvironmentVariable("QUILLON_MACHINE_KEY")},
            {"profile", profile},
            {"profile's lock file", profile + ".lock"},
        };
        for (const auto& [name, path] : files)
            QTest::newRow(name) << path;
    }
    void thePanelStartsPastAFifo()
    {
        QFETCH(QString, path);
        testsupport::ClearProfile();
        const testsupport::HostileFile file(testsupport::Hostile::FifoWithoutWriter, path);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A card powered up freshly at every start reads current.env.
        environment.insert("QUILLON_SIM_STATE", "");
        const testsupport::Finished panel = testsupport::RunProgram(
            QStringLiteral(QUILLON_PANEL_PATH), {"--exit-after-first-paint"}, environment, 10000);
        QCOMPARE(panel.status, 0);
    }
};

// No GUI application is created, so the test process itself needs no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"

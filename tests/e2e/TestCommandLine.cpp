/*
 * Runs the built programs as separate processes and judges them from outside, by exit status,
 * output and files. Run does the launching for both tests and hands back a Finished. Each test
 * changes its own copy of the environment, so the test process keeps its settings. Program paths
 * and the version text come in as macros.
 */
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// The status stays -1 and both texts stay empty unless the program ended normally, so a comparison
// with 0 or 2 fails after a crash or a timeout.
struct Finished
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Finished Run(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Finished result;
    // False after 30 seconds and also when the program could not be started. A program still
    // running is killed when process goes out of scope.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QString LastSettingFile()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + "/Quillon/Panel/$LastSetting$.ns$";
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
        // Replaces any platform chosen for the test run, such as an offscreen one. With xcb and no
        // display, a program that set up its window system first would fail here.
        environment.insert("QT_QPA_PLATFORM", "xcb");

        const Finished help = Run(program, {"--help"}, environment);
        QCOMPARE(help.status, 0);
        QVERIFY2(help.out.startsWith("Usage: " + name), help.out.constData());
        QVERIFY(help.err.isEmpty());

        const Finished version = Run(program, {"--version"}, environment);
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, name + " " QUILLON_VERSION "\n");

        const Finished unknown = Run(program, {"--no-such-option"}, environment);
        // A wrong option gives status 2, with the message and the usage on the error channel only.
        QCOMPARE(unknown.status, 2);
        QVERIFY(unknown.out.isEmpty());
        QVERIFY2(unknown.err.contains("unknown option --no-such-option"), unknown.err.constData());
        QVERIFY(unknown.err.contains("Usage: " + name));
    }

    // The start-up timing option: the panel comes up on the simulated card,
    // paints once and ends by itself, leaving the stored configuration alone.
    void thePanelEndsAfterItsFirstPaint()
    {
        testsupport::ClearProfile();
        // Removed beforehand, so that a file found after the run can only come from the panel. A
        // file that is already missing does no harm.
        QFile::remove(LastSettingFile());
        const QString log = testsupport::SandboxRoot() + "/first-paint.log";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUILLON_SIM_LOG", log);
        // Nothing here closes the panel. If it stayed open, Run would give up and the status would
        // be -1.
        const Finished panel = Run(QStringLiteral(QUILLON_PANEL_PATH), {"/m", "--exit-after-first-paint"}, environment);
        QCOMPARE(panel.status, 0);
        QVERIFY(testsupport::ReadFile(log).startsWith("DLLGetVer -> 2049"));
        QVERIFY(!QFile::exists(LastSettingFile()));
    }
};

// No GUI application is created, so the test process itself needs no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"

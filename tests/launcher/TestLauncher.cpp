/*
 * Runs a copy of the launcher program against shell scripts posing as the panel, and checks which
 * one it starts, with which arguments, and what exit status and output the launcher leaves. A test
 * empties its folders with Folder, copies the launcher into one, puts a panel beside it or on PATH
 * where the row asks for one, and calls RunLauncher. What the panel received comes back through a
 * record file shared by the tests, which Record splits into lines. Another process writes that
 * file, so the tests poll it for the closing "end" before comparing.
 */
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

const QString kLauncher = QStringLiteral(QUILLON_WF_PATH);

// A folder of the test's own, made afresh.
QString Folder(const QString& name)
{
    const QString path = testsupport::SandboxRoot() + "/launcher/" + name;
    // Files left by an earlier row or run must go first: a panel still lying here would be found
    // by a row that expects none.
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

QString RecordFile()
{
    // The record lies beside the folders made by Folder, not inside one, so emptying those leaves
    // it alone. Its parent directory exists once Folder has run.
    return testsupport::SandboxRoot() + "/launcher/started";
}

// A stand-in panel: it appends its name and every argument it got, one per
// line, to the record file. The record is written whole, so it is never read
// half written.
void WriteStandInPanel(const QString& folder, const QString& name)
{
    const QString record = RecordFile();
    // The script sets its own PATH because the launcher runs with one that holds just test
    // folders, where cat and mv would not be found. The old record is copied in front of the new
    // lines, so a second start shows up as a second group; on the first start there is no record
    // and cat's error is dropped. Renaming the finished file over the old one makes the change
    // appear in one step.
    const QByteArray script = "#!/bin/sh\n"
                              "PATH=/usr/bin:/bin\n"
                              "{ cat '" +
                              record.toUtf8() + "' 2>/dev/null; echo '" + name.toUtf8() +
                              "'; for a in \"$@\"; do echo \"arg $a\"; done; echo end; } > '" +
                              record.toUtf8() +
                              ".new'\n"
                              "mv '" +
                              record.toUtf8() + ".new' '" + record.toUtf8() + "'\n";
    const QString path = testsupport::WriteFile(folder + "/quillonpanel", script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A copy, not a link: the launcher looks beside its resolved own path.
QString CopyLauncher(const QString& folder)
{
    const QString copy = folder + "/WF";
    // QFile::copy does not overwrite, so an existing copy would make it fail.
    QFile::remove(copy);
    if (!QFile::copy(kLauncher, copy))
        return QString();
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return copy;
}

// An exitCode still at -1 means that the launcher did not start, crashed or ran out of time; out
// and err are then empty.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run RunLauncher(const QString& program, const QStringList& arguments, const QString& path)
{
    QProcess launcher;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // PATH is replaced, not extended, so a panel installed on the machine cannot be picked up. The
    // other variables are passed on.
    environment.insert("PATH", path);
    launcher.setProcessEnvironment(environment);
    launcher.start(program, arguments);
    Run run;
    // waitForFinished also returns false if the program could not be started. A launcher still
    // running after 30 seconds is killed when the QProcess goes out of scope.
    if (!launcher.waitForFinished(30000) || launcher.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = launcher.exitCode();
    run.out = launcher.readAllStandardOutput();
    run.err = launcher.readAllStandardError();
    return run;
}

QStringList Record()
{
    // Dropping empty parts removes the one after the last line break. An empty argument is not
    // lost by this, since its line still reads "arg ".
    return QString::fromUtf8(testsupport::ReadFile(RecordFile())).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row, so a record left by one row cannot satisfy the
    // next.
    void init() { QFile::remove(RecordFile()); }

    // Where the panel is found, and that it gets exactly "/WF.EXE" whatever
    // the launcher's own command line held.
    void startsThePanelWithWfExe_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("onPath");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("started");
        QTest::newRow("beside the launcher") << true << false << QStringList() << "beside";
        QTest::newRow("on PATH") << false << true << QStringList() << "path";
        QTest::newRow("beside wins over PATH") << true << true << QStringList() << "beside";
        // Words with a single dash or a slash do not count as options. With two dashes "--bogus"
        // would end in status 2, as the options test expects, unless "--" stands before it as in
        // the next row.
        QTest::newRow("its own arguments are ignored")
            << true << false << QStringList{"/m", "-n", "wf.exe", "two words"} << "beside";
        QTest::newRow("after -- nothing is an option")
            << false << true << QStringList{"--", "--help", "--bogus"} << "path";
    }
    void startsThePanelWithWfExe()
    {
        QFETCH(bool, beside);
        QFETCH(bool, onPath);
        QFETCH(QStringList, arguments);
        QFETCH(QString, started);
        const QString own = Folder("own");
        const QString pathFolder = Folder("path");
        const QString launcher = CopyLauncher(own);
        QVERIFY(!launcher.isEmpty());
        if (beside)
            WriteStandInPanel(own, "beside");
        if (onPath)
            WriteStandInPanel(pathFolder, "path");

        // The folder with the panel comes second on PATH, so the search has to go on past an empty
        // one. pathFolder is reused here because calling Folder("path") again would delete the
        // panel just written.
        const Run run = RunLauncher(launcher, arguments, Folder("empty") + ':' + pathFolder);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, QByteArray());
        // The launcher may end before the panel has written its record, hence the polling. "end"
        // is the last line, so once it is there the arguments are complete.
        QTRY_VERIFY_WITH_TIMEOUT(Record().contains("end"), 20000);
        QCOMPARE(Record(), (QStringList{started, "arg /WF.EXE", "end"}));
    }

    // Nothing to start, or a start that fails: the launcher still ends with
    // status 0 and says nothing.
    void endsSilentlyWithoutAPanel_data()
    {
        QTest::addColumn<QByteArray>("besideContents");
        QTest::addColumn<bool>("besideExecutable");
        QTest::newRow("no panel anywhere") << QByteArray() << false;
        QTest::newRow("a panel that is not executable") << QByteArray("#!/bin/sh\n") << false;
        // The literal is split after \x7f because a hex escape takes in every hex digit that
        // follows, and the E of ELF is one. The file may be executed but has no valid program in
        // it, so the failure comes only when it is started.
        QTest::newRow("a panel that cannot start") << QByteArray("\x7f"
                                                                 "ELF broken")
                                                   << true;
    }
    void endsSilentlyWithoutAPanel()
    {
        QFETCH(QByteArray, besideContents);
        QFETCH(bool, besideExecutable);
        const QString own = Folder("own");
        const QString launcher = CopyLauncher(own);
        QVERIFY(!launcher.isEmpty());
        // Empty contents stand for no file at all, not for an empty file.
        if (!besideContents.isEmpty()) {
            const QString panel = testsupport::WriteFile(own + "/quillonpanel", besideContents);
            QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
            if (besideExecutable)
                permissions |= QFile::ExeOwner;
            QFile::setPermissions(panel, permissions);
        }
        const Run run = RunLauncher(launcher, {}, Folder("empty"));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, QByteArray());
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("errContains");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << QByteArray("Usage: WF")
                                << QByteArray();
        QTest::newRow("--help among ignored words") << QStringList{"/WF.EXE", "-x", "--help"} << 0
                                                    << QByteArray("Usage: WF") << QByteArray();
        QTest::newRow("--version")
            << QStringList{"--version"} << 0 << QByteArray("WF 8.1\n") << QByteArray();
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << 2 << QByteArray() << QByteArray("Usage: WF");
        QTest::newRow("an option takes no value")
            << QStringList{"--help=1"} << 2 << QByteArray() << QByteArray("--help=1");
        QTest::newRow("the first option counts")
            << QStringList{"--version", "--bogus"} << 0 << QByteArray("WF 8.1\n") << QByteArray();
    }
    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, errContains);
        const QString own = Folder("own");
        const QString launcher = CopyLauncher(own);
        QVERIFY(!launcher.isEmpty());
        WriteStandInPanel(own, "beside");

        const Run run = RunLauncher(launcher, arguments, Folder("empty"));
        QCOMPARE(run.exitCode, exitCode);
        // An expected text with a line break at its end is the whole output, such as "WF 8.1\n".
        // "Usage: WF" is only how the help text begins, so there the start is compared.
        if (out.endsWith('\n'))
            QCOMPARE(run.out, out);
        else
            QVERIFY2(run.out.startsWith(out), run.out.constData());
        if (errContains.isEmpty())
            QCOMPARE(run.err, QByteArray());
        else
            QVERIFY2(run.err.contains(errContains), run.err.constData());

        // An option starts no panel: the next plain start is the only one
        // the stand-in records.
        QCOMPARE(RunLauncher(launcher, {}, Folder("empty")).exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(Record().contains("end"), 20000);
        QCOMPARE(Record(), (QStringList{"beside", "arg /WF.EXE", "end"}));
    }
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "TestLauncher.moc"

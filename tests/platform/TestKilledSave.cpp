#include "platform/IniFile.h"
#include "platform/Profile.h"
#include "tests/platform/ProfileWriter.h"
#include "tests/platform/SaveLoop.h"
#include "tests/support/TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTest>
#include <csignal>

namespace {

// Well under QLockFile's 30 s stale time: a writer kept waiting by a lock
// file it cannot take over fails the test instead of slowing it down.
constexpr int kWaitMs = 20000;

// Starts the profile child in a mode and waits for its word.
bool StartProfileWriter(QProcess& writer, const QString& mode, const QByteArray& word)
{
    writer.start(QStringLiteral(QUILLON_PROFILE_WRITER_PATH), {mode});
    QByteArray said;
    while (!said.contains(word) && writer.waitForReadyRead(kWaitMs))
        said += writer.readAll();
    return said.contains(word);
}

// Whether the process has come to a halt after a SIGSTOP.
bool IsStopped(pid_t pid)
{
    const QByteArray stat = testsupport::ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The state follows the parenthesised program name.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    return nameEnd >= 0 && stat.mid(nameEnd + 2, 1) == "T";
}

// Whether a later write takes the lock file over at once: there is none, or
// it names its dead writer on this machine. A writer killed between making
// the file and filling it in leaves it empty, and QSettings waits out
// QLockFile's 30 s stale time before taking that one.
bool LockIsWhole(const QString& lockPath)
{
    if (!QFile::exists(lockPath))
        return true;
    qint64 pid = 0;
    QString host;
    QString program;
    return QLockFile(lockPath).getLockInfo(&pid, &host, &program) &&
           host == QSysInfo::machineHostName();
}

// Kills the writer wherever it is in its writes, except in the moment
// between making its lock file and filling it in: it is stopped first, and
// let run on a little when it stopped in that moment.
bool KillWithTheLockWhole(QProcess& writer, const QString& lockPath)
{
    const auto pid = static_cast<pid_t>(writer.processId());
    const QDeadlineTimer deadline(kWaitMs);
    for (;;) {
        ::kill(pid, SIGSTOP);
        while (!IsStopped(pid))
            if (deadline.hasExpired())
                return false;
        if (LockIsWhole(lockPath))
            break;
        ::kill(pid, SIGCONT);
        QTest::qSleep(1);
    }
    ::kill(pid, SIGKILL);
    return true;
}

// The profile as a later start reads it: whole, and the panel can still write.
void CheckProfileStillWrites()
{
    platform::Profile profile;
    profile.WriteInt(QStringLiteral("Setup"), QStringLiteral("HideMenu"), 1);
    QSettings store = profilewriter::Store();
    QCOMPARE(store.status(), QSettings::NoError);
    QCOMPARE(store.value(QStringLiteral("Setup/HideMenu")).toInt(), 1);
    QVERIFY(!QFile::exists(profile.FilePath() + QStringLiteral(".lock")));
}

} // namespace

// A process killed while it saves leaves the file as it was before or as it
// was to become, whole: never a mix, never cut short. The profile is
// QSettings' file: QSettings takes a lock file beside it (QLockFile, holding
// the writer's process id), writes the whole file to a temporary file
// (QSaveFile) and renames it over the profile.
class TestKilledSave : public QObject
{
    Q_OBJECT

private slots:
    void init() { testsupport::ClearProfile(); }

    void profileWritesSurviveAKill()
    {
        QProcess writer;
        QVERIFY(StartProfileWriter(writer, QStringLiteral("values"), "written"));
        QVERIFY(writer.waitForFinished(kWaitMs));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        QSettings store = profilewriter::Store();
        QCOMPARE(store.status(), QSettings::NoError);
        const platform::Profile profile;
        for (const profilewriter::Value& value : profilewriter::kValues)
            QCOMPARE(profile.ReadInt(QLatin1String(value.section), QLatin1String(value.key), -1),
                     value.number);
        QCOMPARE(profile.ReadText(QStringLiteral("Options"), QStringLiteral("Last FileName"), {}),
                 profilewriter::kText);
        CheckProfileStillWrites();
    }

    void aLockLeftByAKilledWriterIsTakenOver()
    {
        platform::Profile profile;
        profile.WriteInt(QStringLiteral("Settings"), QStringLiteral("xPos"), 5);
        QProcess writer;
        QVERIFY(StartProfileWriter(writer, QStringLiteral("lock"), "locked"));
        QVERIFY(writer.waitForFinished(kWaitMs));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        // The killed writer's lock is still there; its process is not.
        QVERIFY(QFile::exists(profile.FilePath() + QStringLiteral(".lock")));
        CheckProfileStillWrites();
        QCOMPARE(profile.ReadInt(QStringLiteral("Settings"), QStringLiteral("xPos"), -1), 5);
    }

    void aKillWhileTheProfileIsWrittenLeavesOneVersion()
    {
        const QString lockPath = platform::Profile().FilePath() + QStringLiteral(".lock");
        QRandomGenerator random(29);
        for (int kill = 0; kill < 20; ++kill) {
            QProcess writer;
            // A whole write first, so the kill lands in one of the following ones.
            QVERIFY(StartProfileWriter(writer, QStringLiteral("loop"), "saved"));
            QTest::qWait(static_cast<int>(random.bounded(0, 25)));
            QVERIFY(KillWithTheLockWhole(writer, lockPath));
            QVERIFY(writer.waitForFinished(kWaitMs));

            QSettings store = profilewriter::Store();
            QCOMPARE(store.status(), QSettings::NoError);
            const int version = store.value(profilewriter::LoopKey(0)).toInt() / 1000000;
            QVERIFY2(version == 1 || version == 2, qPrintable(QString::number(version)));
            for (int key = 0; key < profilewriter::kLoopKeys; ++key)
                QCOMPARE(store.value(profilewriter::LoopKey(key)).toInt(),
                         profilewriter::LoopValue(version, key));
        }
        CheckProfileStillWrites();
    }

    void aKillNeverLeavesAHalfFile()
    {
        const QString target = testsupport::SandboxRoot() + "/saved.ini";
        QByteArray versions[3];
        for (int version = 1; version <= 2; ++version) {
            platform::IniFile file(testsupport::SandboxRoot() + "/model.ini");
            saveloop::Fill(file, version);
            versions[version] = file.Contents();
        }
        {
            platform::IniFile first(target);
            saveloop::Fill(first, 1);
            QVERIFY(first.Save());
        }
        QRandomGenerator random(17);
        for (int kill = 0; kill < 20; ++kill) {
            QProcess saver;
            saver.start(QStringLiteral(QUILLON_SAVE_LOOP_PATH), {target});
            // Two whole saves first, so the kill lands in the loop's next one.
            int saves = 0;
            while (saves < 2 && saver.waitForReadyRead(20000))
                saves += static_cast<int>(saver.readAll().count("saved"));
            QVERIFY(saves >= 2);
            QTest::qWait(static_cast<int>(random.bounded(0, 25)));
            ::kill(static_cast<pid_t>(saver.processId()), SIGKILL);
            QVERIFY(saver.waitForFinished());
            const QByteArray now = testsupport::ReadFile(target);
            QVERIFY2(now == versions[1] || now == versions[2],
                     qPrintable(QString::number(now.size())));
        }
    }
};

QTEST_GUILESS_MAIN(TestKilledSave)
#include "TestKilledSave.moc"

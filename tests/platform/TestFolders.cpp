/*
 * Checks where the panel looks for its folders and its machine lock, and how environment variables
 * redirect them. EnvironmentOverride changes a variable for the length of a test, and the folder
 * functions are then called in the same process. The private runtime folder gets the closest look:
 * it must be created for its owner alone, found again on a second call, and refused unchanged when
 * what is already there does not fit.
 */
#include "platform/Folders.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace folders = platform::folders;

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvironmentOverride
{
public:
    // The old value is saved in the initialisers, before the body changes anything. When unset is
    // true, value is ignored.
    EnvironmentOverride(const char* name, const QByteArray& value, bool unset = false)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (unset)
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentOverride()
    {
        // qgetenv returns an empty array both for an empty variable and for a missing one, so had_
        // is needed to put back the right one of the two.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    // A copy would restore the variable twice, the second time perhaps over a newer value.
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Gives the bytes that system calls and environment variables need for a path.
QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    void systemDir_data();
    void systemDir();
    void machineLockPath_data();
    void machineLockPath();
    void programDataDirFollowsXdg();
    void executableDirHoldsThisProgram();
    void privateRuntimeDirIsMadePrivate();
    void privateRuntimeDirWithoutXdg_data();
    void privateRuntimeDirWithoutXdg();
    void privateRuntimeDirRefuses_data();
    void privateRuntimeDirRefuses();
    void makePath();
};

void TestFolders::systemDir_data()
{
    // False removes the variable, and the row's value then plays no part.
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("dir");

    QTest::newRow("unset") << false << QByteArray() << "/etc/quillon";
    // An empty variable counts as a missing one and does not yield an empty path.
    QTest::newRow("empty") << true << QByteArray() << "/etc/quillon";
    QTest::newRow("plain") << true << QByteArray("/opt/win") << "/opt/win";
    // All the slashes at the end go, not just the last: "/opt/win//" becomes "/opt/win".
    QTest::newRow("trailing slashes") << true << QByteArray("/opt/win//") << "/opt/win";
}

void TestFolders::systemDir()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    QFETCH(QString, dir);

    // Needs a name: an unnamed temporary would restore the variable before SystemDir is called.
    const EnvironmentOverride env("QUILLON_SYSTEM_DIR", value, !set);
    QCOMPARE(folders::SystemDir(), dir);
}

void TestFolders::machineLockPath_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("path");

    QTest::newRow("unset") << false << QByteArray() << "/run/lock/quillon-panel.lock";
    QTest::newRow("empty") << true << QByteArray() << "/run/lock/quillon-panel.lock";
    QTest::newRow("set") << true << QByteArray("/tmp/panel.lock") << "/tmp/panel.lock";
}

void TestFolders::machineLockPath()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    QFETCH(QString, path);

    const EnvironmentOverride env("QUILLON_MACHINE_LOCK", value, !set);
    QCOMPARE(folders::MachineLockPath(), path);
}

void TestFolders::programDataDirFollowsXdg()
{
    // The folder comes back with its closing slash, which callers may rely on when adding a file
    // name.
    QCOMPARE(folders::ProgramDataDir(),
             qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Quillon/Panel/"));
    const QString other = testsupport::SandboxRoot() + QStringLiteral("/other-data");
    const EnvironmentOverride env("XDG_DATA_HOME", Native(other));
    // The second answer differs within one process, so the variable is read at each call and the
    // first result is not kept.
    QCOMPARE(folders::ProgramDataDir(), other + QStringLiteral("/Quillon/Panel/"));
}

void TestFolders::executableDirHoldsThisProgram()
{
    const QString dir = folders::ExecutableDir();
    // The checks below join the folder and the program name without adding a slash.
    QVERIFY(dir.endsWith(u'/'));
    const QString program = QFileInfo(QCoreApplication::arguments().constFirst()).fileName();
    QVERIFY2(QFileInfo(dir + program).isExecutable(), qPrintable(dir + program));
}

void TestFolders::privateRuntimeDirIsMadePrivate()
{
    QString error;
    const QString dir = folders::PrivateRuntimeDir(&error);
    QCOMPARE(dir, qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/quillon/"));
    QVERIFY(error.isEmpty());

    struct stat info = {};
    QCOMPARE(lstat(Native(dir).constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    // Exactly the owner's three bits: a umask that took one away would fail this as surely as a
    // bit for others.
    QCOMPARE(info.st_mode & 0777, 0700u);
    QCOMPARE(info.st_uid, getuid());

    // The second call meets the folder the first one made and must accept it, with no error.
    QCOMPARE(folders::PrivateRuntimeDir(&error), dir);
    QVERIFY(error.isEmpty());
}

void TestFolders::privateRuntimeDirWithoutXdg_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");

    QTest::newRow("unset") << false << QByteArray();
    QTest::newRow("empty") << true << QByteArray();
    // A relative path is treated as if the variable were missing, so the folder does not depend on
    // the working directory.
    QTest::newRow("relative") << true << QByteArray("runtime");
}

void TestFolders::privateRuntimeDirWithoutXdg()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, value);

    const EnvironmentOverride env("XDG_RUNTIME_DIR", value, !set);
    QString error;
    const QString dir = folders::PrivateRuntimeDir(&error);
    QVERIFY2(!dir.isEmpty(), qPrintable(error));
    // The user's id is part of the name, so users sharing /tmp get separate folders: for id 1000
    // it is /tmp/quillon-1000/.
    QCOMPARE(dir, QStringLiteral("/tmp/quillon-%1/").arg(getuid()));
}

void TestFolders::privateRuntimeDirRefuses_data()
{
    // Either an octal mode to give the folder, or a word for another kind of obstacle.
    QTest::addColumn<QString>("form");

    QTest::newRow("others may enter") << "0755";
    QTest::newRow("group may enter") << "0710";
    QTest::newRow("others may write") << "0703";
    QTest::newRow("symbolic link to a private folder") << "link";
    QTest::newRow("plain file") << "file";
    QTest::newRow("another user's folder") << "owner";
}

void TestFolders::privateRuntimeDirRefuses()
{
    QFETCH(QString, form);

    if (form == u"owner" && geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    // The row's name goes into the path, so each row starts in a folder of its own.
    const QString runtime =
        testsupport::SandboxRoot() + QStringLiteral("/refuse-") + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(runtime));
    const QString dir = runtime + QStringLiteral("/quillon");
    const QByteArray path = Native(dir);
    if (form == u"link") {
        // The target itself would pass as a private folder, so the link alone is the reason for
        // the refusal.
        const QString target = runtime + QStringLiteral("/target");
        QCOMPARE(mkdir(Native(target).constData(), 0700), 0);
        QCOMPARE(symlink(Native(target).constData(), path.constData()), 0);
    } else if (form == u"file") {
        testsupport::WriteFile(dir, "x");
    } else {
        // Starts as an acceptable folder; then one property is spoiled, either the owner or the
        // mode.
        QCOMPARE(mkdir(path.constData(), 0700), 0);
        if (form == u"owner")
            QCOMPARE(chown(path.constData(), 65534, 65534), 0);
        else
            QCOMPARE(chmod(path.constData(), static_cast<mode_t>(form.toUInt(nullptr, 8))), 0);
    }
    // Taken after the setup is complete, as the state that the refusal must leave alone.
    struct stat before = {};
    QCOMPARE(lstat(path.constData(), &before), 0);

    const EnvironmentOverride env("XDG_RUNTIME_DIR", Native(runtime));
    QString error;
    // A refusal is an empty path together with a message naming the folder, so callers must test
    // for empty before using the result.
    QCOMPARE(folders::PrivateRuntimeDir(&error), QString());
    QVERIFY2(error.contains(dir), qPrintable(error));

    // Refused, not repaired: what is there stays as it was.
    struct stat after = {};
    QCOMPARE(lstat(path.constData(), &after), 0);
    // st_mode includes the kind of file, so a link or a plain file replaced by a folder would show
    // here too.
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
}

void TestFolders::makePath()
{
    const QString root = testsupport::SandboxRoot();
    const QString nested = root + QStringLiteral("/made/a/b/");
    QVERIFY(folders::MakePath(nested));
    QVERIFY(QFileInfo(nested).isDir());
    // A folder that already exists counts as success.
    QVERIFY(folders::MakePath(nested));

    const QString file = testsupport::WriteFile(root + QStringLiteral("/plain"), "x");
    // A plain file is in the way both as the last part of the path and as a folder along it.
    QVERIFY(!folders::MakePath(file));
    QVERIFY(!folders::MakePath(file + QStringLiteral("/below")));
}

QTEST_GUILESS_MAIN(TestFolders)
#include "TestFolders.moc"

// The Debian package as a user gets it: built once by `./run package` (the
// test_package_build fixture), its file list read, unpacked into a root of the
// test's own, and the unpacked programs run from there.
#include "tests/install/InstalledPanel.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString kPackageDir = QStringLiteral(QUILLON_PACKAGE_DIR);
const QString kVersion = QStringLiteral(QUILLON_VERSION);
const QString kAppId = QStringLiteral(QUILLON_APP_ID);

// Where the package is unpacked; path is absolute, as the package has it.
QString Unpacked(const QString& path)
{
    return testsupport::SandboxRoot() + "/root" + path;
}

// The one package the fixture built; empty when there is not exactly one.
QString Package()
{
    const QStringList packages = QDir(kPackageDir).entryList({"quillon-panel_*.deb"}, QDir::Files);
    return packages.size() == 1 ? kPackageDir + '/' + packages.first() : QString();
}

struct Finished
{
    int status = -1; // -1: did not start, crashed or did not end in time
    QString output;
};

// Runs a program in the installed programs' environment to its end.
Finished Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(installtest::InstalledEnvironment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// The versions that must be the CMake project's, one row per place that
// states it.
QString PanelVersion()
{
    return Run(Unpacked("/usr/bin/quillonpanel"), {"--version"}).output.section(' ', 1).trimmed();
}
QString ChangelogVersion()
{
    return Run("dpkg-parsechangelog",
               {"-l", QStringLiteral(QUILLON_SOURCE_DIR "/debian/changelog"), "-S", "Version"})
        .output.trimmed();
}
QString PackageVersion()
{
    return Run("dpkg-deb", {"-f", Package(), "Version"}).output.trimmed();
}
// The newest release the software centre shows: the first one listed.
QString AppStreamVersion()
{
    QFile file(Unpacked("/usr/share/metainfo/" + kAppId + ".metainfo.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == QLatin1String("release"))
            return xml.attributes().value(QLatin1String("version")).toString();
        if (xml.hasError())
            return {};
    }
    return {};
}
struct VersionSource
{
    const char* name;
    QString (*read)();
};
const VersionSource kVersionSources[] = {
    {"quillonpanel --version", PanelVersion},
    {"debian/changelog", ChangelogVersion},
    {"the package's control", PackageVersion},
    {"the AppStream release", AppStreamVersion},
};

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

    // Every path of the package, absolute, without a trailing slash.
    QSet<QString> packaged_;

private slots:
    void initTestCase()
    {
        QVERIFY2(!Package().isEmpty(), qPrintable(kPackageDir));
        const Finished listing = Run("dpkg-deb", {"-c", Package()});
        QCOMPARE(listing.status, 0);
        // "-rw-r--r-- root/root 733 2027-01-01 06:15 ./usr/share/...", a link
        // with " -> TARGET" after it.
        const QRegularExpression entry(QStringLiteral("^\\S+ +\\S+ +\\d+ +\\S+ +\\S+ +\\.(/\\S*)"));
        for (const QString& line : listing.output.split('\n', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = entry.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            QString path = match.captured(1);
            if (path.size() > 1 && path.endsWith('/'))
                path.chop(1);
            packaged_.insert(path);
        }
        QCOMPARE(Run("dpkg-deb", {"-x", Package(), Unpacked("/")}).status, 0);
    }

    void init()
    {
        testsupport::ClearProfile();
        QFile::remove(installtest::SimLog());
    }

    void theFileListHoldsTheLayout_data()
    {
        QTest::addColumn<QString>("path");
        QStringList paths = {"/usr/bin/quillonpanel",
                             "/usr/bin/WF",
                             "/usr/bin/qlnmsg",
                             "/usr/lib/quillon-panel/libQuillonCtl.so",
                             "/usr/lib/tmpfiles.d/quillon-panel.conf",
                             "/usr/share/quillon/Help/Manuale.htm",
                             "/usr/share/quillon/Help/Manualh.htm",
                             "/usr/share/applications/" + kAppId + ".desktop",
                             "/usr/share/applications/" + kAppId + ".Wirefield.desktop",
                             "/usr/share/metainfo/" + kAppId + ".metainfo.xml",
                             "/etc/xdg/autostart/" + kAppId + ".desktop",
                             "/usr/share/man/man1/quillonpanel.1.gz",
                             "/usr/share/man/man1/WF.1.gz",
                             "/usr/share/man/man1/qlnmsg.1.gz",
                             "/usr/share/doc/quillon-panel/copyright"};
        for (const int size : {16, 32, 48, 64, 128, 256})
            paths
                << QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/quillonpanel.png").arg(size);
        for (const QString& path : paths)
            QTest::newRow(qPrintable(path)) << path;
    }
    void theFileListHoldsTheLayout()
    {
        QFETCH(QString, path);
        QVERIFY2(packaged_.contains(path), qPrintable(path));
        QVERIFY(QFileInfo(Unpacked(path)).isFile());
    }

    // The package takes whatever `cmake --install` puts in place for the
    // prefix /usr (the start at login in /etc); debhelper compresses the
    // documentation and the manual pages.
    void theFileListHoldsEverythingTheInstallPutsInPlace()
    {
        const QString root = testsupport::SandboxRoot() + "/destdir";
        QProcess install;
        QProcessEnvironment environment = installtest::InstalledEnvironment();
        environment.insert("DESTDIR", root);
        install.setProcessEnvironment(environment);
        install.start(QStringLiteral(QUILLON_CMAKE),
                      {"--install", QStringLiteral(QUILLON_BUILD_DIR), "--prefix", "/usr"});
        QVERIFY(install.waitForFinished(120000));
        QCOMPARE(install.exitCode(), 0);
        QStringList missing;
        int files = 0;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next().mid(root.size());
            ++files;
            if (!packaged_.contains(path) && !packaged_.contains(path + ".gz"))
                missing << path;
        }
        QVERIFY(files > 0);
        QCOMPARE(missing, QStringList());
    }

    // The machine-wide panel lock: a file root owns and no user can remove.
    void theTmpfilesEntryMakesTheLock()
    {
        QStringList lines;
        const QString entry = QString::fromUtf8(
            testsupport::ReadFile(Unpacked("/usr/lib/tmpfiles.d/quillon-panel.conf")));
        for (const QString& line : entry.split('\n', Qt::SkipEmptyParts))
            if (!line.startsWith('#'))
                lines << line.simplified();
        QCOMPARE(lines, QStringList{"f /run/lock/quillon-panel.lock 0644 root root -"});
    }

    void theUnpackedProgramsAnswer_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("quillonpanel") << "quillonpanel"
                                      << "--version"
                                      << "quillonpanel " + kVersion;
        QTest::newRow("WF") << "WF"
                            << "--version"
                            << "WF " + kVersion;
        QTest::newRow("qlnmsg") << "qlnmsg"
                                << "--help"
                                << "Usage: qlnmsg COMMAND [ARGUMENTS]";
    }
    void theUnpackedProgramsAnswer()
    {
        QFETCH(QString, program);
        QFETCH(QString, option);
        QFETCH(QString, firstLine);
        const Finished run = Run(Unpacked("/usr/bin/" + program), {option});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.output.section('\n', 0, 0), firstLine);
    }

    // The unpacked panel finds the unpacked card library through its
    // RUNPATH, not the one a system might have in /usr/lib/quillon-panel.
    void theUnpackedPanelRunsOnItsOwnLibrary()
    {
        installtest::RunOnItsLibraryUntilTerminated(
            Unpacked("/usr/bin/quillonpanel"), Unpacked("/usr/lib/quillon-panel/libQuillonCtl.so"));
    }

    void theVersionsAgree_data()
    {
        QTest::addColumn<int>("source");
        for (int i = 0; i < int(std::size(kVersionSources)); ++i)
            QTest::newRow(kVersionSources[i].name) << i;
    }
    void theVersionsAgree()
    {
        QFETCH(int, source);
        QCOMPARE(kVersionSources[source].read(), kVersion);
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "TestPackage.moc"

// The install as a user gets it: the current build installed into a prefix of
// the test's own, and the installed programs run from there.
#include "card/CardContext.h"
#include "platform/IniFile.h"
#include "platform/MachineKey.h"
#include "tests/install/InstalledPanel.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>
#include <csignal>
#include <cstring>
#include <elf.h>

namespace {

// These three come from the build as compile definitions, so the test installs the tree it was
// built in and expects that tree's version and id. They must be string literals for QStringLiteral
// to accept them.
const QString kBuildDir = QStringLiteral(QUILLON_BUILD_DIR);
const QString kVersion = QStringLiteral(QUILLON_VERSION);
const QString kAppId = QStringLiteral(QUILLON_APP_ID);

QString Prefix()
{
    return testsupport::SandboxRoot() + "/prefix";
}

QString Installed(const QString& path)
{
    return Prefix() + '/' + path;
}

// Depends on XDG_DATA_HOME being set for the test. The installed programs use the same folder
// because InstalledEnvironment() starts from the test's own environment.
QString LastSettingFile()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + "/Quillon/Panel/$LastSetting$.ns$";
}

// Every file under the prefix with its size and modification time.
QMap<QString, QString> PrefixListing()
{
    QMap<QString, QString> listing;
    // Folders and hidden entries are listed too. A folder's modification time changes when
    // something is created or removed in it, so even a file that was written and deleted again
    // makes two listings differ.
    QDirIterator it(Prefix(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        listing.insert(
            info.filePath(),
            QStringLiteral("%1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()));
    }
    return listing;
}

// The installed panel running in this test's sandbox; pid 0 when none runs.
testsupport::SandboxProcess InstalledPanel()
{
    return testsupport::FindSandboxProcess(Installed("bin/quillonpanel"));
}

// The value of a key of a desktop entry's main group.
QString DesktopValue(const QString& file, const QString& key)
{
    // Takes the first line that begins with the key and '=', which is the main group's as long as
    // that group comes first and has the key. "Exec" does not match a "TryExec=" line, nor "Name"
    // a translated "Name[ko]=" line. A missing key gives an empty string.
    const QStringList lines = QString::fromUtf8(testsupport::ReadFile(file)).split('\n');
    for (const QString& line : lines)
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    return QString();
}

// The names of the sections of a 64-bit ELF file; none for any other file.
QStringList SectionNames(const QString& path)
{
    QFile file(path);
    // A short read counts as a failure, so a truncated file yields no sections instead of
    // half-filled structures.
    const auto readAt = [&file](quint64 offset, void* into, qint64 size) {
        return file.seek(qint64(offset)) && file.read(static_cast<char*>(into), size) == size;
    };
    Elf64_Ehdr header;
    // The file is opened before the first read, and the header is looked at only once it has been
    // read in full. The entry size must equal Elf64_Shdr because the section table is walked in
    // steps of that size.
    if (!file.open(QIODevice::ReadOnly) || !readAt(0, &header, sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
        return {};
    const auto section = [&](quint64 index, Elf64_Shdr& found) {
        return readAt(header.e_shoff + index * sizeof found, &found, sizeof found);
    };
    Elf64_Shdr names;
    // e_shstrndx is the index of the section whose contents are the section names. It has to be
    // loaded first, since the other entries hold only offsets into it.
    if (!section(header.e_shstrndx, names))
        return {};
    QByteArray table(qsizetype(names.sh_size), '\0');
    if (!readAt(names.sh_offset, table.data(), table.size()))
        return {};
    QStringList sections;
    for (quint64 i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr entry;
        // sh_name is a byte offset into the name table: an entry with 27 has its name from byte 27
        // up to the next NUL. An offset past the table's end rejects the whole file.
        if (!section(i, entry) || entry.sh_name >= quint64(table.size()))
            return {};
        // The table ends with a NUL byte, as QByteArray's data does.
        sections.append(QString::fromLatin1(table.constData() + entry.sh_name));
    }
    return sections;
}

} // namespace

// All tests share one installation, made once in initTestCase(). installed_ is its listing at that
// moment, which cleanup() compares against and which supplies the rows for the desktop entries. A
// test that has to write files must therefore keep them outside the prefix.
class TestInstall : public QObject
{
    Q_OBJECT

    QMap<QString, QString> installed_;

private slots:
    // If a check fails here, Qt Test runs none of the tests, so they can take a complete
    // installation for granted.
    void initTestCase()
    {
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        // As ./run install installs its Release build.
        install.start(QStringLiteral(QUILLON_CMAKE),
                      {"--install", kBuildDir, "--prefix", Prefix(), "--strip"});
        // QProcess would by default give up after 30 seconds, which installing and stripping may
        // exceed on a slow machine.
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());
        // Taken before any installed program has run, so that whatever a program writes under the
        // prefix shows up as a difference.
        installed_ = PrefixListing();
        QVERIFY(!installed_.isEmpty());
    }

    // Old output could satisfy a later check too early. A log that still held "_WFRouter", for
    // instance, would end the wait for start-up before the new panel had called the card, and an
    // old settings file would pass for one saved on SIGTERM.
    void init()
    {
        testsupport::ClearProfile();
        QFile::remove(LastSettingFile());
        QFile::remove(installtest::SimLog());
    }

    // Running the installed programs writes only into the user's folders.
    void cleanup()
    {
        // A test that fails half-way returns before it has ended its panel. SIGKILL cannot be
        // handled, so that panel does not save its settings on the way out, and it does not stay
        // around to answer in the next test.
        if (const pid_t pid = InstalledPanel().pid; pid != 0)
            ::kill(pid, SIGKILL);
        QCOMPARE(PrefixListing(), installed_);
    }

    // The table is a minimum: a file missing from the installation fails its row, while an
    // installed file without a row goes unnoticed here.
    void theLayoutIsComplete_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString& path :
             {QStringLiteral("bin/quillonpanel"), QStringLiteral("bin/WF"),
              QStringLiteral("bin/qlnmsg"), QStringLiteral("lib/quillon-panel/libQuillonCtl.so"),
              QStringLiteral("share/quillon/Help/Manuale.htm"),
              QStringLiteral("share/quillon/Help/Manualh.htm"),
              "share/applications/" + kAppId + ".desktop",
              "share/applications/" + kAppId + ".Wirefield.desktop",
              "share/metainfo/" + kAppId + ".metainfo.xml",
              "etc/xdg/autostart/" + kAppId + ".desktop",
              QStringLiteral("share/man/man1/quillonpanel.1"),
              QStringLiteral("share/man/man1/WF.1"), QStringLiteral("share/man/man1/qlnmsg.1"),
              QStringLiteral("share/doc/quillon-panel/README.md"),
              QStringLiteral("share/doc/quillon-panel/simulated-card.md"),
              QStringLiteral("share/doc/quillon-panel/machine.reg")})
            QTest::newRow(qPrintable(path)) << path;
    }
    void theLayoutIsComplete()
    {
        QFETCH(QString, path);
        const QFileInfo file(Installed(path));
        QVERIFY2(file.isFile(), qPrintable(file.filePath()));
        // An empty file would pass isFile(), so the size is checked as well.
        QVERIFY(file.size() > 0);
        if (path.startsWith("bin/"))
            QVERIFY(file.isExecutable());
    }

    // The card library is the panel's plug-in, in a folder of its own: none
    // lies where the dynamic linker and ldconfig look for the system's.
    void theCardLibraryIsPrivate()
    {
        QVERIFY(QFileInfo(Installed("lib/quillon-panel/libQuillonCtl.so")).isFile());
        // The filter lists files but not folders, so lib/quillon-panel itself does not count
        // against the empty list.
        QCOMPARE(QDir(Installed("lib")).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList());
    }

    // Installed without their symbols and debugging information, which the
    // build tree keeps; the library keeps the operations the panel looks up.
    void theProgramsAreStripped_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* path :
             {"bin/quillonpanel", "bin/WF", "bin/qlnmsg", "lib/quillon-panel/libQuillonCtl.so"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void theProgramsAreStripped()
    {
        QFETCH(QString, path);
        const QStringList sections = SectionNames(Installed(path));
        // SectionNames() returns an empty list for a file it cannot read, and an empty list would
        // pass the checks below that a section is absent. Finding .text first rules that out.
        QVERIFY2(sections.contains(".text"), qPrintable(sections.join(' ')));
        // .dynsym holds the symbols the dynamic linker looks up by name and has to survive
        // stripping; .symtab is the full table that stripping removes.
        QVERIFY(sections.contains(".dynsym"));
        QVERIFY(!sections.contains(".symtab"));
        for (const QString& name : sections)
            QVERIFY2(!name.startsWith(".debug"), qPrintable(name));
    }

    void everyProgramAnswersItsVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("quillonpanel") << "quillonpanel";
        QTest::newRow("WF") << "WF";
        QTest::newRow("qlnmsg") << "qlnmsg";
    }
    // The output is compared whole: the program's name, a space, the version and a newline, with
    // nothing else on standard output.
    void everyProgramAnswersItsVersion()
    {
        QFETCH(QString, program);
        QProcess run;
        run.setProcessEnvironment(installtest::InstalledEnvironment());
        run.start(Installed("bin/" + program), {"--version"});
        QVERIFY(run.waitForFinished(20000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()), program + ' ' + kVersion + '\n');
        // Asking for the version must not start a panel, not even through WF, which otherwise
        // launches one.
        QCOMPARE(InstalledPanel().pid, pid_t(0));
    }

    void theIconIsThereAtEverySize_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48, 64, 128, 256})
            QTest::addRow("%d", size) << size;
    }
    void theIconIsThereAtEverySize()
    {
        QFETCH(int, size);
        // One arg() call replaces both places marked %1, so 16 gives the folder 16x16.
        const QImage icon(
            Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/quillonpanel.png").arg(size)));
        // A file that is missing or unreadable gives a null image of size 0 x 0 and fails here,
        // before any pixel is read.
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        // A drawn icon: transparent at the corner, opaque in the middle.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }

    void theDesktopEntriesStartTheInstalledPrograms_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("program");
        QTest::newRow("panel") << "share/applications/" + kAppId + ".desktop"
                               << "quillonpanel";
        QTest::newRow("Wirefield") << "share/applications/" + kAppId + ".Wirefield.desktop"
                                   << "WF";
        QTest::newRow("start at login") << "etc/xdg/autostart/" + kAppId + ".desktop"
                                        << "quillonpanel";
    }
    // Exec and TryExec must equal the full path under the prefix. An entry that relied on PATH, or
    // that passed arguments, would fail the comparison.
    void theDesktopEntriesStartTheInstalledPrograms()
    {
        QFETCH(QString, entry);
        QFETCH(QString, program);
        const QString file = Installed(entry);
        QCOMPARE(QString::fromUtf8(testsupport::ReadFile(file)).section('\n', 0, 0),
                 "[Desktop Entry]");
        QCOMPARE(DesktopValue(file, "Type"), "Application");
        QCOMPARE(DesktopValue(file, "Exec"), Installed("bin/" + program));
        QCOMPARE(DesktopValue(file, "TryExec"), Installed("bin/" + program));
        const QString icon = DesktopValue(file, "Icon");
        // Icon holds a bare name and not a path, so the folder and the .png ending are added here.
        // One size is enough to show that the name leads to an installed file.
        QVERIFY(QFileInfo::exists(Installed("share/icons/hicolor/48x48/apps/" + icon + ".png")));
        QVERIFY(!DesktopValue(file, "Name").isEmpty());
    }

    // desktop-file-validate has nothing to say about any installed entry.
    void everyDesktopEntryValidates_data()
    {
        QTest::addColumn<QString>("file");
        // Rows come from the listing made in initTestCase(), which has run by the time Qt Test
        // asks for data, so a newly installed entry is validated without a change here. Row names
        // drop the prefix and the slash after it.
        for (const QString& file : installed_.keys())
            if (file.endsWith(".desktop"))
                QTest::newRow(qPrintable(file.mid(Prefix().size() + 1))) << file;
    }
    void everyDesktopEntryValidates()
    {
        QFETCH(QString, file);
        const testsupport::Finished validate =
            testsupport::RunProgram("desktop-file-validate", {file});
        QCOMPARE(validate.status, 0);
        // Warnings and hints can be printed while the status stays 0, so the output must be empty
        // as well.
        QCOMPARE(validate.out + validate.err, QByteArray());
    }

    // appstreamcli finds no error and no warning in the AppStream entry,
    // alone and beside the desktop entry it launches.
    void theAppStreamEntryValidates_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("entry") << QStringList{
            "validate", "--no-net", "--no-color",
            Installed("share/metainfo/" + kAppId + ".metainfo.xml")};
        QTest::newRow("tree") << QStringList{"validate-tree", "--no-net", "--no-color", Prefix()};
    }
    void theAppStreamEntryValidates()
    {
        QFETCH(QStringList, arguments);
        const testsupport::Finished validate = testsupport::RunProgram("appstreamcli", arguments);
        const QString report = QString::fromUtf8(validate.out + validate.err);
        QVERIFY2(validate.status == 0, qPrintable(report));
        QVERIFY2(report.contains("Validation was successful"), qPrintable(report));
        // Matches report lines that start with E: or W: after optional spaces; lines with other
        // letters are let through. MultilineOption is needed for ^ to match at every line and not
        // just at the start of the report.
        const QRegularExpression complaint(QStringLiteral("^\\s*[EW]: "),
                                           QRegularExpression::MultilineOption);
        QVERIFY2(!report.contains(complaint), qPrintable(report));
        QCOMPARE(validate.err, QByteArray());
    }

    // The AppStream entry speaks of this install: its id and launchable, its
    // release, its screenshots (the pictures the help pages carry) and the
    // programs of bin/.
    void theAppStreamEntryDescribesTheInstall()
    {
        QFile file(Installed("share/metainfo/" + kAppId + ".metainfo.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QMap<QString, QStringList> texts;
        QStringList releases;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // A release is known by its version attribute. Its element may have children, so its
            // text is not read and the loop simply goes on into them.
            if (xml.name() == u"release") {
                releases.append(xml.attributes().value("version").toString());
                continue;
            }
            // readElementText() moves the reader on to the closing tag. A child element inside one
            // of these would raise an error, which hasError() reports after the loop.
            if (xml.name() == u"id" || xml.name() == u"launchable" || xml.name() == u"image" ||
                xml.name() == u"binary")
                texts[xml.name().toString()].append(xml.readElementText());
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Comparing with a list of one entry also fails when the element occurs twice.
        QCOMPARE(texts.value("id"), QStringList{kAppId});
        QCOMPARE(texts.value("launchable"), QStringList{kAppId + ".desktop"});
        QVERIFY(QFileInfo(Installed("share/applications/" + kAppId + ".desktop")).isFile());
        // The first release in the entry must be the version just built. value(0) gives an empty
        // string when there is no release, so that case fails the comparison instead of reading
        // past the end.
        QCOMPARE(releases.value(0), kVersion);

        const QString site =
            QStringLiteral("https://www.korvane.example/quillon-panel/screenshots/");
        QVERIFY(!texts.value("image").isEmpty());
        // What follows the site's address is the picture's path below Help/images: an address
        // ending in screenshots/main.png would need Help/images/main.png in the installation.
        for (const QString& image : texts.value("image")) {
            QVERIFY2(image.startsWith(site), qPrintable(image));
            QVERIFY2(QFileInfo(Installed("share/quillon/Help/images/" + image.mid(site.size())))
                         .isFile(),
                     qPrintable(image));
        }
        // Both lists are sorted case-sensitively, which puts WF before qlnmsg and quillonpanel.
        // The comparison works both ways: a program without a binary element fails, and so does an
        // element without a program.
        QStringList binaries = texts.value("binary");
        binaries.sort();
        QCOMPARE(binaries, QDir(Installed("bin")).entryList(QDir::Files, QDir::Name));
    }

    // With the prefix /usr the start at login lies in /etc/xdg/autostart,
    // where the session looks for it, and starts /usr/bin/quillonpanel.
    void theUsrPrefixStartsThePanelFromEtc()
    {
        // Lies beside the prefix and not in it, so the extra files do not upset the listing that
        // cleanup() compares.
        const QString destination = testsupport::SandboxRoot() + "/destdir";
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // CMake puts DESTDIR in front of the places it writes to, but the prefix stays /usr. The
        // files land in destdir/usr/bin, while the Exec lines must still say
        // /usr/bin/quillonpanel.
        environment.insert("DESTDIR", destination);
        install.setProcessEnvironment(environment);
        install.start(QStringLiteral(QUILLON_CMAKE), {"--install", kBuildDir, "--prefix", "/usr"});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());

        const QString autostart = destination + "/etc/xdg/autostart/" + kAppId + ".desktop";
        QCOMPARE(DesktopValue(autostart, "Exec"), "/usr/bin/quillonpanel");
        QCOMPARE(
            DesktopValue(destination + "/usr/share/applications/" + kAppId + ".desktop", "Exec"),
            "/usr/bin/quillonpanel");
        QVERIFY(QFileInfo(destination + "/usr/bin/quillonpanel").isExecutable());
        // The autostart entry has to move to /etc and not be installed there as a second copy.
        QVERIFY(!QFileInfo::exists(destination + "/usr/etc"));
    }

    // Each help page shows only what lies beside it: no script, no address
    // outside the folder, every picture there.
    void theHelpPagesAreWhole_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("English") << "Manuale.htm";
        QTest::newRow("Korean") << "Manualh.htm";
    }
    void theHelpPagesAreWhole()
    {
        QFETCH(QString, page);
        const QString folder = Installed("share/quillon/Help/");
        const QString text = QString::fromUtf8(testsupport::ReadFile(folder + page));
        QVERIFY(text.contains("<html"));
        QVERIFY(!text.contains("<script", Qt::CaseInsensitive));
        QVERIFY(!text.contains("url(", Qt::CaseInsensitive));
        // Captures the value of each src or href written in double quotes; the same pattern covers
        // pictures, style sheets and links.
        const QRegularExpression reference(QStringLiteral("(?:src|href)\\s*=\\s*\"([^\"]*)\""));
        int pictures = 0;
        for (const QRegularExpressionMatch& match : reference.globalMatch(text)) {
            const QString target = match.captured(1);
            // Links within the page name no file and are checked against the page's anchors below.
            if (target.startsWith('#'))
                continue;
            // A colon would mean a scheme such as http:, a leading slash an absolute path, and two
            // dots a way out of the folder. A target like images/main.png passes and must then
            // exist beside the page.
            QVERIFY2(!target.contains(':') && !target.startsWith('/') && !target.contains(".."),
                     qPrintable(target));
            QVERIFY2(QFileInfo(folder + target).isFile(), qPrintable(target));
            pictures += target.endsWith(".png") ? 1 : 0;
        }
        QVERIFY(pictures > 0);
        // Every fragment link names an anchor of the page.
        const QRegularExpression fragment(QStringLiteral("href=\"#([^\"]+)\""));
        for (const QRegularExpressionMatch& match : fragment.globalMatch(text))
            QVERIFY2(text.contains("id=\"" + match.captured(1) + "\""),
                     qPrintable(match.captured(1)));
    }

    // The values are read both raw and through the card's own readers. The raw look proves that
    // the keys are present with the right types, so that the 0 from ReadCardKind() stands for a
    // number in the file and not for an absent one.
    void theExampleMachineKeyReads()
    {
        const platform::MachineKey key =
            platform::MachineKey::Load(Installed("share/doc/quillon-panel/machine.reg"));
        const auto kind = key.Value(card::kMachineKeyPath, "KindOfCard");
        QVERIFY(kind.has_value());
        QCOMPARE(kind->type, platform::RegistryValue::Type::Dword);
        QCOMPARE(card::ReadCardKind(key), 0);
        const auto type = key.Value(card::kMachineKeyPath, "QUILLONTYPE");
        QVERIFY(type.has_value());
        QCOMPARE(type->type, platform::RegistryValue::Type::String);
        QVERIFY(!card::ReadCardHasInputBox(key));
    }

    // With QUILLONCTL_LIBRARY unset the panel finds the installed library
    // through its RUNPATH, and SIGTERM saves into the user's data folder.
    void theInstalledPanelRunsOnTheInstalledLibrary()
    {
        testsupport::SetProfileValue("Setup/OpenState", 1);
        installtest::RunOnItsLibraryUntilTerminated(
            Installed("bin/quillonpanel"), Installed("lib/quillon-panel/libQuillonCtl.so"));
        // A failed check inside the helper returns from the helper alone, so the test has to ask
        // for itself whether to go on.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QFileInfo(LastSettingFile()).isFile());
        // The default of -1 differs from the expected 33, so a missing section or key fails
        // instead of passing unnoticed.
        QCOMPARE(platform::IniFile(LastSettingFile()).ReadInt("Inner", "SpdifOut_Card0", -1), 33);
    }

    // The installed WF starts the installed panel beside it, on its
    // Wirefield page, and ends at once.
    void theInstalledLauncherStartsTheInstalledPanel()
    {
        QProcess launcher;
        launcher.setProcessEnvironment(installtest::InstalledEnvironment());
        launcher.setProcessChannelMode(QProcess::ForwardedChannels);
        launcher.start(Installed("bin/WF"));
        QVERIFY(launcher.waitForFinished(10000));
        QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launcher.exitCode(), 0);

        // WF has already ended and the panel is not this test's child, so it has to be found among
        // the sandbox's processes, and it may take a while to appear there.
        QTRY_VERIFY_WITH_TIMEOUT(InstalledPanel().pid != 0, 20000);
        const testsupport::SandboxProcess panel = InstalledPanel();
        // mid(1) drops the program's own path. What is left must be exactly the one argument that
        // WF passes on.
        QCOMPARE(panel.commandLine.mid(1), QStringList{"/WF.EXE"});
        // Kept from this one look, so that the library check and the signal concern the same
        // process.
        const pid_t pid = panel.pid;
        QTRY_VERIFY_WITH_TIMEOUT(installtest::PanelAnswers(), 20000);
        // Only the Wirefield page reads the card's sources back on every tick.
        QTRY_VERIFY_WITH_TIMEOUT(
            testsupport::ReadFile(installtest::SimLog()).contains("_WFGetOutPort12Src"), 20000);
        QCOMPARE(installtest::LoadedCardLibrary(pid),
                 QFileInfo(Installed("lib/quillon-panel/libQuillonCtl.so")).canonicalFilePath());

        ::kill(pid, SIGTERM);
        // With no QProcess for the panel there is neither a finished signal nor an exit status to
        // wait for. Its end is seen by its absence, and the settings file is looked for only after
        // that, because it is written on the way out.
        QTRY_COMPARE_WITH_TIMEOUT(InstalledPanel().pid, pid_t(0), 20000);
        QVERIFY(QFileInfo(LastSettingFile()).isFile());
    }
};

// No widget is made in this process, so an application object without a GUI is enough; QImage
// works without one, and the panel runs as a process of its own.
QTEST_GUILESS_MAIN(TestInstall)
#include "TestInstall.moc"

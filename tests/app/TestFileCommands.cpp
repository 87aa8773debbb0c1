/*
 * Drives the Open, Save and Save As commands of a real panel window against a recording card, with
 * the dialogs replaced by functions that note their arguments and return prepared answers. A test
 * sets the window's state and the answers, runs a command, then checks four places: the dialogs
 * asked for, the window's routing and file names, the files in the sandbox, and the stored
 * profile. The page shown decides whether a command works on the Wirefield settings or on the
 * mixer file. The window, profile and sandbox folder are made anew before each run, because
 * commands leave traces in all of them.
 */
#include "app/FileCommands.h"
#include "app/PanelWindow.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "settings/SettingsFileKeys.h"
#include "tests/support/HostileFile.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <memory>
#include <optional>

using app::FileCommands;
using app::FileDialogs;
using app::PanelWindow;

namespace {

// One dialog or message box the commands asked for, with what it was given.
struct Asked
{
    // Tells which callback filled the entry, and so how the other fields are to be read.
    QString kind; // "open", "save", "confirm", "error"
    QString title;
    QString folder;
    // For "confirm" and "error" this holds the message text, as a message box has no file name;
    // its caption is in title.
    QString initialName;
    QString filter;
    QString defaultSuffix;
    // Comes from the save dialog alone; the other three callbacks store false.
    bool folderMustExist = false;
};

// A missing key reads as an empty string, so the tests can't tell it from a key stored empty and
// treat both as "not set".
QString ProfileText(const QString& key)
{
    QSettings settings(QStringLiteral("Tarnwick Corp."), QStringLiteral("WF"));
    return settings.value(key).toString();
}

void SetProfileText(const QString& key, const QString& value)
{
    QSettings settings(QStringLiteral("Tarnwick Corp."), QStringLiteral("WF"));
    settings.setValue(key, value);
}

// The recent files as stored, slots File0 to File29. Empty slots at the end are cut off, but one
// between two names stays as an empty string: with only File0 and File2 set the list has three
// entries. A gap left by the commands would therefore fail a comparison.
QStringList RecentList()
{
    QStringList list;
    for (int i = 0; i < 30; ++i)
        list.append(ProfileText(QStringLiteral("LastFile List/File%1").arg(i)));
    while (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
    return list;
}

QString Sandboxed(const QString& name)
{
    return testsupport::SandboxRoot() + QStringLiteral("/files/") + name;
}

// The program data folder as the dialogs are given it: without its last character, the closing
// separator.
QString DataFolder()
{
    QString folder = platform::folders::ProgramDataDir();
    folder.chop(1);
    return folder;
}

// A folder nobody can write into, root included: its parent is a regular file.
QString Unwritable(const QString& name)
{
    testsupport::WriteFile(Sandboxed(QStringLiteral("blocker")), "a file, not a folder\n");
    return Sandboxed(QStringLiteral("blocker/")) + name;
}

// Returns a reference into the live routing table, so the tests both read the value and assign to
// it. It serves as the probe for a load: a file is saved with one number, the table set to
// another, and the number found afterwards tells which source won.
int& Outpu1(PanelWindow& window)
{
    return window.Routing().routeTable[0][routing::Outpu1];
}

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::RecordingCard> card;
    // The order of these three members matters: the window is built on the card's functions and
    // the commands on the window's state. Members are destroyed in reverse, so commands go first
    // and the card last.
    std::unique_ptr<PanelWindow> window;
    std::unique_ptr<FileCommands> commands;
    QList<Asked> asked;
    // An empty answer stands for a cancelled dialog. Since init clears both answers, a test that
    // sets none gets a cancel.
    QString openAnswer;
    QString saveAnswer;
    bool confirmAnswer = true;
    QString errorText;
    // Counts calls of the redraw callback. The tests expect 1 after a completed Open or Save and 0
    // after a cancelled or failed one.
    int redraws = 0;

    // Builds card, window and commands, in that order. A failing QVERIFY returns from this
    // function only and leaves commands null; Qt Test then skips the test function, as init has
    // failed.
    void Start()
    {
        testsupport::WriteMachineKey(0);
        card = std::make_unique<testsupport::RecordingCard>(1);
        window = std::make_unique<PanelWindow>(card->Api(), QStringList{QStringLiteral("/n")});
        QVERIFY(window->Initialise());
        FileDialogs dialogs;
        // The callbacks capture this and read the answers when they are called, so a test can set
        // or change an answer after Start, even between two commands.
        dialogs.open = [this](QWidget*, const QString& title, const QString& folder,
                              const QString& name, const QString& filter, const QString& suffix) {
            asked.append({QStringLiteral("open"), title, folder, name, filter, suffix, false});
            return openAnswer;
        };
        dialogs.save = [this](QWidget*, const QString& title, const QString& folder,
                              const QString& name, const QString& filter, const QString& suffix,
                              bool mustExist) {
            asked.append({QStringLiteral("save"), title, folder, name, filter, suffix, mustExist});
            return saveAnswer;
        };
        dialogs.confirmWarning = [this](QWidget*, const QString& text, const QString& caption) {
            asked.append({QStringLiteral("confirm"), caption, {}, text, {}, {}, false});
            return confirmAnswer;
        };
        dialogs.showError = [this](QWidget*, const QString& text, const QString& caption) {
            asked.append({QStringLiteral("error"), caption, {}, text, {}, {}, false});
            errorText = text;
        };
        // The context is tied to the window's own state, not to a snapshot: tests later assign to
        // CurrentPage() and LastFileName() and expect the commands to see it. The commands must
        // therefore not outlive this window.
        commands = std::make_unique<FileCommands>(
            FileCommands::Context{*window, window->CurrentPage(), window->LastFileName(),
                                  window->SettingsFile(), window->MixerFile(),
                                  *window->MixerControlsPage(), window->Profile(),
                                  [this] { ++redraws; }},
            std::move(dialogs));
    }

    // The kinds in the order asked. Comparing the whole list also proves that no further dialog or
    // message box came up.
    QStringList Kinds() const
    {
        QStringList kinds;
        for (const Asked& a : asked)
            kinds.append(a.kind);
        return kinds;
    }

    // A Wirefield file (empty path: the last-setting file) holding the given
    // value for card 0's first output.
    bool WriteWirefieldFile(const QString& path, int outpu1)
    {
        // SaveSettings takes its values from the live table, so the number is put there for the
        // save and the old one restored afterwards, also when saving failed. The caller's routing
        // is unchanged.
        const int kept = Outpu1(*window);
        Outpu1(*window) = outpu1;
        const bool saved = window->SettingsFile().SaveSettings(path);
        Outpu1(*window) = kept;
        return saved;
    }

private slots:
    // Qt Test calls this before each data row too, not just once per function, so rows can't see
    // each other's files, profile entries or answers.
    void init()
    {
        testsupport::ClearProfile();
        QDir(platform::folders::ProgramDataDir()).removeRecursively();
        // Also clears away the regular file "blocker" and whatever stood at a chosen path in the
        // run before.
        QDir(testsupport::SandboxRoot() + QStringLiteral("/files")).removeRecursively();
        asked.clear();
        openAnswer.clear();
        saveAnswer.clear();
        confirmAnswer = true;
        errorText.clear();
        redraws = 0;
        // Commands are dropped before the window they refer to, and the window before Start
        // replaces the card it was built on.
        commands.reset();
        window.reset();
        Start();
    }

    void openLoadsTheChosenWirefieldFile()
    {
        const QString path = Sandboxed(QStringLiteral("studio.wf"));
        QVERIFY(WriteWirefieldFile(path, 5));
        // Taken before the command, since Open replaces the current name and the dialog must have
        // been offered the old one.
        const QString untitled = window->LastFileName();
        // Differs from the 5 in the file, so finding 5 afterwards proves that the file was loaded.
        Outpu1(*window) = 7;
        openAnswer = path;
        commands->Open();

        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, QStringLiteral("open"));
        QCOMPARE(asked[0].initialName, untitled);
        QCOMPARE(asked[0].filter, QStringLiteral("Wirefield Save Files (*.wf);;All Files (*)"));
        QCOMPARE(asked[0].defaultSuffix, QStringLiteral("wf"));
        QCOMPARE(Outpu1(*window), 5);
        QCOMPARE(window->LastFileName(), path);
        QCOMPARE(ProfileText(QStringLiteral("Options/Last FileName")), path);
        QCOMPARE(RecentList(), QStringList{path});
        QCOMPARE(redraws, 1);
    }

    void cancellingTheOpenDialogChangesNothing()
    {
        const QString before = window->LastFileName();
        Outpu1(*window) = 7;
        // openAnswer is still empty here, which is the cancel. The 7 must survive: a cancelled
        // dialog must not fall back to any file.
        commands->Open();
        QCOMPARE(Kinds(), QStringList{QStringLiteral("open")});
        QCOMPARE(window->LastFileName(), before);
        QCOMPARE(Outpu1(*window), 7);
        QVERIFY(ProfileText(QStringLiteral("Options/Last FileName")).isEmpty());
        QVERIFY(RecentList().isEmpty());
        QCOMPARE(redraws, 0);
    }

    void aFileThatIsNoWirefieldFileLoadsTheLastSettingFile()
    {
        // Three numbers keep the sources apart: 5 is in the last-setting file, 7 in the live
        // table, and 9 is set later for the save. Open must turn 7 into 5, although the chosen
        // file holds neither.
        QVERIFY(WriteWirefieldFile(QString(), 5));
        const QByteArray notes = "just some notes\r\nnot a Wirefield file\r\n";
        const QString path = testsupport::WriteFile(Sandboxed(QStringLiteral("notes.txt")), notes);
        Outpu1(*window) = 7;
        openAnswer = path;
        commands->Open();
        QCOMPARE(Outpu1(*window), 5);
        // The chosen path becomes the current file even though nothing could be loaded from it,
        // and opening leaves its bytes alone.
        QCOMPARE(window->LastFileName(), path);
        QCOMPARE(testsupport::ReadFile(path), notes);

        // The next Save writes the whole configuration into the chosen file.
        Outpu1(*window) = 9;
        commands->Save();
        const platform::IniFile saved(path);
        QCOMPARE(saved.ReadInt(QStringLiteral("Inner"),
                               settings::filekeys::RowKey(routing::Outpu1, 0), -1),
                 9);
        // Saving adds the settings to what the file already held; the foreign text at its start is
        // kept.
        QVERIFY(testsupport::ReadFile(path).startsWith(notes));
    }

    // A FIFO, an endless device, a folder or a file far too large opens as
    // a file that cannot be read does: the last-setting file is loaded and
    // nothing else is shown, at once.
    void whatCannotBeReadOpensAsAFileThatCannotBeRead_data()
    {
        QTest::addColumn<std::optional<testsupport::Hostile>>("hostile");
        // The empty optional creates nothing at the path, so this row opens a missing file. It is
        // the reference: the hostile rows must give the same results.
        QTest::newRow("a file that cannot be read") << std::optional<testsupport::Hostile>();
        for (const testsupport::Hostile hostile : testsupport::kEveryHostile)
            QTest::newRow(testsupport::HostileName(hostile)) << std::optional(hostile);
    }
    void whatCannotBeReadOpensAsAFileThatCannotBeRead()
    {
        QFETCH(std::optional<testsupport::Hostile>, hostile);
        QVERIFY(WriteWirefieldFile(QString(), 5));
        const QString path = Sandboxed(QStringLiteral("chosen.wf"));
        // Declared outside the inner block so that the hostile file still exists while Open runs,
        // and is cleaned up only after the checks.
        std::optional<testsupport::HostileFile> file;
        if (hostile)
            file.emplace(*hostile, path);
        Outpu1(*window) = 7;
        openAnswer = path;
        {
            // The watchdog covers Open alone; its scope ends before the checks. A command that
            // blocks on a FIFO or reads an endless device would otherwise hang the whole run.
            const testsupport::Watchdog watchdog(QTest::currentDataTag(), 2);
            commands->Open();
        }
        QCOMPARE(Kinds(), QStringList{QStringLiteral("open")});
        QCOMPARE(Outpu1(*window), 5);
        QCOMPARE(window->LastFileName(), path);
        QCOMPARE(RecentList(), QStringList{path});
    }

    void saveWritesTheCurrentFileWithoutADialog_data()
    {
        QTest::addColumn<QString>("current"); // empty: the untitled default
        QTest::newRow("untitled") << QString();
        QTest::newRow("opened before") << Sandboxed(QStringLiteral("live.wf"));
    }
    void saveWritesTheCurrentFileWithoutADialog()
    {
        QFETCH(QString, current);
        if (current.isEmpty())
            QCOMPARE(window->LastFileName(),
                     window->SettingsFile().utilDir + QStringLiteral("Untitle.wf"));
        else
            window->LastFileName() = current;
        // A copy, because window->LastFileName() is a reference that Save could change; the checks
        // need the name as it was before.
        const QString path = window->LastFileName();
        Outpu1(*window) = 11;
        commands->Save();
        QVERIFY(asked.isEmpty());
        const platform::IniFile saved(path);
        QCOMPARE(saved.ReadInt(QStringLiteral("Inner"),
                               settings::filekeys::RowKey(routing::Outpu1, 0), -1),
                 11);
        QCOMPARE(ProfileText(QStringLiteral("Options/Last FileName")), path);
        QCOMPARE(RecentList(), QStringList{path});
        QCOMPARE(redraws, 1);
    }

    void saveAsWritesTheChosenFile()
    {
        const QString untitled = window->LastFileName();
        // saveAnswer is empty, so this call asks, writes nothing and keeps the name. It leaves the
        // first entry in asked, which is why the real save is checked at asked[1].
        commands->SaveAs(); // cancelled
        QCOMPARE(window->LastFileName(), untitled);
        QVERIFY(!QFileInfo::exists(untitled));

        saveAnswer = Sandboxed(QStringLiteral("copy.wf"));
        commands->SaveAs();
        QCOMPARE(Kinds(), (QStringList{QStringLiteral("save"), QStringLiteral("save")}));
        QCOMPARE(asked[1].initialName, untitled);
        QCOMPARE(asked[1].filter,
                 QStringLiteral("Brevant Manager Save Files (*.wf);;All Files (*)"));
        QCOMPARE(asked[1].defaultSuffix, QStringLiteral("wf"));
        QVERIFY(QFileInfo::exists(saveAnswer));
        QCOMPARE(window->LastFileName(), saveAnswer);
        QCOMPARE(ProfileText(QStringLiteral("Options/Last FileName")), saveAnswer);
        QCOMPARE(RecentList(), QStringList{saveAnswer});
    }

    void theRecentListPutsTheNewestFirst()
    {
        // File1 is left out on purpose and File2 differs from the opened name only in case.
        // Opening /music/live.wf must put it first, drop Live.WF as the same file and close the
        // gap: four slots with three names become live.wf, A.wf, C.wf.
        SetProfileText(QStringLiteral("LastFile List/File0"), QStringLiteral("/music/A.wf"));
        SetProfileText(QStringLiteral("LastFile List/File2"), QStringLiteral("/music/Live.WF"));
        SetProfileText(QStringLiteral("LastFile List/File3"), QStringLiteral("/music/C.wf"));
        openAnswer = QStringLiteral(
            "/music/live.wf"); // a missing file loads like any other non-settings file
        commands->Open();
        QCOMPARE(RecentList(),
                 (QStringList{QStringLiteral("/music/live.wf"), QStringLiteral("/music/A.wf"),
                              QStringLiteral("/music/C.wf")}));
    }

    void aSaveThatCannotBeWrittenIsReported_data()
    {
        QTest::addColumn<int>("pageShown");
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("Wirefield Save") << page::Wirefield << false;
        QTest::newRow("Wirefield Save As") << page::Wirefield << true;
        QTest::newRow("Mixer Save") << page::Mixer << false;
        QTest::newRow("Mixer Save As") << page::Mixer << true;
    }
    // A failed save must leave everything as it was: current name, profile, recent list and mixer
    // file name. The list starts with one entry so that both a wrongly added name and a wiped list
    // would show.
    void aSaveThatCannotBeWrittenIsReported()
    {
        QFETCH(int, pageShown);
        QFETCH(bool, saveAs);
        SetProfileText(QStringLiteral("LastFile List/File0"), QStringLiteral("/music/A.wf"));
        const QString target = Unwritable(pageShown == page::Mixer ? QStringLiteral("mix.env")
                                                                   : QStringLiteral("studio.wf"));
        // Plain Save writes to the current name, so that has to be the unwritable target. Save As
        // gets the target from the dialog and keeps its old name as the one that must survive.
        const QString before = saveAs ? window->LastFileName() : target;
        window->LastFileName() = before;
        window->CurrentPage() = pageShown;
        mixer::MixerPage& mixerPage = *window->MixerControlsPage();
        // Mixer Save takes its path from these two fields and would ask for a name if they were
        // empty. Save As leaves them empty here to go through the dialog.
        if (pageShown == page::Mixer && !saveAs) {
            mixerPage.mixerFileFolder = QFileInfo(target).absolutePath();
            mixerPage.mixerFileName = QFileInfo(target).fileName();
        }
        const QString folderBefore = mixerPage.mixerFileFolder;
        const QString nameBefore = mixerPage.mixerFileName;
        saveAnswer = target;

        saveAs ? commands->SaveAs() : commands->Save();

        // Only the last entry is checked, because Save As has recorded its "save" dialog before
        // the error.
        QCOMPARE(Kinds().last(), QStringLiteral("error"));
        QCOMPARE(asked.last().title, QStringLiteral("Wirefield"));
        QVERIFY2(errorText.contains(target), qPrintable(errorText));
        // The two spaces in the literal mark where the name goes. Fixed text plus path is the
        // length of a message without a reason, so the real one must be longer.
        QVERIFY2(errorText.length() >
                     QStringLiteral("The file  could not be saved: ").length() + target.length(),
                 qPrintable(errorText)); // the reason follows the name
        QCOMPARE(window->LastFileName(), before);
        QVERIFY(ProfileText(QStringLiteral("Options/Last FileName")).isEmpty());
        QCOMPARE(RecentList(), QStringList{QStringLiteral("/music/A.wf")});
        // True for the "Mixer Save As" row alone: asking for a name fills an empty folder with the
        // data folder, and that stays even when the save fails.
        const bool defaulted = pageShown == page::Mixer && folderBefore.isEmpty();
        QCOMPARE(mixerPage.mixerFileFolder, defaulted ? DataFolder() : folderBefore);
        QCOMPARE(mixerPage.mixerFileName, nameBefore);
        QCOMPARE(redraws, 0);
    }

    void mixerOpenStartsInTheDataFolder()
    {
        window->CurrentPage() = page::Mixer;
        mixer::MixerPage& mixerPage = *window->MixerControlsPage();
        QVERIFY(mixerPage.mixerFileFolder.isEmpty());
        // Even the first, cancelled dialog must start in the data folder, though the page has no
        // folder of its own yet. The file name stays empty.
        commands->Open(); // cancelled
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].title, QStringLiteral("Quillon External Mixer File Path"));
        QCOMPARE(asked[0].folder, DataFolder());
        QCOMPARE(asked[0].initialName, QStringLiteral("*.env"));
        QCOMPARE(asked[0].filter, QStringLiteral("Quillon External Mixer File(*.env)"));
        QVERIFY(asked[0].defaultSuffix.isEmpty());
        QVERIFY(mixerPage.mixerFileName.isEmpty());

        const QByteArray contents = "[Volume]\r\nMaster Left Volume=-10\r\n";
        openAnswer = testsupport::WriteFile(Sandboxed(QStringLiteral("mixes/quiet.env")), contents);
        // Forgets the calls recorded while the window started, so the volumes looked at below come
        // from this Open.
        card->Clear();
        commands->Open();
        QCOMPARE(mixerPage.mixerFileFolder, Sandboxed(QStringLiteral("mixes")));
        QCOMPARE(mixerPage.mixerFileName, QStringLiteral("quiet.env"));
        // -10 dB is an attenuation of 20 half-decibel steps.
        const QStringList volumes = card->CallsNamed({QStringLiteral("_SetVolume")});
        // Any mixer line will do (the \d+), but the value after it must be 20: -10 dB / 0.5 dB per
        // step.
        QVERIFY2(
            !volumes.filter(QRegularExpression(QStringLiteral("^_SetVolume \\d+ 20 "))).isEmpty(),
            qPrintable(volumes.join(QLatin1Char('\n'))));
        QCOMPARE(testsupport::ReadFile(openAnswer), contents);
        // The mixer file has its own name fields; opening one must not replace the current
        // Wirefield file.
        QVERIFY(window->LastFileName() != openAnswer);
    }

    void mixerSave_data()
    {
        QTest::addColumn<QString>("name"); // in the folder "mixes"; empty: nothing opened yet
        QTest::addColumn<bool>("answer");  // to the question
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("written"); // empty: nothing
        QTest::newRow("default.env, OK")
            << "default.env" << true << QStringList{"confirm"} << "default.env";
        QTest::newRow("default.env, Cancel")
            << "default.env" << false << QStringList{"confirm"} << QString();
        // The question is tied to the exact spelling "default.env"; with a capital D the file is
        // saved without asking.
        QTest::newRow("Default.env") << "Default.env" << true << QStringList{} << "Default.env";
        QTest::newRow("named") << "live.env" << true << QStringList{} << "live.env";
        QTest::newRow("nothing yet") << QString() << true << QStringList{"save"} << "chosen.env";
    }
    void mixerSave()
    {
        QFETCH(QString, name);
        QFETCH(bool, answer);
        QFETCH(QStringList, kinds);
        QFETCH(QString, written);
        window->CurrentPage() = page::Mixer;
        mixer::MixerPage& mixerPage = *window->MixerControlsPage();
        const QString folder = Sandboxed(QStringLiteral("mixes"));
        // init has removed the folder, and one row expects nothing to be written, so it is created
        // here for the listing to be meaningful.
        QVERIFY(QDir().mkpath(folder));
        if (!name.isEmpty()) {
            mixerPage.mixerFileFolder = folder;
            mixerPage.mixerFileName = name;
        }
        confirmAnswer = answer;
        // Set for all rows but used only when a dialog opens; a wrongly opened one would show up
        // as a stray chosen.env.
        saveAnswer = folder + QStringLiteral("/chosen.env");

        commands->Save();

        QCOMPARE(Kinds(), kinds);
        if (kinds == QStringList{"confirm"}) {
            QCOMPARE(asked[0].initialName,
                     QStringLiteral("This will Modify default file.\n\nContinue?"));
            QCOMPARE(asked[0].title, QStringLiteral("Warning!"));
        }
        if (kinds == QStringList{"save"}) {
            QCOMPARE(asked[0].title, QStringLiteral("Save As"));
            QCOMPARE(asked[0].folder, DataFolder());
            QVERIFY(asked[0].initialName.isEmpty());
            QCOMPARE(asked[0].filter, QStringLiteral("Quillon External Mixer File(*.env)"));
            QCOMPARE(asked[0].defaultSuffix, QStringLiteral("env"));
            QVERIFY(asked[0].folderMustExist);
        }
        const QStringList files = QDir(folder).entryList(QDir::Files);
        // Compares the whole folder, so a second file, or any file after Cancel, fails the row.
        QCOMPARE(files, written.isEmpty() ? QStringList{} : QStringList{written});
        if (!written.isEmpty()) {
            const platform::IniFile saved(folder + QLatin1Char('/') + written);
            // Finding one mixer key shows that the mixer's settings were written and not just an
            // empty file created.
            QVERIFY(saved.Find(QStringLiteral("Mute"), QStringLiteral("m_nSolo")).has_value());
            QCOMPARE(mixerPage.mixerFileFolder, folder);
            QCOMPARE(mixerPage.mixerFileName, written);
        }
    }
};

// Supplies main with the application object that widgets need, and runs the private slots above.
QTEST_MAIN(TestFileCommands)
#include "TestFileCommands.moc"

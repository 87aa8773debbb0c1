/*
 * Carries out opening and saving for two kinds of file, choosing the kind by the current page at
 * the moment of the call. Each command gets a path from a replaceable dialog function, where an
 * empty string means stop, and passes it to the settings or mixer file object. The page, the last
 * file name and the mixer page's folder and name are shared with the rest of the program by
 * reference. Saves update that state only after the write succeeded, so a failed one leaves the
 * earlier file current.
 */
#include "app/FileCommands.h"

#include "app/StartupRules.h"
#include "mixer/MixerFile.h"
#include "mixer/MixerPage.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "resources/StringTable.h"
#include "settings/ProfileKeys.h"
#include "settings/RecentFiles.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace app {
namespace {

constexpr const char* kOpenTitle = "Open";
constexpr const char* kSaveAsTitle = "Save As";
constexpr const char* kWirefieldOpenFilter = "Wirefield Save Files (*.wf);;All Files (*)";
constexpr const char* kWirefieldSaveFilter = "Brevant Manager Save Files (*.wf);;All Files (*)";
constexpr const char* kWirefieldSuffix = "wf";
constexpr const char* kMixerOpenTitle = "Quillon External Mixer File Path";
constexpr const char* kMixerFilter = "Quillon External Mixer File(*.env)";
constexpr const char* kMixerOpenName = "*.env";
constexpr const char* kMixerSuffix = "env";
// Only this exact name asks before it is overwritten; "Default.env" does not.
constexpr const char* kDefaultMixerFile = "default.env";
constexpr const char* kSaveFailedText = "The file %1 could not be saved: %2";

// Reads the bytes as Latin-1, so the constants above must stay within that set; UTF-8 text would
// come out garbled.
QString L(const char* text)
{
    return QLatin1String(text);
}

// Qt keeps override cursors on a stack, so each push needs exactly one pop. The destructor gives
// that on every way out of a scope, and a copy would pop twice.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Runs a prepared dialog and returns the chosen path, or an empty string on cancel. The folder is
// set before the name because a relative name is looked up in the dialog's current folder. An
// absolute initialName brings its own folder, which is how the Wirefield commands can pass an
// empty one.
QString RunFileDialog(QFileDialog& dialog, const QString& folder, const QString& initialName,
                      const QString& defaultSuffix)
{
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    // Added to a typed name that has no suffix: with "env", "band" becomes "band.env".
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

FileDialogs FileDialogs::Platform()
{
    FileDialogs dialogs;
    dialogs.open = [](QWidget* parent, const QString& title, const QString& folder,
                      const QString& initialName, const QString& filter,
                      const QString& defaultSuffix) {
        QFileDialog dialog(parent, title, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return RunFileDialog(dialog, folder, initialName, defaultSuffix);
    };
    dialogs.save = [](QWidget* parent, const QString& title, const QString& folder,
                      const QString& initialName, const QString& filter,
                      const QString& defaultSuffix, bool folderMustExist) {
        QFileDialog dialog(parent, title, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        const QString chosen = RunFileDialog(dialog, folder, initialName, defaultSuffix);
        // A path in a folder that does not exist is turned into the empty string, which callers
        // treat as a cancel.
        if (folderMustExist && !chosen.isEmpty() && !QFileInfo(chosen).absoluteDir().exists())
            return QString();
        return chosen;
    };
    dialogs.confirmWarning = [](QWidget* parent, const QString& text, const QString& caption) {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                        parent);
        // Escape counts as Cancel here, so only a press of OK gives true.
        return box.exec() == QMessageBox::Ok;
    };
    dialogs.showError = [](QWidget* parent, const QString& text, const QString& caption) {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
        box.exec();
    };
    return dialogs;
}

// The context holds references, so everything it names must outlive this object.
FileCommands::FileCommands(Context context, FileDialogs fileDialogs)
    : dialogs(std::move(fileDialogs)), ctx_(std::move(context))
{
}

bool FileCommands::OnMixerPage() const
{
    return ctx_.currentPage == page::Mixer;
}

void FileCommands::Open()
{
    if (OnMixerPage()) {
        // Gives the dialog a folder to start in; the folder stays set on the page even if the user
        // then cancels.
        EnsureMixerFileFolder();
        mixer::MixerPage& page = ctx_.mixerPage;
        const QString chosen = dialogs.open(&ctx_.window, L(kMixerOpenTitle), page.mixerFileFolder,
                                            L(kMixerOpenName), L(kMixerFilter), QString());
        if (chosen.isEmpty())
            return;
        const QFileInfo info(chosen);
        page.mixerFileFolder = info.absolutePath();
        page.mixerFileName = info.fileName();
        ctx_.mixerFile.LoadMixerFile(page.mixerFileFolder + QLatin1Char('/') + page.mixerFileName);
        return;
    }
    const QString chosen = dialogs.open(&ctx_.window, L(kOpenTitle), QString(), ctx_.lastFileName,
                                        L(kWirefieldOpenFilter), L(kWirefieldSuffix));
    if (chosen.isEmpty())
        return;
    // Must come before RememberWirefieldFile, which stores this member in the profile rather than
    // its argument.
    ctx_.lastFileName = chosen;
    {
        // The inner scope puts the normal cursor back before the redraw.
        WaitCursor wait;
        ctx_.settingsFile.LoadSettings(chosen);
    }
    RememberWirefieldFile(chosen);
}

void FileCommands::Save()
{
    if (!OnMixerPage()) {
        // The path passed is a reference to lastFileName itself, so the later assignment in
        // SaveWirefieldFile is a harmless self-assignment.
        SaveWirefieldFile(ctx_.lastFileName);
        return;
    }
    const mixer::MixerPage& page = ctx_.mixerPage;
    if (page.mixerFileName == L(kDefaultMixerFile)) {
        if (!dialogs.confirmWarning(&ctx_.window, res::LoadString(res::kStrModifyDefaultFile),
                                    res::LoadString(res::kStrWarningCaption)))
            return;
        WriteMixerFile(page.mixerFileFolder, L(kDefaultMixerFile));
    } else if (!page.mixerFileName.isEmpty() && !page.mixerFileFolder.isEmpty()) {
        WriteMixerFile(page.mixerFileFolder, page.mixerFileName);
    } else {
        // Without both a name and a folder there is no path to write to, so the user is asked for
        // one.
        SaveMixerFileAs();
    }
}

void FileCommands::SaveAs()
{
    if (OnMixerPage()) {
        SaveMixerFileAs();
        return;
    }
    const QString chosen = dialogs.save(&ctx_.window, L(kSaveAsTitle), QString(), ctx_.lastFileName,
                                        L(kWirefieldSaveFilter), L(kWirefieldSuffix), false);
    if (chosen.isEmpty())
        return;
    // lastFileName is not touched here: if the write fails, the next Save still goes to the
    // earlier file.
    SaveWirefieldFile(chosen);
}

void FileCommands::SaveWirefieldFile(const QString& path)
{
    QString reason;
    bool saved = false;
    {
        // Scoped so that the wait cursor is gone before an error box can open.
        WaitCursor wait;
        saved = ctx_.settingsFile.SaveSettings(path, &reason);
    }
    if (!saved) {
        ReportSaveFailure(path, reason);
        return;
    }
    ctx_.lastFileName = path;
    RememberWirefieldFile(path);
}

void FileCommands::RememberWirefieldFile(const QString& path)
{
    settings::profile::Write(ctx_.profile, settings::profile::kLastFileName, ctx_.lastFileName);
    settings::PutOnRecentList(ctx_.profile, path);
    // The callback is optional; calling an empty std::function would throw.
    if (ctx_.redraw)
        ctx_.redraw();
}

void FileCommands::EnsureMixerFileFolder()
{
    QString& folder = ctx_.mixerPage.mixerFileFolder;
    if (!folder.isEmpty())
        return;
    // The per-user stand-in for the program's folder, which is never written.
    folder = platform::folders::ProgramDataDir();
    // Callers join folder and name with a slash of their own, so trailing ones are cut: "/a/b/"
    // becomes "/a/b", giving "/a/b/default.env".
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
}

void FileCommands::SaveMixerFileAs()
{
    EnsureMixerFileFolder();
    const mixer::MixerPage& page = ctx_.mixerPage;
    // The final true makes the dialog function refuse a missing folder, which ends the command
    // with nothing written.
    const QString chosen = dialogs.save(&ctx_.window, L(kSaveAsTitle), page.mixerFileFolder,
                                        page.mixerFileName, L(kMixerFilter), L(kMixerSuffix), true);
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    WriteMixerFile(info.absolutePath(), info.fileName());
}

void FileCommands::WriteMixerFile(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    QString reason;
    if (!ctx_.mixerFile.SaveMixerFile(path, &reason)) {
        ReportSaveFailure(path, reason);
        return;
    }
    // When called from Save these may be the very strings passed in, and assigning them to
    // themselves changes nothing.
    ctx_.mixerPage.mixerFileFolder = folder;
    ctx_.mixerPage.mixerFileName = name;
}

void FileCommands::ReportSaveFailure(const QString& path, const QString& reason)
{
    // Both values go into one arg call so that they are filled in together. With chained calls, a
    // "%2" inside the path would itself be replaced by the reason.
    if (dialogs.showError)
        dialogs.showError(&ctx_.window,
                          L(kSaveFailedText).arg(QDir::toNativeSeparators(path), reason),
                          res::LoadString(res::kStrAppName));
}

} // namespace app

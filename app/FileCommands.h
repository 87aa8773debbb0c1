#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace mixer {
class MixerFile;
class MixerPage;
} // namespace mixer
namespace platform {
class Profile;
}
namespace settings {
class SettingsFile;
}

namespace app {

// The file dialogs and message boxes of the file commands; tests replace
// every member so that none blocks.
struct FileDialogs
{
    // The chosen existing file; empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& folder,
                          const QString& initialName, const QString& filter,
                          const QString& defaultSuffix)>
        open;
    // The chosen file, overwriting already confirmed; empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& folder,
                          const QString& initialName, const QString& filter,
                          const QString& defaultSuffix, bool folderMustExist)>
        save;
    // OK / Cancel with the warning icon; true on OK.
    std::function<bool(QWidget* parent, const QString& text, const QString& caption)>
        confirmWarning;
    std::function<void(QWidget* parent, const QString& text, const QString& caption)> showError;

    static FileDialogs Platform();
};

// The File menu's "&Open...", "&Save" and "Save &As...": Wirefield files on
// every page but the Mixer page, mixer files on the Mixer page.
class FileCommands
{
public:
    struct Context
    {
        QWidget& window;
        int& currentPage;
        QString& lastFileName;
        settings::SettingsFile& settingsFile;
        mixer::MixerFile& mixerFile;
        mixer::MixerPage& mixerPage;
        platform::Profile& profile;
        std::function<void()> redraw;
    };

    FileCommands(Context context, FileDialogs fileDialogs);

    void Open();   // cmd::Open
    void Save();   // cmd::Save
    void SaveAs(); // cmd::SaveAs

    FileDialogs dialogs;

private:
    bool OnMixerPage() const;
    // A save the user asked for: a file that cannot be written is reported,
    // and the current file and the recent list stay as they were.
    void SaveWirefieldFile(const QString& path);
    void RememberWirefieldFile(const QString& path);
    void EnsureMixerFileFolder();
    void SaveMixerFileAs();
    // Once written, the folder and name become the chosen ones.
    void WriteMixerFile(const QString& folder, const QString& name);
    void ReportSaveFailure(const QString& path, const QString& reason);

    Context ctx_;
};

} // namespace app

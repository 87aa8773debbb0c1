#pragma once

#include "app/HeaderBar.h"
#include "app/PanelMenus.h"
#include "app/PanelPages.h"
#include "app/PanelSeams.h"
#include "app/StartupRules.h"
#include "app/WindowCommands.h"
#include "card/CardApi.h"
#include "card/CardContext.h"
#include "card/CompanionMessages.h"
#include "controls/BitmapHelpers.h"
#include "mixer/LevelMeters.h"
#include "mixer/MixerFile.h"
#include "mixer/MixerModel.h"
#include "platform/Command.h"
#include "platform/LocalChannel.h"
#include "platform/PanelShell.h"
#include "platform/Profile.h"
#include "resources/Geometry.h"
#include "routing/RouteEditor.h"
#include "routing/RoutingModel.h"
#include "settings/SettingsFile.h"

#include <QMainWindow>
#include <QPoint>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCloseEvent;

namespace app {

class CaptionDrag;
class CommandRouter;
class DialogFocusReturn;
class FileCommands;
class HiddenMenuMode;
class MenuStates;
class NotifyIcon;
class NotifyIconMenu;
class PageArea;
class PageFocus;
class PageInput;
class PagePainter;
class RefreshTick;
class RemoteRequests;
class UndoHistory;
class WindowPlacement;

// The one main window of the panel. It owns the per-card models and the
// pages, and runs the sequences that span subsystems: start-up, card
// selection, the page commands and the end. The rest is delegated: the
// commands to CommandRouter, the header buttons to HeaderBar, the pointer
// and keys to PageInput, the paint to PagePainter, the timers to
// RefreshTick, the size and place to WindowPlacement, hidden-menu mode to
// HiddenMenuMode, the menu bar's item states to MenuStates.
class PanelWindow : public QMainWindow,
                    public platform::PanelShell,
                    public platform::CommandTarget,
                    private WindowCommands
{
    Q_OBJECT
public:
    PanelWindow(const card::CardApi& ctl, QStringList arguments);
    ~PanelWindow() override;

    // The start-up sequence; false when the panel cannot start (no usable card library).
    bool Initialise();

    // The main window's command handling.
    void OnCommand(platform::Command command) override;
    // The notification-icon callback (0x405) with the mouse event.
    void OnNotifyIcon(intptr_t mouseEvent) override;
    // A message that another process sent to the panel: a request to
    // RemoteRequests, everything else to CommandRouter.
    platform::ChannelReply OnChannelMessage(const platform::ChannelMessage& message,
                                            const platform::Companion& sender);

    void SelectCard(int n);
    // The show command: shows and activates the window and starts the timers.
    void ShowPanel() override;
    // "E&xit", SIGTERM and the end of the session: save once and end.
    void RequestExit() override;

    // The shell operations the subsystems call.
    void Redraw() override;
    void SizeForPage() override;
    void SetAddInputsEnabled(bool enabled) override;
    void RebuildRemoveInputs() override;
    void CheckMapperItem(int mapperPort) override;
    void PostCommand(uint16_t id) override;
    void ReturnFocusToPage() override;
    void ShowMessage(const QString& text, const QString& caption, Icon icon) override;

    // Paints the page area for the current page; area is what the window
    // system asks for.
    void PaintWindow(QPainter& target, const QRegion& area);
    // Hidden-menu mode: no caption and no menu bar, the page area kept in place.
    void SwitchHiddenMenu();
    // The help page the help command opens.
    QString HelpPagePath() const override;

    PanelSeams& Seams() { return seams_; }

    // The window's parts.
    PanelMenus& Menus() { return *menus_; }
    NotifyIcon& TrayIcon() { return *notifyIcon_; }
    QMenu* TrayMenu() const;
    PageArea* Page() const { return pageArea_; }
    PageInput& Input() { return *input_; }
    PageFocus& Focus() { return *focus_; }
    const HeaderBar& Header() const { return *header_; }
    routing::RoutingPage* WirefieldPage() const { return pages_.routing.get(); }
    hwsettings::CHardwarePage* HardwarePage() const { return pages_.hardware.get(); }
    mixer::MixerPage* MixerControlsPage() const { return pages_.mixer.get(); }
    FileCommands* Files() const { return fileCommands_.get(); }
    UndoHistory& History() { return *undoHistory_; }

    // The models and the window's state.
    const card::CardApi& Ctl() const { return ctl_; }
    card::CardContext& Cards() { return cards_; }
    const card::CardContext& Cards() const { return cards_; }
    routing::RoutingModel& Routing() { return routing_; }
    const routing::RoutingModel& Routing() const { return routing_; }
    mixer::MixerModel& Mixer() { return mixer_; }
    const mixer::MixerModel& Mixer() const { return mixer_; }
    mixer::MixerFile& MixerFile() { return mixerFile_; }
    mixer::LevelMeters& Meters() { return meters_; }
    const mixer::LevelMeters& Meters() const { return meters_; }
    settings::SettingsFile& SettingsFile() { return settingsFile_; }
    platform::Profile& Profile() { return profile_; }
    int& CurrentPage() { return currentPage_; }
    int CurrentPage() const { return currentPage_; }
    QString& LastFileName() { return lastFileName_; }
    std::array<int, 12>& LineColors() { return lineColors_; }
    int& ShowLevelMeter() { return showLevelMeter_; }
    int ShowLevelMeter() const { return showLevelMeter_; }
    int AlwaysOnTop() const { return alwaysOnTop_; }
    int PressedItem() const { return pressedItem_; }
    const std::array<geometry::Rect, 5>& AdatButtonRect() const { return adatButtonRect_; }
    bool MenuHidden() const;
    bool ModalBusy() const { return modalBusy_; }
    bool StartupDone() const { return startupDone_; }
    int WindowOuterWidth() const;
    int WindowOuterHeight() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void CreateWindowOffScreen(int screenWidth, int screenHeight);
    // The parts that live on the page area, once it is there.
    void BuildPageAreaParts();
    void RunEditionSetup();
    void SetHeaderRectangles();
    void RunPageCommand(int command) override;
    void SetAlwaysOnTop(bool onTop) override;
    void CheckStartAs(int openState) override;
    void RepaintPage() override;
    bool OpenUrl(const QUrl& url) override;
    void EndPanel();
    // After an undo or a redo: the menus and pages show what was brought back.
    void ShowRestored();
    // Runs a menu's command.
    void RunMenuCommand(int id);

    // The library's table, its answers kept to their ranges.
    const card::CardApi ctl_;
    card::CardContext cards_;
    routing::RoutingModel routing_;
    routing::RouteEditor routeEditor_;
    mixer::MixerModel mixer_;
    mixer::MixerFile mixerFile_;
    mixer::LevelMeters meters_;
    settings::SavedOptions options_;
    platform::Profile profile_;
    settings::SettingsFile settingsFile_;
    card::CompanionMessages companion_;
    PanelSeams seams_;
    QStringList arguments_;

    int currentPage_ = page::None;
    // The page area's pressed item: a header or Wirefield page button held.
    int pressedItem_ = 0;
    std::array<int, 12> lineColors_{};
    std::array<geometry::Rect, 5> adatButtonRect_{};
    bool trayReady_ = false;
    bool exitRequested_ = false;
    bool startupDone_ = false;
    bool modalBusy_ = false;
    bool ended_ = false;
    int alwaysOnTop_ = 0;
    int showLevelMeter_ = 0;
    int openState_ = 0;
    bool speakerRear_ = true;
    bool speakerCenter_ = true;
    QString lastFileName_;
    // Made at start-up and read nowhere: it does nothing on a true-colour display.
    std::optional<controls::LogicalPalette> windowPalette_;

    PageArea* pageArea_ = nullptr;
    DialogFocusReturn* dialogFocus_ = nullptr;
    std::unique_ptr<PanelMenus> menus_;
    PanelPages pages_;
    std::unique_ptr<FileCommands> fileCommands_;
    std::unique_ptr<NotifyIcon> notifyIcon_;
    std::unique_ptr<NotifyIconMenu> trayMenu_;
    std::unique_ptr<RefreshTick> refreshTick_;
    std::unique_ptr<CommandRouter> router_;
    std::unique_ptr<RemoteRequests> remoteRequests_;
    std::unique_ptr<UndoHistory> undoHistory_;
    std::unique_ptr<HeaderBar> header_;
    std::unique_ptr<WindowPlacement> placement_;
    std::unique_ptr<CaptionDrag> captionDrag_;
    std::unique_ptr<HiddenMenuMode> hiddenMenu_;
    std::unique_ptr<MenuStates> menuStates_;
    std::unique_ptr<PagePainter> painter_;
    std::unique_ptr<PageFocus> focus_;
    std::unique_ptr<PageInput> input_;
};

} // namespace app

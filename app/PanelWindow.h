#pragma once

#include "app/PanelFrame.h"
#include "app/PanelMenus.h"
#include "app/StartupRules.h"
#include "card/CardApi.h"
#include "card/CardContext.h"
#include "card/CompanionMessages.h"
#include "controls/BitmapHelpers.h"
#include "controls/CachedPicture.h"
#include "hwsettings/CHardwarePage.h"
#include "mixer/LevelMeters.h"
#include "mixer/MixerFile.h"
#include "mixer/MixerPage.h"
#include "mixer/MixerModel.h"
#include "platform/Command.h"
#include "platform/LocalChannel.h"
#include "platform/PanelShell.h"
#include "platform/Profile.h"
#include "resources/Geometry.h"
#include "routing/RouteEditor.h"
#include "routing/RoutingModel.h"
#include "routing/RoutingPage.h"
#include "settings/SettingsFile.h"

#include <QMainWindow>
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCloseEvent;
class QKeyEvent;
class QMouseEvent;

namespace app {

class FileCommands;
class NotifyIcon;
class PageArea;
class DialogFocusReturn;

// The one main window of the panel. It owns the per-card models, the pages
// and their controls, and runs the sequences that span subsystems: start-up,
// card selection, the page commands, the timer tick and the command routing.
class PanelWindow : public QMainWindow, public platform::PanelShell, public platform::CommandTarget
{
    Q_OBJECT
public:
    static constexpr int kRefreshTimerId = 39321;
    static constexpr int kSourceTimerId = 39320;

    PanelWindow(const card::CardApi& ctl, QStringList arguments);
    ~PanelWindow() override;

    // The start-up sequence; false when the panel cannot start (no usable card library).
    bool Initialise();

    // The main window's command handling.
    void OnCommand(platform::Command command) override;
    // The notification-icon callback (0x405) with the mouse event.
    void OnNotifyIcon(intptr_t mouseEvent);
    // A message that another process sent to the panel's window. Commands
    // and icon messages answer at once and run on the next round of the
    // loop, as posted window messages do: one may open a dialog, whose loop
    // must not run inside the channel's read. While a command of a companion
    // still runs (its dialog is up) every further one is dropped, so no flood
    // of them nests dialogs.
    platform::ChannelReply OnChannelMessage(const platform::ChannelMessage& message,
                                            const platform::Companion& sender);

    void SelectCard(int n);
    // The show command: shows and activates the window and starts the timers.
    void ShowPanel();
    // "E&xit", SIGTERM and the end of the session: save once and end.
    void RequestExit();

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

    // The page area's mouse and keys, in page-area coordinates.
    void OnLeftPress(QMouseEvent& event);
    void OnMouseMove(QMouseEvent& event);
    void OnLeftRelease(QMouseEvent& event);
    void OnLeftDoubleClick();
    void OnRightPress(QMouseEvent& event);
    void OnKeyRelease(QKeyEvent& event);

    // Hidden-menu mode: no caption and no menu bar, the page area kept in place.
    void SwitchHiddenMenu();

    PanelMenus& Menus() { return *menus_; }
    NotifyIcon& TrayIcon() { return *notifyIcon_; }
    QMenu* TrayMenu() const { return trayMenu_.get(); }
    PageArea* Page() const { return pageArea_; }
    routing::RoutingPage* WirefieldPage() const { return routingPage_.get(); }
    hwsettings::CHardwarePage* HardwarePage() const { return hardwarePage_.get(); }
    mixer::MixerPage* MixerControlsPage() const { return mixerPage_.get(); }
    FileCommands* Files() const { return fileCommands_.get(); }
    // Whether a companion window with this title is open (the external mixers
    // that show the meters themselves); the application answers it.
    std::function<bool(const QString& title)> companionTitled;
    std::function<std::optional<platform::Companion>(const QString& className)> companionByClass;
    std::function<bool(quintptr companionId, const platform::ChannelMessage& message)> postToCompanion;

    // Where the help page and web addresses are opened (false: the desktop
    // has no program for them), and where message boxes are shown; tests
    // replace them so nothing blocks.
    std::function<bool(const QUrl&)> openUrl;
    std::function<void(const QString& text, const QString& caption, Icon icon)> showMessage;
    // The help page the help command opens.
    QString HelpPagePath() const;

    // The library's table, its answers kept to their ranges.
    const card::CardApi ctl;
    card::CardContext cards;
    routing::RoutingModel routing;
    routing::RouteEditor routeEditor;
    mixer::MixerModel mixer;
    mixer::MixerFile mixerFile;
    mixer::LevelMeters meters;
    settings::SavedOptions options;
    platform::Profile profile;
    settings::SettingsFile settingsFile;
    card::CompanionMessages companion;

    int currentPage = page::None;
    bool trayReady = false;
    bool exitRequested = false;
    bool startupDone = false;
    bool menuHidden = false;
    bool modalBusy = false;
    int alwaysOnTop = 0;
    int showLevelMeter = 0;
    int openState = 0;
    bool speakerRear = true;
    bool speakerCenter = true;
    QString driverVersionText;
    QString lastFileName;
    std::array<int, 12> lineColors{};
    std::array<geometry::Rect, 4> pageButtonRect{};
    std::array<geometry::Rect, 4> cardButtonRect{};
    std::array<geometry::Rect, 5> adatButtonRect{};
    int pressedItem = 0;
    int windowOuterWidth = 0;
    int windowOuterHeight = 0;
    std::optional<controls::LogicalPalette> windowPalette;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void CreateWindowOffScreen(int screenWidth, int screenHeight);
    void ShowTrayMenu();
    HeaderPictures HeaderButtonPictures() const;
    void RepaintHeader();
    void MoveWindowByCaption(QPoint globalPosition);
    void StartWindowMove(QPoint globalPosition);
    // Puts the window's outer top-left (its frame's, where there is one) here.
    void PlaceOuterAt(QPoint outer);
    void EndWindowMove();
    void OnRefreshTick();
    void RefreshMixerMeters();
    void RefreshShownPage();
    void OnSourceTick();
    void UpdateMeters(mixer::LevelMeters::Page page, const mixer::LevelMeters::Values& values,
                      bool fromPeakMeter2);
    void EnterHiddenMenu();
    void LeaveHiddenMenu();
    void KeepPageAt(QPoint pageOnScreen);
    bool HasMenuBar() const;
    QList<PanelMenus::RemoveItem> RemoveInputItems() const;
    void RunOptionCommand(int id);
    void RunEditionSetup();
    void SetHeaderRectangles();
    void RunPageCommand(int command);
    // The menu bar's item states for the page shown and the current card's boxes.
    void ApplyMenuStates();
    void SetAlwaysOnTop(bool onTop);
    void EndPanel();
    void RunCompanionCommand(const platform::ChannelMessage& message);

    QStringList arguments_;
    bool companionCommandRuns_ = false;
    PageArea* pageArea_ = nullptr;
    std::unique_ptr<PanelMenus> menus_;
    std::unique_ptr<routing::RoutingPage> routingPage_;
    std::unique_ptr<hwsettings::CHardwarePage> hardwarePage_;
    std::unique_ptr<mixer::MixerPage> mixerPage_;
    std::unique_ptr<FileCommands> fileCommands_;
    std::unique_ptr<NotifyIcon> notifyIcon_;
    DialogFocusReturn* dialogFocus_ = nullptr;
    std::unique_ptr<QMenu> trayMenu_;
    Qt::WindowFlags savedFlags_;
    int hiddenMenuOffset_ = 0;
    std::optional<QPoint> manualMoveOffset_;
    // The outer place last asked of the window system, until a move event
    // from it shows the window placed.
    std::optional<QPoint> outerPlaceAsked_;
    std::optional<QPoint> pendingMove_;
    QTimer refreshTimer_;
    QTimer sourceTimer_;
    // The back buffer of every paint, kept with what it shows.
    PanelFrame frame_;
    controls::CachedPicture<QSize> blankPicture_;
    bool ended_ = false;
};

} // namespace app

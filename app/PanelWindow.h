#pragma once

#include "app/StartupRules.h"
#include "card/CardApi.h"
#include "card/CardContext.h"
#include "controls/BitmapHelpers.h"
#include "mixer/MixerModel.h"
#include "platform/Command.h"
#include "platform/LocalChannel.h"
#include "platform/PanelShell.h"
#include "platform/Profile.h"
#include "resources/Geometry.h"
#include "routing/RoutingModel.h"
#include "settings/SettingsFile.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <optional>

class QCloseEvent;

namespace app {

class PageArea;

// The one main window of the panel. It owns the per-card models, the pages
// and their controls, and runs the sequences that span subsystems: start-up,
// card selection, the page commands, the timer tick and the command routing.
class PanelWindow : public QMainWindow, public platform::PanelShell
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
    void OnCommand(platform::Command command);
    // The notification-icon callback (0x405) with the mouse event.
    void OnNotifyIcon(intptr_t mouseEvent);
    // A message that another process sent to the panel's window.
    platform::ChannelReply OnChannelMessage(const platform::ChannelMessage& message);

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
    void ShowMessage(const QString& text, const QString& caption, Icon icon) override;

    // Paints the whole page area for the current page.
    void PaintWindow(QPainter& target, const QRect& area);

    const card::CardApi& ctl;
    card::CardContext cards;
    routing::RoutingModel routing;
    mixer::MixerModel mixer;
    settings::SavedOptions options;
    platform::Profile profile;
    settings::SettingsFile settingsFile;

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
    int windowOuterWidth = 0;
    int windowOuterHeight = 0;
    std::optional<controls::LogicalPalette> windowPalette;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateWindowOffScreen(int screenWidth, int screenHeight);
    void RunEditionSetup();
    void SetHeaderRectangles();
    void RunPageCommand(int command);
    void SetAlwaysOnTop(bool onTop);
    void EndPanel();

    QStringList arguments_;
    PageArea* pageArea_ = nullptr;
    QTimer refreshTimer_;
    QTimer sourceTimer_;
    bool ended_ = false;
};

} // namespace app

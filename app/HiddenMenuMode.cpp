/*
 * Switches the main window between its normal frame and a bare one without caption or menu bar.
 * Enter saves the window flags and the vertical offset that Leave later undoes. Both record the
 * page's screen position first, change the flags, move and resize the window, and show it again if
 * it was visible; KeepPageAt then corrects what the window manager shifted.
 */
#include "app/HiddenMenuMode.h"

#include "app/WindowPlacement.h"
#include "platform/Profile.h"
#include "settings/ProfileKeys.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

namespace app {

namespace profilekey = settings::profile;

namespace {

// How long after showing again the window manager has put its frame back.
constexpr int kFrameSettleMs = 100;

} // namespace

HiddenMenuMode::HiddenMenuMode(Context context) : ctx_(std::move(context)) {}

void HiddenMenuMode::Switch()
{
    if (menuHidden_)
        Leave();
    else
        Enter();
}

void HiddenMenuMode::Enter()
{
    // A second Enter would save the frameless flags over the real ones, and Leave could not bring
    // the frame back.
    if (menuHidden_)
        return;
    QMainWindow& window = ctx_.window;
    savedFlags_ = window.windowFlags();
    // The page area stays where it is on the screen: the window moves down by
    // what the caption and the menu bar took.
    const QRect outer = window.frameGeometry();
    const QRect client = ctx_.pageArea.geometry();
    // The width difference stands for the borders, so taking it off leaves the caption and menu
    // bar: outer 808x650 around a page of 800x600 gives 50 - 8 = 42.
    hiddenMenuOffset_ = (outer.height() - client.height()) - (outer.width() - client.width());
    // Read before setWindowFlags, which hides the window.
    const bool wasVisible = window.isVisible();
    const QPoint at = window.pos();
    const QPoint pageOnScreen = ctx_.pageArea.mapToGlobal(QPoint(0, 0));
    window.menuBar()->hide();
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | (savedFlags_ & Qt::WindowStaysOnTopHint));
    ctx_.placement.PlaceOuterAt(QPoint(at.x(), at.y() + hiddenMenuOffset_));
    profilekey::Write(ctx_.profile, profilekey::kHideMenu, 1);
    ctx_.placement.SizeForPage();
    menuHidden_ = true;
    if (wasVisible) {
        window.show();
        KeepPageAt(pageOnScreen);
    }
}

void HiddenMenuMode::Leave()
{
    if (!menuHidden_)
        return;
    QMainWindow& window = ctx_.window;
    const bool wasVisible = window.isVisible();
    const QPoint at = window.pos();
    const QPoint pageOnScreen = ctx_.pageArea.mapToGlobal(QPoint(0, 0));
    window.setWindowFlags(savedFlags_);
    window.menuBar()->show();
    ctx_.placement.PlaceOuterAt(QPoint(at.x(), at.y() - hiddenMenuOffset_));
    profilekey::Write(ctx_.profile, profilekey::kHideMenu, 0);
    menuHidden_ = false;
    // Runs once the menu bar is back and Active() is already false.
    ctx_.restoreMenuStates();
    ctx_.placement.SizeForPage();
    if (wasVisible) {
        window.show();
        KeepPageAt(pageOnScreen);
    }
}

void HiddenMenuMode::KeepPageAt(QPoint pageOnScreen)
{
    QTimer::singleShot(kFrameSettleMs, &ctx_.window, [this, pageOnScreen] {
        // If the page was at y 100 and now lies at 92, the drift is +8 and the window moves down
        // 8.
        const QPoint drift = pageOnScreen - ctx_.pageArea.mapToGlobal(QPoint(0, 0));
        if (!drift.isNull())
            ctx_.window.move(ctx_.window.pos() + drift);
    });
}

} // namespace app

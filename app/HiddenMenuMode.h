#pragma once

#include <QPoint>
#include <Qt>
#include <functional>

class QMainWindow;
class QWidget;

namespace platform {
class Profile;
}

namespace app {

class WindowPlacement;

// Hidden-menu mode: no caption and no menu bar, the page area the whole
// window. Entering and leaving move the window by what the caption and the
// menu bar took, so the page keeps its place on the screen, and store the
// mode in the profile ("HideMenu").
class HiddenMenuMode
{
public:
    struct Context
    {
        QMainWindow& window;
        QWidget& pageArea;
        platform::Profile& profile;
        WindowPlacement& placement;
        // The menu bar is back: its items take the states that changed
        // while it was away.
        std::function<void()> restoreMenuStates;
    };

    explicit HiddenMenuMode(Context context);

    bool Active() const { return menuHidden_; }
    void Switch();
    void Enter();
    void Leave();

private:
    // The window manager puts its frame back a moment after the window
    // shows again; the page area then moves back to where it was.
    void KeepPageAt(QPoint pageOnScreen);

    Context ctx_;
    bool menuHidden_ = false;
    Qt::WindowFlags savedFlags_;
    int hiddenMenuOffset_ = 0;
};

} // namespace app

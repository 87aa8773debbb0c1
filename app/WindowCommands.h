#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>

namespace app {

// What the commands run in the main window itself: its sequences and its
// window operations. The main window implements it for CommandRouter.
class WindowCommands
{
public:
    virtual ~WindowCommands() = default;

    virtual void RunPageCommand(int command) = 0;
    virtual void ShowPanel() = 0;
    virtual void RequestExit() = 0;
    virtual void OnNotifyIcon(intptr_t mouseEvent) = 0;
    virtual void SetAlwaysOnTop(bool onTop) = 0;
    // Checks the menu bar's Start As item of this open state.
    virtual void CheckStartAs(int openState) = 0;
    // Paints the whole page area again at once.
    virtual void RepaintPage() = 0;
    virtual QString HelpPagePath() const = 0;
    // False: the desktop has no program for the address.
    virtual bool OpenUrl(const QUrl& url) = 0;
};

} // namespace app

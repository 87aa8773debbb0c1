#pragma once

#include <QString>
#include <QtGlobal>

namespace app {

// What the panel says on standard error, one line, when it finds no window
// system to show its window on; it then ends with status 1.
inline constexpr char kNoDisplayLine[] =
    "quillonpanel: no display: set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen\n";

// Whether a message of Qt's says that no window system could be reached: the
// fatal message of an application whose platform plugins all failed (the xcb
// and Wayland plugins fail where they cannot reach their display), or xcb's
// own, in a Qt where that one is fatal.
bool SaysNoDisplay(QtMsgType type, const QString& message);

// Lives while the QApplication connects to the window system, and is made
// before it. Qt's messages are held back meanwhile: a plugin that cannot
// reach its display warns before Qt gives up, and the user should read the
// one line above rather than that and Qt's abort (status 134). The fatal
// message then ends the process with that line and status 1; any other
// fatal message ends it as Qt does, after the messages held before it.
// Finish(), or the end of its life, hands the held messages on to the
// handler that was there before and puts that handler back. One at a time.
class NoDisplayExit
{
public:
    NoDisplayExit();
    ~NoDisplayExit();
    NoDisplayExit(const NoDisplayExit&) = delete;
    NoDisplayExit& operator=(const NoDisplayExit&) = delete;

    void Finish();
};

} // namespace app

#pragma once

#include "resources/CommandIds.h"

#include <QStringList>

namespace app {

// The command line as the start-up tests it: the arguments only (never the
// program's own path, whose slashes would read as options), lower-cased.
QString CommandLineForTests(const QStringList& arguments);

// The page command that opens the panel.
int FirstPageCommand(const QString& lowerCommandLine, int cardKind);

// The page (page::Wirefield ...) a page command shows.
int PageOfCommand(int command);

// A stored window position outside the screen is replaced by the centred one.
struct StartPosition
{
    int x;
    int y;
};
StartPosition ChooseStartPosition(int storedX, int storedY, int screenWidth, int screenHeight);

// Whether the window system puts a window where the panel moves it and says
// where it is. Wayland does neither (a window reads as lying at its frame's
// offset, -3, -30 under weston), so there the stored position is neither
// used nor written, and a place saved in an X11 session survives.
bool WindowSystemKeepsPlaces(const QString& platformName);

// The window caption for an edition, with the driver version text.
QString CaptionFor(int cardKind, const QString& driverVersionText);

} // namespace app

#pragma once

#include <QStringList>

namespace app {

// The page commands.
namespace cmd {
constexpr int WirefieldPage = 32798;
constexpr int MixerPage = 32771;
constexpr int MixerPageAlias = 32769;
constexpr int HardwarePage = 32772;
constexpr int DvdPage = 32826;
constexpr int DvdPageMixerMenu = 32841;
constexpr int DvdPageWirefieldMenu = 32842;
constexpr int Show = 32018;
constexpr int AddTesselInput = 32794;
constexpr int MapperPort12 = 32847; // .. 32851 Port 9,10 (SPDIF)
constexpr int InternalMClock = 32787;
constexpr int SpdifMClock = 32788;
constexpr int About = 57664;
constexpr int Exit = 57665;
constexpr int CloseWindow = 32840;
} // namespace cmd

// The pages, as currentPage holds them.
namespace page {
constexpr int None = 0;
constexpr int Wirefield = 1;
constexpr int Mixer = 2;
constexpr int Hardware = 3;
constexpr int Dvd = 4;
} // namespace page

// The command line as the start-up tests it: the arguments only (never the
// program's own path, whose slashes would read as options), lower-cased.
QString CommandLineForTests(const QStringList& arguments);

// The page command that opens the panel.
int FirstPageCommand(const QString& lowerCommandLine, int cardKind);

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

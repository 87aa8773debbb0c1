/*
 * Pure rules for the start-up: which page command opens the panel, which page a command shows,
 * where the window goes and what its caption says. The answers depend on the arguments and the
 * card's edition alone, and nothing is kept between calls.
 */
#include "app/StartupRules.h"

#include "card/Edition.h"

namespace app {

QString CommandLineForTests(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' ')).toLower();
}

int FirstPageCommand(const QString& lowerCommandLine, int cardKind)
{
    const card::Edition& edition = card::EditionOf(cardKind);
    // Tested before /n, so a command line with both options opens the mixer.
    if (lowerCommandLine.contains(QLatin1String("/m")))
        return cmd::MixerPage;
    if (lowerCommandLine.contains(QLatin1String("/n")) ||
        lowerCommandLine.contains(QLatin1String("wf.exe"))) {
        if (!edition.hasWirefieldPage)
            return cmd::MixerPage;
        if (edition.hasDvdPage)
            return cmd::DvdPage;
        return cmd::WirefieldPage;
    }
    return edition.hasWirefieldPage ? cmd::HardwarePage : cmd::MixerPage;
}

int PageOfCommand(int command)
{
    switch (command) {
    case cmd::WirefieldPage:
        return page::Wirefield;
    case cmd::MixerPage:
    case cmd::MixerPageAlias:
        return page::Mixer;
    case cmd::HardwarePage:
        return page::Hardware;
    default:
        return page::Dvd;
    }
}

StartPosition ChooseStartPosition(int storedX, int storedY, int screenWidth, int screenHeight)
{
    StartPosition position{storedX, storedY};
    // Each axis is judged alone: on a 1920 x 1080 screen a stored (2000, 100) becomes (751, 100),
    // as 1920 / 2 - 209 = 751.
    if (position.x < 0 || position.x >= screenWidth)
        position.x = screenWidth / 2 - 209;
    if (position.y < 0 || position.y >= screenHeight)
        position.y = screenHeight / 2 - 170;
    return position;
}

bool WindowSystemKeepsPlaces(const QString& platformName)
{
    // "wayland", "wayland-egl", "wayland-xcomposite-glx", ...
    return !platformName.startsWith(QLatin1String("wayland"));
}

QString CaptionFor(int cardKind, const QString& driverVersionText)
{
    return QString::fromLatin1(card::EditionOf(cardKind).captionFormat).arg(driverVersionText);
}

} // namespace app

#include "app/StartupRules.h"

namespace app {

QString CommandLineForTests(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' ')).toLower();
}

int FirstPageCommand(const QString& lowerCommandLine, int cardKind)
{
    if (lowerCommandLine.contains(QLatin1String("/m")))
        return cmd::MixerPage;
    if (lowerCommandLine.contains(QLatin1String("/n")) ||
        lowerCommandLine.contains(QLatin1String("wf.exe"))) {
        if (cardKind == 2)
            return cmd::MixerPage;
        if (cardKind == 4)
            return cmd::DvdPage;
        return cmd::WirefieldPage;
    }
    return cardKind == 2 ? cmd::MixerPage : cmd::HardwarePage;
}

StartPosition ChooseStartPosition(int storedX, int storedY, int screenWidth, int screenHeight)
{
    StartPosition position{storedX, storedY};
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
    const char* format = cardKind == 2   ? "Pellin Output Mixer %1 Fennix by Korvane"
                         : cardKind == 6 ? "Orvia 7.1 Output Mixer %1 Fennix by Korvane"
                                         : "Wirefield %1 Fennix by Korvane";
    return QString::fromLatin1(format).arg(driverVersionText);
}

} // namespace app

// Writes what an X window shows on the screen to a PNG file, so the
// end-to-end session reads the panel's window as a user sees it.
// Usage: quillon_window_grab WINDOW-ID FILE (WINDOW-ID decimal or 0x hex).

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: quillon_window_grab WINDOW-ID FILE\n", stderr);
        return 2;
    }
    bool isNumber = false;
    const WId window = arguments[1].toULongLong(&isNumber, 0);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!isNumber || !screen)
        return 1;
    const QPixmap picture = screen->grabWindow(window);
    return !picture.isNull() && picture.save(arguments[2], "PNG") ? 0 : 1;
}

#include "app/PanelApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tarnwick Corp."));
    QApplication::setApplicationName(QStringLiteral("WF"));
    // Closing the window only hides it; the panel ends through Exit.
    QApplication::setQuitOnLastWindowClosed(false);

    app::PanelApp panel(QApplication::arguments().mid(1));
    const int status = panel.Start();
    if (status >= 0)
        return status;
    return QApplication::exec();
}

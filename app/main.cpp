#include "app/CommandLine.h"
#include "app/FontConfigWarmUp.h"
#include "app/NoDisplay.h"
#include "app/PanelApp.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // The options are read before any window system is reached, so --help and
    // --version work without a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const app::CommandLine line = app::CommandLine::Parse(arguments);
    switch (line.action) {
    case app::CommandLine::Action::PrintHelp:
        std::fputs(qPrintable(app::CommandLineUsage()), stdout);
        return 0;
    case app::CommandLine::Action::PrintVersion:
        std::printf("quillonpanel %s\n", QUILLON_VERSION);
        return 0;
    case app::CommandLine::Action::UsageError:
        std::fprintf(stderr, "quillonpanel: unknown option %s\n%s", qPrintable(line.unknownOption),
                     qPrintable(app::CommandLineUsage()));
        return 2;
    case app::CommandLine::Action::Run:
        break;
    }

    app::FontConfigWarmUp fonts;
    // Without a window system the panel ends with one line and status 1,
    // not with Qt's abort.
    app::NoDisplayExit noDisplay;
    QApplication application(argc, argv);
    noDisplay.Finish();
    QApplication::setOrganizationName(QStringLiteral("Tarnwick Corp."));
    QApplication::setApplicationName(QStringLiteral("WF"));
    // Closing the window only hides it; the panel ends through Exit.
    QApplication::setQuitOnLastWindowClosed(false);
    fonts.Join();

    app::PanelApp panel(line.panelArguments);
    panel.exitAfterFirstPaint = line.exitAfterFirstPaint;
    const int status = panel.Start();
    if (status >= 0)
        return status;
    return QApplication::exec();
}

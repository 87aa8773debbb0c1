#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cstdio>

namespace {

constexpr char kPanelProgram[] = "quillonpanel";
// The panel finds "wf.exe" in its lower-cased arguments and opens on the
// Wirefield page (the Mixer page on kind 2, DVD Output on the DVD edition).
constexpr char kPanelArgument[] = "/WF.EXE";
constexpr char kVersion[] = "WF " QUILLON_VERSION;

void PrintUsage(std::FILE* stream)
{
    std::fputs("Usage: WF [--help] [--version]\n"
               "Starts quillonpanel on its Wirefield page and ends at once. The panel is\n"
               "looked for in WF's own folder first, then on PATH. Other arguments are\n"
               "ignored.\n",
               stream);
}

// The panel beside the launcher, else the first one on PATH; empty when none.
QString FindPanel()
{
    const QFileInfo beside(QCoreApplication::applicationDirPath() + u'/' +
                           QLatin1String(kPanelProgram));
    if (beside.isFile() && beside.isExecutable())
        return beside.filePath();
    return QStandardPaths::findExecutable(QLatin1String(kPanelProgram));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);

    // Only "--" words are options; everything else on the command line is
    // ignored, and "--" alone ends the options.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString& argument : arguments) {
        if (argument == u"--")
            break;
        if (!argument.startsWith(u"--"))
            continue;
        if (argument == u"--help") {
            PrintUsage(stdout);
            return 0;
        }
        if (argument == u"--version") {
            std::printf("%s\n", kVersion);
            return 0;
        }
        std::fprintf(stderr, "WF: unknown option %s\n", qPrintable(argument));
        PrintUsage(stderr);
        return 2;
    }

    // A missing panel or a start that fails is not reported: the launcher
    // ends the same way in every case.
    const QString panel = FindPanel();
    if (!panel.isEmpty())
        QProcess::startDetached(panel, {QLatin1String(kPanelArgument)});
    return 0;
}

#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The panel's command line. Only arguments that begin with "--" are options;
// "--" alone ends them. Every other argument goes, as it stands, to the
// start-up's tests for "/m", "/n" and "wf.exe", so "/mixer" still counts as
// "/m".
struct CommandLine
{
    enum class Action
    {
        Run,          // start the panel
        PrintHelp,    // --help: usage on standard output, status 0
        PrintVersion, // --version: the version on standard output, status 0
        UsageError,   // an unknown option: the error and usage on standard error, status 2
    };

    Action action = Action::Run;
    // Diagnostic: the panel ends with status 0 right after its page area is
    // first painted, without saving anything (start-up timing).
    bool exitAfterFirstPaint = false;
    // The arguments the start-up tests, without the options.
    QStringList panelArguments;
    // The option that was not understood, for the error line.
    QString unknownOption;

    static CommandLine Parse(const QStringList& arguments);
};

// The text --help prints.
QString CommandLineUsage();

} // namespace app

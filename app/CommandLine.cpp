/*
 * Sorts the argument list into options and words for the start-up's page tests in one pass, left
 * to right, and holds the usage text. Nothing is printed or ended here: the result is a plain
 * value whose action tells the caller what to do.
 */
#include "app/CommandLine.h"

namespace app {

// The list is taken whole, so a program name left at its head would be kept as a panel argument.
CommandLine CommandLine::Parse(const QStringList& arguments)
{
    CommandLine line;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // Once "--" has been seen this test holds for everything: "-- --help" keeps "--help" as a
        // panel argument and the action stays Run. A single dash, as in "-x", is no option either.
        if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
            line.panelArguments.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--help")) {
            line.action = Action::PrintHelp;
            // The first argument that settles the action wins: "--help --bogus" prints the help,
            // "--bogus --help" is a usage error.
            return line;
        } else if (argument == QLatin1String("--version")) {
            line.action = Action::PrintVersion;
            return line;
        } else if (argument == QLatin1String("--exit-after-first-paint")) {
            line.exitAfterFirstPaint = true;
        } else {
            line.action = Action::UsageError;
            // Options match exactly, case included, so "--Help" and "--help=1" end here too.
            line.unknownOption = argument;
            return line;
        }
    }
    return line;
}

// The option names are spelled here apart from the tests in Parse, so a new option has to be added
// in both places.
QString CommandLineUsage()
{
    return QStringLiteral(
        "Usage: quillonpanel [--help] [--version] [--exit-after-first-paint] [ARGUMENT...]\n"
        "The control panel of the Quillon sound cards. A second start brings the\n"
        "running panel forward and ends.\n"
        "\n"
        "Arguments that do not begin with \"--\" choose the first page: \"/m\" (any\n"
        "word holding it) the Mixer page; \"/n\" or \"wf.exe\" (as the WF launcher\n"
        "passes) the Wirefield page, but the Mixer page on the Pellin Output Mixer\n"
        "(card kind 2) and the DVD Output page on the DVD edition (kind 4); otherwise\n"
        "the Hardware Settings page, but the Mixer page on the Pellin Output Mixer.\n"
        "The Orvia 7.1 output mixer (kind 6) opens as the full edition does.\n"
        "\n"
        "  --help                     print this text and end\n"
        "  --version                  print the version and end\n"
        "  --exit-after-first-paint   diagnostic: end right after the first paint of\n"
        "                             the page, saving nothing (start-up timing)\n"
        "  --                         every later argument is not an option\n");
}

} // namespace app

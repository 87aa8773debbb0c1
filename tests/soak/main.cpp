/*
 * Reads the options, makes sure the run is inside the sandbox and hands over to Soak. The exit
 * code is 0 when every invariant held, 1 for a fault and 2 for a wrong command line or a missing
 * sandbox.
 */
#include "tests/soak/Soak.h"

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

constexpr const char* kUsage =
    "usage: tests/support/sandbox BUILD BUILD/bin/quillon_soak [--seconds N] [--seed S] [--trace]\n"
    "  --seconds N  how long to run (default 20)\n"
    "  --seed S     the seed of the gestures (default: a new one, printed at the start)\n"
    "  --trace      print every gesture before it runs\n";

int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

bool ParseNumber(const char* text, unsigned long long& value)
{
    // strtoull would accept leading blanks and a sign, and would turn "-1" into a huge number, so
    // the text must start with a digit. Overflow shows in errno, and trailing text as in "20s"
    // shows at end.
    if (text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0';
}

// The offscreen platform says at every grab and raise what it cannot do;
// thousands of gestures would bury the report under it.
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")) ||
        message.contains(QLatin1String("occurs outside target window")) ||
        message.contains(QLatin1String("systemTrayWindowChanged")))
        return;
    std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
}

} // namespace

int main(int argc, char** argv)
{
    soak::Soak::Options options;
    // Two 32-bit draws are joined to fill the 64-bit seed.
    options.seed = (static_cast<uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
    for (int i = 1; i < argc; ++i) {
        unsigned long long value = 0;
        if (std::strcmp(argv[i], "--trace") == 0) {
            options.trace = true;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc &&
                   ParseNumber(argv[i + 1], value) && value > 0 && value <= 86400) {
            options.seconds = static_cast<int>(value);
            ++i;
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc &&
                   ParseNumber(argv[i + 1], value)) {
            options.seed = value;
            ++i;
        } else {
            // An unknown option, a missing value and a number out of range, such as --seconds 0,
            // all end here.
            return Usage();
        }
    }
    // The panel keeps a profile and files: only in a sandbox of its own, never the user's.
    if (qEnvironmentVariableIsEmpty("QUILLON_TEST_ROOT")) {
        std::fputs("quillon_soak: runs only inside tests/support/sandbox\n", stderr);
        return Usage();
    }
    qInstallMessageHandler(QuietPlatform);
    QApplication application(argc, argv);
    // Declared after the application, so it is destroyed first, while the widgets it owns still
    // have a QApplication.
    soak::Soak soak(options);
    return soak.Run();
}

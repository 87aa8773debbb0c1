// qlnmsg: a companion program on the command line, so users and scripts
// reach the running panel through its companion messages.

#include "card/RequestVerbs.h"
#include "platform/Command.h"
#include "platform/LocalChannel.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* kServerName = "Qlnpan";
constexpr uint32_t kUserMessage = platform::message::User;
constexpr uint32_t kForwardStart = 0x3D2;
constexpr uint32_t kForwardValue = 0x3D3;
constexpr uint32_t kForwardStop = 0x3D4;
constexpr uint32_t kClosingPeakMeter = 100;
constexpr uint32_t kClosingPeakMeter2 = 101;
constexpr int kMeterValues = 24;
constexpr int kAnswerSeconds = 3;

// The process exit codes. Usage also covers a request that the panel received and rejected.
enum Exit
{
    Success = 0,
    NoPanel = 1,
    Usage = 2,
};

constexpr const char* kUsageHead =
    "Usage: qlnmsg COMMAND [ARGUMENTS]\n"
    "Sends companion messages and requests to the running Quillon panel.\n"
    "\n"
    "  presence               check that the panel runs: prints \"present\"\n"
    "  kernel                 ask the card's kernel driver: the four reply bytes in hex\n"
    "                         and the result\n"
    "  mute INDEX STATE       set the mute of channel INDEX (0-19, 20 the master) to\n"
    "                         STATE (1 on, 0 off)\n"
    "  layout N               set the output sources to layout N (4-7)\n"
    "  meters [--range2]      print the panel's level meters, one line per card\n"
    "                         (counting cards from 0), until interrupted\n"
    "  register CLASS TITLE   stand as a companion of that class and title until\n"
    "                         interrupted\n"
    "  raw MSG WPARAM LPARAM  send any message; print the result and the reply data\n"
    "\n"
    "What a user sets on the pages, as the pages do it:\n"
    "\n";

constexpr const char* kUsageTail =
    "\n"
    "CARD counts from 1, as the window's card buttons do; a card other than the\n"
    "current one is selected first. STRIP is a strip's caption on the Mixer page\n"
    "(Master, Wave 1 .. Input 4, MIDI on the 7.1 edition) or its number counted\n"
    "from the left, the master 0; SIDE is left, right or both. Names are taken\n"
    "without regard to case; \"names CARD\" lists them.\n"
    "\n"
    "  --help                 print this text\n"
    "  --version              print the version\n"
    "\n"
    "Numbers are decimal or hex with 0x. Exit status: 0 on success, 1 when no\n"
    "panel runs, or it does not answer in time (the request may still be\n"
    "carried out), or takes no connection (the request was not sent), 2 for a\n"
    "usage error or a request the panel rejects (one line on standard error\n"
    "says why).\n";

// The usage: the companion messages, then a line for each verb of the
// request table, its description's further lines below it.
QByteArray UsageText()
{
    // The column where the descriptions start; continuation lines are indented by the same width.
    constexpr qsizetype kColumn = 25;
    QString text = QString::fromLatin1(kUsageHead);
    for (const card::request::Verb& verb : card::request::Verbs()) {
        QString head =
            QStringLiteral("  %1 %2").arg(QLatin1String(verb.name), QLatin1String(verb.synopsis));
        const QStringList lines = QString::fromLatin1(verb.help).split(u'\n');
        // A head that would reach the description column gets a line of its own. "  preset CARD N"
        // has 15 characters and is padded to 25, while "  pan CARD STRIP SIDE VALUE" has 27, so
        // its description moves to the next line.
        if (head.size() < kColumn)
            head = head.leftJustified(kColumn);
        else
            head += u'\n' + QString(kColumn, u' ');
        text += head + lines.first() + u'\n';
        for (const QString& line : lines.mid(1))
            text += QString(kColumn, u' ') + line + u'\n';
    }
    return (text + QLatin1String(kUsageTail)).toUtf8();
}

// Returns the exit code as well as printing, so a caller can report and leave in one statement.
int UsageError(const char* why)
{
    std::fprintf(stderr, "qlnmsg: %s\n%s", why, UsageText().constData());
    return Usage;
}

int PanelError(const char* why)
{
    std::fprintf(stderr, "qlnmsg: %s\n", why);
    return NoPanel;
}

// Decimal, or hex after 0x; a leading minus only where min is negative.
std::optional<qint64> ParseNumber(QString text, qint64 min, qint64 max)
{
    // The sign comes off before the prefix is looked for, so "-0x10" reads as -16.
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    int base = 10;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        text.remove(0, 2);
        base = 16;
    }
    // toULongLong would accept a sign or leading spaces of its own. Requiring a letter or digit
    // here refuses forms such as "+5", "--5" and "0x-1".
    if (text.isEmpty() || !text.at(0).isLetterOrNumber())
        return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = text.toULongLong(&ok, base);
    // The limit of 2^62 keeps both the cast to a signed number and the negation below from
    // overflowing.
    if (!ok || magnitude > static_cast<qulonglong>(1) << 62)
        return std::nullopt;
    const qint64 value =
        negative ? -static_cast<qint64>(magnitude) : static_cast<qint64>(magnitude);
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// Carries a signal into the event loop: the handler writes to end 1 and the notifier watches end
// 0.
int signalPipe[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions. write is one of them, while leaving
// the Qt event loop from here would not be allowed.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// Taken before connecting, so a signal that comes at once is not lost.
bool WatchSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

// Runs the event loop until SIGINT or SIGTERM (Success) or until the panel
// closes the connection (NoPanel).
int RunUntilInterrupted(platform::LocalClient& client)
{
    // A byte written before this point still waits in the socket, so the notifier fires as soon as
    // the loop runs. The byte is never read, because the first activation already ends the
    // program.
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, qApp,
                     [] { QCoreApplication::exit(Success); });
    QObject::connect(&client, &platform::LocalClient::disconnected, qApp, [] {
        std::fprintf(stderr, "qlnmsg: the panel has gone\n");
        QCoreApplication::exit(NoPanel);
    });
    // Checked after the handler is connected. A connection lost earlier has already sent its
    // signal with nobody listening, and the loop would then wait for a disconnect that never
    // comes.
    if (!client.IsConnected())
        return PanelError("the panel has gone");
    return QCoreApplication::exec();
}

// Gathers the values of one card as they arrive and prints them as one line when the closing
// message comes. The lambda holds the array by reference, so the array must live as long as the
// event loop runs.
int Meters(platform::LocalClient& client, bool range2)
{
    std::array<qint64, kMeterValues> values = {};
    QObject::connect(&client, &platform::LocalClient::messageReceived, qApp,
                     [&values](const platform::ChannelMessage& message) {
                         if (message.msg != kForwardValue)
                             return;
                         // The value's number is its place in the array, 0 to 23. This test is
                         // also the bounds check for the write below.
                         if (message.wParam < kMeterValues) {
                             values[message.wParam] = message.lParam;
                             return;
                         }
                         // Numbers other than 100 and 101 are neither values nor a closing message
                         // and are dropped. In a closing message lParam is the card number,
                         // counted from 0.
                         if (message.wParam != kClosingPeakMeter &&
                             message.wParam != kClosingPeakMeter2)
                             return;
                         QString line = QStringLiteral("card %1:").arg(message.lParam);
                         for (const qint64 value : values)
                             line += QStringLiteral(" %1").arg(value);
                         std::printf("%s\n", qPrintable(line));
                         // Output to a pipe or a file is buffered in blocks, so without the flush
                         // a reading script would get the lines late and in bursts.
                         std::fflush(stdout);
                     });
    // Registration has to come first: on the start message the panel looks its target up by this
    // class name and ignores the message when it finds none. The class must therefore match the
    // panel's kForwardClass exactly.
    if (!client.Register(QStringLiteral("MBby5range"), QStringLiteral("qlnmsg meters")) ||
        !client.Post({kForwardStart, range2 ? 1u : 0u, 0, {}}))
        return PanelError("the panel has gone");
    const int status = RunUntilInterrupted(client);
    // Only an interrupted run tells the panel to stop, since in the other case the connection is
    // already gone.
    if (status == Success)
        client.Post({kForwardStop, 0, 0, {}});
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList words;
    QStringList options;
    // Only a double dash makes an option, and it may stand anywhere on the line. A single dash
    // stays a word, so negative numbers such as a pan of -100 get through.
    for (const QString& argument : app.arguments().mid(1))
        (argument.startsWith(QLatin1String("--")) ? options : words) << argument;

    if (options.contains(QLatin1String("--help"))) {
        std::fputs(UsageText().constData(), stdout);
        return Success;
    }
    if (options.contains(QLatin1String("--version"))) {
        std::puts("qlnmsg " QUILLON_VERSION);
        return Success;
    }
    // Each known option is taken out of the list, so whatever remains afterwards is unknown.
    const bool range2 = options.removeAll(QLatin1String("--range2")) > 0;
    // --json is a word of the state request.
    const bool json = options.removeAll(QLatin1String("--json")) > 0;
    if (!options.isEmpty())
        return UsageError(qPrintable(QStringLiteral("unknown option %1").arg(options.first())));
    if (words.isEmpty())
        return UsageError("a command is missing");
    const QString command = words.takeFirst();
    if (range2 && command != QLatin1String("meters"))
        return UsageError("--range2 belongs to meters only");
    if (json && command != QLatin1String("state"))
        return UsageError("--json belongs to state only");
    // Put back as a word, it counts towards the one word that state may take and travels to the
    // panel with the request.
    if (json)
        words << QStringLiteral("--json");

    // The number of words each companion command takes, without the command itself.
    const std::array<std::pair<const char*, qsizetype>, 7> arity = {{
        {"presence", 0},
        {"kernel", 0},
        {"mute", 2},
        {"layout", 1},
        {"meters", 0},
        {"register", 2},
        {"raw", 3},
    }};
    const auto known = std::find_if(arity.begin(), arity.end(), [&](const auto& entry) {
        return command == QLatin1String(entry.first) && words.size() == entry.second;
    });
    // A request verb when no companion message of that name takes these words
    // ("mute INDEX STATE" is one, "mute CARD STRIP SIDE STATE" the other).
    const bool request = known == arity.end() && card::request::FindVerb(command) != nullptr;
    if (known == arity.end() && !request) {
        // Reached when the name and word count match no companion command and no request verb has
        // the name. It only picks the message: "layout" without a number is a wrong count, a name
        // found nowhere an unknown command.
        const bool named = std::any_of(arity.begin(), arity.end(), [&](const auto& entry) {
            return command == QLatin1String(entry.first);
        });
        return UsageError(named ? "wrong number of arguments" : "unknown command");
    }
    // A verb's name alone was enough to get here, so the word count is checked now. "mute 1 2 3"
    // fits neither the two-word command nor the four-word verb and stops at this point.
    if (request && card::request::FindVerb(command, words.size()) == nullptr)
        return UsageError("wrong number of arguments");

    // Stays as constructed for meters and register, which return before anything is sent from it.
    platform::ChannelMessage message;
    if (request) {
        message = {platform::message::Request, 0, 0,
                   card::request::EncodeWords(QStringList{command} + words)};
    } else if (command == QLatin1String("mute")) {
        // Each number gets 16 bits of lParam, hence the limit of 0xFFFF. Index 5 with state 1 is
        // sent as 0x50001, which the panel splits again.
        const auto index = ParseNumber(words[0], 0, 0xFFFF);
        const auto state = ParseNumber(words[1], 0, 0xFFFF);
        if (!index || !state)
            return UsageError("INDEX and STATE are numbers from 0 to 65535");
        message = {kUserMessage, platform::usermessage::Mute, (*index << 16) | *state, {}};
    } else if (command == QLatin1String("layout")) {
        const auto layout = ParseNumber(words[0], 4, 7);
        if (!layout)
            return UsageError("the layout is 4, 5, 6 or 7");
        message = {kUserMessage, static_cast<uint32_t>(*layout), 0, {}};
    } else if (command == QLatin1String("raw")) {
        const auto msg = ParseNumber(words[0], 0, 0xFFFFFFFF);
        const auto wParam = ParseNumber(words[1], 0, 0xFFFFFFFF);
        // These bounds lie within the 2^62 that ParseNumber accepts, so the range test decides and
        // not the overflow guard.
        const auto lParam = ParseNumber(words[2], INT64_MIN / 4, INT64_MAX / 4);
        if (!msg || !wParam || !lParam)
            return UsageError("MSG and WPARAM are numbers from 0 to 0xFFFFFFFF, LPARAM a number");
        message = {static_cast<uint32_t>(*msg), static_cast<uint32_t>(*wParam), *lParam, {}};
    } else if (command == QLatin1String("presence")) {
        message = {kUserMessage, platform::usermessage::Presence, 0, {}};
    } else if (command == QLatin1String("kernel")) {
        // The panel returns byte 3 as it was sent when it cannot open the device, so a zero is
        // sent to make that case print as 00.
        message = {kUserMessage, platform::usermessage::KernelQuery, 0, QByteArray(4, '\0')};
    }

    const bool waits = command == QLatin1String("meters") || command == QLatin1String("register");
    if (waits && !WatchSignals())
        return PanelError("cannot wait for signals");
    platform::LocalClient client;
    if (!client.Connect(QString::fromLatin1(kServerName))) {
        // A stopped or busy panel whose socket's backlog is full takes no
        // connection: nothing was sent, and the panel still runs.
        if (const std::optional<pid_t> panel =
                platform::LocalServer::Server(QString::fromLatin1(kServerName)))
            return PanelError(qPrintable(
                QStringLiteral(
                    "the panel (process %1) takes no connection; the request was not sent")
                    .arg(platform::FileLock::HolderText(*panel))));
        return PanelError("no panel runs");
    }

    if (command == QLatin1String("meters"))
        return Meters(client, range2);
    // Registers and then only waits. Messages that arrive meanwhile are not printed, as no handler
    // is connected for them.
    if (command == QLatin1String("register")) {
        if (!client.Register(words[0], words[1]))
            return PanelError("the panel has gone");
        return RunUntilInterrupted(client);
    }

    // Waits up to 3000 ms. For mute and layout any reply counts as success, and nothing is
    // printed.
    const auto reply = client.Send(message, kAnswerSeconds * 1000);
    if (!reply) {
        // A stopped or busy panel still takes the request and may carry it out later.
        return PanelError(
            qPrintable(QStringLiteral("no answer within %1 s; the request may still be carried out")
                           .arg(kAnswerSeconds)));
    }
    if (request) {
        // The panel's text: the output, or the one line that says why it refused.
        const QByteArray text = reply->data;
        // Every result other than kDone counts as a refusal, and the text goes to standard error
        // so that standard output holds only real output.
        if (reply->result != card::request::kDone) {
            std::fprintf(stderr, "qlnmsg: %s\n", text.constData());
            return Usage;
        }
        std::fputs(text.constData(), stdout);
    } else if (command == QLatin1String("presence")) {
        // Tests the data bytes and not the result, so a reply without the two marker bytes does
        // not count as a running panel.
        if (!reply->data.startsWith("\x99\x99"))
            return PanelError("the panel did not answer the presence check");
        std::puts("present");
    } else if (command == QLatin1String("kernel")) {
        // Prints the four bytes and then the result, for example "00 99 95 90 1".
        std::printf("%s %lld\n", qPrintable(Hex(reply->data)),
                    static_cast<long long>(reply->result));
    } else if (command == QLatin1String("raw")) {
        // The result is in decimal and the data, if there is any, follows on the same line in hex.
        std::printf("%lld", static_cast<long long>(reply->result));
        if (!reply->data.isEmpty())
            std::printf(" %s", qPrintable(Hex(reply->data)));
        std::printf("\n");
    }
    return Success;
}

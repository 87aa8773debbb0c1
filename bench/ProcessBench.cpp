// Whole processes, started as a user starts them in the program's sandbox:
// the panel's start-up to its first painted frame and its peak memory,
// against the smallest Qt widget program of the same window size; and the
// panel's CPU use over ten seconds on the Mixer page with the meters running,
// against that program waking as often and repainting the same meter bars
// through Qt's paint cycle.

#include "bench/BenchMain.h"
#include "platform/Command.h"
#include "platform/LocalChannel.h"
#include "resources/Geometry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const QString kPanel = QStringLiteral(QUILLON_PANEL_PATH);
const QString kMinimalWindow = QStringLiteral(QUILLON_MINIMAL_WINDOW_PATH);

QString Root()
{
    return qEnvironmentVariable("QUILLON_TEST_ROOT");
}

// The children show their windows on the X server when there is one (Xvfb,
// as ./run bench starts it), else offscreen.
QByteArray ChildPlatform()
{
    return qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb";
}

// A program started with this process's environment (the sandbox) and a few
// variables changed, its output in a log file.
class Child
{
public:
    struct End
    {
        int status = -1;
        rusage usage{};
        double seconds = 0; // from the start to the end
    };

    bool Start(const QString& program, const QStringList& arguments, const QString& log,
               const QList<QByteArray>& environment = {})
    {
        QList<QByteArray> words{QFile::encodeName(program)};
        for (const QString& argument : arguments)
            words << argument.toLocal8Bit();
        QList<QByteArray> variables{"QT_QPA_PLATFORM=" + ChildPlatform()};
        variables << environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const QByteArray text(*entry);
            const QByteArray name = text.left(text.indexOf('=') + 1);
            if (std::none_of(variables.begin(), variables.end(),
                             [&name](const QByteArray& set) { return set.startsWith(name); }))
                variables << text;
        }
        std::vector<char*> argv, envp;
        for (QByteArray& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        for (QByteArray& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const QByteArray logName = QFile::encodeName(log);
        posix_spawn_file_actions_addopen(&actions, 1, logName.constData(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        start_ = Clock::now();
        const int result = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return result == 0;
    }

    End Wait()
    {
        End end;
        while (wait4(pid_, &end.status, 0, &end.usage) < 0 && errno == EINTR) {
        }
        end.seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        pid_ = 0;
        return end;
    }

    void Signal(int number) const
    {
        if (pid_ > 0)
            ::kill(pid_, number);
    }

    pid_t Pid() const { return pid_; }

    ~Child()
    {
        if (pid_ > 0) {
            Signal(SIGKILL);
            Wait();
        }
    }

private:
    pid_t pid_ = 0;
    Clock::time_point start_;
};

bool EndedCleanly(const Child::End& end)
{
    return WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0;
}

// Waits until the started panel answers the presence check: its start-up is
// done and its event loop runs.
bool WaitForPanel(const Child& panel)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && ::kill(panel.Pid(), 0) == 0) {
        platform::LocalClient client;
        platform::ChannelMessage presence;
        presence.msg = platform::message::User;
        presence.wParam = 1;
        if (client.Connect(QStringLiteral("Qlnpan"), 200))
            if (const auto reply = client.Send(presence, 2000); reply && reply->result == 1)
                return true;
        QThread::msleep(50);
    }
    return false;
}

QString LogPath(const char* name)
{
    return Root() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".log");
}

QString LastLines(const QString& log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll().right(600));
}

// The panel window's size on its first page (Hardware Settings): the page
// area below one menu bar.
QSize PanelWindowSize()
{
    static const QSize size = [] {
        QMenuBar bar;
        bar.addMenu(QStringLiteral("&File"));
        return QSize(geometry::kWidePageWidth, geometry::kPageHeight + bar.sizeHint().height());
    }();
    return size;
}

// The sandbox as a user leaves it: the panel started once and ended through
// SIGTERM, which saves the configuration, so every measured start finds a
// profile, a last-setting file and a card that is not freshly powered.
std::optional<QString> PrepareSandbox()
{
    static std::optional<QString> failure = []() -> std::optional<QString> {
        Child panel;
        if (!panel.Start(kPanel, {}, LogPath("prepare")) || !WaitForPanel(panel))
            return QStringLiteral("the panel did not start: ") + LastLines(LogPath("prepare"));
        panel.Signal(SIGTERM);
        if (!EndedCleanly(panel.Wait()))
            return QStringLiteral("the panel did not end cleanly on SIGTERM");
        // Each program once, so the measured starts find their files in the cache.
        for (const auto& [program, arguments] :
             {std::pair{kPanel, QStringList{QStringLiteral("--exit-after-first-paint")}},
              std::pair{kMinimalWindow,
                        QStringList{QString::number(PanelWindowSize().width()),
                                    QString::number(PanelWindowSize().height())}}}) {
            Child warm;
            if (!warm.Start(program, arguments, LogPath("prepare")) || !EndedCleanly(warm.Wait()))
                return program + QStringLiteral(" did not end after its first paint: ") +
                       LastLines(LogPath("prepare"));
        }
        return std::nullopt;
    }();
    return failure;
}

void StartUp(benchmark::State& state, bool panel)
{
    if (const auto failure = PrepareSandbox()) {
        state.SkipWithError(failure->toStdString().c_str());
        return;
    }
    const QSize size = PanelWindowSize();
    const QStringList arguments =
        panel ? QStringList{QStringLiteral("--exit-after-first-paint")}
              : QStringList{QString::number(size.width()), QString::number(size.height())};
    const QString log = LogPath(panel ? "startup-panel" : "startup-minimal");
    for (auto _ : state) {
        Child child;
        if (!child.Start(panel ? kPanel : kMinimalWindow, arguments, log)) {
            state.SkipWithError("the program could not be started");
            break;
        }
        const Child::End end = child.Wait();
        if (!EndedCleanly(end)) {
            state.SkipWithError(("it did not end with status 0 after its first paint: " +
                                 LastLines(log).toStdString())
                                    .c_str());
            break;
        }
        state.SetIterationTime(end.seconds);
        state.counters["max_rss_kb"] = double(end.usage.ru_maxrss);
    }
    state.SetLabel(ChildPlatform().toStdString() + ", window " + std::to_string(size.width()) +
                   "x" + std::to_string(size.height()));
}

// The CPU time the process's threads have run, in seconds, to the
// nanosecond: the first field of each /proc/PID/task/TID/schedstat. (The
// user and system times of /proc/PID/stat count whole clock ticks, 10 ms,
// a third of what the bound allows in ten seconds.) The panel's threads
// live as long as it does, so the sum over those alive covers the window.
std::optional<double> CpuSeconds(pid_t pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return std::nullopt;
    double seconds = 0;
    for (const QString& thread : threads) {
        QFile file(tasks.filePath(thread + QStringLiteral("/schedstat")));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        bool ok = false;
        const qlonglong nanoseconds = file.readAll().split(' ').value(0).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        seconds += double(nanoseconds) / 1e9;
    }
    return seconds;
}

int CountLines(const QString& path, const QByteArray& start)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    while (!file.atEnd())
        if (file.readLine().startsWith(start))
            ++count;
    return count;
}

// The Mixer page, as a user opens the panel on it ("/m"), with the meters
// running: one start with the card's call log on checks that the ticks read
// the meters and the buttons; the measured start runs without the log.
// The CPU a started child uses over ten seconds after settling, as a share
// of one core; false, with the benchmark's error set, when it did not run
// through them.
bool MeasureCpu(benchmark::State& state, Child& child)
{
    constexpr double kSettle = 2.0;
    constexpr double kWindow = 10.0;
    QThread::msleep(static_cast<unsigned long>(kSettle * 1000));
    const auto from = Clock::now();
    const std::optional<double> before = CpuSeconds(child.Pid());
    QThread::msleep(static_cast<unsigned long>(kWindow * 1000));
    const std::optional<double> after = CpuSeconds(child.Pid());
    const double wall = std::chrono::duration<double>(Clock::now() - from).count();
    if (!before || !after) {
        state.SkipWithError("the program did not run through the ten seconds");
        return false;
    }
    state.SetIterationTime(wall);
    state.counters["core_percent"] = 100.0 * (*after - *before) / wall;
    return true;
}

void IdleCpu(benchmark::State& state)
{
    if (ChildPlatform() != "xcb") {
        state.SkipWithError("needs an X server (DISPLAY); ./run bench starts Xvfb");
        return;
    }
    if (const auto failure = PrepareSandbox()) {
        state.SkipWithError(failure->toStdString().c_str());
        return;
    }
    const QStringList arguments{QStringLiteral("/m")};
    for (auto _ : state) {
        const QString callLog = Root() + QStringLiteral("/calls.log");
        QFile::remove(callLog);
        {
            Child checked;
            if (!checked.Start(kPanel, arguments, LogPath("cpu-check"),
                               {"QUILLON_SIM_LOG=" + QFile::encodeName(callLog)}) ||
                !WaitForPanel(checked)) {
                state.SkipWithError("the panel did not start");
                break;
            }
            QThread::msleep(1000);
            const int meters = CountLines(callLog, "_GetPeakMeter ");
            const int mutes = CountLines(callLog, "_GetMuteState ");
            QThread::msleep(2000);
            state.counters["meter_reads_per_s"] =
                (CountLines(callLog, "_GetPeakMeter ") - meters) / 2.0;
            state.counters["mute_reads_per_s"] =
                (CountLines(callLog, "_GetMuteState ") - mutes) / 2.0;
            checked.Signal(SIGTERM);
            checked.Wait();
        }
        Child panel;
        if (!panel.Start(kPanel, arguments, LogPath("cpu")) || !WaitForPanel(panel)) {
            state.SkipWithError("the panel did not start");
            break;
        }
        if (!MeasureCpu(state, panel))
            break;
        panel.Signal(SIGTERM);
        if (!EndedCleanly(panel.Wait())) {
            state.SkipWithError("the panel did not end cleanly on SIGTERM");
            break;
        }
    }
    state.SetLabel("xcb on " + qEnvironmentVariable("DISPLAY").toStdString() +
                   ", Mixer page, meters on");
}

// The floor of that figure: the minimal window program waking every 90 ms
// and repainting the mixer page's meter bars, ending by itself after 13 s.
void TickerCpu(benchmark::State& state)
{
    if (ChildPlatform() != "xcb") {
        state.SkipWithError("needs an X server (DISPLAY); ./run bench starts Xvfb");
        return;
    }
    const QSize size = PanelWindowSize();
    const QStringList arguments{QString::number(size.width()), QString::number(size.height()),
                                QStringLiteral("13")};
    for (auto _ : state) {
        Child ticker;
        if (!ticker.Start(kMinimalWindow, arguments, LogPath("cpu-ticker"))) {
            state.SkipWithError("the program could not be started");
            break;
        }
        if (!MeasureCpu(state, ticker))
            break;
        if (!EndedCleanly(ticker.Wait())) {
            state.SkipWithError("the ticking window did not end by itself");
            break;
        }
    }
    state.SetLabel("xcb on " + qEnvironmentVariable("DISPLAY").toStdString() +
                   ", a 90 ms timer repainting the mixer page's meter bars");
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::RequireSandbox(argv[0]))
        return 2;
    // This process measures the menu bar on the children's platform.
    qputenv("QT_QPA_PLATFORM", ChildPlatform());
    QApplication application(argc, argv);
    benchmark::RegisterBenchmark("Process/StartUp/Panel", StartUp, true)
        ->Iterations(1)
        ->Repetitions(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Process/StartUp/MinimalWindow", StartUp, false)
        ->Iterations(1)
        ->Repetitions(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Process/IdleCpu/MixerWithMeters", IdleCpu)
        ->Iterations(1)
        ->Repetitions(3)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("Process/IdleCpu/MinimalTicker", TickerCpu)
        ->Iterations(1)
        ->Repetitions(3)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    return bench::RunBenchmarks(argc, argv);
}

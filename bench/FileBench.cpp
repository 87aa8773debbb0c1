// The settings file of four cards and a mixer file, saved and loaded by the
// real panel, each against one plain write or read of the same bytes, and
// the files each save writes.

#include "bench/BenchMain.h"
#include "bench/BenchPanel.h"
#include "bench/FileWriteWatch.h"
#include "mixer/MixerFile.h"
#include "platform/Folders.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

using bench::BenchPanel;

BenchPanel* panel = nullptr;

QString SettingsPath()
{
    return panel->Window().SettingsFile().ChooseFile(QString());
}

QString MixerFilePath()
{
    QString folder = platform::folders::ProgramDataDir();
    folder.chop(1);
    return mixer::MixerFile::PresetPath(folder, panel->Window().Cards().currentCard, 1);
}

// One save watched: how many files it wrote, and which.
void CountWrites(benchmark::State& state, const std::function<bool()>& save)
{
    bench::FileWriteWatch watch(testsupport::SandboxRoot());
    if (!watch.IsWatching() || !save()) {
        state.SkipWithError("the save failed, or the writes cannot be watched");
        return;
    }
    const QStringList writes = watch.TakeWrites();
    state.counters["file_writes"] = writes.size();
    state.SetLabel(writes.join(QStringLiteral(", ")).toStdString());
}

void Save(benchmark::State& state, const std::function<bool()>& save)
{
    // The first save makes the folders and the file; the counted one rewrites it.
    if (!save()) {
        state.SkipWithError("the save failed");
        return;
    }
    CountWrites(state, save);
    for (auto _ : state)
        if (!save()) {
            state.SkipWithError("the save failed");
            break;
        }
}

void SaveSettings(benchmark::State& state)
{
    Save(state, [] { return panel->Window().SettingsFile().SaveSettings(QString()); });
}

void SaveMixerFile(benchmark::State& state)
{
    Save(state, [] { return panel->Window().MixerFile().SaveMixerFile(MixerFilePath()); });
}

void LoadSettings(benchmark::State& state)
{
    for (auto _ : state)
        panel->Window().SettingsFile().LoadSettings(QString());
}

void LoadMixerFile(benchmark::State& state)
{
    for (auto _ : state)
        panel->Window().MixerFile().LoadMixerFile(MixerFilePath());
}

// The floors: the bytes the save wrote, written with one plain write beside
// the file, or the file read with one plain read.
void PlainWrite(benchmark::State& state, QString (*path)())
{
    const QByteArray bytes = testsupport::ReadFile(path());
    const QByteArray floor = QFile::encodeName(path() + QStringLiteral(".floor"));
    if (bytes.isEmpty()) {
        state.SkipWithError("the file to copy was not written");
        return;
    }
    for (auto _ : state) {
        const int fd = ::open(floor.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size()) {
            state.SkipWithError("the plain write failed");
            break;
        }
        ::close(fd);
    }
    ::unlink(floor.constData());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void PlainRead(benchmark::State& state, QString (*path)())
{
    const QByteArray name = QFile::encodeName(path());
    QByteArray bytes(QFileInfo(path()).size(), Qt::Uninitialized);
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::read(fd, bytes.data(), std::size_t(bytes.size())) != bytes.size()) {
            state.SkipWithError("the plain read failed");
            break;
        }
        ::close(fd);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void Register()
{
    const auto add = [](const char* name, auto&& function, auto... arguments) {
        return benchmark::RegisterBenchmark(name, function, arguments...)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    };
    add("File/SaveSettings", SaveSettings);
    add("File/LoadSettings", LoadSettings);
    add("File/SaveMixerFile", SaveMixerFile);
    add("File/LoadMixerFile", LoadMixerFile);
    add("Floor/PlainWrite/Settings", PlainWrite, SettingsPath);
    add("Floor/PlainRead/Settings", PlainRead, SettingsPath);
    add("Floor/PlainWrite/MixerFile", PlainWrite, MixerFilePath);
    add("Floor/PlainRead/MixerFile", PlainRead, MixerFilePath);
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::RequireSandbox(argv[0]))
        return 2;
    bench::PanelApplication application(argc, argv, 4);

    QString error;
    std::unique_ptr<BenchPanel> started = BenchPanel::Start(0, &error);
    if (started && started->Window().Cards().cardCount != 4)
        error = QStringLiteral("%1 cards, not 4").arg(started->Window().Cards().cardCount);
    // Every card with its four boxes and all its routing rows set.
    for (int card = 3; started && error.isEmpty() && card >= 0; --card) {
        started->Window().SelectCard(card);
        error = started->BuildWirefieldWithBoxes();
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "quillon_bench_files: %s\n", qPrintable(error));
        return 1;
    }
    panel = started.get();
    // The files exist before the floors copy them, whatever order the benchmarks run in.
    if (!panel->Window().SettingsFile().SaveSettings(QString()) ||
        !panel->Window().MixerFile().SaveMixerFile(MixerFilePath())) {
        std::fprintf(stderr, "quillon_bench_files: the first saves failed\n");
        return 1;
    }
    Register();
    return bench::RunBenchmarks(argc, argv);
}

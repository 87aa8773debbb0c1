// Full repaints of every page, the Wirefield page while a curve is dragged and
// right after a routing edit, and the refresh timer's tick with its meter
// repaint, each against one full-frame image copy of the page's size in
// device pixels. The scale is the process's (QT_SCALE_FACTOR): every name
// carries it past 1 ("Paint/Mixer@2x").

#include "bench/BenchMain.h"
#include "bench/BenchPanel.h"
#include "resources/Geometry.h"
#include "routing/RouteTable.h"
#include "routing/RoutingPage.h"

#include <QBackingStore>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using bench::BenchPanel;
using namespace routing;

BenchPanel* fullEdition = nullptr; // card kind 0
BenchPanel* dvdEdition = nullptr;  // card kind 4

const QSize kWidePage(geometry::kWidePageWidth, geometry::kPageHeight);
const QSize kCompactPage(geometry::kCompactMixerPageWidth, geometry::kPageHeight);

// The panel window's device pixel ratio, the same for every benchmark of the run.
qreal ratio = 1;

std::string SizeText(QSize size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// A benchmark's name at this run's scale.
std::string Named(const std::string& name)
{
    return ratio == 1 ? name : name + "@" + QString::number(ratio).toStdString() + "x";
}

// The floor: one full-frame copy, QPainter drawing an RGB32 image onto an
// RGB32 back buffer of the same size in device pixels, both at the window's
// ratio as the backing store and the kept pictures are.
void ImageCopy(benchmark::State& state, QSize size)
{
    const QSize device = (QSizeF(size) * ratio).toSize();
    QImage frame(device, QImage::Format_RGB32);
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x)
            frame.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256));
    frame.setDevicePixelRatio(ratio);
    QImage buffer(device, QImage::Format_RGB32);
    buffer.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        QPainter painter(&buffer);
        painter.drawImage(0, 0, frame);
    }
    benchmark::DoNotOptimize(buffer.constBits());
    state.SetLabel(SizeText(device) + " device pixels");
}

// Shows a page as the user sees it, its meters drawn where it has them (one
// refresh tick), and checks that a repaint reaches it at its real size.
bool ShowPage(benchmark::State& state, BenchPanel& panel, int command, QSize size)
{
    panel.ShowPage(command);
    panel.Tick();
    if (panel.PageSize() != size) {
        state.SkipWithError(
            ("the page is " + SizeText(panel.PageSize()) + ", not " + SizeText(size)).c_str());
        return false;
    }
    if (panel.CountPagePaints([&panel] { panel.Repaint(); }) != 1) {
        state.SkipWithError("a repaint did not paint the page area once");
        return false;
    }
    return true;
}

bool ShowWirefield(benchmark::State& state)
{
    if (!ShowPage(state, *fullEdition, cmd::WirefieldPage, kWidePage))
        return false;
    const int boxes = fullEdition->Window().Routing().PlacedBoxes(0);
    const int rows = fullEdition->SetRows();
    if (boxes != 4 || rows != kRowCount) {
        state.SkipWithError(
            ("the Wirefield page lost its boxes or links: " + std::to_string(boxes) + " boxes, " +
             std::to_string(rows) + " rows set")
                .c_str());
        return false;
    }
    return true;
}

void RepaintPage(benchmark::State& state, BenchPanel* panel, int command, QSize size)
{
    if (!ShowPage(state, *panel, command, size))
        return;
    for (auto _ : state)
        panel->Repaint();
    state.SetLabel(SizeText(size));
}

void WirefieldNothingChanged(benchmark::State& state)
{
    if (!ShowWirefield(state))
        return;
    BenchPanel& panel = *fullEdition;
    // The S/PDIF Out port held: seven jacks lit.
    const QPoint port = panel.JackCentre(jack::SpdifOutPort);
    panel.Press(port);
    if (panel.Window().PressedItem() != jack::SpdifOutPort) {
        state.SkipWithError("the press on S/PDIF Out did not take");
        panel.Release(port);
        return;
    }
    for (auto _ : state)
        panel.Repaint();
    panel.Release(port);
    state.SetLabel(SizeText(kWidePage) + ", 4 boxes, 13 rows, S/PDIF Out held");
}

void WirefieldDrag(benchmark::State& state)
{
    if (!ShowWirefield(state))
        return;
    BenchPanel& panel = *fullEdition;
    // From the Input 5/6 port, the rubber curve follows the pointer round a
    // circle over the page.
    const QPoint port = panel.JackCentre(jack::Input56Port);
    panel.Press(port);
    const QPoint centre(260, 250);
    int step = 0;
    const auto pointer = [&] {
        const double angle = 0.05 * step++;
        return centre + QPoint(int(60 * std::cos(angle)), int(60 * std::sin(angle)));
    };
    panel.MoveHeld(pointer());
    if (panel.Window().PressedItem() != jack::Input56Port ||
        panel.Window().WirefieldPage()->curveList.Items().size() != 1) {
        state.SkipWithError("the press on Input 5/6 started no rubber curve");
        panel.Release(port);
        return;
    }
    for (auto _ : state) {
        panel.MoveHeld(pointer());
        panel.Repaint();
    }
    // Dropped on the empty page: nothing changes.
    panel.Release(centre);
    if (panel.SetRows() != kRowCount)
        state.SkipWithError("the drop changed the routing");
    state.SetLabel(SizeText(kWidePage) + ", 4 boxes, 13 rows, rubber curve from Input 5/6");
}

void WirefieldAfterRoutingEdit(benchmark::State& state)
{
    if (!ShowWirefield(state))
        return;
    BenchPanel& panel = *fullEdition;
    RouteRows& rows = panel.Window().Routing().routeTable[0];
    const int before = rows[Outpu1];
    const QPoint output = panel.JackCentre(jack::Output12);
    int step = 0;
    for (auto _ : state) {
        // Output 1/2 dragged onto another source each time; only the paint
        // after it is timed, so the drop itself must leave the page unpainted.
        const int source = step++ % 2 == 0 ? jack::Input12Source : jack::Input78Source;
        const int paints =
            panel.CountPagePaints([&] { panel.Drag(output, panel.JackCentre(source)); });
        if (rows[Outpu1] != source || paints != 0) {
            state.SkipWithError(paints != 0 ? "the drop painted the page itself"
                                            : "the drag did not choose the source");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        panel.Repaint();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    panel.Drag(output, panel.JackCentre(before));
    state.SetLabel(SizeText(kWidePage) + ", 4 boxes, 13 rows, Output 1/2 source just changed");
}

void RefreshTick(benchmark::State& state, int command)
{
    BenchPanel& panel = *fullEdition;
    if (command == cmd::WirefieldPage ? !ShowWirefield(state)
                                      : !ShowPage(state, panel, command, kWidePage))
        return;
    app::PanelWindow& window = panel.Window();
    if (window.ShowLevelMeter() == 0) {
        state.SkipWithError("the level meters are off");
        return;
    }
    // A tick reads the meters from the card library and repaints their bars.
    window.Meters().Clear();
    bool ticked = false;
    const int paints = panel.CountPagePaints([&] { ticked = panel.Tick(); });
    if (!ticked || !window.Meters().HasValues() || paints == 0) {
        state.SkipWithError("a tick of the refresh timer read no meters or painted nothing");
        return;
    }
    for (auto _ : state)
        panel.Tick();
    state.SetLabel(SizeText(kWidePage) + ", meters on");
}

void Register()
{
    const auto add = [](const std::string& name, auto&& function, auto... arguments) {
        return benchmark::RegisterBenchmark(Named(name).c_str(), function, arguments...)
            ->Unit(benchmark::kMicrosecond);
    };
    add("Floor/ImageCopy/" + SizeText(kWidePage), ImageCopy, kWidePage)->UseRealTime();
    add("Floor/ImageCopy/" + SizeText(kCompactPage), ImageCopy, kCompactPage)->UseRealTime();
    add("Paint/Wirefield/NothingChanged", WirefieldNothingChanged)->UseRealTime();
    add("Paint/Wirefield/Drag", WirefieldDrag)->UseRealTime();
    add("Paint/Wirefield/AfterRoutingEdit", WirefieldAfterRoutingEdit)->UseManualTime();
    add("Paint/Mixer", RepaintPage, fullEdition, int(cmd::MixerPage), kWidePage)->UseRealTime();
    add("Paint/HardwareSettings", RepaintPage, fullEdition, int(cmd::HardwarePage), kWidePage)
        ->UseRealTime();
    add("Paint/DvdOutput", RepaintPage, dvdEdition, int(cmd::DvdPage), kCompactPage)->UseRealTime();
    add("Tick/Mixer", RefreshTick, int(cmd::MixerPage))->UseRealTime();
    add("Tick/Wirefield", RefreshTick, int(cmd::WirefieldPage))->UseRealTime();
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::RequireSandbox(argv[0]))
        return 2;
    bench::PanelApplication application(argc, argv, 1);

    QString error;
    std::unique_ptr<BenchPanel> full = BenchPanel::Start(0, &error);
    if (full && !full->FindRefreshTimer())
        error = QStringLiteral("the refresh timer did not tick");
    // Both editions drive the one simulated card, and the DVD edition's
    // start sends the card its own routing and clock; the full edition's
    // routing polls would take them up, so the DVD edition starts, and its
    // first ticks run, before the Wirefield page is set up.
    std::unique_ptr<BenchPanel> dvd = error.isEmpty() ? BenchPanel::Start(4, &error) : nullptr;
    if (dvd && !dvd->FindRefreshTimer())
        error = QStringLiteral("the DVD edition's refresh timer did not tick");
    if (full && error.isEmpty())
        error = full->BuildWirefieldWithBoxes();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "quillon_bench_pages: %s\n", qPrintable(error));
        return 1;
    }
    fullEdition = full.get();
    dvdEdition = dvd.get();
    ratio = full->Window().devicePixelRatioF();
    // The window's surface the pages paint into, for comparing with the floor's.
    const auto* surface = dynamic_cast<const QImage*>(full->Window().backingStore()->paintDevice());
    benchmark::AddCustomContext("backing_store", surface == nullptr ? "not an image"
                                                 : surface->format() == QImage::Format_RGB32
                                                     ? "RGB32 image"
                                                     : "image of another format");
    benchmark::AddCustomContext("device_pixel_ratio", QString::number(ratio).toStdString());
    if (surface != nullptr && surface->devicePixelRatio() != ratio) {
        std::fprintf(stderr,
                     "quillon_bench_pages: the backing store is at ratio %g, the window at %g\n",
                     surface->devicePixelRatio(), ratio);
        return 1;
    }
    Register();
    return bench::RunBenchmarks(argc, argv);
}

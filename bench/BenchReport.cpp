// Reads the JSON results of the benchmark programs and prints every figure
// with its floor from the same run, the ratio of their medians and whether it
// is within its bound, as a Markdown table. The page figures are measured at
// scales 1 and 2, each against its floor of the same scale (the names of the
// scale-2 run end in "@2x"). Exits with status 1 when a figure is outside
// its bound or missing.
// Usage: quillon_bench_report RESULTS.json...

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace {

enum class Check
{
    None,   // reported only
    Ratio,  // measured / floor <= bound
    Equals, // measured == bound, no floor
};

// The display scales a figure is measured at.
enum class Scales
{
    None,      // no display: files
    One,       // whole processes on the X server, at scale 1
    OneAndTwo, // the pages, once at each scale
};

// Chooses how Format writes a value. It converts nothing before the checks: ValueOf gives times in
// seconds and counters as they stand, and bounds are compared with those.
enum class Unit
{
    Time,
    Kilobytes,
    Percent,
    Count,
};

struct Figure
{
    const char* title;
    const char* measured; // benchmark name
    const char* floor;    // benchmark name; nullptr without a floor
    const char* counter;  // nullptr: the time
    Unit unit;
    Check check;
    double bound;
    Scales scales;
};

// clang-format off
constexpr Figure kFigures[] = {
    {"Wirefield page, nothing changed", "Paint/Wirefield/NothingChanged", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::Ratio, 1.5, Scales::OneAndTwo},
    {"Wirefield page, during a drag (move + paint)", "Paint/Wirefield/Drag", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::Ratio, 2, Scales::OneAndTwo},
    {"Wirefield page, right after a routing edit", "Paint/Wirefield/AfterRoutingEdit", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::Ratio, 5, Scales::OneAndTwo},
    {"Mixer page, full repaint", "Paint/Mixer", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::None, 0, Scales::OneAndTwo},
    {"Hardware Settings page, full repaint", "Paint/HardwareSettings", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::None, 0, Scales::OneAndTwo},
    {"DVD Output page (kind 4), full repaint", "Paint/DvdOutput", "Floor/ImageCopy/463x396", nullptr, Unit::Time, Check::None, 0, Scales::OneAndTwo},
    {"Refresh tick, Mixer page, meters on", "Tick/Mixer", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::Ratio, 0.5, Scales::OneAndTwo},
    {"Refresh tick, Wirefield page, meters on", "Tick/Wirefield", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::Ratio, 0.5, Scales::OneAndTwo},
    {"SaveSettings, 4 cards", "File/SaveSettings", "Floor/PlainWrite/Settings", nullptr, Unit::Time, Check::Ratio, 10, Scales::None},
    {"LoadSettings, 4 cards", "File/LoadSettings", "Floor/PlainRead/Settings", nullptr, Unit::Time, Check::None, 0, Scales::None},
    {"SaveMixerFile", "File/SaveMixerFile", "Floor/PlainWrite/MixerFile", nullptr, Unit::Time, Check::Ratio, 10, Scales::None},
    {"LoadMixerFile", "File/LoadMixerFile", "Floor/PlainRead/MixerFile", nullptr, Unit::Time, Check::None, 0, Scales::None},
    {"Files written by one SaveSettings", "File/SaveSettings", nullptr, "file_writes", Unit::Count, Check::Equals, 1, Scales::None},
    {"Files written by one SaveMixerFile", "File/SaveMixerFile", nullptr, "file_writes", Unit::Count, Check::Equals, 1, Scales::None},
    {"Start-up to the first painted frame", "Process/StartUp/Panel", "Process/StartUp/MinimalWindow", nullptr, Unit::Time, Check::Ratio, 2, Scales::One},
    {"Peak memory (max RSS) of that start-up", "Process/StartUp/Panel", "Process/StartUp/MinimalWindow", "max_rss_kb", Unit::Kilobytes, Check::Ratio, 1.5, Scales::One},
    {"CPU over 10 s, Mixer page, meters on (% of one core)", "Process/IdleCpu/MixerWithMeters", "Process/IdleCpu/MinimalTicker", "core_percent", Unit::Percent, Check::Ratio, 1.5, Scales::One},
};
// clang-format on

struct Result
{
    // Kept whole, because the caller still picks the time or a counter from it, and the label for
    // the notes.
    QJsonObject run;
    // Text here makes main treat the figure as missing, even though a run was found.
    QString error;
};

// A run's benchmark name, without the words Google Benchmark adds for its
// settings (iterations:1, repeats:20, real_time, manual_time).
QString NameOf(const QJsonObject& run)
{
    QStringList parts = run.value(QStringLiteral("run_name")).toString().split(QLatin1Char('/'));
    // Only whole parts between slashes go, so Paint/Mixer/iterations:1/repeats:20/real_time
    // becomes Paint/Mixer, while a size such as 623x396 stays in the name.
    parts.removeIf([](const QString& part) {
        return part == QLatin1String("real_time") || part == QLatin1String("manual_time") ||
               part.startsWith(QLatin1String("iterations:")) ||
               part.startsWith(QLatin1String("repeats:")) ||
               part.startsWith(QLatin1String("min_time:"));
    });
    return parts.join(QLatin1Char('/'));
}

// The median of a benchmark's repetitions, or its only run.
std::optional<Result> Find(const QList<QJsonObject>& runs, const QString& name)
{
    // Fallback for a benchmark without repetitions. A median returns at once from the loop, so
    // this is used only when no median is in the list.
    std::optional<Result> single;
    for (const QJsonObject& run : runs) {
        if (NameOf(run) != name)
            continue;
        // A failed repetition met before the median ends the search: a median of the remaining
        // ones would hide the failure.
        if (run.value(QStringLiteral("error_occurred")).toBool())
            return Result{run, run.value(QStringLiteral("error_message")).toString()};
        if (run.value(QStringLiteral("aggregate_name")).toString() == QLatin1String("median"))
            return Result{run, {}};
        // Mean, standard deviation and other aggregates share the run name but have another run
        // type, so they are passed over here.
        if (run.value(QStringLiteral("run_type")).toString() == QLatin1String("iteration"))
            single = Result{run, {}};
    }
    return single;
}

// The value in the figure's unit: times in seconds.
double ValueOf(const QJsonObject& run, const Figure& figure)
{
    // Google Benchmark writes user counters as members of the run itself, beside real_time. They
    // are not scaled, and an absent one reads as 0.
    if (figure.counter != nullptr)
        return run.value(QLatin1String(figure.counter)).toDouble();
    const QString unit = run.value(QStringLiteral("time_unit")).toString();
    // Brings runs registered with different time units to one scale, so they can be divided: 250
    // with "us" becomes 0.00025. Any other unit text counts as seconds.
    const double scale = unit == QLatin1String("ns")   ? 1e-9
                         : unit == QLatin1String("us") ? 1e-6
                         : unit == QLatin1String("ms") ? 1e-3
                                                       : 1.0;
    return run.value(QStringLiteral("real_time")).toDouble() * scale;
}

// Expects times in seconds and picks the prefix by size: 0.00025 gives 250.0 µs and 0.0125 gives
// 12.50 ms. The result is for display only; main checks the unrounded value.
QString Format(double value, Unit unit)
{
    switch (unit) {
    case Unit::Time:
        if (value < 1e-3)
            return QString::number(value * 1e6, 'f', 1) + QStringLiteral(" µs");
        if (value < 1.0)
            return QString::number(value * 1e3, 'f', 2) + QStringLiteral(" ms");
        return QString::number(value, 'f', 2) + QStringLiteral(" s");
    case Unit::Kilobytes:
        // Memory comes in as kilobytes, so 51200 is shown as 50.0 MiB.
        return QString::number(value / 1024.0, 'f', 1) + QStringLiteral(" MiB");
    case Unit::Percent:
        return QString::number(value, 'f', 2) + QStringLiteral(" %");
    case Unit::Count:
        return QString::number(value, 'f', 0);
    }
    return {};
}

QString BoundText(const Figure& figure)
{
    switch (figure.check) {
    case Check::None:
        return QStringLiteral("-");
    case Check::Ratio:
        return QStringLiteral("<= %1x").arg(figure.bound);
    case Check::Equals:
        return QStringLiteral("= ") + Format(figure.bound, figure.unit);
    }
    return {};
}

// The scales a figure is shown at, and the column's text for each; the
// names of a run at a scale past 1 end in "@<scale>x".
struct Scale
{
    const char* column;
    const char* suffix;
};

QList<Scale> ScalesOf(const Figure& figure)
{
    switch (figure.scales) {
    case Scales::None:
        return {{"-", ""}};
    case Scales::One:
        return {{"1", ""}};
    case Scales::OneAndTwo:
        return {{"1", ""}, {"2", "@2x"}};
    }
    return {};
}

// Prints the figure's row at one scale; false when it is outside its bound
// or missing, with the reason added to notes.
bool PrintRow(const QList<QJsonObject>& runs, const Figure& figure, const Scale& scale,
              QStringList& notes)
{
    const QString measuredName = QLatin1String(figure.measured) + QLatin1String(scale.suffix);
    const QString floorName =
        figure.floor ? QLatin1String(figure.floor) + QLatin1String(scale.suffix) : QString();
    const std::optional<Result> measured = Find(runs, measuredName);
    const std::optional<Result> floor = figure.floor ? Find(runs, floorName) : std::nullopt;
    QString measuredText, floorText = QStringLiteral("-"), ratioText = QStringLiteral("-");
    bool within = true;
    const bool missing = !measured || !measured->error.isEmpty() ||
                         (figure.floor && (!floor || !floor->error.isEmpty()));
    const QString title = figure.scales == Scales::OneAndTwo
                              ? QStringLiteral("%1 (scale %2)")
                                    .arg(QLatin1String(figure.title), QLatin1String(scale.column))
                              : QLatin1String(figure.title);
    if (missing) {
        const QString why = !measured ? QStringLiteral("%1 did not run").arg(measuredName)
                            : !measured->error.isEmpty() ? measured->error
                            : !floor ? QStringLiteral("%1 did not run").arg(floorName)
                                     : floor->error;
        measuredText = QStringLiteral("missing");
        notes << QStringLiteral("%1: %2").arg(title, why);
        within = false;
    } else {
        const double value = ValueOf(measured->run, figure);
        measuredText = Format(value, figure.unit);
        if (figure.floor) {
            const double floorValue = ValueOf(floor->run, figure);
            floorText = Format(floorValue, figure.unit);
            const double ratio = floorValue > 0 ? value / floorValue : 0;
            ratioText = QString::number(ratio, 'f', 2) + QLatin1Char('x');
            if (figure.check == Check::Ratio)
                within = floorValue > 0 && ratio <= figure.bound;
        }
        if (figure.check == Check::Equals)
            within = value == figure.bound;
        if (figure.counter && QLatin1String(figure.counter) == QLatin1String("file_writes"))
            notes << QStringLiteral("%1: %2").arg(
                title, measured->run.value(QStringLiteral("label")).toString());
    }
    const QString verdict = figure.check == Check::None ? QStringLiteral("-")
                            : within                    ? QStringLiteral("yes")
                                                        : QStringLiteral("**no**");
    std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", figure.title, scale.column,
                qPrintable(measuredText), qPrintable(floorText), qPrintable(ratioText),
                qPrintable(BoundText(figure)), qPrintable(verdict));
    return within;
}

} // namespace

int main(int argc, char** argv)
{
    QList<QJsonObject> runs;
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "quillon_bench_report: cannot read %s\n", argv[i]);
            continue;
        }
        const QJsonArray benchmarks = QJsonDocument::fromJson(file.readAll())
                                          .object()
                                          .value(QStringLiteral("benchmarks"))
                                          .toArray();
        for (const QJsonValue& run : benchmarks)
            runs << run.toObject();
    }

    bool allWithin = true;
    QStringList notes;
    std::puts("| Figure | Scale | Measured | Floor | Ratio | Bound | Within |");
    std::puts("|---|---|---|---|---|---|---|");
    for (const Figure& figure : kFigures)
        for (const Scale& scale : ScalesOf(figure))
            allWithin = PrintRow(runs, figure, scale, notes) && allWithin;
    if (!notes.isEmpty()) {
        std::puts("");
        for (const QString& note : notes)
            std::printf("- %s\n", qPrintable(note));
    }
    return allWithin ? 0 : 1;
}

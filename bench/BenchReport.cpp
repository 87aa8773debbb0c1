// Reads the JSON results of the benchmark programs and prints every figure
// with its floor from the same run, the ratio of their medians and whether it
// is within its bound, as a Markdown table. Exits with status 1 when a figure
// is outside its bound or missing.
// Usage: quillon_bench_report RESULTS.json...

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace {

// Says how main judges a figure. Only Ratio needs a floor for its verdict; with the other kinds a
// floor just fills the Floor and Ratio columns.
enum class Check
{
    None,   // reported only
    Ratio,  // measured / floor <= bound
    AtMost, // measured <= bound; a floor, when given, is shown beside it
    Equals, // measured == bound, no floor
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

// One row of the table. Both benchmark names must equal what NameOf returns, so they carry no
// setting words such as iterations:1.
struct Figure
{
    const char* title;
    const char* measured; // benchmark name
    const char* floor;    // benchmark name; nullptr without a floor
    // Read from the floor's run as well, so a figure with max_rss_kb divides memory by memory and
    // never by a time.
    const char* counter;  // nullptr: the time
    Unit unit;
    Check check;
    // A factor for Ratio; for AtMost and Equals a value in the figure's own unit, so 0.3 with
    // Percent means 0.3 %. Not read for None.
    double bound;
};

// clang-format off
constexpr Figure kFigures[] = {
    {"Wirefield page, nothing changed", "Paint/Wirefield/NothingChanged", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::Ratio, 1.5},
    {"Wirefield page, during a drag (move + paint)", "Paint/Wirefield/Drag", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::Ratio, 2},
    {"Wirefield page, right after a routing edit", "Paint/Wirefield/AfterRoutingEdit", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::Ratio, 5},
    {"Mixer page, full repaint", "Paint/Mixer", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::None, 0},
    {"Hardware Settings page, full repaint", "Paint/HardwareSettings", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::None, 0},
    {"DVD Output page (kind 4), full repaint", "Paint/DvdOutput", "Floor/ImageCopy/463x396", nullptr, Unit::Time, Check::None, 0},
    {"Refresh tick, Mixer page, meters on", "Tick/Mixer", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::Ratio, 0.5},
    {"Refresh tick, Wirefield page, meters on", "Tick/Wirefield", "Floor/ImageCopy/623x396", nullptr, Unit::Time, Check::Ratio, 0.5},
    {"SaveSettings, 4 cards", "File/SaveSettings", "Floor/PlainWrite/Settings", nullptr, Unit::Time, Check::Ratio, 10},
    {"LoadSettings, 4 cards", "File/LoadSettings", "Floor/PlainRead/Settings", nullptr, Unit::Time, Check::None, 0},
    {"SaveMixerFile", "File/SaveMixerFile", "Floor/PlainWrite/MixerFile", nullptr, Unit::Time, Check::Ratio, 10},
    {"LoadMixerFile", "File/LoadMixerFile", "Floor/PlainRead/MixerFile", nullptr, Unit::Time, Check::None, 0},
    {"Files written by one SaveSettings", "File/SaveSettings", nullptr, "file_writes", Unit::Count, Check::Equals, 1},
    {"Files written by one SaveMixerFile", "File/SaveMixerFile", nullptr, "file_writes", Unit::Count, Check::Equals, 1},
    {"Start-up to the first painted frame", "Process/StartUp/Panel", "Process/StartUp/MinimalWindow", nullptr, Unit::Time, Check::Ratio, 2},
    {"Peak memory (max RSS) of that start-up", "Process/StartUp/Panel", "Process/StartUp/MinimalWindow", "max_rss_kb", Unit::Kilobytes, Check::Ratio, 1.5},
    {"CPU over 10 s, Mixer page, meters on (% of one core)", "Process/IdleCpu/MixerWithMeters", "Process/IdleCpu/MinimalTicker", "core_percent", Unit::Percent, Check::AtMost, 0.3},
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

// A ratio's bound is a plain factor, shown as <= 1.5x; the other bounds go through Format, so they
// read like the measured value beside them, as in <= 0.30 %.
QString BoundText(const Figure& figure)
{
    switch (figure.check) {
    case Check::None:
        return QStringLiteral("-");
    case Check::Ratio:
        return QStringLiteral("<= %1x").arg(figure.bound);
    case Check::AtMost:
        return QStringLiteral("<= ") + Format(figure.bound, figure.unit);
    case Check::Equals:
        return QStringLiteral("= ") + Format(figure.bound, figure.unit);
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    // The runs of all the files go into one list, so a figure and its floor may come from
    // different files. When a name occurs twice, the order of the arguments decides which run Find
    // meets first.
    QList<QJsonObject> runs;
    for (int i = 1; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        // An unreadable file does not end the report. Figures that no other file supplies show as
        // missing, and that sets the exit status.
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "quillon_bench_report: cannot read %s\n", argv[i]);
            continue;
        }
        // Text that is not valid JSON, or has no benchmarks array, gives an empty array here and
        // so adds no runs.
        const QJsonArray benchmarks = QJsonDocument::fromJson(file.readAll())
                                          .object()
                                          .value(QStringLiteral("benchmarks"))
                                          .toArray();
        for (const QJsonValue& run : benchmarks)
            runs << run.toObject();
    }

    bool allWithin = true;
    QStringList notes;
    std::puts("| Figure | Measured | Floor | Ratio | Bound | Within |");
    std::puts("|---|---|---|---|---|---|");
    for (const Figure& figure : kFigures) {
        const std::optional<Result> measured = Find(runs, QLatin1String(figure.measured));
        const std::optional<Result> floor =
            figure.floor ? Find(runs, QLatin1String(figure.floor)) : std::nullopt;
        QString measuredText, floorText = QStringLiteral("-"), ratioText = QStringLiteral("-");
        bool within = true;
        // A floor that is named must be there too, even for a figure that is only reported. Such a
        // figure has no bound to break but can still fail the report this way.
        bool missing = !measured || !measured->error.isEmpty() ||
                       (figure.floor && (!floor || !floor->error.isEmpty()));
        double value = 0;
        if (missing) {
            // Tests in the same order as missing does, so each step may rely on the one before:
            // the last branch is reached only when a floor was found and holds an error.
            const QString why = !measured ? QStringLiteral("%1 did not run").arg(figure.measured)
                                : !measured->error.isEmpty() ? measured->error
                                : !floor ? QStringLiteral("%1 did not run").arg(figure.floor)
                                         : floor->error;
            measuredText = QStringLiteral("missing");
            notes << QStringLiteral("%1: %2").arg(QLatin1String(figure.title), why);
            within = false;
        } else {
            value = ValueOf(measured->run, figure);
            measuredText = Format(value, figure.unit);
            if (figure.floor) {
                const double floorValue = ValueOf(floor->run, figure);
                floorText = Format(floorValue, figure.unit);
                // A floor of 0 shows as 0.00x instead of dividing by zero. That would pass any
                // bound, so the Ratio check asks for a positive floor again. With 240 µs over 200
                // µs the ratio is 1.20x, within a bound of 1.5.
                const double ratio = floorValue > 0 ? value / floorValue : 0;
                ratioText = QString::number(ratio, 'f', 2) + QLatin1Char('x');
                if (figure.check == Check::Ratio)
                    within = floorValue > 0 && ratio <= figure.bound;
            }
            if (figure.check == Check::AtMost)
                within = value <= figure.bound;
            // Exact comparison suits whole counts, which a double holds without rounding.
            if (figure.check == Check::Equals)
                within = value == figure.bound;
            // The label lists the files that were written, so the notes name them whether or not
            // the count is right.
            if (figure.counter && QLatin1String(figure.counter) == QLatin1String("file_writes"))
                notes << QStringLiteral("%1: %2").arg(
                    QLatin1String(figure.title),
                    measured->run.value(QStringLiteral("label")).toString());
        }
        allWithin = allWithin && within;
        // A reported-only row shows a dash even when it is missing; the Measured column and the
        // note tell, and allWithin has already become false.
        const QString verdict = figure.check == Check::None ? QStringLiteral("-")
                                : within                    ? QStringLiteral("yes")
                                                            : QStringLiteral("**no**");
        std::printf("| %s | %s | %s | %s | %s | %s |\n", figure.title, qPrintable(measuredText),
                    qPrintable(floorText), qPrintable(ratioText), qPrintable(BoundText(figure)),
                    qPrintable(verdict));
    }
    if (!notes.isEmpty()) {
        // The empty line ends the Markdown table, so the notes become a list below it.
        std::puts("");
        for (const QString& note : notes)
            std::printf("- %s\n", qPrintable(note));
    }
    return allWithin ? 0 : 1;
}

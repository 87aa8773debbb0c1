/*
 * Guards benchmark programs against running outside the sandbox and runs Google Benchmark with
 * preset flags. The two functions are independent, so a program has to call RequireSandbox itself
 * before it does any work.
 */
#include "bench/BenchMain.h"

#include <QLibraryInfo>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace bench {

bool RequireSandbox(const char* program)
{
    // Only the variable's presence counts, not its value.
    if (qEnvironmentVariableIsSet("QUILLON_TEST_ROOT"))
        return true;
    std::fprintf(stderr, "%s: run through ./run bench, or tests/support/sandbox BUILD_DIR %s\n",
                 program, program);
    return false;
}

int RunBenchmarks(int argc, char** argv)
{
    static char repetitions[] = "--benchmark_repetitions=10";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char minTime[] = "--benchmark_min_time=0.2";
    // The presets stand before the caller's flags because the last value wins: with
    // --benchmark_repetitions=3 on the command line, 3 replaces 10.
    std::vector<char*> arguments{argv[0], repetitions, aggregates, interleaving, minTime};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    // Counted before the closing null is added, as argc does not include it.
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;
    benchmark::AddCustomContext("qt_version", QLibraryInfo::version().toString().toStdString());
    benchmark::AddCustomContext("qt_qpa_platform",
                                qEnvironmentVariable("QT_QPA_PLATFORM").toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

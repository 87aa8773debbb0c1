#pragma once

namespace bench {

// Every benchmark program runs in a sandbox of its own (tests/support/sandbox,
// as ./run bench starts it), so no benchmark touches the user's profile, data
// or card state. False, with a line on standard error, outside one.
bool RequireSandbox(const char* program);

// Google Benchmark's main, with the defaults ./run bench relies on (ten
// repetitions reported as their aggregates, repetitions of all benchmarks
// interleaved in random order, 0.2 s per repetition); flags on the command
// line come after them and win. The caller has made its QApplication, if any.
int RunBenchmarks(int argc, char** argv);

} // namespace bench

/*
 * Keeps the one simulator of the process and supplies what the Call and OnCard templates lean on:
 * setup, the busy test and the text of log lines. Setup comes from Configure or, failing that,
 * from the environment on the first call. Both ways end in ConfigureLocked with the mutex held.
 */
#include "cardsim/SimCall.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace quillonsim {

namespace internal {

Simulator& TheSimulator()
{
    static Simulator simulator;
    return simulator;
}

// The caller must hold the mutex. The machine is replaced whole, so state held only in memory is
// lost when this runs again.
void ConfigureLocked(Simulator& simulator, const Options& options)
{
    simulator.options = options;
    simulator.options.cards = ClampCardCount(options.cards);
    simulator.machine = options.statePath.empty()
                            ? Machine::Fresh(simulator.options.cards)
                            : LoadStateFile(options.statePath, simulator.options.cards);
    simulator.configured = true;
}

void AppendArgument(std::string& line, int32_t value)
{
    line += ' ';
    line += std::to_string(value);
}

// The buffer is read while the line is built, after the operation has run. Three values give "
// [64,128,256]" and a count of 0 gives " []".
void AppendArgument(std::string& line, Contents contents)
{
    if (contents.values == nullptr) {
        line += " null";
        return;
    }
    line += " [";
    for (int32_t i = 0; i < contents.count; ++i) {
        if (i > 0)
            line += ',';
        line += std::to_string(contents.values[i]);
    }
    line += ']';
}

bool IsBusy(const std::string& busyPath)
{
    struct stat info;
    return !busyPath.empty() && stat(busyPath.c_str(), &info) == 0;
}

int32_t SetCardFlag(std::string_view name, int32_t CardState::*member, int32_t on)
{
    return OnCard(
        name,
        [&](CardState& card) {
            card.*member = Flag(on);
            return 1;
        },
        on);
}

int32_t GetCardValue(std::string_view name, int32_t CardState::*member)
{
    return OnCard(name, [&](const CardState& card) { return card.*member; });
}

} // namespace internal

namespace {

// Unset or malformed text, such as "2x", means one card. Numbers are clamped, so "9" gives 4, and
// a number too large for int also gives 4 instead of counting as malformed.
int CardCountFromText(const char* text)
{
    if (text == nullptr)
        return 1;
    const std::string_view digits(text);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range)
        return digits.starts_with('-') ? 1 : kMaxCards;
    if (error != std::errc() || end != digits.data() + digits.size())
        return 1;
    return ClampCardCount(value);
}

std::string DefaultStatePath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0')
        return std::string(runtime) + "/quillon-sim-state";
    return "/tmp/quillon-sim-" + std::to_string(getuid()) + "-state";
}

// Appends each line to the file with one write, so lines of several
// processes sharing the log never interleave.
std::function<void(const std::string&)> FileLog(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // Call skips logging when the function is empty, so a log that can't be opened doesn't stop
    // the operations.
    if (fd < 0)
        return {};
    // std::function needs a copyable callable, so its copies share the descriptor and the last one
    // to go closes it.
    auto file = std::shared_ptr<int>(new int(fd), [](int* descriptor) {
        close(*descriptor);
        delete descriptor;
    });
    return [file](const std::string& line) {
        const std::string text = line + '\n';
        while (write(*file, text.data(), text.size()) < 0 && errno == EINTR) {
        }
    };
}

} // namespace

void Configure(const Options& options)
{
    internal::Simulator& simulator = internal::TheSimulator();
    std::lock_guard lock(simulator.mutex);
    internal::ConfigureLocked(simulator, options);
}

Options OptionsFromEnvironment()
{
    Options options;
    options.cards = CardCountFromText(std::getenv("QUILLON_SIM_CARDS"));
    const char* state = std::getenv("QUILLON_SIM_STATE");
    // A variable that is set but empty gives an empty path, which turns the state file off; only
    // an unset one falls back to the default.
    options.statePath = state != nullptr ? std::string(state) : DefaultStatePath();
    if (const char* busy = std::getenv("QUILLON_SIM_BUSY"))
        options.busyPath = busy;
    const char* log = std::getenv("QUILLON_SIM_LOG");
    if (log != nullptr && *log != '\0')
        options.log = FileLog(log);
    return options;
}

} // namespace quillonsim

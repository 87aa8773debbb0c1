#pragma once

#include "cardsim/CardModel.h"
#include "cardsim/SimLibrary.h"
#include "cardsim/StateFile.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// How every operation of the simulated card runs: under one lock, on the one
// machine of the process, with the state file saved and the call logged. The
// operations themselves are in SimLibrary.cpp (mixer, meters, clock and
// hardware) and SimRouter.cpp (router and boxes).
namespace quillonsim::internal {

struct Simulator
{
    std::mutex mutex;
    bool configured = false;
    Options options;
    Machine machine;
};

Simulator& TheSimulator();
void ConfigureLocked(Simulator& simulator, const Options& options);

// A buffer or out-parameter argument; the log shows its first count values as
// they are after the call.
struct Contents
{
    const int32_t* values;
    int32_t count;
};

void AppendArgument(std::string& line, int32_t value);
void AppendArgument(std::string& line, Contents contents);

// While the busy file exists the card refuses clock changes.
bool IsBusy(const std::string& busyPath);

// Runs one operation on the machine: configures it on first use, saves the
// state file when the call changed anything, and logs the call under name,
// its exported symbol. An operation that takes the machine as const only
// reads it (the meters, the mute states of every tick): it is neither copied
// nor compared, and the file is not touched.
template <typename Operation, typename... Arguments>
int32_t Call(std::string_view name, Operation operation, Arguments... arguments)
{
    Simulator& simulator = TheSimulator();
    std::lock_guard lock(simulator.mutex);
    if (!simulator.configured)
        ConfigureLocked(simulator, OptionsFromEnvironment());
    int32_t result = 0;
    if constexpr (std::is_invocable_v<Operation, const Simulator&>) {
        result = operation(std::as_const(simulator));
    } else if (simulator.options.statePath.empty()) {
        result = operation(simulator);
    } else {
        const Machine before = simulator.machine;
        result = operation(simulator);
        if (simulator.machine != before)
            SaveStateFile(simulator.options.statePath, simulator.machine);
    }
    if (simulator.options.log) {
        std::string line(name);
        (AppendArgument(line, arguments), ...);
        line += " -> ";
        line += std::to_string(result);
        simulator.options.log(line);
    }
    return result;
}

// The same for an operation on the current card; one that takes the card as
// const only reads it.
template <typename Operation, typename... Arguments>
int32_t OnCard(std::string_view name, Operation operation, Arguments... arguments)
{
    if constexpr (std::is_invocable_v<Operation, const CardState&>)
        return Call(
            name,
            [&](const Simulator& simulator) { return operation(simulator.machine.Current()); },
            arguments...);
    else
        return Call(
            name, [&](Simulator& simulator) { return operation(simulator.machine.Current()); },
            arguments...);
}

inline int32_t Flag(int32_t on)
{
    return on != 0 ? 1 : 0;
}

inline std::size_t Index(int value)
{
    return static_cast<std::size_t>(value);
}

int32_t SetCardFlag(std::string_view name, int32_t CardState::*member, int32_t on);
int32_t GetCardValue(std::string_view name, int32_t CardState::*member);

} // namespace quillonsim::internal

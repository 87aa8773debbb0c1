/*
 * Runs the card operations against one machine per process. Each operation passes a lambda to
 * Call, or to OnCard when it needs just the current card; Call takes the lock, configures on first
 * use, runs the lambda, saves the state if it changed and logs the call. Whether the lambda takes
 * its argument as const decides if the saving step exists at all, so a new operation that only
 * reads should say const. Setters answer 1 when accepted and 0 when refused, and a refused call
 * leaves the state alone.
 */
#include "cardsim/SimLibrary.h"

#include "cardsim/CardModel.h"
#include "cardsim/Meters.h"
#include "cardsim/StateFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

namespace quillonsim {

namespace {

// The mutex guards every other member, so they are touched only while it is held. A Simulator
// starts unconfigured, and its machine isn't used until ConfigureLocked has run.
struct Simulator
{
    std::mutex mutex;
    bool configured = false;
    Options options;
    Machine machine;
};

Simulator& TheSimulator()
{
    // A local static is built on first use and only once, even when several threads arrive
    // together, so operations work regardless of the order in which other static objects are
    // initialised.
    static Simulator simulator;
    return simulator;
}

// The caller must already hold the mutex, which isn't recursive. Both Configure and the first Call
// come through here.
void ConfigureLocked(Simulator& simulator, const Options& options)
{
    simulator.options = options;
    // Clamped before the machine is built, so the stored options and the machine are given the
    // same card count.
    simulator.options.cards = ClampCardCount(options.cards);
    simulator.machine = options.statePath.empty()
                            ? Machine::Fresh(simulator.options.cards)
                            : LoadStateFile(options.statePath, simulator.options.cards);
    simulator.configured = true;
}

// A buffer or out-parameter argument; the log shows its first count values as
// they are after the call.
struct Contents
{
    const int32_t* values;
    int32_t count;
};

void AppendArgument(std::string& line, int32_t value)
{
    line += ' ';
    line += std::to_string(value);
}

// Three values print as " [4,5,6]", a count of 0 as " []" and a null pointer as " null". Nothing
// is read through a null pointer, whatever the count.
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
    // The file system is asked on every call, so creating or removing the file takes effect at the
    // next clock change. An empty path is never busy.
    return !busyPath.empty() && stat(busyPath.c_str(), &info) == 0;
}

// Runs one operation on the machine: configures it on first use, saves the
// state file when the call changed anything, and logs the call under name,
// its exported symbol. An operation that takes the machine as const only
// reads it (the meters, the mute states of every tick): it is neither copied
// nor compared, and the file is not touched.
template <typename Operation, typename... Arguments>
int32_t Call(std::string_view name, Operation operation, Arguments... arguments)
{
    Simulator& simulator = TheSimulator();
    // Held until the call has been saved and logged, so log lines appear in the order the
    // operations ran. A log function must therefore not call an operation itself: it would wait
    // for this same mutex.
    std::lock_guard lock(simulator.mutex);
    if (!simulator.configured)
        ConfigureLocked(simulator, OptionsFromEnvironment());
    int32_t result = 0;
    // A lambda taking Simulator& can't be called with a const Simulator, so this test picks out
    // the readers at compile time.
    if constexpr (std::is_invocable_v<Operation, const Simulator&>) {
        result = operation(std::as_const(simulator));
    } else if (simulator.options.statePath.empty()) {
        // With no state file there is nothing to save, so the copy and comparison are skipped here
        // too.
        result = operation(simulator);
    } else {
        // Comparing with a copy spares each setter from reporting whether it changed anything.
        // Setting a volume to the value it already has writes no file.
        const Machine before = simulator.machine;
        result = operation(simulator);
        if (simulator.machine != before)
            SaveStateFile(simulator.options.statePath, simulator.machine);
    }
    // An empty log function means logging is off, and the line isn't even built. Arguments are
    // formatted after the operation has run, which is why output buffers show their filled
    // contents.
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
    // The wrapping lambda must repeat the constness of the operation. If it took Simulator& in
    // both cases, Call would treat every read as a possible change and copy the machine for it.
    // Capturing by reference is fine because Call runs the lambda before it returns.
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

// Any nonzero value becomes 1. The state file accepts only 0 and 1 for flags, so a raw value
// stored here would be dropped when the file is read back.
int32_t Flag(int32_t on)
{
    return on != 0 ? 1 : 0;
}

std::size_t Index(int value)
{
    return static_cast<std::size_t>(value);
}

int32_t& At(PerSide& values, ChannelSide at)
{
    return values[Index(at.channel)][Index(at.side)];
}

int32_t At(const PerSide& values, ChannelSide at)
{
    return values[Index(at.channel)][Index(at.side)];
}

// A pan or solo code: the master has neither.
std::optional<ChannelSide> DecodeStripChannel(int32_t code)
{
    const auto at = DecodeChannel(code);
    if (at && at->channel == kMasterChannel)
        return std::nullopt;
    return at;
}

// Only whole values count: 96 bytes give 24, 10 bytes give 2, and a negative size gives 0. Larger
// sizes stop at the number of meters.
int32_t MeterCount(int32_t bytes)
{
    return std::clamp(bytes / 4, 0, kMeterValueCount);
}

template <typename Convert>
int32_t FillMeters(std::string_view name, int32_t* buffer, int32_t bytes, Convert convert)
{
    // Worked out before the call because both the copying loop and the logged Contents need it;
    // the log then shows exactly the values written.
    const int32_t count = MeterCount(bytes);
    return OnCard(
        name,
        [&](const CardState& card) {
            if (buffer == nullptr)
                return 0;
            // All values come from one reading of the clock, so a buffer holds a single moment.
            // Even with a count of 0 the call succeeds, provided the buffer isn't null.
            const MeterLevels levels = CardMeterLevels(card, MeterClockSeconds());
            for (int32_t i = 0; i < count; ++i)
                buffer[i] = convert(levels[Index(i)]);
            return 1;
        },
        Contents{buffer, count}, bytes);
}

// The output is an index into the card's sources and is fixed by each caller. The source number is
// stored unchecked, and the state file reader takes any number for it too.
int32_t SetSource(std::string_view name, int output, int32_t source)
{
    return OnCard(
        name,
        [&](CardState& card) {
            card.sources[Index(output)] = source;
            return 1;
        },
        source);
}

int32_t GetSource(std::string_view name, int output)
{
    return OnCard(name, [&](const CardState& card) { return card.sources[Index(output)]; });
}

// The pointer to member names which field to set, so the flag setters share one body. The log
// shows the argument as passed, not the 0 or 1 stored.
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

// Missing or malformed text means one card: "3" gives 3, but "3x" and an empty text give 1.
// Numbers outside the supported range are clamped.
int CardCountFromText(const char* text)
{
    if (text == nullptr)
        return 1;
    const std::string_view digits(text);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits too large for an int still express a number, so they go to the nearer end:
    // "99999999999" gives the maximum and "-99999999999" gives 1. from_chars leaves value
    // untouched in this case, so it can't be clamped.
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
    // The user id in the name keeps users who share /tmp from using the same state file.
    return "/tmp/quillon-sim-" + std::to_string(getuid()) + "-state";
}

// Appends each line to the file with one write, so lines of several
// processes sharing the log never interleave.
std::function<void(const std::string&)> FileLog(const std::string& path)
{
    // O_APPEND moves each write to the current end of the file, even when another process has just
    // added lines. O_CLOEXEC keeps the descriptor out of programs this process starts.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // When the file can't be opened the empty function turns logging off, and the operations work
    // as usual.
    if (fd < 0)
        return {};
    // std::function needs a copyable callable, and Options is copied on its way into the
    // simulator. The copies share one descriptor, which is closed when the last of them goes.
    auto file = std::shared_ptr<int>(new int(fd), [](int* descriptor) {
        close(*descriptor);
        delete descriptor;
    });
    return [file](const std::string& line) {
        const std::string text = line + '\n';
        // Repeats only when a signal interrupted the write before anything was written; other
        // errors drop the line.
        while (write(*file, text.data(), text.size()) < 0 && errno == EINTR) {
        }
    };
}

} // namespace

void Configure(const Options& options)
{
    Simulator& simulator = TheSimulator();
    std::lock_guard lock(simulator.mutex);
    ConfigureLocked(simulator, options);
}

Options OptionsFromEnvironment()
{
    Options options;
    options.cards = CardCountFromText(std::getenv("QUILLON_SIM_CARDS"));
    const char* state = std::getenv("QUILLON_SIM_STATE");
    // Unset and empty differ here: unset selects the default path, while a variable set to nothing
    // keeps the state in memory only.
    options.statePath = state != nullptr ? std::string(state) : DefaultStatePath();
    if (const char* busy = std::getenv("QUILLON_SIM_BUSY"))
        options.busyPath = busy;
    const char* log = std::getenv("QUILLON_SIM_LOG");
    if (log != nullptr && *log != '\0')
        options.log = FileLog(log);
    return options;
}

int32_t SetVolume(int32_t channel, int32_t attenuation)
{
    return OnCard(
        "_SetVolume",
        [&](CardState& card) {
            const auto at = DecodeChannel(channel);
            // Checked before anything is stored, so a refused value changes nothing and writes no
            // file.
            if (!at || attenuation < 0 || attenuation > kVolumeFullyDown)
                return 0;
            At(card.volume, *at) = attenuation;
            return 1;
        },
        channel, attenuation);
}

int32_t GetVolume(int32_t channel)
{
    return OnCard(
        "_GetVolume",
        [&](const CardState& card) {
            const auto at = DecodeChannel(channel);
            return at ? At(card.volume, *at) : 0;
        },
        channel);
}

int32_t SetPan(int32_t channel, int32_t pan)
{
    return OnCard(
        "_SetPan",
        [&](CardState& card) {
            // The master code is refused here, though SetVolume accepts it.
            const auto at = DecodeStripChannel(channel);
            if (!at || pan < kPanLeft || pan > kPanRight)
                return 0;
            At(card.pan, *at) = pan;
            return 1;
        },
        channel, pan);
}

int32_t GetPan(int32_t channel)
{
    return OnCard(
        "_GetPan",
        [&](const CardState& card) {
            const auto at = DecodeStripChannel(channel);
            return at ? At(card.pan, *at) : 0;
        },
        channel);
}

int32_t SetMute(int32_t channel, int32_t on)
{
    return OnCard(
        "_SetMute",
        [&](CardState& card) {
            // This code stands for both sides and is handled before decoding into one channel and
            // side. It sets the two side mutes, which the meters read, and also remembers its own
            // flag.
            if (channel == kMasterBothCode) {
                card.masterBothMute = Flag(on);
                card.mute[Index(kMasterChannel)] = {Flag(on), Flag(on)};
                return 1;
            }
            const auto at = DecodeChannel(channel);
            if (!at)
                return 0;
            At(card.mute, *at) = Flag(on);
            return 1;
        },
        channel, on);
}

int32_t GetMuteState(int32_t channel)
{
    return OnCard(
        "_GetMuteState",
        [&](const CardState& card) {
            // Answers with the flag last set through the same code. After muting both sides and
            // then unmuting the left alone, this still gives 1 while the left side reads 0.
            if (channel == kMasterBothCode)
                return card.masterBothMute;
            const auto at = DecodeChannel(channel);
            return at ? At(card.mute, *at) : 0;
        },
        channel);
}

int32_t SetSoloState(int32_t channel, int32_t on)
{
    return OnCard(
        "_SetSoloState",
        [&](CardState& card) {
            const auto at = DecodeStripChannel(channel);
            if (!at)
                return 0;
            At(card.solo, *at) = Flag(on);
            return 1;
        },
        channel, on);
}

int32_t GetSoloState(int32_t channel)
{
    return OnCard(
        "_GetSoloState",
        [&](const CardState& card) {
            const auto at = DecodeStripChannel(channel);
            return at ? At(card.solo, *at) : 0;
        },
        channel);
}

int32_t InitSolo()
{
    return OnCard("_InitSolo", [](CardState& card) {
        // Clears both sides of every channel at once. If no solo was set, the machine compares
        // equal and no file is written.
        card.solo = FilledPerSide(0, 0);
        return 1;
    });
}

int32_t GetPeakMeter(int32_t* buffer, int32_t bytes)
{
    return FillMeters("_GetPeakMeter", buffer, bytes, MeterDb);
}

int32_t GetPeakMeter2(int32_t* buffer, int32_t bytes)
{
    return FillMeters("_GetPeakMeter2", buffer, bytes, MeterByte);
}

int32_t WFRouter(int32_t mode)
{
    return OnCard(
        "_WFRouter",
        [&](CardState& card) {
            if (!IsRouterMode(mode))
                return 0;
            card.routerMode = mode;
            return 1;
        },
        mode);
}

// Box numbers and pairs beyond the five boxes and their four pairs are
// accepted and change nothing, as on the hardware.
int32_t WFSetBoxCh(int32_t box, int32_t pair, int32_t on)
{
    return OnCard(
        "_WFSetBoxCh",
        [&](CardState& card) {
            if (box >= 1 && box <= kBoxCount && pair >= 1 && pair <= kBoxPairCount)
                card.boxChannels[Index(box - 1)][Index(pair - 1)] = Flag(on);
            return 1;
        },
        box, pair, on);
}

int32_t WFSetBoxMidiCh(int32_t box, int32_t midi1, int32_t midi2)
{
    return OnCard(
        "_WFSetBoxMidiCh",
        [&](CardState& card) {
            // Boxes count from 1 for callers and from 0 in the array. The two MIDI values are
            // stored as given, without a range check.
            if (box >= 1 && box <= kBoxCount)
                card.boxMidi[Index(box - 1)] = {midi1, midi2};
            return 1;
        },
        box, midi1, midi2);
}

int32_t WFSetOutPort12Src(int32_t source)
{
    // The second argument is the position in CardState::sources, the same order as the output
    // names in the state file. A setter and its getter must use the same one.
    return SetSource("_WFSetOutPort12Src", 0, source);
}

int32_t WFSetOutPort34Src(int32_t source)
{
    return SetSource("_WFSetOutPort34Src", 1, source);
}

int32_t WFSetOutPort56Src(int32_t source)
{
    return SetSource("_WFSetOutPort56Src", 2, source);
}

int32_t WFSetOutPort78Src(int32_t source)
{
    return SetSource("_WFSetOutPort78Src", 3, source);
}

int32_t WFSetSpdifOutSrc(int32_t source)
{
    return SetSource("_WFSetSpdifOutSrc", kSpdifOutput, source);
}

int32_t WFGetOutPort12Src()
{
    return GetSource("_WFGetOutPort12Src", 0);
}

int32_t WFGetOutPort34Src()
{
    return GetSource("_WFGetOutPort34Src", 1);
}

int32_t WFGetOutPort56Src()
{
    return GetSource("_WFGetOutPort56Src", 2);
}

int32_t WFGetOutPort78Src()
{
    return GetSource("_WFGetOutPort78Src", 3);
}

int32_t WFGetSpdifOutSrc()
{
    return GetSource("_WFGetSpdifOutSrc", kSpdifOutput);
}

int32_t WFUpdate()
{
    // The setters have already stored their values, so there is nothing left to apply. The const
    // parameter keeps this call from copying the machine or saving it.
    return OnCard("_WFUpdate", [](const CardState&) { return 1; });
}

int32_t WFSetDARear(int32_t on)
{
    return SetCardFlag("_WFSetDARear", &CardState::daRear, on);
}

int32_t WFSetSPDIF(int32_t on)
{
    return SetCardFlag("WFSetSPDIF", &CardState::spdif, on);
}

int32_t WFGetTotalCardNumber()
{
    // The count belongs to the machine, not to one card, hence Call instead of OnCard.
    return Call("_WFGetTotalCardNumber", [](const Simulator& simulator) {
        return static_cast<int32_t>(simulator.machine.cards.size());
    });
}

int32_t WFSetCardNumber(int32_t card)
{
    return Call(
        "_WFSetCardNumber",
        [&](Simulator& simulator) {
            if (card < 0 || card >= static_cast<int32_t>(simulator.machine.cards.size()))
                return 0;
            // The selection is part of the machine, so it is saved with the state and is still in
            // force after a restart that loads the file.
            simulator.machine.currentCard = card;
            return 1;
        },
        card);
}

int32_t SetSysClock(int32_t source)
{
    // Uses Call because the busy path sits in the options, which OnCard doesn't hand on. An
    // unknown source is refused before the file system is asked.
    return Call(
        "_SetSysClock",
        [&](Simulator& simulator) {
            if ((source != kClockInternal && source != kClockSpdif) ||
                IsBusy(simulator.options.busyPath))
                return 0;
            simulator.machine.Current().clockSource = source;
            return 1;
        },
        source);
}

int32_t iClockSource()
{
    return GetCardValue("_iClockSource", &CardState::clockSource);
}

int32_t iCodecSampleRate(int32_t purpose)
{
    return OnCard(
        "_iCodecSampleRate",
        [](const CardState& card) {
            // On the S/PDIF clock the codec follows the incoming rate. The internal rate is kept
            // meanwhile and applies again once the internal clock is chosen.
            return card.clockSource == kClockInternal ? card.internalRate : kSpdifInputRate;
        },
        purpose);
}

int32_t iSpdifSampleRate(int32_t purpose)
{
    return OnCard(
        "_iSpdifSampleRate", [](const CardState&) { return kSpdifInputRate; }, purpose);
}

int32_t SetInternalClkSampleRate(int32_t hertz)
{
    return OnCard(
        "_SetInternalClkSampleRate",
        [&](CardState& card) {
            if (!IsInternalRate(hertz))
                return 0;
            card.internalRate = hertz;
            return 1;
        },
        hertz);
}

int32_t SetRateLocked(int32_t on)
{
    return SetCardFlag("_SetRateLocked", &CardState::rateLocked, on);
}

int32_t GetRateLocked()
{
    return GetCardValue("_GetRateLocked", &CardState::rateLocked);
}

int32_t SetWaveDrvGang(int32_t on)
{
    return SetCardFlag("_SetWaveDrvGang", &CardState::waveDriverGang, on);
}

int32_t GetWaveDrvGang()
{
    return GetCardValue("_GetWaveDrvGang", &CardState::waveDriverGang);
}

int32_t GetASIOLatencyList(int32_t* list, int32_t count)
{
    // Clamped to the length of the list: a negative count copies nothing, and a large one doesn't
    // read past the end. The log uses the same number.
    const int32_t filled = std::clamp(count, 0, static_cast<int32_t>(kAsioLatencyList.size()));
    return OnCard(
        "_GetASIOLatencyList",
        [&](const CardState&) {
            if (list == nullptr)
                return 0;
            std::copy_n(kAsioLatencyList.begin(), filled, list);
            return 1;
        },
        Contents{list, filled}, count);
}

int32_t GetASIOLatency()
{
    return GetCardValue("_GetASIOLatency", &CardState::asioLatency);
}

int32_t SetAsioBufLatency(int32_t samples)
{
    return OnCard(
        "_SetAsioBufLatency",
        [&](CardState& card) {
            if (!IsAsioLatency(samples))
                return 0;
            card.asioLatency = samples;
            return 1;
        },
        samples);
}

int32_t SetOutput(int32_t mode)
{
    return OnCard(
        "_SetOutput",
        [&](CardState& card) {
            if (mode < 0 || mode >= kSpeakerModeCount)
                return 0;
            card.speakerOutput = mode;
            return 1;
        },
        mode);
}

int32_t WriteGPIO(int32_t value, int32_t mask)
{
    return OnCard(
        "_WriteGPIO",
        [&](CardState& card) {
            // Limits how many different masks are kept, since callers may pass any number. At the
            // limit a known mask can still get a new value; only a new mask is refused.
            if (card.gpio.size() >= kMaxGpioMasks && !card.gpio.contains(mask))
                return 0;
            card.gpio[mask] = value;
            return 1;
        },
        value, mask);
}

int32_t IRP_MJ_CLOSE()
{
    // There is no handle to release, so closing only gets logged and the card keeps its state.
    return Call("_IRP_MJ_CLOSE", [](const Simulator&) { return 1; });
}

int32_t DLLGetVer()
{
    return Call("DLLGetVer", [](const Simulator&) { return kLibraryVersion; });
}

int32_t GetDriverVersion(int32_t* major, int32_t* minor, int32_t* build)
{
    return Call(
        "_GetDriverVersion",
        [&](const Simulator&) {
            int32_t* parts[] = {major, minor, build};
            // The loop runs over the parts of kDriverVersion, so the pointer array must have an
            // entry for each. A null pointer skips its part without failing the call, and the log
            // shows it as null.
            for (std::size_t i = 0; i < kDriverVersion.size(); ++i) {
                if (parts[i] != nullptr)
                    *parts[i] = kDriverVersion[i];
            }
            return 1;
        },
        Contents{major, 1}, Contents{minor, 1}, Contents{build, 1});
}

} // namespace quillonsim

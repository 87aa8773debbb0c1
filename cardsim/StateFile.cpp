/*
 * Converts a machine to text and back, and keeps that text in a file. The text is a header, the
 * current card, then one line per value such as "card 0 volume 2 1 20". Two tables of keys,
 * members and checks drive both the writer and the reader, so those fields can't drift apart;
 * sources, boxes and GPIO values are handled by hand on each side. Reading starts from a fresh
 * machine and applies each line that passes its checks, so a damaged line costs only its own
 * value. Saving goes through a temporary file and a rename.
 */
#include "cardsim/StateFile.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace quillonsim {

namespace {

// A state file larger than this is not one the card wrote.
constexpr std::uintmax_t kMaxStateFileBytes = 1 << 20;

// The checks from here to IsSpeakerMode guard values read from the file, which may have been
// edited by hand. They need to accept whatever the setters accept, or a stored value would be lost
// on the next load.
bool IsFlag(int32_t value)
{
    return value == 0 || value == 1;
}

bool IsVolume(int32_t value)
{
    return value >= 0 && value <= kVolumeFullyDown;
}

bool IsPan(int32_t value)
{
    return value >= kPanLeft && value <= kPanRight;
}

bool IsClockSource(int32_t value)
{
    return value == kClockInternal || value == kClockSpdif;
}

bool IsSpeakerMode(int32_t value)
{
    return value >= 0 && value < kSpeakerModeCount;
}

// One kind of value held per channel and side. The check is applied only on reading; the writer
// trusts the machine.
struct SideField
{
    std::string_view key;
    PerSide CardState::*member;
    bool (*valid)(int32_t);
};

// A row added here is both written and read. Renaming a key makes older files lose that value,
// since unknown keys are ignored.
constexpr std::array kSideFields{
    SideField{"volume", &CardState::volume, IsVolume},
    SideField{"pan", &CardState::pan, IsPan},
    SideField{"mute", &CardState::mute, IsFlag},
    SideField{"solo", &CardState::solo, IsFlag},
};

// The same for a value the card holds once, so its line has a single number after the key.
struct ScalarField
{
    std::string_view key;
    int32_t CardState::*member;
    bool (*valid)(int32_t);
};

constexpr std::array kScalarFields{
    ScalarField{"mastermute", &CardState::masterBothMute, IsFlag},
    ScalarField{"router", &CardState::routerMode, IsRouterMode},
    ScalarField{"darear", &CardState::daRear, IsFlag},
    ScalarField{"spdif", &CardState::spdif, IsFlag},
    ScalarField{"clock", &CardState::clockSource, IsClockSource},
    ScalarField{"rate", &CardState::internalRate, IsInternalRate},
    ScalarField{"ratelocked", &CardState::rateLocked, IsFlag},
    ScalarField{"gang", &CardState::waveDriverGang, IsFlag},
    ScalarField{"latency", &CardState::asioLatency, IsAsioLatency},
    ScalarField{"output", &CardState::speakerOutput, IsSpeakerMode},
};

// Names of the router outputs, in the order of CardState::sources.
constexpr std::array<std::string_view, kOutputCount> kOutputNames{"out12", "out34", "out56",
                                                                  "out78", "spdifout"};

// The tokens are views into the line, so the text behind it must outlive them. Runs of blanks and
// tabs count as one separator, and a blank line gives no tokens.
std::vector<std::string_view> Tokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", pos);
        if (start == std::string_view::npos)
            break;
        // The last token has no blank after it; find_first_of then gives npos, which min turns
        // into the end of the line.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        tokens.push_back(line.substr(start, end - start));
        pos = end;
    }
    return tokens;
}

std::optional<int32_t> Number(std::string_view token)
{
    int32_t value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must be used up, so "12x" is no number. from_chars doesn't take a leading
    // plus either, and a value too large for 32 bits is an error.
    if (error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

// Numbers of every token from first on, or empty when one of them is not a
// number or their count is not count.
std::optional<std::vector<int32_t>> Numbers(const std::vector<std::string_view>& tokens,
                                            std::size_t first, std::size_t count)
{
    if (tokens.size() != first + count)
        return std::nullopt;
    std::vector<int32_t> values;
    for (std::size_t i = first; i < tokens.size(); ++i) {
        const auto value = Number(tokens[i]);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

bool InRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

std::size_t Index(int32_t value)
{
    return static_cast<std::size_t>(value);
}

// Applies one line to the card, or leaves the card unchanged when the line doesn't fit. The caller
// guarantees at least four tokens, which is what makes reading tokens[3] below valid.
void ReadCardLine(CardState& card, std::string_view key,
                  const std::vector<std::string_view>& tokens)
{
    // tokens: "card" N key values...
    for (const SideField& field : kSideFields) {
        if (key != field.key)
            continue;
        // Example: "card 0 volume 2 1 20" gives 2, 1 and 20, stored as volume[2][0] = 20. Sides
        // count from 1 in the file and from 0 in the array.
        const auto v = Numbers(tokens, 3, 3);
        if (v && InRange((*v)[0], 0, kChannelCount - 1) && InRange((*v)[1], 1, kSideCount) &&
            field.valid((*v)[2]))
            (card.*field.member)[Index((*v)[0])][Index((*v)[1] - 1)] = (*v)[2];
        // The key is known, so no other branch can match, even when the numbers were refused.
        return;
    }
    for (const ScalarField& field : kScalarFields) {
        if (key != field.key)
            continue;
        const auto v = Numbers(tokens, 3, 1);
        if (v && field.valid((*v)[0]))
            card.*field.member = (*v)[0];
        return;
    }
    if (key == "source") {
        const auto value = tokens.size() == 5 ? Number(tokens[4]) : std::nullopt;
        // The loop doesn't start without a valid number, and an unknown output name matches
        // nothing.
        for (std::size_t output = 0; value && output < kOutputNames.size(); ++output) {
            if (tokens[3] == kOutputNames[output])
                card.sources[output] = *value;
        }
    } else if (key == "boxchannel") {
        const auto v = Numbers(tokens, 3, 3);
        if (v && InRange((*v)[0], 1, kBoxCount) && InRange((*v)[1], 1, kBoxPairCount) &&
            IsFlag((*v)[2]))
            card.boxChannels[Index((*v)[0] - 1)][Index((*v)[1] - 1)] = (*v)[2];
    } else if (key == "boxmidi") {
        const auto v = Numbers(tokens, 3, 3);
        if (v && InRange((*v)[0], 1, kBoxCount))
            card.boxMidi[Index((*v)[0] - 1)] = {(*v)[1], (*v)[2]};
    } else if (key == "gpio") {
        const auto v = Numbers(tokens, 3, 2);
        // The same limit as in WriteGPIO, so a file can't bring in more masks than the calls
        // allow.
        if (v && (card.gpio.size() < kMaxGpioMasks || card.gpio.contains((*v)[0])))
            card.gpio[(*v)[0]] = (*v)[1];
    }
}

// The state's text, built in one string: the state is written again after
// every change, and a routing sent to the card changes it a score of times.
class StateWriter
{
public:
    StateWriter& operator<<(std::string_view text)
    {
        text_ += text;
        return *this;
    }
    StateWriter& operator<<(char c)
    {
        text_ += c;
        return *this;
    }
    StateWriter& operator<<(int32_t value)
    {
        // The longest value, -2147483648, takes 11 characters, so to_chars always has room. It
        // adds no terminating zero, so the text is appended up to the returned end.
        std::array<char, 12> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        text_.append(digits.data(), end);
        return *this;
    }
    // Moves the text out instead of copying it, so call it once, when the writing is finished.
    std::string str() { return std::move(text_); }

private:
    std::string text_;
};

} // namespace

std::string StateText(const Machine& machine)
{
    StateWriter out;
    // The header has to come first: the reader discards everything if the first line with content
    // is something else.
    out << kStateHeader << '\n';
    out << "current " << machine.currentCard << '\n';
    for (std::size_t n = 0; n < machine.cards.size(); ++n) {
        const CardState& card = machine.cards[n];
        const std::string prefix = "card " + std::to_string(n) + ' ';
        for (const SideField& field : kSideFields) {
            for (int channel = 0; channel < kChannelCount; ++channel) {
                for (int side = 0; side < kSideCount; ++side) {
                    out << prefix << field.key << ' ' << channel << ' ' << side + 1 << ' '
                        << (card.*field.member)[Index(channel)][Index(side)] << '\n';
                }
            }
        }
        for (const ScalarField& field : kScalarFields)
            out << prefix << field.key << ' ' << card.*field.member << '\n';
        for (std::size_t output = 0; output < kOutputNames.size(); ++output)
            out << prefix << "source " << kOutputNames[output] << ' ' << card.sources[output]
                << '\n';
        for (int box = 0; box < kBoxCount; ++box) {
            for (int pair = 0; pair < kBoxPairCount; ++pair) {
                out << prefix << "boxchannel " << box + 1 << ' ' << pair + 1 << ' '
                    << card.boxChannels[Index(box)][Index(pair)] << '\n';
            }
        }
        for (int box = 0; box < kBoxCount; ++box) {
            const auto& midi = card.boxMidi[Index(box)];
            out << prefix << "boxmidi " << box + 1 << ' ' << midi[0] << ' ' << midi[1] << '\n';
        }
        for (const auto& [mask, value] : card.gpio)
            out << prefix << "gpio " << mask << ' ' << value << '\n';
    }
    return out.str();
}

// Always returns a usable machine. Values without a valid line keep their fresh setting, and when
// a line occurs twice the later one wins.
Machine MachineFromText(std::string_view text, int cardCount)
{
    Machine machine = Machine::Fresh(cardCount);
    // Taken from the machine just built, so the indexes below are checked against the cards that
    // really exist. Lines for cards beyond that are skipped, and the next save no longer contains
    // them.
    const int cards = static_cast<int>(machine.cards.size());
    bool headerSeen = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Steps over the line break. After a last line without one this goes past the end of the
        // text, which ends the loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto tokens = Tokens(line);
        if (tokens.empty())
            continue;
        if (!headerSeen) {
            // Compared token by token, so extra blanks in the header do no harm, but any other
            // difference means a fresh machine.
            if (tokens != Tokens(kStateHeader))
                return Machine::Fresh(cardCount);
            headerSeen = true;
            continue;
        }
        if (tokens[0] == "current" && tokens.size() == 2) {
            const auto current = Number(tokens[1]);
            if (current && InRange(*current, 0, cards - 1))
                machine.currentCard = *current;
        } else if (tokens[0] == "card" && tokens.size() >= 4) {
            const auto n = Number(tokens[1]);
            if (n && InRange(*n, 0, cards - 1))
                ReadCardLine(machine.cards[Index(*n)], tokens[2], tokens);
        }
    }
    return machine;
}

Machine LoadStateFile(const std::string& path, int cardCount)
{
    std::error_code error;
    // Asking for the size first covers a missing file, which sets error, and keeps a huge one from
    // being read into memory.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxStateFileBytes)
        return Machine::Fresh(cardCount);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Machine::Fresh(cardCount);
    std::ostringstream contents;
    contents << file.rdbuf();
    return MachineFromText(contents.str(), cardCount);
}

// Writes a complete new file and renames it over the old one, so a reader finds either the old
// text or the new, not half of one. Returns false on failure, with the old file still in place.
bool SaveStateFile(const std::string& path, const Machine& machine)
{
    const std::filesystem::path target(path);
    std::error_code error;
    // The error isn't looked at here: if the directory is missing, creating the temporary file
    // fails just below.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), error);

    // Placed beside the target because rename works only within one file system. mkostemp replaces
    // the X's with a unique ending, so two processes saving at once don't write into the same
    // temporary file.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string text = StateText(machine);
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may take only part of the text, so the loop goes on from what was written. An
        // interrupted write is tried again; any other failure leaves written short, which the
        // check below notices.
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only on close, so its result counts too.
    const bool closed = close(fd) == 0;
    // The order matters: the rename is reached only when the whole text was written and the close
    // succeeded. In each failing case the temporary file is removed.
    if (written != text.size() || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace quillonsim

/*
 * Wraps the simulated card's functions so that a test can read back the calls made and override
 * their results. The constructor gives the simulator a logger and points the API table at
 * Answering wrappers, which call the card and then put a set answer in place of its result. Those
 * wrappers are plain functions that carry no object, so the record and the answers belong to the
 * whole process: making another RecordingCard resets both for an earlier one too.
 */
#include "tests/support/RecordingCard.h"

#include "cardsim/SimLibrary.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {
namespace {

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// The same list expands here and in kSymbols, so an operation's number is also the index of its
// symbol; kOperations, coming last, is their count.
enum Operation
{
#define QUILLON_OPERATION(member, symbol, type) k##member,
    QUILLONCTL_OPERATIONS(QUILLON_OPERATION)
#undef QUILLON_OPERATION
        kOperations
};

constexpr const char* kSymbols[] = {
#define QUILLON_SYMBOL(member, symbol, type) symbol,
    QUILLONCTL_OPERATIONS(QUILLON_SYMBOL)
#undef QUILLON_SYMBOL
};

std::array<std::optional<int32_t>, kOperations>& Answers()
{
    static std::array<std::optional<int32_t>, kOperations> answers;
    return answers;
}

// Taken by argument lists that fit neither overload below; it leaves their arguments untouched.
template <typename... Args> void FillBuffers(Operation, int32_t, Args...) {}

// A meter buffer is given by its size in bytes, the buffer-size list by its count.
void FillBuffers(Operation operation, int32_t value, int32_t* buffer, int32_t size)
{
    // A size of 16 means four entries for a meter buffer, but 16 entries for the buffer-size list.
    const bool inBytes = operation == kGetPeakMeter || operation == kGetPeakMeter2;
    const int32_t count = inBytes ? size / static_cast<int32_t>(sizeof(int32_t)) : size;
    for (int32_t i = 0; buffer != nullptr && i < count; ++i)
        buffer[i] = value;
}

void FillBuffers(Operation, int32_t value, int32_t* major, int32_t* minor, int32_t* build)
{
    *major = *minor = *build = value;
}

template <Operation operation, auto card, typename Type> struct Answering;
template <Operation operation, auto card, typename... Args>
struct Answering<operation, card, int32_t(Args...)>
{
    static int32_t Call(Args... args)
    {
        const int32_t result = card(args...);
        const std::optional<int32_t> answer = Answers()[operation];
        if (!answer)
            return result;
        // Comes after the card's own call, which could otherwise overwrite the answer in the
        // buffers.
        FillBuffers(operation, *answer, args...);
        return *answer;
    }
};

} // namespace

RecordingCard::RecordingCard(int cards, const QString& busyPath)
{
    quillonsim::Options options;
    options.cards = cards;
    options.busyPath = busyPath.toStdString();
    options.log = [](const std::string& line) { Log().push_back(line); };
    Log().clear();
    quillonsim::Configure(options);
    Answers().fill(std::nullopt);
#define QUILLON_FILL(member, symbol, type)                                                         \
    api_.member = &Answering<k##member, &quillonsim::member, type>::Call;
    QUILLONCTL_OPERATIONS(QUILLON_FILL)
#undef QUILLON_FILL
}

void RecordingCard::Answer(const char* symbol, int32_t value)
{
    for (int operation = 0; operation < kOperations; ++operation) {
        if (std::string_view(kSymbols[operation]) == symbol) {
            Answers()[static_cast<std::size_t>(operation)] = value;
            return;
        }
    }
    // A misspelt symbol ends the test program here, rather than leaving the card's own answer in
    // force unnoticed.
    qFatal("RecordingCard: no operation %s", symbol);
}

QStringList RecordingCard::Calls() const
{
    QStringList calls;
    for (const std::string& line : Log())
        calls << QString::fromStdString(line);
    return calls;
}

QStringList RecordingCard::CallsNamed(const QStringList& names) const
{
    QStringList calls;
    // The name is whatever precedes the first blank: "NAME 1 -> 0" is compared as "NAME".
    for (const QString& call : Calls())
        if (names.contains(call.section(QLatin1Char(' '), 0, 0)))
            calls << call;
    return calls;
}

void RecordingCard::Clear()
{
    Log().clear();
}

} // namespace testsupport

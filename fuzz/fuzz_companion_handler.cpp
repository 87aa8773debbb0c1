// Any sequence of companion messages, refresh ticks, comings and goings of
// the meter companion and card switches, handled in process (no socket) on
// the recording card. The handler answers every message and never addresses a
// channel or a card that is not there.
//
// Input: byte 0 the card count (modulo 5) and, in bits 4-5, the current card;
// then steps, each an operation byte (modulo 4) and its operands:
//   0 a message: msg u32, wParam u32, lParam i64 (little-endian), a length byte and that much data
//   1 a refresh tick
//   2 the "MBby5range" companion comes, or goes when it is there
//   3 the panel addresses another card: one byte, modulo the count
#include "card/CompanionMessages.h"
#include "card/KernelDevice.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/RecordingCard.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kMaxSteps = 256;

using card::CompanionMessages;
using platform::ChannelMessage;

// Reads the input from the front; past its end every value is 0.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    template <typename T> T Take()
    {
        uint64_t value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<uint64_t>(Byte()) << (8 * i);
        return static_cast<T>(value);
    }
    QByteArray TakeBytes(size_t count)
    {
        const size_t available = std::min(count, at_ < size_ ? size_ - at_ : 0);
        QByteArray bytes(reinterpret_cast<const char*>(data_ + at_),
                         static_cast<qsizetype>(available));
        at_ += available;
        return bytes;
    }

private:
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void Require(bool condition)
{
    if (!condition)
        abort();
}

// The first argument of every call of this name in the record.
QList<int64_t> FirstArguments(const testsupport::RecordingCard& card, const QString& name)
{
    QList<int64_t> arguments;
    for (const QString& call : card.CallsNamed({name}))
        arguments << call.section(QLatin1Char(' '), 1, 1).toLongLong();
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::MakeSandbox();
    fuzzsupport::MakeApplication(argc, argv);
    // A device that opens but answers no query: the kernel query runs to its end.
    setenv(card::kKernelDeviceVariable, "/dev/null", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    const uint8_t first = in.Take<uint8_t>();
    card::CardContext cards;
    cards.cardCount = first % 5;
    cards.currentCard = cards.cardCount > 0 ? ((first >> 4) & 3) % cards.cardCount : 0;
    testsupport::RecordingCard card(std::max(cards.cardCount, 1));

    constexpr quintptr kMeterCompanion = 42;
    bool companionThere = false;
    bool companionEverThere = false;
    QList<std::pair<quintptr, ChannelMessage>> posted;
    CompanionMessages handler(
        card.Api(), cards,
        {[&](const QString& className) -> std::optional<platform::Companion> {
             if (!companionThere || className != QLatin1String(CompanionMessages::kForwardClass))
                 return std::nullopt;
             return platform::Companion{kMeterCompanion, className, QStringLiteral("meters")};
         },
         [&](quintptr target, const ChannelMessage& message) {
             posted.append({target, message});
             return companionThere && target == kMeterCompanion;
         },
         [](int periodMs) {
             Require(periodMs == CompanionMessages::kForwardPeriodMs ||
                     periodMs == CompanionMessages::kAfterForwardPeriodMs);
         }});
    const platform::Companion sender{7, QStringLiteral("Sender"), QStringLiteral("sender")};

    for (int step = 0; step < kMaxSteps && !in.AtEnd(); ++step) {
        switch (in.Take<uint8_t>() % 4) {
        case 0: {
            ChannelMessage message;
            message.msg = in.Take<uint32_t>();
            message.wParam = in.Take<uint32_t>();
            message.lParam = in.Take<int64_t>();
            message.data = in.TakeBytes(in.Take<uint8_t>());
            const platform::ChannelReply reply = handler.Handle(message, sender);
            if (message.msg == CompanionMessages::kUserMessage && message.wParam == 1)
                Require(reply.result == 1 && reply.data == QByteArray(2, '\x99'));
            if (message.msg != CompanionMessages::kUserMessage)
                Require(reply.result == 0 && reply.data.isEmpty());
            break;
        }
        case 1:
            if (!handler.ForwardingTick())
                handler.AfterTick();
            break;
        case 2:
            companionThere = !companionThere;
            companionEverThere = companionEverThere || companionThere;
            break;
        case 3:
            if (cards.cardCount > 0)
                cards.currentCard = in.Take<uint8_t>() % cards.cardCount;
            card.Api().WFSetCardNumber(cards.currentCard);
            break;
        }
        Require(handler.forwardCard >= 0 && handler.forwardCard < std::max(cards.cardCount, 1));
        Require(!handler.forwardOn || handler.forwardTarget == kMeterCompanion);
    }

    // Forwarding steps: 24 values by index, then the closing message naming a card that is there.
    Require(posted.isEmpty() || companionEverThere);
    for (qsizetype i = 0; i < posted.size(); ++i) {
        const ChannelMessage& message = posted[i].second;
        Require(message.msg == CompanionMessages::kForwardValue);
        const qsizetype place = i % (CompanionMessages::kMeterValues + 1);
        if (place < CompanionMessages::kMeterValues) {
            Require(message.wParam == static_cast<uint32_t>(place));
        } else {
            Require(message.wParam == CompanionMessages::kClosingPeakMeter ||
                    message.wParam == CompanionMessages::kClosingPeakMeter2);
            Require(message.lParam >= 0 && message.lParam < std::max(cards.cardCount, 1));
        }
    }
    // Only the strips' sides and the master's left are muted, only cards that are there addressed.
    for (const int64_t code : FirstArguments(card, QStringLiteral("_SetMute"))) {
        const int64_t channel = code >> 16;
        const int64_t side = code & 0xFFFF;
        Require((channel >= 0 && channel <= 9 && (side == 1 || side == 2)) ||
                code == 10 * 65536 + 1);
    }
    for (const int64_t number : FirstArguments(card, QStringLiteral("_WFSetCardNumber")))
        Require(number >= 0 && number < std::max(cards.cardCount, 1));
    return 0;
}

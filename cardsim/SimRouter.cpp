/*
 * Holds the routing state of the simulated machine: output sources, router mode, box switches and
 * the selected card. Operations on one card pass a lambda to OnCard or a member pointer to
 * SetCardFlag, while counting and selecting cards use Call, whose lambda receives the whole
 * Simulator. A lambda's return value is the operation's answer, 0 for a refused value.
 */
#include "cardsim/CardModel.h"
#include "cardsim/SimCall.h"
#include "cardsim/SimLibrary.h"

// The router, box and card-selection operations of the simulated card.
namespace quillonsim {

using namespace internal;

namespace {

// Stores the source number unchecked, so GetSource with the same output index reads back exactly
// what was set. Indexes 0 to 3 are the port pairs 12 to 78.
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

} // namespace

int32_t WFRouter(int32_t mode)
{
    return OnCard(
        "_WFRouter",
        [&](CardState& card) {
            // The test comes before the write, so a refused mode leaves the previous one in place.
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
            // Callers count boxes and pairs from 1, the arrays from 0: box 2, pair 3 lands in
            // boxChannels[1][2]. Without the lower bounds, box 0 would index -1.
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
            // Both numbers are replaced together and unchecked; to change one, pass the other
            // again.
            if (box >= 1 && box <= kBoxCount)
                card.boxMidi[Index(box - 1)] = {midi1, midi2};
            return 1;
        },
        box, midi1, midi2);
}

int32_t WFSetOutPort12Src(int32_t source)
{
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
    // The setters write the card state directly, so nothing is pending here and the state stays as
    // it is.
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
    return Call("_WFGetTotalCardNumber", [](const Simulator& simulator) {
        return static_cast<int32_t>(simulator.machine.cards.size());
    });
}

int32_t WFSetCardNumber(int32_t card)
{
    return Call(
        "_WFSetCardNumber",
        [&](Simulator& simulator) {
            // Cards count from 0: with two cards, 0 and 1 are accepted, while 2 returns 0 and
            // keeps the earlier selection.
            if (card < 0 || card >= static_cast<int32_t>(simulator.machine.cards.size()))
                return 0;
            simulator.machine.currentCard = card;
            return 1;
        },
        card);
}
} // namespace quillonsim

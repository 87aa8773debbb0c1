#pragma once

#include "card/Edition.h"

namespace platform {
class MachineKey;
}

namespace card {

// The machine key the card's driver installation writes.
inline constexpr const char* kMachineKeyPath =
    "System\\CurrentControlSet\\Control\\MediaResources\\Quillon";

// Which edition the panel drives, how many cards there are and which one it
// addresses. Fixed once start-up has set them, except currentCard.
struct CardContext
{
    static constexpr int kMaxCards = 4; // every per-card table has four entries

    int cardKind = 0;
    bool outputMixerEdition = false; // kinds 2 and 6
    bool dvdEdition = false;         // kind 4
    bool boxlessEdition = false;     // kind 3, the ADAT edition
    bool cardHasInputBox = false;
    int cardCount = 0;
    int currentCard = 0;

    // What the edition of cardKind shows.
    const Edition& Traits() const { return EditionOf(cardKind); }

    // A card number that indexes the per-card tables.
    static constexpr bool IsTableIndex(int card) { return card >= 0 && card < kMaxCards; }
};

// "KindOfCard": a number value; anything else, or no key, gives 0.
int ReadCardKind(const platform::MachineKey& key);

// "QUILLONTYPE": true only for a text value whose first character is "1".
bool ReadCardHasInputBox(const platform::MachineKey& key);

// The card count the library reports, limited to what the tables hold.
int LimitCardCount(int reported);

} // namespace card

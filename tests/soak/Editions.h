#pragma once

#include <array>

namespace soak {

// One machine the soak drives the panel on: the card kind in the machine key,
// how many cards sit in it and whether an input box came with the card.
struct Edition
{
    const char* name;
    int cardKind;
    int cards;
    bool inputBox;
};

inline constexpr std::array<Edition, 11> kEditions{{
    {"kind 0, 1 card", 0, 1, false},
    {"kind 0, 2 cards", 0, 2, false},
    {"kind 0, 4 cards", 0, 4, false},
    {"kind 0 with its input box", 0, 1, true},
    {"kind 0 with its input box, 2 cards", 0, 2, true},
    {"kind 2, 1 card", 2, 1, false},
    {"kind 3 (ADAT), 1 card", 3, 1, false},
    {"kind 4 (DVD), 1 card", 4, 1, false},
    {"kind 6, 1 card", 6, 1, false},
    {"kind 6, 3 cards", 6, 3, false},
    {"kind 7, 2 cards", 7, 2, false},
}};

} // namespace soak

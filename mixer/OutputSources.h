#pragma once

#include <array>
#include <cstdint>

namespace mixer {

// The output-mixer edition's two source selectors (S/PDIF Out and Output
// 1/2): the source code the card takes for each item of their lists, in list
// order, and the item a code read back from the card shows.
inline constexpr std::array<int32_t, 4> kSourceCodes{1, 2, 0, 4};

// The item of a source code; -1 for a code no item shows.
int ItemOfSourceCode(int32_t code);

constexpr bool IsSourceItem(int item)
{
    return item >= 0 && item < static_cast<int>(kSourceCodes.size());
}

} // namespace mixer

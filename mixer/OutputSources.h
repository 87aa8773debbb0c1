#pragma once

#include "card/CardApi.h"

#include <array>
#include <cstdint>

namespace platform {
class StepRecorder;
}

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

// The items the two selectors have chosen: what an undo brings back
// (OutputSourceChoice::Take, OutputSourceChoice::Restore).
struct SourceSnapshot
{
    int spdifItem = 0;
    int outputItem = 0;
    friend bool operator==(const SourceSnapshot&, const SourceSnapshot&) = default;
};

// The user's source choice of S/PDIF Out or Output 1/2 (a selector, the
// notification menu, qlnmsg's selector): the item's code sent to the current
// card and the item kept ("SPDIF Mode", "Output Mode"), one step each.
class OutputSourceChoice
{
public:
    OutputSourceChoice(const card::CardApi& ctl, int& spdifMode, int& outputMode,
                       platform::StepRecorder* const& steps);

    void Choose(bool spdif, int item);

    // The items kept, and the way back to them: each item that differs
    // chosen again, so its code is sent.
    SourceSnapshot Take() const;
    void Restore(const SourceSnapshot& snapshot);

private:
    void Send(bool spdif, int item);

    const card::CardApi& ctl_;
    int& spdifMode_;
    int& outputMode_;
    platform::StepRecorder* const& steps_;
};

} // namespace mixer

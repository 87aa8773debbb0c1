/*
 * Maps selector items to the card's source codes and back, and keeps two item variables owned by
 * the caller in step with what the card was sent. Choose and Restore both end in Send, but only
 * Choose opens a step scope of its own.
 */
#include "mixer/OutputSources.h"

#include "platform/StepRecorder.h"

namespace mixer {

int ItemOfSourceCode(int32_t code)
{
    // The inverse of kSourceCodes, except that code 3 also shows item 3, whose own code is 4:
    // choosing that item again sends 4.
    switch (code) {
    case 0:
        return 2;
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
    case 4:
        return 3;
    default:
        return -1;
    }
}

OutputSourceChoice::OutputSourceChoice(const card::CardApi& ctl, int& spdifMode, int& outputMode,
                                       platform::StepRecorder* const& steps)
    : ctl_(ctl), spdifMode_(spdifMode), outputMode_(outputMode), steps_(steps)
{
}

void OutputSourceChoice::Choose(bool spdif, int item)
{
    platform::StepScope step(steps_, platform::steppart::Sources);
    Send(spdif, item);
}

void OutputSourceChoice::Send(bool spdif, int item)
{
    // The index is used as given, so Choose needs an item in 0..3; Restore tests its items before
    // it gets here.
    const int32_t code = kSourceCodes[static_cast<std::size_t>(item)];
    if (spdif)
        ctl_.WFSetSpdifOutSrc(code);
    else
        ctl_.WFSetOutPort12Src(code);
    (spdif ? spdifMode_ : outputMode_) = item;
}

SourceSnapshot OutputSourceChoice::Take() const
{
    return {spdifMode_, outputMode_};
}

void OutputSourceChoice::Restore(const SourceSnapshot& snapshot)
{
    if (snapshot.spdifItem != spdifMode_ && IsSourceItem(snapshot.spdifItem))
        Send(true, snapshot.spdifItem);
    if (snapshot.outputItem != outputMode_ && IsSourceItem(snapshot.outputItem))
        Send(false, snapshot.outputItem);
}

} // namespace mixer

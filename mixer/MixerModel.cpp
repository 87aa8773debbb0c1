#include "mixer/MixerModel.h"

#include <algorithm>

namespace mixer {

MixerModel::MixerModel(const card::CardApi& ctl, card::CardContext& cards)
    : ctl_(ctl), cards_(cards)
{
}

int MixerModel::ActiveButtons() const
{
    return std::clamp(buttonCount, 0, kButtonEntries);
}

void MixerModel::RestoreSolos()
{
    const auto card = static_cast<std::size_t>(cards_.currentCard);
    m_nSolo = soloCount[card];
    const auto& table = MixerButtonTable();
    for (int i = 0; i < ActiveButtons(); ++i) {
        const MixerButtonEntry& entry = table[static_cast<std::size_t>(i)];
        if (!entry.IsSolo())
            continue;
        const int state = soloSnapshot[card][static_cast<std::size_t>(i)];
        if (display_)
            display_->ShowButtonState(i, state);
        ctl_.SetSoloState(entry.channelCode, state);
    }
}

void MixerModel::ClearSolos()
{
    m_nSolo = 0;
    const auto& table = MixerButtonTable();
    if (display_)
        for (int i = 0; i < ActiveButtons(); ++i)
            if (table[static_cast<std::size_t>(i)].IsSolo())
                display_->ShowButtonState(i, 0);
    ctl_.InitSolo();
}

} // namespace mixer

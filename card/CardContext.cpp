/*
 * Turns the driver installation's registry values and the library's card count into values for
 * CardContext, keeping no state of its own.
 */
#include "card/CardContext.h"

#include "platform/MachineKey.h"

#include <algorithm>

namespace card {

int ReadCardKind(const platform::MachineKey& key)
{
    const auto value = key.Value(QLatin1String(kMachineKeyPath), QStringLiteral("KindOfCard"));
    if (!value || value->type != platform::RegistryValue::Type::Dword)
        return 0;
    return static_cast<int>(value->dword);
}

bool ReadCardHasInputBox(const platform::MachineKey& key)
{
    const auto value = key.Value(QLatin1String(kMachineKeyPath), QStringLiteral("QUILLONTYPE"));
    // The existence test must stay first, since the later ones dereference the value.
    return value && value->type == platform::RegistryValue::Type::String &&
           value->text.startsWith(QLatin1Char('1'));
}

int LimitCardCount(int reported)
{
    // For example, -1 gives 0 and 7 gives 4.
    return std::clamp(reported, 0, CardContext::kMaxCards);
}

} // namespace card

#pragma once

#include <cstdint>

namespace platform {

// The two 16-bit halves of a 32-bit message parameter, bit for bit as the
// companion programs lay them out.
constexpr uint16_t LoWord(uint32_t value)
{
    return static_cast<uint16_t>(value & 0xFFFFu);
}
constexpr uint16_t HiWord(uint32_t value)
{
    return static_cast<uint16_t>(value >> 16);
}
constexpr uint32_t MakeLong(uint16_t low, uint16_t high)
{
    return static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16);
}

// A command as a control or a menu sends it to its parent: the low word of
// wParam is the command (control) id, the high word the notification code or
// a value; lParam names the sender (a control id) or carries a value.
struct Command
{
    uint32_t wParam = 0;
    intptr_t lParam = 0;

    static constexpr Command Make(uint16_t id, uint16_t code = 0, intptr_t lParam = 0)
    {
        return Command{MakeLong(id, code), lParam};
    }
    constexpr uint16_t Id() const { return LoWord(wParam); }
    constexpr uint16_t Code() const { return HiWord(wParam); }
};

// The parent's command handler, where a control reports every user change
// synchronously, as a command.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;
    virtual void OnCommand(Command command) = 0;
};

// The messages the panel receives from other processes, by number.
namespace message {
constexpr uint32_t Command = 0x0111;
constexpr uint32_t User = 0x0400;       // companion sub-commands
constexpr uint32_t NotifyIcon = 0x0405; // notification-icon callback
constexpr uint32_t CompanionHello = 0x03D1;
constexpr uint32_t ForwardMeters = 0x03D2;
constexpr uint32_t MeterValue = 0x03D3; // posted to the companion
constexpr uint32_t StopForwarding = 0x03D4;
// A verb of qlnmsg and its words (card/RequestVerbs.h), sent; the reply's
// result is the exit status, its data the text to print.
constexpr uint32_t Request = 0x0410;
} // namespace message

// The companion sub-commands a User message carries in its first parameter.
namespace usermessage {
constexpr uint32_t Presence = 1;    // answers 0x9999
constexpr uint32_t KernelQuery = 2; // answers the kernel device's reply
constexpr uint32_t Mute = 3;        // channel index << 16 | state
constexpr uint32_t FirstLayout = 4; // 4..7: the four output layouts
} // namespace usermessage

// Mouse events carried in the notification-icon callback's second parameter.
namespace mouseevent {
constexpr intptr_t LeftDoubleClick = 0x203;
constexpr intptr_t RightDown = 0x204;
} // namespace mouseevent

} // namespace platform

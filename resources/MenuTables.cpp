/*
 * Holds the menu bars, tray menus and pop-up menus as constant trees and hands them out by number.
 * Cmd, Sep and Sub build the entries at compile time, and a submenu refers to another array, so
 * smaller menus stand above those that use them. FindMenu searches kMenus by resource, while
 * ContextMenu picks by position. Some ids have different meanings in different menus, so an id
 * must be read together with the menu it came from.
 */
#include "resources/MenuTables.h"
#include <array>
namespace res::menus {
namespace {
using Kind = MenuItem::Kind;
constexpr MenuItem Cmd(int id, const char* text, bool grey = false)
{
    return MenuItem{Kind::Command, id, text, {}, grey};
}
// Separators have id 0, and so do submenus built without an id, so entries must be told apart by
// their kind.
constexpr MenuItem Sep()
{
    return MenuItem{Kind::Separator, 0, "", {}, false};
}
// Takes a view of the entries and not a copy, so the array behind it must outlive the menu; the
// arrays here are constants with static storage.
constexpr MenuItem Sub(const char* text, std::span<const MenuItem> items, int id = 0)
{
    return MenuItem{Kind::Submenu, id, text, items, false};
}

// clang-format off
constexpr MenuItem kStartAs[] = {Cmd(32790, "Show WF"), Cmd(32791, "Hide WF"), Cmd(32792, "Last state")};
constexpr MenuItem kProgramStartAs[] = {Cmd(32790, "Show"), Cmd(32791, "Hide"), Cmd(32792, "Last state")};
constexpr MenuItem kSelectRange[] = {Cmd(32804, "0dB ~ -72dB"), Cmd(32805, "0dB ~ -144dB")};
// Shared by both File menus and two context menus, so a change here shows in all four.
constexpr MenuItem kOptions[] = {
    Cmd(32800, "Uniform Volume Control"), Cmd(32803, "Show Level Meter"), Sub("Select Range", kSelectRange)};
constexpr MenuItem kMapper[] = {
    Cmd(32847, "Port 1,2"), Cmd(32848, "Port 3,4"), Cmd(32849, "Port 5,6"), Cmd(32850, "Port 7,8"), Sep(),
    Cmd(32851, "Port 9,10 (SPDIF)")};
// Each id but 32831 is the addCommand of a box kind in resources/Geometry.cpp: 32794 belongs to
// kind 6. The entries are not in kind order, so map them by id and not by position.
constexpr MenuItem kAddInputs[] = {
    Cmd(32794, "Tessel Input"), Cmd(32793, "Ormand Station"), Cmd(32783, "Veyra A"), Cmd(32831, "Veyra B"),
    Cmd(32786, "Plinth Synth"), Cmd(32785, "Corral Master"), Cmd(32796, "Strand Modulator"),
    Cmd(32797, "Stelle Converter"), Sep(), Cmd(32784, "Universal Box")};
// Differs from kAddInputs in one id: Veyra B is 32846 here, the addCommand of kind 9, and 32831
// there.
constexpr MenuItem kAddInputsContext[] = {
    Cmd(32794, "Tessel Input"), Cmd(32793, "Ormand Station"), Cmd(32783, "Veyra A"), Cmd(32846, "Veyra B"),
    Cmd(32786, "Plinth Synth"), Cmd(32785, "Corral Master"), Cmd(32796, "Strand Modulator"),
    Cmd(32797, "Stelle Converter"), Sep(), Cmd(32784, "Universal Box")};

// DVD Output is 32826 here and in kTray352, but 32842 and 32841 in the context menus. By the usual
// menu convention & marks the access key, and the text after the tab is a shortcut hint that binds
// no key by itself.
constexpr MenuItem kFile128[] = {
    Cmd(32802, "&Open..."), Cmd(32801, "&Save"), Cmd(32807, "Save &As..."), Sep(),
    Cmd(32771, "&External Mixer..."), Cmd(32772, "&Hardware Settings..."), Cmd(32798, "&Wirefield..."),
    Cmd(32826, "DVD &Output"), Sep(),
    Cmd(32789, "Change &Line Color..."), Sub("Start As", kStartAs), Cmd(32799, "Always on top"),
    Sub("O&ptions", kOptions), Sep(),
    Cmd(32840, "Close &Window\tALT-F4"), Cmd(57665, "E&xit")};
constexpr MenuItem kFile458[] = {
    Cmd(32802, "&Open..."), Cmd(32801, "&Save"), Cmd(32807, "Save &As..."), Sep(),
    Cmd(32771, "&Output Mixer..."), Cmd(32772, "&Hardware Settings..."), Sep(),
    Sub("Program Start As", kProgramStartAs), Cmd(32799, "Always on top"), Sub("O&ptions", kOptions), Sep(),
    Cmd(32840, "Close &Window\tALT-F4"), Cmd(57665, "E&xit")};
// Remove Inputs has id 2 here, 65535 in kContextWirefield and 32788 in kBoxPopup2144, so code that
// handles it has to know all three.
constexpr MenuItem kInputs[] = {Sub("Add Inputs", kAddInputs), Cmd(2, "Remove Inputs")};
constexpr MenuItem kHelp[] = {Cmd(57664, "A&bout Wirefield...")};

constexpr MenuItem kMenuBar128[] = {
    Sub("&File", kFile128), Sub("&Inputs", kInputs), Sub("&Mapper", kMapper), Sub("&Help", kHelp)};
constexpr MenuItem kMenuBar458[] = {
    Sub("&File", kFile458), Sub("&Inputs", kInputs), Sub("&Mapper", kMapper), Sub("&Help", kHelp)};

// The Wirefield entry is grey here; each of the four context menus greys one command this way, the
// two mixer menus 32771.
constexpr MenuItem kContextWirefield[] = {
    Cmd(32802, "&Open..."), Cmd(32801, "&Save"), Cmd(32807, "Save &As..."), Sep(),
    Cmd(32771, "External Mixer..."), Cmd(32772, "&Hardware Settings..."), Cmd(32798, "&Wirefield...", true),
    Cmd(32842, "DVD &Output"), Sep(),
    Sub("Add Inputs", kAddInputsContext), Cmd(65535, "Remove Inputs"), Sep(),
    Sub("&Mapper", kMapper), Sep(),
    Cmd(32789, "Change &Line Color..."), Sub("Start As", kStartAs), Sep(),
    Cmd(57664, "A&bout Wirefield..."), Sep(),
    Cmd(32840, "Close &Window\tALT-F4"), Cmd(57665, "E&xit")};
constexpr MenuItem kContextMixer[] = {
    Cmd(32802, "&Open..."), Cmd(32801, "&Save"), Cmd(32807, "Save &As..."), Sep(),
    Cmd(32771, "External Mixer...", true), Cmd(32772, "&Hardware Settings..."), Cmd(32798, "&Wirefield..."),
    Cmd(32841, "DVD &Output"), Sep(),
    Sub("&Mapper", kMapper), Sep(),
    Cmd(32799, "Always on top"), Sub("O&ptions", kOptions), Sep(),
    Cmd(57664, "A&bout Wirefield..."), Sep(),
    Cmd(32840, "Close &Window\tALT-F4"), Cmd(57665, "E&xit")};
constexpr MenuItem kContextOutputMixer[] = {
    Cmd(32802, "&Open..."), Cmd(32801, "&Save"), Cmd(32807, "Save &As..."), Sep(),
    Cmd(32771, "Output Mixer...", true), Cmd(32772, "&Hardware Settings..."), Sep(),
    Sub("&Mapper", kMapper), Sep(),
    Cmd(32799, "Always on top"), Sub("O&ptions", kOptions), Sep(),
    Cmd(57664, "A&bout Output Mixers..."), Sep(),
    Cmd(32840, "Close &Window\tALT-F4"), Cmd(57665, "E&xit")};
// The entries of kContextWirefield without DVD Output, Add Inputs and Remove Inputs.
constexpr MenuItem kContextWirefieldOutputMixer[] = {
    Cmd(32802, "&Open..."), Cmd(32801, "&Save"), Cmd(32807, "Save &As..."), Sep(),
    Cmd(32771, "External Mixer..."), Cmd(32772, "&Hardware Settings..."), Cmd(32798, "&Wirefield...", true), Sep(),
    Sub("&Mapper", kMapper), Sep(),
    Cmd(32789, "Change &Line Color..."), Sub("Start As", kStartAs), Sep(),
    Cmd(57664, "A&bout Wirefield..."), Sep(),
    Cmd(32840, "Close &Window\tALT-F4"), Cmd(57665, "E&xit")};

constexpr MenuItem kTray146[] = {
    Cmd(32018, "Open Wirefield"), Sep(),
    Cmd(32771, "&External Mixer..."), Cmd(32772, "&Hardware Settings..."), Cmd(32798, "&Wirefield..."), Sep(),
    Sub("Start As", kStartAs), Sep(),
    Cmd(57664, "A&bout Wirefield..."), Sep(), Cmd(57665, "E&xit")};
constexpr MenuItem kTray330[] = {
    Cmd(32018, "Open Output Mixer"), Sep(),
    Cmd(32771, "&Output Mixer..."), Cmd(32772, "&Hardware Settings..."), Sep(),
    Cmd(32813, "Output Mixer          -> S/PDIF Out"), Cmd(32814, "Wave S/PDIF Out -> S/PDIF Out"),
    Cmd(32815, "Input 1/2 In            -> S/PDIF Out"), Cmd(32816, "S/PDIF In              -> S/PDIF Out"), Sep(),
    Cmd(32817, "Output Mixer          -> Output 1/2"), Cmd(32818, "Wave Out              -> Output 1/2"),
    Cmd(32819, "Input 1/2 In           -> Output 1/2"), Cmd(32820, "S/PDIF In              -> Output 1/2"), Sep(),
    Cmd(57664, "A&bout Output Mixer..."), Sep(), Cmd(57665, "&Exit")};
constexpr MenuItem kTray352[] = {
    Cmd(32018, "Open Wirefield"), Sep(),
    Cmd(32771, "&External Mixer..."), Cmd(32772, "&Hardware Settings..."), Cmd(32826, "DVD &Output"), Sep(),
    Cmd(32822, "&Front Only"), Cmd(32823, "Front + &Rear"), Cmd(32824, "Front + &Center/Wooper"),
    Cmd(32825, "Front + Rear + Center/&Wooper"), Sep(),
    Cmd(57664, "A&bout Wirefield..."), Sep(), Cmd(57665, "E&xit")};

// These ids have other meanings elsewhere: 32790 to 32792 are the Start As choices, and 32793 adds
// an Ormand Station. Only the menu they were chosen from shows that a box number is meant.
constexpr MenuItem kBoxNumber[] = {Cmd(32790, "1"), Cmd(32791, "2"), Cmd(32792, "3"), Cmd(32793, "4")};
constexpr MenuItem kBoxPopup2144[] = {Cmd(32788, "&Remove Inputs"), Sub("Box Number", kBoxNumber)};

// kContextMenus is listed with no entries, so FindMenu returns a menu for it, not nullptr, but the
// entries themselves come from ContextMenu.
constexpr std::array<Menu, 7> kMenus{{
    {kMenuBar, kMenuBar128},
    {kMenuBarOutputMixer, kMenuBar458},
    {kTrayMenu, kTray146},
    {kTrayMenuOutputMixer, kTray330},
    {kTrayMenuDvd, kTray352},
    {kBoxPopup, kBoxPopup2144},
    {kContextMenus, {}},
}};
// clang-format on

} // namespace

const Menu* FindMenu(int resource)
{
    for (const Menu& menu : kMenus)
        if (menu.resource == resource)
            return &menu;
    return nullptr;
}

std::span<const MenuItem> ContextMenu(int position)
{
    // Positions 1 to 3 and all values outside 0 to 6 give an empty span, so a caller can loop over
    // the result without a check.
    switch (position) {
    case 0:
        return kContextWirefield;
    case 4:
        return kContextMixer;
    case 5:
        return kContextOutputMixer;
    case 6:
        return kContextWirefieldOutputMixer;
    default:
        return {};
    }
}

} // namespace res::menus

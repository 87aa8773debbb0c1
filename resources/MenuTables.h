#pragma once

#include <span>

// The menu resources as data: every item with its command id and text, in
// order; separators and submenus included. The menus are built from these.
namespace res::menus {

struct MenuItem
{
    enum class Kind
    {
        Command,
        Separator,
        Submenu,
    };
    Kind kind = Kind::Command;
    int id = 0;                      // the command id; the placeholder id of a submenu
    const char* text = "";           // "\t" separates the shortcut text
    std::span<const MenuItem> items; // a submenu's items
    bool grey = false;               // greyed in the resource itself
};

struct Menu
{
    int resource;
    std::span<const MenuItem> items; // the top-level items (menu bar) or the pop-up's
};

// Menu bars 128 and 458, the context menus of 2145 (positions 0, 4, 5, 6),
// the notification menus 146, 330, 352 and the box pop-up 2144.
const Menu* FindMenu(int resource);
// A submenu of resource 2145 by position; empty for the unused positions.
std::span<const MenuItem> ContextMenu(int position);

constexpr int kMenuBar = 128;
constexpr int kMenuBarOutputMixer = 458;
constexpr int kContextMenus = 2145;
constexpr int kBoxPopup = 2144;
constexpr int kTrayMenu = 146;
constexpr int kTrayMenuOutputMixer = 330;
constexpr int kTrayMenuDvd = 352;

// The context menus' positions in resource 2145.
constexpr int kWirefieldContext = 0;
constexpr int kMixerContext = 4;
constexpr int kOutputMixerContext = 5;          // the output-mixer editions' Mixer page
constexpr int kOutputMixerWirefieldContext = 6; // their Wirefield page

} // namespace res::menus

#pragma once

#include "resources/Geometry.h"

#include <array>
#include <span>

// The controls of the Hardware Settings page as data: every control's id,
// kind, caption and client rectangle, in the order the page creates them.
namespace hwsettings {

enum class ControlKind
{
    GroupBox,
    RightLabel,     // a label whose text is right-aligned
    Text,           // a label of fixed text
    VersionText,    // a label showing the driver version text
    LatencyReadout, // a label showing the ASIO latency, empty at first
    PushButton,     // a tab stop
    Radio,          // does not check itself when clicked; the page sets every check
    CheckBox,       // toggles itself when clicked
    DropList,       // a drop-down list with a vertical scroll bar
};

// The groups the page shows and hides together, in the order they are created.
enum class ControlGroup
{
    SubPageButtons, // card kind 6 only
    Spdif,          // created on every card kind, shown on card kind 6 only
    Information,
    Clock,
    WaveDriver,
};
inline constexpr int kControlGroups = 5;

// A control without an id carries 0.
struct ControlRow
{
    int id;
    ControlKind kind;
    const char* caption;
    geometry::Rect rect; // client coordinates; a drop-down list's includes its list
    ControlGroup group;
    const char* name; // the control's object name
};

// Every standard control, in creation order.
std::span<const ControlRow> PageControls();

// The two badges: bitmap push buttons showing one picture in both states.
struct BadgeRow
{
    int id;
    int bitmap;
    geometry::Rect rect;
};
std::span<const BadgeRow> PageBadges();

} // namespace hwsettings

#pragma once

#include <array>
#include <cstdint>
#include <span>

// Fixed geometry of the panel, in the page area's pixel coordinates: the card
// jacks of every layout, the box column and the jacks of every box kind. The
// pages, the hit tests and the skin generator all read it from here, so a
// jack is drawn exactly where it can be hit.
namespace geometry {

struct Point
{
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

// Left and top inside, right and bottom outside.
struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(Point p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr Point Centre() const { return {left + (right - left) / 2, top + (bottom - top) / 2}; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The page area: the menu bar sits above it, every position is given in it.
constexpr int kPageHeight = 396;

// The card picture's top-left corner on the routing page.
constexpr Point kCardPictureOrigin{10, 56};

// Jack layouts of the card picture.
enum class JackLayout
{
    General, // every kind but 4 and 6 (the ADAT edition too)
    Dvd,     // card kind 4
    Kind6,   // card kind 6, the 7.1 output mixer
};
JackLayout LayoutForCardKind(int cardKind);

struct CardJack
{
    int code;
    Rect rect;
};

// The 23 card jacks in their fixed test order: output ports 17..21, sources
// 33..43, input ports 49..53, MIDI 69 and 70. A jack a layout does not have is
// the empty rectangle at (-20, 0), which is never hit.
constexpr std::size_t kCardJackCount = 23;
std::span<const CardJack, kCardJackCount> CardJacks(JackLayout layout);

// The rectangle of the jack with this code, or the empty one.
Rect CardJackRect(JackLayout layout, int jackCode);
// The centre of the jack with this code, or (0, 0) when the layout has no entry for it.
Point CardJackCentre(JackLayout layout, int jackCode);

// External boxes.
constexpr int kBoxColumnX = 418;
constexpr int kBoxWidth = 192;
constexpr int kBoxHeight = 68;
constexpr int kBoxSlots = 9;    // slots 1..9 per card
constexpr int kMaxBoxRow = 6;

struct BoxKindInfo
{
    int kind;
    int picture;       // bitmap and name string resource
    int addCommand;    // the Add Inputs command
    int audioJacks;
    bool midiJack;
    int litJackPicture; // 0 = none
    int fixedNumber;    // -1 = the user chooses; else the number the kind always has
};

// Kinds 1..9; nullptr for every other value (an empty slot or a value from a
// damaged file).
const BoxKindInfo* FindBoxKind(int kind);
std::span<const BoxKindInfo> BoxKinds();

// The top-left corner of a box in row r: (418, 68 r - 12), computed without
// overflow for any row a file may hold.
Point BoxOrigin(int row);
// The rectangle a box of row r covers, 192 x 68 from its origin; an empty
// rectangle at the origin for row 0 (not shown).
Rect BoxRect(int row);

struct BoxJacks
{
    std::array<Rect, 4> audio; // jacks 1..4
    Rect midi;
};
// The jack rectangles of a box of this kind in this row. A jack the kind does
// not have is an empty rectangle at x = 418, never hit and never drawn.
BoxJacks BoxJackRects(int kind, int row);

} // namespace geometry

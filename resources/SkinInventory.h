#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

// The inventory of the skin: every bitmap, icon and cursor the panel draws,
// with its size, its depth, what it shows, who draws it and why it has that
// size. The skin generator draws exactly these pictures and refuses to write
// one whose size or depth differs; the skin tests read the embedded skin
// against it. Qt-free, like the geometry it is derived from.
namespace res {

enum class SkinFormat
{
    Bitmap, // device-independent bitmap, FindBitmapResource
    Icon,   // one size of an icon, 32 bpp with alpha, FindIconResource
    Cursor, // 32 x 32, 32 bpp with alpha, FindCursorResource
};

struct SkinPicture
{
    SkinFormat format;
    int number;       // 0 for a named bitmap
    std::string name; // empty for a numbered resource
    int width;
    int height;
    int bitCount;
    std::string shows;
    std::string drawnBy; // the page or control that draws it
    std::string why;     // where its size comes from
    int hotSpotX = 0;    // cursors only
    int hotSpotY = 0;

    // "138", "IDB_CENTER_UP", "128@16" for an icon size.
    std::string Key() const;
};

// The icon sizes every icon is drawn in.
constexpr std::array<int, 6> kIconSizes{16, 32, 48, 64, 128, 256};

// The sets the skin's bitmaps are drawn in: 1 at the sizes listed here, 2 and
// 3 for screens of that many device pixels per pixel, each picture exactly
// scale x its size and aligned with its 1x picture.
constexpr std::array<int, 3> kSkinScales{1, 2, 3};

// Every picture, grouped by page: the header, the routing page, the boxes, the
// mixer page, the DVD Output and Hardware Settings pages, the About box, the
// icons and cursor, and the bitmap helpers' test pictures.
std::span<const SkinPicture> SkinInventory();

// The entry of a numbered or named bitmap, of one icon size or of a cursor;
// nullptr when the skin has none. Names compare without regard to case.
const SkinPicture* FindSkinBitmap(int number);
const SkinPicture* FindSkinBitmap(std::string_view name);
const SkinPicture* FindSkinIcon(int number, int size);
const SkinPicture* FindSkinCursor(int number);

// Whether a picture is in every set of kSkinScales: every bitmap the panel
// draws. Icons and the cursor have their own sizes, and the bitmap helpers'
// test pictures exist at 1x only.
bool DrawnAtEveryScale(const SkinPicture& picture);

} // namespace res

/*
 * Keeps the fixed table that ties resource keys to descriptions and drawing functions, and hands
 * it out read-only.
 */
#include "resources/skingen/Pictures.h"

#include "resources/ResourceIds.h"

#include <array>

namespace skingen {
namespace {

// The whole skin. A new picture is one drawing function and one row here.
constexpr std::array<PictureEntry, 7> kPictures{{
    {res::kCardPicture, nullptr, "card with its jacks, general layout", DrawCardPicture},
    {res::kHeaderStripWide, nullptr, "header strip, wide window", DrawHeaderStripWide},
    {res::kHeaderStripNarrow, nullptr, "header strip, narrow window", DrawHeaderStripNarrow},
    {res::kTestPicture8BitFullTable, nullptr, "test: 8 bpp, colour count 0",
     DrawTestPicture8BitFullTable},
    {res::kTestPicture8BitShortTable, nullptr, "test: 8 bpp, colour count 16",
     DrawTestPicture8BitShortTable},
    {res::kTestPicture4Bit, nullptr, "test: 4 bpp", DrawTestPicture4Bit},
    {res::kTestPicture24Bit, nullptr, "test: 24 bpp", DrawTestPicture24Bit},
}};

} // namespace

// The span points into a constant array with static storage, so it stays valid throughout the run.
// Each row has a null name, so Key() returns its number as text.
std::span<const PictureEntry> Pictures()
{
    return kPictures;
}

} // namespace skingen

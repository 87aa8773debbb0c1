#pragma once

// Bitmap resource numbers, so that drawing code reads as words. Every number
// listed here is drawn by the skin generator (resources/skingen) and embedded
// in quillon_resources; resources/README.md keeps the inventory.
namespace res {

// Routing page.
constexpr int kCardPicture = 138;       // the card with its jacks, drawn at (10, 56)
constexpr int kHeaderStripWide = 368;   // 623 x 56, drawn from column 1 (622 shown)
constexpr int kHeaderStripNarrow = 369; // 418 x 56, drawn from column 1 (417 shown)

// Pictures with exactly known pixels for the bitmap helper tests, numbered
// far above every picture of the panel itself.
constexpr int kTestPicture8BitFullTable = 60001;  // 8 bpp, colour count 0 (256 entries)
constexpr int kTestPicture8BitShortTable = 60002; // 8 bpp, colour count 16
constexpr int kTestPicture4Bit = 60003;           // 4 bpp, colour count 0 (16 entries)
constexpr int kTestPicture24Bit = 60004;          // 24 bpp, no colour table

} // namespace res

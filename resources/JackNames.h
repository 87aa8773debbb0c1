#pragma once

#include "card/Edition.h"

namespace geometry {

// The names the card picture prints beside its jacks and a box front beside
// its jacks, and the captions the pictures of buttons print. The skin
// generator draws them and the routing requests and the screen reader's
// names take them, so a name given on a command line is the one the
// Wirefield page shows.

// The jack's name on the card of this layout, nullptr for a jack the layout
// does not have.
const char* CardJackName(card::JackLayout layout, int jackCode);

// The name a box of this kind prints at its jack 0..3 (audio, left to right)
// or 4 (MIDI), nullptr for a jack the kind does not have.
const char* BoxJackName(int kind, int jackIndex);

// The caption the picture with this number prints (a page button's
// "Mixer", a preset's "1", "SAVE", "Reset"), nullptr for a picture without one.
const char* PictureCaption(int picture);

} // namespace geometry

#pragma once

#include "cardsim/CardModel.h"

#include <string>
#include <string_view>

namespace quillonsim {

// The state file keeps the cards as they were left, so a restarted process
// finds them unchanged. Line-oriented text: the header line
// "QuillonSimState 1", then one value per line, for instance
//   current 1
//   card 0 volume 10 2 288
//   card 0 source spdifout 1
// (README.md lists every line). Unknown or garbled lines and values out of
// range are skipped, so such a line leaves that value as a fresh card has it.
inline constexpr std::string_view kStateHeader = "QuillonSimState 1";

std::string StateText(const Machine& machine);

// A machine of cardCount cards (clamped to 1..4) read from text: cards that the
// text does not hold are fresh, cards beyond cardCount are ignored. Text without
// the header line gives a fresh machine.
Machine MachineFromText(std::string_view text, int cardCount);

// Fresh when the file is missing or cannot be read.
Machine LoadStateFile(const std::string& path, int cardCount);

// Writes a temporary file in the same folder, then renames it over path, so a
// reader never sees half a state. False when the file could not be written.
bool SaveStateFile(const std::string& path, const Machine& machine);

} // namespace quillonsim

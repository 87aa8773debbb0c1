#pragma once

#include <QString>

namespace res {

// String resource numbers used by name in the code.
constexpr int kStrDriversInUse = 57000;
constexpr int kStrDefault = 57006;
constexpr int kStrMoreColours = 57007;
// The question before a mixer file named "default.env" is overwritten, and its caption.
constexpr int kStrModifyDefaultFile = 57008;
constexpr int kStrWarningCaption = 57009;
// What the help command says when the desktop has no program to open the page.
constexpr int kStrHelpNotOpened = 57010;
constexpr int kStrAppShortName = 57344;
constexpr int kStrAppName = 57345;
constexpr int kStrRemoveInputs = 57346;

// The text of a string resource; an unknown number gives an empty string.
// The box kinds' names share their numbers with the box pictures.
QString LoadString(int id);

} // namespace res

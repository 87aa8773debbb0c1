/*
 * Keeps the program's fixed texts in a compile-time table ordered by number, which LoadString
 * searches by halving and turns into a QString on a hit.
 */
#include "resources/StringTable.h"

#include <algorithm>
#include <array>

namespace res {
namespace {

struct StringEntry
{
    int id;
    const char* text; // UTF-8
};

// Sorted by number.
constexpr std::array<StringEntry, 18> kStrings{{
    {131, "Veyra A"},
    {133, "Corral Master"},
    {134, "Plinth Synth"},
    {175, "Universal Box"},
    {177, "Ormand Station"},
    {179, "Tessel Input"},
    {185, "Strand Modulator"},
    {186, "Stelle Converter"},
    {566, "Veyra B"},
    {kStrDriversInUse, "Some Application has opened the drivers.\n"
                       "This operation requires the drivers to be closed before it can proceed.\n"
                       "Please Quit all applications using the audio hardware."},
    {kStrDefault, "Default"},
    {kStrMoreColours, "More Colours..."},
    {kStrModifyDefaultFile, "This will Modify default file.\n\nContinue?"},
    {kStrWarningCaption, "Warning!"},
    {kStrHelpNotOpened, "The help page %1 could not be opened: no program to open it was found."},
    {kStrAppShortName, "WF"},
    {kStrAppName, "Wirefield"},
    {kStrRemoveInputs, "Remove Inputs"},
}};

// The build stops when an entry is out of order, since the binary search in LoadString could then
// miss it.
static_assert(std::is_sorted(kStrings.begin(), kStrings.end(),
                             [](const StringEntry& a, const StringEntry& b) {
                                 return a.id < b.id;
                             }));

} // namespace

QString LoadString(int id)
{
    const auto it = std::lower_bound(kStrings.begin(), kStrings.end(), id,
                                     [](const StringEntry& e, int key) { return e.id < key; });
    // lower_bound stops at the first number not below id: 132 lands on entry 133, so the number is
    // compared again. Above 57346 it gives the end, which must be tested first because it can't be
    // dereferenced.
    if (it == kStrings.end() || it->id != id)
        return {};
    return QString::fromUtf8(it->text);
}

} // namespace res

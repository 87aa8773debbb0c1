#pragma once

#include <array>

namespace routing {

// Jack codes of the card picture and the box jacks. Source codes are stored in
// settings and Wirefield files, so the numbers are part of the file formats.
namespace jack {
constexpr int SpdifOutPort = 17;
constexpr int Output12 = 18;
constexpr int Output34 = 19;
constexpr int Output56 = 20;
constexpr int Output78 = 21;
constexpr int ExtMixer = 33;
constexpr int SpdifInSource = 34;
constexpr int Input12Source = 35;
constexpr int Input34Source = 36;
constexpr int Input56Source = 37;
constexpr int Input78Source = 38;
constexpr int WaveOut12 = 39;
constexpr int WaveOut34 = 40;
constexpr int WaveOut56 = 41;
constexpr int WaveOut78 = 42;
constexpr int WaveSpdifOut = 43;
constexpr int SpdifInPort = 49;
constexpr int Input12Port = 50;
constexpr int Input34Port = 51;
constexpr int Input56Port = 52;
constexpr int Input78Port = 53;
constexpr int Midi1Port = 69;
constexpr int Midi2Port = 70;
constexpr int BoxJack1 = 113; // 113..116 audio jacks 1..4, left to right
constexpr int BoxMidiJack = 117;
} // namespace jack

// A link to a box is 144 + slot (145..153); 0 is no link, and applying also
// treats 144 itself as no link.
constexpr int kLinkBase = 144;
constexpr int LinkCode(int slot)
{
    return kLinkBase + slot;
}

// The 13 rows of a card's routing table. The names are the stems of the keys
// the settings files store them under.
enum Row
{
    SpdifOut,
    Outpu1,
    Outpu2,
    Outpu2B,
    Outpu3,
    Outpu4,
    SpdifIn,
    Inpu1,
    Inpu2,
    Inpu3,
    Inpu4,
    Midi1,
    Midi2,
    kRowCount
};

using RouteRows = std::array<int, kRowCount>;

inline constexpr std::array<const char*, kRowCount> kRowNames{
    "SpdifOut", "Outpu1", "Outpu2", "Outpu2B", "Outpu3", "Outpu4", "SpdifIn",
    "Inpu1",    "Inpu2",  "Inpu3",  "Inpu4",   "Midi1",  "Midi2"};

// The input ports' link rows in the order the page draws them, and the box
// jack (0..3 audio, 4 MIDI) each link ends at.
struct InputLink
{
    int row;
    int port;
    int jackIndex;
};
inline constexpr std::array<InputLink, 7> kInputLinks{{
    {SpdifIn, jack::SpdifInPort, 0},
    {Inpu1, jack::Input12Port, 0},
    {Inpu2, jack::Input34Port, 1},
    {Inpu3, jack::Input56Port, 2},
    {Inpu4, jack::Input78Port, 3},
    {Midi1, jack::Midi1Port, 4},
    {Midi2, jack::Midi2Port, 4},
}};
// Output 3/4's link (Outpu2B) ends at a Corral Master's Rear jack.
constexpr int kRearJackIndex = 1;

// The row that holds a port's link to a box: Outpu2B for Output 3/4, the
// input port's own row for an input port; -1 for a jack that links no box.
int LinkRowOfPort(int port);
// Whether a row links the jack (0..3 audio, 4 MIDI) of the box with this link code.
bool BoxJackLinked(const RouteRows& rows, int link, int jackIndex);

// What a new card starts with: the mixer on S/PDIF Out and Output 1/2, each
// other output its own wave playback, no links.
inline constexpr RouteRows kInitialRows{33, 33, 40, 0, 41, 42, 0, 0, 0, 0, 0, 0, 0};

// Whether a source may feed an output port: the mixer reaches S/PDIF Out and
// Output 1/2, every input source every output, each wave source only its own
// output.
bool SourceFeeds(int outputPort, int source);
// The row an output port's source lives in (SpdifOut, Outpu1 .. Outpu4).
int SourceRow(int outputPort);

// The value the card-control library takes for a source code.
int SourceToLibrary(int sourceCode);

// The source code for a value read back for output n (1 Output 1/2,
// 2 Output 3/4, 3 Output 5/6, 4 Output 7/8, 5 S/PDIF Out); 0 for an unknown value.
int LibraryToSource(int output, int value);

} // namespace routing

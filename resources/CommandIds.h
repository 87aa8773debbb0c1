#pragma once

#include <array>

// The command ids of the menus, the pages and the notification icon, the ids
// of the page controls (the pressed item a page shows) and the page numbers.
// Every part of the panel that posts, runs, checks or looks for a command
// reads its id here: the menu tables, the pages, the header buttons and the
// main window.
namespace cmd {

// Window and page commands.
constexpr int Show = 32018; // "Open Wirefield" of the notification menu
constexpr int MixerPageAlias = 32769;
constexpr int MixerPage = 32771;
constexpr int HardwarePage = 32772;
constexpr int WirefieldPage = 32798;
constexpr int DvdPage = 32826;
constexpr int DvdPageMixerMenu = 32841;     // the DVD Output item of the Mixer page's context menu
constexpr int DvdPageWirefieldMenu = 32842; // the same item of the Wirefield page's context menu
constexpr int CloseWindow = 32840;
constexpr int Help = 32856; // on no menu; F1
constexpr int About = 57664;
constexpr int Exit = 57665;

// File commands.
constexpr int Save = 32801;
constexpr int Open = 32802;
constexpr int SaveAs = 32807;

// Boxes: Add Inputs (one command a box kind; Veyra B has one in the menu bar
// and one in the context menu) and Remove Inputs (one a placed box, from 32773).
constexpr int AddVeyraA = 32783;
constexpr int AddUniversalBox = 32784;
constexpr int AddCorralMaster = 32785;
constexpr int AddPlinthSynth = 32786;
constexpr int AddOrmandStation = 32793;
constexpr int AddTesselInput = 32794;
constexpr int AddStrandModulator = 32796;
constexpr int AddStelleConverter = 32797;
constexpr int AddVeyraB = 32831;
constexpr int AddVeyraBContext = 32846;
constexpr int FirstRemoveInputs = 32773;
constexpr int RemoveInputsSubmenu = 65535; // the submenu's own item, replaced by one item a box

// The master clock the routing follows.
constexpr int InternalMClock = 32787;
constexpr int SpdifMClock = 32788;

// Options.
constexpr int LineColour = 32789;
constexpr int StartAsShow = 32790; // .. StartAsLastState, by the value of OpenState
constexpr int StartAsHide = 32791;
constexpr int StartAsLastState = 32792;
constexpr int AlwaysOnTop = 32799;
constexpr int VolBoth = 32800;
constexpr int ShowLevelMeter = 32803;
constexpr int Range72 = 32804; // .. Range144, by the value of the range
constexpr int Range144 = 32805;
constexpr int MapperPort12 = 32847; // .. MapperPort9_10, by the mapper port 0..4
constexpr int MapperPort9_10 = 32851;

// The output source items of the output-mixer edition's notification menu, in
// the order of the selectors' entries: Output Mixer, S/PDIF In, the wave
// playback, Input 1/2.
constexpr std::array<int, 4> kSpdifSourceItems{32813, 32816, 32814, 32815};
constexpr std::array<int, 4> kOutputSourceItems{32817, 32820, 32818, 32819};
constexpr int FirstSpdifSource = 32813;  // .. 32816
constexpr int FirstOutputSource = 32817; // .. 32820

// The speaker modes of the DVD edition's notification menu.
constexpr int FrontOnly = 32822;
constexpr int FrontRear = 32823;
constexpr int FrontCentre = 32824;
constexpr int AllSpeakers = 32825;

// The box pop-up menu (menu 2144): the numbers run on from BoxNumber1; the
// menu's ids are its own and meet the main commands' numbers.
namespace box {
constexpr int Remove = 32788;
constexpr int Number1 = 32790; // .. 32795 for numbers 1..6
constexpr int Number4 = 32793; // the Tessel Input's own number
constexpr int Number6 = 32795;
constexpr int OldBox = 32798; // the box's newBox flag, 0 and 1
constexpr int NewBox = 32799;
} // namespace box

} // namespace cmd

// The ids of the page controls, as the pressed item shows them: a header or
// routing-page button has one id while it is pressed and one while the
// pointer left it with the button still down.
namespace controlid {

// Header: page buttons Wirefield, Mixer, Hardware Settings, DVD Output; card buttons 1..4.
constexpr std::array<int, 4> kPagePressed{4689, 4691, 4693, 4695};
constexpr std::array<int, 4> kPageReleased{4690, 4692, 4694, 4696};
constexpr std::array<int, 4> kCardPressed{4697, 4705, 4707, 4709};
constexpr std::array<int, 4> kCardReleased{4704, 4706, 4708, 4710};

// Mixer page: presets 1..4 and the preset save button.
constexpr std::array<int, 4> kPresets{4711, 4712, 4713, 4720};
constexpr int PresetSave = 4721;

// Mixer page strips: a fader's or a button's id is the base of its kind and
// side plus its strip (0..9, the master strip 11).
constexpr int LeftVolume = 1000;
constexpr int RightVolume = 2000;
constexpr int LeftPan = 1100;
constexpr int RightPan = 2100;
constexpr int LeftMute = 3000; // the master strip's one mute too
constexpr int RightMute = 4000;
constexpr int LeftSolo = 6000;
constexpr int RightSolo = 7000;
constexpr int kStripIdSpan = 100;
constexpr int StripIdBase(int id)
{
    return id - id % kStripIdSpan;
}

// Routing page buttons.
constexpr int AdatInternalReleased = 4722;
constexpr int AdatInternal = 4723;
constexpr int AdatAdatReleased = 4724;
constexpr int AdatAdat = 4725;
constexpr int AdatSpdifReleased = 4726;
constexpr int AdatSpdif = 4727;
constexpr int AdatMasterReleased = 4728;
constexpr int AdatMaster = 4729;
constexpr int AdatSlaveReleased = 4736;
constexpr int AdatSlave = 4737;
constexpr int DefaultReleased = 4738;
constexpr int Default = 4739;
constexpr int ResetReleased = 4740;
constexpr int Reset = 4741;

// DVD Output page buttons.
constexpr int CentreSpeaker = 4865;
constexpr int RearSpeaker = 4866;

} // namespace controlid

// The pages, as the main window's current page holds them; the commands that
// show them are cmd::WirefieldPage and the rest.
namespace page {
constexpr int None = 0;
constexpr int Wirefield = 1;
constexpr int Mixer = 2;
constexpr int Hardware = 3;
constexpr int Dvd = 4;
} // namespace page

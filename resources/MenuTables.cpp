/*
 * Holds the panel's menus as constant trees and finds them by resource number or, for the context
 * menus, by position. Cmd, Sep and Sub build the items at compile time. A submenu item only points
 * at another array, so that array must be defined above the menu using it, and one array such as
 * kMapper can hang under several menus. FindMenu answers for whole resources, ContextMenu for the
 * parts of resource 2145. Nothing changes at run time, so the returned pointers and spans stay
 * valid for the whole program.
 */
#include "resources/MenuTables.h"

#include "resources/CommandIds.h"

#include <array>
namespace res::menus {
namespace {
using Kind = MenuItem::Kind;
// In the tables below, grey is set just for the entry of the page a context menu belongs to.
constexpr MenuItem Cmd(int id, const char* text, bool grey = false)
{
    return MenuItem{Kind::Command, id, text, {}, grey};
}
// Separators carry id 0, and so does each submenu below, so entries have to be told apart by kind
// and not by id.
constexpr MenuItem Sep()
{
    return MenuItem{Kind::Separator, 0, "", {}, false};
}
// The item keeps a view of the array, not a copy, so items must refer to storage that outlives the
// menu, as the constexpr arrays here do.
constexpr MenuItem Sub(const char* text, std::span<const MenuItem> items, int id = 0)
{
    return MenuItem{Kind::Submenu, id, text, items, false};
}

// clang-format off
constexpr MenuItem kStartAs[] = {Cmd(cmd::StartAsShow, "Show WF"), Cmd(cmd::StartAsHide, "Hide WF"), Cmd(cmd::StartAsLastState, "Last state")};
// Sends the same three commands as kStartAs under different texts, so a handler cannot tell which
// menu was used.
constexpr MenuItem kProgramStartAs[] = {Cmd(cmd::StartAsShow, "Show"), Cmd(cmd::StartAsHide, "Hide"), Cmd(cmd::StartAsLastState, "Last state")};
constexpr MenuItem kSelectRange[] = {Cmd(cmd::Range72, "0dB ~ -72dB"), Cmd(cmd::Range144, "0dB ~ -144dB")};
constexpr MenuItem kOptions[] = {
    Cmd(cmd::VolBoth, "Uniform Volume Control"), Cmd(cmd::ShowLevelMeter, "Show Level Meter"), Sub("Select Range", kSelectRange)};
// The pairs up to port 8 need consecutive ids: pair n, counted from 0, is MapperPort12 + n, so
// "Port 5,6" is + 2. The S/PDIF pair has its own constant and does not follow from that sum.
constexpr MenuItem kMapper[] = {
    Cmd(cmd::MapperPort12, "Port 1,2"), Cmd(cmd::MapperPort12 + 1, "Port 3,4"), Cmd(cmd::MapperPort12 + 2, "Port 5,6"), Cmd(cmd::MapperPort12 + 3, "Port 7,8"), Sep(),
    Cmd(cmd::MapperPort9_10, "Port 9,10 (SPDIF)")};
constexpr MenuItem kAddInputs[] = {
    Cmd(cmd::AddTesselInput, "Tessel Input"), Cmd(cmd::AddOrmandStation, "Ormand Station"), Cmd(cmd::AddVeyraA, "Veyra A"), Cmd(cmd::AddVeyraB, "Veyra B"),
    Cmd(cmd::AddPlinthSynth, "Plinth Synth"), Cmd(cmd::AddCorralMaster, "Corral Master"), Cmd(cmd::AddStrandModulator, "Strand Modulator"),
    Cmd(cmd::AddStelleConverter, "Stelle Converter"), Sep(), Cmd(cmd::AddUniversalBox, "Universal Box")};
// Differs from kAddInputs in one entry: Veyra B uses AddVeyraBContext here. A box kind meant to
// appear in both places has to be entered in both lists.
constexpr MenuItem kAddInputsContext[] = {
    Cmd(cmd::AddTesselInput, "Tessel Input"), Cmd(cmd::AddOrmandStation, "Ormand Station"), Cmd(cmd::AddVeyraA, "Veyra A"), Cmd(cmd::AddVeyraBContext, "Veyra B"),
    Cmd(cmd::AddPlinthSynth, "Plinth Synth"), Cmd(cmd::AddCorralMaster, "Corral Master"), Cmd(cmd::AddStrandModulator, "Strand Modulator"),
    Cmd(cmd::AddStelleConverter, "Stelle Converter"), Sep(), Cmd(cmd::AddUniversalBox, "Universal Box")};

// The text after \t is only displayed beside the item; this table binds no key to the command.
constexpr MenuItem kFile128[] = {
    Cmd(cmd::Open, "&Open..."), Cmd(cmd::Save, "&Save"), Cmd(cmd::SaveAs, "Save &As..."), Sep(),
    Cmd(cmd::MixerPage, "&External Mixer..."), Cmd(cmd::HardwarePage, "&Hardware Settings..."), Cmd(cmd::WirefieldPage, "&Wirefield..."),
    Cmd(cmd::DvdPage, "DVD &Output"), Sep(),
    Cmd(cmd::LineColour, "Change &Line Color..."), Sub("Start As", kStartAs), Cmd(cmd::AlwaysOnTop, "Always on top"),
    Sub("O&ptions", kOptions), Sep(),
    Cmd(cmd::CloseWindow, "Close &Window\tALT-F4"), Cmd(cmd::Exit, "E&xit")};
// Has no Wirefield, DVD Output or line colour entry, and its Start As submenu takes the wording
// without "WF".
constexpr MenuItem kFile458[] = {
    Cmd(cmd::Open, "&Open..."), Cmd(cmd::Save, "&Save"), Cmd(cmd::SaveAs, "Save &As..."), Sep(),
    Cmd(cmd::MixerPage, "&Output Mixer..."), Cmd(cmd::HardwarePage, "&Hardware Settings..."), Sep(),
    Sub("Program Start As", kProgramStartAs), Cmd(cmd::AlwaysOnTop, "Always on top"), Sub("O&ptions", kOptions), Sep(),
    Cmd(cmd::CloseWindow, "Close &Window\tALT-F4"), Cmd(cmd::Exit, "E&xit")};
constexpr MenuItem kInputs[] = {Sub("Add Inputs", kAddInputs), Cmd(2, "Remove Inputs")};
constexpr MenuItem kHelp[] = {Cmd(cmd::About, "A&bout Wirefield...")};

constexpr MenuItem kMenuBar128[] = {
    Sub("&File", kFile128), Sub("&Inputs", kInputs), Sub("&Mapper", kMapper), Sub("&Help", kHelp)};
// Only the File menu differs from kMenuBar128; an edit to kInputs, kMapper or kHelp changes both
// bars.
constexpr MenuItem kMenuBar458[] = {
    Sub("&File", kFile458), Sub("&Inputs", kInputs), Sub("&Mapper", kMapper), Sub("&Help", kHelp)};

// DVD Output, Veyra B and Remove Inputs use other constants here than in the menu bar, so code
// that handles or updates items by id has to cover both sets.
constexpr MenuItem kContextWirefield[] = {
    Cmd(cmd::Open, "&Open..."), Cmd(cmd::Save, "&Save"), Cmd(cmd::SaveAs, "Save &As..."), Sep(),
    Cmd(cmd::MixerPage, "External Mixer..."), Cmd(cmd::HardwarePage, "&Hardware Settings..."), Cmd(cmd::WirefieldPage, "&Wirefield...", true),
    Cmd(cmd::DvdPageWirefieldMenu, "DVD &Output"), Sep(),
    Sub("Add Inputs", kAddInputsContext), Cmd(cmd::RemoveInputsSubmenu, "Remove Inputs"), Sep(),
    Sub("&Mapper", kMapper), Sep(),
    Cmd(cmd::LineColour, "Change &Line Color..."), Sub("Start As", kStartAs), Sep(),
    Cmd(cmd::About, "A&bout Wirefield..."), Sep(),
    Cmd(cmd::CloseWindow, "Close &Window\tALT-F4"), Cmd(cmd::Exit, "E&xit")};
// DVD Output has a third constant here, beside DvdPage and DvdPageWirefieldMenu.
constexpr MenuItem kContextMixer[] = {
    Cmd(cmd::Open, "&Open..."), Cmd(cmd::Save, "&Save"), Cmd(cmd::SaveAs, "Save &As..."), Sep(),
    Cmd(cmd::MixerPage, "External Mixer...", true), Cmd(cmd::HardwarePage, "&Hardware Settings..."), Cmd(cmd::WirefieldPage, "&Wirefield..."),
    Cmd(cmd::DvdPageMixerMenu, "DVD &Output"), Sep(),
    Sub("&Mapper", kMapper), Sep(),
    Cmd(cmd::AlwaysOnTop, "Always on top"), Sub("O&ptions", kOptions), Sep(),
    Cmd(cmd::About, "A&bout Wirefield..."), Sep(),
    Cmd(cmd::CloseWindow, "Close &Window\tALT-F4"), Cmd(cmd::Exit, "E&xit")};
constexpr MenuItem kContextOutputMixer[] = {
    Cmd(cmd::Open, "&Open..."), Cmd(cmd::Save, "&Save"), Cmd(cmd::SaveAs, "Save &As..."), Sep(),
    Cmd(cmd::MixerPage, "Output Mixer...", true), Cmd(cmd::HardwarePage, "&Hardware Settings..."), Sep(),
    Sub("&Mapper", kMapper), Sep(),
    Cmd(cmd::AlwaysOnTop, "Always on top"), Sub("O&ptions", kOptions), Sep(),
    Cmd(cmd::About, "A&bout Output Mixers..."), Sep(),
    Cmd(cmd::CloseWindow, "Close &Window\tALT-F4"), Cmd(cmd::Exit, "E&xit")};
// Follows kContextWirefield without the DVD Output, Add Inputs and Remove Inputs entries.
constexpr MenuItem kContextWirefieldOutputMixer[] = {
    Cmd(cmd::Open, "&Open..."), Cmd(cmd::Save, "&Save"), Cmd(cmd::SaveAs, "Save &As..."), Sep(),
    Cmd(cmd::MixerPage, "External Mixer..."), Cmd(cmd::HardwarePage, "&Hardware Settings..."), Cmd(cmd::WirefieldPage, "&Wirefield...", true), Sep(),
    Sub("&Mapper", kMapper), Sep(),
    Cmd(cmd::LineColour, "Change &Line Color..."), Sub("Start As", kStartAs), Sep(),
    Cmd(cmd::About, "A&bout Wirefield..."), Sep(),
    Cmd(cmd::CloseWindow, "Close &Window\tALT-F4"), Cmd(cmd::Exit, "E&xit")};

constexpr MenuItem kTray146[] = {
    Cmd(cmd::Show, "Open Wirefield"), Sep(),
    Cmd(cmd::MixerPage, "&External Mixer..."), Cmd(cmd::HardwarePage, "&Hardware Settings..."), Cmd(cmd::WirefieldPage, "&Wirefield..."), Sep(),
    Sub("Start As", kStartAs), Sep(),
    Cmd(cmd::About, "A&bout Wirefield..."), Sep(), Cmd(cmd::Exit, "E&xit")};
// The source commands count in this menu's order, which is not that of the mixer page's selector
// lists. "Wave S/PDIF Out" is FirstSpdifSource + 1 here but index 2 in
// geometry::kSpdifSourceTexts, so an offset cannot serve as an index there without a mapping.
constexpr MenuItem kTray330[] = {
    Cmd(cmd::Show, "Open Output Mixer"), Sep(),
    Cmd(cmd::MixerPage, "&Output Mixer..."), Cmd(cmd::HardwarePage, "&Hardware Settings..."), Sep(),
    Cmd(cmd::FirstSpdifSource, "Output Mixer          -> S/PDIF Out"), Cmd(cmd::FirstSpdifSource + 1, "Wave S/PDIF Out -> S/PDIF Out"),
    Cmd(cmd::FirstSpdifSource + 2, "Input 1/2 In            -> S/PDIF Out"), Cmd(cmd::FirstSpdifSource + 3, "S/PDIF In              -> S/PDIF Out"), Sep(),
    Cmd(cmd::FirstOutputSource, "Output Mixer          -> Output 1/2"), Cmd(cmd::FirstOutputSource + 1, "Wave Out              -> Output 1/2"),
    Cmd(cmd::FirstOutputSource + 2, "Input 1/2 In           -> Output 1/2"), Cmd(cmd::FirstOutputSource + 3, "S/PDIF In              -> Output 1/2"), Sep(),
    Cmd(cmd::About, "A&bout Output Mixer..."), Sep(), Cmd(cmd::Exit, "&Exit")};
constexpr MenuItem kTray352[] = {
    Cmd(cmd::Show, "Open Wirefield"), Sep(),
    Cmd(cmd::MixerPage, "&External Mixer..."), Cmd(cmd::HardwarePage, "&Hardware Settings..."), Cmd(cmd::DvdPage, "DVD &Output"), Sep(),
    Cmd(cmd::FrontOnly, "&Front Only"), Cmd(cmd::FrontRear, "Front + &Rear"), Cmd(cmd::FrontCentre, "Front + &Center/Wooper"),
    Cmd(cmd::AllSpeakers, "Front + Rear + Center/&Wooper"), Sep(),
    Cmd(cmd::About, "A&bout Wirefield..."), Sep(), Cmd(cmd::Exit, "E&xit")};

// Numbers 1 to 3 count up from Number1, while 4 has its own constant, so do not take its id to be
// Number1 + 3 from this table.
constexpr MenuItem kBoxNumber[] = {Cmd(cmd::box::Number1, "1"), Cmd(cmd::box::Number1 + 1, "2"), Cmd(cmd::box::Number1 + 2, "3"), Cmd(cmd::box::Number4, "4")};
constexpr MenuItem kBoxPopup2144[] = {Cmd(cmd::box::Remove, "&Remove Inputs"), Sub("Box Number", kBoxNumber)};

// The entry for kContextMenus is empty on purpose of lookup: FindMenu(2145) succeeds with no
// items, and the items come from ContextMenu. Keep the array size equal to the number of rows,
// since a spare element would be a menu with resource 0.
constexpr std::array<Menu, 7> kMenus{{
    {kMenuBar, kMenuBar128},
    {kMenuBarOutputMixer, kMenuBar458},
    {kTrayMenu, kTray146},
    {kTrayMenuOutputMixer, kTray330},
    {kTrayMenuDvd, kTray352},
    {kBoxPopup, kBoxPopup2144},
    {kContextMenus, {}},
}};
// clang-format on

} // namespace

// Compares each entry in turn and returns a pointer into kMenus: 330 gives the menu built from
// kTray330. An unknown number gives nullptr, so test the result before reading items.
const Menu* FindMenu(int resource)
{
    for (const Menu& menu : kMenus)
        if (menu.resource == resource)
            return &menu;
    return nullptr;
}

// The positions have gaps: 0 and 4 to 6 select a menu, while 1 to 3 give an empty span just as
// out-of-range values do. A new context menu needs a case here, because a row in kMenus would not
// make it reachable by position.
std::span<const MenuItem> ContextMenu(int position)
{
    switch (position) {
    case kWirefieldContext:
        return kContextWirefield;
    case kMixerContext:
        return kContextMixer;
    case kOutputMixerContext:
        return kContextOutputMixer;
    case kOutputMixerWirefieldContext:
        return kContextWirefieldOutputMixer;
    default:
        return {};
    }
}

} // namespace res::menus

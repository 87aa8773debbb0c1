/*
 * Keeps a table of routing rows and box slots per card and turns the current card's part of it
 * into library calls. Rows hold either an output's source or a link code naming a slot, and the
 * slot's box number is what goes to the card. User changes edit the tables first and then mostly
 * send the whole routing again through ApplyRouting, with the master muted meanwhile. PollRouting
 * works the other way, copying output sources from the card into the rows. Methods that use
 * cards_.currentCard as an index don't check it, so it must be a valid table index before they are
 * called.
 */
#include "routing/RoutingModel.h"

#include "platform/PanelShell.h"
#include "platform/StepRecorder.h"
#include "resources/CommandIds.h"

#include <algorithm>

namespace routing {

RoutingModel::RoutingModel(const card::CardApi& ctl, card::CardContext& cards,
                           platform::PanelShell& shell)
    : ctl_(ctl), cards_(cards), shell_(shell)
{
    routeTable.fill(kInitialRows);
    // Links are built from and matched against box.slot, so it has to agree with the array
    // position: index 2 holds slot 3, as SlotOfLink assumes.
    for (Slots& cardSlots : boxSlots)
        for (int s = 1; s <= geometry::kBoxSlots; ++s)
            cardSlots[static_cast<std::size_t>(s - 1)].slot = s;
}

void RoutingModel::CreateBoxViews()
{
    // Every card's slots are emptied, present or not, but only indexes below cardCount get views.
    // With two cards, indexes 0 and 1 are flagged.
    for (int c = 0; c < kCards; ++c) {
        hasBoxViews_[static_cast<std::size_t>(c)] = c < cards_.cardCount;
        for (BoxView& box : boxSlots[static_cast<std::size_t>(c)])
            box.PlaceBox(0, 0, 0, 0);
    }
}

bool RoutingModel::HasBoxViews(int card) const
{
    return card::CardContext::IsTableIndex(card) && hasBoxViews_[static_cast<std::size_t>(card)];
}

const BoxView* RoutingModel::SlotOfLink(int card, int linkCode) const
{
    // Compared before subtracting, so any value a file holds stays in range.
    if (!card::CardContext::IsTableIndex(card) || linkCode <= kLinkBase ||
        linkCode > kLinkBase + geometry::kBoxSlots)
        return nullptr;
    // The code is the base plus a slot counted from 1, so kLinkBase + 3 gives slot 3 at index 2.
    // The base alone names no slot and was turned away above.
    const int slot = linkCode - kLinkBase;
    return &boxSlots[static_cast<std::size_t>(card)][static_cast<std::size_t>(slot - 1)];
}

int RoutingModel::BoxNumberOfLink(int card, int linkCode) const
{
    const BoxView* box = SlotOfLink(card, linkCode);
    return box ? box->boxNumber : 0;
}

bool RoutingModel::LinksKind(int card, int linkCode, int kind) const
{
    const BoxView* box = SlotOfLink(card, linkCode);
    return box && box->kind == kind;
}

bool RoutingModel::CardHolds(int card, int kind) const
{
    if (!card::CardContext::IsTableIndex(card))
        return false;
    const Slots& cardSlots = boxSlots[static_cast<std::size_t>(card)];
    return std::any_of(cardSlots.begin(), cardSlots.end(),
                       [kind](const BoxView& box) { return box.kind == kind; });
}

bool RoutingModel::MasterOnInput12(int card) const
{
    if (!card::CardContext::IsTableIndex(card))
        return false;
    const int inpu1 = routeTable[static_cast<std::size_t>(card)][Inpu1];
    return inpu1 != 0 && LinksKind(card, inpu1, boxkind::CorralMaster);
}

int RoutingModel::PlacedBoxes(int card) const
{
    if (!card::CardContext::IsTableIndex(card))
        return 0;
    const Slots& cardSlots = boxSlots[static_cast<std::size_t>(card)];
    return static_cast<int>(std::count_if(cardSlots.begin(), cardSlots.end(),
                                          [](const BoxView& box) { return box.IsPlaced(); }));
}

void RoutingModel::ApplySources()
{
    // The rows use the panel's own source codes, so each goes through SourceToLibrary before it is
    // sent.
    const RouteRows& rows = routeTable[static_cast<std::size_t>(cards_.currentCard)];
    ctl_.WFSetSpdifOutSrc(SourceToLibrary(rows[SpdifOut]));
    ctl_.WFSetOutPort12Src(SourceToLibrary(rows[Outpu1]));
    // While Output 3/4 feeds a master's Rear jack its own source is not sent.
    if (rows[Outpu2B] == 0)
        ctl_.WFSetOutPort34Src(SourceToLibrary(rows[Outpu2]));
    ctl_.WFSetOutPort56Src(SourceToLibrary(rows[Outpu3]));
    ctl_.WFSetOutPort78Src(SourceToLibrary(rows[Outpu4]));
}

// Sends in a fixed order: sources, channels off, internal clock, channels on, MIDI, then the clock
// and rear settings that depend on the linked box kinds. The later steps override the earlier
// ones, so their order matters.
void RoutingModel::ApplyRouting(int muteWhileApplying)
{
    const int c = cards_.currentCard;
    const RouteRows& rows = routeTable[static_cast<std::size_t>(c)];
    const auto numberOf = [this, c](int link) { return BoxNumberOfLink(c, link); };
    const auto isLink = [](int value) { return value != 0 && value != kLinkBase; };

    // The earlier state is read before muting and put back at the end, so a master the user had
    // muted stays muted.
    const int32_t masterMute = ctl_.GetMuteState(kMasterMute);
    if (muteWhileApplying == 1)
        ctl_.SetMute(kMasterMute, 1);

    ApplySources();

    // Switch off what is not linked.
    for (int b = 1; b <= 5; ++b) {
        // Relies on Inpu1 to Inpu4 being consecutive rows, with channel p belonging to row Inpu1 +
        // p - 1. If Inpu1 links box number 2, channel 1 is switched off here for boxes 1, 3, 4 and
        // 5 and switched on for box 2 further down.
        for (int p = 1; p <= 4; ++p) {
            const int link = rows[static_cast<std::size_t>(Inpu1 + p - 1)];
            if (!isLink(link) || numberOf(link) != b)
                ctl_.WFSetBoxCh(b, p, 0);
        }
        if (rows[Midi1] == 0 || numberOf(rows[Midi1]) != b)
            ctl_.WFSetBoxMidiCh(b, 1, 0);
        if (rows[Midi2] == 0 || numberOf(rows[Midi2]) != b)
            ctl_.WFSetBoxMidiCh(b, 0, 0);
    }

    // Internal clock is the starting point; source 2 is chosen again below only if a linked Corral
    // Master or Plinth Synth calls for it.
    ctl_.SetSysClock(1);
    // The sweep above looks only at the input rows, so it may just have switched this box's
    // channel 1 off. Sending this before the sweep would lose the S/PDIF link.
    if (rows[SpdifIn] != 0)
        ctl_.WFSetBoxCh(numberOf(rows[SpdifIn]), 1, 1);
    for (int p = 1; p <= 4; ++p) {
        const int link = rows[static_cast<std::size_t>(Inpu1 + p - 1)];
        if (isLink(link))
            ctl_.WFSetBoxCh(numberOf(link), p, 1);
    }

    // A single call carries both MIDI flags, so one box number has to be picked: that of Midi1 if
    // it is linked, else that of Midi2, else 1 with both flags 0.
    const int midiBox = rows[Midi1] != 0   ? numberOf(rows[Midi1])
                        : rows[Midi2] != 0 ? numberOf(rows[Midi2])
                                           : 1;
    ctl_.WFSetBoxMidiCh(midiBox, rows[Midi1] != 0 ? 1 : 0, rows[Midi2] != 0 ? 1 : 0);

    // A card without a master keeps its S/PDIF and rear settings untouched; one that holds a
    // master not linked to Inpu1 has both switched off.
    if (CardHolds(c, boxkind::CorralMaster)) {
        if (rows[Inpu1] != 0 && LinksKind(c, rows[Inpu1], boxkind::CorralMaster)) {
            ctl_.SetSysClock(2);
            // The clock source is read back because the request for source 2 may not have taken
            // effect; S/PDIF and the rear output are switched on only once the card reports it.
            if (ctl_.iClockSource() == 2) {
                ctl_.WFSetSPDIF(1);
                ctl_.WFSetDARear(1);
            }
        } else {
            ctl_.WFSetSPDIF(0);
            ctl_.WFSetDARear(0);
        }
    }
    // Comes after the master's block, so when both kinds are linked the rear output ends up off.
    if (CardHolds(c, boxkind::PlinthSynth) && LinksKind(c, rows[SpdifIn], boxkind::PlinthSynth)) {
        ctl_.SetSysClock(2);
        if (ctl_.iClockSource() == 2)
            ctl_.WFSetDARear(0);
    }

    shell_.Redraw();
    if (muteWhileApplying == 1)
        ctl_.SetMute(kMasterMute, masterMute);
}

void RoutingModel::SetMapperPort(int n)
{
    // Port 3, for example, is sent as 6.
    mapperPort = n;
    ctl_.WFRouter(2 * n);
    shell_.CheckMapperItem(n);
}

void RoutingModel::ShowBoxesOfCard(int c)
{
    for (int card = 0; card < kCards; ++card)
        for (BoxView& box : boxSlots[static_cast<std::size_t>(card)])
            box.shown = card == c && HasBoxViews(card) && box.IsPlaced();
    // An index without views, -1 included, leaves every box hidden and records that none are on
    // view.
    shownCard_ = HasBoxViews(c) ? c : -1;
}

void RoutingModel::HideBoxesOfCard(int c)
{
    if (!card::CardContext::IsTableIndex(c))
        return;
    for (BoxView& box : boxSlots[static_cast<std::size_t>(c)])
        box.shown = false;
    // Hiding some other card's boxes must not forget the card that is on view, or AddBox would
    // leave its new boxes hidden.
    if (c == shownCard_)
        shownCard_ = -1;
}

void RoutingModel::ReshowBoxes()
{
    // Uses the current card, not the one shown before, so the view moves along if the two differ.
    if (shownCard_ >= 0)
        ShowBoxesOfCard(cards_.currentCard);
}

bool RoutingModel::AddBox(int kind, int row, int number, int newBox)
{
    platform::StepScope step(steps, platform::steppart::Routing);
    const int c = cards_.currentCard;
    Slots& cardSlots = boxSlots[static_cast<std::size_t>(c)];
    // Takes the lowest free number: with boxes 1, 2 and 4 on the card, the new one becomes 3.
    if (number == 0) {
        for (int n = 1; n <= 9; ++n) {
            const bool taken = std::any_of(cardSlots.begin(), cardSlots.end(),
                                           [n](const BoxView& box) { return box.boxNumber == n; });
            if (!taken) {
                number = n;
                break;
            }
        }
    }
    // Row 0 means below the last box: with rows 1 to 3 in use, the new box goes to row 4.
    if (row == 0) {
        int lastRow = 0;
        for (const BoxView& box : cardSlots)
            if (box.IsPlaced())
                lastRow = std::max(lastRow, box.boxRow);
        row = lastRow + 1;
    }
    // Checked before the count or any slot changes, so a refused box leaves the routing as it was.
    if (row > geometry::kMaxBoxRow)
        return false;

    int& count = boxCount[static_cast<std::size_t>(c)];
    count += 1;
    // The fourth box closes the add menu; RemoveBox opens it again when it starts from more than
    // three.
    if (count >= 4)
        shell_.SetAddInputsEnabled(false);
    // Boxes at or below the wanted row move down one to make room: inserting at row 2 turns rows
    // 1, 2, 3 into 1, 3, 4. They keep their slots, and since links name slots and not rows, the
    // links still hold.
    for (BoxView& box : cardSlots)
        if (box.IsPlaced() && box.boxRow >= row)
            box.PlaceBox(box.kind, box.boxNumber, box.boxRow + 1, box.newBox);
    // The box goes into the first empty slot, whatever its row; without the break it would fill
    // every empty slot.
    for (BoxView& box : cardSlots) {
        if (!box.IsPlaced()) {
            box.PlaceBox(kind, number, row, newBox);
            box.shown = c == shownCard_;
            break;
        }
    }
    shell_.RebuildRemoveInputs();
    shell_.SizeForPage();
    if (kind != boxkind::CorralMaster && kind != boxkind::PlinthSynth)
        ApplyRouting(1);
    ChooseMidiBox(c);
    shell_.Redraw();
    return true;
}

void RoutingModel::RemoveBox(int row)
{
    platform::StepScope step(steps, platform::steppart::Routing);
    const int c = cards_.currentCard;
    Slots& cardSlots = boxSlots[static_cast<std::size_t>(c)];
    // A row without a box (a menu item left from before) removes nothing, so
    // boxCount keeps counting the boxes there are.
    if (std::none_of(cardSlots.begin(), cardSlots.end(),
                     [row](const BoxView& box) { return box.IsPlaced() && box.boxRow == row; }))
        return;
    int& count = boxCount[static_cast<std::size_t>(c)];
    if (count > 3)
        shell_.SetAddInputsEnabled(true);
    count -= 1;
    // The slot is emptied before the rows close up. The other way round, the box from the row
    // below would first move into this row and be removed too. Input links to the slot stay in the
    // table until PruneLinks drops them.
    for (BoxView& box : cardSlots) {
        if (box.IsPlaced() && box.boxRow == row) {
            box.PlaceBox(0, 0, 0, 0);
            box.shown = false;
        }
    }
    for (BoxView& box : cardSlots)
        if (box.IsPlaced() && box.boxRow > row)
            box.PlaceBox(box.kind, box.boxNumber, box.boxRow - 1, box.newBox);
    shell_.RebuildRemoveInputs();
    shell_.SizeForPage();
    ApplyRouting(1);
    ChooseMidiBox(c);
    shell_.Redraw();
}

void RoutingModel::NumberBox(int slot, int number)
{
    // The slot counts from 1 and is used as an index unchecked, so it must lie between 1 and
    // geometry::kBoxSlots. The new number is sent at once because it is the address the links use
    // on the card.
    platform::StepScope step(steps, platform::steppart::Routing);
    boxSlots[static_cast<std::size_t>(cards_.currentCard)][static_cast<std::size_t>(slot - 1)]
        .boxNumber = number;
    ApplyRouting(1);
    shell_.Redraw();
}

void RoutingModel::MarkNewBox(int slot, int newBox)
{
    platform::StepScope step(steps, platform::steppart::Routing);
    boxSlots[static_cast<std::size_t>(cards_.currentCard)][static_cast<std::size_t>(slot - 1)]
        .newBox = newBox;
    // The flag is no part of what ApplyRouting sends, so a redraw is enough.
    shell_.Redraw();
}

RoutingSnapshot RoutingModel::Take(int card) const
{
    // The card is used as an index unchecked. The ADAT flags are one set for the whole model, so
    // they are copied whichever card is taken.
    const auto c = static_cast<std::size_t>(card);
    RoutingSnapshot snapshot{card,         routeTable[c], {},       boxCount[c],
                             adatInternal, adatSelected,  adatSpdif};
    for (std::size_t s = 0; s < snapshot.slotContents.size(); ++s) {
        const BoxView& box = boxSlots[c][s];
        snapshot.slotContents[s] = {box.kind, box.boxNumber, box.boxRow, box.newBox};
    }
    return snapshot;
}

void RoutingModel::Restore(const RoutingSnapshot& snapshot)
{
    const auto c = static_cast<std::size_t>(snapshot.card);
    // Has to be worked out before the flags below are overwritten, as it decides whether a clock
    // command is posted at the end.
    const bool adatChanged = snapshot.adatSelected != adatSelected ||
                             snapshot.adatSpdif != adatSpdif ||
                             snapshot.adatInternal != adatInternal;
    routeTable[c] = snapshot.rows;
    for (std::size_t s = 0; s < snapshot.slotContents.size(); ++s) {
        const SlotContents& held = snapshot.slotContents[s];
        BoxView& box = boxSlots[c][s];
        box.PlaceBox(held.kind, held.boxNumber, held.boxRow, held.newBox);
        // A file's numbers are carried as they are, past PlaceBox's own.
        box.boxNumber = held.boxNumber;
        box.newBox = held.newBox;
    }
    boxCount[c] = snapshot.boxCount;
    adatInternal = snapshot.adatInternal;
    adatSelected = snapshot.adatSelected;
    adatSpdif = snapshot.adatSpdif;
    // The slots must be filled by now, since what is shown depends on which of them are placed.
    // ApplyRouting then sends the current card's rows, so the snapshot has to belong to that card.
    ReshowBoxes();
    shell_.RebuildRemoveInputs();
    shell_.SizeForPage();
    ApplyRouting(1);
    // Must follow ApplyRouting, whose sweep switches box 1's channels off unless slot 1 holds box
    // number 1. Inpu1 equal to LinkCode(1) is the mark the Adat button leaves in the rows.
    if (cards_.boxlessEdition) {
        // The ADAT edition's inputs and clock follow its buttons.
        SendAdatInputs(snapshot.rows[Inpu1] == LinkCode(1) ? 1 : 0);
        if (adatChanged)
            shell_.PostCommand(adatSelected || adatSpdif ? cmd::SpdifMClock : cmd::InternalMClock);
    }
}

void RoutingModel::InternalMClock()
{
    ctl_.SetSysClock(1);
    routeTable[static_cast<std::size_t>(cards_.currentCard)][SpdifIn] = 0;
}

void RoutingModel::SpdifMClock()
{
    ctl_.SetSysClock(2);
}

void RoutingModel::PollRouting()
{
    const int32_t clock = ctl_.iClockSource();
    // A change away from internal posts the S/PDIF command and one away from S/PDIF the internal
    // command; a shown value of 0 only causes a redraw. The shown values aren't updated here, so
    // the difference is seen again on each tick until they are.
    if (clock != shownClockSource) {
        if (shownClockSource == 1)
            shell_.PostCommand(cmd::SpdifMClock);
        else if (shownClockSource == 2)
            shell_.PostCommand(cmd::InternalMClock);
        shell_.Redraw();
    }
    if (shownClockSource == 1 && ctl_.iCodecSampleRate(0) != shownSampleRate)
        shell_.Redraw();
    else if (shownClockSource == 2 && ctl_.iSpdifSampleRate(0) != shownSampleRate)
        shell_.Redraw();

    RouteRows& rows = routeTable[static_cast<std::size_t>(cards_.currentCard)];
    using Getter = int32_t (*)();
    // The order matters: the read-back below numbers the outputs 1 to 5 by position, and
    // LibraryToSource needs that number to give the right row value.
    const std::array<std::pair<int, Getter>, 5> outputs{{{Outpu1, ctl_.WFGetOutPort12Src},
                                                         {Outpu2, ctl_.WFGetOutPort34Src},
                                                         {Outpu3, ctl_.WFGetOutPort56Src},
                                                         {Outpu4, ctl_.WFGetOutPort78Src},
                                                         {SpdifOut, ctl_.WFGetSpdifOutSrc}}};
    for (const auto& [row, get] : outputs) {
        if (SourceToLibrary(rows[static_cast<std::size_t>(row)]) == get())
            continue;
        // One output differs: all five are read again and taken as the card has them.
        int output = 1;
        for (const auto& [readRow, read] : outputs)
            rows[static_cast<std::size_t>(readRow)] = LibraryToSource(output++, read());
        shell_.Redraw();
        return;
    }
}

// Works in two passes, so every box has been switched on and off before the first link is made
// again, all with the master muted.
void RoutingModel::ResendBoxLinks()
{
    platform::StepScope step(steps, platform::steppart::Routing);
    const auto card = static_cast<std::size_t>(cards_.currentCard);
    const int32_t masterMute = ctl_.GetMuteState(kMasterMute);
    ctl_.SetMute(kMasterMute, 1);
    for (const BoxView& box : boxSlots[card]) {
        if (!box.IsPlaced())
            continue;
        for (int p = 1; p <= 4; ++p)
            ctl_.WFSetBoxCh(box.boxNumber, p, 1);
        ctl_.WFSetBoxMidiCh(box.boxNumber, 1, 1);
        for (int p = 1; p <= 4; ++p)
            ctl_.WFSetBoxCh(box.boxNumber, p, 0);
        ctl_.WFSetBoxMidiCh(box.boxNumber, 0, 0);
    }
    const RouteRows& rows = routeTable[card];
    for (const BoxView& box : boxSlots[card]) {
        if (!box.IsPlaced())
            continue;
        // The slot finds the rows, but the box number addresses the card: a box numbered 5 in slot
        // 3 is matched by LinkCode(3) and sent as 5.
        const int link = LinkCode(box.slot);
        for (int p = 1; p <= 4; ++p)
            if (rows[static_cast<std::size_t>(Inpu1 + p - 1)] == link)
                ctl_.WFSetBoxCh(box.boxNumber, p, 1);
        if (rows[Midi1] == link)
            ctl_.WFSetBoxMidiCh(box.boxNumber, 1, 1);
    }
    ctl_.SetMute(kMasterMute, masterMute);
    shell_.Redraw();
}

void RoutingModel::RestoreDefaultSources()
{
    platform::StepScope step(steps, platform::steppart::Routing);
    // The values sent here and those stored in the rows below must stay in step, or the next
    // PollRouting would see a difference. Input, MIDI and Outpu2B links are left alone.
    ctl_.WFSetOutPort12Src(1);
    ctl_.WFSetOutPort34Src(0);
    ctl_.WFSetOutPort56Src(0);
    ctl_.WFSetOutPort78Src(0);
    ctl_.WFSetSpdifOutSrc(1);
    // The rows hold what the card now has, as the routing read-back would
    // find it, so the change is undone from them.
    RouteRows& rows = routeTable[static_cast<std::size_t>(cards_.currentCard)];
    rows[Outpu1] = LibraryToSource(1, 1);
    rows[Outpu2] = LibraryToSource(2, 0);
    rows[Outpu3] = LibraryToSource(3, 0);
    rows[Outpu4] = LibraryToSource(4, 0);
    rows[SpdifOut] = LibraryToSource(5, 1);
    shell_.Redraw();
}

void RoutingModel::SendAdatInputs(int on)
{
    // The box number is fixed at 1 and no slot is consulted, so this works with no box placed.
    for (int p = 1; p <= 4; ++p)
        ctl_.WFSetBoxCh(1, p, on);
}

// Internal, Adat and Spdif exclude one another: each sets its own flag, clears the other two and
// rewrites the input rows. Master and Slave change neither flags nor rows, only the GPIO and the
// clock.
void RoutingModel::PressAdatButton(geometry::AdatButton button)
{
    platform::StepScope step(steps, platform::steppart::Routing);
    RouteRows& rows = routeTable[static_cast<std::size_t>(cards_.currentCard)];
    // Writes the four input rows and switches the channels together, so that a snapshot taken
    // later matches what the card was sent.
    const auto setInputs = [&](int link, int on) {
        for (int p = 0; p < 4; ++p)
            rows[static_cast<std::size_t>(Inpu1 + p)] = link;
        SendAdatInputs(on);
    };
    constexpr int kGpioMask = 251;
    switch (button) {
    case geometry::AdatButton::Internal:
        adatInternal = true;
        adatSelected = false;
        shell_.PostCommand(cmd::InternalMClock);
        setInputs(0, 0);
        adatSpdif = false;
        rows[SpdifIn] = 0;
        break;
    case geometry::AdatButton::Adat:
        adatSelected = true;
        shell_.PostCommand(cmd::SpdifMClock);
        setInputs(LinkCode(1), 1);
        adatInternal = false;
        adatSpdif = false;
        ctl_.WriteGPIO(0, kGpioMask);
        shell_.PostCommand(cmd::SpdifMClock);
        rows[SpdifIn] = 0;
        break;
    case geometry::AdatButton::Spdif:
        adatSpdif = true;
        shell_.PostCommand(cmd::SpdifMClock);
        rows[SpdifIn] = LinkCode(2);
        adatInternal = false;
        adatSelected = false;
        setInputs(0, 0);
        break;
    case geometry::AdatButton::Master:
        ctl_.WriteGPIO(255, kGpioMask);
        shell_.PostCommand(cmd::InternalMClock);
        break;
    case geometry::AdatButton::Slave:
        ctl_.WriteGPIO(0, kGpioMask);
        shell_.PostCommand(cmd::SpdifMClock);
        break;
    }
    shell_.Redraw();
}

void RoutingModel::PruneLinks()
{
    // The ADAT buttons write LinkCode(1) and LinkCode(2) without placing a box, so pruning would
    // wipe them.
    if (cards_.boxlessEdition)
        return;
    const int c = cards_.currentCard;
    RouteRows& rows = routeTable[static_cast<std::size_t>(c)];
    // Only rows that hold links are listed; the other output rows hold sources, which must not be
    // read as slots. A link to an emptied slot becomes 0, and so does a nonzero code outside the
    // slots.
    for (int row : {Outpu2B, SpdifIn, Inpu1, Inpu2, Inpu3, Inpu4, Midi1, Midi2}) {
        int& link = rows[static_cast<std::size_t>(row)];
        const BoxView* box = SlotOfLink(c, link);
        if (link != 0 && (!box || !box->IsPlaced()))
            link = 0;
    }
}

void RoutingModel::ChooseMidiBox(int card)
{
    // MIDI 1 follows the four-jack box with the largest number; the change
    // reaches the card with the next routing sent.
    const BoxView* chosen = nullptr;
    for (const BoxView& box : boxSlots[static_cast<std::size_t>(card)]) {
        const bool midiKind = box.kind == boxkind::VeyraA || box.kind == boxkind::UniversalBox ||
                              box.kind == boxkind::OrmandStation;
        // On equal numbers the lower slot wins, as only a larger number replaces the choice. With
        // number 2 in slot 1 and number 4 in slot 3, Midi1 becomes LinkCode(3); with no such box
        // it keeps its value.
        if (midiKind && (!chosen || box.boxNumber > chosen->boxNumber))
            chosen = &box;
    }
    if (chosen)
        routeTable[static_cast<std::size_t>(card)][Midi1] = LinkCode(chosen->slot);
}

} // namespace routing

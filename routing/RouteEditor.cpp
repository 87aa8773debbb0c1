/*
 * Applies drags and clicks on jacks to the current card's rows of the model's route table. Each of
 * the four gesture methods opens a step, copies the rows, runs the matching rule (CardRule,
 * CardClick or BoxRule) and, when it succeeds, lets Commit compare the copy with the live rows and
 * apply what changed. The rules write through Row straight into the model and return false when a
 * clock probe is refused. A row holds a source code or a box link code, with 0 for nothing, and a
 * rule's later tests see the rows its earlier lines have changed, so the order of its lines
 * matters.
 */
#include "routing/RouteEditor.h"

#include "platform/PanelShell.h"
#include "platform/StepRecorder.h"
#include "resources/StringTable.h"
#include "routing/RoutingModel.h"

namespace routing {

namespace {

constexpr int kMaster = boxkind::CorralMaster;
constexpr int kSynth = boxkind::PlinthSynth;

bool IsOutputPort(int code)
{
    // This range test and the one in IsSource depend on the jack codes of each group staying in
    // one unbroken run.
    return code >= jack::SpdifOutPort && code <= jack::Output78;
}

bool IsSource(int code)
{
    return code >= jack::ExtMixer && code <= jack::WaveSpdifOut;
}

// The rows that hold box links. Outpu2B is among them although the other output rows hold sources:
// it keeps the link of the master whose Rear jack is joined to Output 3/4.
constexpr std::array<int, 8> kLinkRows{Outpu2B, SpdifIn, Inpu1, Inpu2, Inpu3, Inpu4, Midi1, Midi2};

} // namespace

RouteEditor::RouteEditor(const card::CardApi& ctl, card::CardContext& cards, RoutingModel& model,
                         platform::PanelShell& shell, Refusal refusal)
    : ctl_(ctl), cards_(cards), model_(model), shell_(shell), refusal_(refusal)
{
}

// Gives a reference into the model, so an assignment takes effect there at once. currentCard has
// to be a valid table index.
int& RouteEditor::Row(int row)
{
    return model_
        .routeTable[static_cast<std::size_t>(cards_.currentCard)][static_cast<std::size_t>(row)];
}

int RouteEditor::KindOf(int link) const
{
    const BoxView* box = model_.SlotOfLink(cards_.currentCard, link);
    // A link that names no box has kind 0, which the rules treat as neither master nor synth.
    return box ? box->kind : 0;
}

bool RouteEditor::MasterOnInput12() const
{
    return model_.MasterOnInput12(cards_.currentCard);
}

bool RouteEditor::SynthOnSpdifIn() const
{
    const int spdifIn = model_.routeTable[static_cast<std::size_t>(cards_.currentCard)][SpdifIn];
    return spdifIn != 0 && KindOf(spdifIn) == kSynth;
}

// Finds out whether the clock can be switched by switching it, reading it back and, if it took,
// restoring the previous source. Kinds 3, 4 and 5 ask for source 2 and the rest for source 1. Many
// callers pass a fixed 1 or 3 just to choose between the two, whatever box is involved.
bool RouteEditor::ProbeClockSwitch(int kind)
{
    const int32_t previous = ctl_.iClockSource();
    const int32_t wanted = kind == 3 || kind == 4 || kind == 5 ? 2 : 1;
    ctl_.SetSysClock(wanted);
    if (ctl_.iClockSource() != wanted) {
        // The refusal mode only decides whether the user is told; the result is false either way.
        if (refusal_ == Refusal::ShowMessage)
            shell_.ShowMessage(res::LoadString(res::kStrDriversInUse),
                               res::LoadString(res::kStrAppName),
                               platform::PanelShell::Icon::Warning);
        return false;
    }
    ctl_.SetSysClock(previous);
    return true;
}

void RouteEditor::Commit(Gesture gesture, const RouteRows& before)
{
    const RouteRows& after = model_.routeTable[static_cast<std::size_t>(cards_.currentCard)];
    // A box gesture compares the link rows alone, as BoxRule writes no others.
    if (gesture == Gesture::Box) {
        bool linksChanged = false;
        for (int row : kLinkRows)
            linksChanged = linksChanged || before[static_cast<std::size_t>(row)] !=
                                               after[static_cast<std::size_t>(row)];
        if (linksChanged)
            model_.ApplyRouting(1);
        shell_.Redraw();
        return;
    }
    bool sourcesChanged = false;
    bool linksChanged = false;
    for (int row = 0; row < kRowCount; ++row) {
        if (before[static_cast<std::size_t>(row)] == after[static_cast<std::size_t>(row)])
            continue;
        // A row other than these five counts as a link row.
        const bool sourceRow =
            row == SpdifOut || row == Outpu1 || row == Outpu2 || row == Outpu3 || row == Outpu4;
        (sourceRow ? sourcesChanged : linksChanged) = true;
    }
    // ApplySources runs only when source rows alone have changed; a changed link row calls for
    // ApplyRouting instead.
    if (linksChanged)
        model_.ApplyRouting(1);
    else if (sourcesChanged)
        model_.ApplySources();
    shell_.Redraw();
}

bool RouteEditor::DropFromCardJack(int jackCode, int targetCode)
{
    platform::StepScope step(model_.steps, platform::steppart::Routing);
    // A copy, not a reference: the rule edits the live rows, and Commit needs the old values to
    // see a difference.
    const RouteRows before = model_.routeTable[static_cast<std::size_t>(cards_.currentCard)];
    if (!step.Done(CardRule(jackCode, targetCode)))
        return false;
    Commit(Gesture::Card, before);
    return true;
}

bool RouteEditor::ClickCardJack(int jackCode)
{
    platform::StepScope step(model_.steps, platform::steppart::Routing);
    const RouteRows before = model_.routeTable[static_cast<std::size_t>(cards_.currentCard)];
    if (!step.Done(CardClick(jackCode)))
        return false;
    Commit(Gesture::Card, before);
    return true;
}

bool RouteEditor::DropFromBoxJack(int slot, int jack, int targetCode)
{
    platform::StepScope step(model_.steps, platform::steppart::Routing);
    const int link = LinkCode(slot);
    const RouteRows before = model_.routeTable[static_cast<std::size_t>(cards_.currentCard)];
    if (!step.Done(BoxRule(link, KindOf(link), jack, targetCode, false)))
        return false;
    Commit(Gesture::Box, before);
    return true;
}

bool RouteEditor::ClickBoxJack(int slot, int jack)
{
    platform::StepScope step(model_.steps, platform::steppart::Routing);
    const int link = LinkCode(slot);
    const RouteRows before = model_.routeTable[static_cast<std::size_t>(cards_.currentCard)];
    // The port 0 is a filler: BoxRule tests click first in each branch and does not read the port
    // after a click.
    if (!step.Done(BoxRule(link, KindOf(link), jack, 0, true)))
        return false;
    Commit(Gesture::Box, before);
    return true;
}

bool RouteEditor::CardRule(int jackCode, int target)
{
    // Choosing a source, in either direction.
    if ((IsOutputPort(jackCode) && IsSource(target)) ||
        (IsSource(jackCode) && IsOutputPort(target))) {
        const int port = IsOutputPort(jackCode) ? jackCode : target;
        const int source = IsSource(jackCode) ? jackCode : target;
        // A pair that does not fit leaves the row as it was but still succeeds, so Commit finds no
        // change and just redraws.
        if (SourceFeeds(port, source))
            Row(SourceRow(port)) = source;
        return true;
    }
    // Output 3/4 onto a master's Rear jack.
    if (jackCode == jack::Output34 && target > kLinkBase) {
        const int inpu1 = Row(Inpu1);
        // This probe follows the kind of the box on Input 1/2: an empty row gives 0 and tries
        // source 1, a box of kind 3 tries source 2.
        if (!ProbeClockSwitch(inpu1 != 0 ? KindOf(inpu1) : 0))
            return false;
        // Dropping on the Rear jack that is already linked takes the link away, and a master's
        // Front link on Input 1/2 with it. Both probes come before the first write.
        if (Row(Outpu2B) == target) {
            if (!ProbeClockSwitch(1))
                return false;
            Row(Outpu2B) = 0;
            if (MasterOnInput12())
                Row(Inpu1) = 0;
        } else if (MasterOnInput12()) {
            // The Rear link needs a master on Input 1/2; without one nothing changes. A synth on
            // S/PDIF In gives way to it.
            Row(Outpu2B) = target;
            if (SynthOnSpdifIn())
                Row(SpdifIn) = 0;
        }
        return true;
    }
    return InputPortRule(jackCode, target);
}

// t is a box link code. Dropping a box again on a port it already holds removes the link;
// otherwise the box replaces what was there, and some ports also clear rows that cannot stay
// beside the new link.
bool RouteEditor::InputPortRule(int port, int t)
{
    switch (port) {
    case jack::SpdifInPort:
        if (Row(SpdifIn) == t) {
            if (KindOf(t) == kSynth && !ProbeClockSwitch(1))
                return false;
            Row(SpdifIn) = 0;
        } else {
            if (!ProbeClockSwitch(3))
                return false;
            Row(SpdifIn) = t;
            // A master on Input 1/2 gives way to the new S/PDIF In link and loses its Front and
            // Rear rows together.
            if (MasterOnInput12())
                Row(Inpu1) = Row(Outpu2B) = 0;
        }
        return true;
    case jack::Input12Port:
        if (Row(Inpu1) == t) {
            if (KindOf(t) == kMaster) {
                if (!ProbeClockSwitch(1))
                    return false;
                Row(Outpu2B) = 0;
            }
            Row(Inpu1) = 0;
        } else {
            if (MasterOnInput12() && !ProbeClockSwitch(1))
                return false;
            // A synth is not linked to Input 1/2: the drop succeeds without touching a row.
            if (KindOf(t) == kSynth)
                return true;
            if (!ProbeClockSwitch(3))
                return false;
            Row(Inpu1) = t;
            // With a master in slot 2, link 146, both rows become 146, and a second drop finds
            // Inpu1 at 146 and clears both. Another kind sets Outpu2B to 0, so that no Rear link
            // outlasts the master it belonged to.
            Row(Outpu2B) = KindOf(t) == kMaster ? t : 0;
        }
        return true;
    case jack::Input34Port:
        if (Row(Inpu2) == t) {
            Row(Inpu2) = 0;
        } else {
            if (MasterOnInput12()) {
                if (!ProbeClockSwitch(3))
                    return false;
                Row(Inpu1) = Row(Outpu2B) = 0;
            }
            // A master's Rear jack is no input: the probe runs, no link is made.
            if (KindOf(t) == kMaster)
                return ProbeClockSwitch(3);
            Row(Inpu2) = t;
        }
        return true;
    case jack::Input56Port:
    case jack::Input78Port: {
        const int row = port == jack::Input56Port ? Inpu3 : Inpu4;
        if (Row(row) == t) {
            Row(row) = 0;
        } else {
            if (MasterOnInput12())
                Row(Inpu1) = Row(Outpu2B) = 0;
            Row(row) = t;
        }
        return true;
    }
    case jack::Midi1Port:
    case jack::Midi2Port: {
        const int row = port == jack::Midi1Port ? Midi1 : Midi2;
        const int other = port == jack::Midi1Port ? Midi2 : Midi1;
        if (Row(row) == t) {
            Row(row) = 0;
        } else {
            Row(row) = t;
            // After a new link the two MIDI rows may name the same box but not two different ones.
            // With both at 145, linking 146 to MIDI 1 sets Midi1 to 146 and Midi2 to 0.
            if (Row(other) != t)
                Row(other) = 0;
        }
        return true;
    }
    default:
        return true;
    }
}

bool RouteEditor::CardClick(int jackCode)
{
    switch (jackCode) {
    case jack::Output34:
        // The probe comes before the first write, so a refusal leaves both rows alone.
        if (!ProbeClockSwitch(1))
            return false;
        Row(Outpu2B) = 0;
        if (MasterOnInput12())
            Row(Inpu1) = 0;
        return true;
    case jack::WaveOut12:
    case jack::WaveOut34:
    case jack::WaveOut56:
    case jack::WaveOut78:
        // The code less 21 is the wave pair's own output port, whose row takes the pair in place
        // of whatever source it had.
        Row(SourceRow(jackCode - 21)) = jackCode;
        return true;
    case jack::WaveSpdifOut:
        Row(SpdifOut) = jackCode;
        return true;
    case jack::SpdifInPort:
        // With nothing linked there is nothing to remove, and the clock is not probed.
        if (Row(SpdifIn) == 0)
            return true;
        if (SynthOnSpdifIn()) {
            if (!ProbeClockSwitch(1))
                return false;
            Row(SpdifIn) = 0;
        } else {
            Row(SpdifIn) = Row(Outpu2B) = 0;
        }
        return true;
    case jack::Input12Port:
        if (Row(Inpu1) == 0)
            return true;
        // Only the removal of a master is probed; the link of another box is cleared straight
        // away.
        if (MasterOnInput12() && !ProbeClockSwitch(1))
            return false;
        Row(Inpu1) = Row(Outpu2B) = 0;
        return true;
    case jack::Input34Port:
        Row(Inpu2) = 0;
        return true;
    case jack::Input56Port:
        Row(Inpu3) = 0;
        return true;
    case jack::Input78Port:
        Row(Inpu4) = 0;
        return true;
    case jack::Midi1Port:
        Row(Midi1) = 0;
        return true;
    default:
        return true;
    }
}

// t is the link code of the box and port the drop target. A click acts without a target, on the
// row that belongs to the jack, while a drop on a port that does not suit the jack and kind
// succeeds without a change.
bool RouteEditor::BoxRule(int t, int kind, int jack, int port, bool click)
{
    switch (jack) {
    case jack::BoxJack1:
        if (kind == kMaster && (click || port == jack::Input12Port)) {
            if (Row(Inpu1) == t) {
                if (!ProbeClockSwitch(1))
                    return false;
                Row(Inpu1) = Row(Outpu2B) = 0;
            } else {
                if (!ProbeClockSwitch(3))
                    return false;
                // Linking a master's Front jack takes a synth off S/PDIF In; the synth's branch
                // below does the reverse when it makes its link.
                if (SynthOnSpdifIn())
                    Row(SpdifIn) = 0;
                Row(Outpu2B) = t;
                Row(Inpu1) = t;
            }
        } else if (kind == kSynth && (click || port == jack::SpdifInPort)) {
            if (Row(SpdifIn) == t) {
                if (!ProbeClockSwitch(1))
                    return false;
                Row(SpdifIn) = 0;
                // With the synth gone, the Rear link of a master on Input 1/2 is set again from
                // its Front link.
                if (MasterOnInput12())
                    Row(Outpu2B) = Row(Inpu1);
            } else {
                // A click probes as a drop from the card's S/PDIF In does.
                if (!ProbeClockSwitch(click ? 3 : 4))
                    return false;
                Row(SpdifIn) = t;
                if (MasterOnInput12())
                    Row(Inpu1) = Row(Outpu2B) = 0;
            }
        } else if (kind != kMaster && kind != kSynth && (click || port == jack::Input12Port)) {
            if (MasterOnInput12() && !ProbeClockSwitch(1))
                return false;
            if (Row(Inpu1) == t) {
                Row(Inpu1) = 0;
            } else {
                Row(Inpu1) = t;
                // A master that held Input 1/2 has just been replaced, so its Rear link has to go
                // too.
                Row(Outpu2B) = 0;
            }
        }
        return true;
    case jack::BoxJack1 + 1:
        if (kind == kMaster && (click || port == jack::Output34)) {
            if (Row(Outpu2B) == t) {
                if (!ProbeClockSwitch(1))
                    return false;
                Row(Inpu1) = Row(Outpu2B) = 0;
            } else if (click) {
                // A click removes the synth before it looks for a master on Input 1/2; the drop
                // below removes it only when a master is there.
                if (SynthOnSpdifIn())
                    Row(SpdifIn) = 0;
                if (MasterOnInput12())
                    Row(Outpu2B) = t;
            } else if (MasterOnInput12()) {
                Row(Outpu2B) = t;
                if (SynthOnSpdifIn())
                    Row(SpdifIn) = 0;
            }
        } else if (kind != kMaster && (click || port == jack::Input34Port)) {
            if (Row(Inpu2) == t) {
                Row(Inpu2) = 0;
            } else if (click) {
                Row(Inpu2) = t;
                // A click leaves a master on Input 1/2 in place and, with a synth on S/PDIF In,
                // sets its Rear link again; a drop clears both of the master's rows instead.
                if (SynthOnSpdifIn() && MasterOnInput12())
                    Row(Outpu2B) = Row(Inpu1);
            } else {
                Row(Inpu2) = t;
                if (MasterOnInput12())
                    Row(Inpu1) = Row(Outpu2B) = 0;
            }
        }
        return true;
    case jack::BoxJack1 + 2:
    case jack::BoxJack1 + 3: {
        const int row = jack == jack::BoxJack1 + 2 ? Inpu3 : Inpu4;
        const int wanted = jack == jack::BoxJack1 + 2 ? jack::Input56Port : jack::Input78Port;
        // A click toggles this row alone; a drop goes through InputPortRule, which also takes a
        // master off Input 1/2 when it makes a link.
        if (click)
            Row(row) = Row(row) == t ? 0 : t;
        else if (port == wanted)
            return InputPortRule(port, t);
        return true;
    }
    case jack::BoxMidiJack:
        // A click toggles MIDI 1 and leaves Midi2 as it is, while a drop can reach either port and
        // keeps the two rows from naming different boxes.
        if (click)
            Row(Midi1) = Row(Midi1) == t ? 0 : t;
        else if (port == jack::Midi1Port || port == jack::Midi2Port)
            return InputPortRule(port, t);
        return true;
    default:
        return true;
    }
}

} // namespace routing

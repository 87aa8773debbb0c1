/*
 * Resolves points on the routing page to jack codes and box link codes. HitTestDrop branches on
 * the jack a drag started from and tests only targets that jack can join, looking up card jacks
 * through the layout's rectangles and boxes through the model's slots. HitCardJack does the plain
 * lookup of a card jack, and FittingBoxJack answers from kinds alone, with no point involved. The
 * functions keep no state; 0 means no hit, except in FittingBoxJack, where 0 is a real jack index
 * and -1 means none.
 */
#include "routing/HitTest.h"

namespace routing {

namespace {

using geometry::CardJackRect;
using geometry::JackLayout;
using geometry::Point;

bool In(JackLayout layout, int code, Point p)
{
    return CardJackRect(layout, code).Contains(p);
}

// The link code of the first (or, with last set, the last) placed box of the
// card whose jack index (0..3 audio, 4 MIDI) contains p; kind 0 means any kind.
int BoxWithJackAt(const RoutingModel& model, int card, int jackIndex, Point p, int kind, bool last)
{
    // A card outside the table has no slots to index, so it counts as no hit.
    if (!card::CardContext::IsTableIndex(card))
        return 0;
    int found = 0;
    for (const BoxView& box : model.boxSlots[static_cast<std::size_t>(card)]) {
        if (!box.IsPlaced() || (kind != 0 && box.kind != kind))
            continue;
        const geometry::Rect& rect =
            jackIndex == 4 ? box.jacks.midi : box.jacks.audio[static_cast<std::size_t>(jackIndex)];
        if (!rect.Contains(p))
            continue;
        // With last set the scan goes on and a later slot overwrites this one, so where boxes
        // overlap the later slot wins; without it the earlier one does.
        found = LinkCode(box.slot);
        if (!last)
            return found;
    }
    return found;
}

// The first source rectangle containing p settles the answer: if that source cannot feed the
// output the result is 0, and no later source is tried.
int SourceAt(JackLayout layout, int output, Point p)
{
    for (int source = jack::ExtMixer; source <= jack::WaveSpdifOut; ++source)
        if (In(layout, source, p))
            return SourceFeeds(output, source) ? source : 0;
    return 0;
}

bool AnySourceAt(JackLayout layout, Point p)
{
    for (int source = jack::ExtMixer; source <= jack::WaveSpdifOut; ++source)
        if (In(layout, source, p))
            return true;
    return false;
}

} // namespace

int HitTestDrop(const RoutingModel& model, int card, JackLayout layout, int source, Point p)
{
    switch (source) {
    case jack::SpdifOutPort:
    case jack::Output12:
    case jack::Output56:
    case jack::Output78:
        return SourceAt(layout, source, p);
    case jack::Output34:
        // A source jack under p settles the drop even when SourceAt then returns 0 because it
        // cannot feed Output 3/4; a box lying at the same point is not tried.
        if (AnySourceAt(layout, p))
            return SourceAt(layout, source, p);
        return BoxWithJackAt(model, card, 1, p, boxkind::CorralMaster, true);
    case jack::ExtMixer:
        return In(layout, jack::Output12, p)       ? jack::Output12
               : In(layout, jack::SpdifOutPort, p) ? jack::SpdifOutPort
                                                   : 0;
    case jack::SpdifInSource:
    case jack::Input12Source:
    case jack::Input34Source:
    case jack::Input56Source:
    case jack::Input78Source:
        // SourceFeeds is not asked here; RouteEditor::CardRule asks it before it stores the
        // source.
        for (int output = jack::SpdifOutPort; output <= jack::Output78; ++output)
            if (In(layout, output, p))
                return output;
        return 0;
    case jack::WaveOut12:
    case jack::WaveOut34:
    case jack::WaveOut56:
    case jack::WaveOut78:
    case jack::WaveSpdifOut: {
        // The code of a wave pair less 21 is its own output port, the one target it can reach; the
        // S/PDIF pair is named outright.
        const int own = source == jack::WaveSpdifOut ? jack::SpdifOutPort : source - 21;
        return In(layout, own, p) ? own : 0;
    }
    case jack::SpdifInPort:
        return BoxWithJackAt(model, card, 0, p, boxkind::PlinthSynth, false);
    case jack::Input12Port:
    case jack::Input34Port:
    case jack::Input56Port:
    case jack::Input78Port:
        // The input port codes have to be consecutive, since the difference from Input12Port is
        // the audio jack index, 0 to 3. Kind 0 lets a box of any kind match.
        return BoxWithJackAt(model, card, source - jack::Input12Port, p, 0, false);
    case jack::Midi1Port:
        return BoxWithJackAt(model, card, 4, p, 0, false);
    case jack::BoxJack1:
        return In(layout, jack::Input12Port, p)   ? jack::Input12Port
               : In(layout, jack::SpdifInPort, p) ? jack::SpdifInPort
                                                  : 0;
    case jack::BoxJack1 + 1:
        return In(layout, jack::Input34Port, p) ? jack::Input34Port
               : In(layout, jack::Output34, p)  ? jack::Output34
                                                : 0;
    case jack::BoxJack1 + 2:
        return In(layout, jack::Input56Port, p) ? jack::Input56Port : 0;
    case jack::BoxJack1 + 3:
        return In(layout, jack::Input78Port, p) ? jack::Input78Port : 0;
    case jack::BoxMidiJack:
        return In(layout, jack::Midi2Port, p)   ? jack::Midi2Port
               : In(layout, jack::Midi1Port, p) ? jack::Midi1Port
                                                : 0;
    default:
        return 0;
    }
}

int FittingBoxJack(int portCode, int boxKind, bool masterOnInput12)
{
    const geometry::BoxKindInfo* kind = geometry::FindBoxKind(boxKind);
    // A kind that is not found counts as not having four jacks, which leaves only the tests on the
    // kind number itself.
    const bool fourJacks = kind && kind->audioJacks == 4;
    switch (portCode) {
    case jack::SpdifInPort:
        return boxKind == boxkind::PlinthSynth ? 0 : -1;
    case jack::Input12Port:
        return fourJacks || boxKind == boxkind::CorralMaster || boxKind == boxkind::TesselInput
                   ? 0
                   : -1;
    case jack::Input34Port:
    case jack::Input56Port:
    case jack::Input78Port:
        return fourJacks ? portCode - jack::Input12Port : -1;
    case jack::Midi1Port:
        return fourJacks ? 4 : -1;
    case jack::Output34:
        return boxKind == boxkind::CorralMaster && masterOnInput12 ? 1 : -1;
    default:
        return -1;
    }
}

int HitCardJack(JackLayout layout, Point p, bool boxless)
{
    for (const geometry::CardJack& card : geometry::CardJacks(layout)) {
        // Breaking off, rather than skipping the entry, relies on the table listing the outputs
        // and sources before the jacks with higher codes.
        if (boxless && card.code > jack::WaveSpdifOut)
            break;
        if (card.rect.Contains(p))
            return card.code;
    }
    return 0;
}

} // namespace routing

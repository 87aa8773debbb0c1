#include "routing/RoutingKeys.h"

#include "card/Edition.h"
#include "resources/CommandIds.h"
#include "resources/JackNames.h"
#include "routing/BoxWindow.h"
#include "routing/RouteRequests.h"
#include "routing/RoutingBackground.h"
#include "routing/RoutingPage.h"

#include <QKeyEvent>
#include <algorithm>

namespace routing {

namespace {

using controls::FocusPart;
using geometry::AdatButton;
using geometry::Point;
using geometry::Rect;

// Part ids: a card jack by its code; a box jack and a button in ranges of their own.
constexpr int kBoxJackIds = 1000;
constexpr int kButtonIds = 100000;
constexpr int BoxJackId(int slot, int jackIndex)
{
    return kBoxJackIds + slot * 8 + jackIndex;
}
bool IsBoxJackId(int id)
{
    return id >= kBoxJackIds && id < kButtonIds;
}

// A release here hits nothing: no jack, box or button lies off the page.
constexpr Point kNowhere{-1, -1};

QRect ToQRect(const Rect& rect)
{
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

} // namespace

RoutingKeys::RoutingKeys(RoutingPage& page) : page_(page) {}

std::vector<FocusPart> RoutingKeys::Parts()
{
    const RoutingPage::Context& ctx = page_.ctx_;
    const card::CardContext& cards = ctx.cards;
    const geometry::JackLayout layout = page_.Layout();
    std::vector<FocusPart> parts;
    const auto press = [this](int id) {
        return [this, id] {
            int focused = id;
            Key(Qt::Key_Return, focused);
        };
    };
    for (const geometry::CardJack& jack : geometry::CardJacks(layout)) {
        if (cards.boxlessEdition && jack.code > jack::WaveSpdifOut)
            break;
        // MIDI 2 takes no press.
        if (jack.rect.IsEmpty() || jack.code == jack::Midi2Port)
            continue;
        parts.push_back({jack.code, ToQRect(jack.rect), FocusPart::Kind::Jack,
                         QString::fromLatin1(geometry::CardJackName(layout, jack.code)),
                         press(jack.code)});
    }
    std::vector<const BoxView*> boxes;
    for (const BoxView& box : ctx.model.boxSlots[static_cast<std::size_t>(cards.currentCard)])
        if (box.IsPlaced() && box.shown)
            boxes.push_back(&box);
    std::ranges::sort(boxes, {}, &BoxView::boxRow);
    for (const BoxView* box : boxes) {
        for (int index = 0; index <= 4; ++index) {
            const char* name = geometry::BoxJackName(box->kind, index);
            if (name == nullptr)
                continue;
            const Rect& rect =
                index < 4 ? box->jacks.audio[static_cast<std::size_t>(index)] : box->jacks.midi;
            const int id = BoxJackId(box->slot, index);
            parts.push_back(
                {id, ToQRect(rect), FocusPart::Kind::Jack, BoxJackLabel(*box, index), press(id)});
        }
    }
    // The buttons' clicks: the press and the release at the centre.
    const auto click = [this](Rect rect) {
        return [this, rect] {
            page_.Press(rect.Centre());
            page_.Release(rect.Centre());
        };
    };
    const auto button = [&](const Rect& rect, int code, const char* name) {
        if (!rect.IsEmpty())
            parts.push_back({kButtonIds + code, ToQRect(rect), FocusPart::Kind::Button,
                             QString::fromLatin1(name), click(rect)});
    };
    if (cards.Traits().hasResetButton)
        button(geometry::kResetButton, controlid::Reset, "Reset");
    if (cards.Traits().hasDefaultButton)
        button(geometry::kDefaultButton, controlid::Default, "Default");
    const auto adat = [&ctx](AdatButton which) {
        return ctx.adatButtonRect[static_cast<std::size_t>(which)];
    };
    button(adat(AdatButton::Internal), controlid::AdatInternal, "Internal");
    button(adat(AdatButton::Adat), controlid::AdatAdat, "ADAT");
    button(adat(AdatButton::Spdif), controlid::AdatSpdif, "S/PDIF");
    // Master and Slave take presses only while ADAT is selected.
    if (ctx.model.adatSelected) {
        button(adat(AdatButton::Master), controlid::AdatMaster, "Master");
        button(adat(AdatButton::Slave), controlid::AdatSlave, "Slave");
    }
    return parts;
}

std::optional<RoutingKeys::Jack> RoutingKeys::JackOf(int id) const
{
    const RoutingPage::Context& ctx = page_.ctx_;
    if (IsBoxJackId(id)) {
        const int slot = (id - kBoxJackIds) / 8;
        const int index = (id - kBoxJackIds) % 8;
        BoxWindow* window = page_.Window(ctx.cards.currentCard, slot);
        if (window == nullptr || slot < 1 || slot > geometry::kBoxSlots || index > 4)
            return std::nullopt;
        const BoxView& box = ctx.model.boxSlots[static_cast<std::size_t>(ctx.cards.currentCard)]
                                               [static_cast<std::size_t>(slot - 1)];
        const Rect& rect =
            index < 4 ? box.jacks.audio[static_cast<std::size_t>(index)] : box.jacks.midi;
        return Jack{window, rect.Centre()};
    }
    const Rect rect = geometry::CardJackRect(page_.Layout(), id);
    if (id >= kButtonIds || rect.IsEmpty())
        return std::nullopt;
    return Jack{nullptr, rect.Centre()};
}

BoxWindow* RoutingKeys::BoxOfPart(int id) const
{
    const std::optional<Jack> jack = JackOf(id);
    return jack ? jack->box : nullptr;
}

std::vector<int> RoutingKeys::LitJacks() const
{
    const RoutingPage::Context& ctx = page_.ctx_;
    const int c = ctx.cards.currentCard;
    const bool master = ctx.model.MasterOnInput12(c);
    std::vector<int> lit;
    for (const LitJack& jack : LitCardJacks(ctx.pressedItem, page_.dragBoxKind, master,
                                            page_.Layout() == card::JackLayout::Kind6))
        lit.push_back(jack.jack);
    for (const BoxView& box : ctx.model.boxSlots[static_cast<std::size_t>(c)])
        if (box.shown)
            if (const std::optional<LitBoxJackPicture> jack =
                    LitBoxJack(box, ctx.pressedItem, master))
                lit.push_back(BoxJackId(box.slot, jack->jackIndex));
    return lit;
}

bool RoutingKeys::IsLinked(int id) const
{
    const RoutingPage::Context& ctx = page_.ctx_;
    const int c = ctx.cards.currentCard;
    const RouteRows& rows = ctx.model.routeTable[static_cast<std::size_t>(c)];
    if (IsBoxJackId(id))
        return BoxJackLinked(rows, LinkCode((id - kBoxJackIds) / 8), (id - kBoxJackIds) % 8);
    const int row = LinkRowOfPort(id);
    if (row < 0 || rows[static_cast<std::size_t>(row)] == 0)
        return false;
    const BoxView* box = ctx.model.SlotOfLink(c, rows[static_cast<std::size_t>(row)]);
    return box != nullptr && box->IsPlaced();
}

bool RoutingKeys::Connecting()
{
    if (!started_)
        return false;
    // A mouse release, or leaving the page, may have ended the press.
    const std::optional<Jack> jack = JackOf(*started_);
    const bool held = jack && (jack->box ? page_.ctx_.pressedItem >= jack::BoxJack1 &&
                                               page_.ctx_.pressedItem <= jack::BoxMidiJack
                                         : page_.Holds());
    if (!held)
        started_.reset();
    return started_.has_value();
}

void RoutingKeys::Start(int id)
{
    const std::optional<Jack> jack = JackOf(id);
    if (!jack)
        return;
    if (jack->box) {
        if (!page_.BoxPressAt(*jack->box, jack->centre))
            return;
        jack->box->releaseMouse();
    } else {
        if (!page_.Press(jack->centre))
            return;
        page_.pageArea_.releaseMouse();
    }
    started_ = id;
}

void RoutingKeys::Finish(Point at)
{
    const std::optional<Jack> jack = JackOf(*started_);
    started_.reset();
    if (!jack)
        return;
    if (jack->box)
        page_.BoxReleaseAt(*jack->box, at);
    else
        page_.Release(at);
}

void RoutingKeys::Cancel()
{
    if (!Connecting())
        return;
    const std::optional<Jack> jack = JackOf(*started_);
    if (jack && jack->box)
        page_.BoxMoveTo(*jack->box, kNowhere);
    else
        page_.Move(kNowhere);
    Finish(kNowhere);
}

bool RoutingKeys::Key(int key, int& focused)
{
    const bool connecting = Connecting();
    const std::optional<Jack> jack = JackOf(focused);
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const std::vector<FocusPart> parts = Parts();
        std::vector<int> candidates;
        if (connecting) {
            candidates = LitJacks();
        } else {
            for (const FocusPart& part : parts)
                if (!jack || part.kind == FocusPart::Kind::Jack)
                    candidates.push_back(part.id);
        }
        const std::optional<int> next =
            controls::NearestPart(parts, focused, controls::ArrowDirection(key), candidates);
        if (!next)
            return true;
        focused = *next;
        // The rubber follows the focus to the lit jack.
        if (connecting) {
            const std::optional<Jack> target = JackOf(focused);
            const std::optional<Jack> source = JackOf(*started_);
            if (target && source && source->box)
                page_.BoxMoveTo(*source->box, target->centre);
            else if (target)
                page_.Move(target->centre);
        }
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (connecting) {
            if (const std::optional<Jack> target = JackOf(focused))
                Finish(target->centre);
        } else if (jack) {
            Start(focused);
        } else {
            const std::vector<FocusPart> parts = Parts();
            const auto part = std::ranges::find(parts, focused, &FocusPart::id);
            if (part == parts.end())
                return false;
            part->press();
        }
        return true;
    case Qt::Key_Escape:
        if (!connecting)
            return false;
        Cancel();
        return true;
    case Qt::Key_Delete:
        if (connecting || !jack || !IsLinked(focused))
            return jack.has_value();
        // The click on a linked jack unlinks it.
        Start(focused);
        if (started_)
            Finish(jack->centre);
        return true;
    default:
        return false;
    }
}

} // namespace routing

/*
 * Lets the keyboard do what the mouse does on the Wirefield page, by sending the page the same
 * presses, moves and releases at the centres of its jacks and buttons. Parts lists what can take
 * the focus, and Key moves the focus and opens, finishes or cancels a connection. An open
 * connection is the id in started_, set by Start once the page takes the press and cleared by
 * Finish. Connecting must be asked before started_ is used, because a mouse release can end the
 * press in between.
 */
#include "routing/RoutingKeys.h"

#include "card/Edition.h"
#include "resources/CommandIds.h"
#include "resources/JackNames.h"
#include "resources/ResourceIds.h"
#include "routing/BoxWindow.h"
#include "routing/RouteRequests.h"
#include "routing/RoutingBackground.h"
#include "routing/RoutingPage.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QStringList>
#include <algorithm>
#include <array>

namespace routing {

namespace {

using controls::FocusPart;
using geometry::AdatButton;
using geometry::Point;
using geometry::Rect;

// Part ids: a card jack by its code; a box jack and a button in ranges of their own.
constexpr int kBoxJackIds = 1000;
// Ids below 1000 are card jacks, those from 1000 up box jacks, those from 100000 up buttons;
// IsBoxJackId depends on this order.
constexpr int kButtonIds = 100000;
constexpr int BoxJackId(int slot, int jackIndex)
{
    // Slot 2, jack 3 gives 1000 + 16 + 3 = 1019, and dividing 19 by 8 gives both back; the five
    // jacks of a box fit in its group of eight.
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

// The ADAT buttons: their control codes and the pictures that print their captions.
struct AdatPart
{
    AdatButton button;
    int code;
    int captionPicture;
};
constexpr std::array<AdatPart, geometry::kAdatButtonCount> kAdatParts{{
    {AdatButton::Internal, controlid::AdatInternal, res::kAdatInternal},
    {AdatButton::Adat, controlid::AdatAdat, res::kAdatAdat},
    {AdatButton::Spdif, controlid::AdatSpdif, res::kAdatSpdif},
    {AdatButton::Master, controlid::AdatMaster, res::kAdatMasterPressed},
    {AdatButton::Slave, controlid::AdatSlave, res::kAdatSlavePressed},
}};

// Each jack's links, by its name, in the routing requests' names and the
// order of their state: an output port's source and link, a source's
// outputs, an input port's box jack, a box jack's ports. A source and an
// input port may share a name, so they are kept apart.
struct Links
{
    QHash<QString, QStringList> ofPort;   // output and input ports, box jacks
    QHash<QString, QStringList> ofSource; // sources
};

Links LinksOf(const QJsonObject& state)
{
    Links links;
    const auto link = [](QHash<QString, QStringList>& table, const QString& from,
                         const QJsonValue& to) {
        // Null is a link that the page does not show. A missing key, such as link on outputs other
        // than Output 3/4, is not null in Qt but reads as an empty string, hence the two tests.
        if (!to.isNull() && !to.toString().isEmpty())
            table[from] << to.toString();
    };
    for (const QJsonValue& value : state[QStringLiteral("outputs")].toArray()) {
        const QJsonObject output = value.toObject();
        const QString port = output[QStringLiteral("port")].toString();
        link(links.ofPort, port, output[QStringLiteral("source")]);
        // Links are entered from both ends, so that a source can name its outputs and a box jack
        // its ports; one source may feed several outputs, so the lists grow.
        link(links.ofSource, output[QStringLiteral("source")].toString(), port);
        link(links.ofPort, port, output[QStringLiteral("link")]);
        link(links.ofPort, output[QStringLiteral("link")].toString(), port);
    }
    for (const QJsonValue& value : state[QStringLiteral("inputs")].toArray()) {
        const QJsonObject input = value.toObject();
        const QString port = input[QStringLiteral("port")].toString();
        link(links.ofPort, port, input[QStringLiteral("link")]);
        link(links.ofPort, input[QStringLiteral("link")].toString(), port);
    }
    return links;
}

QString LinkText(const QStringList& linked)
{
    return linked.isEmpty() ? QStringLiteral("not linked")
                            : QStringLiteral("linked to ") + linked.join(QStringLiteral(", "));
}

bool IsSource(int code)
{
    return code >= jack::ExtMixer && code <= jack::WaveSpdifOut;
}

} // namespace

RoutingKeys::RoutingKeys(RoutingPage& page) : page_(page) {}

std::vector<FocusPart> RoutingKeys::Parts(bool described)
{
    const RoutingPage::Context& ctx = page_.ctx_;
    const card::CardContext& cards = ctx.cards;
    const geometry::JackLayout layout = page_.Layout();
    const Links links =
        described
            ? LinksOf(
                  RouteRequests(ctx.ctl, ctx.cards, ctx.model, ctx.shell).State(cards.currentCard))
            : Links{};
    std::vector<FocusPart> parts;
    const auto jackPart = [&](int id, const Rect& rect, QString name, const QStringList& linked) {
        // The pointer returned is into parts and goes stale with the next emplace_back, so use it
        // at once. The press keeps the id, not the place, so the jack is looked up again when it
        // is pressed.
        FocusPart& part = parts.emplace_back();
        part.id = id;
        part.rect = ToQRect(rect);
        part.kind = FocusPart::Kind::Jack;
        part.name = std::move(name);
        if (described)
            part.description = LinkText(linked);
        part.press = [this, id] { Click(id); };
        return &part;
    };
    for (const geometry::CardJack& jack : geometry::CardJacks(layout)) {
        // Leaves the loop rather than skipping one jack, so CardJacks has to list the output ports
        // and sources before the input and MIDI ports, which an edition without boxes does not
        // offer.
        if (cards.boxlessEdition && jack.code > jack::WaveSpdifOut)
            break;
        if (jack.rect.IsEmpty())
            continue;
        const QString name = QString::fromLatin1(geometry::CardJackName(layout, jack.code));
        // The name is the key into the routing state, so CardJackName and RouteRequests must spell
        // it alike; a mismatch would read as not linked.
        const QStringList linked =
            (IsSource(jack.code) ? links.ofSource : links.ofPort).value(name);
        // MIDI 2 takes no press.
        jackPart(jack.code, jack.rect, name, linked)->enabled = jack.code != jack::Midi2Port;
    }
    std::vector<const BoxView*> boxes;
    for (const BoxView& box : ctx.model.boxSlots[static_cast<std::size_t>(cards.currentCard)])
        if (box.IsPlaced() && box.shown)
            boxes.push_back(&box);
    // Boxes follow their rows on the page; the sort is stable, so equal rows keep slot order.
    std::ranges::stable_sort(boxes, {}, &BoxView::boxRow);
    for (const BoxView* box : boxes) {
        for (int index = 0; index <= 4; ++index) {
            if (geometry::BoxJackName(box->kind, index) == nullptr)
                continue;
            const Rect& rect =
                index < 4 ? box->jacks.audio[static_cast<std::size_t>(index)] : box->jacks.midi;
            const QString name = BoxJackLabel(*box, index);
            jackPart(BoxJackId(box->slot, index), rect, name, links.ofPort.value(name));
        }
    }
    // The buttons' clicks: the press and the release at the centre.
    const auto button = [&](const Rect& rect, int code, int picture) {
        if (rect.IsEmpty())
            return;
        FocusPart& part = parts.emplace_back();
        part.id = kButtonIds + code;
        part.rect = ToQRect(rect);
        part.name = QString::fromLatin1(geometry::PictureCaption(picture));
        part.press = [this, rect] {
            page_.Press(rect.Centre());
            page_.Release(rect.Centre());
        };
        // Master and Slave take presses only while ADAT is selected.
        part.enabled = (code != controlid::AdatMaster && code != controlid::AdatSlave) ||
                       ctx.model.adatSelected;
    };
    if (cards.Traits().hasResetButton)
        button(geometry::kResetButton, controlid::Reset, res::kResetButton);
    if (cards.Traits().hasDefaultButton)
        button(geometry::kDefaultButton, controlid::Default, res::kDefaultButtonPressed);
    // The edition needs no test here: button skips a rectangle that is empty.
    for (const AdatPart& adat : kAdatParts)
        button(ctx.adatButtonRect[static_cast<std::size_t>(adat.button)], adat.code,
               adat.captionPicture);
    return parts;
}

// A button's id ends as nullopt, and Key relies on that to tell buttons from jacks.
std::optional<RoutingKeys::Jack> RoutingKeys::JackOf(int id) const
{
    const RoutingPage::Context& ctx = page_.ctx_;
    if (IsBoxJackId(id)) {
        // 1019 gives slot 2 and jack 3. Slots count from 1 but the array from 0, so the range is
        // checked before indexing; indices 5 to 7 of a group are refused.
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

// Asks the functions that the painting uses, so the arrow keys reach just the lit jacks. Box jacks
// come back as the ids Parts gave them.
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
    // For id 1019 this asks whether a row ending at jack 3 holds link 146.
    if (IsBoxJackId(id))
        return BoxJackLinked(rows, LinkCode((id - kBoxJackIds) / 8), (id - kBoxJackIds) % 8);
    const int row = LinkRowOfPort(id);
    if (row < 0 || rows[static_cast<std::size_t>(row)] == 0)
        return false;
    // A stored link counts only while its box is placed; otherwise Delete leaves the port alone.
    const BoxView* box = ctx.model.SlotOfLink(c, rows[static_cast<std::size_t>(row)]);
    return box != nullptr && box->IsPlaced();
}

bool RoutingKeys::Connecting()
{
    if (!started_)
        return false;
    // A mouse release, or leaving the page, may have ended the press.
    const std::optional<Jack> jack = JackOf(*started_);
    // A press on a box jack is known by pressedItem lying in 113..117, one on the card by the
    // page's Holds. Once that fails, started_ is dropped, so later calls do not release a press
    // that is over.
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
        // A keyboard press has no mouse button to end it, so the widget gives up any mouse grab
        // while the connection stays open.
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
    // started_ must hold an id on entry. It is cleared before the release, so code run by the
    // release finds no connection open.
    started_.reset();
    if (!jack)
        return;
    if (jack->box)
        page_.BoxReleaseAt(*jack->box, at);
    else
        page_.Release(at);
}

void RoutingKeys::Click(int id)
{
    // Press and release at one point make the click that unlinks a linked jack. With no connection
    // open before, a refused press leaves started_ empty and no release follows.
    Start(id);
    if (started_)
        Finish(JackOf(id)->centre);
}

void RoutingKeys::Cancel()
{
    if (!Connecting())
        return;
    const std::optional<Jack> jack = JackOf(*started_);
    // The pointer moves off the page first and is released there. A release at the jack's own
    // centre would be a click, and that can unlink.
    if (jack && jack->box)
        page_.BoxMoveTo(*jack->box, kNowhere);
    else
        page_.Move(kNowhere);
    Finish(kNowhere);
}

// Returns true when the key is used up; only the arrow keys change focused.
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
        // While connecting, the arrows visit only the lit jacks. Otherwise, from a jack they stay
        // among jacks, and from a button or no focus they may go to any part.
        if (connecting) {
            candidates = LitJacks();
        } else {
            for (const FocusPart& part : parts)
                if (!jack || part.kind == FocusPart::Kind::Jack)
                    candidates.push_back(part.id);
        }
        const std::optional<int> next =
            controls::NearestPart(parts, focused, controls::ArrowDirection(key), candidates);
        // With no part that way the focus stays, yet the key counts as used.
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
        // The first Enter or Space on a jack opens the connection, the second ends it at the jack
        // then in focus; both on one jack make a click. Buttons are clicked at once through their
        // press.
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
        // Delete on a jack counts as used even with nothing to unlink or during a connection; on a
        // button it does not.
        if (connecting || !jack || !IsLinked(focused))
            return jack.has_value();
        // The click on a linked jack unlinks it.
        Click(focused);
        return true;
    default:
        return false;
    }
}

} // namespace routing

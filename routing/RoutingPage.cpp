/*
 * Turns mouse input on the routing page into changes of the routing model, and supplies the
 * picture that painting shows. A press records what was hit and grabs the mouse, moves update the
 * rubber line, the rubber curve or a button's look, and the release ends the gesture and passes a
 * drop, a click or a button's action on to the editor or the model. Gestures on the card and the
 * page buttons are tracked by holds_, those on a box by pressedJack in its slot; both share
 * pressedItem and the rubber curve. Picture must run before PaintRubber, which reads the state it
 * stored.
 */
#include "routing/RoutingPage.h"

#include "card/Edition.h"
#include "platform/PanelShell.h"
#include "resources/CommandIds.h"
#include "resources/MenuTables.h"
#include "routing/HitTest.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <optional>
#include <utility>

namespace routing {

namespace {

using geometry::AdatButton;
using geometry::Point;
using geometry::Rect;

QPoint ToQt(Point p)
{
    return {p.x, p.y};
}

// A page button's codes: the one the pressed item holds while it is pressed,
// and the one while the pointer left it with the button still down.
struct ButtonCodes
{
    int pressed;
    int released;
};
// The ADAT buttons in the order of geometry::AdatButton.
constexpr std::array<ButtonCodes, geometry::kAdatButtonCount> kAdatCodes{{
    {controlid::AdatInternal, controlid::AdatInternalReleased},
    {controlid::AdatAdat, controlid::AdatAdatReleased},
    {controlid::AdatSpdif, controlid::AdatSpdifReleased},
    {controlid::AdatMaster, controlid::AdatMasterReleased},
    {controlid::AdatSlave, controlid::AdatSlaveReleased},
}};
constexpr ButtonCodes kDefaultCodes{controlid::Default, controlid::DefaultReleased};
constexpr ButtonCodes kResetCodes{controlid::Reset, controlid::ResetReleased};

// Keeps both codes together with the rectangle, so that Move can switch between the two looks from
// one lookup.
struct HeldButton
{
    ButtonCodes codes;
    Rect rect;
};

// The page button whose pressed or released code this is, with its rectangle.
std::optional<HeldButton> ButtonOf(int code,
                                   const std::array<Rect, geometry::kAdatButtonCount>& adat)
{
    const auto holds = [code](const ButtonCodes& codes) {
        return code == codes.pressed || code == codes.released;
    };
    // One index serves both arrays, so kAdatCodes and the rectangles passed in must keep the same
    // order. A code that belongs to no button ends in nullopt, which callers take as "no page
    // button is held".
    for (std::size_t i = 0; i < kAdatCodes.size(); ++i)
        if (holds(kAdatCodes[i]))
            return HeldButton{kAdatCodes[i], adat[i]};
    if (holds(kDefaultCodes))
        return HeldButton{kDefaultCodes, geometry::kDefaultButton};
    if (holds(kResetCodes))
        return HeldButton{kResetCodes, geometry::kResetButton};
    return std::nullopt;
}

} // namespace

// Creates a box window for each slot of the cards that have box views and leaves the other entries
// null, so whoever takes a window from the table has to check it. Slots count from 1 but the
// arrays from 0: slot 1 is kept at index 0.
RoutingPage::RoutingPage(Context context, QWidget& pageArea) : ctx_(context), pageArea_(pageArea)
{
    for (int c = 0; c < card::CardContext::kMaxCards; ++c)
        for (int s = 1; s <= geometry::kBoxSlots; ++s)
            if (ctx_.model.HasBoxViews(c))
                windows_[static_cast<std::size_t>(c)][static_cast<std::size_t>(s - 1)] =
                    new BoxWindow(*this, c, s, &pageArea_);
}

// Defined here and not in the header because the unique_ptr to QMenu needs the complete type to
// delete it, and the header only declares that class.
RoutingPage::~RoutingPage() = default;

geometry::JackLayout RoutingPage::Layout() const
{
    return geometry::LayoutForCardKind(ctx_.cards.cardKind);
}

// Returns the model's own rows, not a copy, so a write through the result edits the routing.
// currentCard is used as an index unchecked and must be a valid one.
RouteRows& RoutingPage::Rows()
{
    return ctx_.model.routeTable[static_cast<std::size_t>(ctx_.cards.currentCard)];
}

// Finds the model's slot behind a box window. No range check is needed for windows made by the
// constructor, which passes them the card and slot.
BoxView& RoutingPage::SlotOf(const BoxWindow& box)
{
    return ctx_.model
        .boxSlots[static_cast<std::size_t>(box.Card())][static_cast<std::size_t>(box.Slot() - 1)];
}

// Takes a slot number from 1. The result is null for a card or slot out of range and also for a
// card that got no windows.
BoxWindow* RoutingPage::Window(int card, int slot) const
{
    if (!card::CardContext::IsTableIndex(card) || slot < 1 || slot > geometry::kBoxSlots)
        return nullptr;
    return windows_[static_cast<std::size_t>(card)][static_cast<std::size_t>(slot - 1)];
}

void RoutingPage::SyncBoxWindows()
{
    for (int c = 0; c < card::CardContext::kMaxCards; ++c) {
        for (int s = 1; s <= geometry::kBoxSlots; ++s) {
            BoxWindow* window = Window(c, s);
            if (!window)
                continue;
            const BoxView& box =
                ctx_.model.boxSlots[static_cast<std::size_t>(c)][static_cast<std::size_t>(s - 1)];
            // Mouse positions are converted with the same rectangle in OnPage, so a slot that
            // moves needs this call before its window's events give correct page points.
            window->setGeometry(box.rect.left, box.rect.top, box.rect.Width(), box.rect.Height());
            window->setVisible(box.shown && box.IsPlaced() && box.rect.Width() > 0);
        }
    }
}

bool RoutingPage::Holds() const
{
    return holds_;
}

// Undoes whatever a press set up, without calling the editor or a button's action. It may be
// called with nothing held: the mouse is released only where holds_ or a pressedJack shows a grab.
void RoutingPage::AbandonGesture()
{
    rubberStart = rubberEnd = QPoint();
    EndRubberCurve();
    dragBoxKind = 0;
    // A pressed jack is looked for on all cards, not just the current one, so a drag begun before
    // a change of card is ended too.
    for (int c = 0; c < card::CardContext::kMaxCards; ++c) {
        for (BoxView& box : ctx_.model.boxSlots[static_cast<std::size_t>(c)]) {
            if (box.pressedJack == 0)
                continue;
            box.pressedJack = 0;
            if (BoxWindow* window = Window(c, box.slot))
                window->releaseMouse();
        }
    }
    if (holds_)
        pageArea_.releaseMouse();
    holds_ = false;
    // The page's own codes only: a header button keeps its press.
    int& pressedItem = ctx_.pressedItem;
    if (ButtonOf(pressedItem, ctx_.adatButtonRect) ||
        (pressedItem > 0 && pressedItem <= jack::BoxMidiJack))
        pressedItem = 0;
}

// Starts with both ends at the anchor; later moves replace the curve but keep this anchor.
void RoutingPage::StartRubberCurve(QPoint anchor)
{
    curveAnchor_ = anchor;
    curveId_ = curveList.Add(anchor, anchor, nullptr);
    curveActive_ = true;
}

void RoutingPage::MoveRubberCurve(QPoint to)
{
    if (!curveActive_)
        return;
    // The curve is replaced and not edited, so its id changes with each move and has to be stored
    // again for the next removal.
    curveList.Remove(curveId_);
    curveId_ = curveList.Add(curveAnchor_, to, nullptr);
    ctx_.shell.Redraw();
}

// Also reached when no curve was started, for instance after a straight line or a button press is
// abandoned; curveList.Remove then gets id 0 and has to accept it. The redraw is left to the
// caller.
void RoutingPage::EndRubberCurve()
{
    curveActive_ = false;
    curveList.Remove(curveId_);
    curveId_ = 0;
}

// Tests the card's jacks first and returns before the remaining buttons are looked at if one was
// hit. Midi2Port counts as no hit, so no drag starts there. True means that the page has taken the
// press and grabbed the mouse.
bool RoutingPage::Press(Point p)
{
    int& pressedItem = ctx_.pressedItem;
    const int jackCode = HitCardJack(Layout(), p, ctx_.cards.boxlessEdition);
    const bool jackHit = jackCode != 0 && jackCode != jack::Midi2Port;
    if (jackHit) {
        dragSource = jackCode;
        pressedItem = jackCode;
        ctx_.shell.Redraw();
        const QPoint anchor = ToQt(geometry::CardJackRect(Layout(), jackCode).Centre());
        // The jack code picks the rubber shape: codes up to WaveSpdifOut pull a straight line,
        // higher ones a curve. The line starts with equal ends, which PaintRubber takes as nothing
        // to draw yet.
        if (jackCode <= jack::WaveSpdifOut)
            rubberStart = rubberEnd = anchor;
        else
            StartRubberCurve(anchor);
        pageArea_.grabMouse();
        holds_ = true;
        // Release uses this to tell a click from a drop. Button presses need not clear it, because
        // their release returns before it is read.
        dragMoved = false;
    }
    bool buttonHit = false;
    // The press is taken on every card; whether the card has a reset button is checked in Release
    // before the links are sent again.
    if (geometry::kResetButton.Contains(p)) {
        pressedItem = controlid::Reset;
        ctx_.shell.Redraw();
        pageArea_.grabMouse();
        holds_ = buttonHit = true;
    }
    if (jackHit)
        return true;
    const auto adat = [this](AdatButton button) {
        return ctx_.adatButtonRect[static_cast<std::size_t>(button)];
    };
    // Master and Slave take presses only while ADAT is selected.
    const Rect master = ctx_.model.adatSelected ? adat(AdatButton::Master) : Rect{};
    const Rect slave = ctx_.model.adatSelected ? adat(AdatButton::Slave) : Rect{};
    // A button that cannot be used now keeps its place with an empty rectangle, so the table stays
    // at six entries. The first rectangle that contains the point wins.
    const std::array<std::pair<Rect, int>, 6> candidates{{
        {adat(AdatButton::Internal), controlid::AdatInternal},
        {adat(AdatButton::Adat), controlid::AdatAdat},
        {adat(AdatButton::Spdif), controlid::AdatSpdif},
        {master, controlid::AdatMaster},
        {slave, controlid::AdatSlave},
        {ctx_.cards.Traits().hasDefaultButton ? geometry::kDefaultButton : Rect{},
         controlid::Default},
    }};
    for (const auto& [rect, code] : candidates) {
        if (rect.Contains(p)) {
            pressedItem = code;
            ctx_.shell.Redraw();
            pageArea_.grabMouse();
            holds_ = true;
            return true;
        }
    }
    return buttonHit;
}

// For a held button, swaps the pressed and released codes as the pointer crosses its edge, which
// is what later decides in Release whether the button acts. Otherwise the free end of the line or
// curve follows the pointer.
void RoutingPage::Move(Point p)
{
    int& pressedItem = ctx_.pressedItem;
    if (const std::optional<HeldButton> button = ButtonOf(pressedItem, ctx_.adatButtonRect)) {
        const int look = button->rect.Contains(p) ? button->codes.pressed : button->codes.released;
        if (look != pressedItem) {
            pressedItem = look;
            ctx_.shell.Redraw();
            return;
        }
    }
    // The point (0, 0) stands for "no straight line", the value that Release and AbandonGesture
    // restore. A jack centre used as an anchor must therefore not lie there.
    if (rubberStart != QPoint(0, 0)) {
        rubberEnd = ToQt(p);
        ctx_.shell.Redraw();
    } else if (curveActive_) {
        MoveRubberCurve(ToQt(p));
    }
    dragMoved = true;
}

// Ends a button press or a jack drag. A button acts only if pressedItem still holds its pressed
// code; when the pointer was moved off it, the released code matches no action and the press is
// merely cleared.
void RoutingPage::Release(Point p)
{
    int& pressedItem = ctx_.pressedItem;
    for (std::size_t i = 0; i < kAdatCodes.size(); ++i)
        if (pressedItem == kAdatCodes[i].pressed)
            ctx_.model.PressAdatButton(static_cast<AdatButton>(i));
    switch (pressedItem) {
    case controlid::Default:
        ctx_.model.RestoreDefaultSources();
        pageArea_.releaseMouse();
        holds_ = false;
        pressedItem = 0;
        ctx_.shell.Redraw();
        return;
    case controlid::Reset:
        if (ctx_.cards.Traits().hasResetButton)
            ctx_.model.ResendBoxLinks();
        break;
    default:
        break;
    }
    // Ends the press for the ADAT buttons, Reset and a Default button left with the pointer
    // outside. Returning here keeps a button's release from being taken as a click on the last
    // dragSource.
    if (ButtonOf(pressedItem, ctx_.adatButtonRect)) {
        pageArea_.releaseMouse();
        holds_ = false;
        pressedItem = 0;
        ctx_.shell.Redraw();
        return;
    }
    rubberStart = rubberEnd = QPoint();
    pressedItem = 0;
    EndRubberCurve();
    ctx_.shell.Redraw();
    // The rubber state above is cleared even when the page holds no gesture, but dragSource may be
    // left from an earlier press, so no edit may follow without holds_.
    if (!holds_)
        return;
    pageArea_.releaseMouse();
    holds_ = false;
    // The mouse and the gesture state are given up before the editor is called. A drag that ends
    // on no target changes nothing, while a press without a move counts as a click on the jack.
    if (dragMoved) {
        const int target = HitTestDrop(ctx_.model, ctx_.cards.currentCard, Layout(), dragSource, p);
        if (target != 0)
            ctx_.editor.DropFromCardJack(dragSource, target);
    } else {
        ctx_.editor.ClickCardJack(dragSource);
    }
}

// Adds the box's corner to the position within its window. While the window grabs the mouse the
// position can lie outside it: with the box at left 200, x = -15 gives 185 on the page.
Point RoutingPage::OnPage(const BoxWindow& window, const QMouseEvent& event)
{
    const BoxView& box = SlotOf(window);
    const QPoint at = event.position().toPoint();
    return {box.rect.left + at.x(), box.rect.top + at.y()};
}

bool RoutingPage::BoxPress(BoxWindow& window, QMouseEvent& event)
{
    return BoxPressAt(window, OnPage(window, event));
}

void RoutingPage::BoxMove(BoxWindow& window, QMouseEvent& event)
{
    BoxMoveTo(window, OnPage(window, event));
}

void RoutingPage::BoxRelease(BoxWindow& window, QMouseEvent& event)
{
    BoxReleaseAt(window, OnPage(window, event));
}

// Starts a curve from the box jack under the point. The box window grabs the mouse here, so holds_
// stays unset and pressedJack alone marks the gesture for BoxMoveTo and BoxReleaseAt.
bool RoutingPage::BoxPressAt(BoxWindow& window, Point q)
{
    BoxView& box = SlotOf(window);
    dragBoxKind = box.kind;
    // Indexes 0 to 3 are the audio jacks and 4 is the MIDI jack, so the third audio jack gets the
    // code BoxJack1 + 2.
    for (int index = 0; index < 5; ++index) {
        const Rect& rect =
            index < 4 ? box.jacks.audio[static_cast<std::size_t>(index)] : box.jacks.midi;
        if (!rect.Contains(q))
            continue;
        box.pressedJack = jack::BoxJack1 + index;
        ctx_.pressedItem = box.pressedJack;
        ctx_.shell.Redraw();
        StartRubberCurve(ToQt(rect.Centre()));
        window.grabMouse();
        box.moved = false;
        return true;
    }
    return false;
}

void RoutingPage::BoxMoveTo(BoxWindow& window, Point q)
{
    BoxView& box = SlotOf(window);
    if (box.pressedJack == 0)
        return;
    MoveRubberCurve(ToQt(q));
    box.moved = true;
}

// Finishes a box drag as a drop if the pointer moved, else as a click. Without a pressed jack it
// returns at once, so a release that follows a missed press does no edit.
void RoutingPage::BoxReleaseAt(BoxWindow& window, Point q)
{
    BoxView& box = SlotOf(window);
    if (box.pressedJack == 0)
        return;
    EndRubberCurve();
    window.releaseMouse();
    ctx_.pressedItem = 0;
    // Copied because the slot's field is cleared before the editor gets the code.
    const int pressed = box.pressedJack;
    if (box.moved) {
        const int target = HitTestDrop(ctx_.model, ctx_.cards.currentCard, Layout(), pressed, q);
        box.pressedJack = 0;
        dragBoxKind = 0;
        if (target == 0) {
            ctx_.shell.Redraw();
            return;
        }
        ctx_.editor.DropFromBoxJack(box.slot, pressed, target);
    } else {
        box.pressedJack = 0;
        dragBoxKind = 0;
        ctx_.editor.ClickBoxJack(box.slot, pressed);
    }
}

// Builds the menu afresh from the resource table so that its check marks and enabled items match
// the box as it is now. An unplaced box gets no menu.
void RoutingPage::BoxMenu(BoxWindow& window, QPoint globalPosition)
{
    BoxView& box = SlotOf(window);
    if (!box.IsPlaced())
        return;
    const int card = window.Card();
    const int slot = window.Slot();
    // popup returns while the menu is still open, so the menu is kept in a member; the one from
    // the previous call is deleted here.
    boxMenu_ = std::make_unique<QMenu>();
    const res::menus::Menu* menu = res::menus::FindMenu(res::menus::kBoxPopup);
    // The box's own commands: remove, number 1..6, and the NewBox flag.
    const auto run = [this, card, slot](int id) {
        // The slot is looked up when an item is chosen, not when the menu opens, so the command
        // works on what the slot holds at that moment.
        BoxView& target =
            ctx_.model.boxSlots[static_cast<std::size_t>(card)][static_cast<std::size_t>(slot - 1)];
        if (id == cmd::box::Remove) {
            ctx_.model.RemoveBox(target.boxRow);
        } else if (id >= cmd::box::Number1 && id <= cmd::box::Number6) {
            // The ids of the numbers must be consecutive, since the box number is worked out from
            // the distance to Number1: Number1 + 2 gives 3. The check mark below uses the same sum
            // in reverse.
            ctx_.model.NumberBox(slot, id - cmd::box::Number1 + 1);
        } else if ((id == cmd::box::OldBox || id == cmd::box::NewBox) &&
                   target.kind != boxkind::CorralMaster && target.kind != boxkind::PlinthSynth) {
            // The difference is 0 for OldBox, so the two ids must be neighbours for the result to
            // serve as a flag.
            ctx_.model.MarkNewBox(slot, id - cmd::box::OldBox);
        }
    };
    for (const res::menus::MenuItem& item : menu->items) {
        if (item.kind == res::menus::MenuItem::Kind::Command) {
            QAction* action = boxMenu_->addAction(QString::fromLatin1(item.text));
            const int id = item.id;
            QObject::connect(action, &QAction::triggered, boxMenu_.get(), [run, id] { run(id); });
        } else if (item.kind == res::menus::MenuItem::Kind::Submenu) {
            QMenu* numbers = boxMenu_->addMenu(QString::fromLatin1(item.text));
            for (const res::menus::MenuItem& number : item.items) {
                QAction* action = numbers->addAction(QString::fromLatin1(number.text));
                const int id = number.id;
                action->setCheckable(true);
                action->setChecked(id == cmd::box::Number1 - 1 + box.boxNumber);
                // Number 4 belongs to the Tessel Input that came with the card.
                action->setEnabled(!(id == cmd::box::Number4 && ctx_.cards.cardHasInputBox));
                QObject::connect(action, &QAction::triggered, numbers, [run, id] { run(id); });
            }
            const bool fixedNumber = box.kind == boxkind::CorralMaster ||
                                     box.kind == boxkind::PlinthSynth ||
                                     box.kind == boxkind::TesselInput;
            numbers->menuAction()->setEnabled(!fixedNumber);
        }
    }
    boxMenu_->popup(globalPosition);
}

// Fills state_ for the picture, but also writes to the model: the shown clock source and rate, and
// the links that it drops. The steps depend on their order, as the rows are copied last.
void RoutingPage::ReadPictureState(QSize size)
{
    const card::CardContext& cards = ctx_.cards;
    RoutingModel& model = ctx_.model;
    const int c = cards.currentCard;
    RoutingBackground& state = state_.background;
    state.size = size;
    state.cardKind = cards.cardKind;
    state.boxlessEdition = cards.boxlessEdition;
    state.dvdEdition = cards.dvdEdition;
    state.boxes = model.boxSlots[static_cast<std::size_t>(c)];
    state.pressedItem = ctx_.pressedItem;
    state.dragBoxKind = dragBoxKind;
    state.adatInternal = model.adatInternal;
    state.adatSelected = model.adatSelected;
    state.adatSpdif = model.adatSpdif;
    state.adatButtonRect = ctx_.adatButtonRect;
    state_.lineColors = ctx_.lineColors;

    // The clock display follows the card at every paint.
    model.shownClockSource = ctx_.ctl.iClockSource();
    // Source 1 reads the codec's rate and source 2 the S/PDIF rate. With another source the rate
    // shown before is kept.
    if (model.shownClockSource == 1)
        model.shownSampleRate = ctx_.ctl.iCodecSampleRate(0);
    else if (model.shownClockSource == 2)
        model.shownSampleRate = ctx_.ctl.iSpdifSampleRate(0);
    state.clockSource = model.shownClockSource;
    state.sampleRate = model.shownSampleRate;
    state.rateLocked = ctx_.ctl.GetRateLocked() != 0;

    RouteRows& rows = Rows();
    state.masterOnInput12 = model.MasterOnInput12(c);
    // Output 3/4 follows the master's Rear jack only while that box is there;
    // links to an emptied slot are dropped.
    const BoxView* master = rows[Outpu2B] != 0 ? model.SlotOfLink(c, rows[Outpu2B]) : nullptr;
    if (master == nullptr || !master->IsPlaced())
        rows[Outpu2B] = 0;
    model.PruneLinks();
    // Copied after the pruning, so the picture is compared and drawn without links to emptied
    // slots.
    state_.rows = rows;
}

// The image belongs to picture_ and is changed in place by a later call, so a caller that needs
// this state for longer must copy it.
const QImage& RoutingPage::Picture(QSize size, qreal ratio)
{
    ReadPictureState(size);
    return picture_.Update(state_, size, ratio);
}

// Reads the edition and the buttons from the last ReadPictureState. In the boxless edition the
// ADAT buttons are drawn after the line and curves so that these do not cover them.
void RoutingPage::PaintRubber(QPainter& surface) const
{
    if (rubberStart != rubberEnd)
        DrawStraightLine(surface, rubberStart, rubberEnd, kRubberColour);
    curveList.DrawAll(surface);
    if (state_.background.boxlessEdition)
        state_.background.DrawAdatButtons(surface, true);
}

// Gives the area that the rubber drawing covers, for a partial repaint.
QRect RoutingPage::RubberBounds() const
{
    QRect bounds;
    // The line is 2 pixels wide about its ends.
    if (rubberStart != rubberEnd)
        bounds = QRect(rubberStart, rubberEnd).normalized().adjusted(-2, -2, 2, 2);
    for (const CurveItem& item : curveList.Items())
        if (item.visible)
            bounds |= item.Bounds();
    return bounds;
}

} // namespace routing

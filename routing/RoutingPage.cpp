#include "routing/RoutingPage.h"

#include "card/Edition.h"
#include "platform/PanelShell.h"
#include "resources/CommandIds.h"
#include "resources/MenuTables.h"
#include "routing/HitTest.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace routing {

namespace {

using geometry::CardJackCentre;
using geometry::CardJackRect;
using geometry::Point;
using geometry::Rect;

QPoint ToQt(Point p)
{
    return {p.x, p.y};
}

// The routing page's buttons: pressed code, released-look code, rectangle index.
enum class PageButton
{
    Internal,
    Adat,
    Spdif,
    Master,
    Slave,
    Default,
    Reset,
};
struct ButtonCodes
{
    PageButton button;
    int pressed;
    int released;
};
constexpr std::array<ButtonCodes, 7> kButtons{{
    {PageButton::Internal, controlid::AdatInternal, controlid::AdatInternalReleased},
    {PageButton::Adat, controlid::AdatAdat, controlid::AdatAdatReleased},
    {PageButton::Spdif, controlid::AdatSpdif, controlid::AdatSpdifReleased},
    {PageButton::Master, controlid::AdatMaster, controlid::AdatMasterReleased},
    {PageButton::Slave, controlid::AdatSlave, controlid::AdatSlaveReleased},
    {PageButton::Default, controlid::Default, controlid::DefaultReleased},
    {PageButton::Reset, controlid::Reset, controlid::ResetReleased},
}};
constexpr Rect kResetRect{340, 66, 399, 86};
constexpr Rect kDefaultRect{397, 68, 474, 86};

// The clock display's top-left corner: the clock source; the lock label and
// the rate lie 20 rows below.
QPoint ClockCorner(int cardKind)
{
    const geometry::Point corner = geometry::ClockDisplayCorner(cardKind);
    return {corner.x, corner.y};
}

std::optional<ButtonCodes> ButtonOf(int code)
{
    for (const ButtonCodes& codes : kButtons)
        if (code == codes.pressed || code == codes.released)
            return codes;
    return std::nullopt;
}

// Line colours by their place in the profile's table.
enum ColourIndex
{
    kSpdifInColour,
    kBoxIn1,
    kBoxIn2,
    kBoxIn3,
    kBoxIn4,
    kMidi1Colour,
    kMidi2Colour,
    kSpdifOutColour,
    kOutPut1,
    kOutPut2,
    kOutPut3,
    kOutPut4,
};

struct Highlight
{
    int picture;
    int jack;
};

// What a press on a card jack lights on the card: the jacks it can reach.
std::vector<Highlight> CardHighlights(int pressed, bool kind6)
{
    std::vector<Highlight> lit;
    const auto add = [&lit](int picture, std::initializer_list<int> jacks) {
        for (int jack : jacks)
            lit.push_back({picture, jack});
    };
    switch (pressed) {
    case jack::SpdifOutPort:
    case jack::Output12: {
        const int wave = pressed == jack::SpdifOutPort ? jack::WaveSpdifOut : jack::WaveOut12;
        if (kind6) {
            add(542, {33});
            add(544, {34, 35});
            add(542, {36, 37, 38, wave});
        } else {
            add(160, {33});
            add(148, {34, 35, 36, 37, 38, wave});
        }
        break;
    }
    case jack::Output34:
    case jack::Output56:
    case jack::Output78: {
        const int wave = pressed + 21;
        if (kind6) {
            add(544, {34, 35});
            add(542, {36, 37, 38, wave});
        } else {
            add(148, {34, 35, 36, 37, 38, wave});
        }
        break;
    }
    case jack::ExtMixer:
        if (kind6) {
            add(543, {17});
            add(523, {18});
        } else {
            add(148, {17});
            add(159, {18});
        }
        break;
    case jack::SpdifInSource:
    case jack::Input12Source:
    case jack::Input34Source:
    case jack::Input56Source:
    case jack::Input78Source:
        if (kind6) {
            add(543, {17});
            add(523, {18, 19, 20, 21});
        } else {
            add(148, {17});
            add(159, {18});
            add(158, {19});
            add(162, {20});
            add(161, {21});
        }
        break;
    case jack::WaveOut12:
    case jack::WaveOut34:
    case jack::WaveOut56:
    case jack::WaveOut78: {
        static constexpr std::array<int, 4> kPictures{159, 158, 162, 161};
        const int output = pressed - 21;
        add(kind6 ? 523 : kPictures[static_cast<std::size_t>(output - jack::Output12)], {output});
        break;
    }
    case jack::WaveSpdifOut:
        add(kind6 ? 543 : 148, {17});
        break;
    default:
        break;
    }
    return lit;
}

} // namespace

BoxWindow::BoxWindow(RoutingPage& page, int card, int slot, QWidget* parent)
    : QWidget(parent), page_(page), card_(card), slot_(slot)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setUpdatesEnabled(false);
    setObjectName(QStringLiteral("BOX"));
    hide();
}

void BoxWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        pressBelongsToPage_ = !page_.BoxPress(*this, *event);
        if (pressBelongsToPage_)
            SendToPage(*event);
    } else if (event->button() == Qt::RightButton && !QWidget::mouseGrabber()) {
        page_.BoxMenu(*this, event->globalPosition().toPoint());
    }
}

void BoxWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (pressBelongsToPage_)
        SendToPage(*event);
    else
        page_.BoxMove(*this, *event);
}

void BoxWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (pressBelongsToPage_) {
        pressBelongsToPage_ = false;
        SendToPage(*event);
        return;
    }
    page_.BoxRelease(*this, *event);
}

void BoxWindow::SendToPage(const QMouseEvent& event)
{
    // A double click on the box is two presses, as on the card's own box.
    const QEvent::Type type =
        event.type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : event.type();
    QMouseEvent sent(type, mapToParent(event.position()), event.scenePosition(),
                     event.globalPosition(), event.button(), event.buttons(), event.modifiers(),
                     event.pointingDevice());
    QCoreApplication::sendEvent(parentWidget(), &sent);
}

RoutingPage::RoutingPage(Context context, QWidget& pageArea) : ctx_(context), pageArea_(pageArea)
{
    for (int c = 0; c < card::CardContext::kMaxCards; ++c)
        for (int s = 1; s <= geometry::kBoxSlots; ++s)
            if (ctx_.model.HasBoxViews(c))
                windows_[static_cast<std::size_t>(c)][static_cast<std::size_t>(s - 1)] =
                    new BoxWindow(*this, c, s, &pageArea_);
}

RoutingPage::~RoutingPage() = default;

geometry::JackLayout RoutingPage::Layout() const
{
    return geometry::LayoutForCardKind(ctx_.cards.cardKind);
}

RouteRows& RoutingPage::Rows()
{
    return ctx_.model.routeTable[static_cast<std::size_t>(ctx_.cards.currentCard)];
}

BoxView& RoutingPage::SlotOf(const BoxWindow& box)
{
    return ctx_.model.boxSlots[static_cast<std::size_t>(box.Card())][static_cast<std::size_t>(box.Slot() - 1)];
}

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
            const BoxView& box = ctx_.model.boxSlots[static_cast<std::size_t>(c)][static_cast<std::size_t>(s - 1)];
            window->setGeometry(box.rect.left, box.rect.top, box.rect.Width(), box.rect.Height());
            window->setVisible(box.shown && box.IsPlaced() && box.rect.Width() > 0);
        }
    }
}

bool RoutingPage::Holds() const
{
    return holds_;
}

void RoutingPage::AbandonGesture()
{
    rubberStart = rubberEnd = QPoint();
    EndRubberCurve();
    dragBoxKind = 0;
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
    if (ButtonOf(pressedItem) || (pressedItem > 0 && pressedItem <= jack::BoxMidiJack))
        pressedItem = 0;
}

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
    curveList.Remove(curveId_);
    curveId_ = curveList.Add(curveAnchor_, to, nullptr);
    ctx_.shell.Redraw();
}

void RoutingPage::EndRubberCurve()
{
    curveActive_ = false;
    curveList.Remove(curveId_);
    curveId_ = 0;
}

bool RoutingPage::Press(Point p)
{
    int& pressedItem = ctx_.pressedItem;
    const int jackCode = HitCardJack(Layout(), p, ctx_.cards.boxlessEdition);
    const bool jackHit = jackCode != 0 && jackCode != jack::Midi2Port;
    if (jackHit) {
        dragSource = jackCode;
        pressedItem = jackCode;
        ctx_.shell.Redraw();
        const QPoint anchor = ToQt(CardJackRect(Layout(), jackCode).Centre());
        if (jackCode <= jack::WaveSpdifOut)
            rubberStart = rubberEnd = anchor;
        else
            StartRubberCurve(anchor);
        pageArea_.grabMouse();
        holds_ = true;
        dragMoved = false;
    }
    bool buttonHit = false;
    if (kResetRect.Contains(p)) {
        pressedItem = controlid::Reset;
        ctx_.shell.Redraw();
        pageArea_.grabMouse();
        holds_ = buttonHit = true;
    }
    if (jackHit)
        return true;
    const auto& adat = ctx_.adatButtonRect;
    const std::array<std::pair<Rect, int>, 6> candidates{{
        {adat[0], controlid::AdatInternal},
        {adat[1], controlid::AdatAdat},
        {adat[2], controlid::AdatSpdif},
        {ctx_.model.adatSelected ? adat[3] : Rect{}, controlid::AdatMaster},
        {ctx_.model.adatSelected ? adat[4] : Rect{}, controlid::AdatSlave},
        {ctx_.cards.Traits().hasDefaultButton ? kDefaultRect : Rect{}, controlid::Default},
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

void RoutingPage::Move(Point p)
{
    int& pressedItem = ctx_.pressedItem;
    if (const std::optional<ButtonCodes> button = ButtonOf(pressedItem)) {
        Rect rect;
        switch (button->button) {
        case PageButton::Reset:
            rect = kResetRect;
            break;
        case PageButton::Default:
            rect = kDefaultRect;
            break;
        default:
            rect = ctx_.adatButtonRect[static_cast<std::size_t>(button->button)];
            break;
        }
        const int look = rect.Contains(p) ? button->pressed : button->released;
        if (look != pressedItem) {
            pressedItem = look;
            ctx_.shell.Redraw();
            return;
        }
    }
    if (rubberStart != QPoint(0, 0)) {
        rubberEnd = ToQt(p);
        ctx_.shell.Redraw();
    } else if (curveActive_) {
        MoveRubberCurve(ToQt(p));
    }
    dragMoved = true;
}

void RoutingPage::Release(Point p)
{
    int& pressedItem = ctx_.pressedItem;
    switch (pressedItem) {
    case controlid::AdatInternal:
        ctx_.model.PressAdatButton(geometry::AdatButton::Internal);
        break;
    case controlid::AdatAdat:
        ctx_.model.PressAdatButton(geometry::AdatButton::Adat);
        break;
    case controlid::AdatSpdif:
        ctx_.model.PressAdatButton(geometry::AdatButton::Spdif);
        break;
    case controlid::AdatMaster:
        ctx_.model.PressAdatButton(geometry::AdatButton::Master);
        break;
    case controlid::AdatSlave:
        ctx_.model.PressAdatButton(geometry::AdatButton::Slave);
        break;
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
    if (ButtonOf(pressedItem)) {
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
    if (!holds_)
        return;
    pageArea_.releaseMouse();
    holds_ = false;
    if (dragMoved) {
        const int target = HitTestDrop(ctx_.model, ctx_.cards.currentCard, Layout(), dragSource, p);
        if (target != 0)
            ctx_.editor.DropFromCardJack(dragSource, target);
    } else {
        ctx_.editor.ClickCardJack(dragSource);
    }
}

bool RoutingPage::BoxPress(BoxWindow& window, QMouseEvent& event)
{
    BoxView& box = SlotOf(window);
    const Point q{box.rect.left + event.position().toPoint().x(), box.rect.top + event.position().toPoint().y()};
    dragBoxKind = box.kind;
    for (int index = 0; index < 5; ++index) {
        const Rect& rect = index < 4 ? box.jacks.audio[static_cast<std::size_t>(index)] : box.jacks.midi;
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

void RoutingPage::BoxMove(BoxWindow& window, QMouseEvent& event)
{
    BoxView& box = SlotOf(window);
    if (box.pressedJack == 0)
        return;
    MoveRubberCurve(QPoint(box.rect.left, box.rect.top) + event.position().toPoint());
    box.moved = true;
}

void RoutingPage::BoxRelease(BoxWindow& window, QMouseEvent& event)
{
    BoxView& box = SlotOf(window);
    if (box.pressedJack == 0)
        return;
    const Point q{box.rect.left + event.position().toPoint().x(), box.rect.top + event.position().toPoint().y()};
    EndRubberCurve();
    window.releaseMouse();
    ctx_.pressedItem = 0;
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

void RoutingPage::BoxMenu(BoxWindow& window, QPoint globalPosition)
{
    BoxView& box = SlotOf(window);
    if (!box.IsPlaced())
        return;
    const int card = window.Card();
    const int slot = window.Slot();
    boxMenu_ = std::make_unique<QMenu>();
    const res::menus::Menu* menu = res::menus::FindMenu(res::menus::kBoxPopup);
    // The box's own commands: remove, number 1..6, and the NewBox flag.
    const auto run = [this, card, slot](int id) {
        BoxView& target = ctx_.model.boxSlots[static_cast<std::size_t>(card)][static_cast<std::size_t>(slot - 1)];
        if (id == cmd::box::Remove) {
            ctx_.model.RemoveBox(target.boxRow);
        } else if (id >= cmd::box::Number1 && id <= cmd::box::Number6) {
            target.boxNumber = id - cmd::box::Number1 + 1;
            ctx_.model.ApplyRouting(1);
            ctx_.shell.Redraw();
        } else if ((id == cmd::box::OldBox || id == cmd::box::NewBox) &&
                   target.kind != boxkind::CorralMaster && target.kind != boxkind::PlinthSynth) {
            target.newBox = id - cmd::box::OldBox;
            ctx_.shell.Redraw();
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
            const bool fixedNumber = box.kind == boxkind::CorralMaster || box.kind == boxkind::PlinthSynth ||
                                     box.kind == boxkind::TesselInput;
            numbers->menuAction()->setEnabled(!fixedNumber);
        }
    }
    boxMenu_->popup(globalPosition);
}

void RoutingPage::ReadPictureState(QSize size)
{
    const card::CardContext& cards = ctx_.cards;
    RoutingModel& model = ctx_.model;
    const int c = cards.currentCard;
    BackgroundState& state = state_.background;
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
    if (model.shownClockSource == 1)
        model.shownSampleRate = ctx_.ctl.iCodecSampleRate(0);
    else if (model.shownClockSource == 2)
        model.shownSampleRate = ctx_.ctl.iSpdifSampleRate(0);
    state.clockSource = model.shownClockSource;
    state.sampleRate = model.shownSampleRate;
    state.rateLocked = ctx_.ctl.GetRateLocked() != 0;

    RouteRows& rows = Rows();
    state.masterOnInput12 = rows[Inpu1] != 0 && model.LinksKind(c, rows[Inpu1], boxkind::CorralMaster);
    // Output 3/4 follows the master's Rear jack only while that box is there;
    // links to an emptied slot are dropped.
    const BoxView* master = rows[Outpu2B] != 0 ? model.SlotOfLink(c, rows[Outpu2B]) : nullptr;
    if (master == nullptr || !master->IsPlaced())
        rows[Outpu2B] = 0;
    model.PruneLinks();
    state_.rows = rows;
}

const QImage& RoutingPage::Picture(QSize size, qreal ratio, const controls::LogicalPalette* palette)
{
    ReadPictureState(size);
    const QImage& background = background_.Update(
        state_.background, size, ratio, [palette](QPainter& surface, const BackgroundState& state) {
            DrawBackground(surface, palette, state);
        });
    const Links links = LinksOf(state_);
    const bool changed = picture_.size() != background.size() ||
                         picture_.devicePixelRatio() != ratio ||
                         pictureBackground_ != background_.Generation();
    if (!changed && links == drawnLinks_)
        return picture_;
    // A line's part is drawn exactly as the whole line draws it there only
    // where a logical pixel is whole device pixels and while the page holds
    // the line whole.
    const bool whole = changed || ratio != std::floor(ratio) ||
                       std::any_of(links.begin(), links.end(), [this, size](const Link& link) {
                           return link.kind == Link::Kind::Line && !LineOf(link).FitsOn(size);
                       });
    if (picture_.size() != background.size())
        picture_ = QImage(background.size(), QImage::Format_RGB32);
    picture_.setDevicePixelRatio(ratio);
    QPainter surface(&picture_);
    pictureChanges_.clear();
    if (whole) {
        const QRect page(QPoint(0, 0), size);
        controls::CopyPictureRect(surface, background, page);
        DrawLinks(surface, links);
        pictureChanges_.push_back(page);
    } else {
        // Where a link left or arrived the background comes back, and every
        // link that passes there is drawn again there, in their order.
        for (std::size_t i = 0; i < links.size(); ++i) {
            if (links[i] == drawnLinks_[i])
                continue;
            for (const QRect& rect : {drawnBounds_[i], LinkBounds(links[i])})
                if (!rect.isEmpty())
                    pictureChanges_.push_back(rect);
        }
        for (const QRect& rect : pictureChanges_) {
            controls::CopyPictureRect(surface, background, rect);
            for (const Link& link : links)
                if (LinkBounds(link).intersects(rect))
                    DrawLink(surface, link, &rect);
        }
    }
    drawnLinks_ = links;
    for (std::size_t i = 0; i < links.size(); ++i)
        drawnBounds_[i] = LinkBounds(links[i]);
    pictureBackground_ = background_.Generation();
    ++pictureGeneration_;
    return picture_;
}

uint64_t RoutingPage::PictureGeneration() const
{
    return pictureGeneration_;
}

const std::vector<QRect>& RoutingPage::PictureChanges() const
{
    return pictureChanges_;
}

void RoutingPage::DrawBackground(QPainter& surface, const controls::LogicalPalette* palette,
                                 const BackgroundState& state)
{
    const bool kind6 = card::EditionOf(state.cardKind).jackLayout == card::JackLayout::Kind6;
    const QRect page(QPoint(0, 0), state.size);
    controls::FillRects(surface, &page, &page + 1, Qt::black);

    const bool noBoxes = std::none_of(state.boxes.begin(), state.boxes.end(),
                                      [](const BoxView& box) { return box.IsPlaced(); });
    const int strip = kind6 ? 538 : ((noBoxes || state.boxlessEdition) && !state.dvdEdition) ? 369 : 368;
    // Header strips are copied from their second column on.
    const int stripWidth = std::max(0, controls::BitmapResourceSize(strip).width() - 1);
    controls::DrawBitmapResource(surface, palette, strip, 0, 0, stripWidth, 0, 1, 0, stripWidth, 0);

    if (state.boxlessEdition) {
        controls::DrawBitmapAt(surface, palette, 381, 10, 56);
        DrawAdatButtons(surface, palette, state, false);
    } else {
        controls::DrawBitmapAt(surface, palette, kind6 ? 467 : state.dvdEdition ? 564 : 138, 10, 56);
    }

    for (const BoxView& box : state.boxes)
        if (box.IsPlaced())
            DrawBox(surface, palette, state, box);

    if (card::EditionOf(state.cardKind).hasResetButton)
        controls::DrawBitmapAt(surface, palette, 568, kResetRect.left, kResetRect.top);

    DrawClock(surface, palette, state);
    DrawHighlights(surface, palette, state);
}

void RoutingPage::PaintRubber(QPainter& surface, const controls::LogicalPalette* palette) const
{
    if (rubberStart != rubberEnd)
        DrawStraightLine(surface, rubberStart, rubberEnd, kRubberColour);
    curveList.DrawAll(surface);
    if (state_.background.boxlessEdition)
        DrawAdatButtons(surface, palette, state_.background, true);
}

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

void RoutingPage::DrawAdatButtons(QPainter& surface, const controls::LogicalPalette* palette,
                                  const BackgroundState& state, bool skipPressed)
{
    const std::array<std::pair<int, int>, 3> buttons{{
        {state.adatInternal ? 387 : 386, controlid::AdatInternal},
        {state.adatSelected ? 385 : 380, controlid::AdatAdat},
        {state.adatSpdif ? 382 : 383, controlid::AdatSpdif},
    }};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Rect& rect = state.adatButtonRect[i];
        if ((!skipPressed || state.pressedItem != buttons[i].second) && !rect.IsEmpty())
            controls::DrawBitmapAt(surface, palette, buttons[i].first, rect.left, rect.top);
    }
}

void RoutingPage::DrawClock(QPainter& surface, const controls::LogicalPalette* palette,
                            const BackgroundState& state)
{
    const bool kind6 = card::EditionOf(state.cardKind).jackLayout == card::JackLayout::Kind6;
    const bool adat = state.boxlessEdition;
    const QPoint corner = ClockCorner(state.cardKind);
    if (state.clockSource == 1 && !adat)
        controls::DrawBitmapAt(surface, palette, kind6 ? 540 : 170, corner.x(), corner.y());
    else if (state.clockSource == 2 && !adat)
        controls::DrawBitmapAt(surface, palette, kind6 ? 541 : 169, corner.x(), corner.y());
    const int label = kind6 ? (state.rateLocked ? 555 : 539) : (state.rateLocked ? 554 : 176);
    controls::DrawBitmapAt(surface, palette, label, corner.x() + 6, corner.y() + 20);
    // The rate as "%5d": right-aligned in five places, a leading minus kept.
    std::array<char, 16> digits{};
    std::snprintf(digits.data(), digits.size(), "%5d", state.sampleRate);
    const int glyphs = kind6 ? 173 : 174;
    for (int i = 0; i < 5 && digits[static_cast<std::size_t>(i)] != '\0'; ++i) {
        const char c = digits[static_cast<std::size_t>(i)];
        if (c < '0' || c > '9')
            continue;
        const int d = c - '0';
        controls::DrawBitmapResource(surface, palette, glyphs, corner.x() + 76 + 6 * i, corner.y() + 20, 6, 8,
                                     6 * d, 0, 6, 8);
    }
}

void RoutingPage::DrawHighlights(QPainter& surface, const controls::LogicalPalette* palette,
                                 const BackgroundState& state)
{
    const int pressed = state.pressedItem;
    const auto layout = geometry::LayoutForCardKind(state.cardKind);
    const auto atJack = [&](int picture, int jackCode) {
        const Rect rect = CardJackRect(layout, jackCode);
        if (!rect.IsEmpty())
            controls::DrawBitmapAt(surface, palette, picture, rect.left, rect.top);
    };
    for (const Highlight& lit : CardHighlights(pressed, layout == card::JackLayout::Kind6))
        atJack(lit.picture, lit.jack);
    switch (pressed) {
    case jack::BoxJack1:
        atJack(147, state.dragBoxKind == boxkind::PlinthSynth ? jack::SpdifInPort : jack::Input12Port);
        break;
    case jack::BoxJack1 + 1:
        if (state.dragBoxKind == boxkind::CorralMaster) {
            if (state.masterOnInput12)
                atJack(158, jack::Output34);
        } else {
            atJack(147, jack::Input34Port);
        }
        break;
    case jack::BoxJack1 + 2:
        atJack(147, jack::Input56Port);
        break;
    case jack::BoxJack1 + 3:
        atJack(147, jack::Input78Port);
        break;
    case jack::BoxMidiJack:
        atJack(167, jack::Midi1Port);
        break;
    default:
        break;
    }
    const auto& adat = state.adatButtonRect;
    const auto atRect = [&](int picture, const Rect& rect) {
        if (!rect.IsEmpty())
            controls::DrawBitmapAt(surface, palette, picture, rect.left, rect.top);
    };
    switch (pressed) {
    case controlid::AdatInternal:
        atRect(387, adat[0]);
        break;
    case controlid::AdatAdat:
        atRect(385, adat[1]);
        break;
    case controlid::AdatSpdif:
        atRect(382, adat[2]);
        break;
    case controlid::AdatMaster:
        atRect(537, adat[3]);
        break;
    case controlid::AdatSlave:
        atRect(536, adat[4]);
        break;
    case controlid::Default:
        atRect(553, kDefaultRect);
        break;
    case controlid::Reset:
        if (card::EditionOf(state.cardKind).hasResetButton)
            atRect(567, kResetRect);
        break;
    default:
        break;
    }
}

RoutingPage::Links RoutingPage::LinksOf(const PictureState& state)
{
    Links links{};
    const auto layout = geometry::LayoutForCardKind(state.background.cardKind);
    const RouteRows& rows = state.rows;
    const auto colour = [&state](int index) {
        return static_cast<uint32_t>(state.lineColors[static_cast<std::size_t>(index)]);
    };
    const auto line = [&](std::size_t slot, int port, int row, int colourIndex) {
        const int source = rows[static_cast<std::size_t>(row)];
        if (source != 0)
            links[slot] = {Link::Kind::Line, static_cast<int>(slot),
                           ToQt(CardJackCentre(layout, port)), ToQt(CardJackCentre(layout, source)),
                           colour(colourIndex)};
    };
    const auto placedBox = [&state](int link) -> const BoxView* {
        if (link <= kLinkBase || link > kLinkBase + geometry::kBoxSlots)
            return nullptr;
        const BoxView& box = state.background.boxes[static_cast<std::size_t>(link - kLinkBase - 1)];
        return box.IsPlaced() ? &box : nullptr;
    };
    const auto curve = [&](std::size_t slot, int curveRow, int port, const BoxView& box,
                           int jackIndex, int colourIndex) {
        const Rect& rect = jackIndex < 4 ? box.jacks.audio[static_cast<std::size_t>(jackIndex)] : box.jacks.midi;
        links[slot] = {Link::Kind::Curve, curveRow, ToQt(CardJackCentre(layout, port)),
                       ToQt(rect.Centre()), colour(colourIndex)};
    };

    line(0, jack::SpdifOutPort, SpdifOut, kSpdifOutColour);
    line(1, jack::Output12, Outpu1, kOutPut1);
    if (const BoxView* master = rows[Outpu2B] != 0 ? placedBox(rows[Outpu2B]) : nullptr)
        curve(2, 0, jack::Output34, *master, 1, kBoxIn2);
    else
        line(2, jack::Output34, Outpu2, kOutPut2);
    line(3, jack::Output56, Outpu3, kOutPut3);
    line(4, jack::Output78, Outpu4, kOutPut4);

    if (state.background.boxlessEdition)
        return links;
    struct InputLink
    {
        int row;
        int port;
        int jackIndex;
        int colourIndex;
    };
    static constexpr std::array<InputLink, 7> kInputs{{
        {SpdifIn, jack::SpdifInPort, 0, kSpdifInColour},
        {Inpu1, jack::Input12Port, 0, kBoxIn1},
        {Inpu2, jack::Input34Port, 1, kBoxIn2},
        {Inpu3, jack::Input56Port, 2, kBoxIn3},
        {Inpu4, jack::Input78Port, 3, kBoxIn4},
        {Midi1, jack::Midi1Port, 4, kMidi1Colour},
        {Midi2, jack::Midi2Port, 4, kMidi2Colour},
    }};
    for (std::size_t k = 0; k < kInputs.size(); ++k) {
        const InputLink& input = kInputs[k];
        const int link = rows[static_cast<std::size_t>(input.row)];
        if (const BoxView* box = link != 0 ? placedBox(link) : nullptr)
            curve(5 + k, static_cast<int>(k) + 1, input.port, *box, input.jackIndex,
                  input.colourIndex);
    }
    return links;
}

LineItem& RoutingPage::LineOf(const Link& link) const
{
    LineItem& item = linkLines_[static_cast<std::size_t>(link.item)];
    item.first = link.from;
    item.second = link.to;
    return item;
}

CurveItem& RoutingPage::CurveOf(const Link& link) const
{
    // Each curve row keeps its own curve, whose strips follow its two ends.
    CurveItem& item = linkCurves_[static_cast<std::size_t>(link.item)];
    item.start = link.from;
    item.end = link.to;
    return item;
}

QRect RoutingPage::LinkBounds(const Link& link) const
{
    switch (link.kind) {
    case Link::Kind::None:
        break;
    case Link::Kind::Line:
        return LineOf(link).Bounds();
    case Link::Kind::Curve:
        return CurveOf(link).Bounds();
    }
    return {};
}

void RoutingPage::DrawLink(QPainter& surface, const Link& link, const QRect* within) const
{
    switch (link.kind) {
    case Link::Kind::None:
        break;
    case Link::Kind::Line:
        if (within)
            LineOf(link).Draw(surface, link.colour, *within);
        else
            LineOf(link).Draw(surface, link.colour);
        break;
    case Link::Kind::Curve:
        if (within)
            CurveOf(link).Draw(surface, link.colour, *within);
        else
            CurveOf(link).Draw(surface, link.colour);
        break;
    }
}

void RoutingPage::DrawLinks(QPainter& surface, const Links& links) const
{
    for (const Link& link : links)
        DrawLink(surface, link, nullptr);
}

void RoutingPage::DrawBox(QPainter& surface, const controls::LogicalPalette* palette,
                          const BackgroundState& state, const BoxView& box)
{
    const geometry::BoxKindInfo* kind = geometry::FindBoxKind(box.kind);
    const Point origin = geometry::BoxOrigin(box.boxRow);
    if (kind)
        controls::DrawBitmapAt(surface, palette, kind->picture, origin.x, origin.y);
    const bool numbered = box.kind != boxkind::CorralMaster && box.kind != boxkind::PlinthSynth &&
                          box.kind != boxkind::TesselInput;
    if (numbered && box.boxNumber >= 1 && box.boxNumber <= 5)
        controls::DrawBitmapAt(surface, palette, 139 + box.boxNumber, origin.x + 129, origin.y + 3);

    if (!kind || kind->litJackPicture == 0)
        return;
    const auto lit = [&](const Rect& rect, int picture) {
        // Jacks a kind does not have lie at the box column's left edge or top.
        if (rect.left != geometry::kBoxColumnX && rect.top != origin.y)
            controls::DrawBitmapAt(surface, palette, picture, rect.left, rect.top);
    };
    const bool fourJacks = kind->audioJacks == 4;
    const int litPicture = kind->litJackPicture;
    switch (state.pressedItem) {
    case jack::SpdifInPort:
        if (box.kind == boxkind::PlinthSynth)
            lit(box.jacks.audio[0], litPicture);
        break;
    case jack::Input12Port:
        if (fourJacks || box.kind == boxkind::CorralMaster || box.kind == boxkind::TesselInput)
            lit(box.jacks.audio[0], litPicture);
        break;
    case jack::Input34Port:
    case jack::Input56Port:
    case jack::Input78Port:
        if (fourJacks)
            lit(box.jacks.audio[static_cast<std::size_t>(state.pressedItem - jack::Input12Port)], litPicture);
        break;
    case jack::Midi1Port:
        if (fourJacks)
            lit(box.jacks.midi, 137);
        break;
    case jack::Output34:
        if (box.kind == boxkind::CorralMaster && state.masterOnInput12)
            lit(box.jacks.audio[1], litPicture);
        break;
    default:
        break;
    }
}

} // namespace routing

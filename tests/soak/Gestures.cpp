/*
 * Makes up random user input for the panel window and plays it. Next() draws a kind by weight and
 * fills in the fields that kind uses, Text() puts the gesture into words, and Perform() turns it
 * into mouse, key and wheel events, menu triggers or tray calls. Choices depend on the generator
 * and also on the window's live state, such as its page, card, placed boxes and menus, so a seed
 * repeats a run only while the window reacts the same way. Points are kept in page coordinates and
 * mapped to the window only when they are played.
 */
#include "tests/soak/Gestures.h"

#include "app/MenuBuilder.h"
#include "app/PageArea.h"
#include "app/PanelWindow.h"
#include "resources/Geometry.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>

namespace soak {

namespace {

using Kind = Gesture::Kind;

// How often each gesture comes, out of the sum.
struct Weight
{
    Kind kind;
    int weight;
};
// The weights add up to 100, so each reads as a percentage: 28 of 100 gestures are plain drags.
// Next() adds them up itself, so one can be changed alone, but any change alters what an existing
// seed plays.
constexpr std::array<Weight, 12> kWeights{{
    {Kind::Click, 24},
    {Kind::Drag, 28},
    {Kind::HeldDrag, 3},
    {Kind::DoubleClick, 3},
    {Kind::RightClick, 8},
    {Kind::Wheel, 6},
    {Kind::Key, 12},
    {Kind::MenuCommand, 9},
    {Kind::TrayDoubleClick, 1},
    {Kind::TrayMenu, 2},
    {Kind::DriversTaken, 2},
    {Kind::Idle, 2},
}};

// The page keys first (E most, the Wirefield page has the richest rules),
// then the controls' keys.
constexpr std::size_t kPageKeys = 10;
// The first ten entries are the page keys, and kPageKeys must be kept in step with them, because a
// held drag draws from those alone. Repeats act as weights: E comes up 4 times in 10 there and 4
// times in 22 for a plain key press.
constexpr std::array<int, 22> kKeys{
    Qt::Key_E,     Qt::Key_E,      Qt::Key_E,      Qt::Key_E,   Qt::Key_D,      Qt::Key_D,
    Qt::Key_H,     Qt::Key_H,      Qt::Key_M,      Qt::Key_M,   Qt::Key_Left,   Qt::Key_Right,
    Qt::Key_Up,    Qt::Key_Down,   Qt::Key_Home,   Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown,
    Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab,
};

QRect ToQt(const geometry::Rect& rect)
{
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

QString At(QPoint p)
{
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

QString KeyName(int key)
{
    return QKeySequence(key).toString();
}

// The main window's platform window: it changes when the hidden-menu mode
// changes the window's flags.
QWindow* Handle(app::PanelWindow& window)
{
    // Asked for again at each event and never stored. Null while the window is hidden.
    return window.isVisible() ? window.windowHandle() : nullptr;
}

// Gestures hold page points, while the platform window expects its own coordinates, which differ
// by the page's position in it.
QPoint InWindow(app::PanelWindow& window, QPoint pagePoint)
{
    return window.Page()->mapTo(&window, pagePoint);
}

void Mouse(app::PanelWindow& window, QTest::MouseAction action, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers, QPoint at)
{
    if (QWindow* handle = Handle(window)) {
        QTest::mouseEvent(action, handle, button, modifiers, InWindow(window, at));
        return;
    }
    // A window that went away mid-gesture still sees the button come up.
    if (action == QTest::MouseRelease || action == QTest::MouseClick)
        QTestPrivate::qtestMouseButtons.setFlag(button, false);
}

// The key goes to the window, not to a chosen widget, and is dropped while the window is hidden.
void KeyClick(app::PanelWindow& window, int key)
{
    if (QWindow* handle = Handle(window))
        QTest::keyClick(handle, static_cast<Qt::Key>(key));
}

// Delivers the wheel turn straight to the widget under the point, so unlike Mouse() it does not go
// through the platform window. Where no child lies there, the main window itself gets it.
void Wheel(app::PanelWindow& window, QPoint at, int delta)
{
    const QPoint inWindow = InWindow(window, at);
    QWidget* target = window.childAt(inWindow);
    if (!target)
        target = &window;
    // A wheel event carries its position in the receiver's own coordinates, so the point is mapped
    // again once the receiver is known.
    const QPointF local = target->mapFrom(&window, inWindow);
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(target, &event);
}

} // namespace

// The pointer kinds read path.front(), so their path must not be empty; Next() sees to that.
QString Gesture::Text() const
{
    const auto pathText = [this] {
        QStringList points;
        for (QPoint p : path)
            points << At(p);
        return points.join(QStringLiteral(" -> "));
    };
    const QString shift =
        modifiers.testFlag(Qt::ShiftModifier) ? QStringLiteral("shift ") : QString();
    switch (kind) {
    case Kind::Click:
        return QStringLiteral("click %1").arg(At(path.front()));
    case Kind::Drag:
        return QStringLiteral("drag %1").arg(pathText());
    case Kind::HeldDrag:
        return QStringLiteral("drag %1 with %2 while held")
            .arg(pathText(), rightWhileHeld ? QStringLiteral("a right click")
                                            : QStringLiteral("key ") + KeyName(key));
    case Kind::DoubleClick:
        return QStringLiteral("double click %1").arg(At(path.front()));
    case Kind::RightClick:
        return QStringLiteral("%1right click %2").arg(shift, At(path.front()));
    case Kind::Wheel:
        return QStringLiteral("wheel %1 at %2").arg(wheelDelta).arg(At(path.front()));
    case Kind::Key:
        return QStringLiteral("key %1").arg(KeyName(key));
    case Kind::MenuCommand:
        // Uses the text stored when the command was chosen and does not touch the action, so the
        // wording stays the same if the menu changes afterwards.
        return QStringLiteral("menu command %1").arg(actionText);
    case Kind::TrayDoubleClick:
        return QStringLiteral("double click on the tray icon");
    case Kind::TrayMenu:
        return QStringLiteral("right click on the tray icon");
    case Kind::DriversTaken:
        return QStringLiteral("another program takes or frees the audio drivers");
    case Kind::Idle:
        return QStringLiteral("idle %1 ms").arg(idleMs);
    }
    return QString();
}

// Window and generator are held by reference, so both must outlive this object. Draws made
// elsewhere from the same generator shift the gestures that follow.
Gestures::Gestures(app::PanelWindow& window, std::mt19937_64& rng, QString busyPath)
    : window_(window), rng_(rng), busyPath_(std::move(busyPath))
{
}

// Gives 0 to n - 1, for example 10 % 3 = 1. For n of 0 or less it returns 0 and draws nothing, so
// callers must check for an empty list before using the result as an index. A plain remainder is
// used because the standard fixes the engine's output but not that of its distributions.
int Gestures::Below(int n)
{
    return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<uint64_t>(n));
}

// Lists the places worth pointing at on the current page. A rectangle may stand in the list
// several times, and since AnyPoint() picks entries evenly, the number of copies is its weight.
// Visible child widgets of the page are added once each.
std::vector<QRect> Gestures::Targets() const
{
    std::vector<QRect> targets;
    // Empty rectangles are left out here, so the callers need not test for them.
    const auto add = [&targets](const geometry::Rect& rect, int times) {
        if (!rect.IsEmpty())
            targets.insert(targets.end(), static_cast<std::size_t>(times), ToQt(rect));
    };
    // The first page button is told apart by its address and gets three copies. This needs
    // PageButtonRect() to return the same container on both calls.
    for (const geometry::Rect& rect : window_.Header().PageButtonRect())
        add(rect, &rect == &window_.Header().PageButtonRect().front() ? 3 : 1);
    for (const geometry::Rect& rect : window_.Header().CardButtonRect())
        add(rect, 1);
    if (window_.CurrentPage() == page::Wirefield) {
        // The ports that link boxes, and the box jacks, more often: their rules are the richest.
        for (const geometry::CardJack& jack :
             geometry::CardJacks(geometry::LayoutForCardKind(window_.Cards().cardKind)))
            add(jack.rect, jack.code >= 49 ? 3 : 1);
        for (const routing::BoxView& box :
             window_.Routing().boxSlots[static_cast<std::size_t>(window_.Cards().currentCard)]) {
            if (!box.IsPlaced())
                continue;
            // A jack whose left edge is at kBoxColumnX is not offered. Jacks() applies the same
            // test, so clicks and drags agree on which box jacks count.
            for (const geometry::Rect& rect : box.jacks.audio)
                if (rect.left != geometry::kBoxColumnX)
                    add(rect, 4);
            if (box.jacks.midi.left != geometry::kBoxColumnX)
                add(box.jacks.midi, 4);
        }
        for (const geometry::Rect& rect : window_.AdatButtonRect())
            add(rect, 2);
        add(geometry::Rect{340, 66, 399, 86}, 1); // Reset
        add(geometry::Rect{397, 68, 474, 86}, 1); // Default
    }
    // The controls the page shows: faders, buttons, selectors, the Hardware Settings page's own.
    for (QWidget* child : window_.Page()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(window_.Page()) && child->width() > 0 && child->height() > 0)
            targets.push_back(child->geometry());
    return targets;
}

// Clips the rectangle to the page first, so a target partly outside still gives a point on the
// page. If nothing of it is left, any point of the page will do.
QPoint Gestures::PointIn(const QRect& rect)
{
    const QRect page = window_.Page()->rect();
    const QRect inside = rect.intersected(page);
    if (inside.isEmpty())
        return QPoint(Below(page.width()), Below(page.height()));
    // Both edges can be hit and nothing beyond them: left 10 and width 5 give x from 10 to 14.
    return QPoint(inside.left() + Below(inside.width()), inside.top() + Below(inside.height()));
}

QPoint Gestures::AnyPoint()
{
    const std::vector<QRect> targets = Targets();
    // Three times in ten the point is anywhere on the page, so empty areas get input too. The same
    // path is taken when there are no targets, which keeps the index below from being used on an
    // empty list.
    if (Below(10) < 3 || targets.empty())
        return PointIn(window_.Page()->rect());
    return PointIn(targets[static_cast<std::size_t>(Below(static_cast<int>(targets.size())))]);
}

// Gathers one group's jacks for the current card, each once, unlike the weighted list from
// Targets(). DragPath() uses it both to choose an end and to find out which group a start belongs
// to.
std::vector<QRect> Gestures::Jacks(JackGroup group) const
{
    std::vector<QRect> jacks;
    const auto add = [&jacks](const geometry::Rect& rect) {
        if (!rect.IsEmpty() && rect.left != geometry::kBoxColumnX)
            jacks.push_back(ToQt(rect));
    };
    if (group != JackGroup::BoxJacks) {
        for (const geometry::CardJack& jack :
             geometry::CardJacks(geometry::LayoutForCardKind(window_.Cards().cardKind))) {
            // Relies on the order of the jack codes: output ports come first, then sources up to
            // WaveSpdifOut, then input ports. A code added out of order would land in the wrong
            // group.
            const JackGroup own = jack.code <= routing::jack::Output78 ? JackGroup::OutputPorts
                                  : jack.code <= routing::jack::WaveSpdifOut
                                      ? JackGroup::Sources
                                      : JackGroup::InputPorts;
            // Output34 belongs to two groups, to the output ports by its code and to the input
            // ports by the last clause, so a drag from a box jack can end on it too.
            if (own == group || (group == JackGroup::AnyJack) ||
                (group == JackGroup::InputPorts && jack.code == routing::jack::Output34))
                add(jack.rect);
        }
    }
    if (group == JackGroup::BoxJacks || group == JackGroup::AnyJack) {
        for (const routing::BoxView& box :
             window_.Routing().boxSlots[static_cast<std::size_t>(window_.Cards().currentCard)]) {
            if (!box.IsPlaced())
                continue;
            for (const geometry::Rect& rect : box.jacks.audio)
                add(rect);
            add(box.jacks.midi);
        }
    }
    return jacks;
}

// Returns the press point, the points moved through and the release point. There is at least one
// point in between, so the path has from three to eight points.
std::vector<QPoint> Gestures::DragPath()
{
    QPoint from = AnyPoint();
    // One time in eight the end lies within a pixel of the start, or exactly on it, to try drags
    // that hardly move.
    QPoint to = Below(8) == 0 ? from + QPoint(Below(3) - 1, Below(3) - 1) : AnyPoint();
    // On the Wirefield page most drags go from a jack to one of the group it
    // links with: outputs and sources, input ports and box jacks.
    if (window_.CurrentPage() == page::Wirefield && Below(10) < 7) {
        const std::vector<QRect> starts = Jacks(JackGroup::AnyJack);
        if (!starts.empty()) {
            const QRect start =
                starts[static_cast<std::size_t>(Below(static_cast<int>(starts.size())))];
            from = PointIn(start);
            const auto inGroup = [this, &start](JackGroup group) {
                // A jack is recognised by its rectangle, which works because start came from the
                // same function.
                const std::vector<QRect> jacks = Jacks(group);
                return std::find(jacks.begin(), jacks.end(), start) != jacks.end();
            };
            // The order of the tests matters for Output34, which is in two groups: output ports
            // are asked first, so it is paired with the sources. What is left at the end are the
            // input ports, which pair with box jacks.
            const JackGroup partner = inGroup(JackGroup::OutputPorts) ? JackGroup::Sources
                                      : inGroup(JackGroup::Sources)   ? JackGroup::OutputPorts
                                      : inGroup(JackGroup::BoxJacks)  ? JackGroup::InputPorts
                                                                      : JackGroup::BoxJacks;
            const std::vector<QRect> ends = Jacks(partner);
            // Two times in ten the end drawn at the top stays, so drags that miss the partner
            // group occur as well.
            if (!ends.empty() && Below(10) < 8)
                to = PointIn(ends[static_cast<std::size_t>(Below(static_cast<int>(ends.size())))]);
        }
    }
    std::vector<QPoint> path{from};
    // A single pixel is a move too; sometimes the pointer wanders off and back.
    const int steps = 1 + Below(5);
    // Spaces the points evenly and leaves out both ends. From x = 0 to x = 60 with two steps gives
    // 20 and 40; the end is added afterwards.
    for (int i = 1; i <= steps; ++i)
        path.push_back(from + (to - from) * i / (steps + 1));
    // The detour goes in at position 1 at the earliest and before the end is added, so it never
    // replaces the press or release point.
    if (Below(5) == 0)
        path.insert(path.begin() + 1 + Below(static_cast<int>(path.size())), AnyPoint());
    path.push_back(to);
    return path;
}

// Returns null when the menu bar is hidden or nothing in the chosen menu can be used; Next() then
// falls back to an idle gesture.
QAction* Gestures::ChooseMenuCommand()
{
    if (window_.MenuHidden())
        return nullptr;
    // What a user can reach through the menu bar: an enabled menu, then an
    // enabled item in it.
    QList<QAction*> menus;
    for (QAction* action : window_.menuBar()->actions())
        if (action->menu() && action->isEnabled() && action->isVisible())
            menus << action;
    if (menus.isEmpty())
        return nullptr;
    QList<QAction*> pending = menus[Below(static_cast<int>(menus.size()))]->menu()->actions();
    // Boxes are what the routing rules are about: "Add Inputs" comes often.
    const QAction* second = window_.Menus().SecondMenuAction();
    const QList<QAction*> inputs = second && second->isEnabled() && second->menu()
                                       ? second->menu()->actions()
                                       : QList<QAction*>{};
    // Two times in five the first submenu of the second menu takes the place of the menu drawn
    // above, provided it is enabled.
    if (!inputs.isEmpty() && inputs.first()->isEnabled() && inputs.first()->menu() && Below(5) < 2)
        pending = inputs.first()->menu()->actions();
    QList<QAction*> items;
    // Submenus are flattened by appending their items to the list being worked through. A disabled
    // or invisible submenu is skipped together with its contents.
    while (!pending.isEmpty()) {
        QAction* action = pending.takeFirst();
        if (action->isSeparator() || !action->isEnabled() || !action->isVisible())
            continue;
        // The Exit command is never a candidate, so a menu pick does not trigger it.
        if (action->menu())
            pending << action->menu()->actions();
        else if (app::MenuBuilder::CommandOf(action) != cmd::Exit)
            items << action;
    }
    if (items.isEmpty())
        return nullptr;
    return items[Below(static_cast<int>(items.size()))];
}

Gesture Gestures::Next()
{
    int total = 0;
    for (const Weight& w : kWeights)
        total += w.weight;
    // Walks the table, subtracting weights until the number fits. A draw of 53 leaves 29 after
    // Click and 1 after Drag, which is below 3, so it becomes a HeldDrag.
    int pick = Below(total);
    Gesture gesture;
    for (const Weight& w : kWeights) {
        if (pick < w.weight) {
            gesture.kind = w.kind;
            break;
        }
        pick -= w.weight;
    }
    switch (gesture.kind) {
    case Kind::Click:
    case Kind::DoubleClick:
        gesture.path = {AnyPoint()};
        break;
    case Kind::RightClick:
        gesture.path = {AnyPoint()};
        if (Below(6) == 0)
            gesture.modifiers = Qt::ShiftModifier;
        break;
    case Kind::Drag:
        gesture.path = DragPath();
        break;
    case Kind::HeldDrag:
        gesture.path = DragPath();
        gesture.rightWhileHeld = Below(3) == 0;
        // The key is drawn even when a right click was chosen, so both variants use up the same
        // number of draws.
        gesture.key = kKeys[static_cast<std::size_t>(Below(static_cast<int>(kPageKeys)))];
        break;
    case Kind::Wheel:
        gesture.path = {AnyPoint()};
        // One to three notches either way, as Qt counts 120 for a usual wheel notch: from -360 to
        // 360 and never 0.
        gesture.wheelDelta = (Below(2) == 0 ? 120 : -120) * (1 + Below(3));
        break;
    case Kind::Key:
        gesture.key = kKeys[static_cast<std::size_t>(Below(static_cast<int>(kKeys.size())))];
        break;
    case Kind::MenuCommand:
        gesture.action = ChooseMenuCommand();
        // The kind itself is changed, so Text() and Perform() both treat the gesture as a wait of
        // 0 ms.
        if (!gesture.action) {
            gesture.kind = Kind::Idle;
            gesture.idleMs = 0;
            break;
        }
        gesture.actionText = QStringLiteral("\"%1\" (%2)")
                                 .arg(gesture.action->text())
                                 .arg(app::MenuBuilder::CommandOf(gesture.action));
        break;
    case Kind::Idle:
        // From 50 to 249 ms.
        gesture.idleMs = 50 + Below(200);
        break;
    case Kind::TrayDoubleClick:
    case Kind::TrayMenu:
    case Kind::DriversTaken:
        break;
    }
    return gesture;
}

// Plays the gesture against the window as it is now. Mouse and key input to a hidden window is
// dropped, apart from keeping the record of held buttons right.
void Gestures::Perform(const Gesture& gesture)
{
    const std::vector<QPoint>& path = gesture.path;
    switch (gesture.kind) {
    case Kind::Click:
        Mouse(window_, QTest::MouseClick, Qt::LeftButton, {}, path.front());
        break;
    case Kind::DoubleClick:
        Mouse(window_, QTest::MouseDClick, Qt::LeftButton, {}, path.front());
        break;
    case Kind::RightClick:
        Mouse(window_, QTest::MouseClick, Qt::RightButton, gesture.modifiers, path.front());
        break;
    case Kind::Drag:
    case Kind::HeldDrag: {
        Mouse(window_, QTest::MousePress, Qt::LeftButton, {}, path.front());
        // With the three or more points that DragPath() gives, the middle is always one of the
        // moves: index 1 of 3, index 4 of 8. So the interruption happens exactly once, while the
        // left button is down.
        const std::size_t middle = path.size() / 2;
        // Starts after the press point and stops before the last one, which only the release
        // visits. Writing i + 1 on the left avoids subtracting from an unsigned size.
        for (std::size_t i = 1; i + 1 < path.size(); ++i) {
            Mouse(window_, QTest::MouseMove, Qt::NoButton, {}, path[i]);
            if (gesture.kind == Kind::HeldDrag && i == middle) {
                if (gesture.rightWhileHeld)
                    Mouse(window_, QTest::MouseClick, Qt::RightButton, {}, path[i]);
                else
                    KeyClick(window_, gesture.key);
            }
        }
        // Sent even if the key or click in the middle made the window go away, because Mouse()
        // then still clears the held button.
        Mouse(window_, QTest::MouseRelease, Qt::LeftButton, {}, path.back());
        break;
    }
    case Kind::Wheel:
        Wheel(window_, path.front(), gesture.wheelDelta);
        break;
    case Kind::Key:
        KeyClick(window_, gesture.key);
        break;
    case Kind::MenuCommand:
        if (gesture.action)
            gesture.action->trigger();
        break;
    case Kind::TrayDoubleClick:
        // Tray gestures call the window's handler directly, so they need no system tray.
        window_.OnNotifyIcon(platform::mouseevent::LeftDoubleClick);
        break;
    case Kind::TrayMenu:
        window_.OnNotifyIcon(platform::mouseevent::RightDown);
        break;
    case Kind::DriversTaken:
        // The file's existence is the switch: present means the drivers are taken. Each such
        // gesture flips it, and the state lasts until the next one.
        if (QFile::exists(busyPath_)) {
            QFile::remove(busyPath_);
        } else {
            // Opening for writing creates the empty file, and the destructor closes it at the end
            // of the block.
            QFile busy(busyPath_);
            busy.open(QIODevice::WriteOnly);
        }
        break;
    case Kind::Idle:
        // Keeps the event loop running during the wait, so timers and repaints go on.
        QTest::qWait(gesture.idleMs);
        break;
    }
}

} // namespace soak

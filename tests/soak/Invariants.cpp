/*
 * Looks at the live panel between gestures and returns std::nullopt, or a Violation that names the
 * broken rule and the values seen. The checks share no state, and each one stops at the first
 * breach it finds. Most only read the routing model, the box windows or the menus, but
 * LinksAfterRepaint paints the page and PanelAnswers turns the event loop, so those two can run
 * panel code. Soak::CheckAfter calls them in a fixed order once pop-ups have had time to close,
 * and passes on the first violation.
 */
#include "tests/soak/Invariants.h"

#include "app/MenuBuilder.h"
#include "app/PageArea.h"
#include "app/PanelWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace soak {

namespace {

// A queued call that has not come back after this long means the loop is stuck.
constexpr int kAnswerMs = 10000;

QString JoinNumbers(const std::vector<int>& numbers)
{
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(QStringLiteral(", "));
}

} // namespace

Check BoxRowsAndCount(const app::PanelWindow& window)
{
    const routing::RoutingModel& model = window.Routing();
    for (int c = 0; c < routing::RoutingModel::kCards; ++c) {
        std::vector<int> rows;
        for (const routing::BoxView& box : model.boxSlots[static_cast<std::size_t>(c)])
            if (box.IsPlaced())
                rows.push_back(box.boxRow);
        // Slots need not be in row order, so the rows are sorted before they are compared with
        // their positions.
        std::sort(rows.begin(), rows.end());
        const int count = model.boxCount[static_cast<std::size_t>(c)];
        if (rows.size() > 4)
            return Violation{QStringLiteral("at most four boxes per card"),
                             QStringLiteral("card %1 holds %2 boxes").arg(c).arg(rows.size())};
        // After sorting, one comparison finds a gap, a double and a wrong start alike. Rows {1, 3}
        // fail at i = 1 because 3 is not 2, and {1, 1} fails there because 1 is not 2. A card
        // without boxes skips the loop and must then have a boxCount of 0.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] != static_cast<int>(i) + 1)
                return Violation{
                    QStringLiteral("box rows stay contiguous"),
                    QStringLiteral("card %1 has boxes in rows %2").arg(c).arg(JoinNumbers(rows))};
        if (count != static_cast<int>(rows.size()))
            return Violation{QStringLiteral("boxCount counts the placed boxes"),
                             QStringLiteral("card %1: boxCount %2, %3 boxes placed")
                                 .arg(c)
                                 .arg(count)
                                 .arg(rows.size())};
    }
    return std::nullopt;
}

Check LinksAfterRepaint(app::PanelWindow& window)
{
    // repaint() does nothing on a hidden widget, so a hidden window is passed over, as are the
    // other pages.
    if (window.Cards().boxlessEdition || window.CurrentPage() != page::Wirefield ||
        !window.isVisible())
        return std::nullopt;
    // repaint() paints before it returns, whereas update() would only queue the work, so the rows
    // read below are those the painting left behind.
    window.Page()->repaint();
    const int c = window.Cards().currentCard;
    const routing::RouteRows& rows = window.Routing().routeTable[static_cast<std::size_t>(c)];
    using namespace routing;
    for (int row : {Outpu2B, SpdifIn, Inpu1, Inpu2, Inpu3, Inpu4, Midi1, Midi2}) {
        const int link = rows[static_cast<std::size_t>(row)];
        const BoxView* box = window.Routing().SlotOfLink(c, link);
        // A link of 0 names no box and passes. Any other link must lead to a slot that exists and
        // holds a placed box.
        if (link != 0 && !(box && box->IsPlaced()))
            return Violation{QStringLiteral("after a repaint no link row names an empty slot"),
                             QStringLiteral("card %1 row %2 = %3")
                                 .arg(c)
                                 .arg(QLatin1String(kRowNames[static_cast<std::size_t>(row)]))
                                 .arg(link)};
    }
    return std::nullopt;
}

Check MidiAfterDrag(const routing::RouteRows& before, const routing::RouteRows& after)
{
    using namespace routing;
    // Only a drag that changed one of the two rows is judged. A pair already at 1 and 2 passes if
    // the drag left it alone, while going from 1 and 1 to 1 and 2 is a violation. A row that ends
    // at 0 is on no box, so 0 and 2 pass.
    const bool changed = before[Midi1] != after[Midi1] || before[Midi2] != after[Midi2];
    if (changed && after[Midi1] != 0 && after[Midi2] != 0 && after[Midi1] != after[Midi2])
        return Violation{
            QStringLiteral("a drag edit never leaves MIDI 1 and MIDI 2 on two different boxes"),
            QStringLiteral("Midi1 %1 -> %2, Midi2 %3 -> %4")
                .arg(before[Midi1])
                .arg(after[Midi1])
                .arg(before[Midi2])
                .arg(after[Midi2])};
    return std::nullopt;
}

Check BoxWindows(const app::PanelWindow& window)
{
    const routing::RoutingPage* page = window.WirefieldPage();
    for (int c = 0; c < routing::RoutingModel::kCards; ++c) {
        for (int s = 1; s <= geometry::kBoxSlots; ++s) {
            const routing::BoxWindow* box = page->Window(c, s);
            if (!box)
                continue;
            // The page numbers its slots from 1 and the model's array from 0, hence s - 1.
            const bool placed =
                window.Routing()
                    .boxSlots[static_cast<std::size_t>(c)][static_cast<std::size_t>(s - 1)]
                    .IsPlaced();
            const bool expected = placed && c == window.Cards().currentCard &&
                                  window.CurrentPage() == page::Wirefield;
            // isVisibleTo() asks whether the box would show if the page were shown, so a hidden
            // main window does not make the boxes look hidden.
            if (box->isVisibleTo(window.Page()) != expected)
                return Violation{
                    QStringLiteral(
                        "only the current card's boxes show, all of them, on the Wirefield page"),
                    QStringLiteral("card %1 slot %2 (%3) is %4 with card %5 current on page %6")
                        .arg(c)
                        .arg(s)
                        .arg(placed ? QStringLiteral("placed") : QStringLiteral("empty"))
                        .arg(expected ? QStringLiteral("hidden") : QStringLiteral("shown"))
                        .arg(window.Cards().currentCard)
                        .arg(window.CurrentPage())};
        }
    }
    return std::nullopt;
}

Check RemoveInputsMenu(app::PanelWindow& window)
{
    const QAction* second = window.Menus().SecondMenuAction();
    if (window.MenuHidden() || window.Cards().boxlessEdition || !second || !second->menu())
        return std::nullopt;
    const QAction* remove =
        app::MenuBuilder::FindText(second->menu()->actions(), QStringLiteral("Remove Inputs"));
    if (!remove)
        return std::nullopt;
    std::vector<int> expected;
    for (const routing::BoxView& box :
         window.Routing().boxSlots[static_cast<std::size_t>(window.Cards().currentCard)])
        if (box.IsPlaced())
            expected.push_back(32773 + box.boxRow);
    std::sort(expected.begin(), expected.end());
    std::vector<int> offered;
    // A grey item or one without a submenu offers nothing, which matches only when the current
    // card has no placed boxes.
    if (remove->isEnabled() && remove->menu())
        for (const QAction* item : remove->menu()->actions())
            offered.push_back(app::MenuBuilder::CommandOf(item));
    // With both lists sorted, the order of the menu items does not matter, but a missing, extra or
    // doubled command does.
    std::sort(offered.begin(), offered.end());
    if (offered != expected)
        return Violation{QStringLiteral("the Remove Inputs menu offers the current card's boxes"),
                         QStringLiteral("it offers commands [%1] for the rows [%2]")
                             .arg(JoinNumbers(offered), JoinNumbers(expected))};
    return std::nullopt;
}

Check PanelAnswers(app::PanelWindow& window)
{
    bool answered = false;
    // A queued call runs only when the event loop delivers it, so the flag proves that the loop
    // turned.
    QMetaObject::invokeMethod(
        &window, [&answered] { answered = true; }, Qt::QueuedConnection);
    const QDeadlineTimer deadline(kAnswerMs);
    // Each call handles events for about 50 ms at most, so a steady stream of them cannot keep the
    // deadline from being read.
    while (!answered && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!answered)
        return Violation{QStringLiteral("the panel still answers"),
                         QStringLiteral("a queued call did not come back in %1 ms").arg(kAnswerMs)};
    if (QWidget* grabber = QWidget::mouseGrabber())
        return Violation{
            QStringLiteral("nothing holds the mouse once every button is up"),
            QStringLiteral("%1 \"%2\" holds it")
                .arg(QLatin1String(grabber->metaObject()->className()), grabber->objectName())};
    // A connection Enter started is held by the keyboard, not the mouse: it
    // waits for its Enter or Escape.
    routing::RoutingPage& wirefield = *window.WirefieldPage();
    if (!wirefield.Keys().Connecting() && (wirefield.Holds() || window.PressedItem() != 0))
        return Violation{QStringLiteral("nothing holds the mouse once every button is up"),
                         QStringLiteral("the Wirefield page holds a gesture (pressedItem %1)")
                             .arg(window.PressedItem())};
    return std::nullopt;
}

} // namespace soak

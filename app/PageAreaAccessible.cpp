/*
 * Presents the painted page area to assistive technology. Install() registers a factory with Qt,
 * which makes a PageAreaAccessible for a PageArea; Parts() then translates the keyboard's part
 * list into accessible parts each time it is called.
 */
#include "app/PageAreaAccessible.h"

#include "app/HeaderBar.h"
#include "app/PageArea.h"
#include "app/PageFocus.h"
#include "app/PanelWindow.h"
#include "resources/CommandIds.h"
#include "routing/RoutingBackground.h"

namespace app {
namespace {

// Null tells Qt that this factory does not handle the object, so others can be tried.
QAccessibleInterface* PageAreaInterface(const QString&, QObject* object)
{
    if (auto* area = qobject_cast<PageArea*>(object))
        return new PageAreaAccessible(area);
    return nullptr;
}

} // namespace

PageAreaAccessible::PageAreaAccessible(PageArea* area)
    : PartOwnerAccessible(area, QAccessible::Pane)
{
}

PageArea& PageAreaAccessible::Area() const
{
    // The constructor accepts nothing but a PageArea, so the static cast holds.
    return *static_cast<PageArea*>(widget());
}

QString PageAreaAccessible::text(QAccessible::Text t) const
{
    // Named by the page it shows.
    if (t == QAccessible::Name)
        return PageCaption(Area().Window().Cards(), Area().Window().CurrentPage());
    return PartOwnerAccessible::text(t);
}

// PageFocus::AnnounceFocus() names a part by its position in PageFocus::Parts(), so this list
// keeps that order and includes disabled parts. The clock goes last, where it shifts no index.
std::vector<controls::AccessiblePart> PageAreaAccessible::Parts() const
{
    PageFocus& focus = Area().Window().Focus();
    const bool hasFocus = Area().hasFocus();
    std::vector<controls::AccessiblePart> parts;
    for (controls::FocusPart& each : focus.Parts(true)) {
        controls::AccessiblePart& part = parts.emplace_back();
        part.role = QAccessible::Button;
        part.name = each.caption.isEmpty() ? each.name : each.caption;
        part.description = each.description;
        part.rect = each.rect;
        part.state.disabled = !each.enabled;
        part.state.focusable = each.enabled;
        // PageFocus remembers its id after the focus moves to a child widget, so the id alone does
        // not mean focused.
        part.state.focused = hasFocus && each.id == focus.Focused();
        // A disabled part gets no press action. Moving is fine, as the list is a temporary copy.
        if (each.enabled)
            part.press = std::move(each.press);
    }
    // The Wirefield page's clock and rate display, read-only text.
    const PanelWindow& window = Area().Window();
    const card::CardContext& cards = window.Cards();
    if (window.CurrentPage() == page::Wirefield && cards.Traits().hasWirefieldPage) {
        controls::AccessiblePart& clock = parts.emplace_back();
        clock.role = QAccessible::StaticText;
        clock.name = routing::ClockDisplayText(window.Routing().shownClockSource,
                                               window.Routing().shownSampleRate,
                                               cards.Traits().boxlessEdition);
        const geometry::Rect rect = routing::ClockDisplayRect(cards.cardKind);
        clock.rect = QRect(rect.left, rect.top, rect.Width(), rect.Height());
        clock.state.readOnly = true;
    }
    return parts;
}

void PageAreaAccessible::Install()
{
    // The static's initializer runs once, so constructing further page areas installs nothing
    // more.
    static const bool installed = [] {
        controls::InstallControlAccessibility();
        QAccessible::installFactory(PageAreaInterface);
        return true;
    }();
    (void)installed;
}

} // namespace app

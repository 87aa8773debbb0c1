#include "app/PageAreaAccessible.h"

#include "app/HeaderBar.h"
#include "app/HeaderButtons.h"
#include "app/PageArea.h"
#include "app/PanelWindow.h"
#include "card/CardContext.h"
#include "resources/JackNames.h"
#include "routing/RouteRequests.h"
#include "routing/WirefieldParts.h"

#include <QPointer>

namespace app {
namespace {

QRect ToQt(const geometry::Rect& rect)
{
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

// A press on the part: a click at its centre, as the pointer would make it.
std::function<void()> ClickOn(PageArea& area, const geometry::Rect& rect)
{
    QPointer<PageArea> target(&area);
    const QPoint centre = ToQt(rect).center();
    return [target, centre] {
        if (target)
            controls::ClickAt(*target, centre);
    };
}

QString PageCaption(const card::CardContext& cards, int page)
{
    return QString::fromLatin1(geometry::PictureCaption(
        header::PageButtonPicture(page, false, cards.cardKind, cards.outputMixerEdition)));
}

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
    return *static_cast<PageArea*>(widget());
}

QString PageAreaAccessible::text(QAccessible::Text t) const
{
    // Named by the page it shows.
    if (t == QAccessible::Name)
        return PageCaption(Area().Window().Cards(), Area().Window().CurrentPage());
    return PartOwnerAccessible::text(t);
}

std::vector<controls::AccessiblePart> PageAreaAccessible::Parts() const
{
    PanelWindow& window = Area().Window();
    const card::CardContext& cards = window.Cards();
    const HeaderBar& header = window.Header();
    std::vector<controls::AccessiblePart> parts;
    const auto add = [&](const QString& name, const QString& description,
                         const geometry::Rect& rect) -> controls::AccessiblePart& {
        controls::AccessiblePart part;
        part.role = QAccessible::Button;
        part.name = name;
        part.description = description;
        part.rect = ToQt(rect);
        part.press = ClickOn(Area(), rect);
        parts.push_back(std::move(part));
        return parts.back();
    };

    for (int i = 0; i < 4; ++i) {
        const int page = i + 1;
        const geometry::Rect& rect = header.PageButtonRect()[static_cast<std::size_t>(i)];
        if (!rect.IsEmpty() && header::ShowsPageButton(page, cards.cardKind, cards.dvdEdition))
            add(PageCaption(cards, page),
                window.CurrentPage() == page ? QStringLiteral("the page shown") : QString(), rect);
    }
    if (header::ShowsCardButtons(cards.cardKind, cards.dvdEdition))
        for (int i = 0; i < 4; ++i) {
            const geometry::Rect& rect = header.CardButtonRect()[static_cast<std::size_t>(i)];
            if (rect.IsEmpty())
                continue;
            controls::AccessiblePart& part =
                add(QStringLiteral("Card %1").arg(i + 1),
                    cards.currentCard == i ? QStringLiteral("the card shown") : QString(), rect);
            part.state.disabled = i >= cards.cardCount;
        }

    if (window.CurrentPage() == page::Wirefield && window.WirefieldPage() != nullptr) {
        const routing::RouteRequests requests(window.Ctl(), window.Cards(), window.Routing(),
                                              window);
        for (const routing::WirefieldPart& part :
             routing::WirefieldParts(requests, window.Routing(), cards, window.AdatButtonRect()))
            add(part.name, part.description, part.rect);
    }
    return parts;
}

void PageAreaAccessible::Install()
{
    static const bool installed = [] {
        controls::InstallControlAccessibility();
        QAccessible::installFactory(PageAreaInterface);
        return true;
    }();
    (void)installed;
}

} // namespace app

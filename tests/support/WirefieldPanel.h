#pragma once

#include "resources/Geometry.h"
#include "routing/RouteEditor.h"
#include "routing/RoutingPage.h"
#include "settings/ProfileKeys.h"
#include "tests/support/SettingsPanel.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace testsupport {

// A settings panel with its Wirefield page, wired as the main window wires
// them, so what a file loads can be painted. Header only: its users link
// quillon_settings_model and quillon_routing.
struct WirefieldPanel : SettingsPanel
{
    explicit WirefieldPanel(int cardCount, int cardKind = 0)
        : SettingsPanel(cardCount, cardKind), editor(card.Api(), cards, routing, shell),
          lineColors(settings::profile::ReadLineColors(profile)),
          page({card.Api(), cards, routing, editor, shell, pressedItem, lineColors, adatButtonRect},
               pageArea)
    {
        pageArea.resize(geometry::kKind6RoutingPageWidth, geometry::kPageHeight);
    }

    // The whole page as the main window paints it, onto a fresh picture.
    QImage Paint()
    {
        page.SyncBoxWindows();
        QImage picture(pageArea.size(), QImage::Format_RGB32);
        QPainter painter(&picture);
        page.Paint(painter);
        return picture;
    }

    routing::RouteEditor editor;
    int pressedItem = 0;
    std::array<int, 12> lineColors;
    std::array<geometry::Rect, 5> adatButtonRect{};
    QWidget pageArea; // owns the page's box windows
    routing::RoutingPage page;
};

} // namespace testsupport

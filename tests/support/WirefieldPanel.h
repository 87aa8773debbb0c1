#pragma once

#include "app/PanelFrame.h"
#include "resources/Geometry.h"
#include "routing/RouteEditor.h"
#include "routing/RoutingPage.h"
#include "settings/ProfileKeys.h"
#include "tests/support/SettingsPanel.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

namespace testsupport {

// A settings panel with its Wirefield page, wired as the main window wires
// them, so what a file loads can be painted. Header only: its users link
// quillon_settings_model, quillon_routing and quillon_app (the window's frame).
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

    // The whole page as the main window paints it: the page's kept picture
    // and the rubber in the window's frame, copied onto a fresh picture.
    QImage Paint()
    {
        page.SyncBoxWindows();
        app::PanelFrame::Layers layers;
        layers.picture = &page.Picture(pageArea.size(), 1.0);
        layers.pictureGeneration = page.PictureGeneration();
        layers.pictureChanges = &page.PictureChanges();
        layers.rubber = &page;
        layers.cardKind = cards.cardKind;
        QImage picture(pageArea.size(), QImage::Format_RGB32);
        QPainter painter(&picture);
        frame.Paint(painter, QRegion(picture.rect()), layers);
        return picture;
    }

    routing::RouteEditor editor;
    int pressedItem = 0;
    std::array<int, 12> lineColors;
    std::array<geometry::Rect, 5> adatButtonRect{};
    QWidget pageArea; // owns the page's box windows
    routing::RoutingPage page;
    app::PanelFrame frame;
};

} // namespace testsupport

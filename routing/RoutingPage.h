#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"
#include "controls/BitmapHelpers.h"
#include "resources/Geometry.h"
#include "routing/ConnectionLines.h"
#include "routing/RouteEditor.h"
#include "routing/RoutingModel.h"

#include <QPoint>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QMenu;

namespace platform {
class PanelShell;
}

namespace routing {

class RoutingPage;

// The window of one box slot: it sits at the box's place, paints nothing
// itself (the page draws the box under it) and takes the box's mouse.
class BoxWindow : public QWidget
{
    Q_OBJECT
public:
    BoxWindow(RoutingPage& page, int card, int slot, QWidget* parent);
    int Card() const { return card_; }
    int Slot() const { return slot_; }

protected:
    void paintEvent(QPaintEvent*) override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    RoutingPage& page_;
    int card_;
    int slot_;
};

// The Wirefield page: its mouse (presses on jacks and buttons, drags with the
// rubber line or curve, drops) and its painting, on the routing model.
class RoutingPage
{
public:
    struct Context
    {
        const card::CardApi& ctl;
        card::CardContext& cards;
        RoutingModel& model;
        RouteEditor& editor;
        platform::PanelShell& shell;
        int& pressedItem;
        const std::array<int, 12>& lineColors;
        const std::array<geometry::Rect, 5>& adatButtonRect;
    };

    RoutingPage(Context context, QWidget& pageArea);
    ~RoutingPage();

    // A left press on the page that no header button took; false when it hit
    // nothing (the window then moves as by its caption).
    bool Press(geometry::Point p);
    void Move(geometry::Point p);
    void Release(geometry::Point p);
    // Whether a routing-page gesture holds the mouse.
    bool Holds() const;

    void BoxPress(BoxWindow& box, QMouseEvent& event);
    void BoxMove(BoxWindow& box, QMouseEvent& event);
    void BoxRelease(BoxWindow& box, QMouseEvent& event);
    // The box pop-up menu (right button on a placed box).
    void BoxMenu(BoxWindow& box, QPoint globalPosition);
    std::function<void(geometry::Point)> moveWindow;

    // Draws the whole page in its order: background, card, boxes, clock and
    // rate, highlights, links, rubber line and curve.
    void Paint(QPainter& surface, const controls::LogicalPalette* palette);

    // Box windows follow the slots' rectangles and visibility.
    void SyncBoxWindows();
    BoxWindow* Window(int card, int slot) const;

    int dragSource = 0;
    bool dragMoved = false;
    QPoint rubberStart;
    QPoint rubberEnd;
    int dragBoxKind = 0;
    CurveList curveList;

private:
    geometry::JackLayout Layout() const;
    void StartRubberCurve(QPoint anchor);
    void MoveRubberCurve(QPoint to);
    void EndRubberCurve();
    void PaintHighlights(QPainter& surface, const controls::LogicalPalette* palette);
    void PaintLinks(QPainter& surface);
    void PaintClock(QPainter& surface, const controls::LogicalPalette* palette);
    void DrawBox(QPainter& surface, const controls::LogicalPalette* palette, const BoxView& box);
    RouteRows& Rows();
    BoxView& SlotOf(const BoxWindow& box);

    Context ctx_;
    QWidget& pageArea_;
    std::array<std::array<BoxWindow*, geometry::kBoxSlots>, card::CardContext::kMaxCards> windows_{};
    QPoint curveAnchor_;
    bool curveActive_ = false;
    int curveId_ = 0;
    bool holds_ = false;
    std::unique_ptr<QMenu> boxMenu_;
};

} // namespace routing

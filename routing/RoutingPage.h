#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"
#include "resources/Geometry.h"
#include "routing/BoxWindow.h"
#include "routing/ConnectionLines.h"
#include "routing/RouteEditor.h"
#include "routing/RoutingKeys.h"
#include "routing/RoutingModel.h"
#include "routing/RoutingPicture.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QMenu;
class QMouseEvent;
class QPainter;
class QWidget;

namespace platform {
class PanelShell;
}

namespace routing {

// The Wirefield page: its mouse (presses on jacks and buttons, drags with the
// rubber line or curve, drops, the box pop-up menu) on the routing model, and
// the paint's model steps; what they find is drawn by RoutingPicture.
class RoutingPage
{
    // The keys drive the page's own steps.
    friend class RoutingKeys;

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
        const std::array<geometry::Rect, geometry::kAdatButtonCount>& adatButtonRect;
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
    // Leaving the page ends a press or drag held on it, without an edit.
    void AbandonGesture();

    // Whether the press hit one of the box's jacks; any other press is the page's.
    bool BoxPress(BoxWindow& box, QMouseEvent& event);
    void BoxMove(BoxWindow& box, QMouseEvent& event);
    void BoxRelease(BoxWindow& box, QMouseEvent& event);
    // The same at a point of the page, which the keys drive with a jack's centre.
    bool BoxPressAt(BoxWindow& box, geometry::Point p);
    void BoxMoveTo(BoxWindow& box, geometry::Point p);
    void BoxReleaseAt(BoxWindow& box, geometry::Point p);
    // The box pop-up menu (right button on a placed box).
    void BoxMenu(BoxWindow& box, QPoint globalPosition);

    // The paint's model steps, in their order (the clock source, rate and
    // lock read from the card and stored as shown, links to emptied slots
    // dropped), then the page below the rubber line and curve: background,
    // card, boxes, clock and rate, highlights, links. That picture is kept
    // and drawn again only when what it shows differs: wholly when the
    // background differs, else only where links left or arrived.
    const QImage& Picture(QSize size, qreal ratio);
    // Counts the picture's redraws.
    uint64_t PictureGeneration() const { return picture_.Generation(); }
    // Where the last redraw changed the picture.
    const std::vector<QRect>& PictureChanges() const { return picture_.Changes(); }
    // Over the picture: the rubber line, the rubber curve and, in the ADAT
    // edition, its buttons once more.
    void PaintRubber(QPainter& surface) const;
    // Where the rubber line and curve lie; empty without them.
    QRect RubberBounds() const;

    // The page by keyboard.
    RoutingKeys& Keys() { return keys_; }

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
    // The paint's model steps; what they found is the picture's state.
    void ReadPictureState(QSize size);
    RouteRows& Rows();
    BoxView& SlotOf(const BoxWindow& box);
    // A box window's mouse position on the page.
    geometry::Point OnPage(const BoxWindow& box, const QMouseEvent& event);

    Context ctx_;
    QWidget& pageArea_;
    std::array<std::array<BoxWindow*, geometry::kBoxSlots>, card::CardContext::kMaxCards>
        windows_{};
    QPoint curveAnchor_;
    bool curveActive_ = false;
    int curveId_ = 0;
    bool holds_ = false;
    std::unique_ptr<QMenu> boxMenu_;
    PictureState state_;
    RoutingPicture picture_;
    RoutingKeys keys_{*this};
};

} // namespace routing

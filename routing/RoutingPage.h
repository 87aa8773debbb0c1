#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"
#include "controls/BitmapHelpers.h"
#include "controls/CachedPicture.h"
#include "resources/Geometry.h"
#include "routing/ConnectionLines.h"
#include "routing/RouteEditor.h"
#include "routing/RoutingModel.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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
    // A press beside the jacks is the page's, and so is everything the
    // button does until its release.
    void SendToPage(const QMouseEvent& event);

    RoutingPage& page_;
    int card_;
    int slot_;
    bool pressBelongsToPage_ = false;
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
    // Leaving the page ends a press or drag held on it, without an edit.
    void AbandonGesture();

    // Whether the press hit one of the box's jacks; any other press is the page's.
    bool BoxPress(BoxWindow& box, QMouseEvent& event);
    void BoxMove(BoxWindow& box, QMouseEvent& event);
    void BoxRelease(BoxWindow& box, QMouseEvent& event);
    // The box pop-up menu (right button on a placed box).
    void BoxMenu(BoxWindow& box, QPoint globalPosition);

    // Everything the page draws below its links, as the paint's model steps
    // found it; the page's background picture is drawn from it alone.
    struct BackgroundState
    {
        QSize size;
        int cardKind = 0;
        bool boxlessEdition = false;
        bool dvdEdition = false;
        RoutingModel::Slots boxes{};
        int pressedItem = 0;
        int dragBoxKind = 0;
        bool masterOnInput12 = false; // Input 1/2 links a Corral Master
        bool adatInternal = false;
        bool adatSelected = false;
        bool adatSpdif = false;
        std::array<geometry::Rect, 5> adatButtonRect{};
        int clockSource = 0;
        int sampleRate = 0;
        bool rateLocked = false;
        friend bool operator==(const BackgroundState&, const BackgroundState&) = default;
    };
    // Everything the page draws below the rubber line and curve: the
    // background and the links over it.
    struct PictureState
    {
        BackgroundState background;
        RouteRows rows{}; // with the dangling links dropped
        std::array<int, 12> lineColors{};
        friend bool operator==(const PictureState&, const PictureState&) = default;
    };

    // The paint's model steps, in their order (the clock source, rate and
    // lock read from the card and stored as shown, links to emptied slots
    // dropped), then the page below the rubber line and curve: background,
    // card, boxes, clock and rate, highlights, links. That picture is kept
    // and drawn again only when what it shows differs: wholly when the
    // background differs, else only where links left or arrived. The palette,
    // here and below, does nothing on a true-colour display.
    const QImage& Picture(QSize size, qreal ratio,
                          const controls::LogicalPalette* palette = nullptr);
    // Counts the picture's redraws.
    uint64_t PictureGeneration() const;
    // Where the last redraw changed the picture.
    const std::vector<QRect>& PictureChanges() const;
    // Over the picture: the rubber line, the rubber curve and, in the ADAT
    // edition, its buttons once more.
    void PaintRubber(QPainter& surface, const controls::LogicalPalette* palette = nullptr) const;
    // Where the rubber line and curve lie; empty without them.
    QRect RubberBounds() const;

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
    void ReadPictureState(QSize size);
    static void DrawBackground(QPainter& surface, const controls::LogicalPalette* palette,
                               const BackgroundState& state);
    static void DrawAdatButtons(QPainter& surface, const controls::LogicalPalette* palette,
                                const BackgroundState& state, bool skipPressed);
    static void DrawClock(QPainter& surface, const controls::LogicalPalette* palette,
                          const BackgroundState& state);
    static void DrawHighlights(QPainter& surface, const controls::LogicalPalette* palette,
                               const BackgroundState& state);
    // One link as the page draws it: a line or a curve between two points.
    struct Link
    {
        enum class Kind
        {
            None,
            Line,
            Curve,
        };
        Kind kind = Kind::None;
        int item = 0; // the line or curve kept for it
        QPoint from;
        QPoint to;
        uint32_t colour = 0;
        friend bool operator==(const Link&, const Link&) = default;
    };
    // The five output rows (Output 3/4 as a line or the master's curve),
    // then the seven input rows, in the order they are drawn.
    using Links = std::array<Link, 12>;
    static Links LinksOf(const PictureState& state);
    LineItem& LineOf(const Link& link) const;
    CurveItem& CurveOf(const Link& link) const;
    QRect LinkBounds(const Link& link) const;
    // The whole link, or only its part within a rectangle.
    void DrawLink(QPainter& surface, const Link& link, const QRect* within) const;
    void DrawLinks(QPainter& surface, const Links& links) const;
    static void DrawBox(QPainter& surface, const controls::LogicalPalette* palette,
                        const BackgroundState& state, const BoxView& box);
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
    PictureState state_;
    // The background is kept apart, so a routing edit or a colour draws only
    // links again, over the background where they left or arrived.
    controls::CachedPicture<BackgroundState> background_;
    QImage picture_;
    uint64_t pictureGeneration_ = 0;
    uint64_t pictureBackground_ = 0; // the background's generation the picture holds
    Links drawnLinks_{};
    std::array<QRect, 12> drawnBounds_{};
    std::vector<QRect> pictureChanges_;
    // The lines of the five output rows and the curves of Output 3/4 and the
    // seven input rows, each kept with its pixels.
    mutable std::array<LineItem, 5> linkLines_;
    mutable std::array<CurveItem, 8> linkCurves_;
};

} // namespace routing

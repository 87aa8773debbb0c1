#pragma once

#include "controls/FocusPart.h"

#include <QRect>
#include <vector>

class QKeyEvent;
class QWidget;

namespace app {

class HeaderBar;
struct PanelPages;

// The keyboard focus inside the page area. The page area holds the Qt focus
// while one of its painted parts is focused: the header's page and card
// buttons, then the shown page's own parts (the Wirefield page's jacks and
// buttons). Tab walks them, then hands the focus on to the page's child
// widgets in their order, and back around; the arrow keys move to the
// nearest part in their direction; parts that are not enabled are passed
// by. The focus mark shows around the focused part while the keyboard put
// the focus there (Tab, Backtab, an arrow key), never after a mouse press.
// Each time the keyboard focuses a part, a screen reader hears of it (the
// accessibility focus event of the part's interface).
class PageFocus
{
public:
    struct Context
    {
        QWidget& pageArea;
        const int& currentPage;
        const PanelPages& pages;
        HeaderBar& header;
    };

    explicit PageFocus(Context context);

    // Every part of the page area, in its Tab order: what the keyboard and a
    // screen reader reach (PageAreaAccessible reads them in this order, and
    // only it asks for the jacks' descriptions, their links).
    std::vector<controls::FocusPart> Parts(bool described = false) const;
    // The focused part's id (0: none).
    int Focused() const { return focused_; }

    // Tab (next) or Backtab within the parts: false past the last or first,
    // where the focus goes on to the child widgets.
    bool Step(bool next);
    // The focus came to the page area by Tab (its first part) or Backtab (its last).
    void Enter(bool next);
    // A key on the focused part: true when it was the part's.
    bool Key(const QKeyEvent& event);
    // A mouse press, or a focus that came from elsewhere: no mark.
    void HideMark();
    // The focus left the page area: a connection under way ends.
    void Leave();

    // Where the mark draws (its bounds), or the empty rectangle.
    QRect Mark() const;
    // The focused part's rectangle, or the empty one.
    QRect FocusedRect() const;

private:
    std::vector<controls::FocusPart> PageParts(bool described = false) const;
    // The parts the keys reach: the enabled ones.
    std::vector<controls::FocusPart> Reachable() const;
    void FocusOn(int id);
    // Tells a screen reader which part has the focus, once the event loop
    // has run (one announcement however many moves came before).
    void AnnounceFocus();

    Context ctx_;
    int focused_ = 0;
    bool markShown_ = false;
    bool announcing_ = false;
};

} // namespace app

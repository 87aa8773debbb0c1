#pragma once

#include <QWidget>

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

} // namespace routing

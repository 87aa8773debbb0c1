#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <random>
#include <vector>

class QAction;

namespace app {
class PanelWindow;
}

namespace soak {

// One user gesture on the panel. Points are in page-area coordinates.
struct Gesture
{
    enum class Kind
    {
        Click,
        Drag,
        HeldDrag, // a key or the right button while the left one is held
        DoubleClick,
        RightClick,
        Wheel,
        Key,
        MenuCommand,
        TrayDoubleClick,
        TrayMenu,
        DriversTaken, // another program takes or frees the audio drivers
        Idle,
    };
    Kind kind = Kind::Idle;
    std::vector<QPoint> path; // press, moves, release
    Qt::KeyboardModifiers modifiers;
    int key = 0; // Key, and HeldDrag with a key
    bool rightWhileHeld = false;
    int wheelDelta = 0;
    QPointer<QAction> action; // MenuCommand
    QString actionText;
    int idleMs = 0;

    // A left drag that may edit the routing.
    bool IsDrag() const { return kind == Kind::Drag || kind == Kind::HeldDrag; }
    QString Text() const;
};

// Chooses gestures over whatever the panel shows, mostly on its jacks,
// buttons and controls, and performs them through the window system as a
// user's mouse and keyboard would.
class Gestures
{
public:
    Gestures(app::PanelWindow& window, std::mt19937_64& rng, QString busyPath);

    Gesture Next();
    void Perform(const Gesture& gesture);

private:
    enum class JackGroup
    {
        OutputPorts,
        Sources,
        InputPorts, // with Output 3/4, which feeds a master's Rear jack
        BoxJacks,
        AnyJack, // every jack of the card and the boxes
    };
    std::vector<QRect> Targets() const;
    std::vector<QRect> Jacks(JackGroup group) const;
    QPoint AnyPoint();
    QPoint PointIn(const QRect& rect);
    std::vector<QPoint> DragPath();
    QAction* ChooseMenuCommand();
    int Below(int n);

    app::PanelWindow& window_;
    std::mt19937_64& rng_;
    QString busyPath_;
};

} // namespace soak

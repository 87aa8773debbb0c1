#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <random>

class QAction;
class QMenu;

namespace soak {

// Closes every pop-up and modal dialog a gesture opens, so that no gesture
// blocks: at once inside the nested loop of an exec(), else once the gesture
// is over, so that what a gesture meets does not hang on the clock. Now and
// then it first chooses an item of the open menu, as a user would; the item
// runs once the menus are closed.
class PopupCloser : public QObject
{
    Q_OBJECT
public:
    // allowed: whether an item may be chosen (the soak never chooses Exit).
    PopupCloser(std::mt19937_64& rng, std::function<bool(const QAction*)> allowed);

    // Whether a pop-up or a modal dialog is open.
    static bool AnyOpen();
    // Between gestures pop-ups are closed; during one only those of an exec().
    void SetGestureOver(bool over) { gestureOver_ = over; }

    int closed = 0;
    int chosen = 0;

private:
    void OnTick();
    QAction* ChooseItem(QMenu& menu);

    std::mt19937_64& rng_;
    std::function<bool(const QAction*)> allowed_;
    QTimer timer_;
    bool gestureOver_ = true;
};

} // namespace soak

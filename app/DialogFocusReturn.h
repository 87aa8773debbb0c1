#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace app {

// Gives the keyboard focus back to the page area whenever a dialog of the
// main window closes, so the page keys act at once without a click on the
// page; Qt alone would hand it back to the control that held it before.
class DialogFocusReturn : public QObject
{
    Q_OBJECT
public:
    DialogFocusReturn(QWidget& window, QWidget& pageArea);

    // The page area takes the focus now (or, in a window that is not active,
    // as soon as the window is).
    void ReturnFocus() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QPointer<QWidget> pageArea_;
};

} // namespace app

#pragma once

#include <QWidget>

namespace app {

class PanelWindow;

// The page area: the client area in whose coordinates every position of the
// panel is given. It paints nothing itself; the main window paints it whole.
class PageArea : public QWidget
{
    Q_OBJECT
public:
    explicit PageArea(PanelWindow& window);

    PanelWindow& Window() const { return window_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    PanelWindow& window_;
};

} // namespace app

#pragma once

#include <QWidget>

namespace app {

class PanelWindow;

// The page area: the client area in whose coordinates every position of the
// panel is given. It paints nothing itself; the main window paints it whole.
// It holds the keyboard focus while one of its painted parts is focused
// (PageFocus); Tab walks those, then the page's child widgets.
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
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    PanelWindow& window_;
};

} // namespace app

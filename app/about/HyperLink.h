#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace app {

// A web link: its text is its target. A click opens the target; once it has
// opened, the link shows as visited.
class CHyperLink : public QWidget
{
    Q_OBJECT
public:
    // Style bits; the About box gives its links all three (21).
    static constexpr int StyleUnderline = 0x01;
    static constexpr int StyleAutoSize = 0x04; // the control takes its text's size
    static constexpr int StyleGetFocusOnClick = 0x10;

    static inline const QColor kLinkColour{0, 0, 238};
    static inline const QColor kVisitedColour{85, 26, 139};

    // How a target is opened: QDesktopServices::openUrl unless a test
    // answers instead. True when the target opened.
    using Opener = std::function<bool(const QUrl&)>;

    explicit CHyperLink(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return text_; }
    void SetStyle(int style);
    int Style() const { return style_; }
    bool Visited() const { return visited_; }
    void SetOpener(Opener opener);
    // The widget's font, underlined when the style says so.
    QFont LinkFont() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Follow();
    void FitToText();

    QString text_;
    int style_ = 0;
    bool visited_ = false;
    Opener opener_;
};

} // namespace app

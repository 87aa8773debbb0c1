/*
 * Shows a text as a link and opens it as an address when it is clicked. Text, style and font all
 * affect the size, so each change to one of them goes through FitToText, which resizes the control
 * only when the auto-size bit is set. Follow passes the text to the opener and marks the link
 * visited only when the opener reports success.
 */
#include "app/about/HyperLink.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace app {

CHyperLink::CHyperLink(QWidget* parent)
    : QWidget(parent), opener_([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void CHyperLink::SetText(const QString& text)
{
    text_ = text;
    setToolTip(text);
    FitToText();
    update();
}

void CHyperLink::SetStyle(int style)
{
    style_ = style;
    setFocusPolicy((style & StyleGetFocusOnClick) != 0 ? Qt::ClickFocus : Qt::NoFocus);
    FitToText();
    update();
}

// The opener must hold a function, because Follow calls it without a test.
void CHyperLink::SetOpener(Opener opener)
{
    opener_ = std::move(opener);
}

QSize CHyperLink::sizeHint() const
{
    return QFontMetrics(LinkFont()).size(Qt::TextSingleLine, text_);
}

QFont CHyperLink::LinkFont() const
{
    QFont linkFont = font();
    linkFont.setUnderline((style_ & StyleUnderline) != 0);
    return linkFont;
}

void CHyperLink::FitToText()
{
    // The control keeps its top-left corner and takes its text's size.
    if ((style_ & StyleAutoSize) != 0)
        resize(sizeHint());
}

void CHyperLink::Follow()
{
    if (opener_(QUrl::fromUserInput(text_))) {
        visited_ = true;
        update();
    }
}

void CHyperLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(LinkFont());
    painter.setPen(visited_ ? kVisitedColour : kLinkColour);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
}

void CHyperLink::mousePressEvent(QMouseEvent* event)
{
    // Accepting the left press makes this widget receive the matching release, even one outside
    // it; other buttons are left to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is a press and a release over the link.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Follow();
}

void CHyperLink::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        FitToText();
    QWidget::changeEvent(event);
}

} // namespace app

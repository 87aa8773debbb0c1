/*
 * Shows a text tip for each registered control through an event filter on the control, not through
 * the widget's own tool-tip property. ForWindow finds or makes the one object of a top-level
 * window, AddControlToolTip registers a control with it, and eventFilter looks the text up in
 * tips_ when Qt asks for a tip.
 */
#include "controls/ControlToolTip.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace controls {

ControlToolTip::ControlToolTip(QWidget* window) : QObject(window)
{
    setObjectName(QStringLiteral("ControlToolTip"));
    // Qt asks for tips only over the active window unless told otherwise.
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
}

ControlToolTip& ControlToolTip::ForWindow(QWidget* window)
{
    QWidget* topLevel = window->window();
    // Only direct children are searched, so an object owned by a nested window is not taken for
    // this one's.
    if (auto* existing =
            topLevel->findChild<ControlToolTip*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ControlToolTip(topLevel);
}

QString ControlToolTip::TipText(const QWidget* control) const
{
    return tips_.value(control);
}

void ControlToolTip::Add(QWidget* control, const QString& text)
{
    // A second call for a control only replaces its text; another connection would pile up with
    // each call.
    if (!tips_.contains(control)) {
        control->installEventFilter(this);
        // Without this a dead control's address would stay as a key, and a new widget at that
        // address would inherit its tip.
        connect(control, &QObject::destroyed, this, [this](QObject* gone) { tips_.remove(gone); });
    }
    tips_.insert(control, text);
}

bool ControlToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    const auto it = tips_.constFind(watched);
    if (it == tips_.cend())
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    // Converted to markup that shows the plain text on one line, as typed.
    QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(*it, Qt::WhiteSpaceNoWrap),
                       static_cast<QWidget*>(watched));
    // True ends the event here, so the control's own tool-tip handling does not run as well.
    return true;
}

void AddControlToolTip(ControlToolTip& toolTip, QWidget* control, const QString& text)
{
    toolTip.Add(control, text);
}

} // namespace controls

#include "controls/ControlToolTip.h"

#include <QHelpEvent>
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
    // As markup that shows the plain text as typed, on one line: the tip
    // sizes any markup to a width of its own choosing and wraps what is
    // wider, unless the paragraph keeps its white space as it is.
    const QString oneLine =
        QStringLiteral("<p style='white-space:pre'>%1</p>").arg(it->toHtmlEscaped());
    QToolTip::showText(help->globalPos(), oneLine, static_cast<QWidget*>(watched));
    return true;
}

void AddControlToolTip(ControlToolTip& toolTip, QWidget* control, const QString& text)
{
    toolTip.Add(control, text);
    // The tip names the control to a screen reader too.
    control->setAccessibleName(text);
}

} // namespace controls

#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

namespace controls {

// The one tool-tip control of a main window, to which the pages add a tip
// per control. A tip shows whenever the pointer rests on its control, also
// while the window is inactive, and its text is shown exactly as given:
// ampersands are not mnemonic prefixes, and nothing is read as markup.
class ControlToolTip : public QObject
{
    Q_OBJECT

public:
    // The tool-tip control of window's top-level window, made on first use
    // and owned by that window.
    static ControlToolTip& ForWindow(QWidget* window);

    // The tip registered for control; empty when it has none.
    QString TipText(const QWidget* control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ControlToolTip(QWidget* window);
    friend void AddControlToolTip(ControlToolTip& toolTip, QWidget* control, const QString& text);
    void Add(QWidget* control, const QString& text);

    QHash<const QObject*, QString> tips_;
};

// Registers text as the tip of control: the tool-tip control watches the
// control's mouse events itself from now on. A second call replaces the text.
// The text is also the control's accessible name.
void AddControlToolTip(ControlToolTip& toolTip, QWidget* control, const QString& text);

} // namespace controls

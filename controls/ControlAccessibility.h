#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace controls {

// Installs the accessible interfaces of the skinned controls, once per
// process: a screen reader reads each control as the page means it (a
// fader's value, a toggle's state, a selector's entries) and acts on it
// through the control's own paths.
void InstallControlAccessibility();

// One part of a window that has no window of its own: a painted button, a
// jack, an entry of a list.
struct AccessiblePart
{
    QAccessible::Role role = QAccessible::Button;
    QString name;
    QString description;
    QString value;
    QRect rect; // in the owning window's coordinates
    // focused: the part the window's keyboard focus is on.
    QAccessible::State state;
    std::function<void()> press; // empty: the part takes no press
};

// The accessible interface of a window with such parts: its child windows
// first, then its parts, each an interface of its own.
class PartOwnerAccessible : public QAccessibleWidget
{
public:
    PartOwnerAccessible(QWidget* window, QAccessible::Role role);
    ~PartOwnerAccessible() override;

    // The parts as the window shows them now.
    virtual std::vector<AccessiblePart> Parts() const = 0;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    // The focused part while the window has the focus.
    QAccessibleInterface* focusChild() const override;

    // The keyboard focus moved to the window's part (its index among the
    // parts): the focus event of the part's interface.
    static void AnnounceFocus(QWidget& window, int part);

private:
    int WindowChildCount() const;
    // The part interfaces made so far, by part index; they live as long as this one.
    mutable std::vector<QAccessible::Id> partIds_;
};

} // namespace controls

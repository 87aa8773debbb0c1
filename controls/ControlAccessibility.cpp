/*
 * Gives assistive technology its view of the panel's controls through Qt's accessibility
 * interfaces. A factory, installed once, picks an adapter by the widget's class; the adapters keep
 * no control state, but read it from the widget on each query and pass presses and value changes
 * back to it. A window with parts that are not widgets lists them through Parts(), and each part
 * is offered as a child interface that finds its data again by index. Child numbering puts the
 * real child windows first and the parts after them, and the lookups in both directions and the
 * focus event rely on that order.
 */
#include "controls/ControlAccessibility.h"

#include "controls/BitmapButton.h"
#include "controls/CBitmapPushButton.h"
#include "controls/CDropDownSelector.h"
#include "controls/CSlider.h"
#include "controls/CToggleButton.h"

#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <optional>

namespace controls {
namespace {

// A part of a PartOwnerAccessible's window, by its index among the parts.
class PartAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // Stores only the window and the index, never the part's data, so an interface a client holds
    // on to shows the present list and turns invalid when the list gets too short for it.
    PartAccessible(QWidget* owner, int index) : owner_(owner), index_(index) {}

    bool isValid() const override { return Current().has_value(); }
    // A part has no QObject behind it. PartOwnerAccessible::indexOfChild relies on this null to
    // tell a part from a child window.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return owner_ ? QAccessible::queryAccessibleInterface(owner_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        const std::optional<AccessiblePart> part = Current();
        if (!part)
            return {};
        switch (t) {
        case QAccessible::Name:
            return part->name;
        case QAccessible::Description:
            return part->description;
        case QAccessible::Value:
            return part->value;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const std::optional<AccessiblePart> part = Current();
        if (!part)
            return {};
        // The part's rectangle is in the window's coordinates, so only its corner is mapped: (10,
        // 20) sized 30 x 8 in a window at global (100, 200) becomes (110, 220), still 30 x 8.
        // owner_ needs no test here, as Current() returns a part only while the window exists.
        return QRect(owner_->mapToGlobal(part->rect.topLeft()), part->rect.size());
    }
    QAccessible::Role role() const override
    {
        const std::optional<AccessiblePart> part = Current();
        return part ? part->role : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        const std::optional<AccessiblePart> part = Current();
        if (!part)
            return {};
        QAccessible::State state = part->state;
        // A part cannot know that its window is hidden, so the window's visibility is added to
        // whatever state the part reports.
        if (!owner_->isVisible())
            state.invisible = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }

    QStringList actionNames() const override
    {
        const std::optional<AccessiblePart> part = Current();
        return part && part->press ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        const std::optional<AccessiblePart> part = Current();
        // The press runs from the local copy of the part, so the callable stays alive even if the
        // press changes the list it came from.
        if (name == pressAction() && part && part->press)
            part->press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Builds the owner's whole list and takes one entry from it. There is no part once the window
    // is gone, when its interface is not a PartOwnerAccessible, or when the index is past the end:
    // with three parts, index 2 is the last that answers.
    std::optional<AccessiblePart> Current() const
    {
        if (!owner_)
            return std::nullopt;
        const auto* owner = dynamic_cast<const PartOwnerAccessible*>(
            QAccessible::queryAccessibleInterface(owner_.data()));
        if (owner == nullptr)
            return std::nullopt;
        std::vector<AccessiblePart> parts = owner->Parts();
        if (index_ >= static_cast<int>(parts.size()))
            return std::nullopt;
        return std::move(parts[static_cast<std::size_t>(index_)]);
    }

    // Becomes null when the window is destroyed, which a client still holding the part may
    // outlive.
    QPointer<QWidget> owner_;
    int index_;
};

// A fader or pan control: its value as the page means it, set as its keys set it.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit SliderAccessible(CSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Only the value interface is added here; other kinds, such as the actions, still come
        // from the base class.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? Slider().PageValueText() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Replaces the bit set by the base class with the slider's own flag, which SLM_SETDISABLED
        // controls.
        state.disabled = Slider().IsDisabled();
        return state;
    }

    QVariant currentValue() const override { return Slider().PageValue(); }
    void setCurrentValue(const QVariant& value) override
    {
        // Clients may send fractions, while the slider takes whole values. Rounding goes to the
        // nearest, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        Slider().MoveToPageValue(static_cast<int>(std::lround(value.toDouble())));
    }
    QVariant maximumValue() const override { return Slider().PageValueRange().second; }
    QVariant minimumValue() const override { return Slider().PageValueRange().first; }
    QVariant minimumStepSize() const override { return 1; }

private:
    // The cast holds because the constructor accepts nothing but a CSlider.
    CSlider& Slider() const { return *static_cast<CSlider*>(widget()); }
};

// A control read as a toggle: checkable, its state, and a press (or a
// toggle) that clicks it.
class CheckableAccessible : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Checked();
        // Unlike the slider's, this state keeps the base class's disabled bit and adds the
        // control's own inactivity to it.
        state.disabled = state.disabled || Inactive();
        return state;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        // Both names lead to the same Press(), so a client that knows only one of them can still
        // work the control. Other names, which the base class listed, go back to it.
        if (name == pressAction() || name == toggleAction())
            Press();
        else
            QAccessibleWidget::doAction(name);
    }

protected:
    virtual bool Checked() const = 0;
    virtual bool Inactive() const { return false; }
    virtual void Press() = 0;
};

// A mute or solo button: disabled while inactive; a press takes the focus
// a mouse press gives, then clicks.
class ToggleAccessible : public CheckableAccessible
{
public:
    explicit ToggleAccessible(CToggleButton* button)
        : CheckableAccessible(button, QAccessible::CheckBox)
    {
    }

private:
    bool Checked() const override { return Button().State() != 0; }
    bool Inactive() const override { return Button().IsInactive(); }
    void Press() override
    {
        // The focus comes first, as with the mouse, because Click() sends the command to the
        // target before it returns. Both calls do nothing while the button is inactive.
        Button().TakePressFocus();
        Button().Click();
    }
    CToggleButton& Button() const { return *static_cast<CToggleButton*>(widget()); }
};

// A badge: a press is its completed click.
class PushButtonAccessible : public QAccessibleWidget
{
public:
    explicit PushButtonAccessible(CBitmapPushButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<CBitmapPushButton*>(widget())->Click();
        else
            QAccessibleWidget::doAction(name);
    }
};

// A bitmap button its page shows as a toggle; other bitmap buttons keep
// Qt's own interface.
class BitmapToggleAccessible : public CheckableAccessible
{
public:
    explicit BitmapToggleAccessible(CBitmapButton* button)
        : CheckableAccessible(button, QAccessible::Button)
    {
    }

private:
    // The factory saw a toggle state when it made this interface, but the value is optional and is
    // read afresh here; without one the button reads as unchecked.
    bool Checked() const override { return Button().ToggleState().value_or(false); }
    void Press() override { Button().click(); }
    CBitmapButton& Button() const { return *static_cast<CBitmapButton*>(widget()); }
};

// A drop-down selector: the current entry as its value, every entry a part
// whose press chooses it as a click in the list does.
class SelectorAccessible : public PartOwnerAccessible
{
public:
    explicit SelectorAccessible(CDropDownSelector* selector)
        : PartOwnerAccessible(selector, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Value)
            return PartOwnerAccessible::text(t);
        const QStringList names = Selector().ItemNames();
        const int k = Selector().Current();
        // Entries count from 1 while the list counts from 0: current entry 2 reads names[1]. A
        // current entry of 0 or past the end gives an empty value.
        return k >= 1 && k <= names.size() ? names[k - 1] : QString();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = PartOwnerAccessible::state();
        state.disabled = Selector().IsDisabled();
        return state;
    }

    std::vector<AccessiblePart> Parts() const override
    {
        std::vector<AccessiblePart> parts;
        const QStringList names = Selector().ItemNames();
        // The press callbacks can outlive this call and the selector itself, so they hold a
        // guarded pointer and do nothing once it is null.
        QPointer<CDropDownSelector> selector(&Selector());
        for (int k = 1; k <= names.size(); ++k) {
            AccessiblePart part;
            part.role = QAccessible::ListItem;
            part.name = names[k - 1];
            // Entries have no place of their own in the closed control, so each reports the
            // selector's rectangle, in the window's coordinates that Parts() uses.
            part.rect = Selector().rect();
            part.state.selectable = true;
            part.state.selected = Selector().Current() == k;
            // k is captured by value and stays 1-based: the third entry, names[2], sends 3.
            part.press = [selector, k] {
                if (selector)
                    selector->SendMessage(SDM_ITEMCHOSEN, 0, k);
            };
            parts.push_back(std::move(part));
        }
        return parts;
    }

private:
    CDropDownSelector& Selector() const { return *static_cast<CDropDownSelector*>(widget()); }
};

// Returning null leaves the object to Qt's other factories and its built-in interfaces. Qt takes
// over the interface returned and keeps it for the object's later queries.
QAccessibleInterface* ControlInterface(const QString&, QObject* object)
{
    if (auto* slider = qobject_cast<CSlider*>(object))
        return new SliderAccessible(slider);
    if (auto* toggle = qobject_cast<CToggleButton*>(object))
        return new ToggleAccessible(toggle);
    if (auto* button = qobject_cast<CBitmapPushButton*>(object))
        return new PushButtonAccessible(button);
    if (auto* selector = qobject_cast<CDropDownSelector*>(object))
        return new SelectorAccessible(selector);
    // The toggle state is tested only when the interface is made. Since Qt keeps that interface, a
    // button must have its state before the first query to be read as a toggle.
    if (auto* button = qobject_cast<CBitmapButton*>(object); button && button->ToggleState())
        return new BitmapToggleAccessible(button);
    return nullptr;
}

} // namespace

void InstallControlAccessibility()
{
    // The static's initializer runs on the first call only, so repeated calls are harmless. Call
    // this before any control is queried, since a widget keeps the interface it was first given.
    static const bool installed = [] {
        QAccessible::installFactory(ControlInterface);
        return true;
    }();
    (void)installed;
}

PartOwnerAccessible::PartOwnerAccessible(QWidget* window, QAccessible::Role role)
    : QAccessibleWidget(window, role)
{
}

PartOwnerAccessible::~PartOwnerAccessible()
{
    // Parts are registered without a QObject whose destruction would remove them, so their owner
    // must delete them by id.
    for (const QAccessible::Id id : partIds_)
        QAccessible::deleteAccessibleInterface(id);
}

int PartOwnerAccessible::WindowChildCount() const
{
    // Names the base class explicitly: the virtual childCount() calls this method, and would
    // recurse without end.
    return QAccessibleWidget::childCount();
}

int PartOwnerAccessible::childCount() const
{
    return WindowChildCount() + static_cast<int>(Parts().size());
}

// With two child windows and three parts, child(3) is part 1 and child(5) is null. Negative
// indexes go to the base class.
QAccessibleInterface* PartOwnerAccessible::child(int index) const
{
    const int windows = WindowChildCount();
    if (index < windows)
        return QAccessibleWidget::child(index);
    const int part = index - windows;
    if (part >= static_cast<int>(Parts().size()))
        return nullptr;
    // Part interfaces are made on first demand and in order, so partIds_[i] stands for part i. Ids
    // are kept when the list shrinks and serve again when it grows, so a client sees the same
    // interface for the same index.
    while (static_cast<int>(partIds_.size()) <= part)
        partIds_.push_back(QAccessible::registerAccessibleInterface(
            new PartAccessible(widget(), static_cast<int>(partIds_.size()))));
    return QAccessible::accessibleInterface(partIds_[static_cast<std::size_t>(part)]);
}

int PartOwnerAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (child != nullptr && child->object() == nullptr) {
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        // The inverse of child(): with two child windows, the id at place 1 gives 3. A part whose
        // index the list no longer reaches is not a child, though its id is still kept.
        for (std::size_t i = 0; i < partIds_.size(); ++i)
            if (partIds_[i] == id && static_cast<int>(i) < static_cast<int>(Parts().size()))
                return WindowChildCount() + static_cast<int>(i);
        return -1;
    }
    return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface* PartOwnerAccessible::childAt(int x, int y) const
{
    if (QAccessibleInterface* window = QAccessibleWidget::childAt(x, y))
        return window;
    // Screen coordinates become window coordinates, in which the parts give their rectangles.
    // Where parts overlap, the first in the list wins.
    const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
    const std::vector<AccessiblePart> parts = Parts();
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].rect.contains(at))
            return child(WindowChildCount() + static_cast<int>(i));
    return nullptr;
}

QAccessibleInterface* PartOwnerAccessible::focusChild() const
{
    // A part can have the focus only while the window itself holds it; when a child window does,
    // or no part is marked focused, the base class answers.
    if (widget()->hasFocus()) {
        const std::vector<AccessiblePart> parts = Parts();
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].state.focused)
                return child(WindowChildCount() + static_cast<int>(i));
    }
    return QAccessibleWidget::focusChild();
}

// Here part is an index among the parts, and the event needs it among all children: part 1 behind
// two child windows is sent as child 3. The index is not checked, so it must be one that Parts()
// holds.
void PartOwnerAccessible::AnnounceFocus(QWidget& window, int part)
{
    // Without assistive technology listening nothing is made for it.
    if (!QAccessible::isActive())
        return;
    const auto* owner =
        dynamic_cast<const PartOwnerAccessible*>(QAccessible::queryAccessibleInterface(&window));
    if (owner == nullptr)
        return;
    QAccessibleEvent event(&window, QAccessible::Focus);
    event.setChild(owner->WindowChildCount() + part);
    QAccessible::updateAccessibility(&event);
}

} // namespace controls

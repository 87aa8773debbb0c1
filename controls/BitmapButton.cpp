/*
 * Paints a push button from up to four bitmaps and turns its clicks into commands for the target
 * given to Create. Pictures are held as keys and loaded at each paint, so a change of pixel ratio
 * needs no reloading by the owner. The focus mark has a flag of its own, set by how the focus
 * arrived and cleared by a mouse press, and painting reads it together with the real focus.
 */
#include "controls/BitmapButton.h"

#include "controls/BitmapHelpers.h"
#include "controls/ControlSupport.h"
#include "controls/FocusMark.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

namespace controls {
// A number other than 0 wins over the name. With neither, the null image tells paintEvent to try
// the next state.
QImage CBitmapButton::PictureKey::Load(int scale) const
{
    if (number != 0)
        return LoadBitmapResource(number, scale);
    return !name.isEmpty() ? LoadBitmapResource(name, scale) : QImage();
}

CBitmapButton::CBitmapButton()
{
    // A standard button takes the focus when clicked or reached by Tab.
    setFocusPolicy(Qt::StrongFocus);
    // Mouse, Space and click() all end in this signal, so NotifyClick is the one place that sends
    // the command.
    connect(this, &QAbstractButton::clicked, this, &CBitmapButton::NotifyClick);
}

void CBitmapButton::Create(QWidget* parent, platform::CommandTarget& target, int controlId,
                           const QRect& rect)
{
    // Only the pointer is kept, so the target must outlive the button's last click.
    target_ = &target;
    controlId_ = controlId;
    setParent(parent);
    setGeometry(rect);
    // setParent hides a widget, so it has to be shown again.
    show();
}

bool CBitmapButton::LoadBitmaps(int normal, int selected, int focus, int disabled)
{
    return SetPictures({PictureKey{normal, {}}, PictureKey{selected, {}}, PictureKey{focus, {}},
                        PictureKey{disabled, {}}});
}

bool CBitmapButton::LoadBitmaps(const QString& normal, const QString& selected,
                                const QString& focus, const QString& disabled)
{
    return SetPictures({PictureKey{0, normal}, PictureKey{0, selected}, PictureKey{0, focus},
                        PictureKey{0, disabled}});
}

bool CBitmapButton::SetPictures(std::array<PictureKey, 4> keys)
{
    pictures_ = std::move(keys);
    update();
    // Only the normal picture decides the result; a missing one for another state goes unreported.
    return !pictures_[0].Load(1).isNull();
}

void CBitmapButton::SizeToContent()
{
    // Set 1 has one pixel per logical pixel, so its size can serve directly as the widget's size.
    const QImage normal = pictures_[0].Load(1);
    if (!normal.isNull())
        resize(normal.size());
}

void CBitmapButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int scale = PictureScale(p);
    const auto shown = [&](std::size_t state) { return pictures_[state].Load(scale); };
    QImage picture;
    // Each later test runs only while no picture was found. A held button that has the focus but
    // no pressed picture therefore shows the focused one before falling back to the normal one.
    if (isDown())
        picture = shown(1);
    if (picture.isNull() && hasFocus())
        picture = shown(2);
    if (picture.isNull() && !isEnabled())
        picture = shown(3);
    if (picture.isNull())
        picture = shown(0);
    // Source and destination sizes are equal, so nothing stretches: a picture 40 wide on a button
    // 60 wide covers just the first 40 columns.
    if (!picture.isNull())
        DrawDeviceBitmap(p, picture, 0, 0, width(), height(), 0, 0);
    if (focusMark_ && hasFocus())
        DrawFocusMark(p, rect());
}

void CBitmapButton::keyPressEvent(QKeyEvent* event)
{
    // Space presses the button as on any standard button, Enter clicks it;
    // every other key goes on to the page, whose keys act while a button
    // holds the focus.
    const int key = event->key();
    // The base class needs both press and release of these keys to make a click. Enter clicks on
    // the press alone, and its auto-repeats are ignored so that holding it clicks once.
    if (key == Qt::Key_Space || key == Qt::Key_Select)
        QAbstractButton::keyPressEvent(event);
    else if (PressesButton(*event) && !event->isAutoRepeat())
        click();
    else
        event->ignore();
}

void CBitmapButton::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Select)
        QAbstractButton::keyReleaseEvent(event);
    else
        event->setAccepted(PressesButton(*event));
}

void CBitmapButton::focusInEvent(QFocusEvent* event)
{
    focusMark_ = ShowsFocusMark(event->reason());
    QAbstractButton::focusInEvent(event);
}

void CBitmapButton::focusOutEvent(QFocusEvent* event)
{
    focusMark_ = false;
    QAbstractButton::focusOutEvent(event);
}

void CBitmapButton::ShowToggleState(bool on)
{
    // An unset state equals neither value, so the first call is announced even when on is false.
    if (toggleState_ == on)
        return;
    toggleState_ = on;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void CBitmapButton::mousePressEvent(QMouseEvent* event)
{
    // Clicking a button that already has the focus brings no focus event, so the mark must be
    // cleared here.
    focusMark_ = false;
    QAbstractButton::mousePressEvent(event);
}

void CBitmapButton::NotifyClick()
{
    // Before Create there is no target and a click sends nothing. The id travels in 16 bits, so
    // ids must lie in 0..65535 to arrive unchanged.
    if (target_ != nullptr)
        target_->OnCommand(
            platform::Command::Make(static_cast<uint16_t>(controlId_), 0, WindowHandle()));
}

} // namespace controls

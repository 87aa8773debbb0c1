/*
 * Draws a push button from up to four pictures and turns its clicks into commands. Both loaders
 * end in SetPictures, which schedules a repaint, and paintEvent then picks one picture from the
 * current state. Clicks pass through NotifyClick, which stays silent until Create has stored a
 * target.
 */
#include "controls/BitmapButton.h"

#include "controls/BitmapHelpers.h"

#include <QKeyEvent>
#include <QPainter>

namespace controls {
namespace {

QImage PictureByNumber(int number)
{
    return number != 0 ? LoadBitmapResource(number) : QImage();
}

QImage PictureByName(const QString& name)
{
    return !name.isEmpty() ? LoadBitmapResource(name) : QImage();
}

} // namespace

CBitmapButton::CBitmapButton()
{
    // A standard button takes the focus when clicked; Tab does not move
    // between the panel's controls.
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QAbstractButton::clicked, this, &CBitmapButton::NotifyClick);
}

// Only the target's address is kept, so the target must outlive the button's last click.
void CBitmapButton::Create(QWidget* parent, platform::CommandTarget& target, int controlId,
                           const QRect& rect)
{
    target_ = &target;
    controlId_ = controlId;
    setParent(parent);
    setGeometry(rect);
    // setParent hides a widget, so it has to be shown again afterwards.
    show();
}

bool CBitmapButton::LoadBitmaps(int normal, int selected, int focus, int disabled)
{
    return SetPictures(PictureByNumber(normal), PictureByNumber(selected), PictureByNumber(focus),
                       PictureByNumber(disabled));
}

bool CBitmapButton::LoadBitmaps(const QString& normal, const QString& selected,
                                const QString& focus, const QString& disabled)
{
    return SetPictures(PictureByName(normal), PictureByName(selected), PictureByName(focus),
                       PictureByName(disabled));
}

// All four pictures are replaced even when the result is false; none of the old ones survives.
bool CBitmapButton::SetPictures(QImage normal, QImage selected, QImage focus, QImage disabled)
{
    bitmap_ = std::move(normal);
    bitmapSel_ = std::move(selected);
    bitmapFocus_ = std::move(focus);
    bitmapDisabled_ = std::move(disabled);
    update();
    return !bitmap_.isNull();
}

void CBitmapButton::SizeToContent()
{
    if (!bitmap_.isNull())
        resize(bitmap_.size());
}

void CBitmapButton::paintEvent(QPaintEvent*)
{
    const QImage* picture = &bitmap_;
    if (isDown() && !bitmapSel_.isNull())
        picture = &bitmapSel_;
    else if (hasFocus() && !bitmapFocus_.isNull())
        picture = &bitmapFocus_;
    else if (!isEnabled() && !bitmapDisabled_.isNull())
        picture = &bitmapDisabled_;
    if (picture->isNull())
        return;
    QPainter p(this);
    // Width and height serve as both source and destination size, so nothing is scaled: a 20 pixel
    // wide picture on a 30 pixel wide button leaves the last 10 columns unpainted.
    DrawDeviceBitmap(p, *picture, 0, 0, width(), height(), 0, 0);
}

void CBitmapButton::keyPressEvent(QKeyEvent* event)
{
    // Space presses the button as on any standard button; every other key
    // stays with the focused button.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)
        QAbstractButton::keyPressEvent(event);
    else
        event->accept();
}

void CBitmapButton::keyReleaseEvent(QKeyEvent* event)
{
    // The base class clicks when the key is released, so the keys let through here must match
    // those in keyPressEvent.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)
        QAbstractButton::keyReleaseEvent(event);
    else
        event->accept();
}

void CBitmapButton::NotifyClick()
{
    if (target_ != nullptr)
        target_->OnCommand(
            platform::Command::Make(static_cast<uint16_t>(controlId_), 0, WindowHandle()));
}

} // namespace controls

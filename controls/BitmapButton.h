#pragma once

#include "platform/Command.h"

#include <QAbstractButton>
#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <optional>

namespace controls {

// The platform's owner-drawn bitmap button: a standard push button whose
// pictures for the normal, pressed, focused and disabled states come from
// bitmap resources by number or by name. The pressed picture shows while
// the button is held down, else the focused one while it has the focus,
// else the disabled one while it is disabled, else the normal one; a state
// without a picture of its own shows the normal picture. The picture is
// copied from its top-left corner over the whole button.
//
// Its click is the standard button click: a command with the control id in
// the low word of wParam, the clicked code 0 in the high word and the button
// window in lParam. Tab reaches it, Space or Enter clicks it.
class CBitmapButton : public QAbstractButton
{
    Q_OBJECT

public:
    CBitmapButton();

    // Makes the button a visible child of parent at rect; from now on the
    // parent owns it.
    void Create(QWidget* parent, platform::CommandTarget& target, int controlId, const QRect& rect);

    // Replaces all pictures (0 or an empty name: none), at any time; the
    // button shows them at once. Returns whether the normal picture exists.
    bool LoadBitmaps(int normal, int selected = 0, int focus = 0, int disabled = 0);
    bool LoadBitmaps(const QString& normal, const QString& selected = {}, const QString& focus = {},
                     const QString& disabled = {});

    // Sizes the button to its normal picture.
    void SizeToContent();

    // Makes the button a toggle showing state on, for assistive technology:
    // a click still only sends its command, and its page sets the state it
    // shows. A change tells assistive technology.
    void ShowToggleState(bool on);
    // The state it shows while it is a toggle.
    std::optional<bool> ToggleState() const { return toggleState_; }

    // The lParam a click of this button carries.
    intptr_t WindowHandle() const { return reinterpret_cast<intptr_t>(this); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // A picture by number, or by name where the number is 0.
    struct PictureKey
    {
        int number = 0;
        QString name;
        QImage Load(int scale) const;
    };
    bool SetPictures(std::array<PictureKey, 4> keys);
    void NotifyClick();

    // The normal, pressed, focused and disabled pictures, loaded from the
    // set for the screen's pixel ratio at each paint.
    std::array<PictureKey, 4> pictures_;
    platform::CommandTarget* target_ = nullptr;
    int controlId_ = 0;
    // While the keyboard gave the button the focus, the focus mark shows.
    bool focusMark_ = false;
    std::optional<bool> toggleState_;
};

} // namespace controls

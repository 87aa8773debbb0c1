#pragma once

#include "controls/BitmapHelpers.h"
#include "platform/Command.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <cstdint>

namespace controls {

// Private messages of the drop-down selector.
constexpr uint32_t SDM_SETDISABLED = platform::message::User + 2;  // wParam picture, lParam 1/0
constexpr uint32_t SDM_ITEMCHOSEN = platform::message::User + 101; // from the list: lParam item k
constexpr uint32_t SDM_LISTCLOSED = platform::message::User + 102; // from the list: it went away
constexpr uint32_t SDM_CLOSELIST = platform::message::User + 103;  // from the list: click outside

class CDropDownSelector;

// The pop-up list of a drop-down selector ("Color"): the item pictures one
// below the other on a light grey ground, a frame around the item under the
// pointer. While it is open it gets every mouse event of the panel; the
// next press closes it, choosing the highlighted item when the press lies
// inside the items.
class CDropDownList : public QWidget
{
    Q_OBJECT

public:
    // highlighted: counted from 1. The palette does nothing on a true-colour display.
    CDropDownList(CDropDownSelector& selector, const QList<int>& items, int highlighted,
                  const QColor& frameColour, const QColor& listBackground,
                  const LogicalPalette* palette = nullptr);

    // Shows the list at topLeft (screen coordinates) with the focus and the mouse.
    void Activate(QPoint topLeft);

    int Highlighted() const { return highlighted_; }
    QSize ItemSize() const { return itemSize_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CDropDownSelector& selector_;
    QList<int> items_;
    QSize itemSize_;
    int highlighted_;
    QColor frameColour_;
    QColor listBackground_;
    QImage buffer_; // the back buffer, kept from paint to paint
};

// The panel's skinned drop-down list: the current item's picture and a drop
// button on a background picture. A press opens the list below it; choosing
// an item k (from 1) makes it current and reports it to the target with
// wParam low word = k - 1, high word = the item's resource number, lParam =
// the control id. Items are named by the resource numbers of their pictures,
// all of the first one's size.
class CDropDownSelector : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxItems = 20;

    // items: at most kMaxItems are kept. rect: the window's place in its
    // parent. The palette does nothing on a true-colour display.
    CDropDownSelector(int backgroundBitmapId, int buttonUpBitmapId, int buttonDownBitmapId,
                      const QList<int>& items, const QRect& rect,
                      const LogicalPalette* palette = nullptr);
    ~CDropDownSelector() override;

    // Makes the selector a visible child of parent; from now on the parent owns it.
    void Create(QWidget* parent, platform::CommandTarget& target, int controlId);

    // Makes current the last item whose resource number is itemNumber; no
    // change when there is none. Never notifies.
    void SelectByValue(int itemNumber);

    // SDM_SETDISABLED: lParam 1 disables, 0 enables; on disabling wParam
    // names the disabled picture, taken only if none is stored; enabling
    // clears it.
    // SDM_ITEMCHOSEN: lParam = item k: closes the list, takes the focus,
    // makes k current and notifies.
    // SDM_LISTCLOSED: the drop button shows normal again.
    // SDM_CLOSELIST: closes the list.
    void SendMessage(uint32_t msg, uint32_t wParam, intptr_t lParam);

    // What each item's picture says, in item order, for assistive technology.
    void SetItemNames(const QStringList& names) { itemNames_ = names; }
    const QStringList& ItemNames() const { return itemNames_; }

    int Current() const { return current_; }
    bool IsPressed() const { return pressed_; }
    bool IsDisabled() const { return disabled_; }
    // The open list, or null.
    CDropDownList* List() const { return list_; }
    int MarginX() const { return marginX_; }
    int MarginY() const { return marginY_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CloseList();
    // Makes item k current and shows it; a change tells assistive technology.
    void ShowCurrent(int k);
    // Opens the list below the selector, with the current item highlighted.
    void OpenList();

    int backgroundBitmapId_;
    int buttonUpBitmapId_;
    int buttonDownBitmapId_;
    QList<int> items_;
    QStringList itemNames_;
    int current_ = 1;
    QRect rect_;
    int marginX_ = 0;
    int marginY_ = 0;
    int buttonWidth_ = 0;
    int buttonHeight_ = 0;
    bool pressed_ = false;
    // While the keyboard gave the selector the focus, the focus mark shows.
    bool focusMark_ = false;
    bool disabled_ = false;
    int disabledBitmapId_ = 0;
    QPointer<CDropDownList> list_;
    QCursor handCursor_;
    QColor frameColour_{0xFF, 0x00, 0x00};
    QColor listBackground_{0xC0, 0xC0, 0xC0};
    platform::CommandTarget* target_ = nullptr;
    int controlId_ = 0;
    QImage buffer_; // the back buffer, kept from paint to paint
};

} // namespace controls

/*
 * Lets the user pick one picture from a short list: the selector shows the current item and opens
 * a pop-up list below itself. A press or key runs OpenList, which builds a new list; the list
 * tracks the highlight and sends its result back through the selector's SendMessage. Hiding a
 * shown list also sends SDM_LISTCLOSED, so that message arrives before the choice and can arrive
 * inside CloseList. Create measures the pictures, so it has to run before the selector is shown or
 * opened.
 */
#include "controls/CDropDownSelector.h"

#include "controls/BackBuffer.h"
#include "controls/ControlSupport.h"
#include "controls/FocusMark.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace controls {
namespace {

// A one-pixel frame just inside r.
void FrameRect(QPainter& p, const QRect& r, const QColor& colour)
{
    // An empty rectangle draws nothing. QRect's right() and bottom() are the last pixels inside,
    // so the frame stays within r.
    if (!r.isValid())
        return;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

} // namespace

CDropDownList::CDropDownList(CDropDownSelector& selector, const QList<int>& items, int highlighted,
                             const QColor& frameColour, const QColor& listBackground,
                             const LogicalPalette*)
    : QWidget(&selector, Qt::Popup | Qt::FramelessWindowHint), selector_(selector), items_(items),
      itemSize_(BitmapResourceSize(items.value(0))), highlighted_(highlighted),
      frameColour_(frameColour), listBackground_(listBackground)
{
    setWindowTitle(QStringLiteral("Color"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The 4 is a border of 2 pixels on each side: three items of 40 by 20 give a window of 44 by
    // 64.
    resize(itemSize_.width() + 4, static_cast<int>(items_.size()) * itemSize_.height() + 4);
}

void CDropDownList::Activate(QPoint topLeft)
{
    // A pop-up window receives every mouse event of the panel while it is
    // shown: that is the list's hold on the mouse.
    move(topLeft);
    show();
    setFocus(Qt::PopupFocusReason);
}

void CDropDownList::paintEvent(QPaintEvent*)
{
    QPainter window(this);
    CBackBufferDC buffer(window, rect(), buffer_);
    QPainter& p = buffer.Painter();
    p.fillRect(rect(), listBackground_);
    const int w = itemSize_.width();
    const int h = itemSize_.height();
    for (int i = 0; i < items_.size(); ++i)
        DrawBitmapSized(p, items_[i], 2, 2 + i * h, w, h);
    if (highlighted_ >= 1 && highlighted_ <= items_.size()) {
        const int i = highlighted_ - 1;
        FrameRect(p, RectFromLtrb(3, 3 + i * h, w + 2, 2 + (i + 1) * h), frameColour_);
    }
}

void CDropDownList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (!rect().contains(pos))
        return;
    for (int k = 1; k <= items_.size(); ++k) {
        // The height is counted from the window's top edge, border included. With items 20 high, y
        // = 20 gives item 1 and y = 21 item 2; below the last multiple the loop finds nothing and
        // the highlight stays.
        if (k * itemSize_.height() >= pos.y()) {
            highlighted_ = k;
            break;
        }
    }
    repaint();
}

void CDropDownList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The highlighted item is the one under the pointer at its last move;
    // the press itself is not tested against the items.
    const bool onItems = rect().adjusted(2, 2, -2, -2).contains(event->position().toPoint());
    const int chosen = highlighted_;
    CDropDownSelector& selector = selector_;
    // Hiding sends SDM_LISTCLOSED from hideEvent first, so the drop button is up and the list is
    // gone from the screen before the choice reaches the target.
    hide();
    if (onItems)
        selector.SendMessage(SDM_ITEMCHOSEN, 0, chosen);
    else
        selector.SendMessage(SDM_CLOSELIST, 0, 0);
}

void CDropDownList::keyPressEvent(QKeyEvent* event)
{
    // Up and Down move the highlight, Enter chooses it as a press on it
    // does, Escape closes the list without a choice.
    CDropDownSelector& selector = selector_;
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // The highlight stops at either end and does not wrap round.
        highlighted_ = std::clamp(highlighted_ + (key == Qt::Key_Down ? 1 : -1), 1,
                                  static_cast<int>(items_.size()));
        repaint();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        const int chosen = highlighted_;
        hide();
        selector.SendMessage(SDM_ITEMCHOSEN, 0, chosen);
    } else if (key == Qt::Key_Escape) {
        hide();
        selector.SendMessage(SDM_CLOSELIST, 0, 0);
    }
}

void CDropDownList::focusOutEvent(QFocusEvent*)
{
    // This only hides the list; the selector keeps the object until its next CloseList.
    hide();
}

void CDropDownList::hideEvent(QHideEvent*)
{
    selector_.SendMessage(SDM_LISTCLOSED, 0, 0);
}

CDropDownSelector::CDropDownSelector(int backgroundBitmapId, int buttonUpBitmapId,
                                     int buttonDownBitmapId, const QList<int>& items,
                                     const QRect& rect, const LogicalPalette*)
    : backgroundBitmapId_(backgroundBitmapId), buttonUpBitmapId_(buttonUpBitmapId),
      buttonDownBitmapId_(buttonDownBitmapId), items_(items.mid(0, kMaxItems)), rect_(rect)
{
    // Tab reaches the selector; a press gives it the focus by its own rule.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    SetCoversItself(*this, true);
}

CDropDownSelector::~CDropDownSelector()
{
    // The list reports to the selector while it goes, so it goes first.
    delete list_.data();
}

void CDropDownSelector::Create(QWidget* parent, platform::CommandTarget& target, int controlId)
{
    target_ = &target;
    controlId_ = controlId;
    const QSize button = BitmapResourceSize(buttonUpBitmapId_);
    const QSize item = BitmapResourceSize(items_.value(0));
    buttonWidth_ = button.width();
    buttonHeight_ = button.height();
    // The item and the button stand side by side with equal margins outside. Width 100, button 20
    // and item 60 give a margin of 10: the item covers 10 to 69 and the button starts at 100 - 10
    // - 20 = 70.
    marginX_ = (rect_.width() - buttonWidth_ - item.width()) / 2;
    marginY_ = (rect_.height() - item.height()) / 2;
    handCursor_ = HandCursor();
    setParent(parent);
    setGeometry(rect_);
    show();
}

void CDropDownSelector::SelectByValue(int itemNumber)
{
    // With items 5, 7, 5 the number 5 finds index 2, so item 3 becomes current.
    const qsizetype at = items_.lastIndexOf(itemNumber);
    if (at < 0)
        return;
    ShowCurrent(static_cast<int>(at) + 1);
}

void CDropDownSelector::ShowCurrent(int k)
{
    // The repaint is asked for even when k is already current; only the accessibility event needs
    // a real change.
    update();
    if (k == current_)
        return;
    current_ = k;
    QAccessibleValueChangeEvent event(this, itemNames_.value(k - 1));
    QAccessible::updateAccessibility(&event);
}

void CDropDownSelector::CloseList()
{
    if (list_ == nullptr)
        return;
    CDropDownList* list = list_;
    // The pointer is cleared before hiding because hide() calls back into SendMessage; from then
    // on the selector has no list, and a nested CloseList returns at once.
    list_ = nullptr;
    list->hide();
    // The list may be closing from inside its own mouse handler.
    list->deleteLater();
}

void CDropDownSelector::SendMessage(uint32_t msg, uint32_t wParam, intptr_t lParam)
{
    switch (msg) {
    case SDM_SETDISABLED:
        disabled_ = lParam != 0;
        // Enabling forgets the picture, so the next disabling can bring a new one; a repeated
        // disabling keeps the first.
        if (!disabled_)
            disabledBitmapId_ = 0;
        else if (disabledBitmapId_ == 0)
            disabledBitmapId_ = static_cast<int>(wParam);
        update();
        break;
    case SDM_ITEMCHOSEN:
        CloseList();
        // Only the list names items, always one of its own; any other
        // number chooses nothing.
        if (lParam >= 1 && lParam <= items_.size()) {
            const int k = static_cast<int>(lParam);
            setFocus(Qt::OtherFocusReason);
            ShowCurrent(k);
            // The target is told after current_ has changed, so it can already read the new item.
            // Choosing item 3 with resource number 250 sends low word 2 and high word 250.
            // Choosing the current item again notifies too.
            if (target_ != nullptr)
                target_->OnCommand(
                    platform::Command{platform::MakeLong(static_cast<uint16_t>(k - 1),
                                                         static_cast<uint16_t>(items_[k - 1])),
                                      controlId_});
        }
        pressed_ = false;
        update();
        break;
    case SDM_LISTCLOSED:
        pressed_ = false;
        update();
        break;
    case SDM_CLOSELIST:
        CloseList();
        break;
    default:
        break;
    }
}

void CDropDownSelector::paintEvent(QPaintEvent*)
{
    QPainter window(this);
    CBackBufferDC buffer(window, rect(), buffer_);
    QPainter& p = buffer.Painter();
    DrawBitmapSized(p, backgroundBitmapId_, 0, 0, width(), height());
    DrawBitmapAt(p, pressed_ ? buttonDownBitmapId_ : buttonUpBitmapId_,
                 width() - marginX_ - buttonWidth_, marginY_);
    if (disabled_)
        DrawBitmapAt(p, disabledBitmapId_, marginX_, marginY_);
    else if (current_ >= 1 && current_ <= items_.size())
        DrawBitmapAt(p, items_[current_ - 1], marginX_, marginY_);
    if (focusMark_ && hasFocus())
        DrawFocusMark(p, rect());
}

void CDropDownSelector::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || disabled_)
        return;
    // If the selector already has the focus from Tab, setFocus brings no focusInEvent, so the mark
    // is cleared here.
    focusMark_ = false;
    setFocus(Qt::MouseFocusReason);
    OpenList();
}

void CDropDownSelector::OpenList()
{
    // An old list goes first: hiding it clears pressed_, which would undo the next line if the
    // order were reversed.
    CloseList();
    pressed_ = true;
    repaint();
    list_ = new CDropDownList(*this, items_, current_, frameColour_, listBackground_);
    // rect_ is in the parent's coordinates, hence the parent's mapping. Top 50 and height 20 give
    // y = 71, one free row below the selector's last row, 69.
    const QPoint below(rect_.left(), rect_.top() + rect_.height() + 1);
    list_->Activate(parentWidget() != nullptr ? parentWidget()->mapToGlobal(below)
                                              : mapToGlobal(QPoint(0, rect_.height() + 1)));
}

void CDropDownSelector::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    update();
}

void CDropDownSelector::mouseMoveEvent(QMouseEvent*)
{
    setCursor(disabled_ ? QCursor(Qt::ArrowCursor) : handCursor_);
}

void CDropDownSelector::keyPressEvent(QKeyEvent* event)
{
    // Space or Enter opens the list as a press does (its keys choose); every
    // other key goes on to the page, whose keys act while a control that is
    // no fader holds the focus.
    if (!PressesButton(*event)) {
        event->ignore();
        return;
    }
    // A held key does not reopen the list, and a disabled selector still takes the key without
    // acting.
    if (!event->isAutoRepeat() && !disabled_) {
        OpenList();
        // OpenList leaves the button down for a mouse press; a key opening puts it up again at
        // once.
        pressed_ = false;
        update();
    }
}

void CDropDownSelector::keyReleaseEvent(QKeyEvent* event)
{
    // Releases follow the same split as presses, so the page gets both halves of a key it handles.
    event->setAccepted(PressesButton(*event));
}

void CDropDownSelector::focusInEvent(QFocusEvent* event)
{
    focusMark_ = ShowsFocusMark(event->reason());
    update();
}

void CDropDownSelector::focusOutEvent(QFocusEvent*)
{
    focusMark_ = false;
    update();
}

void CDropDownSelector::changeEvent(QEvent* event)
{
    // Qt's enabled state is separate from disabled_, which changes only through SDM_SETDISABLED.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace controls

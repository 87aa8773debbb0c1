#include "controls/CSlider.h"

#include "controls/ControlSupport.h"
#include "controls/FocusMark.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace controls {
namespace {

// A double click on a horizontal slider centres a 201-position pan control.
constexpr int kCentreValue = 100;
// One wheel notch, and how far a forward notch moves a vertical thumb up.
constexpr int kWheelNotch = 120;
constexpr int kWheelPixels = 13;
// The caption's and the readout's character height, and the narrowest
// stretch a text that does not fit its band is set in.
constexpr int kTextHeight = 10;
constexpr int kNarrowestStretch = 50;

// The focus rectangle's dots: every other pixel of the frame, in a
// checkerboard that starts at the top-left corner.
void DrawFocusRect(QPainter& p, const QRect& r, const QColor& colour)
{
    const auto dot = [&](int x, int y) {
        // Parity is taken relative to the corner, so the pattern moves with the rectangle: offsets
        // (0,0) and (2,0) are drawn, (1,0) and (0,1) are not.
        if ((x - r.left() + y - r.top()) % 2 == 0)
            p.fillRect(QRect(x, y, 1, 1), colour);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        dot(x, r.bottom());
    }
    // The corner rows were covered by the loop above, so this one runs strictly between them.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        dot(r.right(), y);
    }
}

} // namespace

QFont SliderTextFont(const QString& face, const QString& text, int width)
{
    QFont font(face);
    font.setPixelSize(kTextHeight);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    const qreal room = width - 2;
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance <= room)
        return font;
    // The advance narrows about as the stretch does; the face a stretch
    // picks (a condensed one where the family has it) keeps that from being
    // exact, so the fit is measured again at each step.
    int stretch = std::clamp(static_cast<int>(100 * room / advance), kNarrowestStretch, 99);
    font.setStretch(stretch);
    while (stretch > kNarrowestStretch && QFontMetricsF(font).horizontalAdvance(text) > room)
        font.setStretch(--stretch);
    return font;
}

CSlider::CSlider(int trackBitmapId, int thumbBitmapId, int positionCount, int travelLength,
                 const QString& caption, int style, const LogicalPalette*)
    : trackBitmapId_(trackBitmapId), thumbBitmapId_(thumbBitmapId), positionCount_(positionCount),
      travelLength_(travelLength),
      valuesPerPixel_(static_cast<float>(positionCount) / static_cast<float>(travelLength)),
      value_(positionCount - 1), thumbPixel_(travelLength - 1), defaultValue_(positionCount - 1),
      referenceValue_(positionCount - 1), style_(style), vertical_(style == 0 || style == 3),
      caption_(caption), announcedValue_(value_)
{
    setWindowTitle(QStringLiteral("Slider"));
    // Focus comes from the mouse rules below and from Tab, never from Qt's
    // own click focus.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    // Every paint covers the whole window; there is no background to erase.
    SetCoversItself(*this, true);
}

void CSlider::Create(QWidget* parent, platform::CommandTarget& target, int controlId, int x, int y,
                     int captionHeight, int areaHeight, const QColor& captionColour,
                     const QColor& valueColour, const QString& fontFace)
{
    target_ = &target;
    controlId_ = controlId;
    captionHeight_ = captionHeight;
    areaHeight_ = areaHeight;
    captionColour_ = captionColour;
    valueColour_ = valueColour;
    fontFace_ = fontFace;
    disabled_ = false;
    handCursor_ = HandCursor();

    const QSize track = BitmapResourceSize(trackBitmapId_);
    const QSize thumb = BitmapResourceSize(thumbBitmapId_);
    trackWidth_ = track.width();
    trackHeight_ = track.height();
    thumbWidth_ = thumb.width();
    thumbHeight_ = thumb.height();

    // Centres the thumb across the track, or the whole travel along it. For a vertical slider with
    // area 150, caption 20, travel 100 and thumb height 10, the margin is (150 - 20 - 100 - 10) /
    // 2 = 10.
    if (vertical_) {
        originX_ = (trackWidth_ - thumbWidth_) / 2;
        marginY_ = areaHeight_ != 0
                       ? (areaHeight_ - captionHeight_ - travelLength_ - thumbHeight_) / 2
                       : 0;
    } else {
        originX_ = (trackWidth_ - travelLength_ - thumbWidth_) / 2;
        marginY_ = areaHeight_ != 0 ? (areaHeight_ - captionHeight_ - thumbHeight_) / 2 : 0;
    }
    // Reads the origin, margin and picture sizes set above, so it has to follow them.
    ComputeTravelRect();

    // setParent hides a widget, and the geometry is relative to the new parent, so placing and
    // showing come after it.
    setParent(parent);
    setGeometry(x, y, trackWidth_, trackHeight_);
    show();
}

// The rectangle spans the travel plus one thumb length, since thumbPixel_ is the thumb's leading
// edge. The horizontal right end mirrors originX_, so moving the origin moves both ends.
void CSlider::ComputeTravelRect()
{
    const int top = captionHeight_ + marginY_;
    if (vertical_)
        travelRect_ =
            RectFromLtrb(originX_, top, originX_ + thumbWidth_, top + travelLength_ + thumbHeight_);
    else
        travelRect_ = RectFromLtrb(originX_, top, trackWidth_ - originX_ - 1, top + thumbHeight_);
}

// Worked out from thumbPixel_ at each call, so hit tests and painting agree as soon as the thumb
// has moved.
QRect CSlider::ThumbRect() const
{
    const int top = captionHeight_ + marginY_;
    const QPoint topLeft =
        vertical_ ? QPoint(originX_, top + thumbPixel_) : QPoint(originX_ + thumbPixel_, top);
    return QRect(topLeft, QSize(thumbWidth_, thumbHeight_));
}

// With 101 positions, a vertical value_ of 0 (top) reports 100 and a value_ of 100 (bottom)
// reports 0.
int CSlider::ReportedValue() const
{
    return vertical_ ? positionCount_ - 1 - value_ : value_;
}

// Gives the pointer in the same units as thumbPixel_, measured from the start of the travel. It
// may be negative or past the end; DragTo limits it.
int CSlider::PointerCoordinate(QPoint pos) const
{
    return vertical_ ? pos.y() - captionHeight_ - marginY_ : pos.x() - originX_;
}

// Truncates, while DragTo rounds up, so the two are not exact inverses. With 201 positions over
// 100 pixels, value 100 gives 100 / 2.01 = 49.75, pixel 49, but dragging to pixel 49 gives value
// 99.
int CSlider::PixelOfValue(int v) const
{
    return static_cast<int>(static_cast<float>(v) / valuesPerPixel_);
}

// Takes 64 bits so that callers can add steps or offsets to an int without overflowing before the
// limit applies.
int CSlider::ClampValue(qint64 v) const
{
    return static_cast<int>(std::max<qint64>(0, std::min<qint64>(v, positionCount_ - 1)));
}

void CSlider::DragTo(int p)
{
    // Removing the grab offset turns the pointer position into the thumb's leading edge.
    const int t = p - grabOffset_;
    if (t <= 0) {
        thumbPixel_ = 0;
        value_ = 0;
    } else if (t < travelLength_) {
        thumbPixel_ = t;
        // Formed in single precision and rounded up, so the last pixel
        // reaches the last value.
        const float product = static_cast<float>(t) * valuesPerPixel_;
        // Rounding up can reach N, hence the limit: with 50 positions over 100 pixels, pixel 99
        // gives 49.5, rounded to 50 and cut to 49.
        value_ = std::min(static_cast<int>(std::ceil(product)), positionCount_ - 1);
    } else {
        thumbPixel_ = travelLength_ - 1;
        value_ = positionCount_ - 1;
    }
}

void CSlider::SetValue(int v)
{
    if (disabled_)
        return;
    const qint64 reported = offsetMode_ ? qint64(v) + referenceValue_ : qint64(v);
    value_ = ClampValue(vertical_ ? qint64(positionCount_) - 1 - reported : reported);
    thumbPixel_ = PixelOfValue(value_);
    ShowValue();
}

void CSlider::SetDefaultValue(int v)
{
    // Stored as a plain reported value, using the mode and position count in force now. Set those
    // first if v is meant in offset terms.
    defaultValue_ = offsetMode_ ? v + referenceValue_ : v;
}

void CSlider::SetPositionCount(int n)
{
    positionCount_ = n;
    referenceValue_ = n - 1;
    valuesPerPixel_ = static_cast<float>(n) / static_cast<float>(travelLength_);
    value_ = n - 1;
    ShowValue();
}

void CSlider::SetOffsetMode(bool on)
{
    // Only the reading and reporting of values change; value_ and the thumb stay where they are.
    offsetMode_ = on;
    update();
}

void CSlider::SetThumbOffset(int x)
{
    originX_ = x;
    // travelRect_ is derived from originX_; left stale, presses would be tested against the old
    // place.
    ComputeTravelRect();
    update();
}

void CSlider::SetFillBar(const QRect& rect, int x, const QColor& colour)
{
    fillRect_ = rect;
    fillColour_ = colour;
    SetThumbOffset(x);
}

void CSlider::SetSuffix(const QString& text)
{
    if (!text.isEmpty())
        suffix_ = text;
}

void CSlider::SetPageValueMeaning(int origin, std::function<QString(int)> text)
{
    pageValueOrigin_ = origin;
    pageValueText_ = std::move(text);
}

int CSlider::PageValueBase() const
{
    return offsetMode_ ? referenceValue_ : pageValueOrigin_;
}

int CSlider::PageValue() const
{
    return ReportedValue() - PageValueBase();
}

std::pair<int, int> CSlider::PageValueRange() const
{
    return {-PageValueBase(), positionCount_ - 1 - PageValueBase()};
}

QString CSlider::PageValueText() const
{
    return pageValueText_ ? pageValueText_(PageValue()) : QString::number(PageValue());
}

void CSlider::MoveToPageValue(int v)
{
    if (disabled_)
        return;
    const qint64 reported = qint64(v) + PageValueBase();
    MoveTo(vertical_ ? qint64(positionCount_) - 1 - reported : reported);
}

void CSlider::MoveTo(qint64 v)
{
    value_ = ClampValue(v);
    thumbPixel_ = PixelOfValue(value_);
    Notify(SLC_TRACK);
    ShowValue();
}

void CSlider::ShowValue()
{
    update();
    if (value_ == announcedValue_)
        return;
    announcedValue_ = value_;
    QAccessibleValueChangeEvent event(this, PageValue());
    QAccessible::updateAccessibility(&event);
}

void CSlider::SendMessage(uint32_t msg, uint32_t wParam, intptr_t lParam)
{
    if (msg == SLM_SETVALUE) {
        // Limits the wide parameter before narrowing, so a huge value lands at an end instead of
        // wrapping round.
        SetValue(static_cast<int>(std::clamp<intptr_t>(lParam, INT_MIN, INT_MAX)));
    } else if (msg == SLM_SETDISABLED) {
        disabled_ = lParam != 0;
        // A wParam of 0x00650066 names track picture 101 and thumb picture 102.
        if (disabled_) {
            if (disabledTrackBitmapId_ == 0)
                disabledTrackBitmapId_ = platform::HiWord(wParam);
            if (disabledThumbBitmapId_ == 0)
                disabledThumbBitmapId_ = platform::LoWord(wParam);
        } else {
            disabledTrackBitmapId_ = 0;
            disabledThumbBitmapId_ = 0;
        }
        update();
    }
}

// The target is called synchronously, so callers settle value_ and thumbPixel_ first. Before
// Create there is no target and nothing is sent.
void CSlider::Notify(uint16_t code)
{
    if (target_ == nullptr)
        return;
    const int reported = ReportedValue();
    uint32_t wParam = 0;
    // Offset mode drops the code. With 101 positions, reported 80 gives d = -20, sent as low word
    // 0 and high word 20; as reported values stop at N-1, low word 1 means exactly the top value.
    if (offsetMode_) {
        const int d = reported - referenceValue_;
        wParam = platform::MakeLong(d >= 0 ? 1 : 0, static_cast<uint16_t>(std::abs(d)));
    } else {
        wParam = platform::MakeLong(code, static_cast<uint16_t>(reported));
    }
    target_->OnCommand(platform::Command{wParam, controlId_});
}

void CSlider::BeginCapture()
{
    // The grab keeps move events coming when the pointer leaves the slider during a drag.
    grabMouse();
}

void CSlider::EndCapture()
{
    // Releases only this slider's own grab, so it can be called when none is held.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

void CSlider::LeftPress(QPoint pos, bool doubleClick)
{
    if (!travelRect_.contains(pos))
        return;
    if (disabled_) {
        update();
        return;
    }
    TakeMouseFocus();
    const int p = PointerCoordinate(pos);
    if (ThumbRect().contains(pos)) {
        grabOffset_ = p - thumbPixel_;
        BeginCapture();
        if (doubleClick && !vertical_) {
            value_ = ClampValue(kCentreValue);
            thumbPixel_ = PixelOfValue(value_) + 1;
            Notify(SLC_PAGE_TO_START);
        }
        ShowValue();
        return;
    }
    PageStep(p < thumbPixel_, doubleClick);
}

void CSlider::PageStep(bool towardStart, bool doubleClick)
{
    if (doubleClick && !vertical_)
        value_ = ClampValue(kCentreValue);
    else
        value_ = ClampValue(qint64(value_) + (towardStart ? -pageStep_ : pageStep_));
    // A double click leaves the thumb one pixel further on.
    thumbPixel_ = PixelOfValue(value_) + (doubleClick ? 1 : 0);
    Notify(towardStart ? SLC_PAGE_TO_START : SLC_PAGE_TO_END);
    ShowValue();
}

void CSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        LeftPress(event->position().toPoint(), false);
    } else if (event->button() == Qt::RightButton && !disabled_) {
        TakeMouseFocus();
        SetValue(defaultValue_ - (offsetMode_ ? referenceValue_ : 0));
        Notify(SLC_TRACK);
    }
}

// Qt sends the second press here in place of mousePressEvent, so the first has already run as a
// plain LeftPress and, on the track, has paged once.
void CSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a fast right double click does nothing.
    if (event->button() == Qt::LeftButton)
        LeftPress(event->position().toPoint(), true);
}

void CSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (disabled_)
        return;
    const QPoint pos = event->position().toPoint();
    setCursor(travelRect_.contains(pos) ? handCursor_ : QCursor(Qt::ArrowCursor));
    if (QWidget::mouseGrabber() != this)
        return;
    DragTo(PointerCoordinate(pos));
    ShowValue();
    Notify(SLC_TRACK);
}

void CSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // Also while disabled: a slider disabled during a drag must not keep
    // every mouse event of the panel.
    if (event->button() == Qt::LeftButton)
        EndCapture();
}

void CSlider::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    if (disabled_)
        return;
    const QPoint pos = event->position().toPoint();
    TakeMouseFocus();
    int p = PointerCoordinate(pos);
    // On the thumb the notch takes hold as a press would; the hold ends with
    // the notch, so the mouse is not grabbed for it.
    if (ThumbRect().contains(pos))
        grabOffset_ = p - thumbPixel_;
    else
        PageStep(p < thumbPixel_, false);
    if (vertical_ && delta == kWheelNotch)
        p = grabOffset_ + thumbPixel_ - kWheelPixels;
    else if (vertical_ && delta == -kWheelNotch)
        p = grabOffset_ + thumbPixel_;
    DragTo(p);
    ShowValue();
    Notify(SLC_TRACK);
    EndCapture();
}

void CSlider::keyPressEvent(QKeyEvent* event)
{
    // A focused slider keeps every key, as a child window does; the page's
    // own keys act only while the page or a button has the focus. The
    // context-menu keys go on to the page, which opens its menu here.
    if (OpensContextMenu(*event)) {
        event->ignore();
        return;
    }
    event->accept();
    if (disabled_)
        return;
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_PageUp:
        step = pageStep_;
        break;
    case Qt::Key_PageDown:
        step = -pageStep_;
        break;
    case Qt::Key_Home:
        step = positionCount_;
        break;
    case Qt::Key_End:
        step = -positionCount_;
        break;
    default:
        return;
    }
    // The steps are in reported values, which run upward on a vertical slider.
    MoveTo(qint64(value_) + (vertical_ ? -step : step));
}

void CSlider::keyReleaseEvent(QKeyEvent* event)
{
    // Accepted like the press, so the parent does not receive the release of a key whose press it
    // never saw.
    event->accept();
}

void CSlider::TakeMouseFocus()
{
    keyFocus_ = false;
    setFocus(Qt::MouseFocusReason);
    update();
}

void CSlider::focusInEvent(QFocusEvent* event)
{
    keyFocus_ = ShowsFocusMark(event->reason());
    update();
}

void CSlider::focusOutEvent(QFocusEvent*)
{
    keyFocus_ = false;
    update();
}

CSlider::Look CSlider::CurrentLook() const
{
    Look look;
    look.size = size();
    look.track = disabled_ ? disabledTrackBitmapId_ : trackBitmapId_;
    look.thumb = disabled_ ? disabledThumbBitmapId_ : thumbBitmapId_;
    look.thumbRect = ThumbRect();
    if (vertical_ && !disabled_) {
        look.bar = RectFromLtrb(fillRect_.left(), look.thumbRect.top(),
                                fillRect_.left() + fillRect_.width(),
                                fillRect_.top() + fillRect_.height());
        look.fillColour = fillColour_.rgba();
    }
    look.caption = caption_;
    look.readoutShown = style_ == 0 || (style_ == 1 && areaHeight_ != 0);
    look.offsetMode = offsetMode_;
    look.readoutValue = ReportedValue() - referenceValue_;
    look.suffix = suffix_;
    const bool focused = !disabled_ && hasFocus() && (style_ == 0 || style_ == 1);
    // The keyboard's focus shows the focus mark, the mouse's the dotted frame.
    look.focusFrame = focused && !keyFocus_;
    look.focusMark = focused && keyFocus_;
    look.captionHeight = captionHeight_;
    look.areaHeight = areaHeight_;
    look.fontFace = fontFace_;
    look.captionColour = captionColour_.rgba();
    look.valueColour = valueColour_.rgba();
    return look;
}

void CSlider::DrawLook(QPainter& p, const Look& look) const
{
    DrawBitmapAt(p, look.track, 0, 0);
    if (look.bar.isValid())
        p.fillRect(look.bar, QColor::fromRgba(look.fillColour));
    DrawBitmapAt(p, look.thumb, look.thumbRect.x(), look.thumbRect.y());

    const int textFlags = Qt::AlignCenter | Qt::TextSingleLine;
    if (!look.caption.isEmpty()) {
        p.setFont(SliderTextFont(look.fontFace, look.caption, look.size.width()));
        p.setPen(QColor::fromRgba(look.captionColour));
        p.drawText(QRect(0, 0, look.size.width(), look.captionHeight), textFlags, look.caption);
    }
    if (look.readoutShown) {
        // In offset mode the readout is d, with the suffix when one is set.
        QString readout;
        if (look.offsetMode)
            readout = QString::number(look.readoutValue) + look.suffix;
        p.setFont(SliderTextFont(look.fontFace, readout, look.size.width()));
        p.setPen(QColor::fromRgba(look.valueColour));
        p.drawText(RectFromLtrb(0, look.areaHeight + 10, look.size.width(), look.size.height()),
                   textFlags, readout);
    }
    if (look.focusFrame)
        DrawFocusRect(p, QRect(QPoint(0, 0), look.size), focusColour_);
    if (look.focusMark)
        DrawFocusMark(p, QRect(QPoint(0, 0), look.size));
}

void CSlider::paintEvent(QPaintEvent*)
{
    QPainter window(this);
    // The whole control is drawn off screen, and again only when what it
    // shows has changed; the window gets a plain copy.
    const QImage& picture = picture_.Update(
        CurrentLook(), size(), devicePixelRatioF(), [this](QPainter& p, const Look& look) {
            p.fillRect(QRect(QPoint(0, 0), look.size), Qt::black);
            DrawLook(p, look);
        });
    const QPainter::CompositionMode previous = window.compositionMode();
    window.setCompositionMode(QPainter::CompositionMode_Source);
    window.drawImage(QPoint(0, 0), picture);
    window.setCompositionMode(previous);
}

} // namespace controls

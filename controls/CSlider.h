#pragma once

#include "controls/BitmapHelpers.h"
#include "controls/CachedPicture.h"
#include "platform/Command.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <utility>

namespace controls {

// Private messages of the slider window.
constexpr uint32_t SLM_SETVALUE = platform::message::User + 1;    // lParam: the value
constexpr uint32_t SLM_SETDISABLED = platform::message::User + 2; // see SendMessage

// Low word of a plain-mode notification: what moved the slider.
constexpr uint16_t SLC_PAGE_TO_END = 2;   // a page click toward the bottom or right end
constexpr uint16_t SLC_PAGE_TO_START = 3; // a page click toward the top or left end
constexpr uint16_t SLC_TRACK = 5;         // a drag step, a key, a right-click reset, the wheel

// The font of a slider's caption or readout in a band `width` pixels wide:
// face at a character height of 10 pixels, narrowed (by its stretch, down to
// half its width) just as far as text needs to fit with a pixel clear at
// either side. So a fader's readout shows whole, with its sign, from 0 down to
// -144 in its 18-pixel track.
QFont SliderTextFont(const QString& face, const QString& text, int width);

// The panel's slider window ("Slider"): a track picture with a thumb picture
// moving along a straight travel, vertical (volume faders) or horizontal (pan
// controls), with an optional caption, readout and bar under the thumb.
//
// Values run 0 .. N-1. The reported value counts from the bottom end of a
// vertical slider (the top end is N-1) and from the left end of a horizontal
// one. Every user change is reported at once to the target as a command with
// lParam = the control id and wParam:
//   plain mode:  low word the SLC_ code, high word the reported value;
//   offset mode: with d = reported value - (N-1), low word 1 if d >= 0 else 0,
//                high word |d| (a volume fader reports its attenuation).
// Setting the value through the interface never notifies.
class CSlider : public QWidget
{
    Q_OBJECT

public:
    // style: 0 vertical with readout, 1 horizontal with readout, 2 horizontal
    // without readout, 3 vertical without readout. The palette does
    // nothing on a true-colour display.
    CSlider(int trackBitmapId, int thumbBitmapId, int positionCount, int travelLength,
            const QString& caption, int style, const LogicalPalette* palette = nullptr);

    // Makes the slider a visible child of parent at (x, y), of the track
    // picture's size. The travel lies below a caption band of captionHeight
    // pixels, centred in areaHeight pixels (0: at the caption band); the
    // readout band begins 10 pixels below areaHeight. From now on the parent
    // owns the slider.
    void Create(QWidget* parent, platform::CommandTarget& target, int controlId, int x, int y,
                int captionHeight, int areaHeight, const QColor& captionColour,
                const QColor& valueColour, const QString& fontFace);

    // v: the reported value, in offset mode minus N-1. Clamped to the ends;
    // ignored while disabled.
    void SetValue(int v);
    // The reported value a right click restores (in offset mode's terms once
    // offset mode is on).
    void SetDefaultValue(int v);
    // N = n; the value goes to n-1 and the thumb stays until the next SetValue.
    void SetPositionCount(int n);
    void SetOffsetMode(bool on);
    // x: the thumb column of a vertical slider, the start of a horizontal
    // slider's travel.
    void SetThumbOffset(int x);
    // The bar a vertical slider draws under its thumb: rect with its top moved
    // to the thumb's top edge. Then SetThumbOffset(x).
    void SetFillBar(const QRect& rect, int x, const QColor& colour);
    // A unit shown after the readout number from the next paint; empty is ignored.
    void SetSuffix(const QString& text);

    // The value as the page means it, which assistive technology reads and
    // sets: in offset mode the readout's d, else the reported value less
    // origin (a pan control's place from its centre); text says a value in
    // words ("-6 dB"), the number itself without one.
    void SetPageValueMeaning(int origin, std::function<QString(int)> text);
    int PageValue() const;
    std::pair<int, int> PageValueRange() const;
    QString PageValueText() const;
    // Moves the slider to the page value v as its keys move it, and reports
    // it; ignored while disabled.
    void MoveToPageValue(int v);

    // SLM_SETVALUE: SetValue(lParam).
    // SLM_SETDISABLED: lParam 1 disables, 0 enables; on disabling the high
    // word of wParam names the disabled track picture and the low word the
    // disabled thumb picture (0 = none), each taken only if none is stored;
    // enabling clears both.
    void SendMessage(uint32_t msg, uint32_t wParam, intptr_t lParam);

    int ReportedValue() const;
    int ThumbPixel() const { return thumbPixel_; }
    QRect TravelRect() const { return travelRect_; }
    QRect ThumbRect() const;
    bool IsDisabled() const { return disabled_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Everything a paint of the slider shows that changes while it lives.
    struct Look
    {
        QSize size;
        int track = 0;
        int thumb = 0;
        QRect thumbRect;
        QRect bar; // the fill bar under a vertical thumb; invalid for none
        QRgb fillColour = 0;
        QString caption;
        bool readoutShown = false;
        bool offsetMode = false;
        int readoutValue = 0;
        QString suffix;
        bool focusFrame = false;
        bool focusMark = false;
        // Fixed when the window is created.
        int captionHeight = 0;
        int areaHeight = 0;
        QString fontFace;
        QRgb captionColour = 0;
        QRgb valueColour = 0;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look CurrentLook() const;
    // A press or the wheel gives the slider the focus, without the mark.
    void TakeMouseFocus();
    void DrawLook(QPainter& p, const Look& look) const;

    void ComputeTravelRect();
    int PointerCoordinate(QPoint pos) const;
    int PixelOfValue(int v) const;
    int ClampValue(qint64 v) const;
    void DragTo(int p);
    void LeftPress(QPoint pos, bool doubleClick);
    void PageStep(bool towardStart, bool doubleClick);
    void BeginCapture();
    void EndCapture();
    void Notify(uint16_t code);
    int PageValueBase() const;
    // A key's or MoveToPageValue's move to value v, reported at once.
    void MoveTo(qint64 v);
    // Asks for a paint after the value may have changed, and tells
    // assistive technology when the shown value did.
    void ShowValue();

    int trackBitmapId_;
    int thumbBitmapId_;
    int trackWidth_ = 0;
    int trackHeight_ = 0;
    int thumbWidth_ = 0;
    int thumbHeight_ = 0;
    int positionCount_;
    int travelLength_;
    float valuesPerPixel_;
    int value_;
    int thumbPixel_;
    int pageStep_ = 4;
    int defaultValue_;
    int referenceValue_;
    bool offsetMode_ = false;
    int style_;
    bool vertical_;
    int originX_ = 0;
    int marginY_ = 0;
    int captionHeight_ = 0;
    int areaHeight_ = 0;
    QRect travelRect_;
    int grabOffset_ = 0;
    bool captured_ = false;
    QString caption_;
    QString suffix_;
    QString fontFace_;
    QColor captionColour_;
    QColor valueColour_;
    QColor focusColour_{0xC0, 0xC0, 0xC0};
    // Whether the keyboard gave the slider its focus.
    bool keyFocus_ = false;
    QRect fillRect_;
    QColor fillColour_;
    bool disabled_ = false;
    int disabledTrackBitmapId_ = 0;
    int disabledThumbBitmapId_ = 0;
    QCursor handCursor_;
    platform::CommandTarget* target_ = nullptr;
    int controlId_ = 0;
    CachedPicture<Look> picture_;
    int pageValueOrigin_ = 0;
    std::function<QString(int)> pageValueText_;
    int announcedValue_;
};

} // namespace controls

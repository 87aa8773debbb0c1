/*
 * Loads skin pictures and copies parts of them onto pages, with the shared sheetScale deciding the
 * route. At 1 the work goes to the controls helpers; otherwise Load decodes the bytes of the
 * larger set and CopyPart scales the source rectangle. Callers give 1x coordinates either way, and
 * the strips, bars and buttons are built on these copies. The scale has to be set before the first
 * Load or Page and then stay, because images made at one scale do not fit copies made at another.
 */
#include "tests/resources/SkinSheetDrawing.h"

#include "controls/BitmapHelpers.h"
#include "resources/BitmapResource.h"
#include "resources/ResourceIds.h"

#include <array>
#include <utility>

namespace skinsheet {

// Also used as a divisor below, so it must never be 0.
int sheetScale = 1;

namespace {

// At 1x the bytes are ignored and the image already loaded is returned. In the other sets, bytes
// that do not decode give a null image.
QImage Load(QByteArrayView bytes, const QImage& at1x)
{
    if (sheetScale == 1)
        return at1x;
    QImage image = controls::DecodeDib(bytes).value_or(QImage());
    image.setDevicePixelRatio(sheetScale);
    return image;
}

} // namespace

QImage Load(int number)
{
    return Load(res::FindBitmapResource(number, sheetScale),
                sheetScale == 1 ? controls::LoadBitmapResource(number) : QImage());
}

QImage Load(QStringView name)
{
    return Load(res::FindBitmapResource(name, sheetScale),
                sheetScale == 1 ? controls::LoadBitmapResource(name) : QImage());
}

// Only the source rectangle is multiplied. At 2x, a width of 30 from column 10 reads 60 pixels
// from column 20 and fills 30 page pixels, which are 60 device pixels, so nothing is resampled.
void CopyPart(QPainter& p, const QImage& bitmap, int dx, int dy, int w, int h, int sx, int sy)
{
    if (sheetScale == 1) {
        controls::DrawDeviceBitmap(p, bitmap, dx, dy, w, h, sx, sy);
        return;
    }
    const QSize size = bitmap.size() / sheetScale;
    w = w != 0 ? w : size.width();
    h = h != 0 ? h : size.height();
    p.drawImage(QRect(dx, dy, w, h), bitmap,
                QRect(sx * sheetScale, sy * sheetScale, w * sheetScale, h * sheetScale));
}

void CopyFromBottom(QPainter& p, int number, int dx, int dy, int w, int h, int sx, int sy)
{
    if (sheetScale == 1) {
        controls::DrawBitmapResource(p, number, dx, dy, w, h, sx, sy, w, h);
        return;
    }
    const QImage bitmap = Load(number);
    const int height = bitmap.height() / sheetScale;
    // The height has to be resolved before the flip below uses it. In a bitmap 20 high, 10 rows
    // starting 4 above the bottom begin at row 20 - 4 - 10 = 6 from the top.
    h = h != 0 ? h : height;
    CopyPart(p, bitmap, dx, dy, w, h, sx, height - sy - h);
}

void Draw(QPainter& p, int number, int x, int y)
{
    if (sheetScale == 1)
        controls::DrawBitmapAt(p, number, x, y);
    else
        CopyPart(p, Load(number), x, y, 0, 0, 0, 0);
}

// An empty rectangle draws nothing, which is how buttons without a place on a page drop out.
void Draw(QPainter& p, int number, const geometry::Rect& at)
{
    if (!at.IsEmpty())
        Draw(p, number, at.left, at.top);
}

void DrawStrip(QPainter& p, int number, int shown)
{
    CopyFromBottom(p, number, 0, 0, shown, 0, 1, 0);
}

void DrawBar(QPainter& p, int unlit, int lit, int full, geometry::Point at, int length,
             bool vertical, int h)
{
    const QImage off = Load(unlit);
    // A full of 0 means the bar has no separate picture for its full state.
    const QImage on = Load(h >= length && full != 0 ? full : lit);
    if (vertical) {
        // For length 100 and h 30 this copies the top 70 rows, and the lit picture fills rows 70
        // to 99. When h equals length the height passed is 0, which means the whole picture, so
        // the lit copy must come second to cover it.
        CopyPart(p, off, at.x, at.y, 0, length - h, 0, 0);
        if (h > 0)
            CopyPart(p, on, at.x, at.y + length - h, 0, h, 0, length - h);
    } else {
        if (h > 0)
            CopyPart(p, on, at.x, at.y, h, 0, 0, 0);
        if (h < length)
            CopyPart(p, off, at.x + h, at.y, length - h, 0, h, 0);
    }
}

// The index wraps after 12 entries and must not be negative. Index 13 with length 50 gives 50 * 72
// / 100 = 36.
int Level(int index, int length)
{
    const int levels[] = {100, 72, 55, 90, 30, 0, 64, 81, 45, 100, 20, 68};
    return length * levels[index % 12] / 100;
}

void DrawHeaderButtons(QPainter& p, const Header& h)
{
    const auto rects = geometry::PageButtonRects(h.cardKind);
    const bool kind6 = h.cardKind == 6;
    const bool outputMixer = h.cardKind == 2 || kind6;
    const std::array<std::pair<int, int>, 4> pictures{{
        {kind6 ? res::kKind6WirefieldButton : res::kWirefieldButton,
         kind6 ? res::kKind6WirefieldButtonLit : res::kWirefieldButtonLit},
        {kind6         ? res::kKind6MixerButton
         : outputMixer ? res::kOutputMixerButton
                       : res::kMixerButton,
         kind6         ? res::kKind6MixerButtonLit
         : outputMixer ? res::kOutputMixerButtonLit
                       : res::kMixerButtonLit},
        {res::kHardwareButton, res::kHardwareButtonLit},
        {res::kDvdButton, res::kDvdButtonLit},
    }};
    // Pages count from 1 and the arrays from 0. The picture pairs must keep the order of the
    // rectangles.
    for (std::size_t i = 0; i < 4; ++i)
        Draw(p, static_cast<int>(i) + 1 == h.currentPage ? pictures[i].second : pictures[i].first,
             rects[i]);
    if (!h.cardButtons)
        return;
    const auto cards = geometry::CardButtonRects(h.narrowRouting);
    for (std::size_t i = 0; i < 4; ++i) {
        const res::CardButtonPictures& c = res::kCardButtons[i];
        // Shows the first card selected, the second present but not selected, and the last two
        // absent.
        Draw(p, i == 0 ? c.selected : i == 1 ? c.notSelected : c.absent, cards[i]);
    }
}

QImage Page(int width, const QColor& fill)
{
    QImage page(QSize(width, geometry::kPageHeight) * sheetScale, QImage::Format_RGB32);
    page.setDevicePixelRatio(sheetScale);
    page.fill(fill);
    return page;
}

} // namespace skinsheet

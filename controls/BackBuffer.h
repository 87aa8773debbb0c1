#pragma once

#include <QImage>
#include <QRect>
#include <memory>

class QPainter;

namespace controls {

// The surface that stands in for a window's surface during one paint, so the
// screen never shows a half-drawn page. Callers draw on Painter() in the
// target's own coordinates; when the object ends, the painted rectangle is
// copied to the same place on the target with a plain copy. On a printer
// there is no buffer and Painter() is the target itself.
class CBackBufferDC
{
public:
    // paintRect: the rectangle being painted, in the target's coordinates.
    CBackBufferDC(QPainter& target, const QRect& paintRect);
    // The same on an off-screen image the caller keeps from paint to paint,
    // reused while its size stays.
    CBackBufferDC(QPainter& target, const QRect& paintRect, QImage& storage);
    ~CBackBufferDC();
    CBackBufferDC(const CBackBufferDC&) = delete;
    CBackBufferDC& operator=(const CBackBufferDC&) = delete;

    QPainter& Painter();
    bool IsBuffered() const { return buffer != nullptr; }
    QRect PaintRect() const { return paintRect; }

private:
    QPainter& target;
    QRect paintRect;
    QImage ownImage;
    QImage& image;
    std::unique_ptr<QPainter> buffer; // draws on image; null when not buffering
};

} // namespace controls

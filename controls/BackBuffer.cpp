/*
 * Redirects one paint into an RGB32 image and copies the result to the target on destruction. The
 * constructor either sets up the buffer painter or leaves it null, and that null decides both
 * where Painter() draws and whether the destructor copies anything.
 */
#include "controls/BackBuffer.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace controls {

// Passing ownImage before its construction only binds a reference; the delegated constructor
// builds it before its body runs.
CBackBufferDC::CBackBufferDC(QPainter& surface, const QRect& rect)
    : CBackBufferDC(surface, rect, ownImage)
{
}

CBackBufferDC::CBackBufferDC(QPainter& surface, const QRect& rect, QImage& storage)
    : target(surface), paintRect(rect.normalized()), image(storage)
{
    const QPaintDevice* device = target.device();
    if (device == nullptr || device->devType() == QInternal::Printer)
        return;
    // The buffer has the target's pixel density, so what is copied back lands
    // pixel for pixel; an empty rectangle still gets a surface to draw on.
    const qreal ratio = device->devicePixelRatioF();
    // At ratio 1.5 a rectangle of 100 by 40 needs 150 by 60 pixels.
    const QSize pixels(std::max(1, qRound(paintRect.width() * ratio)),
                       std::max(1, qRound(paintRect.height() * ratio)));
    if (image.size() != pixels || image.format() != QImage::Format_RGB32)
        image = QImage(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    buffer = std::make_unique<QPainter>(&image);
    buffer->translate(-paintRect.topLeft());
    buffer->setFont(target.font());
    buffer->setPen(target.pen());
    buffer->setBrush(target.brush());
}

CBackBufferDC::~CBackBufferDC()
{
    if (buffer == nullptr)
        return;
    // The painter must let go of the image before it is copied.
    buffer->end();
    buffer.reset();
    if (paintRect.isEmpty())
        return;
    const QPainter::CompositionMode previous = target.compositionMode();
    target.setCompositionMode(QPainter::CompositionMode_Source);
    target.drawImage(paintRect.topLeft(), image);
    target.setCompositionMode(previous);
}

QPainter& CBackBufferDC::Painter()
{
    return buffer != nullptr ? *buffer : target;
}

} // namespace controls

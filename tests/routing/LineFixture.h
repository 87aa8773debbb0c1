#pragma once

// What the connection-line tests draw on: white paper, and one curve drawn
// on it the way the routing page draws a curve.
#include "routing/ConnectionLines.h"

#include <QImage>
#include <QPainter>
#include <cstdint>

namespace linetest {

inline const QRgb kPaper = qRgb(255, 255, 255);

inline QImage Paper(int width = 400, int height = 400)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kPaper);
    return image;
}

inline QImage DrawnCurve(QPoint start, QPoint end, uint32_t colour, QSize size = QSize(400, 400))
{
    QImage image = Paper(size.width(), size.height());
    QPainter painter(&image);
    routing::CurveItem(1, start, end).Draw(painter, colour);
    return image;
}

} // namespace linetest

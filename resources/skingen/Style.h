#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

// Shared look of the skin: the board, the metal, the sockets and the type.
// Pictures draw in true colour; the writer reduces them to 8 bits per pixel.
namespace skingen::style {

// Silkscreen type of the card (small labels) and captions.
QFont LabelFont();
QFont CaptionFont();
// The product name on the header strips.
QFont TitleFont(int pixelSize);

// A repeatable grain in -1..1 for (x, y, salt): the same picture every build.
double Grain(int x, int y, int salt);

// Adds brushed-metal streaks (long horizontal grain) of this strength to an image.
void BrushStreaks(QImage& image, const QRect& area, double strength, int salt);
// Adds fine speckle of this strength (per pixel grain), for solder mask.
void Speckle(QImage& image, const QRect& area, double strength, int salt);

enum class SocketKind
{
    Output, // gold-rimmed phono socket
    Source, // nickel-rimmed phono socket
    Input,  // larger chrome socket with a blue collar
    Midi,   // five-pin round socket
};
// A socket exactly filling its rectangle.
void DrawSocket(QPainter& p, const QRect& r, SocketKind kind);

// A recessed strip in the board holding a column of sockets.
void DrawRecess(QPainter& p, const QRectF& r, qreal radius);

// Text in the silkscreen colour, with the faint shadow that print on a board has.
void DrawSilkscreen(QPainter& p, const QRectF& r, int flags, const QString& text,
                    const QFont& font);

// A small cross-head screw.
void DrawScrew(QPainter& p, QPointF centre, qreal radius);

} // namespace skingen::style

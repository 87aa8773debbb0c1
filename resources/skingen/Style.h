#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

// The shared look of the skin: one dark anthracite family of faces framed in
// the window's own grey, a teal accent for what is lit or current, LED
// colours for levels, gold, nickel and chrome sockets. Every colour and face
// is named here once, so a change reaches every picture. Pictures draw in
// true colour; the writer reduces them to 8 bits per pixel.
namespace skingen::style {

// The palette.
namespace colour {
inline const QColor kWindow{95, 96, 95}; // the window background, 0x5F605F
inline const QColor kFaceTop{70, 72, 74};
inline const QColor kFaceBottom{44, 46, 48};
inline const QColor kFaceDeep{26, 27, 29};
inline const QColor kBevelLight{128, 131, 134};
inline const QColor kBevelDark{12, 13, 14};
inline const QColor kInk{228, 231, 233};
inline const QColor kInkDim{150, 156, 160};
inline const QColor kInkDark{20, 22, 24};
inline const QColor kAccent{72, 214, 194};
inline const QColor kAccentDim{26, 98, 90};
inline const QColor kAmber{255, 178, 58};
inline const QColor kLedGreen{70, 236, 96};
inline const QColor kLedYellow{250, 218, 58};
inline const QColor kLedRed{255, 62, 46};
inline const QColor kBoard{38, 42, 45}; // the card's matte solder mask
inline const QColor kBoardDeep{24, 27, 29};
inline const QColor kSilkscreen{226, 232, 230};
inline const QColor kCopper{196, 150, 70};
inline const QColor kLcd{14, 30, 28}; // display windows
inline const QColor kLcdInk{110, 240, 214};
inline const QColor kLcdInkDim{40, 96, 88};
inline const QColor kPaper{255, 255, 255};
} // namespace colour

// Type. Every face is a DejaVu family (fonts-dejavu-core and -extra); the
// generator stops when one is missing rather than draw with another.
QFont Sans(int pixelSize, bool bold = false);
QFont Condensed(int pixelSize, bool bold = false);
QFont Serif(int pixelSize, bool bold = false);
// Silkscreen labels of the card and captions.
QFont LabelFont();
QFont CaptionFont();
QFont TitleFont(int pixelSize);
// The families the skin needs that the font database does not have.
QStringList MissingFonts();

// A repeatable grain in -1..1 for (x, y, salt): the same picture every build.
double Grain(int x, int y, int salt);
// Lightens (positive) or darkens every channel of a pixel.
QRgb Shifted(QRgb pixel, double delta);

// The textures below work on an area of the picture's own pixels and are keyed
// by them: at 2x and 3x each grain covers its pixel's square, so a texture,
// which has no edge to sharpen, looks the same at every scale.

// Brushed metal: long horizontal streaks of this strength.
void BrushStreaks(QImage& image, const QRect& area, double strength, int salt);
// Fine speckle of this strength (per pixel grain), for solder mask.
void Speckle(QImage& image, const QRect& area, double strength, int salt);

// An anthracite face: page rows top .. top + height - 1 shade from the face's
// top colour to its bottom colour, each row with its own grain.
struct FaceSpan
{
    int top;
    int height;
    int salt;
};
// Fills the area of an image whose first row is page row pageTop with the
// face, so a picture cut from the face at any x matches it.
void FillFace(QImage& image, const QRect& area, int pageTop, const FaceSpan& face);
// The colour of a page row of the face, grain included.
QColor FaceColourAt(int pageY, const FaceSpan& face);

// A raised (or sunk) edge: a light line on the upper left, a dark one on the
// lower right.
void DrawBevel(QPainter& p, const QRectF& r, qreal radius, bool raised, qreal strength = 1.0);
// A recessed well with a soft inner shadow.
void DrawWell(QPainter& p, const QRectF& r, qreal radius, const QColor& fill);

enum class KeyLook
{
    Up,       // raised, dark
    Down,     // pressed in, darker, no glow
    Lit,      // pressed in or current: the accent lights its face
    Disabled, // flat, dim
};
// A hardware key filling r with its rounded face.
void DrawKey(QPainter& p, const QRectF& r, KeyLook look, const QColor& accent = colour::kAccent,
             qreal radius = 3.0);
// The ink a label on a key of that look takes.
QColor KeyInk(KeyLook look, const QColor& accent = colour::kAccent);

// A round LED of this radius, lit or dark.
void DrawLed(QPainter& p, QPointF centre, qreal radius, const QColor& colour, bool lit);

// Text in a rectangle, as QPainter::drawText sets it, in the same place in
// every set (Scale.h): the painter's own rounding would move a line up to half
// a pixel at 2x and 3x. All text of the skin set in a rectangle goes through here.
void DrawTextIn(QPainter& p, const QRectF& r, int flags, const QString& text);
// Text with a faint dark shadow below it, as engraved or printed.
void DrawText(QPainter& p, const QRectF& r, int flags, const QString& text, const QFont& font,
              const QColor& ink, int shadowAlpha = 150);

enum class SocketKind
{
    Output, // gold-rimmed phono socket with a red insulator
    Source, // nickel-rimmed phono socket with a white insulator
    Input,  // larger chrome socket with a blue collar
    Midi,   // five-pin round socket
    Jack,   // 1/4-inch jack on a square nut plate (boxes)
};
// A socket exactly filling its rectangle, its centre pixel a bright contact.
void DrawSocket(QPainter& p, const QRect& r, SocketKind kind);
// The lit look of a socket: the same socket inside a glowing ring, filling r.
void DrawLitSocket(QPainter& p, const QRect& r, SocketKind kind, const QColor& glow);

// A small cross-head screw.
void DrawScrew(QPainter& p, QPointF centre, qreal radius);

} // namespace skingen::style

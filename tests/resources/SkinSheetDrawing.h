#pragma once

// How the skin sheet copies the pictures of its set: at 1x through the
// panel's own bitmap helpers, at 2x and 3x the same source rectangles taken
// from the scaled pictures, so a page comes out as the panel draws it.
#include "resources/Geometry.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStringView>

namespace skinsheet {

// The set the sheet is drawn from. At 1x the panel's own helpers copy the
// pictures; at 2x and 3x the copies below take the same rectangles from the
// scaled pictures.
extern int sheetScale;

// A bitmap of the sheet's set, its device pixel ratio the scale, so a
// painter places it in page pixels.
QImage Load(int number);
QImage Load(QStringView name);

// w x h pixels (0 = the bitmap's width or height) from the source point
// (top-left origin) to the destination point, as controls::DrawDeviceBitmap.
void CopyPart(QPainter& p, const QImage& bitmap, int dx, int dy, int w, int h, int sx, int sy);

// The main-window copy at the same size: source coordinates from the
// bitmap's lower-left corner, as controls::DrawBitmapResource takes them.
void CopyFromBottom(QPainter& p, int number, int dx, int dy, int w, int h, int sx, int sy);

void Draw(QPainter& p, int number, int x, int y);
void Draw(QPainter& p, int number, const geometry::Rect& at);

// The header strip copied from its second column, as the routing and
// Hardware Settings pages copy it.
void DrawStrip(QPainter& p, int number, int shown);

// A bar of a level meter lit to h of its length, unlit beyond, the way the
// meters are drawn on every tick.
void DrawBar(QPainter& p, int unlit, int lit, int full, geometry::Point at, int length,
             bool vertical, int h);

// A made-up level per bar so the sheet shows meters at rest, moving and full.
int Level(int index, int length);

struct Header
{
    int cardKind;
    int currentPage; // 1..4
    bool narrowRouting;
    bool cardButtons;
};

// The page and card buttons of the header, the current page's lit.
void DrawHeaderButtons(QPainter& p, const Header& h);

// A page of the given width, the page height tall, filled.
QImage Page(int width, const QColor& fill = Qt::black);

} // namespace skinsheet

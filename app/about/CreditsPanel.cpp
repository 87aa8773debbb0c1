/*
 * Draws a script of credit lines once into an image and copies that image on each paint.
 * SetCredits and SetBackgroundColour only drop the image and the line list; the next paint finds
 * no image and calls LayOut, which splits the script, classifies each line by its last character
 * and stacks the lines downwards. The recorded lines therefore match the image, and are empty
 * between a change and the next paint.
 */
#include "app/about/CreditsPanel.h"

#include "controls/BitmapHelpers.h"

#include <QFontMetrics>
#include <QPainter>
#include <array>

namespace app {

namespace {

struct StyleRow
{
    CreditsPanel::LineKind kind;
    QChar marker;
    const char* family;
    int height; // pixels
    QFont::Weight weight;
    QRgb colour;
};

// The styles by a line's last character. Heights are pixel sizes; Fixedsys
// is a Windows bitmap font, so a monospace font stands in where it is missing.
constexpr std::array<StyleRow, 4> kStyles{{
    {CreditsPanel::LineKind::Title, u'\t', "Arial", 25, QFont::Bold, 0xFF0000},
    {CreditsPanel::LineKind::Heading, u'\r', "Arial", 15, QFont::Bold, 0x0000FF},
    {CreditsPanel::LineKind::Fixed, u'\n', "Fixedsys", 15, QFont::Normal, 0x000000},
    {CreditsPanel::LineKind::Plain, QChar(), "Arial", 15, QFont::Thin, 0x000000},
}};

constexpr QChar kBitmapMarker = u'^';

// Bitmap and Empty have no row and fall back to the last one, so Plain has to stay last in
// kStyles: an empty line is measured in its font.
const StyleRow& RowOf(CreditsPanel::LineKind kind)
{
    for (const StyleRow& row : kStyles) {
        if (row.kind == kind)
            return row;
    }
    return kStyles.back();
}

} // namespace

CreditsPanel::LineKind CreditsPanel::KindOf(const QString& line)
{
    if (line.isEmpty())
        return LineKind::Empty;
    const QChar last = line.back();
    if (last == kBitmapMarker)
        return LineKind::Bitmap;
    for (const StyleRow& row : kStyles) {
        // Plain has a null marker and is skipped here; it is what remains when no marker matches.
        if (!row.marker.isNull() && row.marker == last)
            return row.kind;
    }
    return LineKind::Plain;
}

CreditsPanel::TextStyle CreditsPanel::StyleOf(LineKind kind)
{
    const StyleRow& row = RowOf(kind);
    QFont font(QString::fromLatin1(row.family));
    if (kind == LineKind::Fixed) {
        font.setFamilies({font.family(), QStringLiteral("monospace")});
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    } else {
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(row.height);
    font.setWeight(row.weight);
    // The table's colours carry no alpha; fromRgb ignores that part and gives an opaque colour.
    return {font, QColor::fromRgb(row.colour)};
}

CreditsPanel::CreditsPanel(QWidget* parent) : QWidget(parent)
{
    // Every paint copies the whole picture, so nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CreditsPanel::SetCredits(const QString& script, QChar separator)
{
    script_ = script;
    separator_ = separator;
    picture_ = QImage();
    lines_.clear();
    update();
}

void CreditsPanel::SetBackgroundColour(const QColor& colour)
{
    background_ = colour;
    picture_ = QImage();
    lines_.clear();
    update();
}

void CreditsPanel::LayOut()
{
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels while the painter keeps to widget units: at a ratio of
    // 1.5, a 200 by 100 panel gets a 300 by 150 image and is still laid out as 200 by 100.
    picture_ = QImage(size() * ratio, QImage::Format_RGB32);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(background_);
    lines_.clear();

    QPainter painter(&picture_);
    const int width = this->width();
    int y = 0;
    for (const QString& source : script_.split(separator_)) {
        // Only a line's top is tested, so the last line may be cut off by the lower edge; the
        // lines after it are neither drawn nor recorded.
        if (y >= height())
            break;
        Line line;
        line.kind = KindOf(source);
        line.top = y;
        line.text = source;
        // Removes the marker, so "Rights\r" is drawn as "Rights". A plain line has no marker, and
        // chopping it would lose its last letter.
        if (line.kind != LineKind::Plain && line.kind != LineKind::Empty)
            line.text.chop(1);
        if (line.kind == LineKind::Bitmap) {
            // A bitmap that is not there draws nothing and takes no room.
            const QImage bitmap = controls::LoadBitmapResource(line.text);
            // A null image has height 0, so the next line starts at the same y.
            line.height = bitmap.height();
            if (!bitmap.isNull())
                painter.drawImage((width - bitmap.width()) / 2, y, bitmap);
        } else {
            const TextStyle style = StyleOf(line.kind);
            const QFontMetrics metrics(style.font);
            if (line.kind == LineKind::Empty) {
                line.height = metrics.size(Qt::TextSingleLine, QStringLiteral("W")).height();
            } else {
                // Single line, centred, transparent; "&" is drawn as it is.
                line.height = metrics.height();
                painter.setFont(style.font);
                painter.setPen(style.colour);
                painter.drawText(QRect(0, y, width, line.height),
                                 Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line.text);
            }
        }
        y += line.height;
        lines_.append(line);
    }
}

void CreditsPanel::paintEvent(QPaintEvent*)
{
    // The layout uses the size the panel has at this paint, the first one after a script or colour
    // change.
    if (picture_.isNull())
        LayOut();
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

} // namespace app

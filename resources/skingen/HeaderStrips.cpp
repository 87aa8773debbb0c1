// The header strips of the routing page: a dark brushed-metal banner with the
// product name. The page draws them from source column 1, so column 0 is a
// copy of column 1 that is never shown.
#include "resources/skingen/Pictures.h"
#include "resources/skingen/Style.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace skingen {
namespace {

constexpr int kStripHeight = 56;

struct TitleGap
{
    int left; // in shown columns
    int right;
    bool tagline;
};

// The largest title size that fits between the header buttons.
QFont FittingTitle(const QString& text, int room)
{
    for (int size = 24; size > 9; --size) {
        const QFont font = style::TitleFont(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            return font;
    }
    return style::TitleFont(9);
}

QImage Banner(int shownWidth, TitleGap gap)
{
    QImage image(shownWidth, kStripHeight, QImage::Format_RGB32);
    {
        QPainter p(&image);
        QLinearGradient metal(0, 0, 0, kStripHeight);
        metal.setColorAt(0.0, QColor(78, 84, 92));
        metal.setColorAt(0.1, QColor(60, 65, 72));
        metal.setColorAt(0.55, QColor(42, 46, 51));
        metal.setColorAt(1.0, QColor(24, 26, 29));
        p.fillRect(image.rect(), metal);
    }
    style::BrushStreaks(image, image.rect(), 7.0, 368);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Bevel: a lit top edge, a dark lower edge, and the accent line above it.
    p.fillRect(QRect(0, 0, shownWidth, 1), QColor(140, 148, 158));
    p.fillRect(QRect(0, 1, shownWidth, 1), QColor(98, 105, 114));
    p.fillRect(QRect(0, kStripHeight - 6, shownWidth, 1), QColor(14, 16, 18));
    QLinearGradient accent(0, 0, shownWidth, 0);
    accent.setColorAt(0.0, QColor(20, 90, 84));
    accent.setColorAt(0.5, QColor(60, 200, 180));
    accent.setColorAt(1.0, QColor(20, 90, 84));
    p.fillRect(QRect(0, kStripHeight - 5, shownWidth, 2), accent);
    p.fillRect(QRect(0, kStripHeight - 3, shownWidth, 2), QColor(16, 18, 20));
    p.fillRect(QRect(0, kStripHeight - 1, shownWidth, 1), QColor(0, 0, 0));

    style::DrawScrew(p, QPointF(6.5, 24.5), 3.2);
    style::DrawScrew(p, QPointF(shownWidth - 7.5, 24.5), 3.2);

    const QString title = QStringLiteral("Wirefield");
    const QFont font = FittingTitle(title, gap.right - gap.left - 8);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(title);
    const int x = gap.left + (gap.right - gap.left - textWidth) / 2;
    const int baseline = gap.tagline ? 27 : 24 + metrics.ascent() / 2 - 1;
    p.setFont(font);
    // Engraved: a dark cut above, a lit edge below, then the face.
    p.setPen(QColor(8, 9, 10, 200));
    p.drawText(x, baseline - 1, title);
    p.setPen(QColor(150, 158, 168, 110));
    p.drawText(x, baseline + 1, title);
    QLinearGradient face(0, baseline - metrics.ascent(), 0, baseline);
    face.setColorAt(0.0, QColor(250, 252, 255));
    face.setColorAt(1.0, QColor(176, 186, 198));
    p.setPen(QPen(QBrush(face), 1));
    p.drawText(x, baseline, title);

    if (gap.tagline) {
        QFont small = style::LabelFont();
        small.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
        small.setCapitalization(QFont::AllUppercase);
        p.setFont(small);
        p.setPen(QColor(120, 200, 188));
        p.drawText(QRect(gap.left, baseline + 4, gap.right - gap.left, 10), Qt::AlignHCenter,
                   QStringLiteral("Digital Routing"));
    }
    return image;
}

DibPicture Strip(int shownWidth, TitleGap gap)
{
    const QImage banner = Banner(shownWidth, gap);
    QImage strip(shownWidth + 1, kStripHeight, QImage::Format_RGB32);
    QPainter p(&strip);
    p.drawImage(1, 0, banner);
    p.drawImage(QPoint(0, 0), banner, QRect(0, 0, 1, kStripHeight));
    p.end();
    return ToIndexed8(strip);
}

} // namespace

// The wide strip lies under the page buttons (x 15..282 with the DVD Output
// button) and the card buttons (x 490..609).
DibPicture DrawHeaderStripWide()
{
    return Strip(622, {290, 484, true});
}

// The narrow strip: page buttons end at 215, the card buttons start at 290.
DibPicture DrawHeaderStripNarrow()
{
    return Strip(417, {216, 289, false});
}

} // namespace skingen

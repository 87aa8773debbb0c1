// The header every page shares: the banners (routing strips, mixer titles and
// the Hardware Settings banner, 48 rows) and the page and card buttons drawn
// on them. Every banner is shaded row by row only, so a button cut from one
// matches all of them, whichever column the page starts the copy at.
#include "resources/Geometry.h"
#include "resources/JackNames.h"
#include "resources/ResourceIds.h"
#include "resources/skingen/Scale.h"
#include "resources/skingen/SharedPictures.h"
#include "resources/skingen/Skin.h"
#include "resources/skingen/Style.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>

namespace skingen {
namespace {

constexpr int kBannerHeight = 48;

QColor BannerRow(int y)
{
    // Brushed anthracite: a light top, the body in the window's own grey
    // family, darker toward the lower edge.
    const double t = (y + 0.5) / kBannerHeight;
    const double level = 84 - 40 * t;
    const double grain = style::Grain(3, y, 368) * 2.5 + style::Grain(5, y / 2, 369) * 1.5;
    const int v = static_cast<int>(level + grain);
    return QColor(std::clamp(v, 0, 255), std::clamp(v + 2, 0, 255), std::clamp(v + 5, 0, 255));
}

// The banner without a title, any width: what every button is cut from.
QImage BannerBase(int width, int scale)
{
    QImage image = NewImage(QSize(width, kBannerHeight), scale);
    ShadePixels(image, Area(image), [](QRgb, int, int y) { return BannerRow(y).rgb(); });
    QPainter p(&image);
    // Bevel: a lit top edge, then the accent line and the dark lower edge.
    p.fillRect(QRect(0, 0, width, 1), QColor(150, 156, 162));
    p.fillRect(QRect(0, 1, width, 1), QColor(104, 110, 116));
    p.fillRect(QRect(0, kBannerHeight - 4, width, 1), QColor(14, 16, 18));
    p.fillRect(QRect(0, kBannerHeight - 3, width, 1), style::colour::kAccentDim);
    p.fillRect(QRect(0, kBannerHeight - 2, width, 1), QColor(10, 12, 13));
    p.fillRect(QRect(0, kBannerHeight - 1, width, 1), QColor(0, 0, 0));
    return image;
}

// The largest title size that fits the room.
QFont FittingTitle(const QString& text, int room, int largest)
{
    for (int size = largest; size > 9; --size) {
        const QFont font = style::TitleFont(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            return font;
    }
    return style::TitleFont(9);
}

struct Title
{
    const char* name;
    const char* tagline; // nullptr for none
    int left;            // the room, in shown columns
    int right;
    int largest;
};

// An engraved name plate: a dark cut above, a lit edge below, then the face.
void DrawTitle(QPainter& p, const Title& t)
{
    const QString name = QString::fromUtf8(t.name);
    const QFont font = FittingTitle(name, t.right - t.left - 8, t.largest);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(name);
    const int x = t.left + (t.right - t.left - textWidth) / 2;
    const int baseline = t.tagline != nullptr ? 26 : 22 + metrics.ascent() / 2 - 1;
    // The name plate: a shallow inset the name is engraved in, as wide as
    // the name and its tag line need.
    QFont small = style::Condensed(8, true);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
    small.setCapitalization(QFont::AllUppercase);
    const int taglineWidth =
        t.tagline != nullptr ? QFontMetrics(small).horizontalAdvance(QString::fromUtf8(t.tagline))
                             : 0;
    const qreal plateWidth =
        std::min<qreal>(t.right - t.left - 4, std::max(textWidth, taglineWidth) + 28);
    const QRectF plate((t.left + t.right - plateWidth) / 2, 5, plateWidth, kBannerHeight - 12);
    style::DrawWell(p, plate, 4, QColor(38, 40, 43));
    p.setFont(font);
    p.setPen(QColor(6, 7, 8, 210));
    p.drawText(x, baseline - 1, name);
    p.setPen(QColor(160, 166, 174, 110));
    p.drawText(x, baseline + 1, name);
    QLinearGradient face(0, baseline - metrics.ascent(), 0, baseline);
    face.setColorAt(0.0, QColor(252, 253, 255));
    face.setColorAt(1.0, QColor(178, 188, 198));
    p.setPen(QPen(QBrush(face), 1));
    p.drawText(x, baseline, name);
    if (t.tagline != nullptr) {
        style::DrawText(p, QRectF(t.left, baseline + 3, t.right - t.left, 10), Qt::AlignHCenter,
                        QString::fromUtf8(t.tagline), small, style::colour::kAccent, 140);
    }
}

// A banner of shownWidth columns as the page shows it, stored one column
// wider: column 0 repeats column 1, for the pages that copy from column 1.
QImage Banner(int shownWidth, const Title& title, std::initializer_list<qreal> screws, int scale)
{
    QImage shown = BannerBase(shownWidth, scale);
    {
        QPainter p(&shown);
        p.setRenderHint(QPainter::Antialiasing);
        for (const qreal x : screws)
            style::DrawScrew(p, QPointF(x, 24.5), 3.2);
        DrawTitle(p, title);
    }
    QImage stored = NewImage(QSize(shownWidth + 1, kBannerHeight), scale);
    QPainter p(&stored);
    p.drawImage(QPoint(1, 0), shown);
    p.drawImage(QPoint(0, 0), Crop(shown, QRect(0, 0, 1, kBannerHeight)));
    return stored;
}

enum class Icon
{
    Cables,
    Faders,
    Gear,
    Disc,
};

void DrawIcon(QPainter& p, Icon icon, const QRectF& r, const QColor& ink)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = r.center();
    switch (icon) {
    case Icon::Cables: {
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath cable;
        cable.moveTo(r.left() + 2.5, r.top() + 3);
        cable.cubicTo(r.left() + 2.5, r.bottom() + 2, r.right() - 2.5, r.bottom() + 2,
                      r.right() - 2.5, r.top() + 3);
        p.drawPath(cable);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(r.left() + 2.5, r.top() + 2.5), 2.3, 2.3);
        p.drawEllipse(QPointF(r.right() - 2.5, r.top() + 2.5), 2.3, 2.3);
        break;
    }
    case Icon::Faders:
        for (int i = 0; i < 3; ++i) {
            const qreal x = r.left() + 2.5 + i * (r.width() - 5) / 2;
            p.setPen(QPen(ink, 1.0));
            p.drawLine(QPointF(x, r.top() + 1), QPointF(x, r.bottom() - 1));
            const qreal y = r.top() + 2 + (i == 1 ? 7 : i == 0 ? 3 : 9);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawRoundedRect(QRectF(x - 2.5, y - 1.5, 5, 3), 1, 1);
        }
        break;
    case Icon::Gear: {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const qreal outer = r.height() / 2 - 0.5;
        QPainterPath gear;
        for (int i = 0; i < 8; ++i) {
            QTransform t;
            t.translate(c.x(), c.y());
            t.rotate(45.0 * i);
            QPainterPath tooth;
            tooth.addRect(QRectF(-1.6, -outer, 3.2, 3));
            gear = gear.united(t.map(tooth));
        }
        gear.addEllipse(c, outer - 2, outer - 2);
        QPainterPath hole;
        hole.addEllipse(c, outer * 0.35, outer * 0.35);
        p.drawPath(gear.subtracted(hole));
        break;
    }
    case Icon::Disc: {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::NoBrush);
        const qreal outer = r.height() / 2 - 0.5;
        p.drawEllipse(c, outer, outer);
        p.drawEllipse(c, outer * 0.35, outer * 0.35);
        p.setPen(QPen(ink, 0.8));
        p.drawArc(QRectF(c.x() - outer * 0.7, c.y() - outer * 0.7, outer * 1.4, outer * 1.4),
                  30 * 16, 60 * 16);
        break;
    }
    }
    p.restore();
}

// A page button: a key cut from the banner, an icon above its label.
QImage DrawPageButton(const geometry::Rect& rect, Icon icon, const QString& label, bool lit,
                      const QString& badge, int scale)
{
    QImage image = Crop(BannerBase(rect.right + 2, scale), ToQRect(rect));
    QPainter p(&image);
    const QRectF key(0, 0, rect.Width(), rect.Height());
    const style::KeyLook look = lit ? style::KeyLook::Lit : style::KeyLook::Up;
    style::DrawKey(p, key, look, style::colour::kAccent, 4);
    const QColor ink = style::KeyInk(look);
    if (lit) {
        // The lamp of the current page along the key's top.
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient lamp(0, 2, key.width(), 2);
        lamp.setColorAt(0.0, QColor(0, 0, 0, 0));
        lamp.setColorAt(0.5, style::colour::kAccent.lighter(140));
        lamp.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(6, 2, key.width() - 12, 2), lamp);
    }
    DrawIcon(p, icon, QRectF(key.center().x() - 7, 6, 14, 13), ink);
    if (!badge.isEmpty())
        style::DrawText(p, QRectF(key.center().x() + 8, 5, 24, 10),
                        Qt::AlignLeft | Qt::AlignVCenter, badge, style::Condensed(8, true),
                        lit ? style::colour::kInk : style::colour::kAmber, 120);
    QFont font = style::Condensed(9, true);
    if (QFontMetrics(font).horizontalAdvance(label) > rect.Width() - 6)
        font = style::Condensed(8, true);
    style::DrawText(p, QRectF(0, 20, key.width(), 13), Qt::AlignHCenter | Qt::AlignVCenter, label,
                    font, ink, 150);
    return image;
}

enum class CardState
{
    Absent,
    Selected,
    NotSelected,
};

QImage DrawCardButton(int card, CardState state, int scale)
{
    const geometry::Rect first = geometry::CardButtonRects(false)[0];
    const QRect cell(first.left, first.top, geometry::kCardButtonPitch, first.Height());
    QImage image = Crop(BannerBase(first.left + geometry::kCardButtonPitch + 1, scale), cell);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF key = QRectF(0, 0, cell.width(), cell.height()).adjusted(1, 0, -1, 0);
    const style::KeyLook look = state == CardState::Selected ? style::KeyLook::Lit
                                : state == CardState::Absent ? style::KeyLook::Disabled
                                                             : style::KeyLook::Up;
    style::DrawKey(p, key, look, style::colour::kAccent, 3);
    // The card's lamp: lit when selected, dark when the card is there, none when it is not.
    if (state != CardState::Absent)
        style::DrawLed(p, QPointF(key.center().x(), 6), 1.8, style::colour::kAccent,
                       state == CardState::Selected);
    style::DrawText(p, key.adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignVCenter,
                    QString::number(card + 1), style::Sans(12, true), style::KeyInk(look), 150);
    if (state == CardState::Absent) {
        p.setPen(QPen(QColor(30, 32, 34), 1.2));
        p.drawLine(QPointF(key.left() + 6, key.bottom() - 6),
                   QPointF(key.right() - 6, key.top() + 10));
    }
    return image;
}

} // namespace

void AddHeaderPictures(Skin& skin)
{
    // The name sits between the last page button and the card buttons or the
    // narrowest page's edge that shows the banner.
    constexpr int kGap = 8;
    const int afterThree = geometry::PageButtonRects(0)[2].right + kGap;
    const int afterFour = geometry::PageButtonRects(4)[3].right + kGap;
    const int beforeNarrowCards = geometry::CardButtonRects(true)[0].left - kGap / 2;
    const int wide = geometry::kWidePageWidth - 1;
    const int narrow = geometry::kNarrowPageWidth - 1;
    const int kind6 = geometry::kKind6RoutingPageWidth;
    const qreal lastScrew = 7.5;
    // The wide strip is also the DVD edition's, whose page is 418 wide: its
    // name stays within those columns, after the DVD Output button.
    skin.Bitmap(res::kHeaderStripWide, [=](int scale) {
        return Banner(wide, {"Wirefield", "Digital Routing", afterFour, narrow - 3, 22},
                      {6.5, wide - lastScrew}, scale);
    });
    skin.Bitmap(res::kHeaderStripNarrow, [=](int scale) {
        return Banner(narrow, {"Wirefield", nullptr, afterThree, beforeNarrowCards, 22},
                      {6.5, narrow - lastScrew}, scale);
    });
    skin.Bitmap(res::kKind6HeaderStrip, [=](int scale) {
        return Banner(kind6,
                      {"Orvia 7.1  Wirefield", "7.1 Output Routing", afterThree, kind6 - 18, 24},
                      {6.5, kind6 - lastScrew}, scale);
    });
    // Kinds 2 and 4 show 463 columns of their banner on the mixer and DVD
    // pages and 622 on the Hardware Settings page; kind 6 shows 516 and 622.
    skin.Bitmap(res::kCompactBanner, [=](int scale) {
        return Banner(
            wide,
            {"Quillon", "Fennix by Korvane", afterFour, geometry::kCompactMixerPageWidth - 7, 22},
            {6.5}, scale);
    });
    skin.Bitmap(res::kKind6Banner, [=](int scale) {
        return Banner(
            wide, {"Orvia 7.1", "Output Mixer", afterThree, geometry::kKind6MixerPageWidth - 8, 24},
            {6.5}, scale);
    });

    const auto general = geometry::PageButtonRects(0);
    const geometry::Rect wirefield = general[0];
    const geometry::Rect mixer = general[1];
    const geometry::Rect hardware = general[2];
    const geometry::Rect dvd = geometry::PageButtonRects(4)[3];
    const geometry::Rect outputMixer = geometry::PageButtonRects(2)[1];
    struct Button
    {
        int normal;
        int lit;
        geometry::Rect rect;
        Icon icon;
        const char* badge;
    };
    for (const Button& b : {
             Button{res::kWirefieldButton, res::kWirefieldButtonLit, wirefield, Icon::Cables, ""},
             Button{res::kKind6WirefieldButton, res::kKind6WirefieldButtonLit, wirefield,
                    Icon::Cables, "7.1"},
             Button{res::kMixerButton, res::kMixerButtonLit, mixer, Icon::Faders, ""},
             Button{res::kKind6MixerButton, res::kKind6MixerButtonLit, mixer, Icon::Faders, "7.1"},
             Button{res::kOutputMixerButton, res::kOutputMixerButtonLit, outputMixer, Icon::Faders,
                    ""},
             Button{res::kHardwareButton, res::kHardwareButtonLit, hardware, Icon::Gear, ""},
             Button{res::kDvdButton, res::kDvdButtonLit, dvd, Icon::Disc, ""},
         }) {
        for (const bool lit : {false, true})
            skin.Bitmap(lit ? b.lit : b.normal, [b, lit](int scale) {
                return DrawPageButton(b.rect, b.icon,
                                      QString::fromLatin1(geometry::PictureCaption(b.normal)), lit,
                                      QString::fromLatin1(b.badge), scale);
            });
    }

    for (int card = 0; card < 4; ++card) {
        const res::CardButtonPictures& pictures = res::kCardButtons[static_cast<std::size_t>(card)];
        skin.Bitmap(pictures.absent,
                    [card](int scale) { return DrawCardButton(card, CardState::Absent, scale); });
        skin.Bitmap(pictures.selected,
                    [card](int scale) { return DrawCardButton(card, CardState::Selected, scale); });
        skin.Bitmap(pictures.notSelected, [card](int scale) {
            return DrawCardButton(card, CardState::NotSelected, scale);
        });
    }
}

} // namespace skingen

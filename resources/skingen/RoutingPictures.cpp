// The pictures the routing page draws over the card: the clock and
// sample-rate display, the Reset, Default and ADAT edition buttons, the
// highlights of a press in progress and the activity lamps of kind 6. Each is
// cut from the card picture under it, so its edges meet the card exactly.
#include "resources/Geometry.h"
#include "resources/JackNames.h"
#include "resources/ResourceIds.h"
#include "resources/skingen/PixelFont.h"
#include "resources/skingen/Scale.h"
#include "resources/skingen/SharedPictures.h"
#include "resources/skingen/Skin.h"
#include "resources/skingen/Style.h"

namespace skingen {
namespace {

using geometry::JackLayout;

// The display ink: teal on the general cards, amber on the Orvia 7.1 card.
struct DisplayInk
{
    QColor ink;
    QColor dim;
};
// Gives the ink of a plain reading; DrawRateLabel takes the other card's colour when the rate is
// locked.
DisplayInk InkOf(bool kind6)
{
    if (kind6)
        return {style::colour::kAmber, style::colour::kAmber.darker(260)};
    return {style::colour::kLcdInk, style::colour::kLcdInkDim};
}

// The ground is the same flat colour DrawDisplayWindow puts inside its window, so the edges of a
// picture laid there do not show. Change both together.
QImage OnDisplay(QSize size, int scale)
{
    QImage image = NewImage(size, scale);
    image.fill(style::colour::kLcd);
    return image;
}

QRgb Glow(const QColor& ink)
{
    // The alpha of 46 out of 255 gives a faint halo; it has to stay above 0, because
    // pixelfont::Draw takes 0 as no glow.
    return qRgba(ink.red(), ink.green(), ink.blue(), 46);
}

// Internal or External MasterClock: a lamp, then the two words.
QImage DrawClock(bool internal, bool kind6, int scale)
{
    QImage image = OnDisplay(QSize(128, 18), scale);
    const DisplayInk ink = InkOf(kind6);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The lamp is lit in both states and its colour tells them apart: green for internal, amber
    // for external.
    style::DrawLed(p, QPointF(6.5, 9), 3,
                   internal ? style::colour::kLedGreen : style::colour::kAmber, true);
    style::DrawText(p, QRectF(14, 0, 114, 18), Qt::AlignLeft | Qt::AlignVCenter,
                    internal ? QStringLiteral("Internal") : QStringLiteral("External"),
                    style::Condensed(10, true), ink.ink, 0);
    // The first word's width is a fixed figure, not measured. MasterClock starts at 14 + 43 + 3 =
    // 60 after Internal and at 63 after External, so another word or font needs new numbers here.
    const qreal wordWidth = internal ? 43 : 46;
    style::DrawText(p, QRectF(14 + wordWidth + 3, 0, 70, 18), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("MasterClock"), style::Condensed(10), ink.ink, 0);
    return image;
}

QImage DrawRateLabel(bool locked, bool kind6, int scale)
{
    // Both texts have 11 characters and so take 11 * 6 - 1 = 65 of the 70 pixels; the height is
    // just one cell.
    QImage image = OnDisplay(QSize(70, 8), scale);
    const DisplayInk ink = InkOf(kind6);
    // A locked rate reads in the other ink, so the two are told apart at a glance.
    const QColor colour =
        locked ? (kind6 ? style::colour::kLcdInk : style::colour::kAmber) : ink.ink.darker(115);
    // Locked is amber on the general cards and teal on kind 6, the reverse of their normal inks.
    // The unlocked label uses the normal ink slightly darkened, so it stands back from the
    // readings.
    const QString text = locked ? QStringLiteral("LOCKED RATE") : QStringLiteral("SAMPLE RATE");
    pixelfont::Draw(image, QPoint(0, 0), text, colour.rgb(), Glow(colour));
    return image;
}

QImage DrawDigitStrip(bool kind6, int scale)
{
    // Ten cells of 6 make the 60 pixels. The digits stand in order, so digit d begins at 6 * d: 7
    // takes columns 42 to 47, multiplied by the scale in the larger sets.
    QImage image = OnDisplay(QSize(60, 8), scale);
    const DisplayInk ink = InkOf(kind6);
    pixelfont::Draw(image, QPoint(0, 0), u"0123456789", ink.ink.rgb(), Glow(ink.ink));
    return image;
}

// A key on the card, cut from the card picture under its rectangle.
QImage DrawCardKey(int card, const geometry::Rect& rect, const QString& text, style::KeyLook look,
                   const QColor& accent, int scale)
{
    // The crop supplies the card's surface for the corners that the rounded key leaves open. From
    // here on coordinates start at 0, 0, the corner of the rectangle and not of the card.
    QImage image = CardCrop(card, ToQRect(rect), scale);
    QPainter p(&image);
    const QRectF key(0, 0, rect.Width(), rect.Height());
    style::DrawKey(p, key, look, accent, 2.5);
    if (look == style::KeyLook::Lit) {
        // A lit bar along the top edge marks the active choice.
        p.fillRect(QRectF(4, 2, key.width() - 8, 1), accent.lighter(130));
    }
    // A lit caption sits half a pixel lower: on a key 20 high the text box is centred on 9.5 when
    // up and on 10 when lit, which makes room for the bar above.
    style::DrawText(p, key.adjusted(0, look == style::KeyLook::Lit ? 1 : 0, 0, -1), Qt::AlignCenter,
                    text, style::Condensed(9, true), style::KeyInk(look, accent), 120);
    return image;
}

// The card and the jack rectangle must belong together, since the background is cut from that card
// at that very place.
QImage DrawHighlight(int card, const geometry::Rect& jack, style::SocketKind kind,
                     const QColor& glow, int scale)
{
    QImage image = CardCrop(card, ToQRect(jack), scale);
    QPainter p(&image);
    style::DrawLitSocket(p, QRect(0, 0, jack.Width(), jack.Height()), kind, glow);
    return image;
}

QImage DrawLamp(bool lit, int scale)
{
    // The first lamp's position supplies the background, so the list must not be empty. Just one
    // off and on pair is made, and it carries the card surface found there.
    const geometry::ActivityLamp lamp = geometry::ActivityLamps()[0];
    QImage image = CardCrop(res::kKind6CardPicture, QRect(lamp.at.x, lamp.at.y, 10, 10), scale);
    QPainter p(&image);
    // A radius of 4 around the middle of the 10 x 10 cut leaves a margin of 1 that still shows the
    // card.
    style::DrawLed(p, QPointF(5, 5), 4, style::colour::kLedGreen, lit);
    return image;
}

geometry::Rect AdatRect(geometry::AdatButton button)
{
    // The enumerator's value is the index, so the order of AdatButton and that of the rectangle
    // list must agree.
    return geometry::AdatButtonRects()[static_cast<std::size_t>(button)];
}

// A code has meaning only together with its layout: 33 is used below for General and for Kind6, as
// two separate highlights.
geometry::Rect Jack(JackLayout layout, int code)
{
    return geometry::CardJackRect(layout, code);
}

} // namespace

// Stands outside the unnamed namespace because DrawSpeakers in OtherPictures.cpp draws its readout
// with it too.
void DrawDisplayWindow(QPainter& p, const QRectF& r)
{
    // The caller may be painting with smoothing on, as DrawSpeakers is; the restore gives that
    // back after it is switched off for the inner fill.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(style::colour::kBevelDark);
    p.drawRoundedRect(r, 3, 3);
    // Without smoothing the fill gets hard edges on whole pixels. It leaves a dark frame of 2 on
    // each side, so a window 50 high has 46 of flat colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The window's inside is one flat colour: the display pictures are drawn on it.
    p.fillRect(r.adjusted(2, 2, -2, -2).toRect(), style::colour::kLcd);
    p.restore();
    style::DrawBevel(p, r, 3, false, 1.2);
}

void AddRoutingPictures(Skin& skin)
{
    // The flags read internal first, then kind 6, so the four clock pictures cover each pairing
    // once.
    skin.Bitmap(res::kClockInternal, [](int scale) { return DrawClock(true, false, scale); });
    skin.Bitmap(res::kClockExternal, [](int scale) { return DrawClock(false, false, scale); });
    skin.Bitmap(res::kKind6ClockInternal, [](int scale) { return DrawClock(true, true, scale); });
    skin.Bitmap(res::kKind6ClockExternal, [](int scale) { return DrawClock(false, true, scale); });
    skin.Bitmap(res::kRateLabel, [](int scale) { return DrawRateLabel(false, false, scale); });
    skin.Bitmap(res::kRateLabelLocked, [](int scale) { return DrawRateLabel(true, false, scale); });
    skin.Bitmap(res::kKind6RateLabel, [](int scale) { return DrawRateLabel(false, true, scale); });
    skin.Bitmap(res::kKind6RateLabelLocked,
                [](int scale) { return DrawRateLabel(true, true, scale); });
    skin.Bitmap(res::kDigitStrip, [](int scale) { return DrawDigitStrip(false, scale); });
    skin.Bitmap(res::kKind6DigitStrip, [](int scale) { return DrawDigitStrip(true, scale); });

    // Callbacks copy this colour instead of referring to it, so none of them depends on a local of
    // this function.
    const QColor accent = style::colour::kAccent;
    skin.Bitmap(res::kResetButton, [accent](int scale) {
        return DrawCardKey(res::kCardPicture, geometry::kResetButton,
                           QString::fromLatin1(geometry::PictureCaption(res::kResetButton)),
                           style::KeyLook::Up, accent, scale);
    });
    skin.Bitmap(res::kResetButtonPressed, [accent](int scale) {
        return DrawCardKey(res::kCardPicture, geometry::kResetButton,
                           QString::fromLatin1(geometry::PictureCaption(res::kResetButtonPressed)),
                           style::KeyLook::Lit, accent, scale);
    });
    // Default is cut from the kind 6 card, unlike Reset, and gets just its pressed look here.
    skin.Bitmap(res::kDefaultButtonPressed, [accent](int scale) {
        return DrawCardKey(
            res::kKind6CardPicture, geometry::kDefaultButton,
            QString::fromLatin1(geometry::PictureCaption(res::kDefaultButtonPressed)),
            style::KeyLook::Lit, accent, scale);
    });

    using geometry::AdatButton;
    struct AdatKey
    {
        // The resource number serves twice: it registers the picture and looks up its caption.
        int normal;
        int lit;
        AdatButton button;
    };
    // The list lives only as long as the loop, so each callback captures a copy of its key. Both
    // looks of a button use one rectangle, which lets the lit picture cover the normal one
    // exactly.
    for (const AdatKey& key :
         {AdatKey{res::kAdatInternal, res::kAdatInternalLit, AdatButton::Internal},
          AdatKey{res::kAdatAdat, res::kAdatAdatLit, AdatButton::Adat},
          AdatKey{res::kAdatSpdif, res::kAdatSpdifLit, AdatButton::Spdif}}) {
        skin.Bitmap(key.normal, [key, accent](int scale) {
            return DrawCardKey(res::kAdatCardPicture, AdatRect(key.button),
                               QString::fromLatin1(geometry::PictureCaption(key.normal)),
                               style::KeyLook::Up, accent, scale);
        });
        skin.Bitmap(key.lit, [key, accent](int scale) {
            return DrawCardKey(res::kAdatCardPicture, AdatRect(key.button),
                               QString::fromLatin1(geometry::PictureCaption(key.lit)),
                               style::KeyLook::Lit, accent, scale);
        });
    }
    // Master and Slave are registered as pressed pictures only, in amber where the three keys
    // above use teal.
    skin.Bitmap(res::kAdatMasterPressed, [](int scale) {
        return DrawCardKey(res::kAdatCardPicture, AdatRect(AdatButton::Master),
                           QString::fromLatin1(geometry::PictureCaption(res::kAdatMasterPressed)),
                           style::KeyLook::Lit, style::colour::kAmber, scale);
    });
    skin.Bitmap(res::kAdatSlavePressed, [](int scale) {
        return DrawCardKey(res::kAdatCardPicture, AdatRect(AdatButton::Slave),
                           QString::fromLatin1(geometry::PictureCaption(res::kAdatSlavePressed)),
                           style::KeyLook::Lit, style::colour::kAmber, scale);
    });

    // Highlights: teal where a drag may end, amber on the card's own mixer.
    using style::SocketKind;
    struct Highlight
    {
        int number;
        // The card and the layout must name the same card, or the jack's rectangle would be looked
        // up in one picture and cut from another.
        int card;
        JackLayout layout;
        int jack;
        SocketKind kind;
        // Chooses amber instead of teal; two rows set it, General jack 33 and Kind6 jack 35.
        bool mixer;
    };
    for (const Highlight& h : {
             Highlight{res::kLitExtMixer, res::kCardPicture, JackLayout::General, 33,
                       SocketKind::Source, true},
             Highlight{res::kLitSource, res::kCardPicture, JackLayout::General, 34,
                       SocketKind::Source, false},
             Highlight{res::kLitOutput12, res::kCardPicture, JackLayout::General, 18,
                       SocketKind::Output, false},
             Highlight{res::kLitOutput34, res::kCardPicture, JackLayout::General, 19,
                       SocketKind::Output, false},
             Highlight{res::kLitOutput56, res::kCardPicture, JackLayout::General, 20,
                       SocketKind::Output, false},
             Highlight{res::kLitOutput78, res::kCardPicture, JackLayout::General, 21,
                       SocketKind::Output, false},
             Highlight{res::kLitInputPort, res::kCardPicture, JackLayout::General, 50,
                       SocketKind::Input, false},
             Highlight{res::kLitMidiPort, res::kCardPicture, JackLayout::General, 69,
                       SocketKind::Midi, false},
             Highlight{res::kKind6LitSource, res::kKind6CardPicture, JackLayout::Kind6, 33,
                       SocketKind::Source, false},
             Highlight{res::kKind6LitInputSource, res::kKind6CardPicture, JackLayout::Kind6, 35,
                       SocketKind::Source, true},
             Highlight{res::kKind6LitSpdifOut, res::kKind6CardPicture, JackLayout::Kind6, 17,
                       SocketKind::Output, false},
             Highlight{res::kKind6LitOutput, res::kKind6CardPicture, JackLayout::Kind6, 18,
                       SocketKind::Output, false},
         }) {
        // The row is copied into the callback for the same reason as the keys above, and its jack
        // is turned into a rectangle only when the picture is drawn.
        skin.Bitmap(h.number, [h](int scale) {
            return DrawHighlight(h.card, Jack(h.layout, h.jack), h.kind,
                                 h.mixer ? style::colour::kAmber : style::colour::kAccent, scale);
        });
    }

    // Both states are cut from the same spot, so switching between them changes nothing but the
    // lamp.
    skin.Bitmap(res::kLampOff, [](int scale) { return DrawLamp(false, scale); });
    skin.Bitmap(res::kLampOn, [](int scale) { return DrawLamp(true, scale); });
}

} // namespace skingen

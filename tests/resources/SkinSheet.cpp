// The skin's contact sheet: every page put together from the embedded
// pictures at the places the geometry gives, the card and box pictures with
// their jack rectangles outlined, and every picture of the inventory with its
// number and size. It reads the skin as the panel does (the lookups and the
// bitmap helpers), so it shows what the panel will show. With a scale of 2 or
// 3 it draws the same sheet from that set at that many device pixels per
// pixel: the source rectangles the pages copy, scaled.
//
//   quillon_skin_sheet OUTPUT.png [SCALE]
#include "controls/BitmapHelpers.h"
#include "resources/BitmapResource.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "resources/SkinInventory.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using geometry::JackLayout;

const QColor kSheet(38, 40, 43);
const QColor kInk(225, 228, 230);
const QColor kDim(150, 155, 160);
const QColor kOutline(255, 0, 200);

// The set the sheet is drawn from. At 1x the panel's own helpers copy the
// pictures; at 2x and 3x the copies below take the same rectangles from the
// scaled pictures.
int sheetScale = 1;

// A bitmap of the sheet's set, its device pixel ratio the scale, so a
// painter places it in page pixels.
QImage Load(QByteArrayView bytes, const QImage& at1x)
{
    if (sheetScale == 1)
        return at1x;
    QImage image = controls::DecodeDib(bytes).value_or(QImage());
    image.setDevicePixelRatio(sheetScale);
    return image;
}

QImage Load(int number)
{
    return Load(res::FindBitmapResource(number, sheetScale),
                sheetScale == 1 ? controls::LoadBitmapResource(number) : QImage());
}

QImage Load(QStringView name)
{
    return Load(res::FindBitmapResource(name, sheetScale),
                sheetScale == 1 ? controls::LoadBitmapResource(name) : QImage());
}

// A picture of the inventory in the sheet's set; null for one the set lacks.
QImage Picture(const res::SkinPicture& p)
{
    if (sheetScale != 1 && !res::DrawnAtEveryScale(p))
        return QImage();
    switch (p.format) {
    case res::SkinFormat::Icon:
        return controls::LoadIconResource(p.number, p.width);
    case res::SkinFormat::Cursor:
        return controls::LoadCursorImage(p.number);
    case res::SkinFormat::Bitmap:
        break;
    }
    return p.name.empty() ? Load(p.number) : Load(QString::fromStdString(p.name));
}

// w x h pixels (0 = the bitmap's width or height) from the source point
// (top-left origin) to the destination point, as controls::DrawDeviceBitmap.
void CopyPart(QPainter& p, const QImage& bitmap, int dx, int dy, int w, int h, int sx, int sy)
{
    if (sheetScale == 1) {
        controls::DrawDeviceBitmap(p, bitmap, dx, dy, w, h, sx, sy);
        return;
    }
    const QSize size = bitmap.size() / sheetScale;
    w = w != 0 ? w : size.width();
    h = h != 0 ? h : size.height();
    p.drawImage(QRect(dx, dy, w, h), bitmap,
                QRect(sx * sheetScale, sy * sheetScale, w * sheetScale, h * sheetScale));
}

// The main-window copy at the same size: source coordinates from the
// bitmap's lower-left corner, as controls::DrawBitmapResource takes them.
void CopyFromBottom(QPainter& p, int number, int dx, int dy, int w, int h, int sx, int sy)
{
    if (sheetScale == 1) {
        controls::DrawBitmapResource(p, number, dx, dy, w, h, sx, sy, w, h);
        return;
    }
    const QImage bitmap = Load(number);
    const int height = bitmap.height() / sheetScale;
    h = h != 0 ? h : height;
    CopyPart(p, bitmap, dx, dy, w, h, sx, height - sy - h);
}

void Draw(QPainter& p, int number, int x, int y)
{
    if (sheetScale == 1)
        controls::DrawBitmapAt(p, number, x, y);
    else
        CopyPart(p, Load(number), x, y, 0, 0, 0, 0);
}

void Draw(QPainter& p, int number, const geometry::Rect& at)
{
    if (!at.IsEmpty())
        Draw(p, number, at.left, at.top);
}

// The header strip copied from its second column, as the routing and
// Hardware Settings pages copy it.
void DrawStrip(QPainter& p, int number, int shown)
{
    CopyFromBottom(p, number, 0, 0, shown, 0, 1, 0);
}

// A bar of a level meter lit to h of its length, unlit beyond, the way the
// meters are drawn on every tick.
void DrawBar(QPainter& p, int unlit, int lit, int full, geometry::Point at, int length,
             bool vertical, int h)
{
    const QImage off = Load(unlit);
    const QImage on = Load(h >= length && full != 0 ? full : lit);
    if (vertical) {
        CopyPart(p, off, at.x, at.y, 0, length - h, 0, 0);
        if (h > 0)
            CopyPart(p, on, at.x, at.y + length - h, 0, h, 0, length - h);
    } else {
        if (h > 0)
            CopyPart(p, on, at.x, at.y, h, 0, 0, 0);
        if (h < length)
            CopyPart(p, off, at.x + h, at.y, length - h, 0, h, 0);
    }
}

// A made-up level per bar so the sheet shows meters at rest, moving and full.
int Level(int index, int length)
{
    const int levels[] = {100, 72, 55, 90, 30, 0, 64, 81, 45, 100, 20, 68};
    return length * levels[index % 12] / 100;
}

void DrawRateDisplay(QPainter& p, int cardKind, int clock, int label, int digits, int rate,
                     bool adat)
{
    const geometry::Point c = geometry::ClockDisplayCorner(cardKind);
    if (!adat)
        Draw(p, clock, c.x, c.y);
    Draw(p, label, c.x + geometry::kRateLabelOffset.x, c.y + geometry::kRateLabelOffset.y);
    const QString text = QString::asprintf("%5d", rate);
    for (int i = 0; i < geometry::kRateDigitCount; ++i) {
        if (text[i] == u' ')
            continue;
        const int d = text[i].digitValue();
        CopyFromBottom(p, digits,
                       c.x + geometry::kRateDigitsOffset.x + geometry::kDigitGlyphWidth * i,
                       c.y + geometry::kRateDigitsOffset.y, geometry::kDigitGlyphWidth,
                       geometry::kDigitGlyphHeight, geometry::kDigitGlyphWidth * d, 0);
    }
}

struct Header
{
    int cardKind;
    int currentPage; // 1..4
    bool narrowRouting;
    bool cardButtons;
};

void DrawHeaderButtons(QPainter& p, const Header& h)
{
    const auto rects = geometry::PageButtonRects(h.cardKind);
    const bool kind6 = h.cardKind == 6;
    const bool outputMixer = h.cardKind == 2 || kind6;
    const std::array<std::pair<int, int>, 4> pictures{{
        {kind6 ? res::kKind6WirefieldButton : res::kWirefieldButton,
         kind6 ? res::kKind6WirefieldButtonLit : res::kWirefieldButtonLit},
        {kind6         ? res::kKind6MixerButton
         : outputMixer ? res::kOutputMixerButton
                       : res::kMixerButton,
         kind6         ? res::kKind6MixerButtonLit
         : outputMixer ? res::kOutputMixerButtonLit
                       : res::kMixerButtonLit},
        {res::kHardwareButton, res::kHardwareButtonLit},
        {res::kDvdButton, res::kDvdButtonLit},
    }};
    for (std::size_t i = 0; i < 4; ++i)
        Draw(p, static_cast<int>(i) + 1 == h.currentPage ? pictures[i].second : pictures[i].first,
             rects[i]);
    if (!h.cardButtons)
        return;
    const auto cards = geometry::CardButtonRects(h.narrowRouting);
    for (std::size_t i = 0; i < 4; ++i) {
        const res::CardButtonPictures& c = res::kCardButtons[i];
        Draw(p, i == 0 ? c.selected : i == 1 ? c.notSelected : c.absent, cards[i]);
    }
}

QImage Page(int width, const QColor& fill = Qt::black)
{
    QImage page(QSize(width, geometry::kPageHeight) * sheetScale, QImage::Format_RGB32);
    page.setDevicePixelRatio(sheetScale);
    page.fill(fill);
    return page;
}

void DrawBoxes(QPainter& p, std::initializer_list<std::pair<int, int>> kindAndNumber)
{
    int row = 1;
    for (const auto& [kind, number] : kindAndNumber) {
        const geometry::BoxKindInfo* info = geometry::FindBoxKind(kind);
        const geometry::Point o = geometry::BoxOrigin(row);
        Draw(p, info->picture, o.x, o.y);
        if (number > 0 && number <= 5 && kind != 3 && kind != 4 && kind != 6)
            Draw(p, res::kFirstBoxNumberPicture + number - 1, o.x + geometry::kBoxNumberOffset.x,
                 o.y + geometry::kBoxNumberOffset.y);
        ++row;
    }
}

void DrawRoutingMeters(QPainter& p, JackLayout layout)
{
    int i = 0;
    for (const geometry::MeterBar& bar : geometry::RoutingMeterBars(layout))
        DrawBar(p, bar.unlit, bar.lit, bar.full, bar.at, bar.length, false, Level(i++, bar.length));
}

QImage RoutingGeneral()
{
    QImage page = Page(geometry::kWidePageWidth);
    QPainter p(&page);
    DrawStrip(p, res::kHeaderStripWide, 622);
    Draw(p, res::kCardPicture, 10, 56);
    DrawBoxes(p, {{1, 2}, {3, 0}, {9, 1}});
    Draw(p, res::kResetButton, geometry::kResetButton);
    DrawRateDisplay(p, 0, res::kClockInternal, res::kRateLabel, res::kDigitStrip, 44100, false);
    DrawRoutingMeters(p, JackLayout::General);
    // A press on Input 1/2: the jack 1 of every four-jack box lights.
    for (int row = 1; row <= 3; ++row) {
        const int kind = row == 1 ? 1 : row == 2 ? 3 : 9;
        if (kind == 1)
            Draw(p, res::kBoxLitJack, geometry::BoxJackRects(kind, row).audio[0]);
        if (kind == 3)
            Draw(p, res::kBoxLitSmallJack, geometry::BoxJackRects(kind, row).audio[0]);
    }
    DrawHeaderButtons(p, {0, 1, false, true});
    return page;
}

QImage RoutingNarrow()
{
    QImage page = Page(geometry::kNarrowPageWidth);
    QPainter p(&page);
    DrawStrip(p, res::kHeaderStripNarrow, 417);
    Draw(p, res::kCardPicture, 10, 56);
    Draw(p, res::kResetButtonPressed, geometry::kResetButton);
    DrawRateDisplay(p, 0, res::kClockExternal, res::kRateLabelLocked, res::kDigitStrip, 8000,
                    false);
    // A press on S/PDIF Out: Ext.Mixer and the sources it may take light.
    Draw(p, res::kLitExtMixer, geometry::CardJackRect(JackLayout::General, 33));
    for (const int code : {34, 35, 36, 37, 38, 43})
        Draw(p, res::kLitSource, geometry::CardJackRect(JackLayout::General, code));
    DrawHeaderButtons(p, {0, 1, true, true});
    return page;
}

QImage RoutingDvd()
{
    QImage page = Page(geometry::kNarrowPageWidth);
    QPainter p(&page);
    DrawStrip(p, res::kHeaderStripWide, 622);
    Draw(p, res::kDvdCardPicture, 10, 56);
    DrawRateDisplay(p, 4, res::kClockInternal, res::kRateLabel, res::kDigitStrip, 48000, false);
    DrawRoutingMeters(p, JackLayout::Dvd);
    // A press on Wave Out 3/4: Output 3/4 lights.
    Draw(p, res::kLitOutput34, geometry::CardJackRect(JackLayout::Dvd, 19));
    DrawHeaderButtons(p, {4, 1, true, false});
    return page;
}

QImage RoutingAdat()
{
    QImage page = Page(geometry::kNarrowPageWidth);
    QPainter p(&page);
    DrawStrip(p, res::kHeaderStripNarrow, 417);
    Draw(p, res::kAdatCardPicture, 10, 56);
    const auto adat = geometry::AdatButtonRects();
    Draw(p, res::kAdatInternal, adat[0]);
    Draw(p, res::kAdatAdatLit, adat[1]);
    Draw(p, res::kAdatSpdif, adat[2]);
    Draw(p, res::kAdatMasterPressed, adat[3]);
    DrawRateDisplay(p, 3, 0, res::kRateLabel, res::kDigitStrip, 96000, true);
    DrawRoutingMeters(p, JackLayout::General);
    DrawHeaderButtons(p, {3, 1, true, true});
    return page;
}

QImage RoutingKind6()
{
    QImage page = Page(geometry::kKind6RoutingPageWidth);
    QPainter p(&page);
    DrawStrip(p, res::kKind6HeaderStrip, 708);
    Draw(p, res::kKind6CardPicture, 10, 56);
    DrawRateDisplay(p, 6, res::kKind6ClockInternal, res::kKind6RateLabel, res::kKind6DigitStrip,
                    44100, false);
    DrawRoutingMeters(p, JackLayout::Kind6);
    const auto lamps = geometry::ActivityLamps();
    Draw(p, res::kLampOn, lamps[0].at.x, lamps[0].at.y);
    Draw(p, res::kLampOff, lamps[1].at.x, lamps[1].at.y);
    Draw(p, res::kDefaultButtonPressed, geometry::kDefaultButton);
    // A press on Output 1/2: its sources light.
    Draw(p, res::kKind6LitSource, geometry::CardJackRect(JackLayout::Kind6, 33));
    for (const int code : {34, 35})
        Draw(p, res::kKind6LitInputSource, geometry::CardJackRect(JackLayout::Kind6, code));
    for (const int code : {36, 39})
        Draw(p, res::kKind6LitSource, geometry::CardJackRect(JackLayout::Kind6, code));
    DrawHeaderButtons(p, {6, 1, false, false});
    return page;
}

void DrawStrip(QPainter& p, int strip, int caption, int stripIndexForMeter)
{
    const geometry::Point o = geometry::StripOrigin(strip);
    Draw(p, res::kStripPanel, o.x, o.y);
    Draw(p, caption, o.x + geometry::kStripCaptionOffset.x, o.y + geometry::kStripCaptionOffset.y);
    const geometry::FaderPlacement& volume = geometry::kChannelVolumeFader;
    const geometry::FaderPlacement& pan = geometry::kPanControl;
    // Faders at a level and the thumbs where the slider puts them.
    const int travelTop = 1;
    const int thumbs[] = {10, 30, 0, 50, 70, 24, 40, 90, 60, 15};
    for (const geometry::Point at : {volume.left, volume.right}) {
        Draw(p, res::kChannelFaderTrack, o.x + at.x, o.y + at.y);
        const int pixel = thumbs[(strip + at.x) % 10];
        const int thumbTop = o.y + at.y + travelTop + pixel;
        // The fill bar from the thumb down, as the slider paints it.
        const geometry::Rect fill = geometry::kFaderFillBar;
        p.fillRect(QRect(o.x + at.x + fill.left, thumbTop, fill.Width(),
                         o.y + at.y + fill.bottom - thumbTop),
                   QColor(103, 94, 176));
        Draw(p, res::kChannelFaderThumb, o.x + at.x + geometry::kFaderThumbX, thumbTop);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 6));
        p.drawText(QRect(o.x + at.x, o.y + at.y + 126, 18, 16), Qt::AlignCenter,
                   QString::number(-pixel * 144 / 116));
    }
    for (const geometry::Point at : {pan.left, pan.right}) {
        Draw(p, res::kPanTrack, o.x + at.x, o.y + at.y);
        Draw(p, res::kPanThumb, o.x + at.x + 1 + (at.x == pan.left.x ? 0 : 11), o.y + at.y);
    }
    Draw(p, strip % 3 == 0 ? res::kMuteOn : res::kMuteOff, o.x + geometry::kLeftMuteButton.left,
         o.y + geometry::kLeftMuteButton.top);
    Draw(p, strip % 3 == 0 ? res::kMuteOn : res::kMuteOff, o.x + geometry::kRightMuteButton.left,
         o.y + geometry::kRightMuteButton.top);
    Draw(p, strip == 4 ? res::kSoloOn : res::kSoloOff, o.x + geometry::kLeftSoloButton.left,
         o.y + geometry::kLeftSoloButton.top);
    Draw(p, strip == 4 ? res::kSoloOn : res::kSoloOff, o.x + geometry::kRightSoloButton.left,
         o.y + geometry::kRightSoloButton.top);
    int i = strip * 2;
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars())
        if (bar.strip == stripIndexForMeter)
            DrawBar(p, bar.unlit, bar.lit, 0,
                    {bar.x + o.x - geometry::StripOrigin(bar.strip).x, geometry::kMixerMeterTop},
                    geometry::kMixerMeterLength, true, Level(i++, geometry::kMixerMeterLength));
}

void DrawMaster(QPainter& p)
{
    const geometry::FaderPlacement& master = geometry::kMasterVolumeFader;
    const geometry::Point o = geometry::StripOrigin(geometry::kMasterStrip);
    for (const geometry::Point at : {master.left, master.right}) {
        Draw(p, res::kMasterFaderTrack, o.x + at.x, o.y + at.y);
        const int thumbTop = o.y + at.y + 1 + 20;
        const geometry::Rect fill = geometry::kFaderFillBar;
        p.fillRect(QRect(o.x + at.x + fill.left, thumbTop, fill.Width(),
                         o.y + at.y + fill.bottom - thumbTop),
                   QColor(150, 31, 31));
        Draw(p, res::kMasterFaderThumb, o.x + at.x + geometry::kFaderThumbX, thumbTop);
    }
    Draw(p, res::kMasterMuteOff, o.x + geometry::kMasterMuteButton.left,
         o.y + geometry::kMasterMuteButton.top);
    int i = 3;
    for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars())
        if (bar.strip == geometry::kMasterStrip)
            DrawBar(p, bar.unlit, bar.lit, 0, {bar.x, geometry::kMixerMeterTop},
                    geometry::kMixerMeterLength, true, Level(i++, geometry::kMixerMeterLength));
}

void DrawPresets(QPainter& p, int cardKind)
{
    const geometry::PresetButtonRow row = geometry::PresetButtonRects(cardKind);
    for (std::size_t i = 0; i < 4; ++i)
        Draw(p, i == 1 ? res::kPresetButtons[i].selected : res::kPresetButtons[i].normal,
             row.presets[i]);
    Draw(p, res::kSaveButton, row.save);
}

QImage Mixer(int cardKind)
{
    const int width = cardKind == 6                    ? geometry::kKind6MixerPageWidth
                      : cardKind == 2 || cardKind == 4 ? geometry::kCompactMixerPageWidth
                                                       : geometry::kWidePageWidth;
    QImage page = Page(width);
    QPainter p(&page);
    Draw(p,
         cardKind == 6                    ? res::kKind6Banner
         : cardKind == 2 || cardKind == 4 ? res::kCompactBanner
                                          : res::kHeaderStripWide,
         0, 0);
    Draw(p,
         cardKind == 6                    ? res::kKind6SecondHeader
         : cardKind == 2 || cardKind == 4 ? res::kCompactSecondHeader
                                          : res::kMixerSecondHeader,
         0, geometry::kSecondHeaderTop);
    if (cardKind == 2) {
        Draw(p, res::kSpdifSelectorCaption, geometry::kSpdifSelectorCaption.x,
             geometry::kSpdifSelectorCaption.y);
        Draw(p, res::kOutputSelectorCaption, geometry::kOutputSelectorCaption.x,
             geometry::kOutputSelectorCaption.y);
        // The two selectors as CDropDownSelector paints them: background,
        // drop button, then the current item at the margins.
        for (const auto& [r, item] : {std::pair{geometry::kSpdifSourceSelector, 439},
                                      std::pair{geometry::kOutputSourceSelector, 446}}) {
            CopyFromBottom(p, res::kSelectorBackground, r.left, r.top, r.Width(), r.Height(), 0, 0);
            const int marginX = (r.Width() - 11 - 77) / 2;
            const int marginY = (r.Height() - 12) / 2;
            Draw(p, res::kSelectorDrop, r.left + r.Width() - marginX - 11, r.top + marginY);
            p.save();
            p.setClipRect(QRect(r.left, r.top, r.Width(), r.Height()));
            Draw(p, item, r.left + marginX, r.top + marginY);
            p.restore();
        }
    }
    Draw(p, res::kMixerBackground, 0, geometry::kMixerStripTop);
    const int strips = cardKind == 2 || cardKind == 4 || cardKind == 6 ? 7 : 10;
    for (int k = 0; k < strips; ++k)
        DrawStrip(p, k, res::kFirstStripCaption + k, k);
    if (cardKind == 6) {
        DrawStrip(p, 7, res::kMidiStripCaption, 7);
    }
    DrawMaster(p);
    DrawPresets(p, cardKind);
    DrawHeaderButtons(p, {cardKind, 2, false, cardKind != 2 && cardKind != 4 && cardKind != 6});
    return page;
}

QImage DvdPage()
{
    QImage page = Page(geometry::kCompactMixerPageWidth, QColor(204, 204, 204));
    QPainter p(&page);
    Draw(p, res::kCompactBanner, 0, 0);
    Draw(p, res::kSpeakerPictures[3], geometry::kSpeakerPictureOrigin.x,
         geometry::kSpeakerPictureOrigin.y);
    const geometry::Rect c = geometry::kCentreSpeakerButton;
    const geometry::Rect r = geometry::kRearSpeakerButton;
    CopyPart(p, Load(QStringView(u"IDB_CENTER_DN")), c.left, c.top, 0, 0, 0, 0);
    CopyPart(p, Load(QStringView(u"IDB_REAR_DN")), r.left, r.top, 0, 0, 0, 0);
    DrawHeaderButtons(p, {4, 4, false, false});
    return page;
}

QImage HardwarePage()
{
    QImage page = Page(geometry::kWidePageWidth, QColor(239, 239, 239));
    QPainter p(&page);
    DrawStrip(p, res::kHeaderStripWide, 622);
    Draw(p, res::kSamplerBadge, geometry::kSamplerBadge.left, geometry::kSamplerBadge.top);
    Draw(p, res::kAsioBadge, geometry::kAsioBadge.left, geometry::kAsioBadge.top);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(QRect(20, 56, 500, 70));
    p.drawRect(QRect(20, 156, 500, 65));
    p.drawRect(QRect(20, 226, 500, 150));
    DrawHeaderButtons(p, {0, 3, false, true});
    return page;
}

// ----- the sheet -----

class Sheet
{
public:
    explicit Sheet(int width) : width_(width) {}

    void Heading(const QString& text)
    {
        NewLine();
        y_ += 14;
        items_.push_back({QImage(), text, QPoint(kMargin, y_), true, 0});
        y_ += 26;
        x_ = kMargin;
        lineHeight_ = 0;
    }

    void Add(const QImage& image, const QString& caption, int zoom = 1)
    {
        const QImage shown = zoom == 1 ? image
                                       : image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio,
                                                      Qt::FastTransformation);
        const QSize size = shown.deviceIndependentSize().toSize();
        const int w = std::max(size.width(), kMinCell);
        if (x_ + w > width_ - kMargin && x_ > kMargin)
            NewLine();
        items_.push_back({shown, caption, QPoint(x_, y_), false, w});
        x_ += w + 14;
        lineHeight_ = std::max(lineHeight_, size.height() + 30);
    }

    QImage Render()
    {
        NewLine();
        QImage sheet(QSize(width_, y_ + kMargin) * sheetScale, QImage::Format_RGB32);
        sheet.setDevicePixelRatio(sheetScale);
        sheet.fill(kSheet);
        QPainter p(&sheet);
        for (const Item& item : items_) {
            if (item.heading) {
                p.setPen(kInk);
                p.setFont(QFont(QStringLiteral("DejaVu Sans"), 13, QFont::Bold));
                p.drawText(item.at + QPoint(0, 16), item.caption);
                p.fillRect(QRect(item.at.x(), item.at.y() + 22, width_ - 2 * kMargin, 1), kDim);
                continue;
            }
            // A checkerboard shows what is transparent.
            const QSize size = item.image.deviceIndependentSize().toSize();
            if (item.image.hasAlphaChannel())
                for (int cy = 0; cy < size.height(); cy += 8)
                    for (int cx = 0; cx < size.width(); cx += 8)
                        p.fillRect(QRect(item.at + QPoint(cx, cy), QSize(8, 8)),
                                   ((cx + cy) / 8) % 2 ? QColor(200, 200, 200)
                                                       : QColor(150, 150, 150));
            p.drawImage(item.at, item.image);
            p.setPen(kDim);
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
            // Each caption keeps to its own cell.
            const QFont font = p.font();
            const QFontMetrics metrics(font);
            QStringList lines;
            for (const QString& line : item.caption.split(u'\n'))
                lines << metrics.elidedText(line, Qt::ElideRight, item.width);
            p.drawText(QRect(item.at.x(), item.at.y() + size.height() + 2, item.width, 24),
                       Qt::AlignLeft | Qt::AlignTop, lines.join(u'\n'));
        }
        return sheet;
    }

private:
    struct Item
    {
        QImage image;
        QString caption;
        QPoint at;
        bool heading;
        int width;
    };
    static constexpr int kMargin = 16;
    static constexpr int kMinCell = 112;

    void NewLine()
    {
        if (lineHeight_ > 0)
            y_ += lineHeight_;
        x_ = kMargin;
        lineHeight_ = 0;
    }

    int width_;
    int x_ = kMargin;
    int y_ = kMargin;
    int lineHeight_ = 0;
    std::vector<Item> items_;
};

QImage WithJacks(int number, JackLayout layout)
{
    QImage image = Load(number).convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.setPen(kOutline);
    for (const geometry::CardJack& jack : geometry::CardJacks(layout)) {
        if (jack.rect.IsEmpty())
            continue;
        const QRect r(jack.rect.left - geometry::kCardPictureOrigin.x,
                      jack.rect.top - geometry::kCardPictureOrigin.y, jack.rect.Width(),
                      jack.rect.Height());
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    return image;
}

QImage BoxWithJacks(const geometry::BoxKindInfo& kind)
{
    QImage image = Load(kind.picture).convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.setPen(kOutline);
    const geometry::Point o = geometry::BoxOrigin(1);
    const geometry::BoxJacks jacks = geometry::BoxJackRects(kind.kind, 1);
    for (const geometry::Rect& r :
         {jacks.audio[0], jacks.audio[1], jacks.audio[2], jacks.audio[3], jacks.midi})
        if (!r.IsEmpty() && r.left != geometry::kBoxColumnX)
            p.drawRect(QRect(r.left - o.x, r.top - o.y, r.Width() - 1, r.Height() - 1));
    return image;
}

QString Caption(const res::SkinPicture& p)
{
    const QString key = QString::fromStdString(p.Key());
    const QString kind = p.format == res::SkinFormat::Icon     ? QStringLiteral("icon ")
                         : p.format == res::SkinFormat::Cursor ? QStringLiteral("cursor ")
                                                               : QString();
    return QStringLiteral("%1%2  %3x%4 %5bpp\n%6")
        .arg(kind, key)
        .arg(p.width)
        .arg(p.height)
        .arg(p.bitCount)
        .arg(QString::fromStdString(p.shows));
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    sheetScale = argc == 3 ? QByteArray(argv[2]).toInt() : 1;
    if (argc < 2 || argc > 3 ||
        std::find(res::kSkinScales.begin(), res::kSkinScales.end(), sheetScale) ==
            res::kSkinScales.end()) {
        std::fprintf(stderr, "usage: quillon_skin_sheet OUTPUT.png [1|2|3]\n");
        return 2;
    }
    Sheet sheet(1480);
    sheet.Heading(QStringLiteral("Pages as the panel puts them together"));
    sheet.Add(RoutingGeneral(),
              QStringLiteral("Wirefield, boxes (press on Input 1/2), card kind 0"));
    sheet.Add(RoutingNarrow(), QStringLiteral("Wirefield, no boxes (press on S/PDIF Out)"));
    sheet.Add(RoutingDvd(), QStringLiteral("Wirefield, DVD edition (kind 4)"));
    sheet.Add(RoutingAdat(), QStringLiteral("Wirefield, ADAT edition (kind 3)"));
    sheet.Add(RoutingKind6(), QStringLiteral("Wirefield, Orvia 7.1 (kind 6)"));
    sheet.Add(Mixer(0), QStringLiteral("Mixer, full edition"));
    sheet.Add(Mixer(2), QStringLiteral("Mixer, kind 2"));
    sheet.Add(Mixer(6), QStringLiteral("Mixer, kind 6"));
    sheet.Add(DvdPage(), QStringLiteral("DVD Output page (kind 4)"));
    sheet.Add(HardwarePage(), QStringLiteral("Hardware Settings page"));

    sheet.Heading(QStringLiteral("Jack rectangles over the card and box pictures"));
    sheet.Add(WithJacks(res::kCardPicture, JackLayout::General),
              QStringLiteral("138, general layout"));
    sheet.Add(WithJacks(res::kAdatCardPicture, JackLayout::General),
              QStringLiteral("381, ADAT edition, general layout"));
    sheet.Add(WithJacks(res::kDvdCardPicture, JackLayout::Dvd), QStringLiteral("564, DVD layout"));
    sheet.Add(WithJacks(res::kKind6CardPicture, JackLayout::Kind6),
              QStringLiteral("467, kind 6 layout"));
    for (const geometry::BoxKindInfo& kind : geometry::BoxKinds())
        sheet.Add(BoxWithJacks(kind),
                  QStringLiteral("%1, box kind %2").arg(kind.picture).arg(kind.kind), 2);

    sheet.Heading(sheetScale == 1
                      ? QStringLiteral("Every picture of the inventory")
                      : QStringLiteral("Every picture of the %1x set (sizes given at 1x; icons, "
                                       "the cursor and the test pictures have no %1x)")
                            .arg(sheetScale));
    for (const res::SkinPicture& picture : res::SkinInventory()) {
        if (sheetScale != 1 && !res::DrawnAtEveryScale(picture))
            continue;
        const QImage image = Picture(picture);
        if (image.isNull()) {
            std::fprintf(stderr, "quillon_skin_sheet: %s is missing\n", picture.Key().c_str());
            return 1;
        }
        // Small pictures are shown enlarged, every pixel a square.
        const int side = std::max(image.width(), image.height()) / sheetScale;
        const int zoom = side <= 16 ? 4 : side <= 80 ? 2 : 1;
        sheet.Add(image, Caption(picture), zoom);
    }
    const QImage out = sheet.Render();
    if (!out.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "quillon_skin_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s\n", argv[1]);
    return 0;
}

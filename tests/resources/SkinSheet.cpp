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
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "resources/SkinInventory.h"
#include "tests/resources/SkinSheetDrawing.h"
#include "tests/resources/SkinSheetPages.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

using skinsheet::sheetScale;

namespace {

using geometry::JackLayout;
using skinsheet::Load;

const QColor kSheet(38, 40, 43);
const QColor kInk(225, 228, 230);
const QColor kDim(150, 155, 160);
const QColor kOutline(255, 0, 200);

// A picture of the inventory in the sheet's set; null for one the set lacks.
QImage Picture(const res::SkinPicture& p)
{
    // The inventory loop in main skips the same entries before it calls here, so a null image
    // reaching main means a lookup or a decoding that failed, not a picture the set leaves out.
    if (sheetScale != 1 && !res::DrawnAtEveryScale(p))
        return QImage();
    // Icons and cursors load without regard to sheetScale. A bitmap leaves the switch and goes
    // through Load, which picks the set of the scale, by name when the entry has one and by number
    // otherwise.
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

// Lays pictures out left to right in rows. Heading and Add only record items and move the cursor,
// and Render paints them, since the height of the sheet is known only after the last item.
// Positions and sizes are kept in 1x pixels at every scale.
class Sheet
{
public:
    explicit Sheet(int width) : width_(width) {}

    // Closes the open row, leaves a gap of 14 and reserves 26 for the text and its rule. The first
    // heading of a sheet finds y_ at 16, is recorded at 30 and leaves the next row starting at 56.
    void Heading(const QString& text)
    {
        NewLine();
        y_ += 14;
        items_.push_back({QImage(), text, QPoint(kMargin, y_), true, 0});
        y_ += 26;
        x_ = kMargin;
        lineHeight_ = 0;
    }

    // Puts a picture at the cursor, or at the start of a new row when its cell would pass the
    // right margin. A picture 60 wide still takes a cell of 112, so one added at x 16 moves the
    // cursor to 16 + 112 + 14 = 142.
    void Add(const QImage& image, const QString& caption, int zoom = 1)
    {
        const QImage shown = zoom == 1 ? image
                                       : image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio,
                                                      Qt::FastTransformation);
        // The layout counts in page pixels, so the size is divided by the device pixel ratio the
        // picture carries. Using size() here would make cells two or three times too large in the
        // larger sets.
        const QSize size = shown.deviceIndependentSize().toSize();
        const int w = std::max(size.width(), kMinCell);
        // A picture wider than the sheet is still placed, at the left margin of a row of its own.
        if (x_ + w > width_ - kMargin && x_ > kMargin)
            NewLine();
        items_.push_back({shown, caption, QPoint(x_, y_), false, w});
        x_ += w + 14;
        // The 30 below the tallest picture holds the gap of 2 and the caption box of 24 that
        // Render draws, and leaves 4 before the next row.
        lineHeight_ = std::max(lineHeight_, size.height() + 30);
    }

    // Closes the last row first, because y_ does not count the open row and the image would
    // otherwise end above it. Rendering again gives the same height, as NewLine adds nothing for
    // an empty row.
    QImage Render()
    {
        NewLine();
        QImage sheet(QSize(width_, y_ + kMargin) * sheetScale, QImage::Format_RGB32);
        // Set before the painter starts, so that the painter takes the recorded 1x positions while
        // the image holds sheetScale device pixels for each of them.
        sheet.setDevicePixelRatio(sheetScale);
        sheet.fill(kSheet);
        QPainter p(&sheet);
        for (const Item& item : items_) {
            if (item.heading) {
                p.setPen(kInk);
                p.setFont(QFont(QStringLiteral("DejaVu Sans"), 13, QFont::Bold));
                p.drawText(item.at + QPoint(0, 16), item.caption);
                p.fillRect(QRect(item.at.x(), item.at.y() + 22, width_ - 2 * kMargin, 1), kDim);
                // A heading carries a null image and a cell width of 0, so it must not reach the
                // picture and caption steps below.
                continue;
            }
            // A checkerboard shows what is transparent.
            const QSize size = item.image.deviceIndependentSize().toSize();
            // The test looks at the image format, not at the pixels, so an opaque picture stored
            // with an alpha channel gets the board too and simply covers it. Tiles alternate by
            // the sum of their coordinates: (0, 0) and (8, 8) are dark, (8, 0) is light.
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
            // Each line is shortened on its own, so a long description on the second line never
            // costs the number and size on the first.
            for (const QString& line : item.caption.split(u'\n'))
                lines << metrics.elidedText(line, Qt::ElideRight, item.width);
            p.drawText(QRect(item.at.x(), item.at.y() + size.height() + 2, item.width, 24),
                       Qt::AlignLeft | Qt::AlignTop, lines.join(u'\n'));
        }
        return sheet;
    }

private:
    // One recorded entry. The point is the top left corner in 1x pixels, and the width is that of
    // the caption's cell, which can exceed the picture's.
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

    // Ends the open row and returns the cursor to the left margin. Repeated calls add no space,
    // because the height is cleared each time.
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
    // Height of the open row so far, 0 while nothing stands in it.
    int lineHeight_ = 0;
    std::vector<Item> items_;
};

QImage WithJacks(int number, JackLayout layout)
{
    // QPainter cannot draw on an indexed image, so the picture is converted before the outlines go
    // on.
    QImage image = Load(number).convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.setPen(kOutline);
    for (const geometry::CardJack& jack : geometry::CardJacks(layout)) {
        if (jack.rect.IsEmpty())
            continue;
        // Jack rectangles share the coordinates of the picture's origin, so subtracting that
        // origin gives the place inside the picture.
        const QRect r(jack.rect.left - geometry::kCardPictureOrigin.x,
                      jack.rect.top - geometry::kCardPictureOrigin.y, jack.rect.Width(),
                      jack.rect.Height());
        // drawRect with a one-pixel pen covers one column and one row more than its rectangle.
        // Taking 1 off keeps the outline on the jack's own edge pixels: a jack 20 wide is outlined
        // over 20 columns, not 21.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    return image;
}

// Outlines the jacks of one box kind on its picture. The origin and the rectangles must be asked
// for the same box number, here 1, or the outlines would be shifted by the distance between two
// boxes.
QImage BoxWithJacks(const geometry::BoxKindInfo& kind)
{
    QImage image = Load(kind.picture).convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.setPen(kOutline);
    const geometry::Point o = geometry::BoxOrigin(1);
    const geometry::BoxJacks jacks = geometry::BoxJackRects(kind.kind, 1);
    // Besides empty rectangles, those whose left edge is kBoxColumnX get no outline.
    for (const geometry::Rect& r :
         {jacks.audio[0], jacks.audio[1], jacks.audio[2], jacks.audio[3], jacks.midi})
        if (!r.IsEmpty() && r.left != geometry::kBoxColumnX)
            p.drawRect(QRect(r.left - o.x, r.top - o.y, r.Width() - 1, r.Height() - 1));
    return image;
}

// Two lines: an icon of 32 by 32 at 4 bits reads "icon", its key, "32x32 4bpp", then what it shows
// below. The sizes come from the inventory entry, not from the loaded image, so they stay the same
// at every scale.
QString Caption(const res::SkinPicture& p)
{
    const QString key = QString::fromStdString(p.Key());
    const QString kind = p.format == res::SkinFormat::Icon     ? QStringLiteral("icon ")
                         : p.format == res::SkinFormat::Cursor ? QStringLiteral("cursor ")
                                                               : QString();
    // The description is filled in last, so a percent sign followed by a digit in it is not taken
    // for a place marker.
    return QStringLiteral("%1%2  %3x%4 %5bpp\n%6")
        .arg(kind, key)
        .arg(p.width)
        .arg(p.height)
        .arg(p.bitCount)
        .arg(QString::fromStdString(p.shows));
}

} // namespace

// Returns 2 for wrong arguments, 1 for a picture that does not load or a sheet that cannot be
// saved, and 0 otherwise. A missing picture ends the run before anything is written.
int main(int argc, char** argv)
{
    // QGuiApplication reads this variable when it is constructed, so it has to be set first. A
    // platform chosen by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Must be settled before the first page is drawn, since the loading and drawing helpers all
    // read it. Text that is not a number becomes 0 and goes through the same check against
    // kSkinScales.
    sheetScale = argc == 3 ? QByteArray(argv[2]).toInt() : 1;
    if (argc < 2 || argc > 3 ||
        std::find(res::kSkinScales.begin(), res::kSkinScales.end(), sheetScale) ==
            res::kSkinScales.end()) {
        std::fprintf(stderr, "usage: quillon_skin_sheet OUTPUT.png [1|2|3]\n");
        return 2;
    }
    Sheet sheet(1480);
    sheet.Heading(QStringLiteral("Pages as the panel puts them together"));
    sheet.Add(skinsheet::RoutingGeneral(),
              QStringLiteral("Wirefield, boxes (press on Input 1/2), card kind 0"));
    sheet.Add(skinsheet::RoutingNarrow(),
              QStringLiteral("Wirefield, no boxes (press on S/PDIF Out)"));
    sheet.Add(skinsheet::RoutingDvd(), QStringLiteral("Wirefield, DVD edition (kind 4)"));
    sheet.Add(skinsheet::RoutingAdat(), QStringLiteral("Wirefield, ADAT edition (kind 3)"));
    sheet.Add(skinsheet::RoutingKind6(), QStringLiteral("Wirefield, Orvia 7.1 (kind 6)"));
    sheet.Add(skinsheet::Mixer(0), QStringLiteral("Mixer, full edition"));
    sheet.Add(skinsheet::Mixer(2), QStringLiteral("Mixer, kind 2"));
    sheet.Add(skinsheet::Mixer(6), QStringLiteral("Mixer, kind 6"));
    sheet.Add(skinsheet::DvdPage(), QStringLiteral("DVD Output page (kind 4)"));
    sheet.Add(skinsheet::HardwarePage(), QStringLiteral("Hardware Settings page"));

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
        // The side is in 1x pixels, so a picture gets the same zoom in every set: 32 at 1x and 64
        // at 2x both give 32 and zoom 2. A side of 16 is still enlarged four times, 80 twice, and
        // 81 not at all.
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

// Picture 138: the card as the routing page shows it, a dark circuit board
// with every jack of the general layout. The jacks come from the geometry
// the hit tests use, so each socket fills exactly the rectangle that can be hit.
#include "resources/Geometry.h"
#include "resources/skingen/Pictures.h"
#include "resources/skingen/Style.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>

namespace skingen {
namespace {

using style::SocketKind;

// Paints a 408 by 340 picture of the card in the picture's own pixels and returns it as an indexed
// bitmap. DrawCardPicture works from back to front: board, mounting holes, edge connector, loose
// components, jack columns, title. The steps after the board share one painter and set their own
// pen and brush without restoring them, so a step must not count on the state left by the one
// before. Jack rectangles come from the geometry in page pixels and are shifted to the picture's
// corner, while the decorative parts stand at fixed coordinates.
constexpr int kWidth = 408;
constexpr int kHeight = 340;
// The row where the board ends. The 18 rows between it and kHeight leave space for the edge
// connector's tab, which reaches down to row 338.
constexpr int kBoardBottom = 322;

const QColor kSolderMask(22, 56, 47);
const QColor kCopper(196, 150, 70);
const QColor kTrace(34, 82, 68);

struct JackLabel
{
    int code;
    const char* text;
};

// Output ports are named on their left; sources on their right, where the
// row of an input source also names the input port beside it.
constexpr std::array<JackLabel, 18> kLabels{{
    {17, "S/PDIF Out"},
    {18, "Output 1/2"},
    {19, "Output 3/4"},
    {20, "Output 5/6"},
    {21, "Output 7/8"},
    {33, "Ext.Mixer"},
    {34, "S/PDIF In"},
    {35, "Input 1/2"},
    {36, "Input 3/4"},
    {37, "Input 5/6"},
    {38, "Input 7/8"},
    {39, "Wave Out 1/2"},
    {40, "Wave Out 3/4"},
    {41, "Wave Out 5/6"},
    {42, "Wave Out 7/8"},
    {43, "Wave S/PDIF"},
    {69, "MIDI 1"},
    {70, "MIDI 2"},
}};

// Searches the table in order and returns an empty string, not null, for a code without an entry
// such as 49, so the result can go straight into QString::fromLatin1.
const char* LabelOf(int code)
{
    for (const JackLabel& label : kLabels)
        if (label.code == code)
            return label.text;
    return "";
}

// Sorts codes by range. A code outside the three tested ranges counts as MIDI, which is how 69 and
// 70 get there, so a new group of jacks needs its own test before the last line.
SocketKind KindOf(int code)
{
    if (code >= 17 && code <= 21)
        return SocketKind::Output;
    if (code >= 33 && code <= 43)
        return SocketKind::Source;
    if (code >= 49 && code <= 53)
        return SocketKind::Input;
    return SocketKind::Midi;
}

// A jack's rectangle in the picture's own pixels.
QRect InPicture(const geometry::Rect& r)
{
    const geometry::Point o = geometry::kCardPictureOrigin;
    // With the page origin at (10, 56), a jack at page position (110, 156) lands at (100, 100) in
    // the picture. The size stays the same.
    return QRect(r.left - o.x, r.top - o.y, r.Width(), r.Height());
}

QRect JackInPicture(int code)
{
    return InPicture(geometry::CardJackRect(geometry::JackLayout::General, code));
}

QPainterPath BoardOutline()
{
    QPainterPath board;
    // The half-pixel inset puts the one-pixel outline on pixel centres at the left, top and right,
    // so it stays sharp under antialiasing. The lower edge falls on 0.5 + 321.5 = 322.
    board.addRoundedRect(QRectF(0.5, 0.5, kWidth - 1.0, kBoardBottom - 0.5), 7, 7);
    // The edge connector's tab below the board.
    QPainterPath tab;
    // The tab starts 8 pixels inside the board, at row 314, so the union swallows its rounded
    // upper corners and leaves one outline with no seam.
    tab.addRoundedRect(QRectF(46.5, kBoardBottom - 8.0, 292, 24), 3, 3);
    return board.united(tab);
}

void DrawBoard(QImage& image)
{
    {
        QPainter p(&image);
        // A QImage built from a size has undefined pixels, so the whole picture is filled before
        // anything else; what the board leaves uncovered stays black.
        p.fillRect(image.rect(), Qt::black);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient mask(0, 0, 0, kHeight);
        mask.setColorAt(0.0, kSolderMask.lighter(112));
        mask.setColorAt(1.0, kSolderMask.darker(150));
        p.setPen(Qt::NoPen);
        p.setBrush(mask);
        p.drawPath(BoardOutline());
        // The sheen fades to full transparency at 330 pixels from its centre. It is painted
        // through the same outline as the mask, which keeps it off the black surround.
        QRadialGradient sheen(QPointF(110, 60), 330);
        sheen.setColorAt(0.0, QColor(120, 200, 170, 28));
        sheen.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setBrush(sheen);
        p.drawPath(BoardOutline());
    }
    // The first painter ended with its scope, so none is active on the image while Speckle works
    // on it. A second painter is opened afterwards for the edges.
    style::Speckle(image, QRect(0, 0, kWidth, kHeight), 2.0, 138);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A lit upper edge and a shaded lower edge give the board its thickness.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 150, 128, 150), 1.0));
    p.drawPath(BoardOutline());
    p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
    p.drawPath(BoardOutline().translated(0.0, 1.0));
}

void DrawVia(QPainter& p, QPointF at)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kCopper.darker(130));
    p.drawEllipse(at, 1.8, 1.8);
    p.setBrush(QColor(6, 10, 9));
    p.drawEllipse(at, 0.8, 0.8);
}

void DrawTrace(QPainter& p, std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    // Without this, drawPath would close and fill the bent line with whatever brush the previous
    // part left behind.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTrace, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void DrawMountingHole(QPainter& p, QPointF at)
{
    QRadialGradient ring(at, 5.0);
    ring.setColorAt(0.0, kCopper.lighter(120));
    ring.setColorAt(1.0, kCopper.darker(160));
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(at, 5.0, 5.0);
    // The hole has the same black as the picture's surround, so it looks cut through the board. A
    // copper ring 2.4 pixels wide remains around it.
    p.setBrush(Qt::black);
    p.drawEllipse(at, 2.6, 2.6);
}

void DrawEdgeConnector(QPainter& p)
{
    for (int i = 0; i < 44; ++i) {
        // Fingers are 4.2 wide at a pitch of 6.5. The last one starts at 52 + 43 * 6.5 = 331.5 and
        // ends at 335.7, inside the tab, which ends at 338.5.
        const qreal x = 52 + i * 6.5;
        // Skipping the index keeps the pitch of the others: finger 13 ends at 140.7 and finger 15
        // starts at 149.5.
        if (i == 14)
            continue; // the key gap
        QLinearGradient gold(0, kBoardBottom, 0, kBoardBottom + 14);
        gold.setColorAt(0.0, QColor(250, 216, 120));
        gold.setColorAt(1.0, QColor(160, 116, 36));
        // Pen and brush are set again for each finger, because DrawTrace and DrawVia below leave
        // their own in the painter.
        p.setPen(Qt::NoPen);
        p.setBrush(gold);
        p.drawRoundedRect(QRectF(x, kBoardBottom - 1.0, 4.2, 15), 1, 1);
        // Alternate fingers run up to a via on the board.
        if (i % 3 == 0) {
            // This picks indexes 0, 3, 6 and so on up to 42. The key index 14 is not a multiple of
            // 3, so the gap costs no via.
            DrawTrace(p,
                      {QPointF(x + 2.1, kBoardBottom - 1.0), QPointF(x + 2.1, kBoardBottom - 9.0)});
            DrawVia(p, QPointF(x + 2.1, kBoardBottom - 10.0));
        }
    }
}

void DrawChip(QPainter& p, const QRectF& body, int pinsPerSide, bool fourSides, const QString& mark,
              const QString& part)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(175, 178, 182));
    // Pins are spread over the side less 3 pixels at each corner. For a body 44 wide with 9 pins
    // the pitch is 38 / 9 = 4.22, and the first pin is centred 3 + 2.11 pixels from the left edge.
    const qreal pitch = (body.width() - 6) / pinsPerSide;
    for (int i = 0; i < pinsPerSide; ++i) {
        const qreal x = body.left() + 3 + pitch * (i + 0.5) - 0.7;
        p.drawRect(QRectF(x, body.top() - 3, 1.4, 3));
        p.drawRect(QRectF(x, body.bottom(), 1.4, 3));
    }
    if (fourSides) {
        // The upright sides carry the same number of pins as the horizontal ones, with a pitch
        // taken from the height.
        const qreal vpitch = (body.height() - 6) / pinsPerSide;
        for (int i = 0; i < pinsPerSide; ++i) {
            const qreal y = body.top() + 3 + vpitch * (i + 0.5) - 0.7;
            p.drawRect(QRectF(body.left() - 3, y, 3, 1.4));
            p.drawRect(QRectF(body.right(), y, 3, 1.4));
        }
    }
    QLinearGradient top(body.topLeft(), body.bottomRight());
    top.setColorAt(0.0, QColor(48, 50, 54));
    top.setColorAt(1.0, QColor(18, 19, 21));
    p.setBrush(top);
    p.setPen(QPen(QColor(70, 74, 80), 0.8));
    // The body goes on after the pins, so its outline covers the line where they meet it.
    p.drawRoundedRect(body, 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 84, 90));
    p.drawEllipse(QPointF(body.left() + 4, body.top() + 4), 1.3, 1.3);

    QFont font = style::LabelFont();
    p.setPen(QColor(170, 176, 184));
    p.setFont(font);
    const QRectF text = body.adjusted(2, 2, -2, -2);
    if (part.isEmpty()) {
        p.drawText(text, Qt::AlignCenter, mark);
    } else {
        font.setBold(true);
        p.setFont(font);
        // The two lines meet at the middle of the body: the mark stands at the bottom of the upper
        // half and the part name hangs from the top of the lower half. In a body 44 high, the text
        // area of 40 splits into 20 and 20.
        p.drawText(text.adjusted(0, 0, 0, -text.height() / 2), Qt::AlignHCenter | Qt::AlignBottom,
                   mark);
        font.setBold(false);
        p.setFont(font);
        p.setPen(QColor(130, 136, 144));
        p.drawText(text.adjusted(0, text.height() / 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                   part);
    }
}

void DrawCapacitor(QPainter& p, QPointF at, qreal radius)
{
    // The highlight sits up and to the left. The far rim is about 1.57 radii away from it, so a
    // gradient of 1.7 radii is nearly at its darkest there.
    QRadialGradient can(QPointF(at.x() - radius * 0.4, at.y() - radius * 0.4), radius * 1.7);
    can.setColorAt(0.0, QColor(210, 214, 220));
    can.setColorAt(0.6, QColor(110, 114, 122));
    can.setColorAt(1.0, QColor(40, 42, 46));
    p.setPen(QPen(QColor(12, 14, 16), 0.8));
    p.setBrush(can);
    p.drawEllipse(at, radius, radius);
    // The vent cross stamped into the top.
    p.setPen(QPen(QColor(60, 62, 68), 0.8));
    const qreal arm = radius * 0.55;
    p.drawLine(QPointF(at.x() - arm, at.y()), QPointF(at.x() + arm, at.y()));
    p.drawLine(QPointF(at.x(), at.y() - arm), QPointF(at.x(), at.y() + arm));
}

void DrawSmd(QPainter& p, const QRectF& r, const QColor& body)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 202, 206));
    p.drawRect(r);
    p.setBrush(body);
    // The metal ends lie along the longer axis, 22 percent at each end. A part of 8 by 4 shows
    // 1.76 pixels of metal on either side of a body 4.48 wide; a square counts as wide.
    const bool wide = r.width() >= r.height();
    p.drawRect(wide ? r.adjusted(r.width() * 0.22, 0, -r.width() * 0.22, 0)
                    : r.adjusted(0, r.height() * 0.22, 0, -r.height() * 0.22));
}

// The coordinates here depend on one another. Traces begin at x 67 because the DSP chip's
// right-hand pins end there (20 + 44 + 3), and their far ends carry the vias listed below, so a
// moved chip needs its traces and vias moved too.
void DrawComponents(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // Traces first: the parts sit on top of them.
    DrawTrace(p, {QPointF(67, 284), QPointF(106, 284), QPointF(114, 276), QPointF(166, 276)});
    DrawTrace(p, {QPointF(67, 292), QPointF(110, 292), QPointF(118, 284), QPointF(166, 284)});
    DrawTrace(p, {QPointF(204, 280), QPointF(276, 280), QPointF(284, 272), QPointF(300, 272)});
    DrawTrace(p, {QPointF(204, 288), QPointF(214, 298), QPointF(222, 298)});
    DrawTrace(p, {QPointF(340, 284), QPointF(352, 272), QPointF(352, 260)});
    DrawTrace(p, {QPointF(30, 255), QPointF(30, 213)});
    DrawTrace(p, {QPointF(40, 255), QPointF(40, 213)});
    DrawTrace(p, {QPointF(26, 194), QPointF(26, 150), QPointF(34, 142), QPointF(34, 110)});
    DrawTrace(p, {QPointF(38, 194), QPointF(38, 160), QPointF(52, 146)});
    for (const QPointF via :
         {QPointF(166, 276), QPointF(166, 284), QPointF(300, 272), QPointF(222, 298),
          QPointF(352, 260), QPointF(34, 110), QPointF(52, 146)})
        DrawVia(p, via);

    DrawChip(p, QRectF(20, 258, 44, 44), 9, true, QStringLiteral("QL-16"), QStringLiteral("DSP"));
    DrawChip(p, QRectF(20, 196, 26, 14), 4, false, QString(), QString());
    DrawChip(p, QRectF(172, 274, 32, 20), 7, false, QStringLiteral("CODEC"), QString());
    DrawChip(p, QRectF(312, 280, 28, 16), 4, false, QStringLiteral("OPTO"), QString());

    // Crystal beside the processor.
    QLinearGradient crystal(0, 296, 0, 305);
    crystal.setColorAt(0.0, QColor(225, 228, 232));
    crystal.setColorAt(1.0, QColor(110, 114, 120));
    p.setPen(QPen(QColor(40, 42, 46), 0.8));
    p.setBrush(crystal);
    // The crystal's gradient is in picture coordinates, from 296 to 305, which are the top and
    // bottom of this rectangle. Both have to move together.
    p.drawRoundedRect(QRectF(76, 296, 24, 9), 4.5, 4.5);

    DrawCapacitor(p, QPointF(240, 300), 7);
    DrawCapacitor(p, QPointF(259, 302), 5);
    DrawCapacitor(p, QPointF(372, 290), 7);
    DrawCapacitor(p, QPointF(126, 302), 5);

    const QColor tan(176, 140, 92), black(24, 24, 26);
    DrawSmd(p, QRectF(78, 262, 8, 4), tan);
    DrawSmd(p, QRectF(78, 270, 8, 4), black);
    DrawSmd(p, QRectF(90, 262, 8, 4), black);
    DrawSmd(p, QRectF(160, 296, 8, 4), tan);
    DrawSmd(p, QRectF(182, 302, 8, 4), tan);
    DrawSmd(p, QRectF(196, 302, 8, 4), black);
    DrawSmd(p, QRectF(290, 284, 4, 8), black);
    DrawSmd(p, QRectF(350, 280, 4, 8), tan);
    DrawSmd(p, QRectF(388, 276, 4, 8), black);
    DrawSmd(p, QRectF(52, 196, 4, 8), tan);

    // Power and activity lights.
    for (const auto& [at, colour] : {std::pair{QPointF(302, 310), QColor(90, 230, 120)},
                                     std::pair{QPointF(316, 310), QColor(255, 170, 60)}}) {
        QRadialGradient glow(at, 5);
        glow.setColorAt(0.0, colour.lighter(140));
        glow.setColorAt(0.4, colour);
        // Full transparency at the rim lets the light fade into the board without a visible edge.
        glow.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(at, 5, 5);
    }
    style::DrawSilkscreen(p, QRectF(327, 305, 50, 10), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("PWR  ACT"), style::LabelFont());
}

// Layers the jack area: recesses first, then the traces between labels and ports, then the
// sockets, and the text last. The recess rectangles also fix where labels and captions go.
void DrawJackColumns(QPainter& p)
{
    // The recesses hold each group of sockets with a margin around them.
    const auto around = [](std::initializer_list<int> codes, int margin) {
        // Uniting with a null rectangle gives the other one, so the first jack sets the starting
        // area.
        QRect r;
        for (int code : codes)
            r = r.united(JackInPicture(code));
        return QRectF(r.adjusted(-margin, -margin, margin, margin));
    };
    const QRectF outputs = around({17, 18, 19, 20, 21}, 5);
    const QRectF sources = around({33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43}, 4);
    const QRectF inputs = around({49, 50, 51, 52, 53}, 4);
    const QRectF midi = around({69, 70}, 5);
    style::DrawRecess(p, outputs, 5);
    style::DrawRecess(p, sources, 4);
    style::DrawRecess(p, inputs, 5);
    style::DrawRecess(p, midi, 7);

    const QFont font = style::LabelFont();
    // The column for source labels starts 3 pixels right of the source recess and ends 1 pixel
    // before the input recess. Its height is 0 because the rows take just its left edge and width.
    const QRectF labelColumn(sources.right() + 3, 0, inputs.left() - sources.right() - 4, 0);

    // Each input source is the signal arriving at the input port of its row:
    // a trace runs from the label to the port.
    for (int i = 0; i < 5; ++i) {
        // The pairing relies on the numbering: source 34 + i belongs to port 49 + i, from 34 with
        // 49 up to 38 with 53.
        const QRect source = JackInPicture(34 + i);
        const QRect port = JackInPicture(49 + i);
        const QString text = QString::fromLatin1(LabelOf(34 + i));
        // QRect::center rounds down to a whole pixel. For a jack 13 high at row 100 it gives 106,
        // and the added half makes 106.5, the true middle.
        const qreal y = source.center().y() + 0.5;
        const qreal start = labelColumn.left() + QFontMetricsF(font).horizontalAdvance(text) + 3;
        // A label that reaches within 6 pixels of the port gets no trace, which would otherwise be
        // a stub or run backwards.
        if (start < port.left() - 6)
            DrawTrace(p, {QPointF(start, y), QPointF(inputs.left() + 1, y)});
    }

    // Goes through the layout itself and not through kLabels, so ports without a label still get
    // their socket.
    for (const geometry::CardJack& jack : geometry::CardJacks(geometry::JackLayout::General))
        style::DrawSocket(p, InPicture(jack.rect), KindOf(jack.code));

    for (const JackLabel& label : kLabels) {
        const QRect jack = JackInPicture(label.code);
        const QString text = QString::fromLatin1(label.text);
        // Text boxes are 12 high, so starting 6 above the middle of the jack centres the label on
        // its row.
        const qreal top = jack.center().y() - 6.0 + 0.5;
        switch (KindOf(label.code)) {
        case SocketKind::Output:
            style::DrawSilkscreen(p, QRectF(0, top, outputs.left() - 4, 12),
                                  Qt::AlignRight | Qt::AlignVCenter, text, font);
            break;
        case SocketKind::Midi:
            style::DrawSilkscreen(p,
                                  QRectF(inputs.right(), top, midi.left() - 4 - inputs.right(), 12),
                                  Qt::AlignRight | Qt::AlignVCenter, text, font);
            break;
        case SocketKind::Source:
        case SocketKind::Input:
            style::DrawSilkscreen(p, QRectF(labelColumn.left(), top, labelColumn.width(), 12),
                                  Qt::AlignLeft | Qt::AlignVCenter, text, font);
            break;
        }
    }

    // The group captions share one row below the lowest column.
    const QFont caption = style::CaptionFont();
    // The lowest of the three recesses decides the row, so a longer column pushes the captions
    // down together. The MIDI group has no caption and is left out.
    const qreal captionTop = std::max({outputs.bottom(), sources.bottom(), inputs.bottom()}) + 3;
    const auto captionUnder = [&](const QRectF& column, const char* text) {
        style::DrawSilkscreen(p, QRectF(column.center().x() - 40, captionTop, 80, 12),
                              Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(text), caption);
    };
    captionUnder(outputs, "Outputs");
    captionUnder(sources, "Sources");
    captionUnder(inputs, "Inputs");
}

void DrawTitle(QPainter& p)
{
    QFont name = style::CaptionFont();
    name.setPixelSize(11);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    style::DrawSilkscreen(p, QRectF(24, 8, 160, 14), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("Quillon"), name);
    QFont line = style::LabelFont();
    line.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    style::DrawSilkscreen(p, QRectF(24, 22, 200, 10), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("MULTI-CHANNEL AUDIO  REV 8.1"), line);
}

} // namespace

DibPicture DrawCardPicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    DrawBoard(image);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawMountingHole(p, QPointF(9.5, 9.5));
    DrawMountingHole(p, QPointF(kWidth - 10.5, 9.5));
    DrawMountingHole(p, QPointF(9.5, kBoardBottom - 10.5));
    DrawMountingHole(p, QPointF(kWidth - 10.5, kBoardBottom - 10.5));
    DrawEdgeConnector(p);
    DrawComponents(p);
    DrawJackColumns(p);
    DrawTitle(p);
    // Ends painting before the image is read for the conversion to indexed colours.
    p.end();
    return ToIndexed8(image);
}

} // namespace skingen

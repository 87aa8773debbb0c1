/*
 * Tests the about box from its parts up to the modal call. The credits tests paint a panel into an
 * image and compare its recorded lines with the pixels drawn. The dialog tests check where the
 * items sit, how links react to the mouse and how OK closes the box. The last two run the box
 * through AboutBox::Run, once with a timer acting as the user and once with an installed answer.
 * Pixel checks allow for antialiasing, so they measure distance to a colour and do not ask for an
 * exact match.
 */
#include "app/about/AboutBox.h"
#include "app/about/CreditsPanel.h"
#include "app/about/HyperLink.h"
#include "controls/BitmapHelpers.h"
#include "controls/DialogUnits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using app::AboutBox;
using app::CAboutDialog;
using app::CHyperLink;
using app::CreditsPanel;
using Kind = CreditsPanel::LineKind;

// Lets the kind travel through the test tables as a QVariant. It must stand at global scope and
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(CreditsPanel::LineKind)

namespace {

// The alpha byte is set because pixels read from an RGB32 image come back fully opaque; without it
// no pixel would compare equal.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Renders the widget even when it is not on screen. This counts as a paint, so for a credits panel
// the first call also triggers the layout.
QImage Grab(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels that differ from the white background.
struct Ink
{
    // Number of pixels, which is also the length of colours.
    int count = 0;
    QRect bounds;
    // One entry per pixel, repeats included.
    QList<QRgb> colours;
};

// The area is clipped to the image first, so pixel() is never asked for a point outside it. An
// area wholly outside gives a count of 0 and null bounds.
Ink InkOf(const QImage& image, const QRect& area)
{
    Ink ink;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == kWhite)
                continue;
            ++ink.count;
            // Uniting with a null rectangle gives the other one, so the first pixel starts the
            // bounds.
            ink.bounds |= QRect(x, y, 1, 1);
            ink.colours.append(pixel);
        }
    }
    return ink;
}

// Antialiased text on white is the style colour blended with white: the
// colour's own channels stay put, the others move together.
bool IsBlendWithWhite(QRgb pixel, const QColor& colour)
{
    // For red (255, 0, 0) the pixel (255, 128, 130) passes, as green and blue differ by 2; (255,
    // 128, 160) fails, as they differ by 32. For black all three channels have to stay within 12
    // of the first.
    const int channels[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    const int wanted[3] = {colour.red(), colour.green(), colour.blue()};
    // Stays -1 until the first channel that is not full in the style colour has been met; that one
    // becomes the reference.
    int moving = -1;
    for (int c = 0; c < 3; ++c) {
        if (wanted[c] == 255) {
            if (channels[c] < 245)
                return false;
        } else if (moving < 0) {
            moving = channels[c];
        } else if (std::abs(channels[c] - moving) > 12) {
            return false;
        }
    }
    return true;
}

// How close the strongest ink comes to the style colour (0: exactly it).
int Closest(const Ink& ink, const QColor& colour)
{
    // The largest possible distance, 765, so an image without ink fails the callers' limit of 200.
    int best = 255 * 3;
    for (QRgb pixel : ink.colours) {
        const int distance = std::abs(qRed(pixel) - colour.red()) +
                             std::abs(qGreen(pixel) - colour.green()) +
                             std::abs(qBlue(pixel) - colour.blue());
        best = std::min(best, distance);
    }
    return best;
}

// Each line starts where the one before it ended.
bool LinesFollowEachOther(const QList<CreditsPanel::Line>& lines)
{
    // The first line has to start at 0. An empty list passes, so callers check the number of lines
    // themselves.
    int y = 0;
    for (const CreditsPanel::Line& line : lines) {
        if (line.top != y)
            return false;
        y += line.height;
    }
    return true;
}

// Measured in the plain font, the reference for the height of an empty line.
int HeightOfW()
{
    const QFont plain = CreditsPanel::StyleOf(Kind::Plain).font;
    return QFontMetrics(plain).size(Qt::TextSingleLine, QStringLiteral("W")).height();
}

// A panel of its own size with a script, laid out by its first paint.
struct PanelFixture
{
    CreditsPanel panel;
    QImage image;

    PanelFixture(const QString& script, QSize size)
    {
        // Size, background and script must all be set before the grab: the first paint fixes the
        // layout, and a later change of size would not renew it.
        panel.resize(size);
        panel.SetBackgroundColour(Qt::white);
        panel.SetCredits(script, u'|');
        image = Grab(panel);
    }
};

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and _data at its end. Each
// run builds its own panel or dialog, so the tests share no widgets.
class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and each row, also after a failed one, so an installed answer cannot
    // reach the next test.
    void cleanup() { AboutBox::SetAnswerForTests({}); }

    // The line's last character picks its kind. The drawn column is the text with that marker
    // removed.
    void lineStyles_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("tab") << "Title\t" << Kind::Title << "Title"
                             << "Arial" << 25 << int(QFont::Bold) << QColor(255, 0, 0);
        QTest::newRow("carriage return") << "Heading\r" << Kind::Heading << "Heading"
                                         << "Arial" << 15 << int(QFont::Bold) << QColor(0, 0, 255);
        QTest::newRow("line feed") << "Fixed\n"
                                   << Kind::Fixed << "Fixed"
                                   << "Fixedsys" << 15 << int(QFont::Normal) << QColor(0, 0, 0);
        // Without a marker nothing is removed.
        QTest::newRow("any other") << "Plain" << Kind::Plain << "Plain"
                                   << "Arial" << 15 << int(QFont::Thin) << QColor(0, 0, 0);
        // The caret marks a picture only at the end; here it is in the middle and stays part of
        // the text.
        QTest::newRow("only the last character counts")
            << "Logo^name" << Kind::Plain << "Logo^name"
            << "Arial" << 15 << int(QFont::Thin) << QColor(0, 0, 0);
    }
    void lineStyles()
    {
        QFETCH(QString, line);
        QFETCH(Kind, kind);
        QFETCH(QString, drawn);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        QFETCH(QColor, colour);

        QCOMPARE(CreditsPanel::KindOf(line), kind);
        const CreditsPanel::TextStyle style = CreditsPanel::StyleOf(kind);
        // families() gives the names asked for, not the font the system found for them, so this
        // holds on machines without these fonts.
        QCOMPARE(style.font.families().value(0), family);
        QCOMPARE(style.font.pixelSize(), pixelSize);
        QCOMPARE(int(style.font.weight()), weight);
        QCOMPARE(style.colour, colour);
        if (kind == Kind::Fixed) {
            // Whatever font stands in for Fixedsys, its letters are all as wide.
            const QFontMetrics metrics(style.font);
            QCOMPARE(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'));
        }

        // The closing separator adds an empty second line, hence the two lines expected below.
        PanelFixture fixture(line + "|", QSize(300, 60));
        const QList<CreditsPanel::Line>& lines = fixture.panel.Lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].kind, kind);
        QCOMPARE(lines[0].text, drawn);
        QCOMPARE(lines[0].height, QFontMetrics(style.font).height());
        QVERIFY(LinesFollowEachOther(lines));

        // Drawn only in its band, in its colour, centred.
        const QRect band(0, 0, 300, lines[0].height);
        const Ink ink = InkOf(fixture.image, band);
        QVERIFY(ink.count > 0);
        // The whole image holds as much ink as the band alone, so nothing was drawn outside it.
        QCOMPARE(InkOf(fixture.image, fixture.image.rect()).count, ink.count);
        for (QRgb pixel : ink.colours)
            QVERIFY2(IsBlendWithWhite(pixel, colour), qPrintable(QString::number(pixel, 16)));
        // Thin strokes may never reach the full colour, so the strongest pixel only has to come
        // within 200 of a possible 765.
        QVERIFY2(Closest(ink, colour) < 200, qPrintable(QString::number(Closest(ink, colour))));
        const int leftMargin = ink.bounds.left();
        // 299 is the last column of the 300-pixel panel. Ink from column 120 to 178 leaves 120 on
        // the left and 121 on the right, well within the 3 pixels allowed for letter shapes and
        // rounding.
        const int rightMargin = 299 - ink.bounds.right();
        QVERIFY2(std::abs(leftMargin - rightMargin) <= 3,
                 qPrintable(QStringLiteral("%1 %2").arg(leftMargin).arg(rightMargin)));
    }

    void emptyLinesAdvanceByTheHeightOfW_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<int>>("emptyLines");
        QTest::newRow("one") << "|Text" << QList<int>{0};
        QTest::newRow("two") << "||Text" << QList<int>{0, 1};
        // Shows that an empty line takes the plain height even directly below the taller title
        // font.
        QTest::newRow("after a title") << "Title\t||Text" << QList<int>{1};
    }
    void emptyLinesAdvanceByTheHeightOfW()
    {
        QFETCH(QString, script);
        QFETCH(QList<int>, emptyLines);
        PanelFixture fixture(script, QSize(200, 150));
        const QList<CreditsPanel::Line>& lines = fixture.panel.Lines();
        // Separators stand between lines, so "||Text" with two of them makes three lines.
        QCOMPARE(lines.size(), script.count(u'|') + 1);
        QVERIFY(LinesFollowEachOther(lines));
        for (int n : emptyLines) {
            QCOMPARE(lines[n].kind, Kind::Empty);
            QCOMPARE(lines[n].height, HeightOfW());
            // An empty line must leave its whole band white.
            QCOMPARE(InkOf(fixture.image, QRect(0, lines[n].top, 200, lines[n].height)).count, 0);
        }
        QCOMPARE(lines.back().text, QStringLiteral("Text"));
    }

    void layoutStopsWhenThePanelIsFull_data()
    {
        QTest::addColumn<int>("panelHeight");
        // Even a panel one pixel high has to lay out its first line.
        QTest::newRow("1 pixel") << 1;
        QTest::newRow("part of a line") << 30;
        QTest::newRow("several lines") << 100;
    }
    void layoutStopsWhenThePanelIsFull()
    {
        QFETCH(int, panelHeight);
        QStringList script;
        // Forty lines are far more than the tallest panel here can show, so the layout has to stop
        // early.
        for (int n = 0; n < 40; ++n)
            script << QStringLiteral("Line %1").arg(n);
        PanelFixture fixture(script.join(u'|'), QSize(200, panelHeight));
        const QList<CreditsPanel::Line>& lines = fixture.panel.Lines();
        QVERIFY(!lines.isEmpty());
        QVERIFY(lines.size() < script.size());
        QVERIFY(LinesFollowEachOther(lines));
        for (int n = 0; n < lines.size(); ++n)
            QCOMPARE(lines[n].text, script[n]);
        QVERIFY(lines.back().top < panelHeight);
        QVERIFY(lines.back().top + lines.back().height >= panelHeight);
    }

    // The first paint lays the script out; later paints only copy it, even
    // when the panel has grown.
    void laysOutOnce()
    {
        QStringList script;
        for (int n = 0; n < 40; ++n)
            script << QStringLiteral("Line %1").arg(n);
        PanelFixture fixture(script.join(u'|'), QSize(200, 30));
        // The number of lines that filled 30 pixels, to be compared after the panel has grown.
        const int laidOut = fixture.panel.Lines().size();
        fixture.panel.resize(200, 300);
        // Forces a second paint at the new height, where a fresh layout would find room for more
        // lines.
        Grab(fixture.panel);
        QCOMPARE(fixture.panel.Lines().size(), laidOut);
    }

    void bitmapLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("panelWidth");
        QTest::newRow("a picture, odd room") << "#60004" << 21;
        QTest::newRow("a picture, even room") << "#60004" << 30;
        QTest::newRow("a missing picture") << "NO_SUCH_PICTURE" << 21;
    }
    void bitmapLines()
    {
        QFETCH(QString, name);
        QFETCH(int, panelWidth);
        // Loaded separately to serve as the expected picture; for the missing name it is null.
        const QImage bitmap = controls::LoadBitmapResource(name);
        // The caret at the end makes the line a picture, and the text before it is the resource
        // name.
        PanelFixture fixture(name + "^|Text", QSize(panelWidth, 60));
        const QList<CreditsPanel::Line>& lines = fixture.panel.Lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].kind, Kind::Bitmap);
        QCOMPARE(lines[0].text, name);
        // A null image has height 0, so a missing picture still makes a line but takes up no room.
        QCOMPARE(lines[0].height, bitmap.height());
        QVERIFY(LinesFollowEachOther(lines));
        if (bitmap.isNull())
            return;
        // Pins the size of the test picture, on which the centring cases depend.
        QCOMPARE(bitmap.size(), QSize(3, 2));
        // Whole-number division puts the odd pixel on the right: a panel 21 wide leaves 9 and 9,
        // one 30 wide leaves 13 and 14.
        const int left = (panelWidth - bitmap.width()) / 2;
        for (int y = 0; y < bitmap.height(); ++y) {
            // Covers the full width, so the columns beside the picture are checked for white too.
            for (int x = 0; x < panelWidth; ++x) {
                const bool inBitmap = x >= left && x < left + bitmap.width();
                const QRgb expected = inBitmap ? bitmap.pixel(x - left, y) : kWhite;
                QCOMPARE(fixture.image.pixel(x, y), expected);
            }
        }
    }

    void ampersandsAreDrawnAsTheyAre()
    {
        PanelFixture fixture(QStringLiteral("&&&&"), QSize(300, 40));
        QCOMPARE(fixture.panel.Lines().value(0).text, QStringLiteral("&&&&"));
        const QFontMetrics metrics(CreditsPanel::StyleOf(Kind::Plain).font);
        const Ink ink = InkOf(fixture.image, fixture.image.rect());
        // If ampersands were read as shortcut marks, each pair would shrink to one and only two
        // would be drawn. Ink wider than three of them rules that out.
        QVERIFY2(ink.bounds.width() > metrics.horizontalAdvance(QStringLiteral("&&&")),
                 qPrintable(QString::number(ink.bounds.width())));
    }

    void theAboutBoxShowsItsCredits()
    {
        CAboutDialog dialog;
        CreditsPanel* credits = dialog.Credits();
        QVERIFY(credits);
        // Paints the panel and with that fills Lines(), so it has to come before they are read.
        const QImage image = Grab(*credits);
        // The ink checks below count whatever is not white, so the background is confirmed first.
        QCOMPARE(image.pixel(0, image.height() - 1), kWhite);

        const QList<CreditsPanel::Line>& lines = credits->Lines();
        // Layout stops when the panel is full; a full count shows that no line of the credits was
        // dropped.
        QCOMPARE(lines.size(), CAboutDialog::kCredits.count(u'|') + 1);
        QVERIFY(LinesFollowEachOther(lines));
        // The last line has to end inside the panel as well, so it is not cut off at the bottom.
        QVERIFY(lines.back().top + lines.back().height <= credits->height());
        QCOMPARE(lines[0].kind, Kind::Bitmap);
        QCOMPARE(lines[0].text, QStringLiteral("KORVANE_LOGO"));
        QCOMPARE(lines[0].height, controls::LoadBitmapResource(u"KORVANE_LOGO").height());
        QCOMPARE(lines[1].kind, Kind::Empty);
        QCOMPARE(lines[2].kind, Kind::Plain);
        QCOMPARE(lines[2].text, QStringLiteral("Wirefield V8.1 Fennix by Korvane"));
        // Three lines of the rights notice.
        QCOMPARE(lines.size(), 6);

        for (const CreditsPanel::Line& line : lines) {
            if (line.kind == Kind::Bitmap || line.kind == Kind::Empty)
                continue;
            const QFontMetrics metrics(CreditsPanel::StyleOf(line.kind).font);
            // The panel must be wide enough for the text, or its ends would be cut off.
            QVERIFY2(metrics.horizontalAdvance(line.text) <= credits->width(),
                     qPrintable(line.text));
            const Ink ink = InkOf(image, QRect(0, line.top, credits->width(), line.height));
            QVERIFY2(ink.count > 0, qPrintable(line.text));
            if (line.kind == Kind::Heading)
                QVERIFY(Closest(ink, Qt::blue) < 200);
        }
    }

    void itemsSitAtTheirDialogUnits_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QRect>("units");
        QTest::newRow("OK") << 1 << QRect(132, 110, 50, 14);
        QTest::newRow("credits") << 1011 << QRect(7, 7, 175, 96);
        QTest::newRow("link 1014") << 1014 << QRect(7, 105, 77, 9);
        QTest::newRow("link 1013") << 1013 << QRect(7, 115, 77, 9);
    }
    // Positions are compared in pixels worked out from the dialog's own font, so the test does not
    // depend on the font the system supplies.
    void itemsSitAtTheirDialogUnits()
    {
        QFETCH(int, id);
        QFETCH(QRect, units);
        CAboutDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About Wirefield"));
        QCOMPARE(dialog.font().family(), QStringLiteral("System"));
        QCOMPARE(dialog.font().pointSize(), 10);

        // Four horizontal units are one average character, eight vertical
        // ones a character's height.
        const QFontMetrics metrics(dialog.font());
        // Checks the conversion by itself before the items rely on it: x 4 is one character width,
        // y 8 one character height, and the size is twice each.
        QCOMPARE(controls::DialogUnitsToPixels(dialog.font(), QRect(4, 8, 8, 16)),
                 QRect(metrics.averageCharWidth(), metrics.height(), 2 * metrics.averageCharWidth(),
                       2 * metrics.height()));

        QWidget* item = dialog.DialogItem(id);
        QVERIFY(item);
        const QRect pixels = controls::DialogUnitsToPixels(dialog.font(), units);
        QCOMPARE(item->pos(), pixels.topLeft());
        // Links keep the position from the table but are sized to their text, so the table's width
        // and height do not apply to them.
        if (auto* link = qobject_cast<CHyperLink*>(item))
            QCOMPARE(item->size(),
                     QFontMetrics(link->LinkFont()).size(Qt::TextSingleLine, link->Text()));
        else
            QCOMPARE(item->size(), pixels.size());
    }

    // The links grow to their text; they must still leave the OK button free.
    void noItemCoversAnother()
    {
        CAboutDialog dialog;
        const QList<int> ids{1, 1011, 1013, 1014};
        for (int a : ids) {
            QVERIFY(dialog.rect().contains(dialog.DialogItem(a)->geometry()));
            for (int b : ids) {
                // Takes each pair once and never compares an item with itself.
                if (a < b)
                    QVERIFY2(!dialog.DialogItem(a)->geometry().intersects(
                                 dialog.DialogItem(b)->geometry()),
                             qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
            }
        }
    }

    void linksOpenTheirTargetAndShowVisited_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("1014") << 1014 << "https://www.korvane.example/" << true;
        QTest::newRow("1013") << 1013 << "https://help.korvane.example/" << true;
        // Uses a link that opens in the row above, so only the opener's answer differs.
        QTest::newRow("a target that does not open")
            << 1013 << "https://help.korvane.example/" << false;
    }
    void linksOpenTheirTargetAndShowVisited()
    {
        QFETCH(int, id);
        QFETCH(QString, address);
        QFETCH(bool, opens);
        CAboutDialog dialog;
        dialog.show();
        // The focus checks below need a window that is both exposed and active; a widget in an
        // inactive window does not report the focus.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        CHyperLink* link = dialog.Link(id);
        QVERIFY(link);
        QCOMPARE(link->Text(), address);
        QCOMPARE(link->Style(), 21);
        QVERIFY(link->LinkFont().underline());
        QList<QUrl> opened;
        // Replaces the real opening, so no browser starts, and records the address. The value
        // returned tells the link whether the target opened.
        link->SetOpener([&](const QUrl& url) {
            opened << url;
            return opens;
        });

        // The state before the click, so that the changes checked afterwards can only come from
        // it.
        QVERIFY(!link->Visited());
        QVERIFY(Closest(InkOf(Grab(*link), link->rect()), CHyperLink::kLinkColour) < 200);
        QVERIFY(!link->hasFocus());

        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QCOMPARE(opened, QList<QUrl>{QUrl(address)});
        // The click takes the focus whether or not the target opens.
        QVERIFY(link->hasFocus());
        // A target that did not open leaves the link unvisited.
        QCOMPARE(link->Visited(), opens);
        const QColor shown = opens ? CHyperLink::kVisitedColour : CHyperLink::kLinkColour;
        const QColor other = opens ? CHyperLink::kLinkColour : CHyperLink::kVisitedColour;
        const Ink ink = InkOf(Grab(*link), link->rect());
        // Antialiased ink may match neither colour exactly, so the two distances are compared with
        // each other.
        QVERIFY(Closest(ink, shown) < Closest(ink, other));

        // A press that leaves the link before its release opens nothing.
        QTest::mousePress(link, Qt::LeftButton, {}, link->rect().center());
        // The release lies 5 pixels beyond the right edge. The list still holds the address from
        // the first click, so its size must stay 1.
        QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(link->width() + 5, 1));
        QCOMPARE(opened.size(), 1);
    }

    void okClosesTheBox_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("a click on OK") << false;
        QTest::newRow("Return, after a link took the focus") << true;
    }
    void okClosesTheBox()
    {
        QFETCH(bool, byKey);
        CAboutDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.OkButton()->text(), QStringLiteral("OK"));
        if (byKey) {
            // Only the keyboard case needs an active window, because it checks the focus.
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            CHyperLink* link = dialog.Link(CAboutDialog::kHomeLinkId);
            // Keeps the click from opening anything; here it only serves to move the focus to the
            // link.
            link->SetOpener([](const QUrl&) { return true; });
            QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
            QVERIFY(link->hasFocus());
            // The key goes to the link and not to the button, so the box closes only if Return
            // still works for the dialog from there.
            QTest::keyClick(link, Qt::Key_Return);
        } else {
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        }
        QVERIFY(!dialog.isVisible());
        // A closed box alone would not do, since cancelling hides it too; the result has to be
        // that of OK.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void runKeepsModalBusyWhileOpen()
    {
        QWidget parent;
        QList<bool> busyCalls;
        bool busyWhileOpen = false;
        bool wasModal = false;
        // Run does not return until the box closes, so the click has to come from a timer that
        // fires inside it.
        QTimer user;
        user.setInterval(10);
        connect(&user, &QTimer::timeout, this, [&] {
            // Early ticks may find no modal window or one not yet visible; they return and the
            // next one tries again.
            auto* dialog = qobject_cast<CAboutDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the click, so no later tick acts on a box that is closing.
            user.stop();
            // Kept in variables and verified after Run, because a failing QVERIFY in here would
            // only leave the lambda.
            busyWhileOpen = busyCalls == QList<bool>{true};
            wasModal = dialog->isModal() && dialog->parentWidget() == &parent;
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        });
        user.start();

        const int result = AboutBox::Run(&parent, [&](bool busy) { busyCalls << busy; });
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(busyWhileOpen);
        QVERIFY(wasModal);
        // Exactly one true on opening and one false after closing, in that order.
        QCOMPARE(busyCalls, (QList<bool>{true, false}));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void aTestCanAnswerTheBox()
    {
        QList<bool> busyCalls;
        QString seenTitle;
        bool busyWhileOpen = false;
        AboutBox::SetAnswerForTests([&](CAboutDialog& dialog) {
            // The title is taken only if the box is visible, so the comparison below also proves
            // that it was shown.
            seenTitle = dialog.isVisible() ? dialog.windowTitle() : QString();
            busyWhileOpen = busyCalls == QList<bool>{true};
            // Rejected differs from what OK gives, which shows that Run hands back the answer's
            // own value.
            return int(QDialog::Rejected);
        });
        const int result = AboutBox::Run(nullptr, [&](bool busy) { busyCalls << busy; });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(seenTitle, QStringLiteral("About Wirefield"));
        QVERIFY(busyWhileOpen);
        QCOMPARE(busyCalls, (QList<bool>{true, false}));
    }
};

// Supplies main() with an application object and runs the class. Since the class is defined in a
// source file, its moc output has to be included after it.
QTEST_MAIN(TestAboutBox)
#include "TestAboutBox.moc"

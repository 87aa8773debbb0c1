/*
 * Compares what the Hardware Settings page paints with the bitmaps it is made from, pixel by
 * pixel. One test asks the page for its picture without showing it; another shows the panel,
 * selects a sub-page and grabs the area. The images compared are first brought to RGB32, as images
 * of different formats do not compare equal. A last test measures captions against the rectangles
 * of their controls, so a font or style that needs more room fails here.
 */
#include "PageFixture.h"
#include "controls/BitmapHelpers.h"
#include "tests/support/RecordingCard.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <memory>

using hwtest::Panel;

namespace {

// The page is 623 wide and the banner 622, so column 622 and the rows from 48 down belong to the
// page's plain face.
constexpr QRect kBanner(0, 0, 622, 48);

// The banner as the page copies it: from the bitmap's column 1.
QImage BannerAsDrawn(int bitmap)
{
    // Starting at column 1 and taking 622 columns needs a bitmap at least 623 wide, since copy()
    // fills whatever lies outside the image with blank pixels.
    return controls::LoadBitmapResource(bitmap)
        .copy(1, 0, 622, 48)
        .convertToFormat(QImage::Format_RGB32);
}

QImage Badge(int bitmap)
{
    return controls::LoadBitmapResource(bitmap).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestHardwarePagePicture : public QObject
{
    Q_OBJECT

private:
    // Declared before panel_ so that it is destroyed after it: the panel is built on this card's
    // Api().
    std::unique_ptr<testsupport::RecordingCard> card_;
    std::unique_ptr<Panel> panel_;

    // Builds and shows a panel, replacing the one before. Build() leaves the controls hidden, so
    // Show(true) is needed as well as showing the area. The reference returned is good until the
    // next Open() or cleanup().
    Panel& Open(int cardKind, bool outputMixerEdition = false)
    {
        panel_ = std::make_unique<Panel>(cardKind, card_->Api(), outputMixerEdition);
        panel_->page.Build();
        panel_->area.show();
        panel_->page.Show(true);
        panel_->page.Refresh();
        return *panel_;
    }

private slots:
    void init()
    {
        // A mode or sub-page stored by an earlier test would otherwise be there when the next page
        // is built.
        hwtest::ClearProfile();
        card_ = std::make_unique<testsupport::RecordingCard>();
    }
    void cleanup()
    {
        panel_.reset();
        card_.reset();
    }

    // Kind 4 gets banner 370 without the edition flag and kind 2 gets it through the flag. Kind 6
    // keeps its own 463 even with the flag set, so the kind is decided before the edition.
    void backgroundByEdition_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::addColumn<bool>("outputMixerEdition");
        QTest::addColumn<int>("banner");
        QTest::newRow("kind 0") << 0 << false << 368;
        QTest::newRow("kind 4, the DVD edition") << 4 << false << 370;
        QTest::newRow("kind 2, output-mixer edition") << 2 << true << 370;
        QTest::newRow("kind 6") << 6 << true << 463;
    }
    void backgroundByEdition()
    {
        QFETCH(int, cardKind);
        QFETCH(bool, outputMixerEdition);
        QFETCH(int, banner);
        Panel panel(cardKind, card_->Api(), outputMixerEdition);
        panel.page.Build();
        const QImage painted = panel.page.Picture(QSize(623, 396), 1.0);

        const QImage expected = BannerAsDrawn(banner);
        // Checked first, so that a bitmap that does not load is reported as such and not as a
        // difference in the picture.
        QVERIFY(!expected.isNull());
        QCOMPARE(painted.copy(kBanner), expected);
        const QRgb face = panel.area.palette().color(QPalette::Button).rgb();
        // The three points are just right of the banner, just below it, and the last pixel of the
        // 623 x 396 page.
        QCOMPARE(painted.pixel(622, 0), face);
        QCOMPARE(painted.pixel(0, 48), face);
        QCOMPARE(painted.pixel(622, 395), face);
    }

    void pageOnItsBackground_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::addColumn<int>("subPage");
        QTest::addColumn<int>("banner");
        QTest::newRow("kind 0") << 0 << hwsettings::SUBPAGE_CLOCK << 368;
        QTest::newRow("kind 6, clock settings") << 6 << hwsettings::SUBPAGE_CLOCK << 463;
        QTest::newRow("kind 6, etc.") << 6 << hwsettings::SUBPAGE_ETC << 463;
    }
    // With QUILLON_SNAPSHOT_DIR set, each picture is also written there as PNG.
    void pageOnItsBackground()
    {
        QFETCH(int, cardKind);
        QFETCH(int, subPage);
        QFETCH(int, banner);
        Open(cardKind, cardKind == 6);
        // The sub-page's number doubles as the command that selects it, so kind 0, which has no
        // sub-page buttons, goes through the same path.
        panel_->area.OnCommand(platform::Command::Make(static_cast<uint16_t>(subPage)));
        panel_->page.Refresh();
        QVERIFY(QTest::qWaitForWindowExposed(&panel_->area));
        const QImage shot = panel_->area.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString folder = qEnvironmentVariable("QUILLON_SNAPSHOT_DIR");
        if (!folder.isEmpty())
            shot.save(QDir(folder).filePath(
                QStringLiteral("hardware-page-kind%1-%2.png").arg(cardKind).arg(subPage)));

        QCOMPARE(shot.size(), QSize(623, 396));
        // No control reaches into the banner.
        QCOMPARE(shot.copy(kBanner), BannerAsDrawn(banner));
        // The labels are drawn: text pixels differ from the page's face.
        const QRgb face = panel_->area.palette().color(QPalette::Button).rgb();
        // Counts the pixels in a label's rectangle that differ from the face colour. A label that
        // draws nothing counts 0, and more than 20 is taken as text. The loops include bottom()
        // and right() because QRect counts them as part of the rectangle.
        for (const char* name : {"driverVersionLabel", "latencyReadout", "convertResolution"}) {
            const QRect rect = panel_->Find(name)->geometry();
            int inked = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    inked += shot.pixel(x, y) != face ? 1 : 0;
            QVERIFY2(inked > 20, name);
        }
        // The badges show their pictures.
        const QImage sampler = Badge(263);
        const QImage asio = Badge(265);
        // The badge controls are 90 wide but their pictures 86, so the picture's own size is
        // compared, from the control's top left corner.
        QCOMPARE(sampler.size(), QSize(86, 65));
        QCOMPARE(asio.size(), QSize(86, 32));
        QCOMPARE(shot.copy(QRect(QPoint(525, 274), sampler.size())), sampler);
        QCOMPARE(shot.copy(QRect(QPoint(525, 344), asio.size())), asio);
    }

    void captionsFitTheirRectangles_data()
    {
        QTest::addColumn<int>("cardKind");
        QTest::newRow("kind 0") << 0;
        QTest::newRow("kind 6") << 6;
    }
    void captionsFitTheirRectangles()
    {
        QFETCH(int, cardKind);
        Open(cardKind);
        for (const hwsettings::ControlRow& row : hwsettings::PageControls()) {
            // The page's table lists the sub-page buttons for every kind, but they are created on
            // kind 6 alone.
            if (row.group == hwsettings::ControlGroup::SubPageButtons && cardKind != 6)
                continue;
            const QWidget* control = panel_->Find(row.name);
            QVERIFY2(control != nullptr, row.name);
            // heightForWidth() allows for text that wraps. For a label that holds a picture it
            // answers -1, which passes.
            if (const auto* label = qobject_cast<const QLabel*>(control)) {
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(), row.name);
            } else if (qobject_cast<const QAbstractButton*>(control) != nullptr) {
                // The width comes from the size hint, but the height from the font alone, because
                // the hint's height adds style margins that a radio button 15 high need not have
                // room for.
                QVERIFY2(control->sizeHint().width() <= control->width(), row.name);
                QVERIFY2(control->fontMetrics().height() <= control->height(), row.name);
            }
        }
    }
};

QTEST_MAIN(TestHardwarePagePicture)
#include "TestHardwarePagePicture.moc"

// The notification icon's tray menu: its items by edition, the banner down
// its side, the Start As and source marks, and the icon before start-up ends.

#include "app/MenuBuilder.h"
#include "app/NotifyIcon.h"
#include "app/PanelWindow.h"
#include "tests/app/PanelShellFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using app::MenuBuilder;
using app::PanelWindow;
using shelltest::CloseNextPopup;

class TestTrayMenu : public shelltest::PanelFixture
{
    Q_OBJECT

private slots:
    void init() { Reset(); }

    void theTrayMenuByEdition_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("banner");
        QTest::addColumn<QString>("first");
        QTest::newRow("full edition") << 0 << true << "Open Wirefield";
        QTest::newRow("kind 2") << 2 << false << "Open Output Mixer";
        QTest::newRow("DVD edition") << 4 << true << "Open Wirefield";
    }
    void theTrayMenuByEdition()
    {
        QFETCH(int, kind);
        QFETCH(bool, banner);
        QFETCH(QString, first);
        auto window = Start(kind);
        window->OnNotifyIcon(0x204);
        QMenu* menu = window->TrayMenu();
        QVERIFY(menu);
        QCOMPARE(qobject_cast<app::BannerMenu*>(menu) != nullptr, banner);
        QCOMPARE(menu->actions().first()->text(), first);
        QCOMPARE(menu->defaultAction(), menu->actions().first());
        menu->close();
    }

    // The banner down the tray menu's left side: the gradient fills the
    // strip, and "Quillon" reads bottom to top in it, whole letters as long
    // as a word, from near its bottom. The menu is drawn at each ratio.
    void theTrayBannerShowsItsWord_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("2") << 2.0;
        QTest::newRow("3") << 3.0;
    }
    void theTrayBannerShowsItsWord()
    {
        QFETCH(qreal, ratio);
        auto window = Start(0);
        window->OnNotifyIcon(0x204);
        QMenu* menu = window->TrayMenu();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QImage shot(menu->size() * ratio, QImage::Format_RGB32);
        shot.setDevicePixelRatio(ratio);
        shot.fill(Qt::magenta);
        menu->render(&shot);
        menu->close();
        const auto px = [ratio](int logical) { return qRound(logical * ratio); };
        const int strip = px(app::BannerMenu::kBannerWidth);
        // The gradient holds little green and blue; the white and teal letters much.
        const auto isLetter = [](QRgb pixel) { return qGreen(pixel) > 64 && qBlue(pixel) > 64; };
        QRect letters;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < strip; ++x)
                if (isLetter(shot.pixel(x, y)))
                    letters |= QRect(x, y, 1, 1);
        const QByteArray where = QStringLiteral("letters at columns %1 to %2, rows %3 to %4 of %5")
                                     .arg(letters.left())
                                     .arg(letters.right())
                                     .arg(letters.top())
                                     .arg(letters.bottom())
                                     .arg(shot.height())
                                     .toLatin1();
        // Clear of the strip's left edge, and letters a few pixels across.
        QVERIFY2(letters.left() >= px(1) && letters.width() >= px(4), where);
        // Along the strip a word's length, from near the menu's bottom.
        QVERIFY2(letters.height() >= px(16) && letters.height() <= shot.height() / 2, where);
        QVERIFY2(letters.bottom() >= shot.height() - px(12), where);
        // Above the word every pixel of the strip is the gradient's.
        for (int y = 0; y < letters.top() - px(2); ++y)
            for (int x = 0; x < strip; ++x) {
                const QRgb pixel = shot.pixel(x, y);
                QVERIFY2(qGreen(pixel) < 32 && qBlue(pixel) < 32,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        // Nothing teal beside the strip: the letters end within it.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = strip; x < strip + px(3); ++x) {
                const QRgb pixel = shot.pixel(x, y);
                QVERIFY(!(isLetter(pixel) && qRed(pixel) < 100));
            }
    }

    // The tray menu's Start As items carry no mark, whichever was chosen; the
    // menu bar and the Wirefield menu mark the chosen one.
    void onlyTheWindowsMenusMarkTheStartAsChoice_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("Show WF") << 32790;
        QTest::newRow("Hide WF") << 32791;
        QTest::newRow("Last state") << 32792;
    }
    void onlyTheWindowsMenusMarkTheStartAsChoice()
    {
        QFETCH(int, choice);
        auto window = Start(0, {"/n"});
        window->OnCommand(platform::Command::Make(static_cast<uint16_t>(choice)));
        window->OnNotifyIcon(0x204);
        QMenu* tray = window->TrayMenu();
        QVERIFY(tray);
        for (int id = 32790; id <= 32792; ++id) {
            const QList<QAction*> inTray = MenuBuilder::Find(tray->actions(), id);
            QCOMPARE(inTray.size(), 1);
            QVERIFY2(!inTray.first()->isCheckable() && !inTray.first()->isChecked(),
                     qPrintable(QString::number(id)));
        }
        tray->close();
        QString seen;
        CloseNextPopup(&seen);
        QTest::mousePress(window->Page(), Qt::RightButton, {}, QPoint(200, 200));
        QTRY_VERIFY(!seen.isEmpty());
        const QList<QAction*> bar = window->menuBar()->actions();
        const QList<QAction*> wirefield = window->Menus().ContextMenu(0)->actions();
        for (int id = 32790; id <= 32792; ++id) {
            QCOMPARE(MenuBuilder::Find(bar, id).first()->isChecked(), id == choice);
            QCOMPARE(MenuBuilder::Find(wirefield, id).first()->isChecked(), id == choice);
        }
    }

    void kindTwoMarksTheStoredSources()
    {
        testsupport::SetProfileValue("SPDIF Mode", 1);
        testsupport::SetProfileValue("Output Mode", 3);
        auto window = Start(2);
        window->OnNotifyIcon(0x204);
        const QList<QAction*> items = window->TrayMenu()->actions();
        QVERIFY(MenuBuilder::Find(items, 32816).first()->isChecked());
        QVERIFY(!MenuBuilder::Find(items, 32813).first()->isChecked());
        QVERIFY(MenuBuilder::Find(items, 32819).first()->isChecked());
        window->TrayMenu()->close();
    }

    void theIconAnswersOnlyOnceStartUpServesIt()
    {
        card = std::make_unique<testsupport::RecordingCard>(1);
        testsupport::WriteMachineKey(0);
        testsupport::SetProfileValue("Setup/OpenState", 1);
        PanelWindow window(card->Api(), {});
        window.OnNotifyIcon(0x204);
        window.OnNotifyIcon(0x203);
        QVERIFY(!window.TrayMenu());
        QVERIFY(!window.isVisible());
        QVERIFY(window.Initialise());
        QVERIFY(!window.isVisible());
        window.OnNotifyIcon(0x203);
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(TestTrayMenu)
#include "TestTrayMenu.moc"

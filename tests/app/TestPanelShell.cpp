// The window around the pages: their widths by edition, the header's page
// and card buttons, the page keys, moving the window by the page, the focus,
// the help page and the commands companions post.

#include "app/HeaderButtons.h"
#include "app/PanelWindow.h"
#include "app/about/AboutBox.h"
#include "controls/CSlider.h"
#include "controls/CToggleButton.h"
#include "platform/Folders.h"
#include "tests/app/PanelShellFixture.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using shelltest::Centre;

class TestPanelShell : public shelltest::PanelFixture
{
    Q_OBJECT

private slots:
    void init() { Reset(); }

    // The width depends on page and kind together: the Mixer page is 623 wide on kind 0, 516 on
    // kind 6 and 463 on kind 2. Start() adds no input boxes, so the kind 0 Wirefield page has its
    // narrow width of 418.
    void pageWidthsByEdition_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("width");
        QTest::newRow("kind 0 Wirefield, no boxes") << 0 << int(cmd::WirefieldPage) << 418;
        QTest::newRow("kind 0 Mixer") << 0 << int(cmd::MixerPage) << 623;
        QTest::newRow("kind 6 Wirefield") << 6 << int(cmd::WirefieldPage) << 708;
        QTest::newRow("kind 6 Mixer") << 6 << int(cmd::MixerPage) << 516;
        QTest::newRow("kind 2 Mixer") << 2 << int(cmd::MixerPage) << 463;
        QTest::newRow("kind 4 DVD") << 4 << int(cmd::DvdPage) << 463;
        QTest::newRow("kind 4 Hardware") << 4 << int(cmd::HardwarePage) << 623;
        QTest::newRow("kind 3 Wirefield") << 3 << int(cmd::WirefieldPage) << 418;
    }
    void pageWidthsByEdition()
    {
        QFETCH(int, kind);
        QFETCH(int, command);
        QFETCH(int, width);
        auto window = Start(kind);
        window->OnCommand(platform::Command::Make(static_cast<uint16_t>(command)));
        // Window and page have the same width, so the page fills the window from side to side.
        QCOMPARE(window->width(), width);
        QCOMPARE(window->Page()->width(), width);
        QCOMPARE(window->Page()->height(), 396);
        // Equal minimum and maximum sizes keep the user from resizing the window; a page change
        // has to move both limits.
        QCOMPARE(window->minimumSize(), window->maximumSize());
    }

    void aHeaderButtonActsOnlyWhenReleasedOnIt()
    {
        auto window = Start(0);
        QCOMPARE(window->CurrentPage(), page::Hardware);
        QWidget* area = window->Page();
        const QPoint mixer = Centre(window->Header().PageButtonRect()[1]);
        const QPoint away(300, 200);

        QTest::mousePress(area, Qt::LeftButton, {}, mixer);
        QCOMPARE(window->PressedItem(), 4691);
        QTest::mouseMove(area, away);
        QCOMPARE(window->PressedItem(), 4692);
        QTest::mouseRelease(area, Qt::LeftButton, {}, away);
        QCOMPARE(window->CurrentPage(), page::Hardware);
        QCOMPARE(window->PressedItem(), 0);

        QTest::mousePress(area, Qt::LeftButton, {}, mixer);
        QTest::mouseMove(area, away);
        QTest::mouseMove(area, mixer);
        QCOMPARE(window->PressedItem(), 4691);
        QTest::mouseRelease(area, Qt::LeftButton, {}, mixer);
        QCOMPARE(window->CurrentPage(), page::Mixer);
        QCOMPARE(window->PressedItem(), 0);
    }

    void cardButtonsSelectPresentCardsOnly()
    {
        auto window = Start(0, {}, 2);
        QWidget* area = window->Page();
        QTest::mouseClick(area, Qt::LeftButton, {}, Centre(window->Header().CardButtonRect()[1]));
        QCOMPARE(window->Cards().currentCard, 1);
        QTest::mouseClick(area, Qt::LeftButton, {}, Centre(window->Header().CardButtonRect()[2]));
        QCOMPARE(window->Cards().currentCard, 1);
        QCOMPARE(app::header::CardButtonPicture(2, 2, 1, false), 430);
        QCOMPARE(app::header::CardButtonPicture(3, 2, 1, false), 433);
        QCOMPARE(app::header::CardButtonPicture(1, 2, 1, false), 428);
    }

    void pageKeys_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("page");
        QTest::newRow("M from Hardware") << 0 << int(Qt::Key_M) << page::Mixer;
        QTest::newRow("E on kind 0") << 0 << int(Qt::Key_E) << page::Wirefield;
        QTest::newRow("E on kind 2 does nothing") << 2 << int(Qt::Key_E) << page::Mixer;
        QTest::newRow("E on kind 6 does nothing") << 6 << int(Qt::Key_E) << page::Hardware;
        QTest::newRow("D off the DVD edition does nothing")
            << 0 << int(Qt::Key_D) << page::Hardware;
        QTest::newRow("D on the DVD edition") << 4 << int(Qt::Key_D) << page::Dvd;
        QTest::newRow("H on kind 2") << 2 << int(Qt::Key_H) << page::Hardware;
    }
    void pageKeys()
    {
        QFETCH(int, kind);
        QFETCH(int, key);
        QFETCH(int, page);
        auto window = Start(kind);
        QTest::keyRelease(window->Page(), static_cast<Qt::Key>(key));
        QCOMPARE(window->CurrentPage(), page);
    }

    void switchingCardsOnTheMixerPageShowsTheNewCard()
    {
        auto window = Start(0, {"/m"}, 2);
        QCOMPARE(window->CurrentPage(), page::Mixer);
        // Card 1 has Wave1's left side muted and a solo in force; card 0 neither.
        card->Api().WFSetCardNumber(1);
        card->Api().SetMute(1, 1);
        card->Api().SetMute(2, 0);
        card->Api().WFSetCardNumber(0);
        card->Api().SetMute(1, 0);
        window->Mixer().RefreshButtons();
        window->Mixer().soloCount[1] = 1;
        window->Mixer().soloSnapshot[1][15] = 1;
        auto* wave1Mute =
            qobject_cast<controls::CToggleButton*>(window->MixerControlsPage()->ButtonWindow(1));
        QVERIFY(wave1Mute);
        QCOMPARE(wave1Mute->State(), 0);

        card->Clear();
        window->SelectCard(1);
        QCOMPARE(wave1Mute->State(), 1);
        QCOMPARE(window->Mixer().m_nSolo, 1);
        const QStringList calls = card->Calls();
        QVERIFY(calls.indexOf("_WFSetCardNumber 1 -> 1") <
                calls.indexOf(QRegularExpression("_GetVolume .*")));
        QVERIFY(calls.contains("_SetSoloState 1 1 -> 1"));
        // The boxes of the new card stay hidden off the Wirefield page.
        QVERIFY(!window->Routing().boxSlots[1][0].shown);
    }

    // A press on the page that hits no button moves the window as its
    // caption would; where no window manager takes the request (the
    // offscreen platform takes none) the window follows the pointer itself.
    void aPressOnThePageMovesTheWindowByHand()
    {
        auto window = Start(0, {"/m"});
        window->show();
        const QPoint before = window->pos();
        // Below the header, left of the master strip: no control lies there.
        const QPoint blank(40, 80);
        QTest::mousePress(window->Page(), Qt::LeftButton, {}, blank);
        // A click still reaches the page: nothing moves within the drag distance.
        QTest::mouseMove(window->Page(), blank + QPoint(2, 0));
        QCOMPARE(window->pos(), before);
        QTest::mouseMove(window->Page(), blank + QPoint(QApplication::startDragDistance(), 0));
        QTest::mouseMove(window->Page(), blank + QPoint(30, 20));
        QCOMPARE(window->pos(), before + QPoint(30, 20));
        QTest::mouseRelease(window->Page(), Qt::LeftButton, {}, blank + QPoint(30, 20));
        QTest::mouseMove(window->Page(), blank + QPoint(60, 40));
        QCOMPARE(window->pos(), before + QPoint(30, 20));
    }

    void hidingTheWindowKeepsTheHardwarePageReachable()
    {
        auto window = Start(0);
        window->close();
        QVERIFY(!window->isVisible());
        window->OnCommand(platform::Command::Make(cmd::MixerPage));
        QVERIFY(window->isVisible());
        QCOMPARE(window->CurrentPage(), page::Mixer);
    }

    void theHelpPageIsFoundFromTheUtilFolder()
    {
        const QString root = testsupport::SandboxRoot() + "/cards";
        testsupport::WriteFile(platform::folders::SystemDir() + "/Quillon.ini",
                               ("[Setup]\nPath=" + root + "\n").toUtf8());
        testsupport::WriteFile(root + "/Help/Manuale.htm", "<html></html>");
        auto window = Start(0);
        QList<QUrl> opened;
        window->Seams().openUrl = [&opened](const QUrl& url) {
            opened << url;
            return true;
        };
        window->OnCommand(platform::Command::Make(32856));
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(root + "/Help/Manuale.htm")});
        QFile::remove(platform::folders::SystemDir() + "/Quillon.ini");
    }

    // Without a help folder beside the util folder, F1 opens the page the
    // build lays out where an install puts it, above the program's folder;
    // a focused fader does not keep the key.
    void f1OpensTheHelpPageOfTheBuildTree_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("onFader");
        QTest::newRow("the page focused") << QStringList{"/n"} << false;
        QTest::newRow("a fader focused") << QStringList{"/m"} << true;
    }
    void f1OpensTheHelpPageOfTheBuildTree()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, onFader);
        auto window = Start(0, arguments);
        QList<QUrl> opened;
        window->Seams().openUrl = [&opened](const QUrl& url) {
            opened << url;
            return true;
        };
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QWidget* target = window->Page();
        if (onFader) {
            target = window->findChild<controls::CSlider*>();
            QVERIFY(target && target->isVisible());
            target->setFocus();
            QVERIFY(target->hasFocus());
        }
        QTest::keyClick(target, Qt::Key_F1);
        QCOMPARE(opened.size(), 1);
        const QFileInfo page(opened.first().toLocalFile());
        const QString name =
            QLocale::system().language() == QLocale::Korean ? "Manualh.htm" : "Manuale.htm";
        QVERIFY2(page.isFile(), qPrintable(page.filePath()));
        QCOMPARE(page.canonicalFilePath(),
                 QFileInfo(QStringLiteral(QUILLON_BUILD_HELP_DIR "/") + name).canonicalFilePath());
        QVERIFY(testsupport::ReadFile(page.filePath()).contains("<html"));
    }

    // SAVE keeps no focus, nor does any dialog of the panel once it closes:
    // the page keys act at once, without a click on the page.
    void theFocusComesBackToThePage()
    {
        auto window = Start(0, {"/m"});
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QWidget* save = window->MixerControlsPage()->Control(4721);
        QVERIFY(save);
        QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->Page()));

        // A real message box over the panel, closed as a user would; a focused
        // preset button had the focus before it.
        QWidget* preset = window->MixerControlsPage()->Control(4712);
        preset->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), preset);
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        window->ShowMessage(QStringLiteral("text"), QStringLiteral("caption"),
                            platform::PanelShell::Icon::Information);
        // The window gets its focus back as it becomes active again.
        QTRY_COMPARE(window->focusWidget(), static_cast<QWidget*>(window->Page()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->Page()));
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_H);
        QCOMPARE(window->CurrentPage(), page::Hardware);
    }

    // Where the desktop has no program to open the help page, a box says so
    // and names the page; where the page opens, no box comes.
    void aHelpPageThatCannotOpenIsReported_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened") << true;
        QTest::newRow("no program to open it") << false;
    }
    void aHelpPageThatCannotOpenIsReported()
    {
        QFETCH(bool, opens);
        auto window = Start(0);
        QList<QUrl> opened;
        window->Seams().openUrl = [&opened, opens](const QUrl& url) {
            opened << url;
            return opens;
        };
        QStringList boxes;
        window->Seams().showMessage = [&boxes](const QString& text, const QString& caption,
                                               platform::PanelShell::Icon icon) {
            boxes << caption + "|" + text + "|" + QString::number(int(icon));
        };
        window->OnCommand(platform::Command::Make(32856));
        const QString page = window->HelpPagePath();
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(page)});
        const QStringList expected{"Wirefield|The help page " + page +
                                   " could not be opened: no program to open it was found.|" +
                                   QString::number(int(platform::PanelShell::Icon::Warning))};
        QCOMPARE(boxes, opens ? QStringList{} : expected);
    }

    // A companion's command answers before it runs, so a dialog it opens
    // runs its loop outside the channel's read; a flood of them arriving
    // while that dialog is up opens no second one.
    void companionCommandsRunPostedOneDialogAtATime()
    {
        auto window = Start(0);
        const auto cleanup = qScopeGuard([] { app::AboutBox::SetAnswerForTests({}); });
        const platform::ChannelMessage about{platform::message::Command, cmd::About, 0, {}};
        const platform::ChannelMessage mixerPage{platform::message::Command, cmd::MixerPage, 0, {}};
        int opened = 0;
        int nested = 0;
        app::AboutBox::SetAnswerForTests([&](app::CAboutDialog&) {
            ++opened;
            for (int n = 0; n < 100; ++n)
                window->OnChannelMessage(n % 2 ? about : mixerPage, platform::Companion{});
            // The dialog's loop, with everything posted meanwhile.
            QCoreApplication::processEvents();
            nested = opened;
            return int(QDialog::Accepted);
        });

        window->OnChannelMessage(about, platform::Companion{});
        QCOMPARE(opened, 0);
        QTRY_COMPARE(opened, 1);
        QCOMPARE(nested, 1);
        QVERIFY(window->CurrentPage() != page::Mixer);

        // Once the box has closed, the next one opens, and so does the next page.
        QCoreApplication::processEvents();
        window->OnChannelMessage(mixerPage, platform::Companion{});
        window->OnChannelMessage(about, platform::Companion{});
        QTRY_COMPARE(opened, 2);
        QCOMPARE(window->CurrentPage(), page::Mixer);
    }
};
QTEST_MAIN(TestPanelShell)
#include "TestPanelShell.moc"

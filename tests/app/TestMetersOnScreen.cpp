// The real panel on an X server of the test's own (Xvfb) with a window
// manager, on the Mixer page with its meters running: what the server shows
// of the bars after a menu covered them is what a fresh paint shows, and a
// mute or solo the card changed meanwhile shows on its button.

#include "app/PageArea.h"
#include "app/PanelWindow.h"
#include "controls/CToggleButton.h"
#include "mixer/LevelMeters.h"
#include "mixer/MixerButtonTable.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XServer.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using app::PanelWindow;
using mixer::LevelMeters;

namespace {

bool g_serverRuns = false;

// Every channel of the card unmuted, at full volume or fully down: the
// meters rise or fall with no button to show it.
void SetAllChannels(const testsupport::RecordingCard& card, bool silent)
{
    for (int channel = 0; channel <= 10; ++channel) {
        const int32_t code = channel * 65536 + 3;
        card.Api().SetVolume(code, silent ? 288 : 0);
        card.Api().SetMute(code, 0);
    }
}

// The pixels of the Mixer page's bars that differ between what the server
// shows and a fresh paint of the page.
int BarPixelsOffFreshPaint(PanelWindow& window)
{
    QWidget& page = *window.Page();
    const QImage server = testsupport::ServerPixels(window);
    const QImage fresh = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint pageAt = page.mapTo(&window, QPoint());
    int differing = 0;
    for (int bar = 0; bar < LevelMeters::BarCount(LevelMeters::Page::Mixer, 0); ++bar) {
        const QRect rect = LevelMeters::BarRect(LevelMeters::Page::Mixer, 0, bar);
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                differing += server.pixel(pageAt + QPoint(x, y)) != fresh.pixel(x, y);
    }
    return differing;
}

} // namespace

class TestMetersOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!g_serverRuns)
            QSKIP("no X server could be started (Xvfb)");
    }

    void barsUncoveredShowTheCardAndButtonsFollowIt()
    {
        testsupport::ClearProfile();
        testsupport::WriteMachineKey(0);
        testsupport::RecordingCard card;
        PanelWindow window(card.Api(), {QStringLiteral("/m")});
        QVERIFY(window.Initialise());
        window.ShowPanel();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SetAllChannels(card, false);
        QTest::qWait(400);
        QTRY_COMPARE(BarPixelsOffFreshPaint(window), 0);

        // A window over the bars while the card falls silent: the ticks
        // paint the bars behind it, and what shows once it goes is theirs.
        // The File menu gives the focus back to the page when it closes; a
        // tool tip takes no focus at all.
        const QRect bars(window.Page()->mapToGlobal(QPoint(20, 180)), QSize(300, 150));
        QMenu* file = window.menuBar()->actions().front()->menu();
        QVERIFY(file != nullptr);
        QWidget tip(nullptr, Qt::ToolTip);
        tip.setGeometry(bars);
        for (QWidget* cover : {static_cast<QWidget*>(file), &tip}) {
            SetAllChannels(card, false);
            QTest::qWait(300);
            QTRY_COMPARE(BarPixelsOffFreshPaint(window), 0);
            if (cover == file)
                file->popup(window.mapToGlobal(window.Page()->geometry().topLeft()));
            else
                tip.show();
            QVERIFY(QTest::qWaitForWindowExposed(cover));
            QVERIFY(cover->geometry().intersects(bars));
            SetAllChannels(card, true);
            QTest::qWait(400);
            cover->hide();
            QTest::qWait(300);
            QCOMPARE(BarPixelsOffFreshPaint(window), 0);
        }

        // A mute and a solo changed on the card, not through the page: the
        // next ticks show the change on the buttons.
        for (int entry : {0, 1}) {
            const mixer::MixerButtonEntry& button = mixer::MixerButtonTable()[std::size_t(entry)];
            auto* shown = qobject_cast<controls::CToggleButton*>(
                window.MixerControlsPage()->ButtonWindow(entry));
            QVERIFY(shown != nullptr);
            const int state = shown->State() != 0 ? 0 : 1;
            if (button.IsMute())
                card.Api().SetMute(button.channelCode, state);
            else
                card.Api().SetSoloState(button.channelCode, state);
            QTRY_COMPARE(shown->State(), state);
        }
    }
};

int main(int argc, char** argv)
{
    testsupport::XServer server;
    g_serverRuns = server.StartForThisProcess() && server.StartWindowManager();
    QApplication application(argc, argv);
    TestMetersOnScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestMetersOnScreen.moc"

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

// Every channel of the card at full volume, muted or not.
void SetAllChannels(const testsupport::RecordingCard& card, bool muted)
{
    for (int channel = 0; channel <= 10; ++channel) {
        const int32_t code = channel * 65536 + 3;
        card.Api().SetVolume(code, 0);
        card.Api().SetMute(code, muted ? 1 : 0);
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

        // The File menu over the bars while the card falls silent: the ticks
        // paint the bars behind it, and what shows once it closes is theirs.
        QMenu* file = window.menuBar()->actions().front()->menu();
        QVERIFY(file != nullptr);
        file->popup(window.mapToGlobal(window.Page()->geometry().topLeft()));
        QVERIFY(QTest::qWaitForWindowExposed(file));
        QVERIFY(file->geometry().intersects(
            QRect(window.mapToGlobal(window.Page()->geometry().topLeft() + QPoint(30, 193)),
                  QSize(45, 117))));
        SetAllChannels(card, true);
        QTest::qWait(400);
        file->hide();
        QTest::qWait(200);
        QCOMPARE(BarPixelsOffFreshPaint(window), 0);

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
    g_serverRuns = server.StartForThisProcess(false) && server.StartWindowManager();
    QApplication application(argc, argv);
    TestMetersOnScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestMetersOnScreen.moc"

#include "bench/BenchPanel.h"

#include "app/RefreshTick.h"
#include "routing/RouteTable.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QTimerEvent>
#include <algorithm>

namespace bench {

namespace {

using namespace routing;

// Counts one kind of event on one object.
class EventCounter : public QObject
{
public:
    explicit EventCounter(QEvent::Type type) : type_(type) {}
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
            ++count;
        // False lets the event go on to the widget, so counting does not change what is painted.
        return false;
    }

private:
    QEvent::Type type_;
};

// The position is in page coordinates. The button is the one that changed and held is the state
// after the event: a press has both set to left, a held move has no button, and a release has
// nothing held.
void SendMouse(QWidget& page, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(page.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&page, &event);
}

// Lets what the last command posted (geometry, posted commands) take effect.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// QApplication keeps a reference to argc, so it is passed on by reference; the caller's argc and
// argv must outlive this object.
PanelApplication::PanelApplication(int& argc, char** argv, int simulatedCards)
    : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Tarnwick Corp."));
    setApplicationName(QStringLiteral("WF"));
    setQuitOnLastWindowClosed(false);
    qputenv("QUILLON_SIM_STATE", "");
    qputenv("QUILLON_SIM_CARDS", QByteArray::number(simulatedCards));
}

const card::CardApi* CardLibraryApi(QString* error)
{
    // The library is loaded on the first call only. Later calls reuse that result, success or
    // failure, without writing to error, and the library stays loaded until the process ends.
    static card::CardLibrary library;
    static bool loaded = library.Load(error);
    return loaded ? &library.Api() : nullptr;
}

std::unique_ptr<BenchPanel> BenchPanel::Start(int cardKind, QString* error)
{
    testsupport::WriteMachineKey(cardKind);
    const card::CardApi* api = CardLibraryApi(error);
    if (api == nullptr)
        return nullptr;
    std::unique_ptr<BenchPanel> panel(new BenchPanel);
    panel->window_ = std::make_unique<app::PanelWindow>(*api, QStringList{});
    BenchPanel* self = panel.get();
    panel->window_->Seams().showMessage = [self](const QString& text, const QString&,
                                                 platform::PanelShell::Icon) {
        self->messages << text;
    };
    if (!panel->window_->Initialise()) {
        *error = QStringLiteral("the panel did not start (DLLGetVer 0)");
        return nullptr;
    }
    if (!QTest::qWaitForWindowExposed(panel->window_.get())) {
        *error = QStringLiteral("the panel's window was not shown");
        return nullptr;
    }
    Settle();
    return panel;
}

BenchPanel::~BenchPanel() = default;

// Takes other commands as well as page commands; BuildWirefieldWithBoxes adds its input boxes
// through it.
void BenchPanel::ShowPage(int command)
{
    window_->OnCommand(platform::Command::Make(static_cast<uint16_t>(command)));
    Settle();
}

void BenchPanel::Repaint()
{
    // repaint paints before it returns, whereas update would only schedule a paint.
    Page().repaint();
}

// The action has to bring about its paints before it returns, for instance through Repaint; a
// paint still pending then comes after the filter is removed and is not counted.
int BenchPanel::CountPagePaints(const std::function<void()>& action)
{
    EventCounter paints(QEvent::Paint);
    Page().installEventFilter(&paints);
    action();
    Page().removeEventFilter(&paints);
    return paints.count;
}

QPoint BenchPanel::JackCentre(int jackCode) const
{
    const geometry::Point centre =
        geometry::CardJackRect(geometry::LayoutForCardKind(window_->Cards().cardKind), jackCode)
            .Centre();
    return {centre.x, centre.y};
}

QString BenchPanel::BuildWirefieldWithBoxes()
{
    ShowPage(cmd::WirefieldPage);
    // The Add Inputs commands of the four kinds; slots 1..4 in this order.
    for (const int addCommand :
         {cmd::AddVeyraA, cmd::AddCorralMaster, cmd::AddPlinthSynth, cmd::AddUniversalBox})
        ShowPage(addCommand);
    app::PanelWindow& w = *window_;
    const int card = w.Cards().currentCard;
    if (w.Routing().PlacedBoxes(card) != 4)
        return QStringLiteral("%1 boxes placed, not 4").arg(w.Routing().PlacedBoxes(card));
    constexpr int veyra = LinkCode(1), master = LinkCode(2), synth = LinkCode(3),
                  universal = LinkCode(4);
    RouteRows& rows = w.Routing().routeTable[static_cast<std::size_t>(card)];
    // What a settings file holding this routing brings at start-up.
    rows[SpdifOut] = jack::Input12Source;
    rows[Outpu1] = jack::Input34Source;
    rows[Outpu2] = jack::Input56Source;
    rows[Outpu2B] = master;
    rows[Outpu3] = jack::Input78Source;
    rows[Outpu4] = jack::SpdifInSource;
    rows[SpdifIn] = synth;
    rows[Inpu1] = master;
    rows[Inpu2] = veyra;
    rows[Inpu3] = universal;
    rows[Inpu4] = veyra;
    rows[Midi1] = veyra;
    rows[Midi2] = universal;
    w.Routing().ApplyRouting(1);
    // The card's own answer for the output sources is what the page keeps.
    w.Routing().PollRouting();
    Settle();
    Repaint();
    if (SetRows() != kRowCount)
        return QStringLiteral("%1 of %2 routing rows set after a paint")
            .arg(SetRows())
            .arg(int(kRowCount));
    if (!messages.isEmpty())
        return QStringLiteral("the panel showed a message: %1")
            .arg(messages.join(QStringLiteral("; ")));
    return {};
}

int BenchPanel::SetRows() const
{
    const RouteRows& rows =
        window_->Routing().routeTable[static_cast<std::size_t>(window_->Cards().currentCard)];
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](int row) { return row != 0; }));
}

void BenchPanel::Press(QPoint at)
{
    SendMouse(Page(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

void BenchPanel::MoveHeld(QPoint to)
{
    SendMouse(Page(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

void BenchPanel::Release(QPoint at)
{
    SendMouse(Page(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// Sends a whole drag as four events: from (10, 20) to (50, 40) it presses at the start, moves to
// (30, 30) and then to (50, 40), and releases there.
void BenchPanel::Drag(QPoint from, QPoint to)
{
    Press(from);
    MoveHeld((from + to) / 2);
    MoveHeld(to);
    Release(to);
}

bool BenchPanel::FindRefreshTimer()
{
    refreshTimer_ = window_->findChild<QTimer*>(QString::number(app::RefreshTick::kRefreshTimerId),
                                                Qt::FindDirectChildrenOnly);
    if (refreshTimer_ == nullptr || !refreshTimer_->isActive())
        return false;
    // The window's first moments, its first ticks among them, run before
    // anything is set up on it.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3 * refreshTimer_->interval())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return true;
}

bool BenchPanel::Tick()
{
    if (refreshTimer_ == nullptr || !refreshTimer_->isActive())
        return false;
    // The event the loop sends the timer when it is due: the timer emits
    // timeout and the window runs its tick.
    QTimerEvent due(refreshTimer_->timerId());
    QCoreApplication::sendEvent(refreshTimer_, &due);
    // All posted events, as the event loop delivers them after a tick: a
    // delivery of one type only leaves the delivered entries in the queue,
    // so the queue, and the time of every later tick, would grow tick by tick.
    QCoreApplication::sendPostedEvents();
    return true;
}

} // namespace bench

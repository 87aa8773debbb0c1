#pragma once

#include "app/PageArea.h"
#include "app/PanelWindow.h"
#include "card/CardLibrary.h"

#include <QApplication>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

namespace bench {

// One real panel window as start-up leaves it, on the card library the panel
// loads (libQuillonCtl.so, here the simulated card), shown on the platform
// the program runs on. Benchmarks drive it as a user does: page commands,
// mouse events on the page area, the refresh timer's own tick.
class BenchPanel
{
public:
    // The card library is loaded once for the process; the machine key is
    // written for cardKind before the window starts. Null, and the reason in
    // error, when the panel cannot start.
    static std::unique_ptr<BenchPanel> Start(int cardKind, QString* error);
    ~BenchPanel();
    BenchPanel(const BenchPanel&) = delete;
    BenchPanel& operator=(const BenchPanel&) = delete;

    app::PanelWindow& Window() { return *window_; }
    QWidget& Page() { return *window_->Page(); }
    QSize PageSize() const { return window_->Page()->size(); }

    // A page command (cmd::...), with its consequences on screen done.
    void ShowPage(int command);
    // Paints the whole page area now, as the window system's repaint does:
    // the page area and its controls into the window's backing store.
    void Repaint();
    // How many paint events of the page area an action gives (a Repaint()
    // gives 1 when the paint really reaches the page), for checking a set-up.
    int CountPagePaints(const std::function<void()>& action);

    // Four boxes on the current card (Veyra A, Corral Master, Plinth Synth,
    // Universal Box) and every one of the 13 routing rows set: five outputs
    // on sources, Output 3/4 on the master's Rear jack, S/PDIF In, the four
    // inputs and both MIDI ports linked. Empty when it holds, else what failed.
    QString BuildWirefieldWithBoxes();
    // The number of the current card's rows that are not 0.
    int SetRows() const;

    // Left button events on the page area at page coordinates, delivered as
    // the application delivers the window system's.
    void Press(QPoint at);
    void MoveHeld(QPoint to);
    void Release(QPoint at);
    // A whole drag: press, two moves, release.
    void Drag(QPoint from, QPoint to);

    // The centre of a card jack in the current layout.
    QPoint JackCentre(int jackCode) const;

    // One tick of the main window's refresh timer, as the event loop gives
    // it when the timer is due, then the repaint it asked for; false before
    // FindRefreshTimer.
    bool Tick();
    // Finds the window's refresh timer (its child named by the timer's id),
    // running once the window shows, and lets its first ticks run.
    bool FindRefreshTimer();

    // Messages the panel showed (they would wait for a click); none expected.
    QStringList messages;

private:
    BenchPanel() = default;

    std::unique_ptr<app::PanelWindow> window_;
    QTimer* refreshTimer_ = nullptr;
};

// The application as the panel's own main makes it (the profile's company
// and name; closing a window does not end it), on a simulated machine of
// that many cards whose state lives in memory: writing the simulator's state
// file after every change is the simulator's cost, not the panel's.
class PanelApplication : public QApplication
{
public:
    PanelApplication(int& argc, char** argv, int simulatedCards);
};

// The card library the panel loads, loaded once for the process.
const card::CardApi* CardLibraryApi(QString* error);

} // namespace bench

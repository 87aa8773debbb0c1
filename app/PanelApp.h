#pragma once

#include "platform/FileLock.h"

#include <QObject>
#include <QStringList>
#include <memory>

class QSocketNotifier;

namespace card {
class CardLibrary;
}
namespace platform {
class LocalServer;
}

namespace app {

class PanelWindow;

// The application: hands over to a panel of this user that already runs,
// else takes the machine's cards from every other panel, loads the card
// library, starts the main window and serves the panel's local server.
class PanelApp : public QObject
{
    Q_OBJECT
public:
    // The name of the panel's server, the class name companions look it up by.
    static constexpr const char* kWindowClass = "Qlnpan";

    explicit PanelApp(QStringList arguments, QObject* parent = nullptr);
    ~PanelApp() override;

    // Returns the process exit status when the panel does not run, or -1 when
    // it has started and the event loop should run.
    int Start();

    // Diagnostic: end with status 0 right after the page area's first paint,
    // saving nothing.
    bool exitAfterFirstPaint = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class HandOverResult
    {
        Shown,      // the running panel answered: it shows now
        Unanswered, // it took the request but does not answer; it shows once it does
        NotTaken,   // the request could not be written
    };
    HandOverResult HandOver();
    void WatchTerminationSignals();
    void OnTerminationSignal();

    QStringList arguments_;
    std::unique_ptr<platform::LocalServer> server_;
    // Held from before the card library is loaded until the process ends.
    platform::FileLock machineLock_;
    std::unique_ptr<card::CardLibrary> library_;
    std::unique_ptr<PanelWindow> window_;
    QSocketNotifier* signalNotifier_ = nullptr;
};

} // namespace app

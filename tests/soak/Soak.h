#pragma once

#include "tests/soak/Editions.h"
#include "tests/soak/Invariants.h"

#include <QElapsedTimer>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>

namespace app {
class PanelWindow;
}
namespace testsupport {
class RecordingCard;
}

namespace soak {

class Gestures;
class PopupCloser;
class Watchdog;

// Drives the real main window with random gestures, edition after edition,
// and checks the invariants after every gesture. The same seed gives the
// same gestures in the same editions.
class Soak
{
public:
    struct Options
    {
        int seconds = 20;
        uint64_t seed = 0;
        bool trace = false;
    };
    explicit Soak(Options options);
    ~Soak();

    // 0 when every invariant held to the end, 1 at the first that broke.
    int Run();

private:
    struct Fault
    {
        QString gesture;
        Violation violation;
        QStringList before; // the gestures that led there, oldest first
    };
    std::optional<Fault> RunEdition(const Edition& edition);
    void StartPanel(const Edition& edition);
    void EndPanel();
    void PrepareFiles(bool first);
    void InstallDialogs();
    void Settle();
    std::optional<Violation> CheckAfter(bool drag, int cardBefore,
                                        const routing::RouteRows& rowsBefore);
    QString Where(const Edition& edition) const;
    void PrintCounts() const;

    Options options_;
    // Gestures draw from one stream, the answers to menus and dialogs from
    // another, so the gestures stay the same whatever the panel answers.
    std::mt19937_64 rng_;
    std::mt19937_64 answers_;
    QElapsedTimer clock_;
    QString busyPath_;
    QString filesFolder_;
    std::unique_ptr<Watchdog> watchdog_;
    std::unique_ptr<PopupCloser> closer_;
    std::unique_ptr<testsupport::RecordingCard> card_;
    std::unique_ptr<app::PanelWindow> window_;
    std::unique_ptr<Gestures> gestures_;
    long gestureNumber_ = 0;
    QMap<QString, QMap<QString, int>> counts_; // edition -> page -> gestures
    // The last gestures of the edition: the panel's timers run on the clock,
    // so a repeat may part from a run after thousands of gestures.
    QStringList recent_;
    int messages_ = 0;
    int routingChanges_ = 0; // gestures that changed a routing row
    int boxChanges_ = 0;     // gestures that added, removed or moved a box
};

} // namespace soak

/*
 * Runs random gestures on one edition after another until the time is up or an invariant breaks.
 * Run shuffles the editions, PrepareFiles decides which saved state the next one finds, and
 * RunEdition builds a panel, performs gestures on it and checks after each. The card, window and
 * gesture source live for one edition, while the pop-up closer, watchdog and both random streams
 * last for the whole run. StartPanel must come before any gesture, Settle before any check, and
 * EndPanel on each way out of RunEdition.
 */
#include "tests/soak/Soak.h"

#include "app/FileCommands.h"
#include "app/PanelWindow.h"
#include "app/about/AboutBox.h"
#include "platform/Folders.h"
#include "routing/LineColourDialog.h"
#include "tests/soak/Gestures.h"
#include "tests/soak/PopupCloser.h"
#include "tests/soak/Watchdog.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <numeric>

namespace soak {

namespace {

// Gestures on one edition before the next one starts.
constexpr int kGesturesPerEdition = 150;
// How many gestures a report shows before the one that broke an invariant.
constexpr qsizetype kRecentGestures = 20;
// How long a gesture may take before the panel counts as not answering.
constexpr std::chrono::seconds kPatience{60};

// Where passes 0 when there is no window. A value that is none of the four pages gives "no", so
// that the report reads "no page".
QString PageName(int page)
{
    switch (page) {
    case page::Wirefield:
        return QStringLiteral("Wirefield");
    case page::Mixer:
        return QStringLiteral("Mixer");
    case page::Hardware:
        return QStringLiteral("Hardware Settings");
    case page::Dvd:
        return QStringLiteral("DVD Output");
    default:
        return QStringLiteral("no");
    }
}

// Kind and row of every slot of every card.
std::vector<std::pair<int, int>> BoxRows(const routing::RoutingModel& model)
{
    // Empty slots are listed too, so a position in the list stands for a slot and two lists can be
    // compared directly.
    std::vector<std::pair<int, int>> rows;
    for (const auto& cardSlots : model.boxSlots)
        for (const routing::BoxView& box : cardSlots)
            rows.emplace_back(box.kind, box.boxRow);
    return rows;
}

void Print(const QString& text)
{
    // Flushed after each text, so that the last traced gesture is already out if the process ends
    // abruptly.
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

// XOR with a fixed constant starts the second stream elsewhere, yet both still depend on the seed
// alone, which is all a repeat needs.
Soak::Soak(Options options)
    : options_(options), rng_(options.seed), answers_(options.seed ^ 0x9e3779b97f4a7c15ULL)
{
    busyPath_ = testsupport::SandboxRoot() + QStringLiteral("/drivers-taken");
    filesFolder_ = testsupport::SandboxRoot() + QStringLiteral("/soak-files");
    QDir().mkpath(filesFolder_);
    watchdog_ = std::make_unique<Watchdog>(kPatience);
    // The closer draws from answers_ by reference. answers_ is declared before closer_ and so
    // outlives it.
    closer_ = std::make_unique<PopupCloser>(answers_, [](const QAction* action) {
        return app::MenuBuilder::CommandOf(action) != cmd::Exit;
    });
    // The About box and the line-colour dialog answer at once.
    app::AboutBox::SetAnswerForTests([](app::CAboutDialog&) { return int(QDialog::Rejected); });
    // The hook captures this, so the destructor has to take it out again.
    routing::SetLineColourAnswerForTests([this](routing::CLineColourDialog&) {
        return answers_() % 2 == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}

Soak::~Soak()
{
    // The gestures refer to the window and the window uses the card's interface, so they go in
    // that order. The two dialog hooks are cleared last and are still in place while the panel is
    // torn down.
    gestures_.reset();
    window_.reset();
    card_.reset();
    app::AboutBox::SetAnswerForTests({});
    routing::SetLineColourAnswerForTests({});
}

int Soak::Run()
{
    Print(QStringLiteral("quillon_soak: seed %1, %2 s (repeat with --seed %1)")
              .arg(options_.seed)
              .arg(options_.seconds));
    clock_.start();
    std::vector<std::size_t> order(kEditions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    bool first = true;
    // 1000LL makes the product 64 bits wide. In int it would overflow above 2147483 seconds.
    const auto timeLeft = [this] { return clock_.elapsed() < 1000LL * options_.seconds; };
    while (timeLeft()) {
        // A fresh order for each round gives every edition its turn before one comes again, as
        // long as time is left.
        std::shuffle(order.begin(), order.end(), rng_);
        for (std::size_t index : order) {
            if (!timeLeft())
                break;
            PrepareFiles(first);
            first = false;
            if (const std::optional<Fault> fault = RunEdition(kEditions[index])) {
                Print(QStringLiteral("quillon_soak: FAULT %1\n  invariant: %2\n  seen: %3\n  the "
                                     "gestures before it:")
                          .arg(fault->gesture, fault->violation.invariant, fault->violation.seen));
                for (const QString& gesture : fault->before)
                    Print(QStringLiteral("    ") + gesture);
                return 1;
            }
        }
    }
    PrintCounts();
    return 0;
}

void Soak::PrepareFiles(bool first)
{
    // The next edition starts from what the last one saved at its exit, from
    // that without the profile, or from nothing.
    const int mode = first ? 2 : static_cast<int>(rng_() % 3);
    // Mode 0 keeps everything, 1 clears the profile, and 2 removes the program data folder as
    // well. The first edition uses 2 without drawing a number, so leftovers of an earlier run do
    // not affect it.
    if (mode >= 1)
        testsupport::ClearProfile();
    if (mode == 2)
        QDir(platform::folders::ProgramDataDir()).removeRecursively();
    QFile::remove(busyPath_);
}

QString Soak::Where(const Edition& edition) const
{
    return QStringLiteral("(seed %1, gesture %2, %3, %4 page)")
        .arg(options_.seed)
        .arg(gestureNumber_)
        .arg(QLatin1String(edition.name), PageName(window_ ? window_->CurrentPage() : 0));
}

void Soak::StartPanel(const Edition& edition)
{
    static const std::array<QStringList, 4> kCommandLines{
        QStringList{}, QStringList{QStringLiteral("/n")}, QStringList{QStringLiteral("/m")},
        QStringList{QStringLiteral("/WF.EXE")}};
    // Written before the window is built, so that the key is in place whenever the start-up reads
    // it.
    testsupport::WriteMachineKey(edition.cardKind,
                                 edition.inputBox ? QStringLiteral("1") : QString());
    card_ = std::make_unique<testsupport::RecordingCard>(edition.cards, busyPath_);
    window_ = std::make_unique<app::PanelWindow>(card_->Api(),
                                                 kCommandLines[rng_() % kCommandLines.size()]);
    // Replaced before Initialise, so a message during start-up is counted instead of waiting for a
    // user.
    window_->Seams().showMessage = [this](const QString&, const QString&,
                                          platform::PanelShell::Icon) { ++messages_; };
    window_->Seams().openUrl = [](const QUrl&) { return true; };
    window_->Initialise();
    InstallDialogs();
    // A panel that starts hidden is brought up from its tray icon.
    if (!window_->isVisible())
        window_->OnNotifyIcon(platform::mouseevent::LeftDoubleClick);
    // Gestures keeps a reference to rng_, so the stream runs on from edition to edition instead of
    // starting afresh.
    gestures_ = std::make_unique<Gestures>(*window_, rng_, busyPath_);
}

void Soak::InstallDialogs()
{
    const auto suffixOf = [](const QString& filter) {
        return filter.contains(QLatin1String(".env")) ? QStringLiteral("env")
                                                      : QStringLiteral("wf");
    };
    // Open: a file saved earlier (of any edition), now and then one of the
    // other kind, or a cancel.
    window_->Files()->dialogs.open = [this, suffixOf](QWidget*, const QString&, const QString&,
                                                      const QString&, const QString& filter,
                                                      const QString&) {
        const bool anyKind = answers_() % 8 == 0;
        const QStringList pattern{anyKind ? QStringLiteral("*")
                                          : QStringLiteral("*.") + suffixOf(filter)};
        // Sorted by name, so that the same draw picks the same file in a repeat.
        const QStringList files = QDir(filesFolder_).entryList(pattern, QDir::Files, QDir::Name);
        // One more outcome than there are files: with three files the pick is 0 to 3, and 3
        // returns an empty path, the cancel. With no files the answer is a cancel each time.
        const uint64_t pick = answers_() % static_cast<uint64_t>(files.size() + 1);
        return pick < static_cast<uint64_t>(files.size())
                   ? filesFolder_ + QLatin1Char('/') + files[static_cast<qsizetype>(pick)]
                   : QString();
    };
    window_->Files()->dialogs.save = [this, suffixOf](QWidget*, const QString&, const QString&,
                                                      const QString&, const QString& filter,
                                                      const QString&, bool) {
        // One save in five is cancelled. The others share four names per suffix, soak0 to soak3,
        // so later saves meet existing files.
        if (answers_() % 5 == 0)
            return QString();
        return QStringLiteral("%1/soak%2.%3")
            .arg(filesFolder_)
            .arg(answers_() % 4)
            .arg(suffixOf(filter));
    };
    window_->Files()->dialogs.confirmWarning = [this](QWidget*, const QString&, const QString&) {
        return answers_() % 2 == 0;
    };
    window_->Files()->dialogs.showError = [this](QWidget*, const QString&, const QString&) {
        ++messages_;
    };
}

void Soak::EndPanel()
{
    gestures_.reset();
    if (window_) {
        // The exit is requested and the loop turned before the window is deleted, so that work the
        // exit queues can still run.
        window_->RequestExit();
        Settle();
    }
    window_.reset();
    card_.reset();
}

void Soak::Settle()
{
    // From here on the closer may close any pop-up, not just those inside an exec(). RunEdition
    // switches this off again before the next gesture.
    closer_->SetGestureOver(true);
    // Menus chosen from a pop-up run from the loop and may open another.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents();
        // The guard limits a round to about 2 seconds (1000 waits of 2 ms) and the four rounds to
        // about 8. A dialog that will not close therefore reaches CheckAfter as a violation before
        // the watchdog's 60 seconds are over.
        for (int guard = 0; PopupCloser::AnyOpen() && guard < 1000; ++guard)
            QTest::qWait(2);
    }
    QCoreApplication::processEvents();
}

std::optional<Violation> Soak::CheckAfter(bool drag, int cardBefore,
                                          const routing::RouteRows& rowsBefore)
{
    Settle();
    if (PopupCloser::AnyOpen())
        return Violation{
            QStringLiteral("no pop-up or dialog stays open"),
            QLatin1String((QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                             : QApplication::activePopupWidget())
                              ->metaObject()
                              ->className())};
    // Closed to the tray: the user brings it back with a double click on the icon.
    if (!window_->isVisible()) {
        window_->OnNotifyIcon(platform::mouseevent::LeftDoubleClick);
        Settle();
    }
    // PanelAnswers comes first because it turns the loop, so work still queued is done before the
    // other checks read the model.
    Check check = PanelAnswers(*window_);
    if (!check)
        check = BoxRowsAndCount(*window_);
    if (!check)
        check = LinksAfterRepaint(*window_);
    // Compares the card that was current before the gesture, since the gesture may have made
    // another card current.
    if (!check && drag)
        check = MidiAfterDrag(rowsBefore,
                              window_->Routing().routeTable[static_cast<std::size_t>(cardBefore)]);
    if (!check)
        check = BoxWindows(*window_);
    if (!check)
        check = RemoveInputsMenu(*window_);
    card_->Clear();
    return check;
}

std::optional<Soak::Fault> Soak::RunEdition(const Edition& edition)
{
    // The watchdog hears of the start before it begins, so a start-up that hangs is reported under
    // its edition.
    watchdog_->Beat(QStringLiteral("starting %1 (seed %2)")
                        .arg(QLatin1String(edition.name))
                        .arg(options_.seed));
    StartPanel(edition);
    recent_.clear();
    const routing::RouteRows none{};
    // With drag false, the card number 0 and the empty rows are not looked at.
    if (const Check check = CheckAfter(false, 0, none)) {
        // The text is built before EndPanel, because Where reads the page from the window.
        Fault fault{Where(edition) + QStringLiteral(": start-up"), *check, {}};
        EndPanel();
        return fault;
    }
    for (int i = 0; i < kGesturesPerEdition && clock_.elapsed() < 1000LL * options_.seconds; ++i) {
        ++gestureNumber_;
        const Gesture gesture = gestures_->Next();
        const QString what = Where(edition) + QStringLiteral(": ") + gesture.Text();
        // Sent before Perform, so that the watchdog can name the gesture that never returned.
        watchdog_->Beat(what);
        if (options_.trace)
            Print(what);
        const int card = window_->Cards().currentCard;
        const routing::RouteRows rows =
            window_->Routing().routeTable[static_cast<std::size_t>(card)];
        // Copies, not references: the model changes during Perform, and the comparisons below need
        // the state before it.
        const auto routeTable = window_->Routing().routeTable;
        const auto boxRows = BoxRows(window_->Routing());
        // Counted under the page the gesture starts on, even if it leads to another.
        counts_[QLatin1String(edition.name)][PageName(window_->CurrentPage())] += 1;
        closer_->SetGestureOver(false);
        gestures_->Perform(gesture);
        if (const Check check = CheckAfter(gesture.IsDrag(), card, rows)) {
            // recent_ does not yet hold this gesture, which is added only after its checks pass,
            // so the report lists just those before it.
            Fault fault{what, *check, recent_};
            EndPanel();
            return fault;
        }
        recent_ << what;
        if (recent_.size() > kRecentGestures)
            recent_.removeFirst();
        // Compared after the checks, so changes made by menu items that ran while the panel
        // settled count for this gesture too.
        routingChanges_ += routeTable != window_->Routing().routeTable ? 1 : 0;
        boxChanges_ += boxRows != BoxRows(window_->Routing()) ? 1 : 0;
    }
    EndPanel();
    return std::nullopt;
}

void Soak::PrintCounts() const
{
    Print(QStringLiteral("gestures by edition and page:"));
    for (auto edition = counts_.cbegin(); edition != counts_.cend(); ++edition) {
        QStringList pages;
        for (auto page = edition.value().cbegin(); page != edition.value().cend(); ++page)
            pages << QStringLiteral("%1 %2").arg(page.key()).arg(page.value());
        Print(QStringLiteral("  %1: %2").arg(edition.key(), pages.join(QStringLiteral(", "))));
    }
    Print(QStringLiteral(
              "  %1 gestures changed the routing, %2 the boxes; %3 pop-ups and dialogs closed, "
              "%4 of their items chosen, %5 messages answered")
              .arg(routingChanges_)
              .arg(boxChanges_)
              .arg(closer_->closed)
              .arg(closer_->chosen)
              .arg(messages_));
    // Run returns early on a fault, so this line is reached only when no check failed.
    Print(QStringLiteral("quillon_soak: %1 gestures in %2 s with seed %3, every invariant held")
              .arg(gestureNumber_)
              .arg(static_cast<double>(clock_.elapsed()) / 1000.0, 0, 'f', 1)
              .arg(options_.seed));
}

} // namespace soak

#include "app/PanelApp.h"

#include "app/PanelWindow.h"
#include "card/CardLibrary.h"
#include "platform/Command.h"
#include "platform/Folders.h"
#include "platform/LocalChannel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

// End 0 is read by the notifier, end 1 is written by the handler; both are process-wide because a
// signal handler gets no object.
int signalPipe[2] = {-1, -1};

// How long a second start waits for the running panel to say it shows.
constexpr int kHandOverAnswerMs = 1000;

void OnSignal(int)
{
    // A handler may call only async-signal-safe functions. write is one, while Qt calls and
    // allocation are not.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void PrintError(const QString& text)
{
    std::fprintf(stderr, "quillonpanel: %s\n", qPrintable(text));
}

// Who drives the cards, as far as /proc tells.
QString MachineHeldText(const QString& lockPath)
{
    const pid_t pid = platform::FileLock::KernelHolder(lockPath);
    const QString user = platform::FileLock::HolderUser(pid);
    QString holder = user.isEmpty() ? QStringLiteral("another panel")
                                    : QStringLiteral("the panel of user %1").arg(user);
    if (pid > 0)
        holder += QStringLiteral(" (process %1)").arg(pid);
    return QStringLiteral(
               "the cards of this machine are driven by %1; one panel drives them at a time")
        .arg(holder);
}

} // namespace

PanelApp::PanelApp(QStringList arguments, QObject* parent)
    : QObject(parent), arguments_(std::move(arguments))
{
}

PanelApp::~PanelApp() = default;

int PanelApp::Start()
{
    // Watched from the start, so a signal during start-up still ends the
    // panel through its save once the event loop runs.
    WatchTerminationSignals();
    server_ = std::make_unique<platform::LocalServer>();
    QString error;
    switch (server_->ClaimName(QLatin1String(kWindowClass), &error)) {
    case platform::LocalServer::Claim::AnotherRuns:
        // A second start only brings the running panel forward and ends.
        switch (HandOver()) {
        case HandOverResult::Shown:
            return 0;
        case HandOverResult::Unanswered: {
            const pid_t holder =
                platform::LocalServer::Server(QLatin1String(kWindowClass)).value_or(0);
            PrintError(
                QStringLiteral("a panel already runs but does not answer (process %1); it comes "
                               "forward once it answers; no second panel is started")
                    .arg(platform::FileLock::HolderText(holder)));
            return 1;
        }
        case HandOverResult::NotTaken:
            break;
        }
        PrintError(QStringLiteral(
            "a panel already runs but did not take the hand-over; no second panel is started"));
        return 1;
    case platform::LocalServer::Claim::AnotherIsSilent:
        // Stopped or busy, but alive: a second panel would drive the card too.
        PrintError(QStringLiteral(
                       "a panel already runs but does not answer (%1); no second panel is started")
                       .arg(error));
        return 1;
    case platform::LocalServer::Claim::Failed:
        // Without its server no start could tell whether another panel drives the card.
        PrintError(
            QStringLiteral("cannot make sure no other panel runs (%1); the panel does not start")
                .arg(error));
        return 1;
    case platform::LocalServer::Claim::Claimed:
        break;
    }

    // One panel drives the machine's cards: another user's session (a second
    // seat, a switched user) may run one. Asked before the card library is
    // loaded; held until the process ends.
    const QString machineLockPath = platform::folders::MachineLockPath();
    switch (machineLock_.TryLockReadOnly(machineLockPath, &error)) {
    case platform::FileLock::Result::Held:
        PrintError(MachineHeldText(machineLockPath));
        return 1;
    case platform::FileLock::Result::Failed:
        PrintError(QStringLiteral("cannot make sure no other panel drives the cards of this "
                                  "machine (%1); the panel does not start")
                       .arg(error));
        return 1;
    case platform::FileLock::Result::Taken:
        break;
    }

    library_ = std::make_unique<card::CardLibrary>();
    if (!library_->Load(&error)) {
        PrintError(error);
        return 1;
    }
    window_ = std::make_unique<PanelWindow>(library_->Api(), arguments_);
    if (!window_->Initialise()) {
        PrintError(QStringLiteral("the card-control library %1 reports no version (DLLGetVer 0)")
                       .arg(library_->LoadedPath()));
        return 1;
    }
    window_->Seams().companionTitled = [this](const QString& title) {
        return server_->FindByTitle(title).has_value();
    };
    window_->Seams().companionByClass = [this](const QString& className) {
        return server_->FindByClass(className);
    };
    window_->Seams().postToCompanion = [this](quintptr id,
                                              const platform::ChannelMessage& message) {
        return server_->PostTo(id, message);
    };
    server_->SetHandler(
        [this](const platform::ChannelMessage& message, const platform::Companion& sender) {
            return window_->OnChannelMessage(message, sender);
        });
    if (exitAfterFirstPaint && window_->centralWidget())
        window_->centralWidget()->installEventFilter(this);
    return -1;
}

bool PanelApp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == window_->centralWidget()) {
        watched->removeEventFilter(this);
        // Once this paint has been drawn; nothing is saved.
        QMetaObject::invokeMethod(
            this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

PanelApp::HandOverResult PanelApp::HandOver()
{
    platform::LocalClient client;
    if (!client.Connect(QLatin1String(kWindowClass)))
        return HandOverResult::NotTaken;
    platform::ChannelMessage show;
    show.msg = platform::message::NotifyIcon;
    show.lParam = platform::mouseevent::LeftDoubleClick;
    platform::ChannelMessage hardwarePage;
    hardwarePage.msg = platform::message::Command;
    hardwarePage.wParam = cmd::HardwarePage;
    if (!client.Post(show) || !client.Post(hardwarePage))
        return HandOverResult::NotTaken;
    // A stopped or busy panel takes the connection into its socket's queue
    // and the posts into its buffer without running: only its answer to the
    // presence check says that it shows.
    platform::ChannelMessage presence;
    presence.msg = platform::message::User;
    presence.wParam = platform::usermessage::Presence;
    return client.Send(presence, kHandOverAnswerMs) ? HandOverResult::Shown
                                                    : HandOverResult::Unanswered;
}

void PanelApp::WatchTerminationSignals()
{
    // Ending by signal or by the session ends the panel the way "E&xit" does,
    // so the configuration is saved once.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        signalNotifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(signalNotifier_, &QSocketNotifier::activated, this, &PanelApp::OnTerminationSignal);
        struct sigaction action = {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
            sigaction(signalNumber, &action, nullptr);
    }
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            if (window_)
                window_->RequestExit();
        });
    }
}

void PanelApp::OnTerminationSignal()
{
    char byte = 0;
    // Takes out one byte; left unread, it would make the notifier fire again and again. Bytes from
    // further signals fire it anew.
    [[maybe_unused]] const auto readBytes = ::read(signalPipe[0], &byte, 1);
    if (window_)
        window_->RequestExit();
    else
        QCoreApplication::exit(1);
}

} // namespace app

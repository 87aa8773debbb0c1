#pragma once

// A Wayland compositor of the test's own (weston's headless back end), for
// the tests that look at the panel under Wayland, and the screen as weston
// shows it. The back end has no seat: nothing here types or points.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class Weston
{
public:
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    Weston() = default;
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // The socket's name (in $XDG_RUNTIME_DIR, the sandbox's own), or nothing
    // when weston cannot run here. The output is kScreenWidth x kScreenHeight
    // logical pixels at the given scale (a HiDPI screen at 2), so its
    // pictures hold scale x that many.
    std::optional<std::string> Start(int scale = 1)
    {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr)
            return std::nullopt;
        const std::string name = "quillon-wayland-" + std::to_string(getpid());
        const std::string socketPath = std::string(runtime) + "/" + name;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const std::string socket = "--socket=" + name;
            const std::string width = "--width=" + std::to_string(kScreenWidth);
            const std::string height = "--height=" + std::to_string(kScreenHeight);
            const std::string outputScale = "--scale=" + std::to_string(scale);
            // The headless back end draws only with pixman; --debug lets
            // weston-screenshooter take the screen; no idle blanking, which
            // would stop the output's repaints and so the screenshots.
            execlp("weston", "weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
                   "--idle-time=0", "--no-config", socket.c_str(), width.c_str(), height.c_str(),
                   outputScale.c_str(), "--log=/dev/null", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid_ < 0)
            return std::nullopt;
        // Ready once its socket takes connections.
        for (int attempt = 0; attempt < 300; ++attempt) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return std::nullopt;
            }
            if (Accepts(socketPath)) {
                name_ = name;
                return name;
            }
            usleep(100 * 1000);
        }
        return std::nullopt;
    }

    // Starts the compositor and points the application made next at it (the
    // wayland platform); false when it cannot run here.
    bool StartForThisProcess()
    {
        const std::optional<std::string> name = Start();
        if (!name)
            return false;
        setenv("WAYLAND_DISPLAY", name->c_str(), 1);
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        return true;
    }

    // The whole output as weston shows it; null when no picture came.
    QImage Screen() const
    {
        QTemporaryDir folder;
        QProcess shooter;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromStdString(name_));
        shooter.setProcessEnvironment(environment);
        // It writes wayland-screenshot-DATE.png into its working folder.
        shooter.setWorkingDirectory(folder.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(20000)) {
            shooter.kill();
            shooter.waitForFinished();
            return {};
        }
        const QStringList shots =
            QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
        return shots.size() == 1 ? QImage(folder.filePath(shots.first())) : QImage();
    }

    ~Weston()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    static bool Accepts(const std::string& socketPath)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (socketPath.size() >= sizeof(address.sun_path))
            return false;
        socketPath.copy(address.sun_path, socketPath.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const bool connected =
            connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        close(fd);
        return connected;
    }

    pid_t pid_ = -1;
    std::string name_;
};

} // namespace testsupport

#pragma once

// What the user session reads off its own X display and the simulated
// card's call log: the display used as a user uses one (the pointer through
// xdotool, the windows through quillon_window_grab, QUILLON_GRAB_PATH), the
// panel's window and menus on it, pictures found in a grab, calls in the log.

#include "controls/BitmapHelpers.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "routing/ConnectionLines.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sys/prctl.h>
#include <utility>

namespace e2e {

using geometry::Point;

inline const QString kGrab = QStringLiteral(QUILLON_GRAB_PATH);

// Generous: a sanitized build on two busy cores takes seconds to start.
constexpr int kWaitMs = 60000;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

inline QString LogFile()
{
    return testsupport::SandboxRoot() + "/sim.log";
}

inline QString Log()
{
    return QString::fromUtf8(testsupport::ReadFile(LogFile()));
}

// The argument after `call` in its last line of the log ("_SetVolume 1 50 -> 1"
// gives 50 for "_SetVolume 1").
inline std::optional<int> LastArgument(const QString& log, const QString& call)
{
    const QStringList lines = log.split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (!line->startsWith(call + ' '))
            continue;
        bool isNumber = false;
        const int value = line->mid(call.size() + 1).section(' ', 0, 0).toInt(&isNumber);
        return isNumber ? std::optional<int>(value) : std::nullopt;
    }
    return std::nullopt;
}

// Polls the probe until it gives a value (or true), for up to kWaitMs.
template <typename Probe> auto WaitFor(Probe probe) -> decltype(probe())
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (auto value = probe())
            return value;
        if (clock.elapsed() > kWaitMs)
            return {};
        QTest::qWait(100);
    }
}

inline QPoint ToQt(Point p)
{
    return {p.x, p.y};
}

// How many of the picture's pixels the image does not show unchanged at `at`.
inline qsizetype Differing(const QImage& image, const QImage& picture, QPoint at)
{
    if (picture.isNull())
        return 1;
    qsizetype differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint p = at + QPoint(x, y);
            if (!image.rect().contains(p) ||
                (image.pixel(p) & 0xFFFFFFu) != (picture.pixel(x, y) & 0xFFFFFFu))
                ++differing;
        }
    return differing;
}

inline double ShareShown(const QImage& image, const QImage& picture, QPoint at)
{
    const qsizetype all = qsizetype(picture.width()) * picture.height();
    return all == 0 ? 0.0 : 1.0 - double(Differing(image, picture, at)) / double(all);
}

inline bool ShowsPicture(const QImage& image, int picture, Point at)
{
    return Differing(image, controls::LoadBitmapResource(picture), ToQt(at)) == 0;
}

// Where an area of a picture holds marks that stand out from its background
// (its commonest colour): along x the words of a menu bar, along y the items
// of a menu. Marks at most `gap` apart form one run, given as its first and
// last coordinate. Grey (disabled) text does not stand out.
inline QList<std::pair<int, int>> MarkedRuns(const QImage& image, const QRect& area,
                                             Qt::Orientation along, int gap)
{
    const QRect inside = area & image.rect();
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFFu];
    QRgb background = 0;
    int most = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        if (count.value() > most) {
            most = count.value();
            background = count.key();
        }
    const auto standsOut = [background](QRgb c) {
        return std::max({std::abs(qRed(c) - qRed(background)),
                         std::abs(qGreen(c) - qGreen(background)),
                         std::abs(qBlue(c) - qBlue(background))}) >= 96;
    };
    const bool horizontal = along == Qt::Horizontal;
    const int first = horizontal ? inside.left() : inside.top();
    const int last = horizontal ? inside.right() : inside.bottom();
    const int acrossFirst = horizontal ? inside.top() : inside.left();
    const int acrossLast = horizontal ? inside.bottom() : inside.right();
    QList<std::pair<int, int>> runs;
    for (int i = first; i <= last; ++i) {
        bool marked = false;
        for (int j = acrossFirst; j <= acrossLast && !marked; ++j)
            marked = standsOut(horizontal ? image.pixel(i, j) : image.pixel(j, i));
        if (!marked)
            continue;
        if (!runs.isEmpty() && i - runs.last().second <= gap)
            runs.last().second = i;
        else
            runs.append({i, i});
    }
    return runs;
}

inline int Middle(const std::pair<int, int>& run)
{
    return (run.first + run.second) / 2;
}

// The pixels the link curve between two jack centres covers on the page.
inline QList<QPoint> CurvePixels(QPoint from, QPoint to)
{
    QImage mask(geometry::kWidePageWidth, geometry::kPageHeight, QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter painter(&mask);
        routing::CurveItem(0, from, to).Draw(painter, 0xFFFFFFu);
    }
    QList<QPoint> pixels;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if ((mask.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu)
                pixels.append({x, y});
    return pixels;
}

inline double ShareInColour(const QImage& page, const QList<QPoint>& pixels, QColor colour)
{
    if (pixels.isEmpty())
        return 0.0;
    const auto inColour = std::count_if(pixels.begin(), pixels.end(), [&](QPoint p) {
        return page.rect().contains(p) && (page.pixel(p) & 0xFFFFFFu) == (colour.rgb() & 0xFFFFFFu);
    });
    return double(inColour) / double(pixels.size());
}

// Where the fader's thumb shows: the top of the thumb picture in its column,
// in page coordinates; nullopt when the column shows no thumb.
inline std::optional<int> ThumbTop(const QImage& page, Point fader)
{
    const QImage thumb = controls::LoadBitmapResource(res::kChannelFaderThumb);
    const int trackHeight = controls::BitmapResourceSize(res::kChannelFaderTrack).height();
    const QPoint column(fader.x + geometry::kFaderThumbX, fader.y);
    for (int y = 0; y + thumb.height() <= trackHeight; ++y)
        if (Differing(page, thumb, column + QPoint(0, y)) == 0)
            return column.y() + y;
    return std::nullopt;
}

// The panel's main window on the screen: the X window is the menu bar with
// the page area below it.
struct PanelOnScreen
{
    quint64 window = 0;
    QRect frame;

    int MenuHeight() const { return frame.height() - geometry::kPageHeight; }
    QPoint OnScreen(Point page) const
    {
        return frame.topLeft() + QPoint(page.x, MenuHeight() + page.y);
    }
};

// An open menu: its window and the rows of its enabled items.
struct OpenMenu
{
    quint64 window = 0;
    QRect frame;
    QList<std::pair<int, int>> items;
};

// The test's own X display, used as a user uses one: the pointer through
// xdotool, what the windows show through quillon_window_grab.
class Desktop
{
public:
    ~Desktop() { Stop(); }

    // Empty when the server runs, else why it could not start.
    QString Start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return QStringLiteral("Xvfb is not installed");
        // The server ends with the test, whatever way the test ends.
        server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // The server takes the first free display and names it on its standard output.
        server_.start(program, {"-displayfd", "1", "-screen", "0",
                                QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
                                "-nolisten", "tcp", "-noreset"});
        if (!server_.waitForStarted(kWaitMs))
            return "Xvfb does not start: " + server_.errorString();
        QByteArray answer;
        QElapsedTimer clock;
        clock.start();
        while (!answer.contains('\n') && clock.elapsed() < kWaitMs &&
               server_.state() == QProcess::Running) {
            server_.waitForReadyRead(200);
            answer += server_.readAllStandardOutput();
        }
        bool isNumber = false;
        const int number = answer.trimmed().toInt(&isNumber);
        if (!answer.contains('\n') || !isNumber)
            return "Xvfb names no display: " +
                   QString::fromLocal8Bit(server_.readAllStandardError());
        name_ = ':' + QString::number(number);
        return {};
    }

    void Stop()
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished();
        }
    }

    // The environment of a program on this display: the panel's on the
    // simulated card with its call log.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", name_);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.remove("XAUTHORITY");
        environment.insert("QUILLON_SIM_LOG", LogFile());
        return environment;
    }

    // What xdotool printed; a search that finds nothing prints nothing.
    QString Xdo(const QStringList& arguments) const
    {
        QProcess xdotool;
        xdotool.setProcessEnvironment(Environment());
        xdotool.start(QStringLiteral("xdotool"), arguments);
        if (!xdotool.waitForFinished(kWaitMs)) {
            xdotool.kill();
            xdotool.waitForFinished();
            return {};
        }
        return QString::fromLocal8Bit(xdotool.readAllStandardOutput());
    }

    QList<quint64> VisibleWindows(pid_t pid) const
    {
        QList<quint64> windows;
        const QStringList ids = Xdo({"search", "--onlyvisible", "--pid", QString::number(pid)})
                                    .split('\n', Qt::SkipEmptyParts);
        for (const QString& id : ids)
            windows << id.trimmed().toULongLong();
        return windows;
    }

    QRect Geometry(quint64 window) const
    {
        QHash<QString, int> values;
        for (const QString& line : Xdo({"getwindowgeometry", "--shell", QString::number(window)})
                                       .split('\n', Qt::SkipEmptyParts))
            values[line.section('=', 0, 0)] = line.section('=', 1).toInt();
        return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"),
                     values.value("HEIGHT"));
    }

    QImage Grab(quint64 window) const
    {
        const QString file = testsupport::SandboxRoot() + "/grab.png";
        QFile::remove(file);
        QProcess grab;
        grab.setProcessEnvironment(Environment());
        grab.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        grab.start(kGrab, {QString::number(window), file});
        if (!grab.waitForFinished(kWaitMs) || grab.exitStatus() != QProcess::NormalExit ||
            grab.exitCode() != 0)
            return {};
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

    void Click(QPoint at) const { Xdo({"mousemove", X(at), Y(at), "click", "1"}); }

    // Press, move the pointer in steps as a hand does, release.
    void Drag(QPoint from, QPoint to) const
    {
        constexpr int kSteps = 8;
        QStringList arguments{"mousemove", X(from), Y(from), "mousedown", "1"};
        for (int step = 1; step <= kSteps; ++step) {
            const QPoint at = from + (to - from) * step / kSteps;
            arguments << "sleep"
                      << "0.05"
                      << "mousemove" << X(at) << Y(at);
        }
        arguments << "sleep"
                  << "0.05"
                  << "mouseup"
                  << "1";
        Xdo(arguments);
    }

    // Off every window, so that no tool tip covers what is read next.
    void PointerAway() const
    {
        Xdo({"mousemove", QString::number(kScreenWidth - 5), QString::number(kScreenHeight - 5)});
    }

private:
    static QString X(QPoint p) { return QString::number(p.x()); }
    static QString Y(QPoint p) { return QString::number(p.y()); }

    QProcess server_;
    QString name_;
};
} // namespace e2e

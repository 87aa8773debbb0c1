// The smallest Qt widget program that shows one window and paints it: the
// floor of the panel's start-up. It ends with status 0 right after the
// window's first paint, as the panel does with --exit-after-first-paint.
//
// Given TICK_SECONDS it is instead the floor of the panel's CPU while its
// meters run, the same work done the plain way: every 90 ms, as the panel's
// refresh timer, it asks for a repaint of the mixer page's meter bars
// (update() of each bar's rectangle) and its paint draws each bar asked for,
// its unlit and its lit part, with drawImage; it ends with status 0 after
// TICK_SECONDS.
// Usage: quillon_bench_minimal_window WIDTH HEIGHT [TICK_SECONDS]

#include "resources/Geometry.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace {

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
    }
};

// Ends the program once the first paint has been drawn.
class FirstPaint : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

// The window with the mixer page's meter bars, their levels moving at every
// tick of a 90 ms timer.
class MeterWindow : public Window
{
public:
    MeterWindow()
    {
        for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars())
            bars_ += BarRect(bar);
        connect(&timer_, &QTimer::timeout, this, &MeterWindow::Tick);
        timer_.start(90);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (lit_.isNull()) {
            lit_ = Picture(Qt::green);
            unlit_ = Picture(Qt::darkGray);
        }
        QPainter painter(this);
        // A tick's paint lies within the bars; any other paints the rest too.
        if (!(event->region() - bars_).isEmpty())
            painter.fillRect(rect(), Qt::black);
        for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars()) {
            const QRect whole = BarRect(bar);
            if (!event->region().intersects(whole))
                continue;
            // Lit from the bottom, each part from its own picture.
            const int lit = (tick_ * 7 + bar.x) % (whole.height() + 1);
            const QRect unlit(whole.x(), whole.y(), whole.width(), whole.height() - lit);
            const QRect litPart(whole.x(), unlit.bottom() + 1, whole.width(), lit);
            painter.drawImage(unlit, unlit_, Source(unlit));
            painter.drawImage(litPart, lit_, Source(litPart));
        }
    }

private:
    static QRect BarRect(const geometry::MixerMeterBar& bar)
    {
        return {bar.x, geometry::kMixerMeterTop, bar.width, geometry::kMixerMeterLength};
    }

    // A picture of the window's size at its device pixel ratio.
    QImage Picture(QColor colour) const
    {
        QImage picture((QSizeF(size()) * devicePixelRatioF()).toSize(), QImage::Format_RGB32);
        picture.setDevicePixelRatio(devicePixelRatioF());
        picture.fill(colour);
        return picture;
    }

    // The part of a picture under a rectangle of the window, in its pixels.
    QRectF Source(const QRect& rect) const
    {
        return {QPointF(rect.topLeft()) * devicePixelRatioF(),
                QSizeF(rect.size()) * devicePixelRatioF()};
    }

    void Tick()
    {
        ++tick_;
        for (const geometry::MixerMeterBar& bar : geometry::MixerMeterBars())
            update(BarRect(bar));
    }

    QRegion bars_;
    QTimer timer_;
    QImage lit_, unlit_;
    int tick_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const int width = arguments.value(1).toInt();
    const int height = arguments.value(2).toInt();
    if (width <= 0 || height <= 0)
        return 2;
    const bool ticking = arguments.size() > 3;
    const int seconds = arguments.value(3).toInt();
    if (ticking && seconds <= 0)
        return 2;
    const std::unique_ptr<QWidget> window =
        ticking ? std::unique_ptr<QWidget>(std::make_unique<MeterWindow>())
                : std::make_unique<Window>();
    window->setFixedSize(width, height);
    FirstPaint firstPaint;
    if (ticking)
        QTimer::singleShot(seconds * 1000, [] { QCoreApplication::exit(0); });
    else
        window->installEventFilter(&firstPaint);
    window->show();
    return QApplication::exec();
}

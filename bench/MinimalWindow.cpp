// The smallest Qt widget program that shows one window and paints it: the
// floor of the panel's start-up. It ends with status 0 right after the
// window's first paint, as the panel does with --exit-after-first-paint.
//
// Given TICK_SECONDS it is instead the floor of the panel's CPU while its
// meters run: it wakes every 90 ms, as the panel's refresh timer does, puts
// one small image (one bar's change) straight on its window on the X
// server, as the panel's tick puts its bars, and ends with status 0 after
// TICK_SECONDS.
// Usage: quillon_bench_minimal_window WIDTH HEIGHT [TICK_SECONDS]

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <array>
#include <optional>
#include <xcb/xcb.h>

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

// One 10 x 3 image put on the window at every tick of a 90 ms timer.
class Ticker : public QObject
{
public:
    explicit Ticker(QWidget& window) : window_(window)
    {
        connect(&timer_, &QTimer::timeout, this, &Ticker::Tick);
        timer_.start(90);
    }

private:
    void Tick()
    {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || !window_.windowHandle() || !window_.windowHandle()->isExposed())
            return;
        xcb_connection_t* connection = x11->connection();
        const auto id = static_cast<xcb_window_t>(window_.winId());
        if (gc_ == 0) {
            gc_ = xcb_generate_id(connection);
            const uint32_t noExposures = 0;
            xcb_create_gc(connection, gc_, id, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        }
        pixels_.fill(++colour_ | 0xFF000000u);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc_, 10, 3, 10, 10, 0, 24,
                      static_cast<uint32_t>(pixels_.size() * sizeof(uint32_t)),
                      reinterpret_cast<const uint8_t*>(pixels_.data()));
        xcb_flush(connection);
    }

    QWidget& window_;
    QTimer timer_;
    xcb_gcontext_t gc_ = 0;
    uint32_t colour_ = 0;
    std::array<uint32_t, 10 * 3> pixels_{};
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
    Window window;
    window.setFixedSize(width, height);
    FirstPaint firstPaint;
    std::optional<Ticker> ticker;
    if (arguments.size() > 3) {
        const int seconds = arguments.value(3).toInt();
        if (seconds <= 0)
            return 2;
        ticker.emplace(window);
        QTimer::singleShot(seconds * 1000, [] { QCoreApplication::exit(0); });
    } else {
        window.installEventFilter(&firstPaint);
    }
    window.show();
    return QApplication::exec();
}

// The smallest Qt widget program that shows one window and paints it: the
// floor of the panel's start-up. It ends with status 0 right after the
// window's first paint, as the panel does with --exit-after-first-paint.
// Usage: quillon_bench_minimal_window WIDTH HEIGHT

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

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
    window.installEventFilter(&firstPaint);
    window.show();
    return QApplication::exec();
}

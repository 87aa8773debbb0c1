#pragma once

#include "controls/BitmapHelpers.h"
#include "platform/Command.h"
#include "resources/BitmapResource.h"
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QList>
#include <QPainter>
#include <QTest>
#include <QWidget>

// Small fixtures of the control tests. Mouse events travel through the
// window system (QTEST_QPA_MOUSE_HANDLING), so Qt's own routing of presses,
// grabs, double clicks and pop-ups is part of what is tested.
namespace controltest {

// One command as a control sent it.
struct Sent
{
    uint32_t wParam = 0;
    intptr_t lParam = 0;
    bool operator==(const Sent&) const = default;
};

// Collects the commands the controls report, as the main window gets them.
class RecordingTarget final : public platform::CommandTarget
{
public:
    void OnCommand(platform::Command command) override
    {
        commands.append(Sent{command.wParam, command.lParam});
    }

    QList<uint32_t> WParams() const
    {
        QList<uint32_t> result;
        for (const Sent& c : commands)
            result.append(c.wParam);
        return result;
    }

    QList<Sent> commands;
};

// A page-like parent painted in one colour, so whatever a control leaves
// unpainted shows it; it records the keys that reach it.
class HostWindow final : public QWidget
{
public:
    static constexpr QRgb kBackground = qRgb(12, 34, 56);

    HostWindow() { resize(400, 320); }

    bool ShowActive()
    {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }

    int keysReceived = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(kBackground)); }
    void keyPressEvent(QKeyEvent*) override { ++keysReceived; }
    void keyReleaseEvent(QKeyEvent*) override { ++keysReceived; }
};

// The widget as it shows now.
inline QImage Grab(QWidget* widget, const QRect& part = QRect(QPoint(0, 0), QSize(-1, -1)))
{
    return widget->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether image shows (the part of) picture with the part's top-left at `at`;
// every pixel must lie inside the image.
inline bool ShowsPicture(const QImage& image, QPoint at, const QImage& picture,
                         QRect part = QRect())
{
    if (picture.isNull())
        return false;
    if (part.isNull())
        part = picture.rect();
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            const QPoint p = at + QPoint(x, y);
            if (!image.rect().contains(p) ||
                image.pixel(p) != source.pixel(part.topLeft() + QPoint(x, y)))
                return false;
        }
    }
    return true;
}

// Whether every pixel of area has the colour.
inline bool IsFilled(const QImage& image, const QRect& area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!image.rect().contains(x, y) || image.pixel(x, y) != colour)
                return false;
    return !area.isEmpty();
}

// Whether the cursor is the controls' pointing hand: cursor resource 245 at
// its hot spot, or the platform's pointing hand while the skin has none.
inline bool IsHandCursor(const QCursor& cursor)
{
    const QImage resource = controls::LoadCursorImage(res::kHandCursor);
    if (resource.isNull())
        return cursor.shape() == Qt::PointingHandCursor;
    return cursor.shape() == Qt::BitmapCursor &&
           cursor.hotSpot() == res::CursorHotSpot(res::kHandCursor) &&
           cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32) ==
               resource.convertToFormat(QImage::Format_ARGB32);
}

inline Sent CommandOf(uint16_t low, uint16_t high, intptr_t lParam)
{
    return Sent{platform::MakeLong(low, high), lParam};
}

} // namespace controltest

namespace QTest {
template <> inline char* toString(const controltest::Sent& c)
{
    return qstrdup(QStringLiteral("(lo %1, hi %2, lParam %3)")
                       .arg(platform::LoWord(c.wParam))
                       .arg(platform::HiWord(c.wParam))
                       .arg(c.lParam)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

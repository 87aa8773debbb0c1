#include "app/NotifyIcon.h"

#include "controls/BitmapHelpers.h"
#include "platform/Command.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QSystemTrayIcon>
#include <algorithm>

namespace app {

namespace {

constexpr int kTipLimit = 127;
const QString kStatusNotifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

QIcon IconFromResource(int number)
{
    QIcon icon;
    // A size the resource lacks is skipped; with none found the icon is empty.
    for (int size : {16, 32, 48})
        if (const QImage image = controls::LoadIconResource(number, size); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

// A font asked for by the height of its text cell (ascent and descent) and
// the average width of its characters. Qt sizes a font by its em, and the
// cell is a different multiple of the em in each family, so the family is
// measured at a large size first.
QFont FontOfCell(const QString& family, QFont::Weight weight, int cellHeight, int averageWidth)
{
    constexpr int kMeasureSize = 100;
    QFont font(family);
    font.setWeight(weight);
    font.setPixelSize(kMeasureSize);
    const QFontMetricsF measured(font);
    const qreal em = kMeasureSize * cellHeight / measured.height();
    font.setPixelSize(std::max(1, qRound(em)));
    const qreal naturalWidth = measured.averageCharWidth() * em / kMeasureSize;
    font.setStretch(std::clamp(qRound(100 * averageWidth / naturalWidth), 1, 4000));
    return font;
}

} // namespace

BannerMenu::BannerMenu(QWidget* parent) : QMenu(parent)
{
    // Keeps the menu items to the right of the banner strip.
    setContentsMargins(kBannerWidth, 0, 0, 0);
}

void BannerMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    QPainter painter(this);
    // The banner spans the whole menu: the item's own height plus every item's.
    const QRect banner(0, 0, kBannerWidth, height());
    const int span = banner.bottom() - banner.top();
    float s = 0.0f;
    for (int i = 0; i <= span; ++i) {
        s = static_cast<float>(i) * 255.0f / static_cast<float>(banner.height());
        const int red = std::min(static_cast<int>(s), 255);
        // Each line is one row of the banner's pixels, at any device pixel ratio.
        painter.fillRect(banner.left(), banner.bottom() - i, banner.width(), 1,
                         QColor(red, (i / 10) % 256, (i / 15) % 256));
    }
    // The letters are sized from the banner's right edge, one past its last column.
    const int edge = banner.x() + banner.width();
    const QFont font =
        FontOfCell(QStringLiteral("Times New Roman"), QFont::Bold, edge * 3 / 4, edge / 3);
    painter.setFont(font);
    // A descender that reaches past the banner's edge ends there.
    painter.setClipRect(banner);
    const qreal ascent = QFontMetricsF(font, this).ascent();
    // Each point is the top-left corner of the text cell; the text reads
    // bottom to top, the letters' tops towards the banner's left edge.
    const auto drawUpwards = [&painter, ascent](QPoint at, QColor colour) {
        painter.save();
        painter.translate(at);
        painter.rotate(-90);
        painter.setPen(colour);
        painter.drawText(QPointF(0, ascent), QStringLiteral("Quillon"));
        painter.restore();
    };
    drawUpwards(QPoint(banner.left() + 4, banner.bottom() - 6), QColor(0, 127, 127));
    drawUpwards(QPoint(banner.left() + 3, banner.bottom() - 5), Qt::white);
}

bool StatusNotifierWatcherOn(const QDBusConnection& bus)
{
    const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    return daemon && daemon->isServiceRegistered(kStatusNotifierWatcher).value();
}

NotifyIcon::NotifyIcon(Callback callback, QObject* parent)
    : QObject(parent), callback_(std::move(callback))
{
    singleClicksOnly = [] { return StatusNotifierWatcherOn(QDBusConnection::sessionBus()); };
}

// Defined here because unique_ptr needs the complete QSystemTrayIcon to delete it.
NotifyIcon::~NotifyIcon() = default;

void NotifyIcon::Add(int iconResource, const QString& tip)
{
    if (icon_)
        return;
    // Also a child, so a test finds it and plays the area's events to it.
    icon_ = std::make_unique<QSystemTrayIcon>(this);
    clickOpens_ = singleClicksOnly && singleClicksOnly();
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                switch (reason) {
                case QSystemTrayIcon::DoubleClick:
                    callback_(platform::mouseevent::LeftDoubleClick);
                    break;
                case QSystemTrayIcon::Trigger:
                    // A tray that reports double clicks also reports each
                    // click before them; only where no double click ever
                    // comes does one click open the panel.
                    if (clickOpens_)
                        callback_(platform::mouseevent::LeftDoubleClick);
                    break;
                case QSystemTrayIcon::Context:
                    callback_(platform::mouseevent::RightDown);
                    break;
                default:
                    break;
                }
            });
    Modify(iconResource, tip);
    icon_->show();
}

void NotifyIcon::Modify(int iconResource, const QString& tip)
{
    if (!icon_)
        return;
    iconResource_ = iconResource;
    icon_->setIcon(IconFromResource(iconResource));
    icon_->setToolTip(tip.left(kTipLimit));
}

void NotifyIcon::Delete()
{
    icon_.reset();
}

bool NotifyIcon::IsShown() const
{
    return icon_ != nullptr;
}

QString NotifyIcon::Tip() const
{
    return icon_ ? icon_->toolTip() : QString();
}

} // namespace app

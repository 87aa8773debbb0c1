/*
 * Shows an icon in the system tray and draws a menu with a banner at its left. NotifyIcon owns at
 * most one QSystemTrayIcon: Add makes it, Modify changes it, Delete drops it, and a null icon_
 * means that none is shown. Activations become mouse event codes for callback_, which is called
 * unchecked and so must not be empty.
 */
#include "app/NotifyIcon.h"

#include "controls/BitmapHelpers.h"
#include "platform/Command.h"

#include <QPainter>
#include <QPaintEvent>
#include <QSystemTrayIcon>

namespace app {

namespace {

constexpr int kTipLimit = 127;

QIcon IconFromResource(int number)
{
    QIcon icon;
    // A size the resource lacks is skipped; with none found the icon is empty.
    for (int size : {16, 32, 48})
        if (const QImage image = controls::LoadIconResource(number, size); !image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    return icon;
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
        // Rows count up from the bottom, where red is 0. In a menu 200 high the top row is i =
        // 199, with red 199 * 255 / 200 = 253, green 19 and blue 13.
        s = static_cast<float>(i) * 255.0f / static_cast<float>(banner.height());
        const int red = std::min(static_cast<int>(s), 255);
        painter.setPen(QColor(red, (i / 10) % 256, (i / 15) % 256));
        painter.drawLine(banner.left(), banner.bottom() - i, banner.right(), banner.bottom() - i);
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setBold(true);
    // With the banner 10 wide, right() is 9: the size is 27 / 4 = 6 pixels and the stretch 300 / 6
    // = 50.
    font.setPixelSize(std::max(1, banner.right() * 3 / 4));
    font.setStretch(std::max(1, 100 * (banner.right() / 3) / std::max(1, banner.right() * 3 / 4)));
    painter.setFont(font);
    const auto drawUpwards = [&painter](QPoint at, QColor colour) {
        painter.save();
        painter.translate(at);
        painter.rotate(-90);
        painter.setPen(colour);
        painter.drawText(QPoint(0, 0), QStringLiteral("Quillon"));
        painter.restore();
    };
    // The teal copy lies one pixel right of and above the white one drawn over it, like a shadow.
    drawUpwards(QPoint(banner.left() + 4, banner.bottom() - 6), QColor(0, 127, 127));
    drawUpwards(QPoint(banner.left() + 3, banner.bottom() - 5), Qt::white);
}

NotifyIcon::NotifyIcon(Callback callback, QObject* parent)
    : QObject(parent), callback_(std::move(callback))
{
}

// Defined here because unique_ptr needs the complete QSystemTrayIcon to delete it.
NotifyIcon::~NotifyIcon() = default;

void NotifyIcon::Add(int iconResource, const QString& tip)
{
    if (icon_)
        return;
    icon_ = std::make_unique<QSystemTrayIcon>();
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                switch (reason) {
                case QSystemTrayIcon::DoubleClick:
                // Trays that report only single clicks open the panel on one.
                case QSystemTrayIcon::Trigger:
                    callback_(platform::mouseevent::LeftDoubleClick);
                    break;
                case QSystemTrayIcon::Context:
                    callback_(platform::mouseevent::RightDown);
                    break;
                default:
                    break;
                }
            });
    // Modify does nothing without icon_, so it follows the icon's creation.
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

#pragma once

#include <QMenu>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QDBusConnection;
class QSystemTrayIcon;

namespace app {

// Whether a StatusNotifierItem host serves the notification area on this
// bus: its watcher's service is registered there. Qt then shows the icon as
// such an item, and those report a left click as one activation, never a
// double click.
bool StatusNotifierWatcherOn(const QDBusConnection& bus);

// A notification-icon menu with the drawn banner down its left margin: a
// gradient from black to red and "Quillon" written upwards.
class BannerMenu : public QMenu
{
    Q_OBJECT
public:
    static constexpr int kBannerWidth = 10;
    explicit BannerMenu(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The panel's icon in the notification area. Its events reach the main window
// as the callback message would: the mouse event code (0x203 double click,
// 0x204 right button). Where the area reports nothing but single clicks, a
// left click stands for the double click; elsewhere it does nothing. Without
// a notification area the panel runs on; a second start still reaches it.
class NotifyIcon : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(intptr_t mouseEvent)>;

    explicit NotifyIcon(Callback callback, QObject* parent = nullptr);
    ~NotifyIcon() override;

    // Whether the notification area reports only single clicks; asked when
    // the icon is added, as Qt chooses its kind of icon then. Tests say which
    // area they stand for.
    std::function<bool()> singleClicksOnly;

    // Adds the icon; while it exists this changes nothing.
    void Add(int iconResource, const QString& tip);
    void Modify(int iconResource, const QString& tip);
    void Delete();
    bool IsShown() const;
    QString Tip() const;
    int IconResource() const { return iconResource_; }

private:
    Callback callback_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    bool clickOpens_ = false;
    int iconResource_ = 0;
};

} // namespace app

#pragma once

#include <QMenu>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace app {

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
// 0x204 right button). Without a notification area the panel runs on; a second
// start still reaches it.
class NotifyIcon : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(intptr_t mouseEvent)>;

    explicit NotifyIcon(Callback callback, QObject* parent = nullptr);
    ~NotifyIcon() override;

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
    int iconResource_ = 0;
};

} // namespace app

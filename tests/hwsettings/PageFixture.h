#pragma once

#include "controls/BitmapHelpers.h"
#include "hwsettings/CHardwarePage.h"
#include "platform/Command.h"
#include "platform/Profile.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QList>
#include <QPaintEvent>
#include <QPainter>
#include <QSettings>
#include <QWidget>

namespace hwtest {

// The main window's part in the page's life: its page area paints the page's
// kept picture, and its command handler gives every command to the page
// first, as the main window does while the page is current.
class PageArea : public QWidget, public platform::CommandTarget
{
public:
    PageArea() { resize(623, 396); }

    void OnCommand(platform::Command command) override
    {
        commands << command;
        taken << (page != nullptr && page->OnCommand(command.Id(), command.Code()));
    }

    hwsettings::CHardwarePage* page = nullptr;
    QList<platform::Command> commands;
    QList<bool> taken; // what the page answered for each command

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        if (page != nullptr)
            controls::CopyPictureArea(painter, page->Picture(size(), devicePixelRatioF()),
                                      event->region());
    }
};

// A page on a page area, for a card of the given kind once it is built.
struct Panel
{
    Panel(int cardKind, const card::CardApi& ctl, bool outputMixerEdition = false)
        : page(area, area, ctl, profile, outputMixerEdition)
    {
        testsupport::WriteMachineKey(cardKind);
        area.page = &page;
    }

    template <typename T = QWidget> T* Find(const char* name) const
    {
        return area.findChild<T*>(QLatin1String(name));
    }
    QAbstractButton* Button(const char* name) const { return Find<QAbstractButton>(name); }

    PageArea area;
    platform::Profile profile;
    hwsettings::CHardwarePage page;
};

inline void ClearProfile()
{
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tarnwick Corp.", "WF").clear();
}

} // namespace hwtest

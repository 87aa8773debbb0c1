#pragma once

#include "controls/BitmapHelpers.h"
#include "hwsettings/CHardwarePage.h"
#include "platform/Command.h"
#include "platform/Profile.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPaintEvent>
#include <QPainter>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <memory>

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

// The rate radios by name, and the buffer sizes the recording card lists.
inline const QStringList kRateRadios{"rate22050", "rate32000", "rate44100",
                                     "rate48000", "rate88200", "rate96000"};
inline const QStringList kCardList{"64", "128", "256", "512", "1024", "2048"};

inline QStringList EntriesOf(const QComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

// The steps of the page tests: a fresh profile and recording card for each
// test, the page opened on it as the main window opens it, and its controls
// by name.
class PageTest
{
protected:
    void StartWithNewCard()
    {
        ClearProfile();
        card_ = std::make_unique<testsupport::RecordingCard>();
    }
    void EndPanelAndCard()
    {
        panel_.reset();
        card_.reset();
    }

    // The start-up's build, then the page command's Show and the first tick.
    Panel& Open(int cardKind, const card::CardApi* api = nullptr)
    {
        panel_ = std::make_unique<Panel>(cardKind, api != nullptr ? *api : card_->Api());
        panel_->page.Build();
        panel_->area.show();
        panel_->page.Show(true);
        panel_->page.Refresh();
        return *panel_;
    }
    QAbstractButton* Button(const char* name) const { return panel_->Button(name); }
    bool Visible(const char* name) const
    {
        const QWidget* control = panel_->Find(name);
        if (control == nullptr)
            QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(name)), __FILE__, __LINE__);
        return control != nullptr && control->isVisible();
    }
    QStringList CheckedRates() const
    {
        QStringList checked;
        for (const QString& name : kRateRadios)
            if (Button(qPrintable(name))->isChecked())
                checked << name;
        return checked;
    }
    QList<bool> RatesEnabled() const
    {
        QList<bool> enabled;
        for (const QString& name : kRateRadios)
            enabled << Button(qPrintable(name))->isEnabled();
        return enabled;
    }
    QString Readout() const { return panel_->Find<QLabel>("latencyReadout")->text(); }
    QComboBox* List() const { return panel_->Find<QComboBox>("bufferList"); }
    void Click(const char* name)
    {
        QAbstractButton* button = Button(name);
        QVERIFY2(button != nullptr && button->isVisible() && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The last command the page area's handler passed on, and whether the page took it.
    void ExpectCommand(int commandId, int code)
    {
        QVERIFY(!panel_->area.commands.isEmpty());
        QCOMPARE(int{panel_->area.commands.last().Id()}, commandId);
        QCOMPARE(int{panel_->area.commands.last().Code()}, code);
        QVERIFY(panel_->area.taken.last());
    }

    std::unique_ptr<testsupport::RecordingCard> card_;
    std::unique_ptr<Panel> panel_;
};

} // namespace hwtest

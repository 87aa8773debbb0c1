#pragma once

#include "card/CardApi.h"
#include "controls/BitmapHelpers.h"
#include "controls/CachedPicture.h"
#include "hwsettings/HardwarePageTable.h"
#include "hwsettings/HardwareRules.h"
#include "hwsettings/HardwareSettings.h"
#include "platform/Command.h"
#include "platform/Profile.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <array>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QWidget;

namespace controls {
class CBitmapPushButton;
}

namespace hwsettings {

// The Hardware Settings page: standard controls placed on the main window's
// page area at their client rectangles, two badges, and the refresh that
// keeps them in step with the card. Built once, shown and hidden with the
// page; the controls live as long as the page area.
class CHardwarePage : public QObject
{
    Q_OBJECT

public:
    // pageArea: the main window's page area, parent of every control.
    // target: where the controls' clicks go, as commands (the main window's
    // command handler, which passes them back to OnCommand).
    CHardwarePage(QWidget& pageArea, platform::CommandTarget& target, const card::CardApi& ctl,
                  platform::Profile& profile, bool outputMixerEdition);

    // Start-up: reads the card kind, creates the controls, fills the buffer
    // list, hides the page and sends the stored S/PDIF mode to the card.
    void Build();
    // Shows or hides the page's controls; the next refresh rewrites them all
    // but the rate checks.
    void Show(bool visible);
    // A command of the main window while this page is current; true when it
    // was one of the page's own, so nothing else is to handle it.
    bool OnCommand(int id, int code);
    // A tick of the main window's timer while this page is current.
    void Refresh();
    // The page's background, kept as a picture and drawn again only when what
    // it shows differs; the generation counts the redraws.
    const QImage& Picture(QSize size, qreal ratio);
    uint64_t PictureGeneration() const { return picture_.Generation(); }

    // What the page's changes send, each one step of the undo history.
    HardwareSettings& Settings() { return settings_; }

    int CardKind() const { return cardKind_; }
    int SubPage() const { return subPage_; }
    bool ListFilled() const { return listFilled_; }
    // The control with this id; null before Build and for an id the card kind lacks.
    QWidget* Control(int id) const { return controls_.value(id); }

private:
    // What the background shows.
    struct Look
    {
        QSize size;
        QRgb face = 0;
        int cardKind = 0;
        bool outputMixerEdition = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    static void DrawBackground(QPainter& surface, const Look& look);
    Look CurrentLook(QSize size) const;

    void CreateControls();
    void FillBufferList();
    void CreateBadges();
    void SendCommand(int id, uint16_t code);
    void SetGroupVisible(ControlGroup group, bool visible);
    void ShowSubPage(int page);
    void ClearCaches();
    void SetRateRadiosEnabled(bool enabled);
    void CheckRate(int rate);
    void SelectBufferEntry(int latency, int fallback);
    void UpdateReadout(int clockSource);
    void NameUncaptionedGroups();
    void SetSpdifMode(int mode);

    QWidget& mainWindow_;
    platform::CommandTarget& target_;
    const card::CardApi& ctl_;
    platform::Profile& profile_;
    const bool outputMixerEdition_;
    HardwareSettings settings_;

    int cardKind_ = 0;
    int subPage_ = SUBPAGE_CLOCK;
    bool listFilled_ = false;
    int cachedClockSource_ = kUnknown;
    int cachedRateLocked_ = kUnknown;
    int cachedCodecRate_ = 0;
    int cachedSpdifRate_ = 0;
    int cachedLatency_ = 0;

    QHash<int, QWidget*> controls_;
    std::array<QList<QWidget*>, kControlGroups> groups_;
    std::array<QAbstractButton*, kRadioRates.size()> rateRadios_{};
    QAbstractButton* internalClock_ = nullptr;
    QAbstractButton* externalClock_ = nullptr;
    QCheckBox* autoRate_ = nullptr;
    QComboBox* bufferList_ = nullptr;
    int bufferListExtent_ = 0; // the list's height with its list dropped
    QLabel* latencyReadout_ = nullptr;
    QAbstractButton* consumerMode_ = nullptr;
    QAbstractButton* professionalMode_ = nullptr;
    std::array<controls::CBitmapPushButton*, 2> badges_{};
    controls::CachedPicture<Look> picture_;
};

} // namespace hwsettings

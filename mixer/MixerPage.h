#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"
#include "controls/BitmapHelpers.h"
#include "controls/CachedPicture.h"
#include "mixer/MixerFile.h"
#include "mixer/MixerModel.h"
#include "platform/Command.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <memory>

class QPainter;
class QWidget;

namespace platform {
class PanelShell;
class Profile;
} // namespace platform

namespace mixer {

// The Mixer page's controls (faders, pan controls, mute and solo buttons,
// presets, the save button, the output-mixer selectors) and the DVD Output
// page's speaker buttons, with their painting and command handling. The
// controls are children of the page area, created once at start-up, hidden.
class MixerPage : public MixerControls
{
public:
    struct Context
    {
        const card::CardApi& ctl;
        card::CardContext& cards;
        MixerModel& model;
        MixerFile& files;
        platform::CommandTarget& target;
        platform::PanelShell& shell;
        platform::Profile& profile;
        const controls::LogicalPalette* palette;
        int& selectedPreset;
        int& outputMode;
        int& spdifMode;
        bool& speakerRear;
        bool& speakerCenter;
        const int& currentPage; // 2 Mixer, 4 DVD Output
    };

    MixerPage(Context context, QWidget& pageArea);
    ~MixerPage() override;

    // Start-up: the strips (11 first, then 0..9), the preset and save buttons
    // with the selected preset's look, and on card kind 4 the speaker buttons.
    void BuildMixerStrip(int strip);
    void CreatePresetButtons();
    void CreateSpeakerButtons();
    void ApplySpeakerMode();

    // Page commands show and hide the page's controls.
    void Show(bool visible);
    void ShowSpeakerButtons(bool visible);

    // The command routing's first step, on every page: the preset, save and
    // speaker buttons. True when the command was theirs.
    bool OnButtonCommand(platform::Command command);
    // On the Mixer page: the faders', buttons' and selectors' notifications.
    // True when handled (selector notifications also go on).
    bool OnControlCommand(platform::Command command);
    // The tray's source (cmd::FirstSpdifSource..) and speaker (cmd::FrontOnly..) commands.
    bool OnMenuCommand(int id);
    // The source timer (39320), on the output-mixer editions while the Mixer page shows.
    void OnSourceTimer();

    // The pages drawn afresh.
    void PaintMixerPage(QPainter& surface) const;
    void PaintDvdPage(QPainter& surface) const;
    // The same kept as pictures, drawn again only when what they show differs;
    // the DVD Output page's speaker buttons follow the flags first, as at
    // every paint. The generations count the redraws.
    const QImage& MixerPicture(QSize size, qreal ratio);
    uint64_t MixerPictureGeneration() const { return mixerPicture_.Generation(); }
    const QImage& DvdPicture(QSize size, qreal ratio);
    uint64_t DvdPictureGeneration() const { return dvdPicture_.Generation(); }

    // The mixer-file folder and name (without a trailing slash); empty at start-up.
    QString mixerFileFolder;
    QString mixerFileName;

    // MixerControls
    bool HasFader(int entry) const override;
    bool HasButton(int entry) const override;
    void ShowFader(int entry, int value) override;
    void ShowButton(int entry, int state) override;
    bool ShowsButton(int entry, int state) const override;
    void SetFaderPositions(int entry, int positions) override;

    // The controls, for tests: null when the entry has none.
    QWidget* FaderWindow(int entry) const;
    QWidget* ButtonWindow(int entry) const;
    QWidget* Control(int id) const; // presets, save, selectors, speaker buttons

private:
    // A source item chosen for the S/PDIF output or output 1/2: sent to the
    // card, or only shown and stored when the card reported it.
    void SendSource(bool spdif, int item);
    void ShowSource(bool spdif, int item);

    // What the Mixer and DVD Output pages draw under their controls.
    struct MixerLook
    {
        QSize size;
        int cardKind = 0;
        friend bool operator==(const MixerLook&, const MixerLook&) = default;
    };
    struct DvdLook
    {
        QSize size;
        bool rear = false;
        bool centre = false;
        friend bool operator==(const DvdLook&, const DvdLook&) = default;
    };
    static void DrawMixerPage(QPainter& surface, const controls::LogicalPalette* palette,
                              const MixerLook& look);
    static void DrawDvdPage(QPainter& surface, const controls::LogicalPalette* palette,
                            const DvdLook& look);
    // The speaker buttons show the pictures of the flags; only a change loads them.
    void ShowSpeakerPictures() const;

    struct Controls;
    Context ctx_;
    QWidget& pageArea_;
    std::unique_ptr<Controls> controls_;
    controls::CachedPicture<MixerLook> mixerPicture_;
    controls::CachedPicture<DvdLook> dvdPicture_;
};

} // namespace mixer

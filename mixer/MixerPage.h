#pragma once

#include "card/CardApi.h"
#include "card/CardContext.h"
#include "mixer/DvdOutputPage.h"
#include "mixer/MixerFile.h"
#include "mixer/MixerModel.h"
#include "mixer/MixerPagePicture.h"
#include "mixer/OutputSources.h"
#include "platform/Command.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <memory>

class QWidget;

namespace platform {
class PanelShell;
class Profile;
} // namespace platform

namespace mixer {

// The Mixer page's controls (faders, pan controls, mute and solo buttons,
// presets, the save button, the output-mixer selectors), its picture and its
// command handling. The controls are children of the page area, created once
// at start-up, hidden. It holds the DVD Output page (DvdOutputPage) too, so
// the main window builds, shows and asks both through one object.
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
        int& selectedPreset;
        int& outputMode;
        int& spdifMode;
        bool& speakerRear;
        bool& speakerCenter;
        const int& currentPage; // page::Mixer, page::Dvd, ...
    };

    MixerPage(Context context, QWidget& pageArea);
    ~MixerPage() override;

    // Start-up: the strips (11 first, then 0..9), the preset and save buttons
    // with the selected preset's look.
    void BuildMixerStrip(int strip);
    void CreatePresetButtons();

    // Tab's order on the page, after the page area's own parts: strip by
    // strip left to right, each top to bottom (faders, pan, mutes, solos,
    // left before right), then the source selectors, the presets and Save.
    void SetTabOrder();

    // Page commands show and hide the page's controls.
    void Show(bool visible);

    // The DVD Output page, on the DVD edition.
    void CreateSpeakerButtons() { dvdOutput_.CreateSpeakerButtons(); }
    void TakeStoredSpeakerMode() { dvdOutput_.TakeStoredSpeakerMode(); }
    void ApplySpeakerMode() { dvdOutput_.ApplySpeakerMode(); }
    void ShowSpeakerButtons(bool visible) { dvdOutput_.ShowSpeakerButtons(visible); }
    const QImage& DvdPicture(QSize size, qreal ratio) { return dvdOutput_.Picture(size, ratio); }
    uint64_t DvdPictureGeneration() const { return dvdOutput_.PictureGeneration(); }
    // The speaker mode and the source choice, for the undo history.
    SpeakerOutput& Speakers() { return dvdOutput_.Speakers(); }
    OutputSourceChoice& Sources() { return sources_; }
    // The selectors show the items kept.
    void ShowSelectedSources();

    // The command routing's first step, on every page: the preset, save and
    // speaker buttons. True when the command was theirs.
    bool OnButtonCommand(platform::Command command);
    // The preset buttons show which preset is selected.
    void ShowSelectedPreset();
    // On the Mixer page: the faders', buttons' and selectors' notifications.
    // True when handled (selector notifications also go on).
    bool OnControlCommand(platform::Command command);
    // The notification menu's source (cmd::kSpdifSourceItems, cmd::kOutputSourceItems)
    // and speaker (cmd::FrontOnly ..) commands.
    bool OnMenuCommand(int id);
    // The main window's source timer, on the output-mixer editions while the Mixer page shows.
    void OnSourceTimer();

    // What the page draws under its controls (MixerPagePicture).
    const QImage& MixerPicture(QSize size, qreal ratio);
    uint64_t MixerPictureGeneration() const { return picture_.Generation(); }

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
    // card (one step), or only shown and stored when the card reported it.
    void SendSource(bool spdif, int item);
    void ShowSource(bool spdif, int item);

    struct Controls;
    class FaderDrag;
    Context ctx_;
    QWidget& pageArea_;
    std::unique_ptr<Controls> controls_;
    std::unique_ptr<FaderDrag> faderDrag_;
    OutputSourceChoice sources_;
    MixerPagePicture picture_;
    DvdOutputPage dvdOutput_;
};

} // namespace mixer

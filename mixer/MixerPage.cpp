#include "mixer/MixerPage.h"

#include "card/Edition.h"
#include "controls/BitmapButton.h"
#include "controls/CDropDownSelector.h"
#include "controls/CSlider.h"
#include "controls/CToggleButton.h"
#include "controls/ControlSupport.h"
#include "controls/ControlToolTip.h"
#include "platform/Folders.h"
#include "platform/PanelShell.h"
#include "resources/CommandIds.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "settings/ProfileKeys.h"

#include <QColor>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <bitset>
#include <cstdint>

namespace mixer {
namespace {

namespace profilekey = settings::profile;

constexpr int kSpdifSelectorId = 10000;
constexpr int kOutputSelectorId = 10001;

// The source code the library takes for each selector item.
constexpr std::array<int32_t, 4> kSourceCodes{1, 2, 0, 4};
// The items of the tray's four source commands of each group, in command order.
constexpr std::array<int, 4> kMenuSourceItems{0, 2, 3, 1};

const QColor kWhite(0xFF, 0xFF, 0xFF);
const QString kFaderFace = QStringLiteral("Arial");
// 0x00BBGGRR 0xB05E67 and 0x1F1F96.
const QColor kChannelFillColour(0x67, 0x5E, 0xB0);
const QColor kMasterFillColour(0x96, 0x1F, 0x1F);
constexpr int kRangeZeroPositions = 73;
const QColor kDvdPageColour(0xCC, 0xCC, 0xCC);

QRect ToQRect(const geometry::Rect& rect)
{
    return controls::RectFromLtrb(rect.left, rect.top, rect.right, rect.bottom);
}

// The item a source code read back from the card shows; -1 for none.
int ItemOfSourceCode(int32_t code)
{
    switch (code) {
    case 0:
        return 2;
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
    case 4:
        return 3;
    default:
        return -1;
    }
}

bool IsItem(int item)
{
    return item >= 0 && item < static_cast<int>(kSourceCodes.size());
}

int TitleBitmap(int cardKind)
{
    switch (card::EditionOf(cardKind).pageLayout) {
    case card::PageLayout::Kind6:
        return res::kKind6Banner;
    case card::PageLayout::Compact:
        return res::kCompactBanner;
    case card::PageLayout::Wide:
        break;
    }
    return res::kHeaderStripWide;
}

int SecondHeaderBitmap(int cardKind)
{
    switch (card::EditionOf(cardKind).pageLayout) {
    case card::PageLayout::Kind6:
        return res::kKind6SecondHeader;
    case card::PageLayout::Compact:
        return res::kCompactSecondHeader;
    case card::PageLayout::Wide:
        break;
    }
    return res::kMixerSecondHeader;
}

int SpeakerPicture(bool rear, bool centre)
{
    return res::kSpeakerPictures[static_cast<std::size_t>((rear ? 1 : 0) + (centre ? 2 : 0))];
}

std::array<int8_t, kButtonEntries> MakeUnknownStates()
{
    std::array<int8_t, kButtonEntries> states{};
    states.fill(-1);
    return states;
}

} // namespace

struct MixerPage::Controls
{
    std::array<QPointer<controls::CSlider>, kFaderTableEntries> faders;
    std::array<QPointer<controls::CToggleButton>, kButtonEntries> buttons;
    // Which entries have a button, asked for every button at every refresh
    // tick: one compact word, where the guarded pointers lie one per button.
    std::bitset<kButtonEntries> hasButton;
    // The state each button took at the last ShowButton, -1 when not known
    // (not shown yet, or clicked since): a tick shows every button, and one
    // whose state is unchanged is then not looked at.
    std::array<int8_t, kButtonEntries> shownState = MakeUnknownStates();
    std::array<QPointer<controls::CBitmapButton>, controlid::kPresets.size()> presets;
    QPointer<controls::CBitmapButton> save;
    QPointer<controls::CDropDownSelector> spdifSelector;
    QPointer<controls::CDropDownSelector> outputSelector;
    QPointer<controls::CBitmapButton> centre;
    QPointer<controls::CBitmapButton> rear;
    // The speaker flags whose pictures the speaker buttons show.
    int shownRear = -1;
    int shownCentre = -1;
};

MixerPage::MixerPage(Context context, QWidget& pageArea)
    : ctx_(context), pageArea_(pageArea), controls_(std::make_unique<Controls>())
{
    ctx_.model.SetControls(this);
}

MixerPage::~MixerPage()
{
    ctx_.model.SetControls(nullptr);
}

void MixerPage::BuildMixerStrip(int strip)
{
    const geometry::Point origin = geometry::StripOrigin(strip);
    controls::ControlToolTip& toolTip = controls::ControlToolTip::ForWindow(&pageArea_);
    const bool master = strip == geometry::kMasterStrip;

    const auto& faders = ctx_.model.Faders();
    for (int i = 0; i < ctx_.model.ActiveFaders(); ++i) {
        const MixerFaderEntry& entry = faders[static_cast<std::size_t>(i)];
        if (entry.strip != strip)
            continue;
        auto* slider = new controls::CSlider(entry.trackBitmap, entry.thumbBitmap, entry.positions,
                                             entry.travel, QString::fromLatin1(entry.caption),
                                             entry.style);
        slider->Create(&pageArea_, ctx_.target, entry.id, origin.x + entry.x, origin.y + entry.y,
                       entry.captionHeight, entry.areaHeight, kWhite, kWhite, kFaderFace);
        if (entry.IsVolume())
            slider->SetFillBar(ToQRect(geometry::kFaderFillBar), geometry::kFaderThumbX,
                               master ? kMasterFillColour : kChannelFillColour);
        controls::AddControlToolTip(toolTip, slider, QString::fromLatin1(entry.tooltip));
        controls_->faders[static_cast<std::size_t>(i)] = slider;
        // Before offset mode, so a right click returns a volume fader to 0 dB
        // and a pan control to its full side.
        slider->SetDefaultValue(entry.defaultPosition);
        if (entry.IsVolume()) {
            slider->SetOffsetMode(true);
            // The master keeps its 73 positions until a range is chosen.
            if (ctx_.model.selectRange == 0 && !master)
                slider->SetPositionCount(kRangeZeroPositions);
        }
        slider->hide();
    }

    const auto& buttons = MixerButtonTable();
    for (int i = 0; i < ctx_.model.ActiveButtons(); ++i) {
        const MixerButtonEntry& entry = buttons[static_cast<std::size_t>(i)];
        if (entry.strip != strip)
            continue;
        const QRect rect = ToQRect(entry.rect).translated(origin.x, origin.y);
        auto* button = new controls::CToggleButton(entry.offBitmap, entry.onBitmap, rect, 0);
        button->Create(&pageArea_, ctx_.target, entry.id);
        controls::AddControlToolTip(toolTip, button, QString::fromLatin1(entry.tooltip));
        controls_->buttons[static_cast<std::size_t>(i)] = button;
        controls_->hasButton.set(static_cast<std::size_t>(i));
        button->hide();
    }

    if (master && ctx_.cards.outputMixerEdition) {
        const auto makeSelector = [this](const std::array<int, 4>& items,
                                         const geometry::Rect& rect, int id, int stored) {
            auto* selector = new controls::CDropDownSelector(
                res::kSelectorBackground, res::kSelectorDrop, res::kSelectorDropPressed,
                QList<int>(items.begin(), items.end()), ToQRect(rect));
            selector->Create(&pageArea_, ctx_.target, id);
            if (IsItem(stored))
                selector->SelectByValue(items[static_cast<std::size_t>(stored)]);
            selector->hide();
            return selector;
        };
        // The stored selections are shown, not sent to the card.
        controls_->spdifSelector =
            makeSelector(res::kSpdifSourceItems, geometry::kSpdifSourceSelector, kSpdifSelectorId,
                         ctx_.spdifMode);
        controls_->outputSelector =
            makeSelector(res::kOutputSourceItems, geometry::kOutputSourceSelector,
                         kOutputSelectorId, ctx_.outputMode);
    }
}

void MixerPage::CreatePresetButtons()
{
    const geometry::PresetButtonRow row = geometry::PresetButtonRects(ctx_.cards.cardKind);
    for (std::size_t k = 0; k < controlid::kPresets.size(); ++k) {
        auto* button = new controls::CBitmapButton;
        button->LoadBitmaps(res::kPresetButtons[k].normal);
        button->Create(&pageArea_, ctx_.target, controlid::kPresets[k], ToQRect(row.presets[k]));
        button->hide();
        controls_->presets[k] = button;
    }
    auto* save = new controls::CBitmapButton;
    save->LoadBitmaps(res::kSaveButton, res::kSaveButtonPressed);
    save->Create(&pageArea_, ctx_.target, controlid::PresetSave, ToQRect(row.save));
    save->hide();
    controls_->save = save;

    if (IsItem(ctx_.selectedPreset))
        if (controls::CBitmapButton* selected =
                controls_->presets[static_cast<std::size_t>(ctx_.selectedPreset)])
            selected->LoadBitmaps(
                res::kPresetButtons[static_cast<std::size_t>(ctx_.selectedPreset)].selected);
}

void MixerPage::CreateSpeakerButtons()
{
    const auto make = [this](const char* bitmap, int id, const geometry::Rect& rect) {
        auto* button = new controls::CBitmapButton;
        button->LoadBitmaps(QString::fromLatin1(bitmap));
        button->Create(&pageArea_, ctx_.target, id, ToQRect(rect));
        button->hide();
        return button;
    };
    controls_->centre =
        make(res::kCentreButtonUp, controlid::CentreSpeaker, geometry::kCentreSpeakerButton);
    controls_->rear =
        make(res::kRearButtonUp, controlid::RearSpeaker, geometry::kRearSpeakerButton);
    controls_->shownCentre = 0;
    controls_->shownRear = 0;
}

void MixerPage::ApplySpeakerMode()
{
    if (controls_->rear)
        controls_->rear->LoadBitmaps(
            QString::fromLatin1(ctx_.speakerRear ? res::kRearButtonDown : res::kRearButtonUp));
    if (controls_->centre)
        controls_->centre->LoadBitmaps(QString::fromLatin1(
            ctx_.speakerCenter ? res::kCentreButtonDown : res::kCentreButtonUp));
    controls_->shownRear = ctx_.speakerRear ? 1 : 0;
    controls_->shownCentre = ctx_.speakerCenter ? 1 : 0;
    const int mode = (ctx_.speakerRear ? 1 : 0) + 2 * (ctx_.speakerCenter ? 1 : 0);
    // The DVD Output page's painting draws the speaker picture of the flags.
    ctx_.shell.Redraw();
    ctx_.ctl.SetOutput(mode);
    profilekey::Write(ctx_.profile, profilekey::kDvd, mode);
}

void MixerPage::Show(bool visible)
{
    for (const auto& fader : controls_->faders)
        if (fader)
            fader->setVisible(visible);
    for (const auto& button : controls_->buttons)
        if (button)
            button->setVisible(visible);
    for (const auto& preset : controls_->presets)
        if (preset)
            preset->setVisible(visible);
    if (controls_->save)
        controls_->save->setVisible(visible);
    // Card kind 6 builds the selectors but never shows them.
    const bool selectors = visible && ctx_.cards.Traits().hasOutputSourceSelectors;
    for (controls::CDropDownSelector* selector :
         {controls_->spdifSelector.data(), controls_->outputSelector.data()})
        if (selector)
            selector->setVisible(selectors);
}

void MixerPage::ShowSpeakerButtons(bool visible)
{
    if (controls_->centre)
        controls_->centre->setVisible(visible);
    if (controls_->rear)
        controls_->rear->setVisible(visible);
}

bool MixerPage::OnButtonCommand(platform::Command command)
{
    const int id = command.Id();
    // On Linux the program's folder holds no data: the per-user stand-in does.
    const auto ensureFolder = [this] {
        if (!mixerFileFolder.isEmpty())
            return;
        mixerFileFolder = platform::folders::ProgramDataDir();
        while (mixerFileFolder.endsWith(QLatin1Char('/')))
            mixerFileFolder.chop(1);
    };

    const auto preset = std::find(controlid::kPresets.begin(), controlid::kPresets.end(), id);
    if (preset != controlid::kPresets.end()) {
        const auto k = static_cast<std::size_t>(preset - controlid::kPresets.begin());
        for (std::size_t i = 0; i < controlid::kPresets.size(); ++i)
            if (controls_->presets[i])
                controls_->presets[i]->LoadBitmaps(i == k ? res::kPresetButtons[i].selected
                                                          : res::kPresetButtons[i].normal);
        ctx_.selectedPreset = static_cast<int>(k);
        ensureFolder();
        ctx_.model.ClearSolos();
        ctx_.files.LoadMixerFile(MixerFile::PresetPath(mixerFileFolder, ctx_.cards.currentCard,
                                                       static_cast<int>(k) + 1));
        ctx_.shell.Redraw();
        return true;
    }
    if (id == controlid::PresetSave) {
        ensureFolder();
        ctx_.files.SaveMixerFile(MixerFile::PresetPath(mixerFileFolder, ctx_.cards.currentCard,
                                                       ctx_.selectedPreset + 1));
        // The button took the focus on its click; the page keys act again at once.
        ctx_.shell.ReturnFocusToPage();
        return true;
    }
    if (id == controlid::CentreSpeaker && controls_->centre) {
        ctx_.speakerCenter = !ctx_.speakerCenter;
        ApplySpeakerMode();
        return true;
    }
    if (id == controlid::RearSpeaker && controls_->rear) {
        ctx_.speakerRear = !ctx_.speakerRear;
        ApplySpeakerMode();
        return true;
    }
    return false;
}

bool MixerPage::OnControlCommand(platform::Command command)
{
    if (ctx_.currentPage != page::Mixer)
        return false;
    // The controls name themselves in lParam by id; a button click carries its window there.
    if (command.lParam < 0 || command.lParam > 0xFFFF)
        return false;
    const int id = static_cast<int>(command.lParam);
    const int value = platform::HiWord(command.wParam);
    const int state = static_cast<int>(command.wParam);
    const int group = id / 100;
    const int strip = id % 100;
    const bool channelStrip = strip <= 9;
    const bool masterStrip = strip == geometry::kMasterStrip;

    if ((group == 10 || group == 20) && (channelStrip || masterStrip)) {
        ctx_.model.OnVolumeMoved(id, value);
        return true;
    }
    if ((group == 11 || group == 21) && channelStrip) {
        ctx_.model.OnPanMoved(id, value);
        return true;
    }
    // A click flipped the button itself: what it shows is no longer known here.
    const bool mute = (group == 30 && (channelStrip || masterStrip)) || (group == 40 && channelStrip);
    const bool solo = (group == 60 || group == 70) && channelStrip;
    if (mute || solo)
        controls_->shownState = MakeUnknownStates();
    if (mute) {
        ctx_.model.OnMutePressed(id, state);
        return true;
    }
    if (solo) {
        ctx_.model.OnSoloPressed(id, state);
        return true;
    }

    // The selectors' choices also go on to the window's own handling.
    const bool spdif = id == kSpdifSelectorId;
    if (spdif || id == kOutputSelectorId) {
        const auto& items = spdif ? res::kSpdifSourceItems : res::kOutputSourceItems;
        const auto item = std::find(items.begin(), items.end(), value);
        if (item != items.end())
            SendSource(spdif, static_cast<int>(item - items.begin()));
    }
    return false;
}

void MixerPage::SendSource(bool spdif, int item)
{
    const int32_t code = kSourceCodes[static_cast<std::size_t>(item)];
    if (spdif)
        ctx_.ctl.WFSetSpdifOutSrc(code);
    else
        ctx_.ctl.WFSetOutPort12Src(code);
    ShowSource(spdif, item);
}

void MixerPage::ShowSource(bool spdif, int item)
{
    const auto j = static_cast<std::size_t>(item);
    (spdif ? ctx_.spdifMode : ctx_.outputMode) = item;
    controls::CDropDownSelector* selector =
        spdif ? controls_->spdifSelector.data() : controls_->outputSelector.data();
    if (selector)
        selector->SelectByValue(spdif ? res::kSpdifSourceItems[j] : res::kOutputSourceItems[j]);
}

bool MixerPage::OnMenuCommand(int id)
{
    if (id >= cmd::FirstSpdifSource && id < cmd::FirstSpdifSource + 4) {
        SendSource(true, kMenuSourceItems[static_cast<std::size_t>(id - cmd::FirstSpdifSource)]);
        return true;
    }
    if (id >= cmd::FirstOutputSource && id < cmd::FirstOutputSource + 4) {
        SendSource(false, kMenuSourceItems[static_cast<std::size_t>(id - cmd::FirstOutputSource)]);
        return true;
    }
    if (id >= cmd::FrontOnly && id <= cmd::AllSpeakers) {
        // The card and the stored mode follow at the next speaker button press.
        // The tray's fourth item completes the set: rear and centre both.
        ctx_.speakerRear = id == cmd::FrontOnly + 1 || id == cmd::AllSpeakers;
        ctx_.speakerCenter = id == cmd::FrontCentre || id == cmd::AllSpeakers;
        ctx_.shell.Redraw();
        return true;
    }
    return false;
}

void MixerPage::OnSourceTimer()
{
    if (!ctx_.cards.outputMixerEdition || ctx_.currentPage != page::Mixer)
        return;
    ctx_.ctl.WFUpdate();
    const int outputItem = ItemOfSourceCode(ctx_.ctl.WFGetOutPort12Src());
    const int spdifItem = ItemOfSourceCode(ctx_.ctl.WFGetSpdifOutSrc());
    if (IsItem(outputItem))
        ShowSource(false, outputItem);
    if (IsItem(spdifItem))
        ShowSource(true, spdifItem);
}

void MixerPage::PaintMixerPage(QPainter& surface) const
{
    DrawMixerPage(surface, ctx_.palette, {pageArea_.size(), ctx_.cards.cardKind});
}

const QImage& MixerPage::MixerPicture(QSize size, qreal ratio)
{
    return mixerPicture_.Update({size, ctx_.cards.cardKind}, size, ratio,
                                [this](QPainter& surface, const MixerLook& look) {
                                    DrawMixerPage(surface, ctx_.palette, look);
                                });
}

void MixerPage::DrawMixerPage(QPainter& surface, const controls::LogicalPalette* palette, const MixerLook& look)
{
    const int kind = look.cardKind;
    const card::Edition& edition = card::EditionOf(kind);
    const bool kind6 = edition.pageLayout == card::PageLayout::Kind6;
    surface.fillRect(QRect(QPoint(0, 0), look.size), Qt::black);
    controls::DrawBitmapAt(surface, palette, TitleBitmap(kind), 0, 0);
    controls::DrawBitmapAt(surface, palette, SecondHeaderBitmap(kind), 0,
                           geometry::kSecondHeaderTop);
    if (edition.hasOutputSourceSelectors) {
        controls::DrawBitmapAt(surface, palette, res::kSpdifSelectorCaption,
                               geometry::kSpdifSelectorCaption.x,
                               geometry::kSpdifSelectorCaption.y);
        controls::DrawBitmapAt(surface, palette, res::kOutputSelectorCaption,
                               geometry::kOutputSelectorCaption.x,
                               geometry::kOutputSelectorCaption.y);
    }
    controls::DrawBitmapAt(surface, palette, res::kMixerBackground, 0, geometry::kMixerStripTop);

    // Kind 6's last strip is its MIDI panel, captioned apart.
    const int strips = kind6 ? edition.channelStrips - 1 : edition.channelStrips;
    const auto drawStrip = [&](int x, int caption) {
        controls::DrawBitmapAt(surface, palette, res::kStripPanel, x, geometry::kMixerStripTop);
        controls::DrawBitmapAt(surface, palette, caption, x + geometry::kStripCaptionOffset.x,
                               geometry::kMixerStripTop + geometry::kStripCaptionOffset.y);
    };
    for (int k = 0; k < strips; ++k)
        drawStrip(geometry::StripOrigin(k).x, res::kFirstStripCaption + k);
    if (kind6)
        drawStrip(geometry::kKind6MidiStripX, res::kMidiStripCaption);
}

void MixerPage::ShowSpeakerPictures() const
{
    const int rear = ctx_.speakerRear ? 1 : 0;
    const int centre = ctx_.speakerCenter ? 1 : 0;
    if (controls_->rear && controls_->shownRear != rear)
        controls_->rear->LoadBitmaps(
            QString::fromLatin1(rear != 0 ? res::kRearButtonDown : res::kRearButtonUp));
    if (controls_->centre && controls_->shownCentre != centre)
        controls_->centre->LoadBitmaps(
            QString::fromLatin1(centre != 0 ? res::kCentreButtonDown : res::kCentreButtonUp));
    controls_->shownRear = rear;
    controls_->shownCentre = centre;
}

void MixerPage::PaintDvdPage(QPainter& surface) const
{
    ShowSpeakerPictures();
    DrawDvdPage(surface, ctx_.palette, {pageArea_.size(), ctx_.speakerRear, ctx_.speakerCenter});
}

const QImage& MixerPage::DvdPicture(QSize size, qreal ratio)
{
    ShowSpeakerPictures();
    return dvdPicture_.Update({size, ctx_.speakerRear, ctx_.speakerCenter}, size, ratio,
                              [this](QPainter& surface, const DvdLook& look) {
                                  DrawDvdPage(surface, ctx_.palette, look);
                              });
}

void MixerPage::DrawDvdPage(QPainter& surface, const controls::LogicalPalette* palette, const DvdLook& look)
{
    surface.fillRect(QRect(QPoint(0, 0), look.size), kDvdPageColour);
    controls::DrawBitmapAt(surface, palette, res::kCompactBanner, 0, 0);
    controls::DrawBitmapAt(surface, palette, SpeakerPicture(look.rear, look.centre),
                           geometry::kSpeakerPictureOrigin.x, geometry::kSpeakerPictureOrigin.y);
}

bool MixerPage::HasFader(int entry) const
{
    return FaderWindow(entry) != nullptr;
}

bool MixerPage::HasButton(int entry) const
{
    // The buttons live as long as the page.
    return entry >= 0 && entry < kButtonEntries &&
           controls_->hasButton.test(static_cast<std::size_t>(entry));
}

void MixerPage::ShowFader(int entry, int value)
{
    if (entry >= 0 && entry < kFaderTableEntries)
        if (controls::CSlider* slider = controls_->faders[static_cast<std::size_t>(entry)])
            slider->SetValue(value);
}

void MixerPage::ShowButton(int entry, int state)
{
    if (entry < 0 || entry >= kButtonEntries)
        return;
    const auto index = static_cast<std::size_t>(entry);
    int8_t& shown = controls_->shownState[index];
    if (shown == (state != 0 ? 1 : 0))
        return;
    if (controls::CToggleButton* button = controls_->buttons[index]) {
        button->SetState(state);
        // An inactive button keeps its state, and is set again next time.
        shown = static_cast<int8_t>(button->State());
    }
}

bool MixerPage::ShowsButton(int entry, int state) const
{
    return entry >= 0 && entry < kButtonEntries &&
           controls_->shownState[static_cast<std::size_t>(entry)] == (state != 0 ? 1 : 0);
}

void MixerPage::SetFaderPositions(int entry, int positions)
{
    if (entry >= 0 && entry < kFaderTableEntries)
        if (controls::CSlider* slider = controls_->faders[static_cast<std::size_t>(entry)])
            slider->SetPositionCount(positions);
}

QWidget* MixerPage::FaderWindow(int entry) const
{
    if (entry < 0 || entry >= kFaderTableEntries)
        return nullptr;
    return controls_->faders[static_cast<std::size_t>(entry)].data();
}

QWidget* MixerPage::ButtonWindow(int entry) const
{
    if (entry < 0 || entry >= kButtonEntries)
        return nullptr;
    return controls_->buttons[static_cast<std::size_t>(entry)].data();
}

QWidget* MixerPage::Control(int id) const
{
    for (std::size_t k = 0; k < controlid::kPresets.size(); ++k)
        if (id == controlid::kPresets[k])
            return controls_->presets[k].data();
    switch (id) {
    case controlid::PresetSave:
        return controls_->save.data();
    case kSpdifSelectorId:
        return controls_->spdifSelector.data();
    case kOutputSelectorId:
        return controls_->outputSelector.data();
    case controlid::CentreSpeaker:
        return controls_->centre.data();
    case controlid::RearSpeaker:
        return controls_->rear.data();
    default:
        return nullptr;
    }
}

} // namespace mixer

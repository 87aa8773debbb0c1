/*
 * Creates the mixer page's widgets from the fader and button tables and joins them to the
 * MixerModel. User actions arrive as commands: OnControlCommand decodes strip and selector
 * messages, while OnButtonCommand handles the preset buttons and Save. In the other direction the
 * model calls the page's MixerControls methods with table entry indices to update what is shown.
 * Both directions share the Controls struct, whose pointers stay null for entries that were not
 * built, so lookups test them first. Widgets are created hidden; SetTabOrder and Show act on
 * whatever exists by then, so they belong after building.
 */
#include "mixer/MixerPage.h"

#include "card/Edition.h"
#include "controls/BitmapButton.h"
#include "controls/CDropDownSelector.h"
#include "controls/CSlider.h"
#include "controls/CToggleButton.h"
#include "controls/ControlSupport.h"
#include "controls/ControlToolTip.h"
#include "mixer/OutputSources.h"
#include "platform/Folders.h"
#include "platform/PanelShell.h"
#include "platform/StepRecorder.h"
#include "resources/CommandIds.h"
#include "resources/Geometry.h"
#include "resources/JackNames.h"
#include "resources/ResourceIds.h"

#include <QColor>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

namespace mixer {
namespace {

// Both selector ids stay below 0x10000, because OnControlCommand rejects a larger lParam before it
// compares ids.
constexpr int kSpdifSelectorId = 10000;
constexpr int kOutputSelectorId = 10001;

const QColor kWhite(0xFF, 0xFF, 0xFF);
const QString kFaderFace = QStringLiteral("Arial");
// The bar under a volume fader's thumb.
const QColor kChannelFillColour(0x67, 0x5E, 0xB0);
const QColor kMasterFillColour(0x96, 0x1F, 0x1F);

// A value-initialised array would hold 0, which reads as "already shows off" and would make
// ShowButton skip the first update to off. -1 equals neither 0 nor 1, so the next ShowButton for
// each entry reaches its widget.
std::array<int8_t, kButtonEntries> MakeUnknownStates()
{
    std::array<int8_t, kButtonEntries> states{};
    states.fill(-1);
    return states;
}

} // namespace

// A fader's press runs one step to its release: the whole drag, or the
// page step or right-click reset the press makes, is undone at once.
class MixerPage::FaderDrag : public QObject
{
public:
    // Keeps the model rather than its step recorder, so each press uses the recorder that is set
    // at that moment.
    explicit FaderDrag(MixerModel& model) : model_(model) {}

protected:
    // Runs before the slider handles the event, so the step is already open when the press changes
    // the value. The base class returns false, which lets the slider receive the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt delivers a double click as press, release, double click, release. The second press
        // therefore arrives only as MouseButtonDblClick and needs its own case, or its change
        // would fall outside a step.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A second mouse button pressed during a drag finds the step open and joins it instead
            // of starting another.
            if (!drag_)
                drag_.emplace(model_.steps, platform::steppart::Mixer);
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::Hide:
            // Hide ends the step as well, since a fader hidden in mid-drag may not see its release
            // and the step would stay open. With no step open, reset does nothing.
            drag_.reset();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MixerModel& model_;
    // Holds a value exactly while a step is open: emplace begins it and reset ends it.
    std::optional<platform::StepScope> drag_;
};

// The page's widgets, with faders and buttons indexed like their tables. QPointer turns null when
// Qt destroys the widget, so this struct neither deletes widgets nor keeps dangling pointers to
// them.
struct MixerPage::Controls
{
    // Sized for the whole fader table, which can be larger than the active count; entries beyond
    // that count stay null.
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
};

MixerPage::MixerPage(Context context, QWidget& pageArea)
    : ctx_(context), pageArea_(pageArea), controls_(std::make_unique<Controls>()),
      faderDrag_(std::make_unique<FaderDrag>(context.model)),
      sources_(context.ctl, context.spdifMode, context.outputMode, context.model.steps),
      dvdOutput_({context.ctl, context.target, context.shell, context.profile, context.speakerRear,
                  context.speakerCenter, context.model.steps},
                 pageArea)
{
    // Done last, when the members the model's calls rely on exist. Until strips are built,
    // HasFader and HasButton answer false.
    ctx_.model.SetControls(this);
}

MixerPage::~MixerPage()
{
    // The model is held by reference and can outlive the page, so it must drop its pointer here.
    // controls_ is still alive at this point, as members are destroyed after this body.
    ctx_.model.SetControls(nullptr);
}

// Builds one strip's faders and buttons, and with the master strip also the source selectors. Call
// it once per strip: a second call would create new widgets and overwrite the stored pointers to
// the first ones.
void MixerPage::BuildMixerStrip(int strip)
{
    const geometry::Point origin = geometry::StripOrigin(strip);
    controls::ControlToolTip& toolTip = controls::ControlToolTip::ForWindow(&pageArea_);
    const bool master = strip == geometry::kMasterStrip;

    const auto& faders = ctx_.model.Faders();
    for (int i = 0; i < ctx_.model.ActiveFaders(); ++i) {
        const MixerFaderEntry& entry = faders[static_cast<std::size_t>(i)];
        // The whole active table is scanned for each strip. The index i stays the table's own,
        // because the model addresses controls by it.
        if (entry.strip != strip)
            continue;
        auto* slider =
            new controls::CSlider(entry.trackBitmap, entry.thumbBitmap, entry.positions,
                                  entry.travel, QString::fromLatin1(entry.caption), entry.style);
        slider->Create(&pageArea_, ctx_.target, entry.id, origin.x + entry.x, origin.y + entry.y,
                       entry.captionHeight, entry.areaHeight, kWhite, kWhite, kFaderFace);
        if (entry.IsVolume())
            slider->SetFillBar(controls::RectFromLtrb(geometry::kFaderFillBar),
                               geometry::kFaderThumbX,
                               master ? kMasterFillColour : kChannelFillColour);
        controls::AddControlToolTip(toolTip, slider, QString::fromLatin1(entry.tooltip));
        // The callback captures a copy of the entry, so it does not depend on the loop's reference
        // when it runs later.
        slider->SetPageValueMeaning(entry.IsPan() ? kPanCentre : 0,
                                    [entry](int value) { return FaderValueText(entry, value); });
        // One filter serves every slider, so the page has at most one fader step open at a time.
        slider->installEventFilter(faderDrag_.get());
        controls_->faders[static_cast<std::size_t>(i)] = slider;
        // Before offset mode, so a right click returns a volume fader to 0 dB
        // and a pan control to its full side.
        slider->SetDefaultValue(entry.defaultPosition);
        if (entry.IsVolume()) {
            slider->SetOffsetMode(true);
            // The slider was created with the table's count. If the model already wants another,
            // say 145 where the table has 73, it is corrected here, since the earlier range change
            // could not reach a slider that did not exist.
            if (ctx_.model.FaderPositions(i) != entry.positions)
                slider->SetPositionCount(ctx_.model.FaderPositions(i));
        }
        slider->hide();
    }

    const auto& buttons = MixerButtonTable();
    for (int i = 0; i < ctx_.model.ActiveButtons(); ++i) {
        const MixerButtonEntry& entry = buttons[static_cast<std::size_t>(i)];
        if (entry.strip != strip)
            continue;
        // Table rectangles are relative to the strip's origin, so one layout serves strips at
        // different places.
        const QRect rect = controls::RectFromLtrb(entry.rect).translated(origin.x, origin.y);
        auto* button = new controls::CToggleButton(entry.offBitmap, entry.onBitmap, rect, 0);
        button->Create(&pageArea_, ctx_.target, entry.id);
        controls::AddControlToolTip(toolTip, button, QString::fromLatin1(entry.tooltip));
        controls_->buttons[static_cast<std::size_t>(i)] = button;
        // Set together with the pointer and not cleared afterwards; HasButton reads only this bit.
        controls_->hasButton.set(static_cast<std::size_t>(i));
        button->hide();
    }

    // Tying the selectors to the master strip creates them once, and only for the output mixer
    // edition. Elsewhere their pointers stay null.
    if (master && ctx_.cards.outputMixerEdition) {
        // The stored mode is an index from 0, while the selector works with item values. A stored
        // 2 therefore selects the value items[2], the third choice.
        const auto makeSelector =
            [this](const std::array<int, 4>& items, const std::array<const char*, 4>& texts,
                   const char* caption, const geometry::Rect& rect, int id, int stored) {
                auto* selector = new controls::CDropDownSelector(
                    res::kSelectorBackground, res::kSelectorDrop, res::kSelectorDropPressed,
                    QList<int>(items.begin(), items.end()), controls::RectFromLtrb(rect));
                selector->Create(&pageArea_, ctx_.target, id);
                selector->setAccessibleName(QString::fromLatin1(caption));
                QStringList names;
                for (const char* text : texts)
                    names << QString::fromLatin1(text);
                selector->SetItemNames(names);
                // A stored mode that is no valid item would index outside the array; the selector
                // is then left without a selection from here.
                if (IsSourceItem(stored))
                    selector->SelectByValue(items[static_cast<std::size_t>(stored)]);
                selector->hide();
                return selector;
            };
        // The stored selections are shown, not sent to the card.
        controls_->spdifSelector = makeSelector(
            res::kSpdifSourceItems, geometry::kSpdifSourceTexts, geometry::kSpdifSelectorText,
            geometry::kSpdifSourceSelector, kSpdifSelectorId, ctx_.spdifMode);
        controls_->outputSelector = makeSelector(
            res::kOutputSourceItems, geometry::kOutputSourceTexts, geometry::kOutputSelectorText,
            geometry::kOutputSourceSelector, kOutputSelectorId, ctx_.outputMode);
    }
}

// Creates the preset buttons and Save at positions that depend on the card kind. Each preset
// starts with its normal picture, and the selected one is swapped at the end.
void MixerPage::CreatePresetButtons()
{
    const geometry::PresetButtonRow row = geometry::PresetButtonRects(ctx_.cards.cardKind);
    for (std::size_t k = 0; k < controlid::kPresets.size(); ++k) {
        auto* button = new controls::CBitmapButton;
        button->LoadBitmaps(res::kPresetButtons[k].normal);
        button->setAccessibleName(
            QString::fromLatin1(geometry::PictureCaption(res::kPresetButtons[k].normal)));
        button->Create(&pageArea_, ctx_.target, controlid::kPresets[k],
                       controls::RectFromLtrb(row.presets[k]));
        button->hide();
        controls_->presets[k] = button;
    }
    auto* save = new controls::CBitmapButton;
    save->LoadBitmaps(res::kSaveButton, res::kSaveButtonPressed);
    save->setAccessibleName(QString::fromLatin1(geometry::PictureCaption(res::kSaveButton)));
    save->Create(&pageArea_, ctx_.target, controlid::PresetSave, controls::RectFromLtrb(row.save));
    save->hide();
    controls_->save = save;

    // An index outside the presets, such as -1, leaves every button with its normal picture.
    if (ctx_.selectedPreset >= 0 &&
        ctx_.selectedPreset < static_cast<int>(controlid::kPresets.size()))
        if (controls::CBitmapButton* selected =
                controls_->presets[static_cast<std::size_t>(ctx_.selectedPreset)])
            selected->LoadBitmaps(
                res::kPresetButtons[static_cast<std::size_t>(ctx_.selectedPreset)].selected);
}

// Gives the keyboard order strip by strip, from top to bottom and then left to right within a
// strip. It reads widget positions, so it must run after the widgets have been created and placed.
void MixerPage::SetTabOrder()
{
    struct Placed
    {
        // The strip's origin, not the widget's own x. Comparing it first keeps a strip's controls
        // together: a lower fader in the first strip still comes before a higher button in the
        // second.
        int column;
        QWidget* widget;
    };
    std::vector<Placed> order;
    const auto& faders = ctx_.model.Faders();
    for (std::size_t i = 0; i < controls_->faders.size(); ++i)
        if (controls_->faders[i])
            order.push_back({geometry::StripOrigin(faders[i].strip).x, controls_->faders[i]});
    const auto& buttons = MixerButtonTable();
    for (std::size_t i = 0; i < controls_->buttons.size(); ++i)
        if (controls_->buttons[i])
            order.push_back({geometry::StripOrigin(buttons[i].strip).x, controls_->buttons[i]});
    // After the strips: the selectors, the presets and Save, left to right.
    constexpr int kAfterStrips = std::numeric_limits<int>::max();
    for (QWidget* widget : {static_cast<QWidget*>(controls_->spdifSelector.data()),
                            static_cast<QWidget*>(controls_->outputSelector.data())})
        if (widget)
            order.push_back({kAfterStrips, widget});
    for (const auto& preset : controls_->presets)
        if (preset)
            order.push_back({kAfterStrips, preset});
    if (controls_->save)
        order.push_back({kAfterStrips, controls_->save});
    // Widgets with equal keys keep the order in which they were added, so the result does not vary
    // between runs.
    std::ranges::stable_sort(order, [](const Placed& a, const Placed& b) {
        return std::tuple(a.column, a.widget->y(), a.widget->x()) <
               std::tuple(b.column, b.widget->y(), b.widget->x());
    });
    // setTabOrder places its second widget directly after its first, so the chain has to be linked
    // pair by pair from the front: page to A, A to B, B to C.
    QWidget* previous = &pageArea_;
    for (const Placed& placed : order) {
        QWidget::setTabOrder(previous, placed.widget);
        previous = placed.widget;
    }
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
    // Selectors follow the card's traits as well as the page's visibility, so a call with true can
    // still hide them.
    for (controls::CDropDownSelector* selector :
         {controls_->spdifSelector.data(), controls_->outputSelector.data()})
        if (selector)
            selector->setVisible(selectors);
}

// Reloads every preset's picture, not just the new one, so that the previously selected button
// returns to normal.
void MixerPage::ShowSelectedPreset()
{
    for (std::size_t i = 0; i < controlid::kPresets.size(); ++i)
        if (controls_->presets[i])
            controls_->presets[i]->LoadBitmaps(static_cast<int>(i) == ctx_.selectedPreset
                                                   ? res::kPresetButtons[i].selected
                                                   : res::kPresetButtons[i].normal);
}

// Returns true when the command was a preset or Save; any other id is passed to dvdOutput_, whose
// answer is returned.
bool MixerPage::OnButtonCommand(platform::Command command)
{
    const int id = command.Id();
    // The presets lie in the per-user data folder.
    const auto ensureFolder = [this] {
        // The folder is worked out on first use and then kept. Trailing slashes are cut, so
        // "data/mixer/" becomes "data/mixer".
        if (!mixerFileFolder.isEmpty())
            return;
        mixerFileFolder = platform::folders::ProgramDataDir();
        while (mixerFileFolder.endsWith(QLatin1Char('/')))
            mixerFileFolder.chop(1);
    };

    const auto preset = std::find(controlid::kPresets.begin(), controlid::kPresets.end(), id);
    if (preset != controlid::kPresets.end()) {
        const auto k = static_cast<std::size_t>(preset - controlid::kPresets.begin());
        // The step lasts until the return, so clearing the solos and loading the file are undone
        // together.
        platform::StepScope step(ctx_.model.steps, platform::steppart::Mixer);
        ctx_.selectedPreset = static_cast<int>(k);
        ShowSelectedPreset();
        ensureFolder();
        // Solos are cleared before the load, because a solo in force locks the channel mutes and
        // the preset should start with none.
        ctx_.model.ClearSolos();
        // Buttons count from 0 and preset paths from 1: the first button, k = 0, loads preset 1 of
        // the current card.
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
    return dvdOutput_.OnButtonCommand(id);
}

// Handles messages from the strips and selectors while the mixer page is current. True means the
// command is finished; false lets the caller go on with it, which is also the answer for a
// selector choice that was sent.
bool MixerPage::OnControlCommand(platform::Command command)
{
    if (ctx_.currentPage != page::Mixer)
        return false;
    // The controls name themselves in lParam by id; a button click carries its window there.
    if (command.lParam < 0 || command.lParam > 0xFFFF)
        return false;
    const int id = static_cast<int>(command.lParam);
    // wParam has two readings: faders and selectors carry their value in the high word, whereas
    // toggle buttons use the whole of it as their state.
    const int value = platform::HiWord(command.wParam);
    const int state = static_cast<int>(command.wParam);
    // A strip control's id is the base of its kind plus the strip number, so LeftPan + 2 splits
    // into base LeftPan and strip 2. The tests below need both parts.
    const int base = controlid::StripIdBase(id);
    const int strip = id - base;
    const bool channelStrip = strip < card::kChannelStrips;
    const bool masterStrip = strip == geometry::kMasterStrip;
    const auto isBase = [base](int left, int right) { return base == left || base == right; };

    if (isBase(controlid::LeftVolume, controlid::RightVolume) && (channelStrip || masterStrip)) {
        ctx_.model.OnVolumeMoved(id, value);
        return true;
    }
    // Pan counts for channel strips only; with the master strip's number such an id falls through
    // to the final false.
    if (isBase(controlid::LeftPan, controlid::RightPan) && channelStrip) {
        ctx_.model.OnPanMoved(id, value);
        return true;
    }
    // A click flipped the button itself: what it shows is no longer known here.
    const bool mute = (base == controlid::LeftMute && (channelStrip || masterStrip)) ||
                      (base == controlid::RightMute && channelStrip);
    const bool solo = isBase(controlid::LeftSolo, controlid::RightSolo) && channelStrip;
    // This must precede the model's handler, so that buttons it shows in response are really set.
    // Every entry is forgotten, not just the clicked one, at the cost of one full update.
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
        // The selector reports an item value, and its place in the list is the source index. A
        // value not in the list sends nothing.
        const auto item = std::find(items.begin(), items.end(), value);
        if (item != items.end())
            SendSource(spdif, static_cast<int>(item - items.begin()));
    }
    return false;
}

// Common path for the selectors and the menu: the choice goes to sources_, then the stored mode
// and the selector follow, so both ways of choosing end in the same state.
void MixerPage::SendSource(bool spdif, int item)
{
    sources_.Choose(spdif, item);
    ShowSource(spdif, item);
}

// Brings the selectors in line with the stored modes without calling sources_. A mode that is no
// valid item leaves its selector as it was.
void MixerPage::ShowSelectedSources()
{
    for (const bool spdif : {true, false}) {
        const int item = spdif ? ctx_.spdifMode : ctx_.outputMode;
        if (IsSourceItem(item))
            ShowSource(spdif, item);
    }
}

// Stores the item as the current mode and shows it if the selector exists. The item indexes the
// value lists unchecked, so callers must pass a valid one: they test it with IsSourceItem or take
// it from a list search.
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
    for (const bool spdif : {true, false}) {
        // The menu commands are listed in the same order as the sources, so a command's position
        // is the item to send.
        const auto& commands = spdif ? cmd::kSpdifSourceItems : cmd::kOutputSourceItems;
        const auto command = std::find(commands.begin(), commands.end(), id);
        if (command != commands.end()) {
            SendSource(spdif, static_cast<int>(command - commands.begin()));
            return true;
        }
    }
    return dvdOutput_.OnMenuCommand(id);
}

// Follows source changes made outside the page by reading them back from the card. It uses
// ShowSource, not SendSource, so what was read is not sent to the card again.
void MixerPage::OnSourceTimer()
{
    if (!ctx_.cards.outputMixerEdition || ctx_.currentPage != page::Mixer)
        return;
    ctx_.ctl.WFUpdate();
    const int outputItem = ItemOfSourceCode(ctx_.ctl.WFGetOutPort12Src());
    const int spdifItem = ItemOfSourceCode(ctx_.ctl.WFGetSpdifOutSrc());
    // A source code without a matching item changes neither the stored mode nor the selector.
    if (IsSourceItem(outputItem))
        ShowSource(false, outputItem);
    if (IsSourceItem(spdifItem))
        ShowSource(true, spdifItem);
}

const QImage& MixerPage::MixerPicture(QSize size, qreal ratio)
{
    return picture_.Update(size, ratio, ctx_.cards.cardKind);
}

// Asks the live pointer, so it turns false if the slider is destroyed, unlike HasButton, which
// reads a stored bit.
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

// Sets the widget only when the remembered state differs. Any nonzero state counts as 1, so state
// 5 on an entry remembered as 1 returns early, while an unknown -1 always goes on to the widget.
void MixerPage::ShowButton(int entry, int state)
{
    if (entry < 0 || entry >= kButtonEntries)
        return;
    const auto index = static_cast<std::size_t>(entry);
    int8_t& shown = controls_->shownState[index];
    if (shown == (state != 0 ? 1 : 0))
        return;
    if (controls::CToggleButton* button = controls_->buttons[index]) {
        // The state is read back rather than assumed. If an inactive button stays at 0 when asked
        // for 1, 0 is remembered, and the next request for 1 tries again.
        button->SetState(state);
        // An inactive button keeps its state, and is set again next time.
        shown = static_cast<int8_t>(button->State());
    }
}

// An unknown state matches neither value and gives false, so after a click the buttons count as
// out of date until they are shown again.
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

// Finds a widget by command id, not by table entry. Strip faders and buttons are not looked up
// here; FaderWindow and ButtonWindow serve those, and ids unknown here go to dvdOutput_.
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
    default:
        return dvdOutput_.Control(id);
    }
}

} // namespace mixer

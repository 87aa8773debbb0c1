/*
 * Builds the hardware settings page from a table of control rows, polls the card for its clock,
 * rates and buffer latency, and passes the user's choices on to the card and the profile. Build
 * must run first, because the other methods use the control pointers it sets without checking
 * them. A click does nothing by itself: it leaves as a command to the target and takes effect when
 * OnCommand gets it. Refresh compares the card's state with the cached values and touches the
 * clock, rate and latency displays only where they differ, so resetting a cache is how other
 * methods force a redraw.
 */
#include "hwsettings/CHardwarePage.h"

#include "card/CardContext.h"
#include "card/VersionText.h"
#include "controls/CBitmapPushButton.h"
#include "controls/ControlSupport.h"
#include "controls/ControlToolTip.h"
#include "platform/MachineKey.h"
#include "resources/Geometry.h"
#include "resources/JackNames.h"
#include "settings/ProfileKeys.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace hwsettings {
namespace {

namespace profilekey = settings::profile;

// The banner from its second column on fills the page's width.
constexpr int kBannerWidth = geometry::kWidePageWidth - geometry::kHeaderStripSourceColumn;
constexpr int kBannerHeight = 48;
// The number of sizes asked of the card in one call, and the length of the array it fills.
constexpr int kBufferListLength = 8;
// Where the list selects at start-up when the card's latency is not in it.
constexpr int kStartupFallbackEntry = 2;
// The start-up choice lasts only until the first Refresh that finds a nonzero latency: Build ends
// with the caches cleared, so the entry is then selected again with this fallback.
constexpr int kRefreshFallbackEntry = 0;
// 247 is 0xF7, a byte with only bit 3 clear. Both mode values below are written with this same
// mask.
constexpr int kSpdifModeMask = 247;
constexpr int kConsumerModeValue = 255;
constexpr int kProfessionalModeValue = 0;
// The sub-page as the profile stores it, 1 or 2, which is separate from the SUBPAGE_ command ids.
constexpr int kClockSubPageSetting = 1;
constexpr int kEtcSubPageSetting = 2;

// A click anywhere on a button's rectangle counts, not only on its
// indicator and caption.
template <typename Button> class CWholeRectButton : public Button
{
public:
    using Button::Button;

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A radio button that only reports its click: what is checked is what the
// card reports, so the page sets every check itself.
class CManualRadioButton : public CWholeRectButton<QRadioButton>
{
public:
    using CWholeRectButton::CWholeRectButton;

protected:
    // Qt calls this on a click before it emits clicked; doing nothing leaves the check as it was
    // while the signal still goes out.
    void nextCheckState() override {}
};

QLabel* MakeLabel(QWidget& parent, const QString& text, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, &parent);
    // QLabel otherwise guesses the format and would render text that looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Creates no widgets. The edition flag only matters to the banner that is painted.
CHardwarePage::CHardwarePage(QWidget& pageArea, platform::CommandTarget& target,
                             const card::CardApi& ctl, platform::Profile& profile,
                             bool outputMixerEdition)
    : mainWindow_(pageArea), target_(target), ctl_(ctl), profile_(profile),
      outputMixerEdition_(outputMixerEdition), settings_(ctl, profile)
{
}

// The order matters: the card kind decides which rows CreateControls builds, the list must exist
// before it is filled, and Show walks the badges, so they come before it.
void CHardwarePage::Build()
{
    cardKind_ = card::ReadCardKind(platform::MachineKey::Load(platform::MachineKey::DefaultPath()));
    settings_.dvdEdition = card::EditionOf(cardKind_).hasDvdPage;
    CreateControls();
    controls::AddControlToolTip(controls::ControlToolTip::ForWindow(&mainWindow_), bufferList_,
                                QStringLiteral("The Asio Preferred Buffer Size"));
    FillBufferList();
    CreateBadges();
    // Besides hiding the page this clears the caches FillBufferList has set, so the first Refresh
    // takes the clock and latency from the card afresh.
    Show(false);
    // The stored mode is sent to the card at start-up. Any value but 0 counts as professional
    // mode.
    const int spdifMode = profilekey::Read(profile_, profilekey::kSpdifModeSetting);
    ctl_.WriteGPIO(spdifMode == 0 ? kConsumerModeValue : kProfessionalModeValue, kSpdifModeMask);
    consumerMode_->setChecked(spdifMode == 0);
    professionalMode_->setChecked(spdifMode != 0);
}

// Each table row becomes a child of the page area, which owns it. The row's group decides when it
// is shown, and its id makes it reachable through Control.
void CHardwarePage::CreateControls()
{
    for (const ControlRow& row : PageControls()) {
        // On cards without sub-pages the group stays empty, so showing or hiding it later does
        // nothing.
        if (row.group == ControlGroup::SubPageButtons &&
            !card::EditionOf(cardKind_).hasHardwareSubPages)
            continue;
        const QString caption = QString::fromLatin1(row.caption);
        QWidget* control = nullptr;
        QAbstractButton* button = nullptr;
        switch (row.kind) {
        case ControlKind::GroupBox:
            control = new QGroupBox(caption, &mainWindow_);
            break;
        case ControlKind::RightLabel:
            control = MakeLabel(mainWindow_, caption, Qt::AlignRight);
            break;
        case ControlKind::Text:
            control = MakeLabel(mainWindow_, caption, Qt::AlignLeft);
            break;
        case ControlKind::VersionText:
            control = MakeLabel(mainWindow_, card::GetVersionText(ctl_), Qt::AlignLeft);
            break;
        case ControlKind::LatencyReadout:
            latencyReadout_ = MakeLabel(mainWindow_, QString(), Qt::AlignLeft);
            control = latencyReadout_;
            break;
        case ControlKind::PushButton:
            button = new QPushButton(caption, &mainWindow_);
            break;
        case ControlKind::Radio:
            button = new CManualRadioButton(caption, &mainWindow_);
            // All radios here share one parent, so Qt would treat clock, rate and S/PDIF radios as
            // a single exclusive set: checking one would uncheck the others, and the checked one
            // could not be cleared.
            button->setAutoExclusive(false);
            break;
        case ControlKind::CheckBox:
            button = new CWholeRectButton<QCheckBox>(caption, &mainWindow_);
            break;
        case ControlKind::DropList:
            bufferList_ = new QComboBox(&mainWindow_);
            // Tab and a click give the list the focus; the wheel does not.
            bufferList_->setFocusPolicy(Qt::StrongFocus);
            bufferList_->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            // Only a choice of the user's counts as a change of selection; the
            // page's own selections send nothing.
            connect(bufferList_, &QComboBox::activated, this,
                    [this] { SendCommand(id::kBufferList, kListSelChange); });
            control = bufferList_;
            break;
        }
        if (button != nullptr) {
            // Copied because the lambda runs long after the loop's row reference has ended.
            const int id = row.id;
            connect(button, &QAbstractButton::clicked, this,
                    [this, id] { SendCommand(id, kButtonClicked); });
            control = button;
        }
        control->setObjectName(QLatin1String(row.name));
        QRect rect = controls::RectFromLtrb(row.rect);
        // The table's rectangle covers the dropped list too. The closed box takes only its natural
        // height, and the full height is kept for FillBufferList to work out the visible rows.
        if (control == bufferList_) {
            bufferListExtent_ = rect.height();
            rect.setHeight(bufferList_->sizeHint().height());
        }
        control->setGeometry(rect);
        // Rows with id 0 cannot be looked up, but still belong to a group.
        if (row.id != 0)
            controls_.insert(row.id, control);
        groups_[static_cast<std::size_t>(row.group)].append(control);
    }
    // Goes by geometry, so every control must be in place by now.
    NameUncaptionedGroups();

    const auto buttonOf = [this](int id) { return qobject_cast<QAbstractButton*>(Control(id)); };
    // The rate ids must run on without gaps from kRate22050, in the order of RateRadioIndex, since
    // CheckRate matches its index to the position in this array.
    for (std::size_t i = 0; i < rateRadios_.size(); ++i)
        rateRadios_[i] = buttonOf(id::kRate22050 + static_cast<int>(i));
    internalClock_ = buttonOf(id::kInternalClock);
    externalClock_ = buttonOf(id::kExternalClock);
    autoRate_ = qobject_cast<QCheckBox*>(Control(id::kAutoRate));
    consumerMode_ = buttonOf(id::kConsumerMode);
    professionalMode_ = buttonOf(id::kProfessionalMode);
}

// Fills the list once, limits how many rows drop down, then selects the entry for the card's
// current latency.
void CHardwarePage::FillBufferList()
{
    std::array<int32_t, kBufferListLength> sizes{};
    // A return of 0 leaves the list empty and listFilled_ untouched.
    if (ctl_.GetASIOLatencyList(sizes.data(), kBufferListLength) != 0) {
        const QStringList entries = BufferListEntries(sizes.data(), kBufferListLength);
        bufferList_->addItems(entries);
        // Filling selects nothing; the latency chooses the entry below.
        bufferList_->setCurrentIndex(-1);
        listFilled_ = !entries.isEmpty();
    }
    if (bufferList_->count() > 0) {
        // The dropped list stays inside the control's rectangle.
        const int rowHeight = qMax(1, bufferList_->view()->sizeHintForRow(0));
        // With an extent of 120, a closed box of 24 and rows of 16, (120 - 24) / 16 gives 6 rows;
        // at least one is always allowed.
        bufferList_->setMaxVisibleItems(
            qMax(1, (bufferListExtent_ - bufferList_->height()) / rowHeight));
    }

    const int latency = ctl_.GetASIOLatency();
    if (latency == cachedLatency_)
        return;
    cachedLatency_ = latency;
    SelectBufferEntry(latency, kStartupFallbackEntry);
    // The size is sent only if the selected entry really is the card's latency. A fallback entry
    // differs from it, and sending that would change the card's setting at start-up.
    if (bufferList_->currentIndex() >= 0 &&
        SamplesOfEntry(bufferList_->currentText()) == cachedLatency_) {
        ctl_.SetAsioBufLatency(cachedLatency_);
        UpdateReadout(cachedClockSource_);
    }
}

// Looks at every direct child of the page area. The first button lying wholly inside a frame gives
// the name.
void CHardwarePage::NameUncaptionedGroups()
{
    // A frame without a caption of its own frames a button that carries it;
    // a screen reader names the frame by that button.
    for (QGroupBox* group : mainWindow_.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        if (!group->title().trimmed().isEmpty())
            continue;
        for (QAbstractButton* button :
             mainWindow_.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (group->geometry().contains(button->geometry())) {
                // Drops the mnemonic mark, so "&Clock" would be read as "Clock".
                group->setAccessibleName(button->text().remove(QLatin1Char('&')));
                break;
            }
    }
}

void CHardwarePage::CreateBadges()
{
    std::size_t i = 0;
    // Show calls every element of badges_, so the table must have exactly as many rows as badges_
    // has places.
    for (const BadgeRow& row : PageBadges()) {
        auto* badge = new controls::CBitmapPushButton(row.bitmap, row.bitmap,
                                                      controls::RectFromLtrb(row.rect));
        badge->Create(&mainWindow_, target_, row.id);
        badge->setObjectName(QStringLiteral("badge%1").arg(row.id));
        badge->setAccessibleName(QString::fromLatin1(geometry::PictureCaption(row.bitmap)));
        controls_.insert(row.id, badge);
        badges_[i++] = badge;
    }
}

// The id is cut to 16 bits, so control ids must stay below 65536.
void CHardwarePage::SendCommand(int id, uint16_t code)
{
    target_.OnCommand(platform::Command::Make(static_cast<uint16_t>(id), code));
}

void CHardwarePage::SetGroupVisible(ControlGroup group, bool visible)
{
    for (QWidget* control : groups_[static_cast<std::size_t>(group)])
        control->setVisible(visible);
}

// The sub-page last chosen decides which groups appear. Clearing the caches makes the next Refresh
// apply the clock and latency again.
void CHardwarePage::Show(bool visible)
{
    SetGroupVisible(ControlGroup::Information, visible);
    // Empty on every card kind but 6.
    SetGroupVisible(ControlGroup::SubPageButtons, visible);
    const bool clockPage = subPage_ == SUBPAGE_CLOCK;
    SetGroupVisible(ControlGroup::Clock, visible && clockPage);
    SetGroupVisible(ControlGroup::WaveDriver, visible && clockPage);
    SetGroupVisible(ControlGroup::Spdif, visible && !clockPage);
    for (controls::CBitmapPushButton* badge : badges_)
        badge->setVisible(visible);
    ClearCaches();
}

// Shows its groups whether or not the page itself is visible, so it is meant for a page on
// display. Any value but SUBPAGE_CLOCK selects the S/PDIF side.
void CHardwarePage::ShowSubPage(int page)
{
    subPage_ = page;
    const bool clockPage = page == SUBPAGE_CLOCK;
    SetGroupVisible(ControlGroup::Clock, clockPage);
    SetGroupVisible(ControlGroup::WaveDriver, clockPage);
    SetGroupVisible(ControlGroup::Spdif, !clockPage);
    profilekey::Write(profile_, profilekey::kClockSettings,
                      clockPage ? kClockSubPageSetting : kEtcSubPageSetting);
    ClearCaches();
}

// The codec and S/PDIF rates are kept, so an unchanged rate leaves the rate radios' checks alone.
void CHardwarePage::ClearCaches()
{
    cachedClockSource_ = kUnknown;
    cachedRateLocked_ = kUnknown;
    cachedLatency_ = 0;
}

// Returns true if the command was one of this page's. Clock and rate choices set no radio here;
// the checks follow once Refresh reads the new state from the card.
bool CHardwarePage::OnCommand(int id, int code)
{
    switch (id) {
    case id::kInternalClock:
        settings_.SetClock(kInternalClockSource);
        return true;
    case id::kExternalClock:
        settings_.SetClock(kExternalClockSource);
        return true;
    case id::kAutoRate:
        // The click has already turned the check box, so the cache moves with it: 0 becomes 1,
        // anything else 0. If the card agrees, Refresh then sees no change in the lock.
        cachedRateLocked_ = cachedRateLocked_ == 0 ? 1 : 0;
        settings_.SetRateLocked(cachedRateLocked_);
        return true;
    case SUBPAGE_CLOCK:
    case SUBPAGE_ETC:
        ShowSubPage(id);
        return true;
    case id::kBufferList:
        if (code != kListSelChange)
            return false;
        // The user can only choose an entry that is there; with none chosen
        // there is no buffer size to send.
        if (bufferList_->currentIndex() < 0)
            return true;
        // Set before UpdateReadout, which reads it. If the card settles on another size, the next
        // Refresh corrects both list and readout.
        cachedLatency_ = SamplesOfEntry(bufferList_->currentText());
        settings_.SetBufferSize(cachedLatency_);
        UpdateReadout(ctl_.iClockSource());
        return true;
    case id::kConsumerMode:
    case id::kProfessionalMode:
        SetSpdifMode(id == id::kConsumerMode ? 0 : 1);
        return true;
    default:
        break;
    }
    // Rate ids are resolved outside the switch; an id that is no rate either is left to the
    // caller.
    if (const std::optional<int> rate = RateOfCommand(id)) {
        settings_.SetRate(*rate);
        return true;
    }
    return false;
}

// The radios are set by hand because a click does not check them and Refresh does not poll this
// mode.
void CHardwarePage::SetSpdifMode(int mode)
{
    ctl_.WriteGPIO(mode == 0 ? kConsumerModeValue : kProfessionalModeValue, kSpdifModeMask);
    consumerMode_->setChecked(mode == 0);
    professionalMode_->setChecked(mode != 0);
    profilekey::Write(profile_, profilekey::kSpdifModeSetting, mode);
}

// Latency must come last: a new clock source or rate sets cachedLatency_ to 0, so an unchanged
// latency of 256 still differs from the cache and the readout is worked out again at the new rate.
void CHardwarePage::Refresh()
{
    if (listFilled_) {
        internalClock_->setEnabled(true);
        externalClock_->setEnabled(true);
        for (QWidget* control : groups_[static_cast<std::size_t>(ControlGroup::WaveDriver)])
            control->setEnabled(true);
        // Covers an Auto Rate click: OnCommand has already updated the cached lock, so the
        // comparison below finds no change and would leave the radios as they were.
        if (cachedClockSource_ == kInternalClockSource)
            SetRateRadiosEnabled(cachedRateLocked_ != 0);
    }

    const int locked = ctl_.GetRateLocked();
    const int source = ctl_.iClockSource();
    const bool ratesEnabled = source != 0 && locked != 0;
    bool clockChanged = false;
    if (locked != cachedRateLocked_) {
        cachedRateLocked_ = locked;
        // "Auto Rate": the rate follows the playing application, it is not locked.
        autoRate_->setChecked(locked == 0);
        clockChanged = true;
    }
    if (source != cachedClockSource_) {
        cachedClockSource_ = source;
        cachedLatency_ = 0;
        const bool internal = source == kInternalClockSource;
        internalClock_->setChecked(internal);
        externalClock_->setChecked(!internal);
        autoRate_->setEnabled(internal);
        clockChanged = true;
    }
    if (clockChanged)
        SetRateRadiosEnabled(ratesEnabled);

    const int rate = ctl_.iCodecSampleRate(0);
    if (rate != cachedCodecRate_) {
        cachedCodecRate_ = rate;
        cachedLatency_ = 0;
        CheckRate(rate);
    }
    const int spdifRate = ctl_.iSpdifSampleRate(0);
    if (spdifRate != cachedSpdifRate_) {
        cachedSpdifRate_ = spdifRate;
        cachedLatency_ = 0;
    }

    const int latency = ctl_.GetASIOLatency();
    // A reported latency of 0 equals the cleared cache, so readout and selection then stay as they
    // are.
    if (latency != cachedLatency_) {
        cachedLatency_ = latency;
        UpdateReadout(ctl_.iClockSource());
        SelectBufferEntry(latency, kRefreshFallbackEntry);
    }
}

void CHardwarePage::SetRateRadiosEnabled(bool enabled)
{
    for (QAbstractButton* radio : rateRadios_)
        radio->setEnabled(enabled);
}

void CHardwarePage::CheckRate(int rate)
{
    // A rate without a radio gives no index, which unchecks them all.
    const std::optional<int> index = RateRadioIndex(rate);
    for (std::size_t i = 0; i < rateRadios_.size(); ++i)
        rateRadios_[i]->setChecked(index && static_cast<std::size_t>(*index) == i);
}

void CHardwarePage::SelectBufferEntry(int latency, int fallback)
{
    QStringList entries;
    for (int i = 0; i < bufferList_->count(); ++i)
        entries << bufferList_->itemText(i);
    // With two entries and a fallback of 2, 2 < 2 fails and the result is -1; an empty list ends
    // the same way.
    const int index = FindBufferEntry(entries, latency).value_or(fallback);
    // A list shorter than the fallback entry is left without a selection.
    bufferList_->setCurrentIndex(index < bufferList_->count() ? index : -1);
}

// Works from the cached latency and rates, so callers must update those first.
void CHardwarePage::UpdateReadout(int clockSource)
{
    latencyReadout_->setText(LatencyReadout(
        cachedLatency_, ReadoutRate(clockSource, cachedCodecRate_, cachedSpdifRate_)));
}

// DrawBackground sees only the Look, not the page, so whatever new the drawing depends on has to
// be added there.
const QImage& CHardwarePage::Picture(QSize size, qreal ratio)
{
    return picture_.Update(CurrentLook(size), size, ratio, DrawBackground);
}

CHardwarePage::Look CHardwarePage::CurrentLook(QSize size) const
{
    // The palette is read on each call, so a changed button colour gives a different look.
    return {size, mainWindow_.palette().color(QPalette::Button).rgba(), cardKind_,
            outputMixerEdition_};
}

void CHardwarePage::DrawBackground(QPainter& surface, const Look& look)
{
    // The fill covers the whole page and must come before the banner, which is copied over it at
    // equal source and target size, without scaling.
    surface.fillRect(QRect(QPoint(0, 0), look.size), QColor::fromRgba(look.face));
    controls::DrawBitmapResource(surface, BannerBitmap(look.cardKind, look.outputMixerEdition), 0,
                                 0, kBannerWidth, kBannerHeight, geometry::kHeaderStripSourceColumn,
                                 0, kBannerWidth, kBannerHeight);
}

} // namespace hwsettings

/*
 * Copies the whole configuration between the live models, the cards and a settings file. Saving
 * walks the cards once for rows, hardware values and solos, and again for the boxes. Loading fills
 * the rows, hardware values and solos first, then the boxes, and only then applies the routing
 * card by card. Card calls act on the card last given to WFSetCardNumber, so both directions
 * address each card before using it and finish on the current one. Both must also step through the
 * solo buttons in the same order, since the solo keys carry a running number.
 */
#include "settings/SettingsFile.h"

#include "mixer/MixerModel.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/PanelShell.h"
#include "platform/Profile.h"
#include "platform/StepRecorder.h"
#include "routing/RoutingModel.h"
#include "settings/ProfileKeys.h"
#include "settings/SettingsFileKeys.h"

#include <QCursor>
#include <QGuiApplication>

namespace settings {
namespace {

namespace keys = filekeys;
using platform::IniFile;

// Shortens the many conversions of key constants; the text is taken as Latin-1.
QString L(const char* text)
{
    return QLatin1String(text);
}

// The wait cursor while a file is read or written, where there is a screen.
class WaitCursor
{
public:
    WaitCursor()
    {
        // The cast gives null for a console application and also when no application object
        // exists, so the cursor is left alone in both cases.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            active_ = true;
        }
    }
    ~WaitCursor()
    {
        // Qt stacks override cursors, so only a guard that pushed one may pop one.
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would pop the cursor a second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool active_ = false;
};

} // namespace

SettingsFile::SettingsFile(const card::CardApi& ctl, card::CardContext& cards,
                           routing::RoutingModel& routing, mixer::MixerModel& mixer,
                           const SavedOptions& options, platform::Profile& profile,
                           platform::PanelShell& shell)
    : ctl_(ctl), cards_(cards), routing_(routing), mixer_(mixer), options_(options),
      profile_(profile), shell_(shell)
{
}

// The remembered folder is filled in even when a path is given, so calling this can write to the
// profile. The file name is appended directly, which is why the folder has to end in a separator.
QString SettingsFile::ChooseFile(const QString& path)
{
    QString folder = profile::Read(profile_, profile::kLastSettingFilePath, QString());
    if (folder.isEmpty()) {
        profile::Write(profile_, profile::kLastSettingFilePath, utilDir);
        folder = utilDir;
    }
    if (!path.isEmpty())
        return path;
    return folder + L(kLastSettingName);
}

bool SettingsFile::SaveSettings(const QString& path, QString* error)
{
    WaitCursor wait;
    // The two modes are stored only for editions that have the selectors; elsewhere the profile's
    // values stay as they are.
    if (cards_.Traits().hasOutputSourceSelectors) {
        profile::Write(profile_, profile::kOutputMode, options_.outputMode);
        profile::Write(profile_, profile::kSpdifMode, options_.spdifMode);
    }
    IniFile file(ChooseFile(path));
    profile::Write(profile_, profile::kSelectedPreset, options_.selectedPreset);

    const auto& buttons = mixer::MixerButtonTable();
    // Runs on across the cards and is not reset. With four solo buttons per card, card 0 writes
    // Solo000 to Solo030 and card 1 starts at Solo041: two digits of running number, then the
    // card.
    int soloIndex = 0;
    for (int n = 0; n < cards_.cardCount; ++n) {
        const routing::RouteRows& rows = routing_.routeTable[static_cast<std::size_t>(n)];
        // There is one mapper port for all cards; the same value is written under each card's key.
        file.WriteInt(L(keys::kInner), keys::Router(n), routing_.mapperPort);
        for (int row = 0; row < routing::kRowCount; ++row)
            file.WriteInt(L(keys::RowSection(row)), keys::RowKey(row, n),
                          rows[static_cast<std::size_t>(row)]);

        // The reads below take no card number, so the card must be addressed first.
        ctl_.WFSetCardNumber(n);
        file.WriteInt(L(keys::kHardware), keys::CodecSampleRate(n), ctl_.iCodecSampleRate(1));
        file.WriteInt(L(keys::kHardware), keys::SpdifSampleRate(n), ctl_.iSpdifSampleRate(0));
        file.WriteInt(L(keys::kHardware), keys::AsioBufLatency(n), ctl_.GetASIOLatency());
        file.WriteInt(L(keys::kHardware), keys::WaveDrvGang(n), ctl_.GetWaveDrvGang());
        file.WriteInt(L(keys::kHardware), keys::RateLocked(n), ctl_.GetRateLocked());

        file.WriteInt(L(keys::kSolo), keys::SoloCount(n),
                      mixer_.soloCount[static_cast<std::size_t>(n)]);
        // The snapshot is indexed by button, the key by the running solo number; buttons that are
        // not solos advance only the first.
        for (int i = 0; i < mixer_.ActiveButtons(); ++i) {
            if (!buttons[static_cast<std::size_t>(i)].IsSolo())
                continue;
            file.WriteInt(
                L(keys::kSolo), keys::SoloState(soloIndex++, n),
                mixer_.soloSnapshot[static_cast<std::size_t>(n)][static_cast<std::size_t>(i)]);
        }
    }
    // The loop leaves the last card addressed, so the current one is put back.
    ctl_.WFSetCardNumber(cards_.currentCard);

    for (int n = 0; n < cards_.cardCount; ++n) {
        const QString section = keys::BoxSection(n);
        for (const routing::BoxView& box : routing_.boxSlots[static_cast<std::size_t>(n)]) {
            file.WriteInt(section, keys::BoxType(box.slot), box.kind);
            file.WriteInt(section, keys::BoxNumber(box.slot), box.boxNumber);
            file.WriteInt(section, keys::BoxPosition(box.slot), box.boxRow);
            file.WriteInt(section, keys::BoxNewBox(box.slot), box.newBox);
        }
    }
    file.WriteInt(L(keys::kMain), L(keys::kCurrentCardNumber), cards_.currentCard);
    return file.Save(error);
}

void SettingsFile::LoadSettings(const QString& path)
{
    WaitCursor wait;
    const QString chosen = ChooseFile(path);
    IniFile chosenFile(chosen);
    // The probe value is passed as the default, so getting it back means that the key is missing.
    // A missing or foreign file is recognised this way.
    const bool isSettingsFile =
        chosenFile.ReadInt(L(keys::kInner), keys::RowKey(routing::SpdifOut, 0),
                           keys::kMissingProbe) != keys::kMissingProbe;
    // The remembered folder goes back to the util folder, so the next call without a path looks
    // there.
    if (!isSettingsFile)
        profile::Write(profile_, profile::kLastSettingFilePath, utilDir);
    // A settings file is read once; anything else gives way to the one in the util folder.
    const IniFile file =
        isSettingsFile ? std::move(chosenFile) : IniFile(utilDir + L(kLastSettingName));

    // An open is one step over every card it loads; each card is read
    // where the load addresses it, before it is changed and once it is done.
    namespace part = platform::steppart;
    platform::StepScope step(routing_.steps,
                             part::Routing | part::Hardware | part::Solos | part::MapperPort);
    const auto& buttons = mixer::MixerButtonTable();
    int soloIndex = 0;
    for (int n = 0; n < cards_.cardCount; ++n) {
        ctl_.WFSetCardNumber(n);
        step.CardBefore(n);
        routing::RouteRows& rows = routing_.routeTable[static_cast<std::size_t>(n)];
        // Each card's key defaults to the value so far, so the last card that has one decides the
        // port.
        routing_.mapperPort = file.ReadInt(L(keys::kInner), keys::Router(n), routing_.mapperPort);
        for (int row = 0; row < routing::kRowCount; ++row) {
            int& value = rows[static_cast<std::size_t>(row)];
            // A row missing from the file keeps its present value.
            value = file.ReadInt(L(keys::RowSection(row)), keys::RowKey(row, n), value);
        }

        ctl_.SetAsioBufLatency(file.ReadInt(L(keys::kHardware), keys::AsioBufLatency(n),
                                            keys::kDefaultAsioBufLatency));
        // Any non-zero number in the file is turned into 1 before it reaches the card.
        ctl_.SetWaveDrvGang(file.ReadInt(L(keys::kHardware), keys::WaveDrvGang(n), 0) != 0 ? 1 : 0);
        ctl_.SetRateLocked(file.ReadInt(L(keys::kHardware), keys::RateLocked(n), 0) != 0 ? 1 : 0);
        const int rate = file.ReadInt(L(keys::kHardware), keys::CodecSampleRate(n),
                                      keys::kDefaultCodecSampleRate);
        // The saved rate is sent only while the card reports clock source 1.
        if (ctl_.iClockSource() == 1)
            ctl_.SetInternalClkSampleRate(rate);

        int& soloCount = mixer_.soloCount[static_cast<std::size_t>(n)];
        soloCount = file.ReadInt(L(keys::kSolo), keys::SoloCount(n), 0);
        for (int i = 0; i < mixer_.ActiveButtons(); ++i) {
            if (!buttons[static_cast<std::size_t>(i)].IsSolo())
                continue;
            // The number advances even when the card's solo count is 0; otherwise the next card
            // would read its states under the wrong keys.
            const QString key = keys::SoloState(soloIndex++, n);
            mixer_.soloSnapshot[static_cast<std::size_t>(n)][static_cast<std::size_t>(i)] =
                soloCount != 0 ? file.ReadInt(L(keys::kSolo), key, 0) : 0;
        }
    }

    // Counts are rebuilt from the file, one for each slot with a kind other than 0.
    routing_.boxCount.fill(0);
    for (int n = cards_.cardCount - 1; n >= 0; --n) {
        const QString section = keys::BoxSection(n);
        bool placedOne = false;
        for (routing::BoxView& box : routing_.boxSlots[static_cast<std::size_t>(n)]) {
            const int kind = file.ReadInt(section, keys::BoxType(box.slot), 0);
            // Kind 0, also the default for a missing key, empties the slot, so boxes from before
            // the load do not linger.
            if (kind == 0) {
                box.PlaceBox(0, 0, 0, 0);
                continue;
            }
            const int number = file.ReadInt(section, keys::BoxNumber(box.slot), 1);
            // Without a saved position the box takes the row of its own slot number.
            const int row = file.ReadInt(section, keys::BoxPosition(box.slot), box.slot);
            const int newBox = file.ReadInt(section, keys::BoxNewBox(box.slot), 0);
            box.PlaceBox(kind, number, row, newBox);
            routing_.boxCount[static_cast<std::size_t>(n)] += 1;
            if (!placedOne) {
                // The first box widens the page; the box is placed again in it.
                placedOne = true;
                shell_.SizeForPage();
                box.PlaceBox(kind, number, row, newBox);
            }
        }
        shell_.SizeForPage();
    }

    int current = file.ReadInt(L(keys::kMain), L(keys::kCurrentCardNumber), cards_.currentCard);
    // A card that is not there is never addressed: the first card is used instead.
    if (current >= cards_.cardCount || current < 0)
        current = 0;

    // This pass has to follow the box pass, so that routing is applied with all the loaded boxes
    // in place. The context's card and the addressed card are both moved to j first.
    for (int j = 0; j < cards_.cardCount; ++j) {
        cards_.currentCard = j;
        ctl_.WFSetCardNumber(j);
        routing_.ApplyRouting(1);
        step.CardAfter(j);
    }
    // Both are set to the chosen card before the page is refreshed, since the loop above ended on
    // the last card.
    cards_.currentCard = current;
    ctl_.WFSetCardNumber(current);
    routing_.ReshowBoxes();
    shell_.RebuildRemoveInputs();
    shell_.Redraw();
}

} // namespace settings

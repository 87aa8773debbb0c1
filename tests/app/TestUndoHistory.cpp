/*
 * Drives a whole PanelWindow over a recording card and checks that undo brings back the earlier
 * state and redo the later one. Open builds card and window for an edition, small helpers make the
 * gestures by mouse, key, command or request, and CardState, SavedFiles and StoredOptions turn the
 * outcome into string lists that are compared whole. StepKinds holds a row for each kind of step,
 * and one table-driven test takes every row through undo, redo and undo. The remaining tests cover
 * grouping, capacity, several cards and refused clocks. CardState replays the card's call log, so
 * clearing the log between two compared states would make them differ.
 */
#include "app/FileCommands.h"
#include "app/UndoHistory.h"
#include "card/RequestVerbs.h"
#include "controls/CDropDownSelector.h"
#include "controls/CSlider.h"
#include "controls/CToggleButton.h"
#include "hwsettings/CHardwarePage.h"
#include "hwsettings/HardwareRules.h"
#include "mixer/MixerButtonTable.h"
#include "mixer/MixerPage.h"
#include "resources/CommandIds.h"
#include "routing/BoxWindow.h"
#include "routing/ColourPicker.h"
#include "routing/LineColourDialog.h"
#include "routing/RoutingPage.h"
#include "settings/ProfileKeys.h"
#include "tests/app/PanelShellFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <utility>

using app::PanelWindow;
using namespace routing;

namespace {

// The routing calls, and the speaker mode's, whose last value per card and
// leading arguments is what the card holds (it answers no read of them).
// The GPIO the ADAT button writes is left out: the card answers no read of
// it, so an undo cannot know what to give back.
const QStringList kRoutingSetters{"_WFSetBoxCh",        "_WFSetBoxMidiCh",    "_WFSetOutPort12Src",
                                  "_WFSetOutPort34Src", "_WFSetOutPort56Src", "_WFSetOutPort78Src",
                                  "_WFSetSpdifOutSrc",  "_SetSysClock",       "_WFSetDARear",
                                  "_WFSetSPDIF",        "_SetOutput"};
// The output-mixer editions' selectors.
constexpr int kSpdifSelector = 10000;
constexpr int kOutputSelector = 10001;
// The card keeps the links of boxes 1 to 5 and takes any other number as no box.
constexpr int kCardBoxes = 5;

// Gives the place in the fader table, which is also the entry number that Fader and Keys take.
// Returns -1 when the table has no pan entry.
int FirstPanEntry()
{
    const auto& faders = mixer::MixerFaderTable(0);
    for (int i = 0; i < mixer::kFaderEntries; ++i)
        if (faders[static_cast<std::size_t>(i)].IsPan())
            return i;
    return -1;
}

// Searches the button table for the solo button of a strip, and the index found is what Click
// expects. Returns -1 when the strip has none.
int SoloEntryOfStrip(int strip)
{
    const auto& buttons = mixer::MixerButtonTable();
    for (int i = 0; i < mixer::kButtonEntries; ++i)
        if (buttons[static_cast<std::size_t>(i)].IsSolo() &&
            buttons[static_cast<std::size_t>(i)].strip == strip)
            return i;
    return -1;
}

} // namespace

// The undo history on the whole main window and a recording card: each kind
// of step undone gives back the card's state and the files a save writes as
// they were before it, and redone as they were after it.
class TestUndoHistory : public shelltest::PanelFixture
{
    Q_OBJECT

    std::unique_ptr<PanelWindow> window;

    // Starts a window of the wanted edition. The kind goes into the machine key before the window
    // is made and initialised, and the card is made before the window that is given its Api. When
    // busyPath is set, a file at that path makes the card refuse clock changes for as long as it
    // exists. The window must end up active, since Qt gives a widget the keyboard focus, and
    // shortcuts their keys, only in an active window.
    void Open(int kind, int cards = 1, const QString& busyPath = QString())
    {
        testsupport::WriteMachineKey(kind);
        card = std::make_unique<testsupport::RecordingCard>(cards, busyPath);
        window = std::make_unique<PanelWindow>(card->Api(), QStringList{"/n"});
        QVERIFY(window->Initialise());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void Command(int id) { window->OnCommand(platform::Command::Make(static_cast<uint16_t>(id))); }
    QWidget* Page() { return window->Page(); }
    // The jack rectangles depend on the card kind, so the layout is looked up from the open window
    // and the same code works in every edition.
    QPoint Jack(int code)
    {
        return shelltest::Centre(
            geometry::CardJackRect(geometry::LayoutForCardKind(window->Cards().cardKind), code));
    }
    // The slot counts from 1 and the jack index from 0, so BoxJack(1, 0) is the first audio jack
    // of the box stored at place 0 for the current card. The box must have been added already,
    // because its rectangles come from the live routing state.
    QPoint BoxJack(int slot, int index)
    {
        const BoxView& box =
            window->Routing().boxSlots[static_cast<std::size_t>(window->Cards().currentCard)]
                                      [static_cast<std::size_t>(slot - 1)];
        return shelltest::Centre(box.jacks.audio[static_cast<std::size_t>(index)]);
    }
    // Goes by way of the midpoint: a drag from (10, 20) to (50, 60) moves to (30, 40) first, so
    // the page sees movement before it reaches the target.
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(Page(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Page(), (from + to) / 2);
        QTest::mouseMove(Page(), to);
        QTest::mouseRelease(Page(), Qt::LeftButton, {}, to);
    }
    controls::CSlider* Fader(int entry)
    {
        return qobject_cast<controls::CSlider*>(window->MixerControlsPage()->FaderWindow(entry));
    }
    // Sends separate presses to one fader. Without another gesture between them they form one run,
    // so a call with times 5 should add a single undo step.
    void Keys(int entry, Qt::Key key, int times)
    {
        controls::CSlider* fader = Fader(entry);
        fader->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(fader, key);
    }
    void Click(int buttonEntry)
    {
        QTest::mouseClick(window->MixerControlsPage()->ButtonWindow(buttonEntry), Qt::LeftButton);
    }
    // The thumb's centre is taken once, before the press, because the thumb moves along with the
    // drag. The pointer then goes down one pixel at a time, so 40 pixels arrive as 40 moves that
    // must still make one step.
    void DragFader(int entry, int pixels)
    {
        controls::CSlider* fader = Fader(entry);
        const QPoint thumb = fader->ThumbRect().center();
        QTest::mousePress(fader, Qt::LeftButton, {}, thumb);
        for (int y = 1; y <= pixels; ++y)
            QTest::mouseMove(fader, thumb + QPoint(0, y));
        QTest::mouseRelease(fader, Qt::LeftButton, {}, thumb + QPoint(0, pixels));
    }
    // Delivers the words as a request message, the way in that does not pass through the page's
    // own controls. The table's rows ignore the reply and judge the request by its effect.
    platform::ChannelReply Send(const QStringList& words)
    {
        return window->OnChannelMessage(
            {platform::message::Request, 0, 0, card::request::EncodeWords(words)},
            platform::Companion{});
    }
    // Undo and Redo go through the keyboard shortcuts, so the tests cover the key handling as
    // well; History is called directly only to read counts or the answer on an empty list.
    void Undo() { QTest::keyClick(Page(), Qt::Key_Z, Qt::ControlModifier); }
    void Redo(bool withY)
    {
        if (withY)
            QTest::keyClick(Page(), Qt::Key_Y, Qt::ControlModifier);
        else
            QTest::keyClick(Page(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // What the card holds: the last routing value sent per card and leading
    // arguments, and every card's mixer as it answers.
    QStringList CardState()
    {
        QCoreApplication::processEvents(); // the ADAT buttons post their clock
        QStringList state;
        const card::CardApi& ctl = card->Api();
        // The loop below addresses each card in turn, so the current one is remembered here and
        // addressed again afterwards. Otherwise later calls would go to the last card.
        const int current = window->Cards().currentCard;
        for (int n = 0; n < window->Cards().cardCount; ++n) {
            ctl.WFSetCardNumber(n);
            state << QStringLiteral("%1 clock %2 rate %3 locked %4 buffer %5 gang %6")
                         .arg(n)
                         .arg(ctl.iClockSource())
                         .arg(ctl.iCodecSampleRate(0))
                         .arg(ctl.GetRateLocked())
                         .arg(ctl.GetASIOLatency())
                         .arg(ctl.GetWaveDrvGang());
            for (const mixer::MixerFaderEntry& entry : window->Mixer().Faders())
                state << QStringLiteral("%1 fader %2 %3 %4")
                             .arg(n)
                             .arg(entry.channelCode)
                             .arg(ctl.GetVolume(entry.channelCode))
                             .arg(ctl.GetPan(entry.channelCode));
            for (const mixer::MixerButtonEntry& entry : mixer::MixerButtonTable())
                state << QStringLiteral("%1 button %2 %3 %4")
                             .arg(n)
                             .arg(entry.channelCode)
                             .arg(ctl.GetMuteState(entry.channelCode))
                             .arg(ctl.GetSoloState(entry.channelCode));
        }
        ctl.WFSetCardNumber(current);
        // The routing values cannot be read from the card, so they are rebuilt from its whole call
        // log. A setter called with 1, 4 and 2 while card 0 is addressed is stored under the card,
        // the name and "1 4" with the value 2, and a later call with the same leading arguments
        // replaces it.
        QMap<QString, QString> last;
        // Calls logged before any card was selected count as calls to card 0.
        QString addressed = "0";
        for (const QString& call : card->Calls()) {
            // A log entry reads like "_WFSetCardNumber 1 -> 1"; what follows the arrow is the
            // card's answer and is cut off, leaving the name and its arguments.
            QStringList words = call.section(" -> ", 0, 0).split(' ');
            const QString name = words.takeFirst();
            if (name == "_WFSetCardNumber")
                addressed = words.value(0);
            // The check for no arguments also protects the two accesses below, which take the
            // first and the last word.
            if (!kRoutingSetters.contains(name) || words.isEmpty())
                continue;
            const bool boxCall = name.startsWith("_WFSetBox");
            if (boxCall && (words[0].toInt() < 1 || words[0].toInt() > kCardBoxes))
                continue;
            const QString value = words.takeLast();
            last[addressed + " " + name + " " + words.join(' ')] = value;
        }
        // The map is sorted by key, so the order in which calls were made does not matter for the
        // comparison. A key that first appears during a step stays after its undo, so states match
        // only when the value had been sent before the step.
        for (auto it = last.begin(); it != last.end(); ++it)
            state << it.key() + " = " + it.value();
        return state;
    }

    // The last-setting file and the preset file a save writes now.
    QStringList SavedFiles()
    {
        const QString settingsPath = testsupport::SandboxRoot() + "/saved.ns";
        // The old file is removed so that a save that writes nothing cannot pass by showing the
        // previous contents.
        QFile::remove(settingsPath);
        window->SettingsFile().SaveSettings(settingsPath);
        // The profile counts presets from 0 and the file name from 1, so a stored 0 leads to the
        // file of preset 1.
        const int preset =
            settings::profile::Read(window->Profile(), settings::profile::kSelectedPreset);
        const QString presetPath = mixer::MixerFile::PresetPath(
            platform::folders::ProgramDataDir().remove(QRegularExpression("/+$")),
            window->Cards().currentCard, preset + 1);
        // Removed for the same reason as the settings file, and before the command below, which
        // writes it afresh.
        QFile::remove(presetPath);
        Command(controlid::PresetSave);
        // The preset's path is part of the result, so a change of the selected preset shows even
        // when both preset files hold the same text.
        return {QString::fromLatin1(testsupport::ReadFile(settingsPath)), presetPath,
                QString::fromLatin1(testsupport::ReadFile(presetPath))};
    }

    // The profile's values a step may change: the line colours, the speaker
    // mode and the source selections (a save writes them).
    QStringList StoredOptions()
    {
        namespace key = settings::profile;
        QStringList options;
        for (const int colour : key::ReadLineColors(window->Profile()))
            options << QString::number(colour);
        for (const key::IntKey& option : {key::kDvd, key::kOutputMode, key::kSpdifMode})
            options << QStringLiteral("%1 %2")
                           .arg(option.key)
                           .arg(key::Read(window->Profile(), option));
        // Taken from the mixer page's own speaker state, so that a difference between the page and
        // the profile shows up as well.
        const mixer::SpeakerSnapshot speakers = window->MixerControlsPage()->Speakers().Take();
        options
            << QStringLiteral("speakers rear %1 centre %2").arg(speakers.rear).arg(speakers.centre);
        return options;
    }

    // The full picture for comparing two moments. Taking it has effects of its own: it saves both
    // files and addresses every card. Those must neither add an undo step nor drop the redo steps,
    // as the callers' counts and their later Redo depend on it.
    QStringList Everything()
    {
        // Kept as a statement of its own, because C++ does not fix the order in which the operands
        // of + are evaluated and the save has to be over before the options are read.
        QStringList everything = CardState() + SavedFiles();
        // After the save, which writes the source selections.
        return everything + StoredOptions();
    }

    // For commands that carry a notification code along with the control's id, as the buffer
    // list's selection change does.
    void CommandCode(int id, uint16_t code)
    {
        window->OnCommand(platform::Command::Make(static_cast<uint16_t>(id), code));
    }
    // What the page area shows now, painted afresh; without the meters,
    // which follow a moving signal.
    QStringList PageGrab()
    {
        // The meters are switched off by writing 0 through the reference that ShowLevelMeter
        // returns, and the old value goes back right after the picture is taken.
        const int meters = std::exchange(window->ShowLevelMeter(), 0);
        const QImage image = Page()->grab().toImage();
        window->ShowLevelMeter() = meters;
        // A hash is enough to tell two pictures apart and keeps a failure message short. It is
        // wrapped in a list so that it fits the shows member of StepKind.
        return {QString::fromLatin1(
            QCryptographicHash::hash(
                QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()),
                QCryptographicHash::Sha1)
                .toHex())};
    }
    // Reads both selectors at once, so a step on one of them that also disturbed the other would
    // show. Both controls must exist, which is why the rows using it open edition 2.
    QStringList Selectors()
    {
        QStringList shown;
        for (const int id : {kSpdifSelector, kOutputSelector})
            shown << QString::number(
                qobject_cast<controls::CDropDownSelector*>(window->MixerControlsPage()->Control(id))
                    ->Current());
        return shown;
    }
    // Collects each checkable state in the id range and the buffer size shown. Ids in the range
    // that belong to no button are skipped by the cast.
    QStringList HardwareControls()
    {
        QStringList shown;
        hwsettings::CHardwarePage* page = window->HardwarePage();
        for (int id = hwsettings::id::kInternalClock; id <= hwsettings::id::kAutoRate; ++id)
            if (auto* button = qobject_cast<QAbstractButton*>(page->Control(id)))
                shown << QStringLiteral("%1 %2").arg(id).arg(button->isChecked());
        shown
            << qobject_cast<QComboBox*>(page->Control(hwsettings::id::kBufferList))->currentText();
        return shown;
    }
    void RefreshHardwarePage() { window->HardwarePage()->Refresh(); }
    // A click, and the page's next tick showing what the card holds.
    void ClickHardwareControl(int id)
    {
        QTest::mouseClick(window->HardwarePage()->Control(id), Qt::LeftButton);
        RefreshHardwarePage();
    }
    // Wraps round at the end: with four sizes, index 3 goes to 0. QComboBox does not treat
    // setCurrentIndex as a user's choice, so the selection-change command is sent by hand
    // afterwards.
    void ChooseNextBufferSize()
    {
        auto* list =
            qobject_cast<QComboBox*>(window->HardwarePage()->Control(hwsettings::id::kBufferList));
        list->setCurrentIndex((list->currentIndex() + 1) % list->count());
        CommandCode(hwsettings::id::kBufferList, hwsettings::kListSelChange);
    }
    QString FilePath(const QString& name) { return testsupport::SandboxRoot() + "/" + name; }
    // In the presets' folder: an open makes the folder of its file the one
    // the preset buttons use.
    QString MixerFilePath() { return platform::folders::ProgramDataDir() + "/mix.env"; }
    void AnswerOpen(const QString& path)
    {
        // Replaces the file dialog with a function that ignores its arguments and answers at once.
        // The path is captured by value, since the function is kept beyond this call.
        window->Files()->dialogs.open = [path](auto&&...) { return path; };
    }

    // One row of the step table. The function members take the test object as an argument, so the
    // table can be static and shared by all rows.
    struct StepKind
    {
        int edition;
        int page;
        // Runs before the first snapshot and may make undo steps itself; the test counts only from
        // there on.
        std::function<void(TestUndoHistory&)> prepare;
        // Must add exactly one undo step and change something that Everything records.
        std::function<void(TestUndoHistory&)> step;
        // What the page shows of the step, where a row checks it.
        std::function<QStringList(TestUndoHistory&)> shows = {};
    };

    // The rows are kept in a QMap, so they run in the order of their names and not in the order
    // written here.
    static const QMap<QString, StepKind>& StepKinds()
    {
        using T = TestUndoHistory;
        const auto none = [](T&) {};
        const auto veyra = [](T& t) { t.Command(cmd::AddVeyraA); };
        // The box is added first, because BoxJack reads the rectangles of a box already present in
        // slot 1.
        const auto veyraLinked = [](T& t) {
            t.Command(cmd::AddVeyraA);
            t.Drag(t.Jack(jack::Input12Port), t.BoxJack(1, 0));
        };
        // Gives the solo, preset and file rows a mix that differs from the starting one, so an
        // undo that merely restored the defaults would fail.
        const auto mixed = [](T& t) {
            t.Keys(1, Qt::Key_Down, 5);
            t.Click(2);
        };
        static const QMap<QString, StepKind> kinds{
            {"source",
             {0, page::Wirefield, none,
              [](T& t) { t.Drag(t.Jack(jack::Output12), t.Jack(jack::Input34Source)); }}},
            {"link",
             {0, page::Wirefield, veyra,
              [](T& t) { t.Drag(t.Jack(jack::Input12Port), t.BoxJack(1, 0)); }}},
            {"unlink",
             {0, page::Wirefield, veyraLinked,
              [](T& t) {
                  // A plain click on a linked jack, with no movement, takes the link away.
                  QTest::mouseClick(t.Page(), Qt::LeftButton, {}, t.Jack(jack::Input12Port));
              }}},
            {"add box", {0, page::Wirefield, none, [](T& t) { t.Command(cmd::AddVeyraA); }}},
            {"remove linked box",
             {0, page::Wirefield, veyraLinked,
              [](T& t) { t.Command(cmd::FirstRemoveInputs + 1); }}},
            {"number box",
             {0, page::Wirefield, veyraLinked,
              [](T& t) {
                  // The number is chosen through the box's real menu: it is opened, the submenus
                  // are searched for the item reading "3", and that item is triggered.
                  BoxWindow* box = t.window->WirefieldPage()->Window(0, 1);
                  t.window->WirefieldPage()->BoxMenu(*box, box->mapToGlobal(QPoint(2, 2)));
                  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                  QVERIFY(menu);
                  for (QAction* item : menu->actions())
                      if (item->menu())
                          for (QAction* number : item->menu()->actions())
                              if (number->text() == "3")
                                  number->trigger();
                  // The menu is closed and the window made active again, so that the Ctrl+Z that
                  // follows reaches the window and not the popup.
                  menu->close();
                  t.window->activateWindow();
                  QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
              }}},
            {"default",
             {6, page::Wirefield,
              [](T& t) { t.Drag(t.Jack(jack::Output12), t.Jack(jack::Input34Source)); },
              [](T& t) {
                  // The preparation has drawn a line away from the defaults, so the button has
                  // something to reset.
                  QTest::mouseClick(t.Page(), Qt::LeftButton, {},
                                    shelltest::Centre(geometry::kDefaultButton));
              }}},
            {"adat",
             {3, page::Wirefield, none,
              [](T& t) {
                  // The button's rectangle comes from the window by its enum value, and the click
                  // lands on its centre.
                  QTest::mouseClick(
                      t.Page(), Qt::LeftButton, {},
                      shelltest::Centre(t.window->AdatButtonRect()[static_cast<std::size_t>(
                          geometry::AdatButton::Adat)]));
              }}},
            {"fader keys", {0, page::Mixer, none, [](T& t) { t.Keys(1, Qt::Key_Down, 4); }}},
            {"fader drag", {0, page::Mixer, none, [](T& t) { t.DragFader(1, 30); }}},
            {"pan keys",
             {0, page::Mixer, none, [](T& t) { t.Keys(FirstPanEntry(), Qt::Key_Right, 3); }}},
            {"mute", {0, page::Mixer, none, [](T& t) { t.Click(1); }}},
            {"solo", {0, page::Mixer, mixed, [](T& t) { t.Click(SoloEntryOfStrip(0)); }}},
            {"preset",
             {0, page::Mixer, mixed,
              [](T& t) {
                  QTest::mouseClick(t.window->MixerControlsPage()->Control(controlid::kPresets[1]),
                                    Qt::LeftButton);
              }}},
            {"volume request",
             {0, page::Mixer, none,
              [](T& t) {
                  // "both" sets the left and the right fader of the strip, yet the request as a
                  // whole has to be one step.
                  t.Send({"volume", "1", "Wave 1", "both", "-12"});
              }}},
            {"link request",
             {0, page::Wirefield, veyra,
              [](T& t) {
                  t.Send({"link", "1", "Input 1/2", "Veyra A In 1,2"});
              }}},
            {"source selector",
             {2, page::Mixer, none,
              [](T& t) {
                  // Sends the selector its item-chosen message directly, which spares the row from
                  // opening the list and clicking in it.
                  qobject_cast<controls::CDropDownSelector*>(
                      t.window->MixerControlsPage()->Control(kSpdifSelector))
                      ->SendMessage(controls::SDM_ITEMCHOSEN, 0, 2);
              },
              &T::Selectors}},
            {"source menu",
             {2, page::Mixer, none, [](T& t) { t.Command(cmd::kOutputSourceItems[3]); },
              &T::Selectors}},
            {"source request",
             {2, page::Mixer, none,
              [](T& t) {
                  t.Send({"selector", "1", "Output 1/2", "Wave Out"});
                  // Lets posted events run before Selectors reads the page.
                  QCoreApplication::processEvents();
              },
              &T::Selectors}},
            {"speaker button",
             {4, page::Dvd, none,
              [](T& t) {
                  QTest::mouseClick(t.window->MixerControlsPage()->Control(controlid::RearSpeaker),
                                    Qt::LeftButton);
              },
              &T::PageGrab}},
            {"speaker menu",
             {4, page::Dvd, none, [](T& t) { t.Command(cmd::FrontCentre); }, &T::PageGrab}},
            {"master clock",
             {4, page::Hardware, &T::RefreshHardwarePage,
              [](T& t) { t.ClickHardwareControl(hwsettings::id::kExternalClock); },
              &T::HardwareControls}},
            {"sample rate",
             {0, page::Hardware, &T::RefreshHardwarePage,
              [](T& t) {
                  // Sends the command of the rate five ids after kRate22050; the refresh then
                  // brings the page's buttons in line with the card.
                  t.Command(hwsettings::id::kRate22050 + 5);
                  t.RefreshHardwarePage();
              },
              &T::HardwareControls}},
            {"auto rate",
             {0, page::Hardware, &T::RefreshHardwarePage,
              [](T& t) { t.ClickHardwareControl(hwsettings::id::kAutoRate); },
              &T::HardwareControls}},
            {"buffer size",
             {0, page::Hardware, &T::RefreshHardwarePage,
              [](T& t) {
                  t.ChooseNextBufferSize();
                  t.RefreshHardwarePage();
              },
              &T::HardwareControls}},
            {"line colours",
             {0, page::Wirefield, veyraLinked,
              [](T& t) {
                  // Sets up the answer before the command that opens the dialog. It gives every
                  // line the same colour and presses the real OK button, so the dialog's own
                  // accepting code runs.
                  routing::SetLineColourAnswerForTests([](CLineColourDialog& dialog) {
                      for (const CLineColourDialog::LineButton& line :
                           CLineColourDialog::kLineButtons)
                          dialog.Picker(line.id)->SetColour(QColor(0xC0, 0x10, 0x20));
                      QTest::mouseClick(dialog.DialogItem(CLineColourDialog::kOkId),
                                        Qt::LeftButton);
                      return dialog.result();
                  });
                  t.Command(cmd::LineColour);
                  // The dialog may have taken the activation, and the undo shortcut needs the main
                  // window active.
                  t.window->activateWindow();
                  QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
              },
              &T::PageGrab}},
            {"mixer file open",
             {0, page::Mixer,
              [mixed](T& t) {
                  // Saved before the mix is changed, so that opening the file in the step really
                  // alters the faders and buttons.
                  t.window->MixerFile().SaveMixerFile(t.MixerFilePath());
                  mixed(t);
              },
              [](T& t) {
                  t.AnswerOpen(t.MixerFilePath());
                  t.Command(cmd::Open);
              }}},
            {"wirefield file open",
             {0, page::Wirefield,
              [veyraLinked](T& t) {
                  // Saved while no box has been added, so that opening it removes the box and the
                  // link made right after.
                  t.window->SettingsFile().SaveSettings(t.FilePath("routing.wf"));
                  veyraLinked(t);
              },
              [](T& t) {
                  t.AnswerOpen(t.FilePath("routing.wf"));
                  t.Command(cmd::Open);
              },
              &T::PageGrab}},
        };
        return kinds;
    }

private slots:
    void init() { Reset(); }
    void cleanup()
    {
        // The dialog answer is set through a free function and not kept in the window, so it is
        // cleared here to keep it out of the next test.
        routing::SetLineColourAnswerForTests({});
        // The window goes before the next Open replaces the card whose Api it was given.
        window.reset();
    }

    void eachStepIsUndoneAndRedone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("redoWithY");
        bool withY = false;
        // Alternates the two redo shortcuts over the sorted names: "adat" is redone with
        // Ctrl+Shift+Z, "add box" with Ctrl+Y, "auto rate" with Ctrl+Shift+Z again. A new row
        // shifts the shortcut of those sorted after it.
        for (const QString& kind : StepKinds().keys()) {
            QTest::newRow(qPrintable(kind)) << kind << withY;
            withY = !withY;
        }
    }
    void eachStepIsUndoneAndRedone()
    {
        QFETCH(QString, kind);
        QFETCH(bool, redoWithY);
        // Indexing a const QMap returns a copy, and binding it to this reference keeps that copy
        // alive to the end of the function.
        const StepKind& row = StepKinds()[kind];
        Open(row.edition);
        const QMap<int, int> pageCommands{{page::Mixer, cmd::MixerPage},
                                          {page::Wirefield, cmd::WirefieldPage},
                                          {page::Hardware, cmd::HardwarePage},
                                          {page::Dvd, cmd::DvdPage}};
        Command(pageCommands[row.page]);
        QCOMPARE(window->CurrentPage(), row.page);
        row.prepare(*this);
        // Rows without a shows function yield an empty list, so the comparisons of what is shown
        // pass for them without testing anything.
        const auto shows = [&] { return row.shows ? row.shows(*this) : QStringList(); };
        // Counted after the preparation and before the first Everything, so the check below also
        // fails if saving the files were to make a step.
        const std::size_t steps = window->History().UndoCount();
        const QStringList shownBefore = shows();
        const QStringList before = Everything();
        // A copy of the first card's table, to compare the panel's own routing as well as what it
        // sent to the card.
        const RouteRows rowsBefore = window->Routing().routeTable[0];
        row.step(*this);
        QCOMPARE(window->History().UndoCount(), steps + 1);
        const QStringList shownAfter = shows();
        const QStringList after = Everything();
        // A step without effect would make the checks after the undo pass for nothing, so a
        // difference is required first, here and in what the page shows.
        QVERIFY(after != before);
        QVERIFY(!row.shows || shownAfter != shownBefore);

        Undo();
        QCOMPARE(window->History().RedoCount(), std::size_t{1});
        QCOMPARE(shows(), shownBefore);
        QCOMPARE(Everything(), before);
        QCOMPARE(window->Routing().routeTable[0], rowsBefore);
        Redo(redoWithY);
        QCOMPARE(shows(), shownAfter);
        // Everything ran after the undo and saved both files, so reaching this state also shows
        // that a save leaves the redo step in place.
        QCOMPARE(Everything(), after);
        // Undoes once more, since a redone step must be as complete as the one first recorded.
        Undo();
        QCOMPARE(Everything(), before);
    }

    // A drag over many pixels and a run of keys on one fader are a step
    // each; another fader's key or a new drag begins another.
    void aFaderDragOrKeyRunIsOneStep()
    {
        Open(0);
        Command(cmd::MixerPage);
        const QStringList start = CardState();
        const int shown = Fader(1)->ReportedValue();
        DragFader(1, 40);
        QCOMPARE(window->History().UndoCount(), std::size_t{1});
        const QStringList dragged = CardState();
        QVERIFY(dragged != start);
        // The drag went down, which leaves the fader room to move up; keys after a drag on the
        // same fader begin a step of their own.
        Keys(1, Qt::Key_Up, 6);
        QCOMPARE(window->History().UndoCount(), std::size_t{2});
        const QStringList keyed = CardState();
        Keys(2, Qt::Key_Down, 2);
        // Back on fader 1 after a key on fader 2, this does not join the earlier run, so the count
        // goes from 2 to 4.
        Keys(1, Qt::Key_Down, 1);
        QCOMPARE(window->History().UndoCount(), std::size_t{4});
        // Two equal drags in a row stay two steps, unlike two keys in a row.
        DragFader(1, 10);
        DragFader(1, 10);
        QCOMPARE(window->History().UndoCount(), std::size_t{6});
        // Takes back the two drags and the two single-fader runs, steps 6 down to 3, which leaves
        // the state after the run of six keys.
        for (int i = 0; i < 4; ++i)
            Undo();
        QCOMPARE(CardState(), keyed);
        Undo();
        QCOMPARE(CardState(), dragged);
        Undo();
        QCOMPARE(CardState(), start);
        QCOMPARE(Fader(1)->ReportedValue(), shown);
    }

    // A key held on a fader repeats: each key after the first of a run goes on
    // from where the run's step ended, so the card is read for its after-state
    // only, and the run still undoes to where it began.
    void aKeyRunReadsTheCardOnlyAfterEachKey()
    {
        Open(0);
        Command(cmd::MixerPage);
        // The state's routing part is read from the call log, which the counts clear.
        card->Clear();
        const QStringList start = CardState();
        // Cleared again, because CardState itself reads every volume and would swamp the count.
        card->Clear();
        Keys(1, Qt::Key_Down, 1);
        const qsizetype firstReads = card->CallsNamed({"_GetVolume"}).size();
        card->Clear();
        Keys(1, Qt::Key_Down, 1);
        const qsizetype nextReads = card->CallsNamed({"_GetVolume"}).size();
        // Compares the two counts with each other and not with fixed numbers, so the test does not
        // depend on how many channels the mixer has.
        QVERIFY2(nextReads < firstReads,
                 qPrintable(QStringLiteral("%1 reads, then %2").arg(firstReads).arg(nextReads)));
        QCOMPARE(window->History().UndoCount(), std::size_t{1});
        Undo();
        // The first state was taken from a cleared log too, so the two match only if the keys and
        // the undo sent no routing setter.
        QCOMPARE(CardState(), start);
    }

    // A step of card 2 undone while card 1 is current selects card 2 first,
    // with exactly the calls its card button makes.
    void anotherCardsStepSelectsItFirst()
    {
        Open(0, 2);
        Command(cmd::MixerPage);
        // Cards are counted from 0 here, so this selects card 2, and the state before the step is
        // taken with that card current.
        window->SelectCard(1);
        const QStringList before = Everything();
        Click(1);
        window->SelectCard(0);
        // Marks the end of the log, so that mid(mark) yields just the calls made by selecting card
        // 2 from card 1.
        qsizetype mark = card->Calls().size();
        window->SelectCard(1);
        const QStringList buttonCalls = card->Calls().mid(mark);
        // Goes back to card 1, so the undo starts from the same place as the recorded selection.
        window->SelectCard(0);

        mark = card->Calls().size();
        Undo();
        QCOMPARE(window->Cards().currentCard, 1);
        // Only as many calls as the button made are compared; the undo's own calls follow them.
        QCOMPARE(card->Calls().mid(mark, buttonCalls.size()), buttonCalls);
        QCOMPARE(Everything(), before);
    }

    void theOldestStepsGoBeyondAHundred()
    {
        Open(0);
        Command(cmd::MixerPage);
        QStringList states;
        // The states are appended to one flat list, so a state is found again by its line count.
        // This relies on every state having the same number of lines.
        const qsizetype stateLines = CardState().size();
        for (int i = 0; i < 105; ++i) {
            states << CardState();
            // Alternates between faders 1 and 2, since keys on a single fader would merge into one
            // run and one step.
            Keys(1 + i % 2, Qt::Key_Down, 1);
        }
        QCOMPARE(window->History().UndoCount(), app::UndoHistory::kCapacity);
        while (window->History().UndoCount() > 0)
            Undo();
        // Of 105 steps the oldest 5 are gone, so the furthest undo ends at the state recorded
        // before step number 5, counted from 0.
        QCOMPARE(CardState(), states.mid(5 * stateLines, stateLines));
        // With nothing left to undo the call answers false, and the redo count checked next is
        // unchanged by it.
        QVERIFY(!window->History().Undo());
        QCOMPARE(window->History().RedoCount(), app::UndoHistory::kCapacity);
    }

    void aNewStepDropsTheRedoSteps()
    {
        Open(0);
        Command(cmd::MixerPage);
        Click(1);
        Click(2);
        Undo();
        QCOMPARE(window->History().RedoCount(), std::size_t{1});
        // One step was left after the undo, so this click brings the count to 2 while the undone
        // one can no longer be redone.
        Click(3);
        QCOMPARE(window->History().RedoCount(), std::size_t{0});
        QVERIFY(!window->History().Redo());
        QCOMPARE(window->History().UndoCount(), std::size_t{2});
    }

    // A link the card refuses the clock for makes no step; an undo that
    // needs a clock the card refuses shows why and stays.
    void aRefusedClockIsNoStep()
    {
        const QString busy = testsupport::SandboxRoot() + "/drivers-busy";
        Open(0, 1, busy);
        QStringList messages;
        // Collects the messages in a list in place of showing them, so the refusals can be
        // counted.
        window->Seams().showMessage = [&messages](const QString& text, const QString&,
                                                  platform::PanelShell::Icon) { messages << text; };
        Command(cmd::WirefieldPage);
        Command(cmd::AddCorralMaster);
        const std::size_t steps = window->History().UndoCount();
        // The file's mere presence makes the card refuse; it is written after the box is added, so
        // that only the link meets the refusal.
        testsupport::WriteFile(busy, "");
        Drag(Jack(jack::Input12Port), BoxJack(1, 0));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(window->History().UndoCount(), steps);
        QFile::remove(busy);

        Drag(Jack(jack::Input12Port), BoxJack(1, 0));
        // Without the busy file the same drag goes through, which shows that the clock was the
        // reason before.
        QVERIFY(window->Routing().MasterOnInput12(0));
        QCOMPARE(window->History().UndoCount(), steps + 1);
        testsupport::WriteFile(busy, "");
        Undo();
        QCOMPARE(messages.size(), 2);
        // The refused undo leaves the link and its step in place, so the same undo can succeed
        // once the card is free.
        QVERIFY(window->Routing().MasterOnInput12(0));
        QCOMPARE(window->History().UndoCount(), steps + 1);
        QFile::remove(busy);
        Undo();
        QVERIFY(!window->Routing().MasterOnInput12(0));
    }

    // A Wirefield file that changes both cards, and makes the second one
    // current, is one step: its undo gives both back and ends on the card
    // current before it, its redo on the file's.
    void aFileOpenOverTwoCardsIsOneStep()
    {
        Open(0, 2);
        Command(cmd::HardwarePage);
        // Refreshed before the buffer list is used further down, and before the step count is
        // taken.
        window->HardwarePage()->Refresh();
        Command(cmd::WirefieldPage);
        const std::size_t steps = window->History().UndoCount();
        Command(cmd::AddVeyraA);
        Drag(Jack(jack::Input12Port), BoxJack(1, 0));
        // Card 1 has its box and link by now; card 2 gets another source and another buffer size,
        // so the file differs from the start on both.
        window->SelectCard(1);
        Drag(Jack(jack::Output12), Jack(jack::Input34Source));
        Command(cmd::HardwarePage);
        ChooseNextBufferSize();
        Command(cmd::WirefieldPage);
        // Saved while card 2 is current, which is what makes the file select that card when it is
        // opened.
        const QString path = FilePath("two cards.wf");
        QVERIFY(window->SettingsFile().SaveSettings(path));
        // Returns both cards to the state before the changes, so that the file has something to
        // change when opened.
        while (window->History().UndoCount() > steps)
            Undo();
        window->SelectCard(0);

        const QStringList before = Everything();
        AnswerOpen(path);
        Command(cmd::Open);
        QCOMPARE(window->History().UndoCount(), steps + 1);
        QCOMPARE(window->Cards().currentCard, 1);
        const QStringList after = Everything();
        // Lines of CardState begin with the card's number, so filtering on "^0 " and "^1 " proves
        // that the file changed each card and not just one.
        for (int n = 0; n < 2; ++n) {
            const QString prefix = "^" + QString::number(n) + " ";
            QVERIFY(before.filter(QRegularExpression(prefix)) !=
                    after.filter(QRegularExpression(prefix)));
        }

        Undo();
        // A single Undo was enough to return to the earlier count, although two cards and the
        // selection changed.
        QCOMPARE(window->History().UndoCount(), steps);
        QCOMPARE(window->Cards().currentCard, 0);
        QCOMPARE(Everything(), before);
        Redo(false);
        QCOMPARE(window->Cards().currentCard, 1);
        QCOMPARE(Everything(), after);
    }

    // A clock the card keeps on the Hardware Settings page makes no step;
    // an undo that needs a clock the card keeps stays, the page showing the
    // card's clock.
    void aRefusedHardwareClockIsNoStep()
    {
        const QString busy = testsupport::SandboxRoot() + "/drivers-busy";
        Open(0, 1, busy);
        Command(cmd::HardwarePage);
        hwsettings::CHardwarePage* page = window->HardwarePage();
        page->Refresh();
        // Asks the page's button and not the card, so a page that has fallen out of step with the
        // card is noticed.
        const auto external = [page] {
            return qobject_cast<QAbstractButton*>(page->Control(hwsettings::id::kExternalClock))
                ->isChecked();
        };
        const std::size_t steps = window->History().UndoCount();
        testsupport::WriteFile(busy, "");
        Command(hwsettings::id::kExternalClock);
        QCOMPARE(window->History().UndoCount(), steps);
        QFile::remove(busy);

        Command(hwsettings::id::kExternalClock);
        page->Refresh();
        QVERIFY(external());
        QCOMPARE(window->History().UndoCount(), steps + 1);
        testsupport::WriteFile(busy, "");
        Undo();
        QCOMPARE(window->History().UndoCount(), steps + 1);
        QCOMPARE(card->Api().iClockSource(), hwsettings::kExternalClockSource);
        // No refresh comes between the refused undo and this check, so the page has to show the
        // right clock without one.
        QVERIFY(external());
        QFile::remove(busy);
        Undo();
        QCOMPARE(window->History().UndoCount(), steps);
        QCOMPARE(card->Api().iClockSource(), hwsettings::kInternalClockSource);
        // Here too the page is read without a refresh, so the undo must have updated it.
        QVERIFY(!external());
    }

    // A wrong preset click undone gives the mix back on the card and on the
    // page's faders and buttons.
    void aWrongPresetIsUndone()
    {
        Open(0);
        Command(cmd::MixerPage);
        Keys(1, Qt::Key_Down, 9);
        Click(2);
        const QStringList mix = CardState();
        const int fader = Fader(1)->ReportedValue();
        QTest::mouseClick(window->MixerControlsPage()->Control(controlid::kPresets[2]),
                          Qt::LeftButton);
        // The preset must change both the card and the fader shown, or the comparisons after the
        // undo would prove nothing.
        QVERIFY(CardState() != mix);
        QVERIFY(Fader(1)->ReportedValue() != fader);
        Undo();
        QCOMPARE(CardState(), mix);
        QCOMPARE(Fader(1)->ReportedValue(), fader);
        auto* mute =
            qobject_cast<controls::CToggleButton*>(window->MixerControlsPage()->ButtonWindow(2));
        // Compares the button on the page with the mute state the card reports for the same table
        // entry, so the two sides must agree after the undo.
        QCOMPARE(mute->State(), card->Api().GetMuteState(mixer::MixerButtonTable()[2].channelCode));
    }

    // A wrong drag on the Wirefield page undone restores the links on the
    // card and what the page shows.
    void aWrongDragIsUndone()
    {
        Open(0);
        Command(cmd::WirefieldPage);
        Command(cmd::AddVeyraA);
        Drag(Jack(jack::Input12Port), BoxJack(1, 0));
        const QStringList linked = CardState();
        const QImage page = Page()->grab().toImage();
        Drag(Jack(jack::Input34Port), BoxJack(1, 1));
        Drag(Jack(jack::Input12Port), BoxJack(1, 0));
        // Makes sure the two drags left a visible mark before they are taken back.
        QVERIFY(Page()->grab().toImage() != page);
        // Each of the two drags is a step of its own, so two undos are needed to come back to the
        // first link.
        Undo();
        Undo();
        QCOMPARE(CardState(), linked);
        QCOMPARE(Page()->grab().toImage(), page);
    }
};

// The tests send mouse and key events to real widgets, so they need the full application object
// that this macro creates.
QTEST_MAIN(TestUndoHistory)
#include "TestUndoHistory.moc"

/*
 * Puts the main window together and keeps its parts in step. The constructor wires the parts that
 * live as long as the window, Initialise then runs the start-up steps in an order they depend on,
 * and from there menus, shortcuts, the tray icon and posted commands meet in OnCommand, which
 * hands them to the router. RunPageCommand and SelectCard change the current page and card, state
 * that many parts share, and then bring boxes, menus, size and picture into line. The page area
 * and its helpers exist only from CreateWindowOffScreen on, hence the null tests in methods that
 * can be called earlier. Closing the window merely hides it unless RequestExit came first;
 * EndPanel then saves and closes the library.
 */
#include "app/PanelWindow.h"

#include "app/CaptionDrag.h"
#include "app/CommandRouter.h"
#include "app/DialogFocusReturn.h"
#include "app/FileCommands.h"
#include "app/HelpPage.h"
#include "app/HiddenMenuMode.h"
#include "app/InputsMenu.h"
#include "app/MenuStates.h"
#include "app/NotifyIcon.h"
#include "app/NotifyIconMenu.h"
#include "app/PageArea.h"
#include "app/PageFocus.h"
#include "app/PageInput.h"
#include "app/PagePainter.h"
#include "app/RefreshTick.h"
#include "app/RemoteRequests.h"
#include "app/UndoHistory.h"
#include "app/WindowPlacement.h"
#include "card/CardAnswers.h"
#include "card/VersionText.h"
#include "platform/Folders.h"
#include "platform/MachineKey.h"
#include "platform/Post.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "settings/ProfileKeys.h"
#include "settings/UtilDir.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>

namespace app {

namespace profilekey = settings::profile;

namespace {

// The screen start-up places the window on when the window system names none.
constexpr QRect kScreenWhenNone(0, 0, 1024, 768);
// The window is built this far beyond the screen's bottom-right corner, so
// nothing of it shows before it is placed.
constexpr int kOffScreenMargin = 10;
const QString kIconTip = QStringLiteral("Quillon Wirefield");

} // namespace

// The companion callbacks look at seams_ and refreshTick_ when they are called, not now. So
// refreshTick_ may be made later, in the body, and seams exchanged after construction take effect.
// An empty companion function counts as no companion found or no message delivered.
PanelWindow::PanelWindow(const card::CardApi& ctlApi, QStringList arguments)
    : ctl_(card::WithAnswersInRange(ctlApi)), routing_(ctl_, cards_, *this),
      routeEditor_(ctl_, cards_, routing_, *this), mixer_(ctl_, cards_),
      mixerFile_(ctl_, cards_, mixer_),
      settingsFile_(ctl_, cards_, routing_, mixer_, options_, profile_, *this),
      companion_(ctl_, cards_,
                 card::CompanionMessages::Seams{
                     [this](const QString& className) {
                         return seams_.companionByClass ? seams_.companionByClass(className)
                                                        : std::nullopt;
                     },
                     [this](quintptr id, const platform::ChannelMessage& message) {
                         return seams_.postToCompanion && seams_.postToCompanion(id, message);
                     },
                     [this](int periodMs) { refreshTick_->RunRefresh(periodMs); }}),
      seams_(PanelSeams::Desktop(*this)), arguments_(std::move(arguments))
{
    cards_.cardHasInputBox =
        card::ReadCardHasInputBox(platform::MachineKey::Load(platform::MachineKey::DefaultPath()));
    refreshTick_ = std::make_unique<RefreshTick>(
        *this, RefreshTick::Context{ctl_, cards_, routing_, mixer_, meters_, companion_, pages_,
                                    currentPage_, showLevelMeter_,
                                    [this](const QString& title) {
                                        return seams_.companionTitled &&
                                               seams_.companionTitled(title);
                                    },
                                    [this](const QRegion& area) {
                                        // The tick is made before the page area, which appears in
                                        // CreateWindowOffScreen.
                                        if (pageArea_)
                                            pageArea_->update(area);
                                    }});
    mixer_.storeSelectRange = [this](int range) {
        profilekey::Write(profile_, profilekey::kSelectRange, range);
    };
    notifyIcon_ = std::make_unique<NotifyIcon>([this](intptr_t event) { OnNotifyIcon(event); });
    trayMenu_ = std::make_unique<NotifyIconMenu>(
        NotifyIconMenu::Context{*this, cards_, options_, [this](int id) { RunMenuCommand(id); }});
    // pages_ and fileCommands_ are still empty here and are filled during Initialise. They hold
    // unique pointers, so the router refers to the members themselves and sees them once they are
    // there.
    router_ = std::make_unique<CommandRouter>(
        CommandRouter::Context{*this, *this, *this, cards_, routing_, mixer_, meters_, profile_,
                               companion_, pages_, fileCommands_, currentPage_, modalBusy_,
                               openState_, alwaysOnTop_, showLevelMeter_, lineColors_});
    remoteRequests_ = std::make_unique<RemoteRequests>(
        RemoteRequests::Context{ctl_, cards_, mixer_, routing_, *this, *this,
                                [this](int n) { SelectCard(n); }, modalBusy_});
    undoHistory_ = std::make_unique<UndoHistory>(UndoHistory::Context{
        cards_, routing_, routeEditor_, mixer_, options_.selectedPreset, pages_, profile_,
        lineColors_, [this](int n) { SelectCard(n); }, [this] { ShowRestored(); }});
    // Undo and redo are keys of the whole window, as F1 is: no menu carries
    // them, and a page's or a fader's keys never see them.
    const auto addShortcut = [this](QKeySequence keys, auto run) {
        // The window is the shortcut's parent and deletes it; the connection ends with either of
        // them.
        connect(new QShortcut(keys, this), &QShortcut::activated, this, run);
    };
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { undoHistory_->Undo(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { undoHistory_->Redo(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { undoHistory_->Redo(); });
    // F1, the desktop's help key, sends the help command that no menu carries.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [this] { OnCommand(platform::Command::Make(cmd::Help)); });
}

PanelWindow::~PanelWindow() = default;

// Runs once, before the window is used. False comes back before a menu, a page or the tray icon
// has been set up, so the caller has nothing to take down.
bool PanelWindow::Initialise()
{
    // A library that answers no version cannot drive a card.
    if (ctl_.DLLGetVer() == 0)
        return false;
    // The cursor comes back on every way out of the start-up routine.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });

    const QString driverVersionText = card::GetVersionText(ctl_);
    // Must be known before CreateWindowOffScreen, which picks the edition's menu bar by it.
    cards_.cardKind =
        card::ReadCardKind(platform::MachineKey::Load(platform::MachineKey::DefaultPath()));

    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->geometry()
                             : kScreenWhenNone;
    const StartPosition start = ChooseStartPosition(profilekey::Read(profile_, profilekey::kXPos),
                                                    profilekey::Read(profile_, profilekey::kYPos),
                                                    screen.width(), screen.height());
    CreateWindowOffScreen(screen.width(), screen.height());

    // Set first because the default for the last file name, a few lines below, is built from this
    // folder.
    settingsFile_.utilDir = settings::ComputeUtilDir();

    alwaysOnTop_ =
        cards_.Traits().startsTopMost ? 1 : profilekey::Read(profile_, profilekey::kAlwaysOnTop);
    // CreateWindowOffScreen replaces the whole set of window flags, so the on-top flag can only be
    // added after it.
    SetAlwaysOnTop(alwaysOnTop_ == 1);

    lastFileName_ = profilekey::Read(profile_, profilekey::kLastFileName,
                                     settingsFile_.utilDir + QStringLiteral("Untitle.wf"));
    lineColors_ = profilekey::ReadLineColors(profile_);

    cards_.cardCount = card::LimitCardCount(ctl_.WFGetTotalCardNumber());
    routing_.CreateBoxViews();
    // The pages take the page area by reference, which CreateWindowOffScreen has just made.
    pages_.routing = std::make_unique<routing::RoutingPage>(
        routing::RoutingPage::Context{ctl_, cards_, routing_, routeEditor_, *this, pressedItem_,
                                      lineColors_, adatButtonRect_},
        *pageArea_);
    pages_.mixer = std::make_unique<mixer::MixerPage>(
        mixer::MixerPage::Context{ctl_, cards_, mixer_, mixerFile_, *this, *this, profile_,
                                  options_.selectedPreset, options_.outputMode, options_.spdifMode,
                                  speakerRear_, speakerCenter_, currentPage_},
        *pageArea_);
    // Comes after the mixer page, since *pages_.mixer is dereferenced here.
    fileCommands_ = std::make_unique<FileCommands>(
        FileCommands::Context{*this, currentPage_, lastFileName_, settingsFile_, mixerFile_,
                              *pages_.mixer, profile_, [this] { Redraw(); }},
        FileDialogs::Platform());

    // The window is sized for the page it opens on before it shows: a resize
    // while the window manager frames a shown window could leave the client,
    // not the frame, at the place asked.
    const int firstPageCommand = FirstPageCommand(CommandLineForTests(arguments_), cards_.cardKind);
    placement_->SetOpeningPage(PageOfCommand(firstPageCommand));
    if (profilekey::Read(profile_, profilekey::kHideMenu) != 0) {
        SizeForPage();
        hiddenMenu_->Enter();
    }

    hide();
    // Where the window system does not keep places, the position is neither set here nor stored by
    // EndPanel.
    if (WindowSystemKeepsPlaces(QGuiApplication::platformName()))
        placement_->PlaceOuterAt(QPoint(start.x, start.y));
    SizeForPage();
    if (cards_.Traits().boxlessEdition)
        cards_.boxlessEdition = true;

    RebuildRemoveInputs();

    // The edition's entry counts are known before the loader reads the solo
    // states: it must number them as the save did, or the second card's are
    // read at the wrong place.
    const mixer::ActiveCounts counts = mixer::ActiveEntryCounts(cards_.cardKind);
    mixer_.faderCount = counts.faders;
    mixer_.buttonCount = counts.buttons;
    settingsFile_.LoadSettings(QString());
    routing_.ShowBoxesOfCard(cards_.currentCard);
    // Sized again because boxes that came with the loaded settings can widen the page.
    SizeForPage();
    routing_.ApplyRouting(1);

    // The icon has been in the tray since CreateWindowOffScreen, but its clicks are dropped until
    // this point, when the settings are loaded and the command targets exist.
    trayReady_ = true;
    notifyIcon_->Modify(res::kPanelIcon, kIconTip);

    // The first run's Tessel Input is placed before the window shows: a box
    // widens the Wirefield page, and a resize of the shown window while the
    // window manager frames it could leave the client where the frame was
    // asked. No card call lies between the two steps.
    if (profilekey::Read(profile_, profilekey::kFirstRun) != 0) {
        profilekey::Write(profile_, profilekey::kFirstRun, 0);
        if (cards_.cardHasInputBox)
            OnCommand(platform::Command::Make(cmd::AddTesselInput));
    }

    openState_ = profilekey::Read(profile_, profilekey::kOpenState);
    // State 0 opens the window at each start. State 2 opens it only if it was open when last left:
    // ShowPanel stores 1 under kOpenWF and closing to the tray stores 0. With state 2 and a stored
    // 0, or with state 1, the window stays hidden.
    if (openState_ == 0 ||
        (openState_ == 2 && profilekey::Read(profile_, profilekey::kOpenWF) != 0)) {
        ShowPanel();
    } else {
        profilekey::Write(profile_, profilekey::kOpenWF, 0);
    }
    CheckStartAs(openState_);

    RunEditionSetup();
    // A window shown before the edition was known started without the source
    // read-back; the output-mixer editions need it from the first moment.
    if (isVisible())
        refreshTick_->StartLateSourceTick();

    menuBar()->update();
    // The solo counts are kept per card; m_nSolo takes the one of the card that is current after
    // loading.
    mixer_.m_nSolo = mixer_.soloCount[static_cast<std::size_t>(cards_.currentCard)];
    alwaysOnTop_ = profilekey::Read(profile_, profilekey::kAlwaysOnTop);
    mixer_.volBoth = profilekey::Read(profile_, profilekey::kVolBoth);
    showLevelMeter_ = profilekey::Read(profile_, profilekey::kShowLevelMeter);
    options_.selectedPreset = profilekey::Read(profile_, profilekey::kSelectedPreset);
    mixer_.selectRange = profilekey::Read(profile_, profilekey::kSelectRange);

    pages_.mixer->CreatePresetButtons();
    SetHeaderRectangles();
    // The master strip comes first, then the channel strips. The tab order is set after the loop,
    // when the controls it has to link exist, and only then is the finished page handed to the
    // mixer.
    pages_.mixer->BuildMixerStrip(geometry::kMasterStrip);
    for (int strip = 0; strip < card::kChannelStrips; ++strip)
        pages_.mixer->BuildMixerStrip(strip);
    pages_.mixer->SetTabOrder();
    mixer_.SetControls(pages_.mixer.get());
    mixerFile_.InitFreshCard(platform::folders::SystemDir());
    // A card that has no room for another box starts with "Add Inputs" greyed out.
    if (!TakesAnotherBox(routing_, cards_.currentCard))
        SetAddInputsEnabled(false);

    setWindowTitle(CaptionFor(cards_.cardKind, driverVersionText));
    // Made this late because it is given outputMixerEdition, which RunEditionSetup sets. Until now
    // pages_.hardware is null, and RunPageCommand allows for that.
    pages_.hardware = std::make_unique<hwsettings::CHardwarePage>(*pageArea_, *this, ctl_, profile_,
                                                                  cards_.outputMixerEdition);
    pages_.hardware->Build();
    // startupDone_ is still false, which keeps this first page choice from showing a window that
    // is meant to start hidden.
    RunPageCommand(firstPageCommand);

    startupDone_ = true;
    // A loaded port is sent as if its menu item had been chosen: port 3 becomes MapperPort12 + 3.
    // A value outside the range sends no command.
    if (routing_.mapperPort >= 0 && routing_.mapperPort <= cmd::MapperPort9_10 - cmd::MapperPort12)
        OnCommand(platform::Command::Make(
            static_cast<uint16_t>(cmd::MapperPort12 + routing_.mapperPort)));
    CheckMapperItem(routing_.mapperPort);
    mixer_.RestoreSolos();
    // What start-up set is no step; the user's changes are from here on.
    routing_.steps = undoHistory_.get();
    mixer_.steps = undoHistory_.get();
    pages_.hardware->Settings().steps = undoHistory_.get();
    return true;
}

// Makes the frame, the menus and the helpers of the page area while nothing can be seen yet.
// Initialise calls it after reading the card kind and before building the pages.
void PanelWindow::CreateWindowOffScreen(int screenWidth, int screenHeight)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(res::LoadString(res::kStrAppName));
    pageArea_ = new PageArea(*this);
    // setCentralWidget makes the window the owner of the page area, so the plain pointer needs no
    // delete.
    setCentralWidget(pageArea_);
    dialogFocus_ = new DialogFocusReturn(*this, *pageArea_);
    // The menu bar of the edition and the context menus; the check marks of
    // the options follow what the profile stores when a menu opens.
    menus_ = std::make_unique<PanelMenus>(
        *menuBar(), [this](int id) { RunMenuCommand(id); },
        [this] {
            const int range = profilekey::Read(profile_, profilekey::kSelectRange);
            // The order must match the id list in PanelMenus::ApplyStoredChecks. A stored range
            // other than 0 or 1 leaves both range marks off.
            return std::array<bool, 5>{profilekey::Read(profile_, profilekey::kAlwaysOnTop) == 1,
                                       profilekey::Read(profile_, profilekey::kVolBoth) == 1,
                                       profilekey::Read(profile_, profilekey::kShowLevelMeter) == 1,
                                       range == 0, range == 1};
        });
    menus_->Build(cards_.cardKind);
    // Has to follow the creation of pageArea_ and menus_, as both are dereferenced in there.
    BuildPageAreaParts();
    // On a 1920 by 1080 screen the window goes to 1930, 1090, with no size of its own yet.
    move(screenWidth + kOffScreenMargin, screenHeight + kOffScreenMargin);
    resize(0, 0);

    // The window's palette comes from the main card picture.
    windowPalette_ = controls::CreatePaletteFromBitmapResource(
        cards_.boxlessEdition ? res::kAdatCardPicture : res::kCardPicture);
    hide();
    notifyIcon_->Add(res::kStartupIcon, kIconTip);
    // The meter bitmaps are decoded once, when the meters first draw them.
}

// The order follows the references: the header comes before the placement, the focus, the painter
// and the input; the placement before the hidden menu mode; and that before the menu states. The
// hidden menu mode also calls back into menuStates_, which is made after it, so its callback
// reaches the member through the window at call time.
void PanelWindow::BuildPageAreaParts()
{
    const auto runPageCommand = [this](int command) { RunPageCommand(command); };
    header_ = std::make_unique<HeaderBar>(HeaderBar::Context{cards_, currentPage_, pressedItem_,
                                                             *pageArea_, runPageCommand,
                                                             [this](int n) { SelectCard(n); }});
    placement_ = std::make_unique<WindowPlacement>(
        WindowPlacement::Context{*this, cards_, routing_, currentPage_, *header_});
    captionDrag_ = std::make_unique<CaptionDrag>(*this);
    hiddenMenu_ = std::make_unique<HiddenMenuMode>(HiddenMenuMode::Context{
        *this, *pageArea_, profile_, *placement_, [this] { menuStates_->AfterMenuBarBack(); }});
    menuStates_ = std::make_unique<MenuStates>(
        MenuStates::Context{*menus_, *menuBar(), *hiddenMenu_, cards_, routing_, currentPage_});
    focus_ =
        std::make_unique<PageFocus>(PageFocus::Context{*pageArea_, currentPage_, pages_, *header_});
    painter_ = std::make_unique<PagePainter>(PagePainter::Context{
        cards_, currentPage_, showLevelMeter_, meters_, pages_, *header_, *focus_});
    input_ = std::make_unique<PageInput>(PageInput::Context{
        *pageArea_, cards_, routing_, pages_, *header_, *captionDrag_, *menus_, currentPage_,
        pressedItem_, modalBusy_, openState_, runPageCommand, [this] { SwitchHiddenMenu(); }});
}

// Turns the card kind into the edition flags other parts read. The mixer page and the menus must
// exist by now, and the hardware page must not have been made yet, since it takes one of these
// flags.
void PanelWindow::RunEditionSetup()
{
    const card::Edition& edition = cards_.Traits();
    if (edition.outputMixerEdition) {
        cards_.outputMixerEdition = true;
        options_.outputMode = profilekey::Read(profile_, profilekey::kOutputMode);
        options_.spdifMode = profilekey::Read(profile_, profilekey::kSpdifMode);
    }
    // With no Wirefield page nothing links the boxes: every link is on.
    if (!edition.hasWirefieldPage) {
        // Four boxes with four pairs each make 16 channel links, and one MIDI link per box adds 4.
        for (int box = 1; box <= 4; ++box) {
            for (int pair = 1; pair <= 4; ++pair)
                ctl_.WFSetBoxCh(box, pair, 1);
            ctl_.WFSetBoxMidiCh(box, 1, 1);
        }
    }
    if (edition.boxlessEdition)
        cards_.boxlessEdition = true;
    if (edition.hasDvdPage) {
        cards_.dvdEdition = true;
        // The stored mode is taken before the buttons are created, and applied once they are
        // there.
        pages_.mixer->TakeStoredSpeakerMode();
        pages_.mixer->CreateSpeakerButtons();
        pages_.mixer->ApplySpeakerMode();
    }
    menus_->TrimForKind(cards_.cardKind);
}

void PanelWindow::SetHeaderRectangles()
{
    header_->SetRectangles();
    // Other editions clear the rectangles, so none from an earlier call remains.
    if (cards_.boxlessEdition)
        std::ranges::copy(geometry::AdatButtonRects(), adatButtonRect_.begin());
    else
        adatButtonRect_ = {};
}

void PanelWindow::SetAlwaysOnTop(bool onTop)
{
    // Asked before the flag changes, because afterwards the window no longer counts as visible.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window flag hides a shown window on this toolkit.
    if (wasVisible)
        show();
}

void PanelWindow::CheckStartAs(int openState)
{
    menuStates_->CheckStartAs(openState);
}

// Paints at once, before returning; Redraw only schedules a paint.
void PanelWindow::RepaintPage()
{
    if (pageArea_)
        pageArea_->repaint();
}

// Called without a test, as showMessage is in ShowMessage: whoever exchanges the seams must fill
// these two, while the companion ones may stay empty.
bool PanelWindow::OpenUrl(const QUrl& url)
{
    return seams_.openUrl(url);
}

void PanelWindow::OnCommand(platform::Command command)
{
    router_->Run(command);
}

// Commands carry a 16-bit id, so menu ids have to lie between 0 and 65535.
void PanelWindow::RunMenuCommand(int id)
{
    OnCommand(platform::Command::Make(static_cast<uint16_t>(id)));
}

void PanelWindow::OnNotifyIcon(intptr_t mouseEvent)
{
    if (!trayReady_)
        return;
    if (mouseEvent == platform::mouseevent::LeftDoubleClick)
        OnCommand(platform::Command::Make(cmd::Show));
    else if (mouseEvent == platform::mouseevent::RightDown)
        trayMenu_->Show();
}

QMenu* PanelWindow::TrayMenu() const
{
    return trayMenu_->Menu();
}

// Request messages go to the remote requests, which need no sender; the rest go to the router
// along with the companion that sent them.
platform::ChannelReply PanelWindow::OnChannelMessage(const platform::ChannelMessage& message,
                                                     const platform::Companion& sender)
{
    if (message.msg == platform::message::Request)
        return remoteRequests_->Handle(message);
    return router_->OnChannelMessage(message, sender);
}

// Switches pages by taking down what the old page shows, changing currentPage_ and then putting up
// the target's parts. The mixer page is used without a test, so Initialise must have built it.
// Editions without a DVD page refuse that command before anything changes.
void PanelWindow::RunPageCommand(int command)
{
    const int target = PageOfCommand(command);
    if (target == page::Dvd && !cards_.Traits().hasDvdPage)
        return;
    // Stands before the test for the same page, so that choosing the current page still brings a
    // window back from the tray.
    if (profilekey::Read(profile_, profilekey::kOpenWF) == 0 && startupDone_)
        ShowPanel();
    if (currentPage_ == target)
        return;

    if (pages_.hardware)
        pages_.hardware->Show(false);
    pages_.mixer->Show(false);
    pages_.mixer->ShowSpeakerButtons(false);
    // Also for the first page: start-up showed the boxes before any page was chosen.
    if (target != page::Wirefield)
        routing_.HideBoxesOfCard(cards_.currentCard);
    // A key may switch pages while the left button holds a drag on the Wirefield page.
    if (currentPage_ == page::Wirefield && pages_.routing)
        pages_.routing->AbandonGesture();
    meters_.Clear();
    // The steps before this line clear away for the old page. The menu states and the sizing
    // further down work from currentPage_, so they must come after it.
    currentPage_ = target;
    if (target == page::Hardware && pages_.hardware)
        pages_.hardware->Show(true);
    if (target == page::Mixer)
        pages_.mixer->Show(true);
    if (target == page::Dvd)
        pages_.mixer->ShowSpeakerButtons(true);
    if (target == page::Wirefield)
        routing_.ShowBoxesOfCard(cards_.currentCard);

    menuStates_->ApplyPageStates();
    SizeForPage();
    Redraw();
    if (target == page::Mixer) {
        mixer_.RefreshFaders();
        mixer_.RefreshButtons();
    }
}

// Ignores the current card and numbers outside the range: with two cards, only 0 and 1 are taken.
void PanelWindow::SelectCard(int n)
{
    if (cards_.cardCount <= n || n == cards_.currentCard || n < 0)
        return;
    // The number is changed here and in the library before the routing is applied, so that the
    // steps below work on the new card.
    cards_.currentCard = n;
    ctl_.WFSetCardNumber(n);
    routing_.ApplyRouting(0);
    routing_.ShowBoxesOfCard(n);
    // The boxes were just shown whatever the page is, so a page other than Wirefield takes them
    // down again.
    if (currentPage_ != page::Wirefield)
        routing_.HideBoxesOfCard(n);
    mixer_.OnCardSelected();
    menuStates_->ApplyCardStates();
    SizeForPage();
    RebuildRemoveInputs();
    Redraw();
    // The card buttons show the new card at once, except the one still held.
    if (!cards_.outputMixerEdition && !cards_.dvdEdition)
        header_->Repaint();
}

// The undo history calls this once it has put values back. It brings menus, preset, sources and
// the hardware page into line with them and leaves the current page alone.
void PanelWindow::ShowRestored()
{
    menuStates_->ApplyCardStates();
    CheckMapperItem(routing_.mapperPort);
    if (pages_.mixer) {
        pages_.mixer->ShowSelectedPreset();
        pages_.mixer->ShowSelectedSources();
    }
    // The page shows the card's clock, rate, lock and buffer at once.
    if (pages_.hardware && currentPage_ == page::Hardware)
        pages_.hardware->Refresh();
    Redraw();
}

void PanelWindow::ShowPanel()
{
    showNormal();
    activateWindow();
    raise();
    // The focus helper is made together with the page area, so a call before that skips this step.
    if (dialogFocus_)
        ReturnFocusToPage();
    // Counterpart of the Stop in closeEvent: the refresh rests while the window is in the tray.
    refreshTick_->Start();
    profilekey::Write(profile_, profilekey::kOpenWF, 1);
}

void PanelWindow::RequestExit()
{
    // closeEvent reads this flag, so it is set before the close is queued. Posting lets the
    // command that asked for the exit return before the window ends.
    exitRequested_ = true;
    platform::Post(this, [this] { close(); });
}

// Two outcomes: after RequestExit the panel is ended and the application quits; otherwise the
// event is refused and the window goes to the tray with its refresh stopped. The stored 0 makes
// open state 2 start hidden next time.
void PanelWindow::closeEvent(QCloseEvent* event)
{
    if (exitRequested_) {
        EndPanel();
        event->accept();
        QCoreApplication::quit();
        return;
    }
    event->ignore();
    refreshTick_->Stop();
    hide();
    notifyIcon_->Add(res::kStartupIcon, kIconTip);
    profilekey::Write(profile_, profilekey::kOpenWF, 0);
}

void PanelWindow::EndPanel()
{
    // A second call does nothing, so the settings are saved once and the library is closed once.
    if (ended_)
        return;
    ended_ = true;
    // Saved while the library is still open; its close is the last step.
    settingsFile_.SaveSettings(QString());
    notifyIcon_->Delete();
    // The window's last steps: the position, then the library.
    if (WindowSystemKeepsPlaces(QGuiApplication::platformName())) {
        // pos() gives the corner of the frame, not of the client area, which matches PlaceOuterAt
        // at the next start.
        profilekey::Write(profile_, profilekey::kXPos, pos().x());
        profilekey::Write(profile_, profilekey::kYPos, pos().y());
    }
    ctl_.IRP_MJ_CLOSE();
}

QString PanelWindow::HelpPagePath() const
{
    // The app:: is needed: inside the class the plain name finds this member, which takes no
    // argument, and hides the free function.
    return app::HelpPagePath(settingsFile_.utilDir);
}

// Box windows are brought up to date first, then the page area is marked for painting; several
// calls before the event loop runs end in one paint.
void PanelWindow::Redraw()
{
    if (pages_.routing)
        pages_.routing->SyncBoxWindows();
    if (pageArea_)
        pageArea_->update();
}

void PanelWindow::SizeForPage()
{
    if (placement_)
        placement_->SizeForPage();
}

// Answers 0, like the height below, while there is no placement yet.
int PanelWindow::WindowOuterWidth() const
{
    return placement_ ? placement_->OuterWidth() : 0;
}

int PanelWindow::WindowOuterHeight() const
{
    return placement_ ? placement_->OuterHeight() : 0;
}

void PanelWindow::moveEvent(QMoveEvent* event)
{
    // spontaneous() is true for moves that come from the window system, which lets the placement
    // tell them from moves made by the program. A move can arrive before the placement exists.
    if (placement_)
        placement_->OnMoved(event->spontaneous());
    QMainWindow::moveEvent(event);
}

// Like the menu calls that follow, this has no effect until BuildPageAreaParts has made the menu
// states.
void PanelWindow::SetAddInputsEnabled(bool enabled)
{
    if (menuStates_)
        menuStates_->SetAddInputsEnabled(enabled);
}

void PanelWindow::RebuildRemoveInputs()
{
    if (menuStates_)
        menuStates_->RebuildRemoveInputs();
}

void PanelWindow::CheckMapperItem(int mapperPort)
{
    if (menuStates_)
        menuStates_->CheckMapperItem(mapperPort);
}

bool PanelWindow::MenuHidden() const
{
    return hiddenMenu_ && hiddenMenu_->Active();
}

void PanelWindow::SwitchHiddenMenu()
{
    if (hiddenMenu_)
        hiddenMenu_->Switch();
}

// The command runs from the event loop, after the current handler has returned, and not inside
// this call.
void PanelWindow::PostCommand(uint16_t id)
{
    platform::Post(this, [this, id] { OnCommand(platform::Command::Make(id)); });
}

// Needs dialogFocus_, which CreateWindowOffScreen makes; ShowPanel tests for it before calling.
void PanelWindow::ReturnFocusToPage()
{
    dialogFocus_->ReturnFocus();
}

void PanelWindow::ShowMessage(const QString& text, const QString& caption, Icon icon)
{
    seams_.showMessage(text, caption, icon);
}

void PanelWindow::PaintWindow(QPainter& target, const QRegion& area)
{
    // The painter gets the size of the whole page area, since the area to paint may be just a part
    // of it. Without a page area the bounds of that region stand in.
    painter_->Paint(target, area, pageArea_ ? pageArea_->size() : area.boundingRect().size());
}

} // namespace app

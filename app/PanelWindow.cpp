#include "app/PanelWindow.h"

#include "app/DialogFocusReturn.h"
#include "app/FileCommands.h"
#include "app/HeaderButtons.h"
#include "app/NotifyIcon.h"
#include "app/PageArea.h"
#include "app/PanelFrame.h"
#include "app/about/AboutBox.h"
#include "card/CardAnswers.h"
#include "card/VersionText.h"
#include "platform/Folders.h"
#include "platform/MachineKey.h"
#include "platform/Post.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "routing/LineColourDialog.h"
#include "settings/ProfileKeys.h"
#include "settings/UtilDir.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

namespace app {

namespace profilekey = settings::profile;

namespace {

// The box kind an Add Inputs command adds; the menu bar's Veyra B item has
// an id of its own beside the context menu's.
std::optional<int> BoxKindAddedBy(int id)
{
    const int addCommand = id == cmd::AddVeyraB ? cmd::AddVeyraBContext : id;
    for (const geometry::BoxKindInfo& info : geometry::BoxKinds())
        if (info.addCommand == addCommand)
            return info.kind;
    return std::nullopt;
}

// Restores the cursor on every way out of the start-up routine.
class WaitCursorScope
{
public:
    WaitCursorScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursorScope() { QApplication::restoreOverrideCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

} // namespace

PanelWindow::PanelWindow(const card::CardApi& ctlApi, QStringList arguments)
    : ctl(card::WithAnswersInRange(ctlApi)), routing(ctl, cards, *this), routeEditor(ctl, cards, routing, *this),
      mixer(ctl, cards), mixerFile(ctl, cards, mixer),
      settingsFile(ctl, cards, routing, mixer, options, profile, *this),
      companion(ctl, cards,
                card::CompanionMessages::Seams{
                    [this](const QString& className) {
                        return companionByClass ? companionByClass(className) : std::nullopt;
                    },
                    [this](quintptr id, const platform::ChannelMessage& message) {
                        return postToCompanion && postToCompanion(id, message);
                    },
                    [this](int periodMs) { refreshTimer_.start(periodMs); }}),
      arguments_(std::move(arguments)), refreshTimer_(this), sourceTimer_(this)
{
    cards.cardHasInputBox =
        card::ReadCardHasInputBox(platform::MachineKey::Load(platform::MachineKey::DefaultPath()));
    sourceTimer_.setInterval(1000);
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    showMessage = [this](const QString& text, const QString& caption, Icon icon) {
        const QMessageBox::Icon boxIcon =
            icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::Information;
        QMessageBox box(boxIcon, caption, text, QMessageBox::Ok, this);
        box.exec();
    };
    // The window timers go by their ids.
    refreshTimer_.setObjectName(QString::number(kRefreshTimerId));
    sourceTimer_.setObjectName(QString::number(kSourceTimerId));
    connect(&refreshTimer_, &QTimer::timeout, this, &PanelWindow::OnRefreshTick);
    connect(&sourceTimer_, &QTimer::timeout, this, &PanelWindow::OnSourceTick);
    mixer.storeSelectRange = [this](int range) { profilekey::Write(profile, profilekey::kSelectRange, range); };
    notifyIcon_ = std::make_unique<NotifyIcon>([this](intptr_t event) { OnNotifyIcon(event); });
    // F1, the desktop's help key, sends the help command that no menu carries.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [this] { OnCommand(platform::Command::Make(cmd::Help)); });
}

PanelWindow::~PanelWindow() = default;

bool PanelWindow::Initialise()
{
    // B1: a library that answers no version cannot drive a card.
    if (ctl.DLLGetVer() == 0)
        return false;
    WaitCursorScope waitCursor;

    driverVersionText = card::GetVersionText(ctl);
    cards.cardKind = card::ReadCardKind(platform::MachineKey::Load(platform::MachineKey::DefaultPath()));

    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->geometry()
                             : QRect(0, 0, 1024, 768);
    const StartPosition start = ChooseStartPosition(profilekey::Read(profile, profilekey::kXPos),
                                                    profilekey::Read(profile, profilekey::kYPos),
                                                    screen.width(), screen.height());
    CreateWindowOffScreen(screen.width(), screen.height());

    settingsFile.utilDir = settings::ComputeUtilDir();

    alwaysOnTop =
        cards.Traits().startsTopMost ? 1 : profilekey::Read(profile, profilekey::kAlwaysOnTop);
    SetAlwaysOnTop(alwaysOnTop == 1);

    lastFileName = profilekey::Read(profile, profilekey::kLastFileName,
                                    settingsFile.utilDir + QStringLiteral("Untitle.wf"));
    lineColors = profilekey::ReadLineColors(profile);

    cards.cardCount = card::LimitCardCount(ctl.WFGetTotalCardNumber());
    routing.CreateBoxViews();
    routingPage_ = std::make_unique<routing::RoutingPage>(
        routing::RoutingPage::Context{ctl, cards, routing, routeEditor, *this, pressedItem,
                                      lineColors, adatButtonRect},
        *pageArea_);
    mixerPage_ = std::make_unique<mixer::MixerPage>(
        mixer::MixerPage::Context{ctl, cards, mixer, mixerFile, *this, *this, profile,
                                  windowPalette ? &*windowPalette : nullptr, options.selectedPreset,
                                  options.outputMode, options.spdifMode, speakerRear, speakerCenter,
                                  currentPage},
        *pageArea_);
    fileCommands_ = std::make_unique<FileCommands>(
        FileCommands::Context{*this, currentPage, lastFileName, settingsFile, mixerFile, *mixerPage_, profile,
                              [this] { Redraw(); }},
        FileDialogs::Platform());

    if (profilekey::Read(profile, profilekey::kHideMenu) != 0) {
        SizeForPage();
        EnterHiddenMenu();
    }

    hide();
    if (WindowSystemKeepsPlaces(QGuiApplication::platformName()))
        PlaceOuterAt(QPoint(start.x, start.y));
    SizeForPage();
    if (cards.Traits().boxlessEdition)
        cards.boxlessEdition = true;

    RebuildRemoveInputs();

    // The edition's entry counts are known before the loader reads the solo
    // states: it must number them as the save did, or the second card's are
    // read at the wrong place.
    const mixer::ActiveCounts counts = mixer::ActiveEntryCounts(cards.cardKind);
    mixer.faderCount = counts.faders;
    mixer.buttonCount = counts.buttons;
    settingsFile.LoadSettings(QString());
    routing.ShowBoxesOfCard(cards.currentCard);
    SizeForPage();
    routing.ApplyRouting(1);

    trayReady = true;
    notifyIcon_->Modify(res::kPanelIcon, QStringLiteral("Quillon Wirefield"));

    openState = profilekey::Read(profile, profilekey::kOpenState);
    if (openState == 0 ||
        (openState == 2 && profilekey::Read(profile, profilekey::kOpenWF) != 0)) {
        ShowPanel();
    } else {
        profilekey::Write(profile, profilekey::kOpenWF, 0);
    }
    if (HasMenuBar())
        menus_->CheckStartAsInBar(openState);

    if (profilekey::Read(profile, profilekey::kFirstRun) != 0) {
        profilekey::Write(profile, profilekey::kFirstRun, 0);
        if (cards.cardHasInputBox)
            OnCommand(platform::Command::Make(cmd::AddTesselInput));
    }

    RunEditionSetup();
    // A window shown before the edition was known started without the source
    // read-back; the output-mixer editions need it from the first moment.
    if (cards.outputMixerEdition && isVisible() && !sourceTimer_.isActive())
        sourceTimer_.start(1000);

    menuBar()->update();
    mixer.m_nSolo = mixer.soloCount[static_cast<std::size_t>(cards.currentCard)];
    alwaysOnTop = profilekey::Read(profile, profilekey::kAlwaysOnTop);
    mixer.volBoth = profilekey::Read(profile, profilekey::kVolBoth);
    showLevelMeter = profilekey::Read(profile, profilekey::kShowLevelMeter);
    options.selectedPreset = profilekey::Read(profile, profilekey::kSelectedPreset);
    mixer.selectRange = profilekey::Read(profile, profilekey::kSelectRange);

    mixerPage_->CreatePresetButtons();
    SetHeaderRectangles();
    mixerPage_->BuildMixerStrip(11);
    for (int strip = 0; strip <= 9; ++strip)
        mixerPage_->BuildMixerStrip(strip);
    mixer.SetControls(mixerPage_.get());
    mixerFile.InitFreshCard(platform::folders::SystemDir());
    if (routing.boxCount[static_cast<std::size_t>(cards.currentCard)] >= 4)
        SetAddInputsEnabled(false);

    setWindowTitle(CaptionFor(cards.cardKind, driverVersionText));
    hardwarePage_ = std::make_unique<hwsettings::CHardwarePage>(*pageArea_, *this, ctl, profile,
                                                                cards.outputMixerEdition);
    hardwarePage_->Build();
    RunPageCommand(FirstPageCommand(CommandLineForTests(arguments_), cards.cardKind));

    startupDone = true;
    if (routing.mapperPort >= 0 && routing.mapperPort <= 4)
        OnCommand(platform::Command::Make(static_cast<uint16_t>(cmd::MapperPort12 + routing.mapperPort)));
    CheckMapperItem(routing.mapperPort);
    mixer.RestoreSolos();
    return true;
}

void PanelWindow::CreateWindowOffScreen(int screenWidth, int screenHeight)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(res::LoadString(res::kStrAppName));
    pageArea_ = new PageArea(*this);
    setCentralWidget(pageArea_);
    dialogFocus_ = new DialogFocusReturn(*this, *pageArea_);
    // The class menu: menu bar 458 on card kind 2, else 128; the context
    // menus are loaded with it.
    menus_ = std::make_unique<PanelMenus>(
        *menuBar(), [this](int id) { OnCommand(platform::Command::Make(static_cast<uint16_t>(id))); },
        [this] {
            const int range = profilekey::Read(profile, profilekey::kSelectRange);
            return std::array<bool, 5>{profilekey::Read(profile, profilekey::kAlwaysOnTop) == 1,
                                       profilekey::Read(profile, profilekey::kVolBoth) == 1,
                                       profilekey::Read(profile, profilekey::kShowLevelMeter) == 1,
                                       range == 0, range == 1};
        });
    menus_->Build(cards.cardKind);
    move(screenWidth + 10, screenHeight + 10);
    resize(0, 0);

    // The window-creation handler: the palette comes from the main card picture.
    windowPalette = controls::CreatePaletteFromBitmapResource(
        cards.boxlessEdition ? res::kAdatCardPicture : res::kCardPicture);
    hide();
    notifyIcon_->Add(res::kStartupIcon, QStringLiteral("Quillon Wirefield"));
    // The meter bitmaps are decoded once, when the meters first draw them.
}

void PanelWindow::RunEditionSetup()
{
    const card::Edition& edition = cards.Traits();
    if (edition.outputMixerEdition) {
        cards.outputMixerEdition = true;
        options.outputMode = profilekey::Read(profile, profilekey::kOutputMode);
        options.spdifMode = profilekey::Read(profile, profilekey::kSpdifMode);
    }
    // With no Wirefield page nothing links the boxes: every link is on.
    if (!edition.hasWirefieldPage) {
        for (int box = 1; box <= 4; ++box) {
            for (int pair = 1; pair <= 4; ++pair)
                ctl.WFSetBoxCh(box, pair, 1);
            ctl.WFSetBoxMidiCh(box, 1, 1);
        }
    }
    if (edition.boxlessEdition)
        cards.boxlessEdition = true;
    if (edition.hasDvdPage) {
        cards.dvdEdition = true;
        switch (profilekey::Read(profile, profilekey::kDvd)) {
        case 0:
            speakerRear = speakerCenter = false;
            break;
        case 1:
            speakerRear = true;
            speakerCenter = false;
            break;
        case 2:
            speakerRear = false;
            speakerCenter = true;
            break;
        case 3:
            speakerRear = speakerCenter = true;
            break;
        default:
            break;
        }
        mixerPage_->CreateSpeakerButtons();
        mixerPage_->ApplySpeakerMode();
    }
    menus_->TrimForKind(cards.cardKind);
}

void PanelWindow::SetHeaderRectangles()
{
    cardButtonRect = cards.Traits().cardButtonsHit ? geometry::CardButtonRects(false)
                                                   : std::array<geometry::Rect, 4>{};
    if (cards.boxlessEdition)
        std::ranges::copy(geometry::AdatButtonRects(), adatButtonRect.begin());
    else
        adatButtonRect = {};
    pageButtonRect = geometry::PageButtonRects(cards.cardKind);
}

void PanelWindow::SetAlwaysOnTop(bool onTop)
{
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window flag hides a shown window on this toolkit.
    if (wasVisible)
        show();
}

void PanelWindow::OnCommand(platform::Command command)
{
    const int id = command.Id();
    // The preset, save and speaker buttons first, on every page; then the
    // shown page's own controls; then the menus.
    if (mixerPage_ && mixerPage_->OnButtonCommand(command))
        return;
    if (currentPage == page::Hardware && hardwarePage_ && hardwarePage_->OnCommand(id, command.Code()))
        return;
    if (currentPage == page::Mixer && mixerPage_ && mixerPage_->OnControlCommand(command))
        return;
    if (mixerPage_ && mixerPage_->OnMenuCommand(id))
        return;
    switch (id) {
    case cmd::WirefieldPage:
    case cmd::MixerPage:
    case cmd::MixerPageAlias:
    case cmd::HardwarePage:
    case cmd::DvdPage:
    case cmd::DvdPageMixerMenu:
    case cmd::DvdPageWirefieldMenu:
        RunPageCommand(id);
        return;
    case cmd::Show:
        ShowPanel();
        return;
    case cmd::Exit:
        RequestExit();
        return;
    case cmd::CloseWindow:
        close();
        return;
    case cmd::InternalMClock:
        routing.InternalMClock();
        return;
    case cmd::SpdifMClock:
        routing.SpdifMClock();
        return;
    case cmd::Open:
        fileCommands_->Open();
        return;
    case cmd::Save:
        fileCommands_->Save();
        return;
    case cmd::SaveAs:
        fileCommands_->SaveAs();
        return;
    case cmd::About:
        AboutBox::Run(this, [this](bool busy) { modalBusy = busy; });
        return;
    case cmd::LineColour:
        // Whatever the dialog's answer, the colours are read again.
        routing::RunLineColourDialog(this, profile, [this](bool busy) { modalBusy = busy; });
        lineColors = profilekey::ReadLineColors(profile);
        Redraw();
        return;
    case cmd::Help: {
        // Where no program opens the page, the panel says so, as the shell's
        // own "open" would.
        const QString page = HelpPagePath();
        if (!openUrl(QUrl::fromLocalFile(page)))
            ShowMessage(res::LoadString(res::kStrHelpNotOpened).arg(QDir::toNativeSeparators(page)),
                        res::LoadString(res::kStrAppName), Icon::Warning);
        return;
    }
    default:
        break;
    }
    if (const std::optional<int> kind = BoxKindAddedBy(id)) {
        if (routing.boxCount[static_cast<std::size_t>(cards.currentCard)] < 4) {
            if (*kind == routing::boxkind::TesselInput)
                routing.AddBox(*kind, 0, 4, 1);
            else
                routing.AddBox(*kind, 0, 0, 1);
        }
        return;
    }
    if (id > cmd::FirstRemoveInputs && id <= cmd::FirstRemoveInputs + 9) {
        routing.RemoveBox(id - cmd::FirstRemoveInputs);
        return;
    }
    if (id >= cmd::MapperPort12 && id <= cmd::MapperPort9_10) {
        routing.SetMapperPort(id - cmd::MapperPort12);
        return;
    }
    RunOptionCommand(id);
}

void PanelWindow::RunOptionCommand(int id)
{
    switch (id) {
    case cmd::StartAsShow:
    case cmd::StartAsHide:
    case cmd::StartAsLastState:
        openState = id - cmd::StartAsShow;
        profilekey::Write(profile, profilekey::kOpenState, openState);
        if (HasMenuBar())
            menus_->CheckStartAsInBar(openState);
        return;
    case cmd::AlwaysOnTop:
        alwaysOnTop = alwaysOnTop ? 0 : 1;
        profilekey::Write(profile, profilekey::kAlwaysOnTop, alwaysOnTop);
        SetAlwaysOnTop(alwaysOnTop != 0);
        return;
    case cmd::VolBoth:
        mixer.volBoth = mixer.volBoth ? 0 : 1;
        profilekey::Write(profile, profilekey::kVolBoth, mixer.volBoth);
        return;
    case cmd::ShowLevelMeter: {
        const bool wasOn = showLevelMeter != 0;
        showLevelMeter = wasOn ? 0 : 1;
        // Turning the meters off clears their bars at once.
        if (wasOn) {
            meters.Clear();
            if (pageArea_)
                pageArea_->repaint();
        }
        profilekey::Write(profile, profilekey::kShowLevelMeter, showLevelMeter);
        return;
    }
    case cmd::Range72:
    case cmd::Range144:
        mixer.SelectRange(id - cmd::Range72);
        return;
    default:
        return;
    }
}

void PanelWindow::OnNotifyIcon(intptr_t mouseEvent)
{
    if (!trayReady)
        return;
    if (mouseEvent == platform::mouseevent::LeftDoubleClick)
        OnCommand(platform::Command::Make(cmd::Show));
    else if (mouseEvent == platform::mouseevent::RightDown)
        ShowTrayMenu();
}

void PanelWindow::ShowTrayMenu()
{
    const QPoint at = QCursor::pos();
    trayMenu_.reset();
    namespace menus = res::menus;
    const bool outputMixerMenus = cards.Traits().outputMixerMenus;
    const int resource = outputMixerMenus   ? menus::kTrayMenuOutputMixer
                         : cards.dvdEdition ? menus::kTrayMenuDvd
                                            : menus::kTrayMenu;
    // Every notification menu but the output mixer's own shows the banner down its side.
    trayMenu_.reset(outputMixerMenus ? new QMenu : new BannerMenu);
    MenuBuilder::Fill(*trayMenu_, menus::FindMenu(resource)->items,
                      [this](int id) { OnCommand(platform::Command::Make(static_cast<uint16_t>(id))); });
    const QList<QAction*> items = trayMenu_->actions();
    if (const QList<QAction*> show = MenuBuilder::Find(items, cmd::Show); !show.isEmpty())
        trayMenu_->setDefaultAction(show.first());
    if (cards.Traits().hasOutputSourceSelectors) {
        for (int mode = 0; mode < 4; ++mode) {
            const auto index = static_cast<std::size_t>(mode);
            MenuBuilder::SetChecked(items, cmd::kSpdifSourceItems[index],
                                    options.spdifMode == mode);
            MenuBuilder::SetChecked(items, cmd::kOutputSourceItems[index],
                                    options.outputMode == mode);
        }
    }
    activateWindow();
    trayMenu_->popup(at);
}

platform::ChannelReply PanelWindow::OnChannelMessage(const platform::ChannelMessage& message,
                                                     const platform::Companion& sender)
{
    switch (message.msg) {
    case platform::message::NotifyIcon:
    case platform::message::Command:
        platform::Post(this, [this, message] { RunCompanionCommand(message); });
        return {};
    default:
        return companion.Handle(message, sender);
    }
}

void PanelWindow::RunCompanionCommand(const platform::ChannelMessage& message)
{
    if (companionCommandRuns_)
        return;
    companionCommandRuns_ = true;
    if (message.msg == platform::message::NotifyIcon) {
        // A second start brings the panel to the foreground first.
        raise();
        OnNotifyIcon(static_cast<intptr_t>(message.lParam));
    } else {
        OnCommand(platform::Command{message.wParam, static_cast<intptr_t>(message.lParam)});
    }
    companionCommandRuns_ = false;
}

void PanelWindow::RunPageCommand(int command)
{
    const int target = command == cmd::WirefieldPage                              ? page::Wirefield
                       : command == cmd::MixerPage || command == cmd::MixerPageAlias ? page::Mixer
                       : command == cmd::HardwarePage                               ? page::Hardware
                                                                                    : page::Dvd;
    if (target == page::Dvd && !cards.Traits().hasDvdPage)
        return;
    if (profilekey::Read(profile, profilekey::kOpenWF) == 0 && startupDone)
        ShowPanel();
    if (currentPage == target)
        return;

    if (hardwarePage_)
        hardwarePage_->Show(false);
    mixerPage_->Show(false);
    mixerPage_->ShowSpeakerButtons(false);
    // Also for the first page: start-up showed the boxes before any page was chosen.
    if (target != page::Wirefield)
        routing.HideBoxesOfCard(cards.currentCard);
    // A key may switch pages while the left button holds a drag on the Wirefield page.
    if (currentPage == page::Wirefield && routingPage_)
        routingPage_->AbandonGesture();
    meters.Clear();
    currentPage = target;
    if (target == page::Hardware && hardwarePage_)
        hardwarePage_->Show(true);
    if (target == page::Mixer)
        mixerPage_->Show(true);
    if (target == page::Dvd)
        mixerPage_->ShowSpeakerButtons(true);
    if (target == page::Wirefield)
        routing.ShowBoxesOfCard(cards.currentCard);

    ApplyMenuStates();
    SizeForPage();
    Redraw();
    if (target == page::Mixer) {
        mixer.RefreshFaders();
        mixer.RefreshButtons();
    }
}

void PanelWindow::ApplyMenuStates()
{
    if (!HasMenuBar())
        return;
    const int shown = currentPage;
    menus_->ApplyPageStates(shown);
    const bool fullEdition = !cards.outputMixerEdition && !cards.dvdEdition && !cards.boxlessEdition;
    if (shown != page::Wirefield && shown != page::Dvd && fullEdition &&
        cards.Traits().hasInputsMenu)
        menus_->SetSecondMenuEnabled(false);
    SetAddInputsEnabled(routing.boxCount[static_cast<std::size_t>(cards.currentCard)] < 4);
    menuBar()->update();
}

void PanelWindow::SelectCard(int n)
{
    if (cards.cardCount <= n || n == cards.currentCard || n < 0)
        return;
    cards.currentCard = n;
    ctl.WFSetCardNumber(n);
    routing.ApplyRouting(0);
    routing.ShowBoxesOfCard(n);
    if (currentPage != page::Wirefield)
        routing.HideBoxesOfCard(n);
    mixer.OnCardSelected();
    if (HasMenuBar()) {
        SetAddInputsEnabled(routing.boxCount[static_cast<std::size_t>(n)] < 4);
        menuBar()->update();
    }
    SizeForPage();
    RebuildRemoveInputs();
    Redraw();
    // The card buttons show the new card at once, except the one still held.
    if (!cards.outputMixerEdition && !cards.dvdEdition)
        RepaintHeader();
}

void PanelWindow::ShowPanel()
{
    showNormal();
    activateWindow();
    raise();
    if (dialogFocus_)
        ReturnFocusToPage();
    refreshTimer_.start(90);
    if (cards.outputMixerEdition)
        sourceTimer_.start(1000);
    profilekey::Write(profile, profilekey::kOpenWF, 1);
}

void PanelWindow::RequestExit()
{
    exitRequested = true;
    platform::Post(this, [this] { close(); });
}

void PanelWindow::closeEvent(QCloseEvent* event)
{
    if (exitRequested) {
        EndPanel();
        event->accept();
        QCoreApplication::quit();
        return;
    }
    event->ignore();
    refreshTimer_.stop();
    sourceTimer_.stop();
    hide();
    notifyIcon_->Add(res::kStartupIcon, QStringLiteral("Quillon Wirefield"));
    profilekey::Write(profile, profilekey::kOpenWF, 0);
}

void PanelWindow::EndPanel()
{
    if (ended_)
        return;
    ended_ = true;
    settingsFile.SaveSettings(QString());
    notifyIcon_->Delete();
    // What the window's destruction does: the position, then the library.
    if (WindowSystemKeepsPlaces(QGuiApplication::platformName())) {
        profilekey::Write(profile, profilekey::kXPos, pos().x());
        profilekey::Write(profile, profilekey::kYPos, pos().y());
    }
    ctl.IRP_MJ_CLOSE();
}

QString PanelWindow::HelpPagePath() const
{
    // The help folder lies two levels above the util folder's last separator.
    QString base = settingsFile.utilDir;
    for (int cut = 0; cut < 2; ++cut) {
        const qsizetype slash = base.lastIndexOf(QLatin1Char('/'));
        base = slash >= 0 ? base.left(slash) : QString();
    }
    const QString name = QLocale::system().language() == QLocale::Korean
                             ? QStringLiteral("Manualh.htm")
                             : QStringLiteral("Manuale.htm");
    const QString page = base + QStringLiteral("/Help/") + name;
    if (QFileInfo::exists(page))
        return page;
    // The copy installed with the panel.
    return QFileInfo(platform::folders::ExecutableDir() + QStringLiteral("../share/quillon/Help/") + name)
        .absoluteFilePath();
}

void PanelWindow::Redraw()
{
    if (routingPage_)
        routingPage_->SyncBoxWindows();
    if (pageArea_)
        pageArea_->update();
}

void PanelWindow::OnRefreshTick()
{
    // While meters are forwarded, every other tick sends them to the companion.
    if (companion.ForwardingTick())
        return;
    RefreshShownPage();
    companion.AfterTick();
}

void PanelWindow::RefreshMixerMeters()
{
    mixer::LevelMeters::Values values{};
    const bool range2 = mixer.selectRange == 1;
    const int32_t ok = range2 ? ctl.GetPeakMeter2(values.data(), 96) : ctl.GetPeakMeter(values.data(), 96);
    if (ok != 0)
        UpdateMeters(mixer::LevelMeters::Page::Mixer, values, range2);
}

void PanelWindow::RefreshShownPage()
{
    if (currentPage == page::Wirefield) {
        routing.PollRouting();
        static const QStringList kExternalMixers{
            QStringLiteral("Quillon External Mixer"),      QStringLiteral("Quillon External Mixer No.1"),
            QStringLiteral("Quillon External Mixer No.2"), QStringLiteral("Quillon External Mixer No.3"),
            QStringLiteral("Quillon External Mixer No.4"), QStringLiteral("Quillon PE Output Mixer")};
        const bool externalMixerOpen =
            companionTitled && std::any_of(kExternalMixers.begin(), kExternalMixers.end(), companionTitled);
        mixer::LevelMeters::Values values{};
        if (showLevelMeter && !externalMixerOpen && ctl.GetPeakMeter(values.data(), 96) != 0)
            UpdateMeters(mixer::LevelMeters::Page::Routing, values, false);
    } else if (currentPage == page::Mixer) {
        if (showLevelMeter)
            RefreshMixerMeters();
        mixer.RefreshButtons();
    } else if (currentPage == page::Hardware && hardwarePage_) {
        hardwarePage_->Refresh();
    }
}

void PanelWindow::UpdateMeters(mixer::LevelMeters::Page page,
                               const mixer::LevelMeters::Values& values, bool fromPeakMeter2)
{
    // Only the bars and lamps that look different are painted again, each
    // whole; the page under them is not drawn for them.
    const QRegion changes = meters.Update(values, fromPeakMeter2, page, cards.cardKind);
    if (pageArea_ && !changes.isEmpty())
        pageArea_->update(changes);
}

void PanelWindow::OnSourceTick()
{
    if (currentPage == page::Mixer && cards.outputMixerEdition)
        mixerPage_->OnSourceTimer();
}

void PanelWindow::SizeForPage()
{
    if (!routing.HasBoxViews(cards.currentCard))
        return;
    const card::Edition& edition = cards.Traits();
    const auto placeCardButtons = [this](bool narrowRoutingPage) {
        cardButtonRect = geometry::CardButtonRects(narrowRoutingPage);
    };
    int width = geometry::kWidePageWidth;
    if (currentPage == page::Wirefield) {
        if (edition.jackLayout == card::JackLayout::Kind6) {
            width = geometry::kKind6RoutingPageWidth;
        } else if (cards.dvdEdition) {
            width = geometry::kNarrowPageWidth;
        } else if (routing.PlacedBoxes(cards.currentCard) == 0 || cards.boxlessEdition) {
            width = geometry::kNarrowPageWidth;
            placeCardButtons(true);
        } else {
            placeCardButtons(false);
        }
    } else {
        if (!cards.dvdEdition)
            placeCardButtons(false);
        const bool narrowPage = currentPage == page::Mixer || currentPage == page::Dvd;
        if (edition.pageLayout == card::PageLayout::Kind6 && narrowPage)
            width = geometry::kKind6MixerPageWidth;
        else if ((cards.outputMixerEdition || cards.dvdEdition) && narrowPage)
            width = geometry::kCompactMixerPageWidth;
    }
    // The window is the menu bar plus the page area; the window manager's
    // frame lies outside both.
    const int menuHeight =
        menuWidget() && !menuWidget()->isHidden() ? menuWidget()->sizeHint().height() : 0;
    windowOuterWidth = width;
    windowOuterHeight = menuHeight + geometry::kPageHeight;
    setFixedSize(windowOuterWidth, windowOuterHeight);
    // Until the window system shows the window at the place asked for, Qt's
    // idea of where the client lies may be the frame's place or stale, and a
    // resize would send the client there: the window would creep up by its
    // caption at each start. The outer edges stay where they were asked.
    if (QWindow* handle = windowHandle(); handle && outerPlaceAsked_)
        handle->setFramePosition(*outerPlaceAsked_);
}

void PanelWindow::PlaceOuterAt(QPoint outer)
{
    move(outer);
    outerPlaceAsked_ = outer;
}

void PanelWindow::moveEvent(QMoveEvent* event)
{
    // The window system has placed the window; from now on Qt knows where.
    if (event->spontaneous())
        outerPlaceAsked_.reset();
    QMainWindow::moveEvent(event);
}

void PanelWindow::SetAddInputsEnabled(bool enabled)
{
    if (HasMenuBar())
        menus_->SetAddInputsEnabled(enabled);
}

QList<PanelMenus::RemoveItem> PanelWindow::RemoveInputItems() const
{
    QList<PanelMenus::RemoveItem> items;
    if (!card::CardContext::IsTableIndex(cards.currentCard))
        return items;
    const auto& cardSlots = routing.boxSlots[static_cast<std::size_t>(cards.currentCard)];
    for (int row = 1; row <= 9; ++row) {
        for (const routing::BoxView& box : cardSlots) {
            if (box.IsPlaced() && box.boxRow == row) {
                const geometry::BoxKindInfo* kind = geometry::FindBoxKind(box.kind);
                items << PanelMenus::RemoveItem{row, kind ? res::LoadString(kind->picture) : QString()};
                break;
            }
        }
    }
    return items;
}

void PanelWindow::RebuildRemoveInputs()
{
    if (HasMenuBar() && !cards.boxlessEdition)
        menus_->BuildRemoveInputs(RemoveInputItems());
}

void PanelWindow::CheckMapperItem(int mapperPort)
{
    if (HasMenuBar())
        menus_->CheckMapper(mapperPort);
}

bool PanelWindow::HasMenuBar() const
{
    return menus_ && !menuHidden;
}

void PanelWindow::PostCommand(uint16_t id)
{
    platform::Post(this, [this, id] { OnCommand(platform::Command::Make(id)); });
}

void PanelWindow::ReturnFocusToPage()
{
    dialogFocus_->ReturnFocus();
}

void PanelWindow::ShowMessage(const QString& text, const QString& caption, Icon icon)
{
    showMessage(text, caption, icon);
}

void PanelWindow::PaintWindow(QPainter& target, const QRegion& area)
{
    PanelFrame::Layers layers;
    layers.palette = windowPalette ? &*windowPalette : nullptr;
    layers.cardKind = cards.cardKind;
    if (showLevelMeter && meters.HasValues() &&
        (currentPage == page::Wirefield || currentPage == page::Mixer)) {
        layers.meters = &meters;
        layers.meterPage = currentPage == page::Wirefield ? mixer::LevelMeters::Page::Routing
                                                          : mixer::LevelMeters::Page::Mixer;
    }
    // A refresh tick's paint covers only bars and lamps, which cover their
    // rectangles whole: nothing below them is drawn, and the page's own
    // paint steps (the Wirefield page's card reads) are not run for it.
    if (layers.meters && frame_.MetersCover(area, meters, layers.meterPage, cards.cardKind)) {
        frame_.PaintMeters(target, area, meters);
        return;
    }
    const QSize size = pageArea_ ? pageArea_->size() : area.boundingRect().size();
    const qreal ratio = target.device() != nullptr ? target.device()->devicePixelRatioF() : 1.0;
    // Each page runs its paint's own steps and brings its picture up to date.
    if (currentPage == page::Wirefield && routingPage_) {
        layers.picture = &routingPage_->Picture(size, ratio);
        layers.pictureGeneration = routingPage_->PictureGeneration();
        layers.pictureChanges = &routingPage_->PictureChanges();
        layers.rubber = routingPage_.get();
    } else if (currentPage == page::Hardware && hardwarePage_) {
        layers.picture = &hardwarePage_->Picture(size, ratio, layers.palette);
        layers.pictureGeneration = hardwarePage_->PictureGeneration();
    } else if (currentPage == page::Mixer && mixerPage_) {
        layers.picture = &mixerPage_->MixerPicture(size, ratio);
        layers.pictureGeneration = mixerPage_->MixerPictureGeneration();
    } else if (currentPage == page::Dvd && mixerPage_) {
        layers.picture = &mixerPage_->DvdPicture(size, ratio);
        layers.pictureGeneration = mixerPage_->DvdPictureGeneration();
    } else {
        layers.picture = &blankPicture_.Update(size, size, ratio, [](QPainter& surface, QSize blank) {
            surface.fillRect(QRect(QPoint(0, 0), blank), Qt::black);
        });
        layers.pictureGeneration = blankPicture_.Generation();
    }
    layers.header = HeaderButtonPictures();
    frame_.Paint(target, area, layers);
}

HeaderPictures PanelWindow::HeaderButtonPictures() const
{
    HeaderPictures pictures{};
    const std::optional<header::Button> held = header::ButtonOfCode(pressedItem);
    const bool holdsPressedCode = held && header::PressedCode(*held) == pressedItem;
    const auto at = [&pictures](std::size_t i, const geometry::Rect& rect, int picture) {
        if (!rect.IsEmpty())
            pictures[i] = {QPoint(rect.left, rect.top), picture};
    };
    for (int i = 0; i < 4; ++i) {
        const int pageNumber = i + 1;
        if (!header::ShowsPageButton(pageNumber, cards.cardKind, cards.dvdEdition))
            continue;
        const bool pressed = holdsPressedCode && held->isPage && held->index == i;
        at(static_cast<std::size_t>(i), pageButtonRect[static_cast<std::size_t>(i)],
           header::PageButtonPicture(pageNumber, pressed || currentPage == pageNumber, cards.cardKind,
                                     cards.outputMixerEdition));
    }
    if (!header::ShowsCardButtons(cards.cardKind, cards.dvdEdition))
        return pictures;
    for (int i = 0; i < 4; ++i) {
        const bool pressed = holdsPressedCode && !held->isPage && held->index == i;
        at(static_cast<std::size_t>(4 + i), cardButtonRect[static_cast<std::size_t>(i)],
           header::CardButtonPicture(i, cards.cardCount, cards.currentCard, pressed));
    }
    return pictures;
}

void PanelWindow::RepaintHeader()
{
    if (!pageArea_)
        return;
    // Only the header strip is painted again, at once.
    pageArea_->repaint(0, 0, pageArea_->width(), 56);
}

void PanelWindow::OnLeftPress(QMouseEvent& event)
{
    EndWindowMove();
    const geometry::Point p{event.position().toPoint().x(), event.position().toPoint().y()};
    if (const auto button = header::HitTest(pageButtonRect, cardButtonRect, p)) {
        pressedItem = header::PressedCode(*button);
        if (button->isPage)
            RepaintHeader();
        pageArea_->grabMouse();
        return;
    }
    // A press that hits no button, jack or hot area moves the window.
    if (currentPage == page::Wirefield && routingPage_ && routingPage_->Press(p))
        return;
    MoveWindowByCaption(event.globalPosition().toPoint());
}

void PanelWindow::MoveWindowByCaption(QPoint globalPosition)
{
    // The move starts once the pointer really moves, so that clicks and
    // double clicks on the page still reach it.
    pendingMove_ = globalPosition;
}

void PanelWindow::StartWindowMove(QPoint globalPosition)
{
    pendingMove_.reset();
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // No window manager took the request: the window follows the pointer.
    manualMoveOffset_ = globalPosition - pos();
}

void PanelWindow::OnMouseMove(QMouseEvent& event)
{
    if (pendingMove_ && event.buttons().testFlag(Qt::LeftButton)) {
        const QPoint at = event.globalPosition().toPoint();
        if ((at - *pendingMove_).manhattanLength() >= QApplication::startDragDistance())
            StartWindowMove(*pendingMove_);
        return;
    }
    if (manualMoveOffset_ && event.buttons().testFlag(Qt::LeftButton)) {
        move(event.globalPosition().toPoint() - *manualMoveOffset_);
        return;
    }
    // A move lives only while the button that started it is held.
    EndWindowMove();
    const geometry::Point p{event.position().toPoint().x(), event.position().toPoint().y()};
    const int tracked = header::TrackMove(pressedItem, pageButtonRect, cardButtonRect, p);
    if (tracked != pressedItem) {
        pressedItem = tracked;
        RepaintHeader();
        return;
    }
    if (currentPage == page::Wirefield && routingPage_)
        routingPage_->Move(p);
}

void PanelWindow::EndWindowMove()
{
    manualMoveOffset_.reset();
    pendingMove_.reset();
}

void PanelWindow::OnLeftRelease(QMouseEvent& event)
{
    EndWindowMove();
    const std::optional<header::Button> button = header::ButtonOfCode(pressedItem);
    const bool onButton = button && header::PressedCode(*button) == pressedItem;
    if (pageArea_)
        pageArea_->releaseMouse();
    if (onButton && button->isPage) {
        static constexpr std::array<int, 4> kPageCommands{cmd::WirefieldPage, cmd::MixerPage,
                                                          cmd::HardwarePage, cmd::DvdPage};
        const int pageNumber = button->index + 1;
        pressedItem = 0;
        if (currentPage != pageNumber)
            RunPageCommand(kPageCommands[static_cast<std::size_t>(button->index)]);
        RepaintHeader();
        return;
    }
    if (onButton) {
        pressedItem = 0;
        SelectCard(button->index);
        RepaintHeader();
        return;
    }
    if (button) {
        pressedItem = 0;
        RepaintHeader();
        return;
    }
    if (currentPage == page::Wirefield && routingPage_) {
        const QPoint at = event.position().toPoint();
        routingPage_->Release(geometry::Point{at.x(), at.y()});
        return;
    }
    pressedItem = 0;
}

void PanelWindow::OnLeftDoubleClick()
{
    SwitchHiddenMenu();
}

void PanelWindow::OnRightPress(QMouseEvent& event)
{
    const QPoint at = event.globalPosition().toPoint();
    // While the left button holds a press the menu would take its release.
    if (currentPage == page::Mixer && QWidget::mouseGrabber())
        return;
    if (currentPage == page::Mixer) {
        QMenu* menu = menus_->ContextMenu(cards.outputMixerEdition ? 5 : 4);
        menus_->CheckMapper(routing.mapperPort);
        menu->popup(at);
        return;
    }
    if (currentPage != page::Wirefield)
        return;
    if (event.modifiers().testFlag(Qt::ShiftModifier)) {
        SwitchHiddenMenu();
        return;
    }
    if (modalBusy || QWidget::mouseGrabber())
        return;
    modalBusy = true;
    if (!cards.boxlessEdition)
        menus_->BuildContextRemoveInputs(RemoveInputItems());
    QMenu* menu = menus_->ContextMenu(cards.outputMixerEdition ? 6 : 0);
    menus_->CheckStartAs(openState, menu);
    menus_->CheckMapper(routing.mapperPort);
    menus_->SetContextAddInputsEnabled(routing.boxCount[static_cast<std::size_t>(cards.currentCard)] < 4);
    menu->exec(at);
    modalBusy = false;
}

void PanelWindow::OnKeyRelease(QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_D:
        RunPageCommand(cmd::DvdPage);
        break;
    case Qt::Key_E:
        if (!cards.outputMixerEdition)
            RunPageCommand(cmd::WirefieldPage);
        break;
    case Qt::Key_H:
        RunPageCommand(cmd::HardwarePage);
        break;
    case Qt::Key_M:
        RunPageCommand(cmd::MixerPage);
        break;
    default:
        break;
    }
}

void PanelWindow::SwitchHiddenMenu()
{
    if (menuHidden)
        LeaveHiddenMenu();
    else
        EnterHiddenMenu();
}

void PanelWindow::EnterHiddenMenu()
{
    if (!menus_ || menuHidden)
        return;
    savedFlags_ = windowFlags();
    // The page area stays where it is on the screen: the window moves down by
    // what the caption and the menu bar took.
    const QRect outer = frameGeometry();
    const QRect client = pageArea_->geometry();
    hiddenMenuOffset_ = (outer.height() - client.height()) - (outer.width() - client.width());
    const bool wasVisible = isVisible();
    const QPoint at = pos();
    const QPoint pageOnScreen = pageArea_->mapToGlobal(QPoint(0, 0));
    menuBar()->hide();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | (savedFlags_ & Qt::WindowStaysOnTopHint));
    PlaceOuterAt(QPoint(at.x(), at.y() + hiddenMenuOffset_));
    profilekey::Write(profile, profilekey::kHideMenu, 1);
    SizeForPage();
    menuHidden = true;
    if (wasVisible) {
        show();
        KeepPageAt(pageOnScreen);
    }
}

void PanelWindow::LeaveHiddenMenu()
{
    if (!menus_ || !menuHidden)
        return;
    const bool wasVisible = isVisible();
    const QPoint at = pos();
    const QPoint pageOnScreen = pageArea_->mapToGlobal(QPoint(0, 0));
    setWindowFlags(savedFlags_);
    menuBar()->show();
    PlaceOuterAt(QPoint(at.x(), at.y() - hiddenMenuOffset_));
    profilekey::Write(profile, profilekey::kHideMenu, 0);
    menuHidden = false;
    // The pages and boxes changed while the menu bar was away.
    if (currentPage != page::None)
        ApplyMenuStates();
    RebuildRemoveInputs();
    SizeForPage();
    if (wasVisible) {
        show();
        KeepPageAt(pageOnScreen);
    }
    CheckMapperItem(routing.mapperPort);
}

void PanelWindow::KeepPageAt(QPoint pageOnScreen)
{
    // The window manager puts its frame back a moment after the window shows
    // again; the page area is then moved back to where it was on the screen.
    QTimer::singleShot(100, this, [this, pageOnScreen] {
        const QPoint drift = pageOnScreen - pageArea_->mapToGlobal(QPoint(0, 0));
        if (!drift.isNull())
            move(pos() + drift);
    });
}

} // namespace app

#include "app/PanelWindow.h"

#include "app/PageArea.h"
#include "card/VersionText.h"
#include "controls/BackBuffer.h"
#include "platform/MachineKey.h"
#include "platform/Post.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"
#include "settings/ProfileKeys.h"
#include "settings/UtilDir.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>

namespace app {

namespace profilekey = settings::profile;

namespace {

// The ADAT edition's card picture; start-up builds the palette before the
// edition is known, so it is not chosen there in practice.
constexpr int kAdatCardPicture = 381;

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
    : ctl(ctlApi), routing(ctl, cards, *this), mixer(ctl, cards),
      settingsFile(ctl, cards, routing, mixer, options, profile, *this),
      arguments_(std::move(arguments))
{
    cards.cardHasInputBox =
        card::ReadCardHasInputBox(platform::MachineKey::Load(platform::MachineKey::DefaultPath()));
    refreshTimer_.setInterval(90);
    sourceTimer_.setInterval(1000);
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

    alwaysOnTop = cards.cardKind == 7 ? 1 : profilekey::Read(profile, profilekey::kAlwaysOnTop);
    SetAlwaysOnTop(alwaysOnTop == 1);

    lastFileName = profilekey::Read(profile, profilekey::kLastFileName,
                                    settingsFile.utilDir + QStringLiteral("Untitle.wf"));
    lineColors = profilekey::ReadLineColors(profile);

    cards.cardCount = card::LimitCardCount(ctl.WFGetTotalCardNumber());
    routing.CreateBoxViews();

    if (profilekey::Read(profile, profilekey::kHideMenu) != 0) {
        SizeForPage();
        // Hidden-menu mode is entered here once the menus exist.
    }

    hide();
    move(start.x, start.y);
    SizeForPage();
    if (cards.cardKind == 3)
        cards.boxlessEdition = true;

    RebuildRemoveInputs();
    // The context menus are loaded here once the menus exist.

    settingsFile.LoadSettings(QString());
    routing.ShowBoxesOfCard(cards.currentCard);
    SizeForPage();
    routing.ApplyRouting(1);

    trayReady = true;

    openState = profilekey::Read(profile, profilekey::kOpenState);
    if (openState == 0 ||
        (openState == 2 && profilekey::Read(profile, profilekey::kOpenWF) != 0)) {
        ShowPanel();
    } else {
        profilekey::Write(profile, profilekey::kOpenWF, 0);
    }

    if (profilekey::Read(profile, profilekey::kFirstRun) != 0) {
        profilekey::Write(profile, profilekey::kFirstRun, 0);
        if (cards.cardHasInputBox)
            OnCommand(platform::Command::Make(cmd::AddTesselInput));
    }

    RunEditionSetup();

    mixer.m_nSolo = mixer.soloCount[static_cast<std::size_t>(cards.currentCard)];
    alwaysOnTop = profilekey::Read(profile, profilekey::kAlwaysOnTop);
    mixer.volBoth = profilekey::Read(profile, profilekey::kVolBoth);
    showLevelMeter = profilekey::Read(profile, profilekey::kShowLevelMeter);
    options.selectedPreset = profilekey::Read(profile, profilekey::kSelectedPreset);
    mixer.selectRange = profilekey::Read(profile, profilekey::kSelectRange);

    SetHeaderRectangles();
    // The mixer strips are built and a fresh card reset here once the mixer page exists.

    setWindowTitle(CaptionFor(cards.cardKind, driverVersionText));
    // The Hardware Settings page is built here once it exists.
    RunPageCommand(FirstPageCommand(CommandLineForTests(arguments_), cards.cardKind));

    startupDone = true;
    if (routing.mapperPort >= 0 && routing.mapperPort <= 4)
        OnCommand(platform::Command::Make(static_cast<uint16_t>(cmd::MapperPort12 + routing.mapperPort)));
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
    move(screenWidth + 10, screenHeight + 10);
    resize(0, 0);

    // The window-creation handler: the palette comes from the main card picture.
    windowPalette = controls::CreatePaletteFromBitmapResource(
        cards.boxlessEdition ? kAdatCardPicture : res::kCardPicture);
    hide();
    // The notification icon is added here once the tray icon exists; the
    // meter bitmaps are loaded with the meters.
}

void PanelWindow::RunEditionSetup()
{
    const mixer::ActiveCounts counts = mixer::ActiveEntryCounts(cards.cardKind);
    mixer.faderCount = counts.faders;
    mixer.buttonCount = counts.buttons;
    switch (cards.cardKind) {
    case 2:
        cards.outputMixerEdition = true;
        options.outputMode = profilekey::Read(profile, profilekey::kOutputMode);
        options.spdifMode = profilekey::Read(profile, profilekey::kSpdifMode);
        for (int box = 1; box <= 4; ++box) {
            for (int pair = 1; pair <= 4; ++pair)
                ctl.WFSetBoxCh(box, pair, 1);
            ctl.WFSetBoxMidiCh(box, 1, 1);
        }
        break;
    case 3:
        cards.boxlessEdition = true;
        break;
    case 4: {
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
        // The speaker buttons are made and the speaker mode applied here once
        // the DVD Output page exists.
        break;
    }
    case 6:
        cards.outputMixerEdition = true;
        options.outputMode = profilekey::Read(profile, profilekey::kOutputMode);
        options.spdifMode = profilekey::Read(profile, profilekey::kSpdifMode);
        break;
    default:
        break;
    }
    // Each edition trims its menus here once the menus exist.
}

void PanelWindow::SetHeaderRectangles()
{
    using geometry::Rect;
    const bool noCardButtons = cards.cardKind == 2 || cards.cardKind == 4;
    for (int i = 0; i < 4; ++i)
        cardButtonRect[static_cast<std::size_t>(i)] =
            noCardButtons ? Rect{} : Rect{490 + 30 * i, 14, 520 + 30 * i - 1, 42};

    if (cards.boxlessEdition) {
        adatButtonRect = {Rect{50, 98, 102, 113}, Rect{106, 98, 158, 113}, Rect{162, 98, 214, 113},
                          Rect{222, 96, 272, 110}, Rect{278, 96, 328, 110}};
    } else {
        adatButtonRect = {};
    }

    const Rect first{15, 6, 81, 43};
    const Rect second{85, 6, 148, 43};
    const Rect third{155, 6, 215, 43};
    const Rect fourth{225, 6, 282, 43};
    if (cards.cardKind == 2)
        pageButtonRect = {Rect{}, first, second, Rect{}};
    else if (cards.cardKind == 4)
        pageButtonRect = {first, second, third, fourth};
    else
        pageButtonRect = {first, second, third, Rect{}};
}

void PanelWindow::SetAlwaysOnTop(bool onTop)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

void PanelWindow::OnCommand(platform::Command command)
{
    const int id = command.Id();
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
    case cmd::AddTesselInput:
        if (routing.boxCount[static_cast<std::size_t>(cards.currentCard)] < 4)
            routing.AddBox(routing::boxkind::TesselInput, 0, 4, 1);
        return;
    default:
        break;
    }
    if (id >= cmd::MapperPort12 && id <= cmd::MapperPort12 + 4) {
        routing.SetMapperPort(id - cmd::MapperPort12);
        return;
    }
    // The remaining commands of the menus reach their handlers here as the
    // menus, pages and dialogs arrive.
}

void PanelWindow::OnNotifyIcon(intptr_t mouseEvent)
{
    if (!trayReady)
        return;
    if (mouseEvent == platform::mouseevent::LeftDoubleClick)
        OnCommand(platform::Command::Make(cmd::Show));
    // The right-button menu of the icon joins here with the tray icon.
}

platform::ChannelReply PanelWindow::OnChannelMessage(const platform::ChannelMessage& message)
{
    switch (message.msg) {
    case platform::message::NotifyIcon:
        OnNotifyIcon(static_cast<intptr_t>(message.lParam));
        return {};
    case platform::message::Command:
        OnCommand(platform::Command{message.wParam, static_cast<intptr_t>(message.lParam)});
        return {};
    default:
        // The companion programs' own messages are answered here once the
        // companion interface exists.
        return {};
    }
}

void PanelWindow::RunPageCommand(int command)
{
    const int target = command == cmd::WirefieldPage                    ? page::Wirefield
                       : command == cmd::MixerPage || command == cmd::MixerPageAlias ? page::Mixer
                       : command == cmd::HardwarePage                     ? page::Hardware
                                                                          : page::Dvd;
    if (target == page::Dvd && cards.cardKind != 4)
        return;
    if (profilekey::Read(profile, profilekey::kOpenWF) == 0 && startupDone)
        ShowPanel();
    if (currentPage == target)
        return;

    const int previous = currentPage;
    if (previous == page::Wirefield)
        routing.HideBoxesOfCard(cards.currentCard);
    currentPage = target;
    if (target == page::Wirefield)
        routing.ShowBoxesOfCard(cards.currentCard);
    // Each page shows and hides its own controls and menu states here as the
    // pages arrive.
    SizeForPage();
    Redraw();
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
    // The mixer side of the switch refreshes its faders and buttons here once
    // the mixer page exists; the solo states follow the new card now.
    if (mixer.m_nSolo != 0)
        mixer.ClearSolos();
    mixer.RestoreSolos();
    SetAddInputsEnabled(routing.boxCount[static_cast<std::size_t>(n)] < 4);
    SizeForPage();
    RebuildRemoveInputs();
    Redraw();
}

void PanelWindow::ShowPanel()
{
    showNormal();
    activateWindow();
    raise();
    if (pageArea_)
        pageArea_->setFocus();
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
    profilekey::Write(profile, profilekey::kOpenWF, 0);
}

void PanelWindow::EndPanel()
{
    if (ended_)
        return;
    ended_ = true;
    settingsFile.SaveSettings(QString());
    profilekey::Write(profile, profilekey::kXPos, pos().x());
    profilekey::Write(profile, profilekey::kYPos, pos().y());
    ctl.IRP_MJ_CLOSE();
}

void PanelWindow::Redraw()
{
    if (pageArea_)
        pageArea_->update();
}

void PanelWindow::SizeForPage()
{
    if (!routing.HasBoxViews(cards.currentCard))
        return;
    const bool kind6 = cards.cardKind == 6;
    const auto placeCardButtons = [this](int firstX) {
        for (int i = 0; i < 4; ++i)
            cardButtonRect[static_cast<std::size_t>(i)] =
                geometry::Rect{firstX + 30 * i, 14, firstX + 30 * i + 29, 42};
    };
    int width = 623;
    if (currentPage == page::Wirefield) {
        if (kind6) {
            width = 708;
        } else if (cards.dvdEdition) {
            width = 418;
        } else if (routing.PlacedBoxes(cards.currentCard) == 0 || cards.boxlessEdition) {
            width = 418;
            placeCardButtons(290);
        } else {
            placeCardButtons(490);
        }
    } else {
        if (!cards.dvdEdition)
            placeCardButtons(490);
        const bool narrowPage = currentPage == page::Mixer || currentPage == page::Dvd;
        if (kind6 && narrowPage)
            width = 516;
        else if ((cards.outputMixerEdition || cards.dvdEdition) && narrowPage)
            width = 463;
    }
    // The window is the menu bar plus the page area; the window manager's
    // frame lies outside both.
    const int menuHeight = menuWidget() && !menuHidden ? menuWidget()->sizeHint().height() : 0;
    windowOuterWidth = width;
    windowOuterHeight = menuHeight + geometry::kPageHeight;
    setFixedSize(windowOuterWidth, windowOuterHeight);
}

void PanelWindow::SetAddInputsEnabled(bool)
{
    // The "Add Inputs" item is greyed and enabled here once the menus exist.
}

void PanelWindow::RebuildRemoveInputs()
{
    // The Remove Inputs submenu is rebuilt here once the menus exist.
}

void PanelWindow::CheckMapperItem(int)
{
    // The mapper items are checked here once the menus exist.
}

void PanelWindow::PostCommand(uint16_t id)
{
    platform::Post(this, [this, id] { OnCommand(platform::Command::Make(id)); });
}

void PanelWindow::ShowMessage(const QString& text, const QString& caption, Icon icon)
{
    QMessageBox::Icon boxIcon = icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::Information;
    QMessageBox box(boxIcon, caption, text, QMessageBox::Ok, this);
    box.exec();
}

void PanelWindow::PaintWindow(QPainter& target, const QRect& area)
{
    controls::CBackBufferDC buffer(target, area);
    QPainter& surface = buffer.Painter();
    const controls::LogicalPalette* palette = windowPalette ? &*windowPalette : nullptr;
    const QRect page = pageArea_ ? pageArea_->rect() : area;
    surface.fillRect(page, Qt::black);
    if (currentPage == page::Wirefield) {
        // The header strip is copied from its second column on.
        const bool narrow =
            (routing.PlacedBoxes(cards.currentCard) == 0 || cards.boxlessEdition) && !cards.dvdEdition;
        const int strip = narrow ? res::kHeaderStripNarrow : res::kHeaderStripWide;
        const int stripWidth = narrow ? 417 : 622;
        controls::DrawBitmapResource(surface, palette, strip, 0, 0, stripWidth, 0, 1, 0, stripWidth, 0);
        controls::DrawBitmapResource(surface, palette, res::kCardPicture, 10, 56, 0, 0, 0, 0, 0, 0);
    }
    // The pages draw the rest of their content, and every page its header
    // buttons, here as the pages arrive.
}

} // namespace app

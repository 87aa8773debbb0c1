/*
 * Offers each command to a chain of handlers, and the first that takes it ends the chain. The
 * window's own commands enter at Run; those of other processes arrive as channel messages, are
 * posted to the event loop and then go through the same Run. The handlers keep almost no state
 * here: they work on the panel's own variables and models through the references in the context,
 * so a changed option shows at once wherever that variable is read.
 */
#include "app/CommandRouter.h"

#include "app/FileCommands.h"
#include "app/InputsMenu.h"
#include "app/PanelPages.h"
#include "app/WindowCommands.h"
#include "app/about/AboutBox.h"
#include "card/CardContext.h"
#include "card/CompanionMessages.h"
#include "mixer/LevelMeters.h"
#include "mixer/MixerModel.h"
#include "platform/Post.h"
#include "platform/Profile.h"
#include "platform/StepRecorder.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "routing/LineColourDialog.h"
#include "routing/RoutingModel.h"
#include "settings/ProfileKeys.h"

#include <QDir>
#include <QWidget>

namespace app {

namespace profilekey = settings::profile;

// Moving the context copies references, not the objects behind them, so everything it names must
// outlive the router. The page shown and the file commands' pointer are therefore read afresh at
// each command.
CommandRouter::CommandRouter(Context context) : ctx_(std::move(context)) {}

void CommandRouter::Run(platform::Command command)
{
    const int id = command.Id();
    const PanelPages& pages = ctx_.pages;
    // The mixer page is asked at three places: for its buttons and its menu whichever page is
    // shown, for its controls only while it is the shown page. A page that does not exist is
    // passed over.
    if (pages.mixer && pages.mixer->OnButtonCommand(command))
        return;
    if (ctx_.currentPage == page::Hardware && pages.hardware &&
        pages.hardware->OnCommand(id, command.Code()))
        return;
    if (ctx_.currentPage == page::Mixer && pages.mixer && pages.mixer->OnControlCommand(command))
        return;
    if (pages.mixer && pages.mixer->OnMenuCommand(id))
        return;
    if (RunWindowCommand(id) || RunBoxCommand(id))
        return;
    // The end of the chain: an id that is no option either is dropped without a message.
    RunOptionCommand(id);
}

platform::ChannelReply CommandRouter::OnChannelMessage(const platform::ChannelMessage& message,
                                                       const platform::Companion& sender)
{
    switch (message.msg) {
    case platform::message::NotifyIcon:
    case platform::message::Command:
        // The message is captured by value because the reference need not outlast this call. The
        // empty reply goes out before the command runs, so it tells nothing of the outcome.
        platform::Post(&ctx_.window, [this, message] { RunCompanionCommand(message); });
        return {};
    default:
        return ctx_.companion.Handle(message, sender);
    }
}

void CommandRouter::RunCompanionCommand(const platform::ChannelMessage& message)
{
    // Tested when the posted call runs, not when the message arrives: two messages queued together
    // both run in turn, unless the first is still inside a dialog's loop. The window's own
    // commands do not pass this test.
    if (companionCommandRuns_)
        return;
    companionCommandRuns_ = true;
    if (message.msg == platform::message::NotifyIcon) {
        // A second start brings the panel to the foreground first.
        ctx_.window.raise();
        ctx_.windowCommands.OnNotifyIcon(static_cast<intptr_t>(message.lParam));
    } else {
        Run(platform::Command{message.wParam, static_cast<intptr_t>(message.lParam)});
    }
    // Reached only after the command, with any dialog it ran, has returned. A return added above
    // would have to reset the flag too, or every later companion command would be dropped.
    companionCommandRuns_ = false;
}

bool CommandRouter::RunWindowCommand(int id)
{
    // Writes through the context's reference, so the owner's flag changes, not a copy.
    const auto setModalBusy = [this](bool busy) { ctx_.modalBusy = busy; };
    switch (id) {
    case cmd::WirefieldPage:
    case cmd::MixerPage:
    case cmd::MixerPageAlias:
    case cmd::HardwarePage:
    case cmd::DvdPage:
    case cmd::DvdPageMixerMenu:
    case cmd::DvdPageWirefieldMenu:
        ctx_.windowCommands.RunPageCommand(id);
        return true;
    case cmd::Show:
        ctx_.windowCommands.ShowPanel();
        return true;
    case cmd::Exit:
        ctx_.windowCommands.RequestExit();
        return true;
    case cmd::CloseWindow:
        ctx_.window.close();
        return true;
    case cmd::InternalMClock:
        ctx_.routing.InternalMClock();
        return true;
    case cmd::SpdifMClock:
        ctx_.routing.SpdifMClock();
        return true;
    case cmd::Open:
        // The file commands' pointer is used untested in these three cases, so it must be filled
        // before their ids can arrive.
        ctx_.fileCommands->Open();
        return true;
    case cmd::Save:
        ctx_.fileCommands->Save();
        return true;
    case cmd::SaveAs:
        ctx_.fileCommands->SaveAs();
        return true;
    case cmd::About:
        AboutBox::Run(&ctx_.window, setModalBusy);
        return true;
    // The braces are required: without them the later labels would jump past the initialisation of
    // the step.
    case cmd::LineColour: {
        // The dialog's OK that changed the colours is one step.
        platform::StepScope step(ctx_.routing.steps, platform::steppart::LineColours);
        // Whatever the dialog's answer, the colours are read again.
        routing::RunLineColourDialog(&ctx_.window, ctx_.profile, setModalBusy);
        // The step lasts until this block is left, so the new colours are in place and a redraw is
        // asked for before it closes.
        ctx_.lineColors = profilekey::ReadLineColors(ctx_.profile);
        ctx_.shell.Redraw();
        return true;
    }
    case cmd::Help:
        OpenHelp();
        return true;
    default:
        return false;
    }
}

void CommandRouter::OpenHelp()
{
    // Where no program opens the page, the panel says so and names it.
    const QString page = ctx_.windowCommands.HelpPagePath();
    if (!ctx_.windowCommands.OpenUrl(QUrl::fromLocalFile(page)))
        ctx_.shell.ShowMessage(
            res::LoadString(res::kStrHelpNotOpened).arg(QDir::toNativeSeparators(page)),
            res::LoadString(res::kStrAppName), platform::PanelShell::Icon::Warning);
}

bool CommandRouter::RunBoxCommand(int id)
{
    if (const std::optional<int> kind = BoxKindAddedBy(id)) {
        if (TakesAnotherBox(ctx_.routing, ctx_.cards.currentCard)) {
            const int number =
                *kind == routing::boxkind::TesselInput ? routing::kTesselInputNumber : 0;
            ctx_.routing.AddBox(*kind, 0, number, 1);
        }
        // True even where no further box is taken: the id was an Add command and must not travel
        // on down the chain.
        return true;
    }
    // The optional is tested, not the number in it, so a row 0 counts as a row.
    if (const std::optional<int> row = BoxRowRemovedBy(id)) {
        ctx_.routing.RemoveBox(*row);
        return true;
    }
    // The mapper ids must stay consecutive, in the order of the ports: the distance from the
    // first, starting at 0, is the port handed on.
    if (id >= cmd::MapperPort12 && id <= cmd::MapperPort9_10) {
        ctx_.routing.SetMapperPort(id - cmd::MapperPort12);
        return true;
    }
    return false;
}

void CommandRouter::RunOptionCommand(int id)
{
    switch (id) {
    case cmd::StartAsShow:
    case cmd::StartAsHide:
    case cmd::StartAsLastState:
        // The distance from StartAsShow is what gets saved, so reordering these ids would change
        // the meaning of values already in the profile.
        ctx_.openState = id - cmd::StartAsShow;
        profilekey::Write(ctx_.profile, profilekey::kOpenState, ctx_.openState);
        ctx_.windowCommands.CheckStartAs(ctx_.openState);
        return;
    case cmd::AlwaysOnTop:
        // Any value but 0 counts as on: a 2 would become 0, and the next command would make it 1.
        ctx_.alwaysOnTop = ctx_.alwaysOnTop ? 0 : 1;
        profilekey::Write(ctx_.profile, profilekey::kAlwaysOnTop, ctx_.alwaysOnTop);
        ctx_.windowCommands.SetAlwaysOnTop(ctx_.alwaysOnTop != 0);
        return;
    case cmd::VolBoth:
        ctx_.mixer.volBoth = ctx_.mixer.volBoth ? 0 : 1;
        profilekey::Write(ctx_.profile, profilekey::kVolBoth, ctx_.mixer.volBoth);
        return;
    case cmd::ShowLevelMeter: {
        // Kept because the flag is flipped before the old state is needed below. Turning the
        // meters on asks for no repaint here.
        const bool wasOn = ctx_.showLevelMeter != 0;
        ctx_.showLevelMeter = wasOn ? 0 : 1;
        // Turning the meters off clears their bars at once.
        if (wasOn) {
            ctx_.meters.Clear();
            ctx_.windowCommands.RepaintPage();
        }
        profilekey::Write(ctx_.profile, profilekey::kShowLevelMeter, ctx_.showLevelMeter);
        return;
    }
    case cmd::Range72:
    case cmd::Range144:
        // Hands over the distance from Range72, so that range is 0. Unlike the options above,
        // nothing is written to the profile here.
        ctx_.mixer.SelectRange(id - cmd::Range72);
        return;
    default:
        return;
    }
}

} // namespace app

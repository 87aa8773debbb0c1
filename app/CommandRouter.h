#pragma once

#include "platform/Command.h"
#include "platform/LocalChannel.h"
#include "platform/PanelShell.h"

#include <array>
#include <memory>

class QWidget;

namespace card {
struct CardContext;
class CompanionMessages;
} // namespace card
namespace mixer {
class LevelMeters;
class MixerModel;
} // namespace mixer
namespace platform {
class Profile;
}
namespace routing {
class RoutingModel;
}

namespace app {

class FileCommands;
class WindowCommands;
struct PanelPages;

// Where a command of the main window goes. The preset, save and speaker
// buttons take theirs first, on every page; then the shown page's own
// controls; then the menus: the page commands, the window's own, the file
// commands, the master clock, the dialogs, the Add and Remove Inputs and
// mapper ranges, the options. Commands and icon messages of other
// processes come through the local channel.
class CommandRouter
{
public:
    struct Context
    {
        QWidget& window; // the dialogs' parent
        platform::PanelShell& shell;
        WindowCommands& windowCommands;
        const card::CardContext& cards;
        routing::RoutingModel& routing;
        mixer::MixerModel& mixer;
        mixer::LevelMeters& meters;
        platform::Profile& profile;
        card::CompanionMessages& companion;
        const PanelPages& pages;
        const std::unique_ptr<FileCommands>& fileCommands;
        const int& currentPage;
        // Set while a dialog of the panel runs its loop.
        bool& modalBusy;
        int& openState;
        int& alwaysOnTop;
        int& showLevelMeter;
        std::array<int, 12>& lineColors;
    };

    explicit CommandRouter(Context context);

    void Run(platform::Command command);
    // A message that another process sent to the panel. Commands and icon
    // messages answer at once and run on the next round of the event loop:
    // one may open a dialog, whose loop must not run inside the channel's
    // read. While a command of a companion still runs (its dialog is up)
    // every further one is dropped, so no flood of them nests dialogs.
    platform::ChannelReply OnChannelMessage(const platform::ChannelMessage& message,
                                            const platform::Companion& sender);

private:
    // The commands of the menus that the pages did not take; false for an id
    // that is none of them.
    bool RunWindowCommand(int id);
    bool RunBoxCommand(int id);
    void RunOptionCommand(int id);
    void OpenHelp();
    void RunCompanionCommand(const platform::ChannelMessage& message);

    Context ctx_;
    bool companionCommandRuns_ = false;
};

} // namespace app

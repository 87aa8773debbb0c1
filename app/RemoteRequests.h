#pragma once

#include "mixer/MixerRequests.h"
#include "platform/LocalChannel.h"
#include "routing/RouteRequests.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace card {
struct CardContext;
}
namespace platform {
class PanelShell;
}

namespace app {

// The request message (platform::message::Request) of qlnmsg's verbs: it
// checks the verb and its words against card::request's table, takes the
// CARD word (counting from 1, as the card buttons do), selects that card
// the way its card button does when it is not the current one, and hands
// the rest to the subsystem's model (mixer::MixerRequests,
// routing::RouteRequests). It runs
// synchronously within the channel's read and opens no dialog; while a
// dialog of the panel runs, it refuses every change.
class RemoteRequests
{
public:
    struct Context
    {
        const card::CardApi& ctl;
        card::CardContext& cards;
        mixer::MixerModel& mixer;
        routing::RoutingModel& routing;
        // The routing gestures redraw the page through it.
        platform::PanelShell& shell;
        // Where a click's command goes: the main window's command handling.
        platform::CommandTarget& commands;
        // The card button's path (PanelWindow::SelectCard), by table index.
        std::function<void(int card)> selectCard;
        const bool& modalBusy;
    };

    explicit RemoteRequests(Context context);

    platform::ChannelReply Handle(const platform::ChannelMessage& message);

private:
    using Answer = mixer::RequestAnswer;
    // card: the table index CARD named (-1 for a verb without one).
    using Run = std::function<Answer(int card, const QStringList& words)>;
    // A verb's handler; onCard: the first word is CARD.
    struct Handler
    {
        const char* verb;
        bool onCard;
        bool changes; // refused while a dialog runs; selects the card first
        Run run;
    };
    // A part of each card's `state` and `names`, read on the card addressed
    // (the table index given).
    struct Section
    {
        const char* key;
        std::function<QJsonObject(int card)> read;
        std::function<QStringList(const QJsonObject&)> text;
        std::function<QStringList(int card)> names;
    };

    Answer Dispatch(const QStringList& words);
    Answer State(const QStringList& words);
    Answer Names(int card);

    Context ctx_;
    mixer::MixerRequests mixer_;
    routing::RouteRequests routing_;
    std::vector<Handler> handlers_;
    std::vector<Section> sections_;
};

} // namespace app

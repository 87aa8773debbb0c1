#pragma once

#include "mixer/MixerRequests.h"
#include "platform/LocalChannel.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace card {
struct CardContext;
}

namespace app {

// The request message (platform::message::Request) of qlnmsg's verbs: it
// checks the verb and its words against card::request's table, takes the
// CARD word (counting from 1, as the card buttons do), selects that card
// the way its card button does when it is not the current one, and hands
// the rest to the subsystem's model (mixer::MixerRequests). It runs
// synchronously within the channel's read and opens no dialog; while a
// dialog of the panel runs, it refuses every change.
class RemoteRequests
{
public:
    struct Context
    {
        const card::CardApi& ctl;
        const card::CardContext& cards;
        mixer::MixerModel& mixer;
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
    using Run = std::function<Answer(const QStringList& words)>;
    // A verb's handler; onCard: the first word is CARD.
    struct Handler
    {
        const char* verb;
        bool onCard;
        bool changes; // refused while a dialog runs; selects the card first
        Run run;
    };
    // A part of each card's `state` and `names`, read on the card addressed.
    struct Section
    {
        const char* key;
        std::function<QJsonObject()> read;
        std::function<QStringList(const QJsonObject&)> text;
        std::function<QStringList()> names;
    };

    Answer Dispatch(const QStringList& words);
    Answer State(const QStringList& words);
    Answer Names();

    Context ctx_;
    mixer::MixerRequests mixer_;
    std::vector<Handler> handlers_;
    std::vector<Section> sections_;
};

} // namespace app

/*
 * Answers one request message by passing its words through two tables. Dispatch checks the verb,
 * word count and card, selects the card for a changing verb, and runs the matching row of
 * handlers_; Handle turns the answer into a status and UTF-8 text. The reading verbs walk
 * sections_, so a new section appears in both of them. A request that fails after the card was
 * switched puts the earlier card back.
 */
#include "app/RemoteRequests.h"

#include "card/CardContext.h"
#include "card/RequestVerbs.h"
#include "hwsettings/HardwareValues.h"
#include "platform/StepRecorder.h"
#include "routing/RoutingModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace app {

namespace {

mixer::RequestAnswer Rejected(const QString& why)
{
    return {false, why};
}

// A routing request's outcome: nothing when done, else why not.
mixer::RequestAnswer Routed(const std::optional<QString>& refusal)
{
    // A default-made RequestAnswer has to count as done, because it is what a successful routing
    // request returns.
    return refusal ? Rejected(*refusal) : mixer::RequestAnswer{};
}

// The routing names as `names` lists them, KIND<TAB>NAME a line.
QStringList RoutingNames(const routing::RouteNames& names)
{
    QStringList lines;
    // The pairs hold references to the lists inside names, so nothing is copied and the table must
    // not outlive the argument.
    const std::pair<const char*, const QStringList&> kinds[] = {{"port", names.ports},
                                                                {"boxjack", names.boxJacks},
                                                                {"output", names.outputs},
                                                                {"source", names.sources}};
    for (const auto& [kind, list] : kinds)
        for (const QString& name : list)
            lines << QLatin1String(kind) + u'\t' + name;
    return lines;
}

QString Indented(const QStringList& lines, int by)
{
    QString text;
    for (const QString& line : lines)
        text += QString(by, u' ') + line + u'\n';
    return text;
}

} // namespace

// The lambdas in both tables capture this, so the object must not move once built. Handlers
// receive the words left after the verb and CARD are taken off. Link, unlink and source index them
// unchecked and rely on the count check in Dispatch, so a verb's row in the request table must not
// admit fewer words than its lambda reads.
RemoteRequests::RemoteRequests(Context context)
    : ctx_(std::move(context)), mixer_(ctx_.ctl, ctx_.cards, ctx_.mixer, ctx_.commands),
      routing_(ctx_.ctl, ctx_.cards, ctx_.routing, ctx_.shell)
{
    // A verb is a row of card::request's table and one row here.
    handlers_ = {
        {"volume", true, true, [this](int, const QStringList& w) { return mixer_.Volume(w); }},
        {"pan", true, true, [this](int, const QStringList& w) { return mixer_.Pan(w); }},
        {"mute", true, true, [this](int, const QStringList& w) { return mixer_.Mute(w); }},
        {"solo", true, true, [this](int, const QStringList& w) { return mixer_.Solo(w); }},
        {"preset", true, true, [this](int, const QStringList& w) { return mixer_.Preset(w); }},
        {"selector", true, true, [this](int, const QStringList& w) { return mixer_.Selector(w); }},
        {"link", true, true,
         [this](int, const QStringList& w) { return Routed(routing_.Link(w[0], w[1])); }},
        {"unlink", true, true,
         [this](int, const QStringList& w) { return Routed(routing_.Unlink(w[0])); }},
        {"source", true, true,
         [this](int, const QStringList& w) { return Routed(routing_.Source(w[0], w[1])); }},
        {"state", false, false, [this](int, const QStringList& w) { return State(w); }},
        {"names", true, false, [this](int card, const QStringList&) { return Names(card); }},
    };
    // Each card's part of `state` and `names`.
    sections_ = {
        {"routing", [this](int card) { return routing_.State(card); },
         [this](const QJsonObject& routing) {
             // The JSON counts cards from 1 and StateLines from 0, so a stored card of 2 is passed
             // as 1.
             return routing_.StateLines(routing.value(QStringLiteral("card")).toInt() - 1);
         },
         [this](int card) { return RoutingNames(routing_.Names(card)); }},
        {"mixer", [this](int) { return mixer_.ReadState(); }, &mixer::MixerRequests::StateText,
         [this](int) { return mixer_.Names(); }},
        {"hardware",
         [this](int) { return hwsettings::ToJson(hwsettings::ReadHardwareValues(ctx_.ctl)); },
         [](const QJsonObject& hardware) { return QStringList{hwsettings::ToText(hardware)}; },
         [](int) { return QStringList(); }},
    };
}

platform::ChannelReply RemoteRequests::Handle(const platform::ChannelMessage& message)
{
    const Answer answer = Dispatch(card::request::DecodeWords(message.data));
    return {answer.done ? card::request::kDone : card::request::kRejected, answer.text.toUtf8()};
}

RemoteRequests::Answer RemoteRequests::Dispatch(const QStringList& words)
{
    if (words.isEmpty())
        return Rejected(QStringLiteral("the request carries no verb"));
    const QString verb = words.first();
    QStringList rest = words.mid(1);
    const auto handler = std::find_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) {
        return verb == QLatin1String(h.verb);
    });
    // The count still includes the CARD word: for "link 1 a b" it is 3. Passing this check is also
    // what lets takeFirst below rely on a word being there.
    const card::request::Verb* entry = card::request::FindVerb(verb, rest.size());
    if (handler == handlers_.end() || entry == nullptr)
        return Rejected(QStringLiteral("no verb \"%1\" takes %2 words").arg(verb).arg(rest.size()));
    // Only changing verbs are held back; state and names are still answered while a dialog is
    // open.
    if (handler->changes && ctx_.modalBusy)
        return Rejected(QStringLiteral("a dialog of the panel is open; close it and ask again"));
    int card = -1;
    const int current = ctx_.cards.currentCard;
    if (handler->onCard) {
        const QString word = rest.takeFirst();
        bool isNumber = false;
        // With two cards, "2" gives index 1, while "0", "3" and "x" are refused. With no cards
        // every number is refused.
        const int number = word.toInt(&isNumber, 10);
        if (!isNumber || number < 1 || number > ctx_.cards.cardCount)
            return Rejected(QStringLiteral("no card \"%1\"; the cards are 1 to %2")
                                .arg(word)
                                .arg(ctx_.cards.cardCount));
        card = number - 1;
        // A reading verb leaves the selection alone and just gets the index, so asking for another
        // card's names does not switch the panel.
        if (handler->changes && card != current)
            ctx_.selectCard(card);
    }
    // A request is one step, whatever gestures it makes.
    const Answer answer = [&] {
        // The scope opens after the card was selected and closes when the lambda returns, before a
        // refused request gives the card back, so neither switch falls inside the step. Reading
        // verbs pass null in place of the recorder.
        platform::StepScope step(handler->changes ? ctx_.routing.steps : nullptr, 0);
        return handler->run(card, rest);
    }();
    // A refused request leaves the panel as it found it: the card it
    // selected first is given back.
    if (!answer.done && ctx_.cards.currentCard != current)
        ctx_.selectCard(current);
    return answer;
}

RemoteRequests::Answer RemoteRequests::State(const QStringList& words)
{
    // value(0) gives an empty string for an empty list, so a bare "state" passes the check below
    // and gets the text form.
    const bool json = words.value(0) == QLatin1String("--json");
    if (!words.isEmpty() && !json)
        return Rejected(
            QStringLiteral("state takes --json or nothing, not \"%1\"").arg(words.first()));
    const int current = ctx_.cards.currentCard;
    QJsonArray cards;
    for (int card = 0; card < ctx_.cards.cardCount; ++card) {
        // Another card is addressed for its reads only, as the meter forwarding does.
        if (card != current)
            ctx_.ctl.WFSetCardNumber(card);
        QJsonObject values{{QStringLiteral("card"), card + 1},
                           {QStringLiteral("current"), card == current}};
        // Each section reads from the card the library addresses at this moment, so these calls
        // must stay between the two WFSetCardNumber calls.
        for (const Section& section : sections_)
            values[QLatin1String(section.key)] = section.read(card);
        // Addressing goes back within each round, not after the loop. With three cards and index 1
        // current, the calls are 0, 1, then 2, 1, and none for the current card itself.
        if (card != current)
            ctx_.ctl.WFSetCardNumber(current);
        cards.append(values);
    }
    if (json)
        return {true, QString::fromUtf8(
                          QJsonDocument(QJsonObject{{QStringLiteral("cards"), cards}}).toJson())};
    // The text is made from the JSON gathered above, not from a second read of the cards, so both
    // forms report the same values.
    QString text;
    for (const QJsonValue& cardValue : cards) {
        const QJsonObject card = cardValue.toObject();
        text +=
            QStringLiteral("card %1%2\n")
                .arg(card.value(QStringLiteral("card")).toInt())
                .arg(card.value(QStringLiteral("current")).toBool() ? QStringLiteral(" (current)")
                                                                    : QString());
        for (const Section& section : sections_) {
            text += QStringLiteral("  %1:\n").arg(QLatin1String(section.key));
            text += Indented(section.text(card.value(QLatin1String(section.key)).toObject()), 4);
        }
    }
    return {true, text};
}

// The lists follow one another in the order of sections_, one name a line without indent; a
// section with an empty list, such as hardware, adds nothing.
RemoteRequests::Answer RemoteRequests::Names(int card)
{
    QStringList names;
    for (const Section& section : sections_)
        names << section.names(card);
    return {true, Indented(names, 0)};
}

} // namespace app

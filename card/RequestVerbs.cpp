#include "card/RequestVerbs.h"

#include <algorithm>
#include <array>

namespace card::request {

namespace {

constexpr auto kVerbs = std::to_array<Verb>({
    {"volume", "CARD STRIP SIDE DB", 4, 4,
     "set a fader: DB 0 down to -72 (-144 with the\n"
     "0 to -144 range), rounded to whole dB"},
    {"pan", "CARD STRIP SIDE VALUE", 4, 4, "set a pan: -100 full left, 0 centre, 100 full right"},
    {"mute", "CARD STRIP SIDE STATE", 4, 4, "press a mute button: STATE on, off, 1 or 0"},
    {"solo", "CARD STRIP SIDE STATE", 4, 4, "press a solo button: STATE on, off, 1 or 0"},
    {"preset", "CARD N", 2, 2, "load preset N (1-4) as a click on its button does"},
    {"selector", "CARD SELECTOR ENTRY", 3, 3, "choose an output source selector's entry"},
    {"state", "[--json]", 0, 1,
     "print every card's mixer and hardware values;\n"
     "one JSON object with --json"},
    {"names", "CARD", 1, 1, "print the names the verbs take on that card, one a line"},
});

} // namespace

std::span<const Verb> Verbs()
{
    return kVerbs;
}

const Verb* FindVerb(const QString& name, qsizetype words)
{
    for (const Verb& verb : Verbs())
        if (name == QLatin1String(verb.name) && words >= verb.minWords && words <= verb.maxWords)
            return &verb;
    return nullptr;
}

const Verb* FindVerb(const QString& name)
{
    const auto verbs = Verbs();
    const auto found = std::find_if(verbs.begin(), verbs.end(), [&](const Verb& verb) {
        return name == QLatin1String(verb.name);
    });
    return found == verbs.end() ? nullptr : &*found;
}

QByteArray EncodeWords(const QStringList& words)
{
    QByteArray data;
    for (const QString& word : words)
        data += word.toUtf8() + '\0';
    return data;
}

QStringList DecodeWords(const QByteArray& data)
{
    if (data.isEmpty() || !data.endsWith('\0'))
        return {};
    QStringList words;
    for (const QByteArray& word : data.chopped(1).split('\0'))
        words << QString::fromUtf8(word);
    return words;
}

} // namespace card::request

/*
 * Holds the table of request verbs and converts a request's words to and from bytes. A sender
 * checks its words with FindVerb and packs them with EncodeWords; DecodeWords restores the same
 * list at the receiving end. The word limits in the table leave out the verb itself, although the
 * encoded list starts with it.
 */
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
    {"link", "CARD PORT BOXJACK", 3, 3,
     "link an input port to a box jack, as a drag onto\n"
     "the jack: \"Input 1/2\" \"Veyra A 1 In 1,2\""},
    {"unlink", "CARD PORT", 2, 2, "unlink an input port, as a click on it"},
    {"source", "CARD OUTPUT SOURCE", 3, 3,
     "choose what feeds an output port, as a drag:\n"
     "\"Output 1/2\" \"Input 3/4\""},
    {"state", "[--json]", 0, 1,
     "print every card's routing, boxes, mixer and\n"
     "hardware values; one JSON object with --json"},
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

// Ignores the number of words, so a caller can tell a wrong count from an unknown verb.
const Verb* FindVerb(const QString& name)
{
    const auto verbs = Verbs();
    const auto found = std::find_if(verbs.begin(), verbs.end(), [&](const Verb& verb) {
        return name == QLatin1String(verb.name);
    });
    return found == verbs.end() ? nullptr : &*found;
}

// The words "pan" and "1" become six bytes: p, a, n, NUL, 1, NUL. A word must not contain a NUL
// itself, or it would arrive as two.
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
    // The last NUL is cut off first, as split would otherwise add an empty word at the end. Empty
    // words inside the list survive.
    for (const QByteArray& word : data.chopped(1).split('\0'))
        words << QString::fromUtf8(word);
    return words;
}

} // namespace card::request

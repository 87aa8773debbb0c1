#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

// The verbs of the request message (platform::message::Request): a
// companion (qlnmsg) sends a verb and its words in a Send frame, and the
// panel answers with a status and a text. Both ends read this table: qlnmsg
// for its usage checks and its help, the panel's dispatcher for the number
// of words before it looks a verb's handler up.
namespace card::request {

// The reply's result.
inline constexpr int64_t kDone = 0;
inline constexpr int64_t kRejected = 2;

struct Verb
{
    const char* name;
    const char* synopsis; // the words after the verb, as the usage shows them
    int minWords;         // not counting the verb
    int maxWords;
    const char* help; // the usage's description; "\n" starts a further line
};

std::span<const Verb> Verbs();

// The verb of this name that takes this many words; null when none does.
const Verb* FindVerb(const QString& name, qsizetype words);
// Any verb of this name; null when there is none.
const Verb* FindVerb(const QString& name);

// The message's data: each word in UTF-8 followed by a NUL byte, the verb first.
QByteArray EncodeWords(const QStringList& words);
// The words of a data field; empty when it breaks the layout (no words, or
// bytes after the last NUL).
QStringList DecodeWords(const QByteArray& data);

} // namespace card::request

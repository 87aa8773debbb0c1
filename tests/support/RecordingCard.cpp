/*
 * Connects a card API table to the in-process simulator and collects the simulator's log lines in
 * a list shared by the whole process. Constructing another card empties that list and configures
 * the simulator again, so earlier records are lost.
 */
#include "tests/support/RecordingCard.h"

#include "cardsim/SimLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {
namespace {

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

} // namespace

RecordingCard::RecordingCard(int cards, const QString& busyPath)
{
    quillonsim::Options options;
    options.cards = cards;
    options.busyPath = busyPath.toStdString();
    options.log = [](const std::string& line) { Log().push_back(line); };
    Log().clear();
    quillonsim::Configure(options);
// Each listed operation becomes an assignment of the simulator function with the same name.
#define QUILLON_FILL(member, symbol, type) api_.member = &quillonsim::member;
    QUILLONCTL_OPERATIONS(QUILLON_FILL)
#undef QUILLON_FILL
}

QStringList RecordingCard::Calls() const
{
    QStringList calls;
    for (const std::string& line : Log())
        calls << QString::fromStdString(line);
    return calls;
}

QStringList RecordingCard::CallsNamed(const QStringList& names) const
{
    QStringList calls;
    // The text before the first space is compared whole: "NAME 1 -> 0" matches only "NAME".
    for (const QString& call : Calls())
        if (names.contains(call.section(QLatin1Char(' '), 0, 0)))
            calls << call;
    return calls;
}

void RecordingCard::Clear()
{
    Log().clear();
}

} // namespace testsupport

#include "app/NoDisplay.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace app {

namespace {

// A message with its own copy of its context: the category names of a
// plugin that failed may go with the plugin.
struct HeldMessage
{
    QtMsgType type;
    QByteArray file;
    QByteArray function;
    QByteArray category;
    int line;
    QString text;
};

std::mutex heldLock;
bool holding = false;
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;

const char* OrNull(const QByteArray& text)
{
    return text.isNull() ? nullptr : text.constData();
}

// With heldLock held.
void PassOnHeld()
{
    for (const HeldMessage& message : heldMessages) {
        const QMessageLogContext context(OrNull(message.file), message.line,
                                         OrNull(message.function), OrNull(message.category));
        previousHandler(message.type, context, message.text);
    }
    heldMessages.clear();
}

void HoldBack(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(heldLock);
    if (SaysNoDisplay(type, text)) {
        // Nothing of the panel has started, so there is nothing to save or let
        // go of; _Exit also leaves the font loading thread and Qt's half-made
        // application alone, where exit's destructors would meet them.
        std::fputs(kNoDisplayLine, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.push_back({type, QByteArray(context.file), QByteArray(context.function),
                            QByteArray(context.category), context.line, text});
    // Qt aborts once the handler returns: what led to it is said first.
    if (type == QtFatalMsg)
        PassOnHeld();
}

} // namespace

bool SaysNoDisplay(QtMsgType type, const QString& message)
{
    return type == QtFatalMsg &&
           (message.contains(QLatin1String("no Qt platform plugin could be initialized"),
                             Qt::CaseInsensitive) ||
            message.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive));
}

NoDisplayExit::NoDisplayExit()
{
    const std::lock_guard lock(heldLock);
    holding = true;
    previousHandler = qInstallMessageHandler(HoldBack);
}

NoDisplayExit::~NoDisplayExit()
{
    Finish();
}

void NoDisplayExit::Finish()
{
    const std::lock_guard lock(heldLock);
    if (!holding)
        return;
    holding = false;
    qInstallMessageHandler(previousHandler);
    PassOnHeld();
}

} // namespace app

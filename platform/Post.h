#pragma once

#include <QMetaObject>
#include <QObject>
#include <utility>

namespace platform {

// Posting a message: the call runs later on the event loop of the context's
// thread, after the events already queued, never inside the caller.
template <typename Fn> void Post(QObject* context, Fn&& fn)
{
    QMetaObject::invokeMethod(context, std::forward<Fn>(fn), Qt::QueuedConnection);
}

} // namespace platform

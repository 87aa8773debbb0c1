#pragma once

#include "platform/LocalChannel.h"

#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

namespace channeltest {

// The client blocks while it waits; the server answers from this thread's
// event loop, so the client runs on a thread of its own.
inline void RunOnOtherThread(std::function<void()> work)
{
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
}

inline platform::ChannelMessage Message(uint32_t msg, uint32_t wParam, int64_t lParam,
                                        const QByteArray& data = {})
{
    return platform::ChannelMessage{msg, wParam, lParam, data};
}

// What the test handler answers to a Send: made from the message, so a reply
// that answers another message shows.
inline platform::ChannelReply Answer(const platform::ChannelMessage& message)
{
    return platform::ChannelReply{message.lParam ^ static_cast<int64_t>(message.wParam) ^
                                      message.msg,
                                  QByteArray::number(message.msg) + ':' + message.data};
}

} // namespace channeltest

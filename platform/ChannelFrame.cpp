/*
 * Turns messages, replies and registrations into length-prefixed frames and reads them back.
 * Received bytes collect in a buffer from which TakeFrom cuts one payload at a time for Decode;
 * ReserveFrame can size that buffer once the length has arrived. Encoding does not enforce
 * kMaxFrame, so a sender has to ask FitsInFrame about the finished frame.
 */
#include "platform/ChannelFrame.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace platform {

namespace {

constexpr int kLengthSize = 4;

template <typename Fill> QByteArray EncodeFrame(Fill fill)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        // Set here and in Decode alike, as QDataStream's default layout follows the Qt version
        // each process runs with.
        out.setVersion(QDataStream::Qt_6_0);
        fill(out);
    }
    QByteArray frame(kLengthSize, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), frame.data());
    return frame + payload;
}

} // namespace

namespace frame {

QByteArray EncodeMessage(Kind kind, const ChannelMessage& message)
{
    return EncodeFrame([&](QDataStream& out) {
        // The casts fix the width of each field on the wire; Decode must read the same types in
        // the same order.
        out << static_cast<quint8>(kind) << static_cast<quint32>(message.msg)
            << static_cast<quint32>(message.wParam) << static_cast<qint64>(message.lParam)
            << message.data;
    });
}

QByteArray EncodeReply(const ChannelReply& reply)
{
    return EncodeFrame([&](QDataStream& out) {
        out << static_cast<quint8>(Reply) << static_cast<qint64>(reply.result) << reply.data;
    });
}

QByteArray EncodeRegister(const QString& className, const QString& title)
{
    return EncodeFrame(
        [&](QDataStream& out) { out << static_cast<quint8>(Register) << className << title; });
}

bool FitsInFrame(const QByteArray& frame)
{
    // The limit counts the payload without its prefix, so a frame of kMaxFrame + 4 bytes still
    // fits.
    return frame.size() - kLengthSize <= static_cast<qsizetype>(kMaxFrame);
}

std::optional<Decoded> Decode(const QByteArray& payload)
{
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_0);
    quint8 kind = 0;
    in >> kind;
    Decoded decoded;
    switch (kind) {
    case Post:
    case Send: {
        quint32 msg = 0;
        quint32 wParam = 0;
        qint64 lParam = 0;
        in >> msg >> wParam >> lParam >> decoded.message.data;
        decoded.message.msg = msg;
        decoded.message.wParam = wParam;
        decoded.message.lParam = lParam;
        break;
    }
    case Reply: {
        qint64 result = 0;
        in >> result >> decoded.reply.data;
        decoded.reply.result = result;
        break;
    }
    case Register:
        in >> decoded.className >> decoded.title;
        break;
    default:
        return std::nullopt;
    }
    // One check after all the reads is enough, because QDataStream keeps its first error status
    // through later reads.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    decoded.kind = static_cast<Kind>(kind);
    return decoded;
}

Taken TakeFrom(QByteArray& buffer, QByteArray& payload)
{
    if (buffer.size() < kLengthSize)
        return Taken::Nothing;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    // Tested before waiting for the rest, so an oversized length is refused from its four bytes
    // alone, with the buffer left as it was.
    if (length > kMaxFrame)
        return Taken::Broken;
    if (buffer.size() - kLengthSize < static_cast<qsizetype>(length))
        return Taken::Nothing;
    // With length 5 and 12 bytes buffered, bytes 4..8 become the payload and 9 bytes are removed,
    // leaving 3 of the next frame.
    payload = buffer.mid(kLengthSize, length);
    buffer.remove(0, kLengthSize + length);
    return Taken::Frame;
}

void ReserveFrame(QByteArray& buffer)
{
    if (buffer.size() < kLengthSize)
        return;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    // An oversized length reserves nothing; TakeFrom reports it as Broken.
    if (length <= kMaxFrame)
        buffer.reserve(kLengthSize + static_cast<qsizetype>(length));
}

} // namespace frame

} // namespace platform

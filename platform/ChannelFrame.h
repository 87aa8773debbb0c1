#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

// One message as it travels between the panel and another process.
// data carries the sender's buffer by value (a reply buffer); nothing that
// names an address in another process ever crosses.
struct ChannelMessage
{
    uint32_t msg = 0;
    uint32_t wParam = 0;
    int64_t lParam = 0;
    QByteArray data;
};

struct ChannelReply
{
    int64_t result = 0;
    QByteArray data;
};

// Wire format, one frame after another on a local stream socket:
//   quint32 length (big-endian, at most kMaxFrame) then the payload, a
//   QDataStream (Qt 6.0 layout) of quint8 kind followed by
//     Post, Send:  quint32 msg, quint32 wParam, qint64 lParam, QByteArray data
//     Reply:       qint64 result, QByteArray data
//     Register:    QString className, QString title
// A frame that breaks these rules closes the connection.
// Each Encode gives a whole frame, length first, ready to be written.
namespace frame {
enum Kind : uint8_t
{
    Post = 1, // no reply
    Send = 2, // the receiver answers with one Reply
    Reply = 3,
    Register = 4, // a companion announces the class name and title it stands for
};
constexpr uint32_t kMaxFrame = 1u << 20;
QByteArray EncodeMessage(Kind kind, const ChannelMessage& message);
QByteArray EncodeReply(const ChannelReply& reply);
QByteArray EncodeRegister(const QString& className, const QString& title);

// Whether an encoded frame's payload stays within kMaxFrame.
bool FitsInFrame(const QByteArray& frame);

// One payload read back: the kind and the fields of that kind.
struct Decoded
{
    Kind kind = Post;
    ChannelMessage message;
    ChannelReply reply;
    QString className;
    QString title;
};

// Nothing for a payload that breaks the layout: an unknown kind, a field
// cut short or bytes after the last field.
std::optional<Decoded> Decode(const QByteArray& payload);

enum class Taken
{
    Nothing, // no whole frame yet
    Frame,
    Broken, // the length is beyond kMaxFrame
};

// Moves the first whole frame's payload out of what was read.
Taken TakeFrom(QByteArray& buffer, QByteArray& payload);

// Room for the whole frame that the buffer begins, in one allocation: one
// that grew piece by piece would leave its pieces to the allocator for good.
void ReserveFrame(QByteArray& buffer);

} // namespace frame

} // namespace platform

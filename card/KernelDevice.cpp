/*
 * Asks a device file for one 32-bit answer and turns it into a four-byte reply and a 0 or 1
 * result.
 */
#include "card/KernelDevice.h"

#include <QFile>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace card {

QString KernelDevicePath()
{
    const QString path = qEnvironmentVariable(kKernelDeviceVariable);
    return path.isEmpty() ? QString::fromLatin1(kDefaultKernelDevice) : path;
}

// The answer 0x00950000 gives s = 0x95 and t = 0x90, so the reply is 00 99 95 90 and the result 1.
// With 0x00B30000 it is 00 9A B3 B0 and 0.
int DecodeKernelAnswer(uint32_t answer, std::array<uint8_t, 4>& reply)
{
    const auto s = static_cast<uint8_t>((answer >> 16) & 0xFFu);
    const auto t = static_cast<uint8_t>(s & 0xF0u);
    const bool known = t == 0x90 || t == 0xA0;
    reply[0] = 0;
    reply[1] = known ? 0x99 : 0x9A;
    reply[2] = s;
    reply[3] = t;
    return known ? 1 : 0;
}

int QueryKernelDevice(std::array<uint8_t, 4>& reply)
{
    reply[0] = 0;
    reply[1] = 0;
    reply[2] = 0;
    // O_NONBLOCK: a FIFO in the device's place would hold open() until a writer came.
    const int fd = ::open(QFile::encodeName(KernelDevicePath()).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    uint32_t block[3] = {1, 0, 0};
    // A refused query therefore yields 00 9A 00 00, which differs from a failed open, where byte 1
    // stays 0.
    const uint32_t answer = ::ioctl(fd, kKernelQueryRequest, block) == -1 ? 0 : block[2];
    const int result = DecodeKernelAnswer(answer, reply);
    ::close(fd);
    return result;
}

} // namespace card

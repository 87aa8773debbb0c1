#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace card {

// The card's kernel driver, reached through its device file.
inline constexpr const char* kKernelDeviceVariable = "QUILLON_KERNEL_DEVICE";
inline constexpr const char* kDefaultKernelDevice = "/dev/qlndvr16";
// The driver's query: a block of three 32-bit words (1, 0, 0) in, the answer
// in the third word.
inline constexpr unsigned long kKernelQueryRequest = 0x64E;

// QUILLON_KERNEL_DEVICE when set, else /dev/qlndvr16.
QString KernelDevicePath();

// Fills the 4-byte reply from the driver's answer: byte 0 is 0, byte 2 the
// answer's bits 16-23 (s), byte 3 their high nibble (t = s & 0xF0), byte 1
// 0x99 when t is 0x90 or 0xA0, else 0x9A. Returns 1 for those two t, else 0.
int DecodeKernelAnswer(uint32_t answer, std::array<uint8_t, 4>& reply);

// Asks the kernel driver. Reply bytes 0..2 are cleared first; a device that
// cannot be opened gives 0 and leaves byte 3 as it was. A query the device
// refuses counts as the answer 0. Returns what DecodeKernelAnswer returns.
int QueryKernelDevice(std::array<uint8_t, 4>& reply);

} // namespace card

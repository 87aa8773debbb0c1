#pragma once

#include <QByteArray>
#include <QString>
#include <limits>
#include <optional>

namespace platform {

// Sizes no real file of its kind comes near: a settings file of four cards or
// a mixer file is a few kilobytes, Quillon.ini and the machine key a few lines.
inline constexpr qsizetype kLargestDataFile = 4 * 1024 * 1024;
inline constexpr qsizetype kLargestSystemFile = 64 * 1024;

// Whether a regular file (or a link to one) lies at path; false for a missing
// path too.
bool IsRegularFile(const QString& path);

// Whether nothing lies at path, or a regular file of at most maxSize bytes:
// a place a file may be read from and written to.
bool MissingOrRegularFile(const QString& path,
                          qsizetype maxSize = std::numeric_limits<qsizetype>::max());

// The whole contents of the regular file at path, when it holds at most
// maxSize bytes. A missing file, one that cannot be read, a larger one and
// anything that is not a regular file (a FIFO, a device, a folder, a socket)
// give nothing, so every reader takes it as a missing file: nothing blocks in
// open() and nothing reads without end.
std::optional<QByteArray> ReadRegularFile(const QString& path, qsizetype maxSize);

} // namespace platform

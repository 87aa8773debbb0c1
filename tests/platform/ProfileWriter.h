#pragma once

#include "platform/Profile.h"

#include <QSettings>
#include <QString>

// What the profile child process writes, and how the test reads it back.
namespace profilewriter {

// The handful of values a child writes through the panel's profile.
struct Value
{
    const char* section;
    const char* key;
    int number;
};
inline constexpr Value kValues[] = {
    {"Settings", "xPos", 123},
    {"Setup", "OpenState", 2},
    {"", "Vol Both", 0},
    {"LineColors", "BoxIn1", 0x00C07B7B},
};
inline const QString kText = QStringLiteral("/home/user/Studio, take 2.wf");

// The keys the writing loop fills, each round with one version: large enough
// that a kill lands inside a write.
constexpr int kLoopKeys = 3000;
inline QString LoopKey(int key)
{
    return QStringLiteral("Loop/Key%1").arg(key);
}
inline int LoopValue(int version, int key)
{
    return version * 1000000 + key;
}

// The profile's own store, as the panel's Profile opens it.
inline QSettings Store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("Tarnwick Corp."), QStringLiteral("WF"));
}

} // namespace profilewriter

#pragma once

#include "platform/IniFile.h"

#include <QString>

// The two versions of a file the save loop writes in turn: large enough that
// a kill lands inside a write, each one whole and recognisable.
namespace saveloop {

inline void Fill(platform::IniFile& file, int version)
{
    for (int key = 0; key < 1500; ++key)
        file.WriteInt(QStringLiteral("Section%1").arg(key % 7), QStringLiteral("Key%1").arg(key),
                      version * 1000000 + key);
}

} // namespace saveloop

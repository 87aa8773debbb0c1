#pragma once

#include "resources/skingen/Dib.h"

#include <QString>
#include <span>

namespace skingen {

// One row of the skin: the resource key (its number, or a name such as
// IDB_CENTER_UP), what it shows and the function that draws it.
struct PictureEntry
{
    int number;       // 0 for a named picture
    const char* name; // nullptr for a numbered picture
    const char* what;
    DibPicture (*draw)();

    QString Key() const
    {
        return name != nullptr ? QString::fromLatin1(name) : QString::number(number);
    }
};

std::span<const PictureEntry> Pictures();

// Drawing functions, one per picture, grouped by the page they belong to.
DibPicture DrawCardPicture();
DibPicture DrawHeaderStripWide();
DibPicture DrawHeaderStripNarrow();
DibPicture DrawTestPicture8BitFullTable();
DibPicture DrawTestPicture8BitShortTable();
DibPicture DrawTestPicture4Bit();
DibPicture DrawTestPicture24Bit();

} // namespace skingen

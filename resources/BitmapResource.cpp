#include "resources/BitmapResource.h"

#include "resources/SkinInventory.h"

#include <QResource>
#include <QString>
#include <algorithm>

// The skin's resource tree, embedded whole by SkinData.cpp.
extern "C" const unsigned char quillon_skin_rcc[];

namespace res {
namespace {

QByteArrayView Lookup(const QString& path)
{
    // Registering from the lookup itself makes every program that finds a
    // picture also link the skin's data, whatever its link order.
    static const bool registered = QResource::registerResource(quillon_skin_rcc);
    if (!registered)
        return {};
    const QResource resource(QStringLiteral(":/skin/") + path);
    // The skin is stored uncompressed; anything else cannot be used in place.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.data() == nullptr)
        return {};
    return QByteArrayView(reinterpret_cast<const char*>(resource.data()), resource.size());
}

bool IsResourceNumber(int number)
{
    // Resource numbers are 16-bit and never 0.
    return number >= 1 && number <= 0xFFFF;
}

// A bitmap's key in the set of a scale: the skin generator writes the 1x set
// under bitmap/, the others under bitmap@2x/ and bitmap@3x/.
QByteArrayView LookupBitmap(const QString& key, int scale)
{
    if (std::find(kSkinScales.begin(), kSkinScales.end(), scale) == kSkinScales.end())
        return {};
    const QString set =
        scale == 1 ? QStringLiteral("bitmap/") : QStringLiteral("bitmap@%1x/").arg(scale);
    return Lookup(set + key);
}

} // namespace

QByteArrayView FindBitmapResource(int number)
{
    return FindBitmapResource(number, 1);
}

QByteArrayView FindBitmapResource(QStringView name)
{
    return FindBitmapResource(name, 1);
}

QByteArrayView FindBitmapResource(int number, int scale)
{
    if (!IsResourceNumber(number))
        return {};
    return LookupBitmap(QString::number(number), scale);
}

QByteArrayView FindBitmapResource(QStringView name, int scale)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const int number = name.mid(1).toInt(&ok);
        return ok ? FindBitmapResource(number, scale) : QByteArrayView();
    }
    // A name is an identifier; digits alone are the numbered resources' keys.
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == u'_'))
        return {};
    for (const QChar c : name)
        if (c.unicode() > 0x7F || !(c.isLetterOrNumber() || c == u'_'))
            return {};
    // Named pictures are stored and looked up in upper case.
    return LookupBitmap(name.toString().toUpper(), scale);
}

QByteArrayView FindIconResource(int number, int size)
{
    if (!IsResourceNumber(number) || size < 1 || size > 256)
        return {};
    return Lookup(QStringLiteral("icon/%1/%2").arg(number).arg(size));
}

QByteArrayView FindCursorResource(int number)
{
    if (!IsResourceNumber(number))
        return {};
    return Lookup(QStringLiteral("cursor/") + QString::number(number));
}

QPoint CursorHotSpot(int number)
{
    const SkinPicture* cursor = FindSkinCursor(number);
    return cursor != nullptr ? QPoint(cursor->hotSpotX, cursor->hotSpotY) : QPoint();
}

} // namespace res

#include "resources/BitmapResource.h"

#include <QResource>
#include <QString>

// The skin is compiled into this static library by rcc. Registering it from
// the lookup itself makes every program that finds a bitmap also link the
// skin's data, whatever its link order; Q_INIT_RESOURCE must stay outside any
// namespace.
static void RegisterSkin()
{
    Q_INIT_RESOURCE(quillon_skin);
}

namespace res {
namespace {

QByteArrayView Lookup(const QString& name)
{
    static const bool registered = (RegisterSkin(), true);
    Q_UNUSED(registered);
    const QResource resource(QStringLiteral(":/skin/bitmap/") + name);
    // The skin is stored uncompressed; anything else cannot be used in place.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.data() == nullptr)
        return {};
    return QByteArrayView(reinterpret_cast<const char*>(resource.data()), resource.size());
}

} // namespace

QByteArrayView FindBitmapResource(int number)
{
    // Resource numbers are 16-bit and never 0.
    if (number < 1 || number > 0xFFFF)
        return {};
    return Lookup(QString::number(number));
}

QByteArrayView FindBitmapResource(QStringView name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const int number = name.mid(1).toInt(&ok);
        return ok ? FindBitmapResource(number) : QByteArrayView();
    }
    // A name is an identifier; digits alone are the numbered resources' keys.
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == u'_'))
        return {};
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return {};
    return Lookup(name.toString());
}

} // namespace res

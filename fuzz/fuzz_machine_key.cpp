// A machine-key file of any bytes parses, and its values can be asked for.
#include "card/CardContext.h"
#include "platform/MachineKey.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// No result is compared: an input passes when parsing and the lookups come to an end. Nothing is
// kept between inputs, so the order of inputs does not matter.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const platform::MachineKey key = platform::MachineKey::Parse(text);
    const QString path = QString::fromLatin1(card::kMachineKeyPath);
    const QString prefixed = QStringLiteral("HKEY_LOCAL_MACHINE\\") + path;
    key.HasKey(path);
    // The same path is asked for with and without its root name, so both spellings meet each
    // parsed file.
    key.HasKey(prefixed);
    for (const char* name : {"KindOfCard", "QUILLONTYPE", ""}) {
        // Reading the size makes the run touch the text of a value that was found.
        if (const auto value = key.Value(path, QString::fromLatin1(name)))
            (void)value->text.size();
        key.Value(prefixed, QString::fromLatin1(name));
    }
    return 0;
}

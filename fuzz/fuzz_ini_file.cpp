// An INI file of any bytes loads, reads, takes a write and saves unchanged
// apart from the written key.
#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"

#include <cstdint>
#include <cstdlib>

namespace {
QString g_path;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_path = fuzzsupport::MakeSandbox() + QStringLiteral("/fuzz.ini");
    fuzzsupport::MakeApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::WriteBytes(g_path, data, size);
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::IniFile ini(g_path);
    // Lines the panel does not understand are kept byte for byte.
    if (ini.Contents() != input)
        abort();

    // The sections and keys the settings and mixer files use, and the first
    // name the input itself gives, so the reader meets names that exist.
    QString ownSection = QStringLiteral("Setup");
    const qsizetype open = input.indexOf('['), close = input.indexOf(']', open + 1);
    if (open >= 0 && close > open)
        ownSection = QString::fromLatin1(input.mid(open + 1, close - open - 1));
    QString ownKey = QStringLiteral("Path");
    const qsizetype equals = input.indexOf('=', close + 1);
    if (close >= 0 && equals > close)
        ownKey = QString::fromLatin1(input.mid(close + 1, equals - close - 1)).trimmed();
    const QString sections[] = {QStringLiteral("Setup"), QStringLiteral("Card1"), ownSection};
    const QString keys[] = {QStringLiteral("Path"), QStringLiteral("Volume"), ownKey};
    for (const QString& section : sections)
        for (const QString& key : keys) {
            ini.Find(section, key);
            ini.ReadInt(section, key, -1);
            ini.ReadString(section, key, QStringLiteral("none"));
        }
    platform::ParseProfileInt(input);

    // A name the panel itself would write: letters, digits and '_' only.
    QString writtenSection;
    for (const QChar c : ownSection)
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            writtenSection += c;
    if (writtenSection.isEmpty())
        writtenSection = QStringLiteral("Setup");
    ini.WriteInt(writtenSection, QStringLiteral("FuzzValue"), 1234);
    if (ini.ReadInt(writtenSection, QStringLiteral("FuzzValue"), 0) != 1234)
        abort();
    ini.WriteString(QStringLiteral("Setup"), ownKey, QStringLiteral("written"));
    ini.Contents();
    return 0;
}

/*
 * Parses registry export text and checks the keys and values that can then be looked up in it.
 * value_data() and hasKey_data() supply file contents as bytes; value() and hasKey() parse each
 * row in memory and compare one lookup with what the row expects. The remaining tests go through
 * Load() and DefaultPath() instead, so they depend on real files and on the QUILLON_MACHINE_KEY
 * environment variable, which is shared by the whole process.
 */
#include "platform/MachineKey.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using platform::MachineKey;
using platform::RegistryValue;

namespace {

const QString kQuillonKey =
    QStringLiteral("System\\CurrentControlSet\\Control\\MediaResources\\Quillon");

// Puts the REGEDIT4 header and the key line, with its hive, in front of the values. The values
// come last, so a row can append further key lines to them; with empty values the key exists but
// holds nothing.
QByteArray Export(const QByteArray& values)
{
    return "REGEDIT4\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\MediaResources\\Quillon]\r\n" +
           values + "\r\n";
}

// Writes each UTF-16 unit low byte first after the mark FF FE, so "1" (U+0031) becomes 31 00.
// Appending single chars keeps the zero bytes, at which a C string would end.
QByteArray Utf16WithMark(const QString& text)
{
    QByteArray bytes("\xff\xfe");
    for (const QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xff);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

} // namespace

class TestMachineKey : public QObject
{
    Q_OBJECT

private slots:
    void value_data();
    void value();
    void hasKey_data();
    void hasKey();
    void loadsTheFileTheSandboxNames();
    void missingFileHoldsNothing();
    void defaultPath();
};

// In rows with present set to false, type, dword and text are fillers, since value() returns
// before comparing them. Rows of type Other expect dword 0 and empty text: the value is there, but
// its data is not turned into a number or string.
void TestMachineKey::value_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("type");
    QTest::addColumn<uint>("dword");
    QTest::addColumn<QString>("text");

    const int dword = static_cast<int>(RegistryValue::Type::Dword);
    const int string = static_cast<int>(RegistryValue::Type::String);
    const int other = static_cast<int>(RegistryValue::Type::Other);

    QTest::newRow("dword") << Export("\"KindOfCard\"=dword:0000000a") << kQuillonKey << "KindOfCard"
                           << true << dword << 10u << "";
    QTest::newRow("dword, all bits") << Export("\"KindOfCard\"=dword:FFFFffff") << kQuillonKey
                                     << "KindOfCard" << true << dword << 0xffffffffu << "";
    QTest::newRow("dword, few digits") << Export("\"KindOfCard\"=dword:4") << kQuillonKey
                                       << "KindOfCard" << true << dword << 4u << "";
    // Eight digits are the limit, even where a ninth is just one more leading zero and the number
    // would still be 4.
    QTest::newRow("dword, nine digits") << Export("\"KindOfCard\"=dword:000000004") << kQuillonKey
                                        << "KindOfCard" << true << other << 0u << "";
    QTest::newRow("dword, not hex") << Export("\"KindOfCard\"=dword:0000000g") << kQuillonKey
                                    << "KindOfCard" << true << other << 0u << "";
    QTest::newRow("dword, no digits") << Export("\"KindOfCard\"=dword:") << kQuillonKey
                                      << "KindOfCard" << true << other << 0u << "";
    QTest::newRow("dword, C prefix") << Export("\"KindOfCard\"=dword:0x4") << kQuillonKey
                                     << "KindOfCard" << true << other << 0u << "";
    QTest::newRow("string") << Export("\"QUILLONTYPE\"=\"1\"") << kQuillonKey << "QUILLONTYPE"
                            << true << string << 0u << "1";
    // Between its outer quotes the file holds a\\b\"c, and undoing the escapes must give a\b"c.
    QTest::newRow("string, escapes") << Export("\"QUILLONTYPE\"=\"a\\\\b\\\"c\"") << kQuillonKey
                                     << "QUILLONTYPE" << true << string << 0u << "a\\b\"c";
    QTest::newRow("string, unterminated") << Export("\"QUILLONTYPE\"=\"1") << kQuillonKey
                                          << "QUILLONTYPE" << true << other << 0u << "";
    QTest::newRow("string, text after it") << Export("\"QUILLONTYPE\"=\"1\"x") << kQuillonKey
                                           << "QUILLONTYPE" << true << other << 0u << "";
    QTest::newRow("number as binary") << Export("\"QUILLONTYPE\"=hex:01,00,00,00") << kQuillonKey
                                      << "QUILLONTYPE" << true << other << 0u << "";
    QTest::newRow("expandable text") << Export("\"QUILLONTYPE\"=hex(2):31,00,00,00") << kQuillonKey
                                     << "QUILLONTYPE" << true << other << 0u << "";
    // The backslash at the line's end carries Blob's data on to the next line. The dword after it
    // shows that reading resumes at the right line.
    QTest::newRow("wrapped binary value")
        << Export("\"Blob\"=hex:01,02,\\\r\n  03,04\r\n\"KindOfCard\"=dword:00000002")
        << kQuillonKey << "KindOfCard" << true << dword << 2u << "";
    QTest::newRow("unquoted data")
        << Export("\"KindOfCard\"=4") << kQuillonKey << "KindOfCard" << true << other << 0u << "";
    // A name without quotes yields no value at all, whereas unquoted data, as in the row before,
    // still leaves a value of type Other.
    QTest::newRow("unquoted name") << Export("KindOfCard=dword:00000004") << kQuillonKey
                                   << "KindOfCard" << false << 0 << 0u << "";
    QTest::newRow("missing value") << Export("\"KindOfCard\"=dword:00000004") << kQuillonKey
                                   << "QUILLONTYPE" << false << 0 << 0u << "";
    QTest::newRow("value name ignores case")
        << Export("\"KindOfCard\"=dword:00000003") << kQuillonKey << "KINDofcard" << true << dword
        << 3u << "";
    QTest::newRow("key path ignores case")
        << Export("\"KindOfCard\"=dword:00000003")
        << "SYSTEM\\currentcontrolset\\CONTROL\\MediaResources\\QUILLON"
        << "KindOfCard" << true << dword << 3u << "";
    QTest::newRow("lookup with the hive")
        << Export("\"KindOfCard\"=dword:00000003") << "HKEY_LOCAL_MACHINE\\" + kQuillonKey
        << "KindOfCard" << true << dword << 3u << "";
    QTest::newRow("short hive in the file")
        << QByteArray(
               "REGEDIT4\n\n[HKLM\\System\\CurrentControlSet\\Control\\MediaResources\\Quillon]\n"
               "\"KindOfCard\"=dword:00000006\n")
        << kQuillonKey << "KindOfCard" << true << dword << 6u << "";
    QTest::newRow("no hive, no header, LF")
        << QByteArray("[System\\CurrentControlSet\\Control\\MediaResources\\Quillon]\n"
                      "\"KindOfCard\"=dword:00000007")
        << kQuillonKey << "KindOfCard" << true << dword << 7u << "";
    // mid(10) cuts REGEDIT4 and its line end, 8 + 2 bytes, so the version 5 header is the only one
    // left.
    QTest::newRow("version 5 header")
        << QByteArray("Windows Registry Editor Version 5.00\r\n\r\n") +
               Export("\"QUILLONTYPE\"=\"10\"").mid(10)
        << kQuillonKey << "QUILLONTYPE" << true << string << 0u << "10";
    QTest::newRow("version 5, UTF-16")
        << Utf16WithMark("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\MediaResources\\"
                         "Quillon]\r\n\"QUILLONTYPE\"=\"1\"\r\n")
        << kQuillonKey << "QUILLONTYPE" << true << string << 0u << "1";
    QTest::newRow("value of another key")
        << Export("\"KindOfCard\"=dword:00000001\r\n\r\n[HKEY_LOCAL_MACHINE\\System\\Other]\r\n"
                  "\"QUILLONTYPE\"=\"1\"")
        << kQuillonKey << "QUILLONTYPE" << false << 0 << 0u << "";
    QTest::newRow("same key under another hive")
        << QByteArray("[HKEY_CURRENT_USER\\System\\CurrentControlSet\\Control\\MediaResources\\"
                      "Quillon]\n\"KindOfCard\"=dword:00000004\n")
        << kQuillonKey << "KindOfCard" << false << 0 << 0u << "";
    QTest::newRow("later line wins") << Export("\"KindOfCard\"=dword:00000001\r\n"
                                               "\"KindOfCard\"=dword:00000002")
                                     << kQuillonKey << "KindOfCard" << true << dword << 2u << "";
    // The second key line lacks its closing bracket. The dword after it must not be credited to
    // the key opened by Export(), or a value of some other key would pass for this one's.
    QTest::newRow("garbled key line ends the key")
        << Export("[HKEY_LOCAL_MACHINE\\System\r\n\"KindOfCard\"=dword:00000001") << kQuillonKey
        << "KindOfCard" << false << 0 << 0u << "";
    // Unlike the broken key line above, these broken lines leave the key open, so the good dword
    // after them still belongs to it.
    QTest::newRow("garbled lines skipped")
        << Export("\x01\x02\xff\xfe\r\n\"\r\n=\r\n\"KindOfCard\"\r\n"
                  "\"KindOfCard\"=dword:00000005\r\n")
        << kQuillonKey << "KindOfCard" << true << dword << 5u << "";
}

void TestMachineKey::value()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, keyPath);
    QFETCH(QString, name);
    QFETCH(bool, present);
    QFETCH(int, type);
    QFETCH(uint, dword);
    QFETCH(QString, text);

    const auto value = MachineKey::Parse(file).Value(keyPath, name);
    QCOMPARE(value.has_value(), present);
    // An absent value is an empty optional, which must not be dereferenced below.
    if (!present)
        return;
    QCOMPARE(static_cast<int>(value->type), type);
    QCOMPARE(value->dword, dword);
    QCOMPARE(value->text, text);
}

void TestMachineKey::hasKey_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<bool>("has");

    // The step 131 is odd, so 256 entries in a row hold each byte value once, starting 17, 148,
    // 23, and 4096 entries repeat that 16 times. Zero bytes, line ends and brackets are thus among
    // them, and the input is the same on every run.
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 131 + 17) % 256);

    QTest::newRow("the key") << Export("") << kQuillonKey << true;
    QTest::newRow("the key, other case") << Export("") << kQuillonKey.toUpper() << true;
    QTest::newRow("a parent key") << Export("") << "System\\CurrentControlSet" << true;
    // Paths match by whole parts: System\Current begins the stored path as text but ends inside
    // CurrentControlSet. The row before it does end at a separator, so it counts as a parent
    // although no line names it.
    QTest::newRow("a prefix that is no parent") << Export("") << "System\\Current" << false;
    QTest::newRow("another key") << Export("") << "System\\Other" << false;
    QTest::newRow("a deleted key")
        << QByteArray("REGEDIT4\n[-HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\"
                      "MediaResources\\Quillon]\n\"KindOfCard\"=dword:00000004\n")
        << kQuillonKey << false;
    // Lines act in order: the key is created with a value first, then the deletion of its parent
    // takes it away too.
    QTest::newRow("a key deleted with its parent")
        << Export(
               "\"KindOfCard\"=dword:00000004\r\n[-HKEY_LOCAL_MACHINE\\System\\CurrentControlSet]")
        << kQuillonKey << false;
    QTest::newRow("empty file") << QByteArray() << kQuillonKey << false;
    QTest::newRow("binary garbage") << garbage << kQuillonKey << false;
}

void TestMachineKey::hasKey()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, keyPath);
    QFETCH(bool, has);

    const MachineKey key = MachineKey::Parse(file);
    QCOMPARE(key.HasKey(keyPath), has);
    // An absent key must not give out values either, which matters for the deleted keys, whose
    // files do contain a KindOfCard line. Rows that have the key are built without values.
    if (!has)
        QVERIFY(!key.Value(keyPath, "KindOfCard"));
}

void TestMachineKey::loadsTheFileTheSandboxNames()
{
    testsupport::WriteMachineKey(4, "1");
    const MachineKey key = MachineKey::Load(MachineKey::DefaultPath());
    const auto kind = key.Value(kQuillonKey, "KindOfCard");
    QVERIFY(kind);
    QCOMPARE(kind->type, RegistryValue::Type::Dword);
    QCOMPARE(kind->dword, 4u);
    const auto type = key.Value(kQuillonKey, "QUILLONTYPE");
    QVERIFY(type);
    QCOMPARE(type->type, RegistryValue::Type::String);
    QCOMPARE(type->text, QString("1"));
}

// A missing file is no error for the caller: Load() still returns an object, and lookups in it
// come up empty.
void TestMachineKey::missingFileHoldsNothing()
{
    const MachineKey key =
        MachineKey::Load(testsupport::SandboxRoot() + QStringLiteral("/no-such.reg"));
    QVERIFY(!key.HasKey(kQuillonKey));
    QVERIFY(!key.Value(kQuillonKey, "KindOfCard"));
}

void TestMachineKey::defaultPath()
{
    const QByteArray saved = qgetenv("QUILLON_MACHINE_KEY");
    // Holds only if the variable is set when the test starts; otherwise saved is empty while
    // DefaultPath() gives the fallback path.
    QCOMPARE(MachineKey::DefaultPath(), QString::fromLocal8Bit(saved));
    qunsetenv("QUILLON_MACHINE_KEY");
    const QString unset = MachineKey::DefaultPath();
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the variable unset for the rest of the process.
    qputenv("QUILLON_MACHINE_KEY", saved);
    QCOMPARE(unset, QString("/etc/quillon/machine.reg"));
}

QTEST_GUILESS_MAIN(TestMachineKey)
#include "TestMachineKey.moc"

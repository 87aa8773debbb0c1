/*
 * Checks how the card's kind, its input box, the card count and the version text are derived. The
 * first two are read from registry export text that KeyWith() parses in memory, so each row states
 * the exact bytes it depends on. The count is a plain function of a number, and the version text
 * comes from a recording card whose call list shows what was asked.
 */
#include "card/CardContext.h"
#include "card/VersionText.h"
#include "platform/MachineKey.h"
#include "tests/support/RecordingCard.h"

#include <QTest>

namespace {

// Each value line has to bring its own \r\n, as it is appended straight after the section header.
// Empty text gives a key that exists but holds no values.
platform::MachineKey KeyWith(const QByteArray& values)
{
    return platform::MachineKey::Parse(
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\MediaResources\\"
        "Quillon]\r\n" +
        values);
}

} // namespace

class TestCardIdentity : public QObject
{
    Q_OBJECT

private slots:
    // Only a dword counts as the kind, and value names match in either case. Other types, a
    // missing name and digits that are not hexadecimal fall back to 0.
    void cardKindIsANumberValue_data()
    {
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<int>("kind");
        QTest::newRow("dword") << QByteArray("\"KindOfCard\"=dword:00000004\r\n") << 4;
        QTest::newRow("name in another case")
            << QByteArray("\"kindofcard\"=dword:00000006\r\n") << 6;
        QTest::newRow("text is not a number value") << QByteArray("\"KindOfCard\"=\"4\"\r\n") << 0;
        QTest::newRow("binary value") << QByteArray("\"KindOfCard\"=hex:04,00,00,00\r\n") << 0;
        // The other value also holds 4, so a reader that ignored the name would return 4 instead
        // of 0.
        QTest::newRow("missing") << QByteArray("\"Other\"=dword:00000004\r\n") << 0;
        QTest::newRow("garbled") << QByteArray("\"KindOfCard\"=dword:zz\r\n") << 0;
    }
    void cardKindIsANumberValue()
    {
        QFETCH(QByteArray, values);
        QFETCH(int, kind);
        QCOMPARE(card::ReadCardKind(KeyWith(values)), kind);
    }

    // The first character decides: "10" has the box, "01" has not. The value must be text, so a
    // dword of 1 does not count.
    void inputBoxOnlyForTextStartingWithOne_data()
    {
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<bool>("hasInputBox");
        QTest::newRow("1") << QByteArray("\"QUILLONTYPE\"=\"1\"\r\n") << true;
        QTest::newRow("10 counts as 1") << QByteArray("\"QUILLONTYPE\"=\"10\"\r\n") << true;
        QTest::newRow("01") << QByteArray("\"QUILLONTYPE\"=\"01\"\r\n") << false;
        QTest::newRow("empty text") << QByteArray("\"QUILLONTYPE\"=\"\"\r\n") << false;
        QTest::newRow("number value 1")
            << QByteArray("\"QUILLONTYPE\"=dword:00000001\r\n") << false;
        QTest::newRow("missing") << QByteArray() << false;
    }
    void inputBoxOnlyForTextStartingWithOne()
    {
        QFETCH(QByteArray, values);
        QFETCH(bool, hasInputBox);
        QCOMPARE(card::ReadCardHasInputBox(KeyWith(values)), hasInputBox);
    }

    // A file that cannot be found still gives a usable key, and its readers return the same
    // defaults as for missing values.
    void noKeyFileMeansTheFullEdition()
    {
        const auto key = platform::MachineKey::Load("/nonexistent/machine.reg");
        QCOMPARE(card::ReadCardKind(key), 0);
        QVERIFY(!card::ReadCardHasInputBox(key));
    }

    // The result stays in 0..4: -3 becomes 0, 2 is kept and 9 becomes 4.
    void cardCountIsLimitedToTheTables()
    {
        QCOMPARE(card::LimitCardCount(-3), 0);
        QCOMPARE(card::LimitCardCount(2), 2);
        QCOMPARE(card::LimitCardCount(9), 4);
    }

    void versionTextAsksTheDriverFirst()
    {
        testsupport::RecordingCard card;
        QCOMPARE(card::GetVersionText(card.Api()), QStringLiteral("V8.1"));
        // A single call means that no further source is asked once the driver has answered.
        QCOMPARE(card.Calls().size(), 1);
        // The space after the name keeps a longer name with the same beginning from matching.
        QVERIFY(card.Calls().first().startsWith("_GetDriverVersion "));
    }
};

QTEST_GUILESS_MAIN(TestCardIdentity)
#include "TestCardIdentity.moc"

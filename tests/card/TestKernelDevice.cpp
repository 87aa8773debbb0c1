/*
 * Checks how the kernel device is located, asked and its answer decoded into four reply bytes and
 * a yes or no. The decoding is tested on plain numbers; the query runs against paths in the
 * sandbox, chosen through the environment variable, so no real device is needed.
 */
#include "card/KernelDevice.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTest>
#include <array>

using Reply = std::array<uint8_t, 4>;
// addColumn and QFETCH carry values in a QVariant, so the array type is declared to Qt's type
// system.
Q_DECLARE_METATYPE(Reply)

class TestKernelDevice : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and data row; the default-path check relies on the variable being
    // unset.
    void cleanup() { qunsetenv(card::kKernelDeviceVariable); }

    void answerDecoding_data()
    {
        QTest::addColumn<uint>("answer");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("result");
        // Only bits 16-23 matter: 0x95 is copied to byte 2, and byte 3 gets its high digit, 0x95 &
        // 0xF0 = 0x90. Byte 1 is 0x99 with result 1 and 0x9A with result 0.
        QTest::newRow("0x95") << 0x00950000u << Reply{0, 0x99, 0x95, 0x90} << 1;
        QTest::newRow("0xB3") << 0x00B30000u << Reply{0, 0x9A, 0xB3, 0xB0} << 0;
        QTest::newRow("0xA0") << 0x00A00000u << Reply{0, 0x99, 0xA0, 0xA0} << 1;
        QTest::newRow("0xAF") << 0x00AF0000u << Reply{0, 0x99, 0xAF, 0xA0} << 1;
        QTest::newRow("0x8F, just below") << 0x008F0000u << Reply{0, 0x9A, 0x8F, 0x80} << 0;
        QTest::newRow("0 (a failed query)") << 0u << Reply{0, 0x9A, 0, 0} << 0;
        QTest::newRow("only bits 16-23 count") << 0xFF95FFFFu << Reply{0, 0x99, 0x95, 0x90} << 1;
        QTest::newRow("0x95 outside bits 16-23") << 0x95009595u << Reply{0, 0x9A, 0, 0} << 0;
    }
    void answerDecoding()
    {
        QFETCH(uint, answer);
        QFETCH(Reply, reply);
        QFETCH(int, result);
        Reply decoded{0x11, 0x22, 0x33, 0x44};
        QCOMPARE(card::DecodeKernelAnswer(answer, decoded), result);
        QCOMPARE(decoded, reply);
    }

    void deviceIsFoundByTheVariable()
    {
        QCOMPARE(card::KernelDevicePath(), QStringLiteral("/dev/qlndvr16"));
        qputenv(card::kKernelDeviceVariable, "/somewhere/else");
        QCOMPARE(card::KernelDevicePath(), QStringLiteral("/somewhere/else"));
    }

    void missingDeviceIsTheNoAnswer()
    {
        qputenv(card::kKernelDeviceVariable,
                QFile::encodeName(QDir(testsupport::SandboxRoot()).filePath("no-such-device")));
        Reply reply{0x11, 0x22, 0x33, 0x44};
        QCOMPARE(card::QueryKernelDevice(reply), 0);
        // Byte 3 keeps its old value here, whereas the refused query below is decoded as answer 0
        // and overwrites all four.
        QCOMPARE(reply, (Reply{0, 0, 0, 0x44}));
    }

    void deviceThatRefusesTheQueryAnswersNo()
    {
        // A plain file opens but knows no device control: the answer counts as 0.
        const QString path =
            testsupport::WriteFile(QDir(testsupport::SandboxRoot()).filePath("plain-file"), "x");
        qputenv(card::kKernelDeviceVariable, QFile::encodeName(path));
        Reply reply{0x11, 0x22, 0x33, 0x44};
        QCOMPARE(card::QueryKernelDevice(reply), 0);
        QCOMPARE(reply, (Reply{0, 0x9A, 0, 0}));
    }
};

QTEST_GUILESS_MAIN(TestKernelDevice)
#include "TestKernelDevice.moc"

/*
 * Checks how the kernel device is located, queried and its 32-bit answer decoded into four reply
 * bytes and a result. The path comes from an environment variable, which the tests set and cleanup
 * removes, so they share that one piece of process state. Two failures are kept apart: a missing
 * device clears three reply bytes, while one that opens but refuses the query gives the same bytes
 * as decoding the answer 0.
 */
#include "card/KernelDevice.h"
#include "tests/support/HostileFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTest>
#include <array>
#include <optional>

using Reply = std::array<uint8_t, 4>;
Q_DECLARE_METATYPE(Reply)

class TestKernelDevice : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every row, failed ones included. deviceIsFoundByTheVariable first expects the
    // default path and would break on a leftover value.
    void cleanup() { qunsetenv(card::kKernelDeviceVariable); }

    void answerDecoding_data()
    {
        // Only bits 16-23 matter. That byte goes into the third reply byte and its upper half into
        // the fourth: 0x95 gives 0x95 and 0x90. For 0x95, 0xA0 and 0xAF the second byte is 0x99
        // and the result 1; for 0x8F, 0xB3 and 0 they are 0x9A and 0.
        QTest::addColumn<uint>("answer");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("result");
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
        // Distinct nonzero values, so a byte that decoding fails to write is noticed.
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
        // The last byte keeps its 0x44: without a device only the first three are written.
        QCOMPARE(reply, (Reply{0, 0, 0, 0x44}));
    }

    // What opens but knows no device control answers 0 at once: a plain
    // file, a FIFO (with or without a writer), a folder.
    void deviceThatRefusesTheQueryAnswersNo_data()
    {
        QTest::addColumn<std::optional<testsupport::Hostile>>("hostile"); // none: a plain file
        QTest::newRow("plain file") << std::optional<testsupport::Hostile>();
        for (const auto hostile :
             {testsupport::Hostile::FifoWithoutWriter, testsupport::Hostile::FifoFedEndlessly,
              testsupport::Hostile::Folder})
            QTest::newRow(testsupport::HostileName(hostile)) << std::optional(hostile);
    }
    void deviceThatRefusesTheQueryAnswersNo()
    {
        QFETCH(std::optional<testsupport::Hostile>, hostile);
        const QString path = QDir(testsupport::SandboxRoot()).filePath("device");
        std::optional<testsupport::HostileFile> device;
        if (hostile)
            device.emplace(*hostile, path);
        else
            testsupport::WriteFile(path, "x");
        qputenv(card::kKernelDeviceVariable, QFile::encodeName(path));
        Reply reply{0x11, 0x22, 0x33, 0x44};
        {
            // Opening a FIFO for reading normally blocks until a writer appears, so a hanging
            // query must be caught. The inner block limits the watchdog to the query.
            const testsupport::Watchdog watchdog(QTest::currentDataTag(), 2);
            QCOMPARE(card::QueryKernelDevice(reply), 0);
        }
        QCOMPARE(reply, (Reply{0, 0x9A, 0, 0}));
        if (!hostile)
            QFile::remove(path);
    }
};

QTEST_GUILESS_MAIN(TestKernelDevice)
#include "TestKernelDevice.moc"

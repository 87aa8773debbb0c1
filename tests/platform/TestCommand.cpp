/*
 * Checks that a command's two 16-bit halves are packed into one 32-bit word and read back
 * unchanged, and that posted calls run later, in order, and only while their context lives. The
 * packing test runs once per table row; the posting tests depend on the QTRY macros, which process
 * events while they wait.
 */
#include "platform/Command.h"
#include "platform/Post.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <memory>

using platform::Command;

class TestCommand : public QObject
{
    Q_OBJECT

private slots:
    void words_data();
    void words();
    void postRunsLaterInOrder();
    void postToAGoneContextNeverRuns();
};

void TestCommand::words_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<uint>("code");
    QTest::addColumn<uint>("wParam");

    QTest::newRow("menu command") << 32772u << 0u << 0x00008004u;
    // The code fills the high half and the id the low one: 4689 is 0x1251, so the word is
    // 0xFFFF1251.
    QTest::newRow("notification code") << 4689u << 0xFFFFu << 0xFFFF1251u;
    QTest::newRow("both halves full") << 0xFFFFu << 0xFFFFu << 0xFFFFFFFFu;
    QTest::newRow("high half only") << 0u << 1u << 0x00010000u;
}

void TestCommand::words()
{
    QFETCH(uint, id);
    QFETCH(uint, code);
    QFETCH(uint, wParam);

    const Command command =
        Command::Make(static_cast<uint16_t>(id), static_cast<uint16_t>(code), -3);
    QCOMPARE(command.wParam, wParam);
    QCOMPARE(command.lParam, intptr_t{-3});
    QCOMPARE(uint{command.Id()}, id);
    QCOMPARE(uint{command.Code()}, code);
    QCOMPARE(uint{platform::LoWord(wParam)}, id);
    QCOMPARE(uint{platform::HiWord(wParam)}, code);
    QCOMPARE(platform::MakeLong(static_cast<uint16_t>(id), static_cast<uint16_t>(code)), wParam);
}

void TestCommand::postRunsLaterInOrder()
{
    QObject context;
    QStringList log;
    platform::Post(&context, [&] {
        log << "first";
        platform::Post(&context, [&] { log << "posted by first"; });
    });
    log << "caller";
    // Queued before "first" has run, so the call that "first" posts lands behind this one.
    platform::Post(&context, [&] { log << "second"; });
    QCOMPARE(log, QStringList{"caller"});
    QTRY_COMPARE(log, (QStringList{"caller", "first", "second", "posted by first"}));
}

void TestCommand::postToAGoneContextNeverRuns()
{
    auto context = std::make_unique<QObject>();
    bool ran = false;
    platform::Post(context.get(), [&] { ran = true; });
    context.reset();
    QObject witness;
    bool witnessRan = false;
    // Posted after the call under test, so once this one has run, the earlier one has had its turn
    // and a false flag means it was dropped.
    platform::Post(&witness, [&] { witnessRan = true; });
    QTRY_VERIFY(witnessRan);
    QVERIFY(!ran);
}

QTEST_GUILESS_MAIN(TestCommand)
#include "TestCommand.moc"

/*
 * Loads the card library with dlopen, fills a table of function pointers from it and drives the
 * simulated cards through those pointers alone. initTestCase sets the environment and resolves the
 * symbols once, and the tests then run in declaration order against that one loaded instance. The
 * order matters: the log comparison expects exactly the calls made since loading, so a test that
 * calls the card earlier would break it.
 */
#include "card/CardApi.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <dlfcn.h>
#include <type_traits>

// libQuillonCtl.so as the panel loads it. The library configures itself from
// the environment at its first call, so every variable is set before that.
class TestSharedLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyOperationIsExported();
    void firstCallsConfigureFromEnvironment();
    void busyFileRefusesClockChanges();

private:
    QString LogPath() const { return testsupport::SandboxRoot() + "/calls.log"; }
    QString BusyPath() const { return testsupport::SandboxRoot() + "/busy"; }

    void* library = nullptr;
    card::CardApi api;
};

void TestSharedLibrary::initTestCase()
{
    qputenv("QUILLON_SIM_CARDS", "2");
    qputenv("QUILLON_SIM_LOG", LogPath().toUtf8());
    qputenv("QUILLON_SIM_BUSY", BusyPath().toUtf8());
    const QByteArray path = qgetenv("QUILLONCTL_LIBRARY");
    QVERIFY2(QFileInfo::exists(QString::fromUtf8(path)), path.constData());
    library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(library != nullptr, dlerror());
// dlsym gives null for a symbol the library lacks; the member then stays null here, and
// everyOperationIsExported reports it by name.
#define QUILLON_RESOLVE(member, symbol, type)                                                      \
    api.member = reinterpret_cast<std::add_pointer_t<type>>(dlsym(library, symbol));
    QUILLONCTL_OPERATIONS(QUILLON_RESOLVE)
#undef QUILLON_RESOLVE
}

void TestSharedLibrary::cleanupTestCase()
{
    if (library != nullptr)
        dlclose(library);
}

void TestSharedLibrary::everyOperationIsExported()
{
#define QUILLON_CHECK_RESOLVED(member, symbol, type) QVERIFY2(api.member != nullptr, symbol);
    QUILLONCTL_OPERATIONS(QUILLON_CHECK_RESOLVED)
#undef QUILLON_CHECK_RESOLVED
}

void TestSharedLibrary::firstCallsConfigureFromEnvironment()
{
    // The log prints these numbers in decimal: 0x0801 appears as 2049, and 0x10001 as 65536 + 1 =
    // 65537.
    QCOMPARE(api.DLLGetVer(), 0x0801);
    QCOMPARE(api.WFGetTotalCardNumber(), 2);
    QCOMPARE(api.WFSetCardNumber(1), 1);
    QCOMPARE(api.SetVolume(0x10001, 12), 1);
    QCOMPARE(api.GetVolume(0x10001), 12);
    QCOMPARE(testsupport::ReadFile(LogPath()), QByteArray("DLLGetVer -> 2049\n"
                                                          "_WFGetTotalCardNumber -> 2\n"
                                                          "_WFSetCardNumber 1 -> 1\n"
                                                          "_SetVolume 65537 12 -> 1\n"
                                                          "_GetVolume 65537 -> 12\n"));
    // The state went to the sandbox's state file.
    const QByteArray state = testsupport::ReadFile(qEnvironmentVariable("QUILLON_SIM_STATE"));
    QVERIFY(state.startsWith("QuillonSimState 1\n"));
    // The newlines on both sides make this match a whole line, so "current 10" would not pass for
    // "current 1".
    QVERIFY(state.contains("\ncurrent 1\n"));
    QVERIFY(state.contains("\ncard 1 volume 1 1 12\n"));
}

void TestSharedLibrary::busyFileRefusesClockChanges()
{
    // An empty file is enough. While it exists SetSysClock returns 0 and the source stays 1; after
    // its removal the same call succeeds.
    testsupport::WriteFile(BusyPath(), "");
    QCOMPARE(api.SetSysClock(2), 0);
    QCOMPARE(api.iClockSource(), 1);
    QVERIFY(QFile::remove(BusyPath()));
    QCOMPARE(api.SetSysClock(2), 1);
    QCOMPARE(api.iClockSource(), 2);
}

QTEST_GUILESS_MAIN(TestSharedLibrary)
#include "TestSharedLibrary.moc"

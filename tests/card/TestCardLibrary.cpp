/*
 * Loads the card library through the path in QUILLONCTL_LIBRARY, checks the errors for paths that
 * fail, and checks the candidates used when the variable is unset. The variable belongs to the
 * whole process, so tests that change it save the old value and put it back.
 */
#include "card/CardLibrary.h"

#include <QTest>

class TestCardLibrary : public QObject
{
    Q_OBJECT

private slots:
    // Needs the variable to name a loadable library that reports one card and a version other than
    // 0.
    void theLibraryNamedByTheEnvironmentIsLoaded()
    {
        card::CardLibrary library;
        QString error;
        QVERIFY2(library.Load(&error), qPrintable(error));
        QCOMPARE(library.LoadedPath(), qEnvironmentVariable("QUILLONCTL_LIBRARY"));
        QVERIFY(library.Api().DLLGetVer() != 0);
        QCOMPARE(library.Api().WFGetTotalCardNumber(), 1);
    }

    void whatFailsIsNamed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "/nonexistent/libQuillonCtl.so"
                                      << "/nonexistent/libQuillonCtl.so";
        // The C math library can be loaded but has no card functions, so this row reaches the
        // symbol lookup, which a missing file never does.
        QTest::newRow("another library") << "libm.so.6"
                                         << "lacks _SetVolume";
    }
    void whatFailsIsNamed()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        const QByteArray saved = qgetenv("QUILLONCTL_LIBRARY");
        qputenv("QUILLONCTL_LIBRARY", path.toLocal8Bit());
        card::CardLibrary library;
        QString error;
        QVERIFY(!library.Load(&error));
        qputenv("QUILLONCTL_LIBRARY", saved);
        QVERIFY2(error.contains(reason), qPrintable(error));
        // The path must appear in both kinds of error, also where the reason is a missing symbol.
        QVERIFY(error.contains(path));
    }

    void withoutTheVariableThePanelsFolderComesFirst()
    {
        const QByteArray saved = qgetenv("QUILLONCTL_LIBRARY");
        qunsetenv("QUILLONCTL_LIBRARY");
        const QStringList candidates = card::CardLibrary::Candidates();
        // Restored before the checks, because a failing check returns from the function at once.
        qputenv("QUILLONCTL_LIBRARY", saved);
        QCOMPARE(candidates.size(), 2);
        QVERIFY(candidates.first().endsWith("/libQuillonCtl.so"));
        // The second candidate is a bare name without a folder, which leaves the search to the
        // system's loader.
        QCOMPARE(candidates.last(), QStringLiteral("libQuillonCtl.so"));
    }
};

QTEST_GUILESS_MAIN(TestCardLibrary)
#include "TestCardLibrary.moc"

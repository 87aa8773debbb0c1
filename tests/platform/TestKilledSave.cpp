#include "platform/IniFile.h"
#include "tests/platform/SaveLoop.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

// A process killed while it saves leaves the file as it was before or as it
// was to become, whole: never a mix, never cut short.
class TestKilledSave : public QObject
{
    Q_OBJECT

private slots:
    void aKillNeverLeavesAHalfFile()
    {
        const QString target = testsupport::SandboxRoot() + "/saved.ini";
        QByteArray versions[3];
        for (int version = 1; version <= 2; ++version) {
            platform::IniFile file(testsupport::SandboxRoot() + "/model.ini");
            saveloop::Fill(file, version);
            versions[version] = file.Contents();
        }
        {
            platform::IniFile first(target);
            saveloop::Fill(first, 1);
            QVERIFY(first.Save());
        }
        QRandomGenerator random(17);
        for (int kill = 0; kill < 20; ++kill) {
            QProcess saver;
            saver.start(QStringLiteral(QUILLON_SAVE_LOOP_PATH), {target});
            // Two whole saves first, so the kill lands in the loop's next one.
            int saves = 0;
            while (saves < 2 && saver.waitForReadyRead(20000))
                saves += static_cast<int>(saver.readAll().count("saved"));
            QVERIFY(saves >= 2);
            QTest::qWait(static_cast<int>(random.bounded(0, 25)));
            ::kill(static_cast<pid_t>(saver.processId()), SIGKILL);
            QVERIFY(saver.waitForFinished());
            const QByteArray now = testsupport::ReadFile(target);
            QVERIFY2(now == versions[1] || now == versions[2], qPrintable(QString::number(now.size())));
        }
    }
};

QTEST_GUILESS_MAIN(TestKilledSave)
#include "TestKilledSave.moc"

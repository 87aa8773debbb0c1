#include "tests/settings/KilledSave.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QTest>

using killedsave::Target;

Q_DECLARE_METATYPE(Target)

namespace {

constexpr int kWaitMs = 30000;

// One run of the child; its exit status, or nothing when it did not end.
std::optional<QProcess::ExitStatus> RunChild(const QString& target, int version,
                                             const QString& stage)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(QUILLON_SAVE_AND_DIE_PATH),
                {target, QString::number(version), stage});
    if (!child.waitForFinished(kWaitMs))
        return std::nullopt;
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() != 0)
        return std::nullopt;
    return child.exitStatus();
}

// Loads the file with the panel's own loader and saves it elsewhere again:
// what the load took in, as the file format holds it.
QByteArray LoadAndSaveAgain(Target target, const QString& path, int* mapperPort)
{
    testsupport::SettingsPanel panel(killedsave::kCards);
    const QString copy = testsupport::SandboxRoot() + QStringLiteral("/reloaded");
    bool saved = false;
    if (target == Target::Settings) {
        panel.file.LoadSettings(path);
        saved = panel.file.SaveSettings(copy);
    } else {
        panel.cards.currentCard = 1;
        panel.card.Api().WFSetCardNumber(1);
        panel.mixerFile.LoadMixerFile(path);
        saved = panel.mixerFile.SaveMixerFile(copy);
    }
    *mapperPort = panel.routing.mapperPort;
    const QByteArray contents = saved ? testsupport::ReadFile(copy) : QByteArray();
    QFile::remove(copy);
    return contents;
}

} // namespace

// A save killed at any stage leaves the target as it was before or as it
// was to become, whole, and the panel loads it. The settings file, mixer files
// and presets all go through the one atomic save (platform::IniFile::Save);
// the child saves each through its real saver and kills itself at a stage.
class TestKilledSaveStages : public QObject
{
    Q_OBJECT

private slots:
    void killAtEveryStage_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<QString>("targetName");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("becomesNew");
        for (const auto& [name, target] : killedsave::kTargets)
            for (const auto& [stage, value] : killedsave::kStages)
                QTest::addRow("%s, killed at %s", name, stage)
                    << target << QString::fromLatin1(name) << QString::fromLatin1(stage)
                    << (value == platform::SaveStage::Renamed);
    }

    void killAtEveryStage()
    {
        QFETCH(Target, target);
        QFETCH(QString, targetName);
        QFETCH(QString, stage);
        QFETCH(bool, becomesNew);

        testsupport::SettingsPanel panel(killedsave::kCards);
        killedsave::Fill(panel, 1);
        const QString path = killedsave::PathOf(panel, target);

        // The version to come, then the version there is.
        QCOMPARE(RunChild(targetName, 2, QStringLiteral("none")), QProcess::NormalExit);
        const QByteArray next = testsupport::ReadFile(path);
        QCOMPARE(RunChild(targetName, 1, QStringLiteral("none")), QProcess::NormalExit);
        const QByteArray before = testsupport::ReadFile(path);
        QVERIFY(!before.isEmpty());
        QVERIFY(before != next);

        QCOMPARE(RunChild(targetName, 2, stage), QProcess::CrashExit);
        const QByteArray after = testsupport::ReadFile(path);
        QCOMPARE(after, becomesNew ? next : before);

        int mapperPort = -1;
        QCOMPARE(LoadAndSaveAgain(target, path, &mapperPort), after);
        if (target == Target::Settings)
            QCOMPARE(mapperPort, becomesNew ? 2 : 1);

        // The next save is not hindered by what the killed one left.
        QCOMPARE(RunChild(targetName, 2, QStringLiteral("none")), QProcess::NormalExit);
        QCOMPARE(testsupport::ReadFile(path), next);
        QVERIFY(QFile::remove(path));
    }
};

QTEST_GUILESS_MAIN(TestKilledSaveStages)
#include "TestKilledSaveStages.moc"

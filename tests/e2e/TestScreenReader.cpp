// The panel as a screen reader reads it: the real panel on an X server of
// the test's own, in a session bus of its own with the AT-SPI bus, read and
// driven by tests/e2e/screen_reader.py through pyatspi, as Orca would.

#include "mixer/MixerFaderTable.h"
#include "tests/e2e/Desktop.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kPanel = QStringLiteral(QUILLON_PANEL_PATH);
const QString kQlnmsg = QStringLiteral(QUILLON_QLNMSG_PATH);
const QString kScript = QStringLiteral(QUILLON_SOURCE_DIR "/tests/e2e/screen_reader.py");
// The script's status when the AT-SPI bus cannot be reached.
constexpr int kNoBus = 77;
// Wave1's left volume fader, and the value the script sets it to.
constexpr int kFaderEntry = 1;
constexpr int kFaderValue = -10;

// Debian's python, which holds pyatspi, before any other on the path.
QString Python()
{
    const QString system = QStandardPaths::findExecutable(QStringLiteral("python3"), {"/usr/bin"});
    return system.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : system;
}

} // namespace

class TestScreenReader : public QObject
{
    Q_OBJECT

    e2e::Desktop desktop_;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
            QSKIP("dbus-run-session is not installed: no session bus for the AT-SPI bus");
        if (Python().isEmpty() || QProcess::execute(Python(), {"-c", "import pyatspi"}) != 0)
            QSKIP("python3-pyatspi is not installed");
        if (const QString why = desktop_.Start(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }

    // Every control of the Mixer and Wirefield pages is listed with a name;
    // a fader set through the Value interface sends the card its volume; a
    // qlnmsg request is heard as a value change; a part Tab reaches is heard
    // taking the focus.
    void aScreenReaderReadsAndSetsThePanel()
    {
        const mixer::MixerFaderEntry& fader = mixer::MixerFaderTable(0)[kFaderEntry];
        QProcess session;
        session.setProcessEnvironment(desktop_.Environment());
        session.setProcessChannelMode(QProcess::MergedChannels);
        session.start(QStringLiteral("dbus-run-session"),
                      {"--", Python(), kScript, kPanel, kQlnmsg, QString::fromLatin1(fader.tooltip),
                       QString::number(kFaderValue)});
        QVERIFY(session.waitForStarted(e2e::kWaitMs));
        const bool finished = session.waitForFinished(5 * e2e::kWaitMs);
        const QString output = QString::fromUtf8(session.readAll());
        qInfo().noquote() << output;
        QVERIFY2(finished, "the screen reader's session did not end");
        if (session.exitCode() == kNoBus)
            QSKIP("the AT-SPI bus cannot start here");
        QCOMPARE(session.exitCode(), 0);
        // The volume fader's call: its attenuation in half-dB steps.
        const QString call =
            QStringLiteral("_SetVolume %1 %2 -> 1").arg(fader.channelCode).arg(2 * -kFaderValue);
        QVERIFY2(e2e::Log().split('\n').contains(call), qPrintable(call));
    }
};

QTEST_MAIN(TestScreenReader)
#include "TestScreenReader.moc"

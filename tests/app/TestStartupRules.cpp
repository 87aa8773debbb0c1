/*
 * Checks the panel's decisions around start-up without opening a window: the page shown first, the
 * options taken off the command line, the start position, the messages that mean there is no
 * display, and the caption. Most tests are tables, where a function ending in _data fills named
 * columns and the function of the same name fetches each row and compares one call's result. The
 * message-holding test works on Qt's process-wide message handler and a list shared across the
 * file, so it clears the list first and puts the earlier handler back.
 */
#include "app/CommandLine.h"
#include "app/NoDisplay.h"
#include "app/StartupRules.h"

#include <QLoggingCategory>
#include <QTest>

using namespace app;

namespace {

// The category name is part of what the capture test compares, since CaptureMessage writes it in
// front of the text.
Q_LOGGING_CATEGORY(lcTestPlatform, "qt.qpa.test")

QStringList capturedMessages;

// Stands in for the handler that was installed before the application connects. A warning "after"
// in the category above is stored as "qt.qpa.test: after", so one string shows both that the
// message arrived and that its category survived.
void CaptureMessage(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    capturedMessages.append(QStringLiteral("%1: %2").arg(QLatin1String(context.category), text));
}

} // namespace

class TestStartupRules : public QObject
{
    Q_OBJECT

private slots:
    // The kind matters only where no word decides the page: the launcher's word gives three
    // different pages on kinds 5, 4 and 2, while /m gives the mixer on both kinds it is tried
    // with.
    void firstPageFromTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("command");
        QTest::newRow("launcher on kind 5") << QStringList{"/WF.EXE"} << 5 << cmd::WirefieldPage;
        QTest::newRow("launcher on the DVD edition") << QStringList{"/WF.EXE"} << 4 << cmd::DvdPage;
        QTest::newRow("launcher on kind 2") << QStringList{"/wf.exe"} << 2 << cmd::MixerPage;
        QTest::newRow("/n") << QStringList{"/N"} << 0 << cmd::WirefieldPage;
        // With no words at all, kinds 0 and 6 open the hardware page but kind 2 opens the mixer,
        // so an empty command line still needs the kind.
        QTest::newRow("nothing") << QStringList{} << 0 << cmd::HardwarePage;
        QTest::newRow("nothing on kind 2") << QStringList{} << 2 << cmd::MixerPage;
        // The other output-mixer edition opens as the full edition does.
        QTest::newRow("launcher on kind 6") << QStringList{"/WF.EXE"} << 6 << cmd::WirefieldPage;
        QTest::newRow("nothing on kind 6") << QStringList{} << 6 << cmd::HardwarePage;
        // The /M stands last, after /n and the launcher's word, and on kind 4 the launcher's word
        // alone would give the DVD page. The row therefore fails if the first match wins or if
        // case counts.
        QTest::newRow("/m wins") << QStringList{"/n", "wf.exe", "/M"} << 4 << cmd::MixerPage;
        QTest::newRow("/mixer counts as /m") << QStringList{"/mixer"} << 0 << cmd::MixerPage;
        QTest::newRow("other words") << QStringList{"--verbose", "x"} << 6 << cmd::HardwarePage;
    }
    void firstPageFromTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, kind);
        QFETCH(int, command);
        // The words go through CommandLineForTests first, so FirstPageCommand sees them joined and
        // in lower case, as theProgramPathIsNotTested pins down.
        QCOMPARE(FirstPageCommand(CommandLineForTests(arguments), kind), command);
    }

    // Each row checks four results of one parse: the action, the diagnostic flag, the words left
    // for the panel in their order, and the first unknown option, which is empty when there is
    // none.
    void onlyDoubleDashArgumentsAreOptions_data()
    {
        using Action = CommandLine::Action;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("exitAfterFirstPaint");
        QTest::addColumn<QStringList>("panelArguments");
        QTest::addColumn<QString>("unknown");
        QTest::newRow("nothing") << QStringList{} << Action::Run << false << QStringList{}
                                 << QString();
        QTest::newRow("the launcher's word") << QStringList{"/WF.EXE"} << Action::Run << false
                                             << QStringList{"/WF.EXE"} << QString();
        // These words look like options but have no double dash, so they must reach the panel
        // unchanged; /mixer still has a meaning there, as the first-page table shows.
        QTest::newRow("single dashes and slashes pass")
            << QStringList{"-m", "/mixer", "x"} << Action::Run << false
            << QStringList{"-m", "/mixer", "x"} << QString();
        // The --bogus after --help is not reported and does not turn the action into a usage
        // error, while the /m before it is kept for the panel.
        QTest::newRow("help") << QStringList{"/m", "--help", "--bogus"} << Action::PrintHelp
                              << false << QStringList{"/m"} << QString();
        QTest::newRow("version") << QStringList{"--version"} << Action::PrintVersion << false
                                 << QStringList{} << QString();
        QTest::newRow("unknown option") << QStringList{"/n", "--mixer"} << Action::UsageError
                                        << false << QStringList{"/n"} << QStringLiteral("--mixer");
        QTest::newRow("option case matters") << QStringList{"--HELP"} << Action::UsageError << false
                                             << QStringList{} << QStringLiteral("--HELP");
        // The option sets its flag and is taken out, so the words deciding the first page are the
        // same with and without it.
        QTest::newRow("diagnostic option leaves the rest")
            << QStringList{"/WF.EXE", "--exit-after-first-paint"} << Action::Run << true
            << QStringList{"/WF.EXE"} << QString();
        // The -- itself is dropped, and the --help after it is handed to the panel as a plain
        // word, so the action stays Run.
        QTest::newRow("-- ends the options") << QStringList{"--", "--help", "/m"} << Action::Run
                                             << false << QStringList{"--help", "/m"} << QString();
    }
    void onlyDoubleDashArgumentsAreOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(bool, exitAfterFirstPaint);
        QFETCH(QStringList, panelArguments);
        QFETCH(QString, unknown);
        const CommandLine line = CommandLine::Parse(arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.exitAfterFirstPaint, exitAfterFirstPaint);
        QCOMPARE(line.panelArguments, panelArguments);
        QCOMPARE(line.unknownOption, unknown);
    }

    void theProgramPathIsNotTested()
    {
        // Only the arguments reach the test; a path full of slashes never does.
        QCOMPARE(CommandLineForTests({}), QString());
        // Words are joined by one space and lowered in case, which is why the first-page rows may
        // mix /WF.EXE and /wf.exe.
        QCOMPARE(CommandLineForTests({"/WF.EXE", "A"}), QStringLiteral("/wf.exe a"));
    }

    // Each coordinate is judged by itself. On the 1280 by 1024 screen used here a centred x is 640
    // - 209 = 431 and a centred y is 512 - 170 = 342.
    void storedPositionsOutsideTheScreenAreCentred_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("expectedX");
        QTest::addColumn<int>("expectedY");
        QTest::newRow("inside") << 100 << 200 << 100 << 200;
        QTest::newRow("defaults") << -1 << -1 << 1280 / 2 - 209 << 1024 / 2 - 170;
        // 1280 is one past the last column, 1279, so x becomes 431 while the valid y of 5 is kept.
        QTest::newRow("x at the width") << 1280 << 5 << 1280 / 2 - 209 << 5;
        QTest::newRow("last pixel") << 1279 << 1023 << 1279 << 1023;
        // Zero is still on the screen and stays, whereas a y of 1024 is just below the last row
        // and becomes 342.
        QTest::newRow("y at the height") << 0 << 1024 << 0 << 1024 / 2 - 170;
    }
    void storedPositionsOutsideTheScreenAreCentred()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, expectedX);
        QFETCH(int, expectedY);
        const StartPosition position = ChooseStartPosition(x, y, 1280, 1024);
        QCOMPARE(position.x, expectedX);
        QCOMPARE(position.y, expectedY);
    }

    void onlyWaylandKeepsNoPlaces_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("keepsPlaces");
        QTest::newRow("X11") << QStringLiteral("xcb") << true;
        QTest::newRow("offscreen") << QStringLiteral("offscreen") << true;
        QTest::newRow("Wayland") << QStringLiteral("wayland") << false;
        // A platform name with a suffix must be recognised too, so comparing with "wayland" alone
        // would fail this row.
        QTest::newRow("Wayland with EGL") << QStringLiteral("wayland-egl") << false;
    }
    void onlyWaylandKeepsNoPlaces()
    {
        QFETCH(QString, platform);
        QFETCH(bool, keepsPlaces);
        QCOMPARE(WindowSystemKeepsPlaces(platform), keepsPlaces);
    }

    void onlyQtsFatalPlatformMessagesSayNoDisplay_data()
    {
        QTest::addColumn<QtMsgType>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("noDisplay");
        // Used in two rows with different message types, so that the type alone decides between
        // them.
        const QString noPlugin = QStringLiteral(
            "This application failed to start because no Qt platform plugin could be initialized. "
            "Reinstalling the application may fix this problem.\n\nAvailable platform plugins "
            "are: xcb.");
        QTest::newRow("no plugin initialised") << QtFatalMsg << noPlugin << true;
        QTest::newRow("xcb's fatal form")
            << QtFatalMsg << QStringLiteral("QXcbConnection: Could not connect to display :99")
            << true;
        // Qt warns, then tries the next plugin of QT_QPA_PLATFORM's list.
        QTest::newRow("xcb's warning")
            << QtWarningMsg << QStringLiteral("could not connect to display :99") << false;
        QTest::newRow("the plugin message as a warning") << QtWarningMsg << noPlugin << false;
        QTest::newRow("another fatal message")
            << QtFatalMsg << QStringLiteral("Out of memory") << false;
    }
    void onlyQtsFatalPlatformMessagesSayNoDisplay()
    {
        QFETCH(QtMsgType, type);
        QFETCH(QString, message);
        QFETCH(bool, noDisplay);
        QCOMPARE(SaysNoDisplay(type, message), noDisplay);
    }

    // While the application connects, Qt's messages wait; once it has, they
    // reach the handler that was there, with their category.
    void heldMessagesArePassedOnOnceConnected()
    {
        capturedMessages.clear();
        // Installed before NoDisplayExit is made, so that this is the handler it finds and must
        // pass the held messages on to.
        const QtMessageHandler before = qInstallMessageHandler(CaptureMessage);
        {
            NoDisplayExit noDisplay;
            qCWarning(lcTestPlatform, "could not connect to display :99");
            // The warning has been logged by now, so an empty list shows that it is being held
            // back.
            QVERIFY(capturedMessages.isEmpty());
            noDisplay.Finish();
            QCOMPARE(capturedMessages,
                     QStringList{"qt.qpa.test: could not connect to display :99"});
            // Logged after Finish but while the object still lives; the comparison after the block
            // then shows that destroying the object neither loses nor repeats a message.
            qCWarning(lcTestPlatform, "after");
        }
        // Put back ahead of the comparison, because a failing QCOMPARE leaves the function at
        // once.
        qInstallMessageHandler(before);
        QCOMPARE(capturedMessages, (QStringList{"qt.qpa.test: could not connect to display :99",
                                                "qt.qpa.test: after"}));
    }

    // The kind chooses the product name in front; the version text is inserted as given and the
    // ending is the same for all three.
    void captionsByEdition()
    {
        QCOMPARE(CaptionFor(2, "V8.1"),
                 QStringLiteral("Pellin Output Mixer V8.1 Fennix by Korvane"));
        QCOMPARE(CaptionFor(6, "V8.1"),
                 QStringLiteral("Orvia 7.1 Output Mixer V8.1 Fennix by Korvane"));
        QCOMPARE(CaptionFor(0, "V8.1"), QStringLiteral("Wirefield V8.1 Fennix by Korvane"));
    }
};

// No test here needs a window, so a QCoreApplication is enough and the program runs without a
// display.
QTEST_GUILESS_MAIN(TestStartupRules)
#include "TestStartupRules.moc"

/*
 * Checks what the simulated card writes to its call log and how it takes its options from
 * environment variables. Before a test or data row runs, the card is started fresh with a logger
 * that appends to the member vector, so a test makes a call and then compares the text that
 * arrived there. The environment tests change variables through a scope object, build options from
 * them and, where behaviour matters, configure the card again. That second configuration replaces
 * the one made at the start, including its logger.
 */
#include "tests/cardsim/SimFixture.h"

#include <QFileInfo>
#include <QtTest>
#include <optional>
#include <unistd.h>

using namespace cardsimtest;
namespace sim = quillonsim;

namespace {

using Action = void (*)();

// Sets or removes environment variables for one test and puts the previous
// values back afterwards.
class EnvironmentScope
{
public:
    // This also runs when a failed check returns early from a test, so changed variables do not
    // leak into the next one.
    ~EnvironmentScope()
    {
        // Restoring goes from newest to oldest. When one name was set twice, its first saved value
        // is written last, and that is the one from before the test.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }

    // Passing nullopt removes the variable. The old value is recorded before the change, so the
    // order of these two steps matters.
    void Set(const char* name, const std::optional<QByteArray>& value)
    {
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                      ? std::optional<QByteArray>(qgetenv(name))
                                      : std::nullopt);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

private:
    // One entry per call of Set, in call order; nullopt marks a variable that did not exist and
    // must be removed again.
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
};

// Builds the bracketed form the log uses for buffers, so the values 64 and 128 become [64,128].
QString Joined(const int32_t* values, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::number(values[i]);
    return '[' + texts.join(',') + ']';
}

} // namespace

// Lets the data tables carry these types through addColumn and QFETCH. The macro has to stand at
// global scope, outside the namespaces.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestCallLog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. Clearing after the start
    // drops whatever configuring the card may have logged, so later counts cover the test's own
    // calls.
    void init()
    {
        StartFresh(1, &lines);
        lines.clear();
    }

    void line_data();
    void line();
    void peakMeterLineShowsTheBuffer();
    void cardCountFromEnvironment_data();
    void cardCountFromEnvironment();
    void statePathFromEnvironment_data();
    void statePathFromEnvironment();
    void busyPathFromEnvironment();
    void logFileFromEnvironment();

private:
    std::vector<std::string> lines;
};

// Each row pairs one call with the exact line it must log: exported name, arguments in decimal, an
// arrow and the result. The unary plus turns a captureless lambda into a plain function pointer
// that fits the Action column.
void TestCallLog::line_data()
{
    QTest::addColumn<Action>("call");
    QTest::addColumn<QString>("expected");
    // A channel and a side share one number, channel * 65536 + side, so 65537 is channel 1, side
    // 1.
    QTest::newRow("setter") << Action(+[] { sim::SetVolume(65537, 10); })
                            << "_SetVolume 65537 10 -> 1";
    QTest::newRow("negative argument")
        << Action(+[] { sim::SetPan(131074, -40); }) << "_SetPan 131074 -40 -> 1";
    // A call the card refuses is logged too, with its result 0.
    QTest::newRow("refused") << Action(+[] { sim::SetSysClock(3); }) << "_SetSysClock 3 -> 0";
    // Hexadecimal 0xA0001 is 10 * 65536 + 1 = 655361, and the log prints it in decimal. The result
    // 288 is the volume of a fresh card.
    QTest::newRow("getter") << Action(+[] { sim::GetVolume(0xA0001); })
                            << "_GetVolume 655361 -> 288";
    QTest::newRow("no argument") << Action(+[] { sim::WFUpdate(); }) << "_WFUpdate -> 1";
    QTest::newRow("three arguments")
        << Action(+[] { sim::WFSetBoxMidiCh(2, 1, 0); }) << "_WFSetBoxMidiCh 2 1 0 -> 1";
    QTest::newRow("name without underscore")
        << Action(+[] { sim::WFSetSPDIF(1); }) << "WFSetSPDIF 1 -> 1";
    QTest::newRow("version") << Action(+[] { sim::DLLGetVer(); }) << "DLLGetVer -> 2049";
    // Pointers are logged as the values they point to after the call: the variables start at 0,
    // yet the line shows 8 for the first.
    QTest::newRow("out-parameters") << Action(+[] {
        int32_t major = 0, minor = 0, build = 0;
        sim::GetDriverVersion(&major, &minor, &build);
    }) << "_GetDriverVersion [8] [1] [0] -> 1";
    // A null pointer prints as null without brackets, and the call still succeeds for the other
    // two.
    QTest::newRow("null out-parameter") << Action(+[] {
        int32_t major = 0, build = 0;
        sim::GetDriverVersion(&major, nullptr, &build);
    }) << "_GetDriverVersion [8] null [0] -> 1";
    QTest::newRow("latency list") << Action(+[] {
        int32_t list[8] = {};
        sim::GetASIOLatencyList(list, 8);
    }) << "_GetASIOLatencyList [64,128,256,512,1024,2048,0,0] 8 -> 1";
    // The length argument limits both the values written and the values logged, here the first
    // three latencies.
    QTest::newRow("short latency list") << Action(+[] {
        int32_t list[3] = {};
        sim::GetASIOLatencyList(list, 3);
    }) << "_GetASIOLatencyList [64,128,256] 3 -> 1";
    QTest::newRow("null list") << Action(+[] { sim::GetASIOLatencyList(nullptr, 8); })
                               << "_GetASIOLatencyList null 8 -> 0";
    QTest::newRow("close") << Action(+[] { sim::IRP_MJ_CLOSE(); }) << "_IRP_MJ_CLOSE -> 1";
}

void TestCallLog::line()
{
    QFETCH(Action, call);
    QFETCH(QString, expected);
    call();
    // Checking the size first also protects front(), because a failed QCOMPARE returns from the
    // test before an empty vector is read.
    QCOMPARE(lines.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(lines.front()), expected);
}

void TestCallLog::peakMeterLineShowsTheBuffer()
{
    int32_t buffer[24];
    // The size is given in bytes: 24 values of 4 bytes make the 96 seen in the expected line.
    QCOMPARE(sim::GetPeakMeter(buffer, sizeof buffer), 1);
    QCOMPARE(lines.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(lines.front()),
             "_GetPeakMeter " + Joined(buffer, 24) + " 96 -> 1");
    // The last two values are left out because they show the S/PDIF input signal, which moves even
    // while a fresh card is muted.
    QVERIFY(std::all_of(buffer, buffer + 22, [](int32_t v) { return v == -48; }));

    // Without this, front() would still be the line of the first call.
    lines.clear();
    // Eight bytes hold two values, and this meter reports silence as 0 instead of -48.
    QCOMPARE(sim::GetPeakMeter2(buffer, 8), 1);
    QCOMPARE(QString::fromStdString(lines.front()), "_GetPeakMeter2 [0,0] 8 -> 1");
}

// Counts are limited to 1 through 4. Text that is not entirely a number falls back to 1, so 2x
// does not count as 2, while a number too large to hold still gives 4.
void TestCallLog::cardCountFromEnvironment_data()
{
    QTest::addColumn<std::optional<QByteArray>>("value");
    QTest::addColumn<int>("cards");
    QTest::newRow("unset") << std::optional<QByteArray>() << 1;
    QTest::newRow("three") << std::optional<QByteArray>("3") << 3;
    QTest::newRow("four") << std::optional<QByteArray>("4") << 4;
    QTest::newRow("zero") << std::optional<QByteArray>("0") << 1;
    QTest::newRow("negative") << std::optional<QByteArray>("-2") << 1;
    QTest::newRow("nine") << std::optional<QByteArray>("9") << 4;
    QTest::newRow("too large for a number") << std::optional<QByteArray>("99999999999") << 4;
    QTest::newRow("word") << std::optional<QByteArray>("two") << 1;
    QTest::newRow("trailing text") << std::optional<QByteArray>("2x") << 1;
    QTest::newRow("empty") << std::optional<QByteArray>("") << 1;
}

void TestCallLog::cardCountFromEnvironment()
{
    QFETCH(std::optional<QByteArray>, value);
    QFETCH(int, cards);
    EnvironmentScope environment;
    environment.Set("QUILLON_SIM_CARDS", value);
    const sim::Options options = sim::OptionsFromEnvironment();
    // The limit is already applied while reading the options, before the card is configured with
    // them.
    QCOMPARE(options.cards, cards);
    sim::Configure(options);
    QCOMPARE(sim::WFGetTotalCardNumber(), cards);
}

void TestCallLog::statePathFromEnvironment_data()
{
    QTest::addColumn<std::optional<QByteArray>>("state");
    QTest::addColumn<std::optional<QByteArray>>("runtime");
    QTest::addColumn<QString>("expected");
    // The fallback path contains the user's id, so the expected text has to be built at run time.
    const QString uid = QString::number(getuid());
    QTest::newRow("given") << std::optional<QByteArray>("/some/where/state")
                           << std::optional<QByteArray>("/run/user/7") << "/some/where/state";
    QTest::newRow("in the runtime folder")
        << std::optional<QByteArray>() << std::optional<QByteArray>("/run/user/7")
        << "/run/user/7/quillon-sim-state";
    QTest::newRow("no runtime folder") << std::optional<QByteArray>() << std::optional<QByteArray>()
                                       << "/tmp/quillon-sim-" + uid + "-state";
    QTest::newRow("empty runtime folder")
        << std::optional<QByteArray>() << std::optional<QByteArray>("")
        << "/tmp/quillon-sim-" + uid + "-state";
    QTest::newRow("empty: memory only")
        << std::optional<QByteArray>("") << std::optional<QByteArray>("/run/user/7") << QString("");
}

// Both variables are set or removed in each row, so the runtime folder of the machine running the
// test cannot affect the result. The options are only read, never applied, so the paths need not
// exist.
void TestCallLog::statePathFromEnvironment()
{
    QFETCH(std::optional<QByteArray>, state);
    QFETCH(std::optional<QByteArray>, runtime);
    QFETCH(QString, expected);
    EnvironmentScope environment;
    environment.Set("QUILLON_SIM_STATE", state);
    environment.Set("XDG_RUNTIME_DIR", runtime);
    QCOMPARE(QString::fromStdString(sim::OptionsFromEnvironment().statePath), expected);
}

void TestCallLog::busyPathFromEnvironment()
{
    EnvironmentScope environment;
    environment.Set("QUILLON_SIM_BUSY", BusyPath().toUtf8());
    sim::Configure(sim::OptionsFromEnvironment());
    // The file appears after configuring and still blocks the clock change, so its presence is
    // checked when the call is made.
    testsupport::WriteFile(BusyPath(), "");
    QCOMPARE(sim::SetSysClock(2), 0);
    QVERIFY(QFile::remove(BusyPath()));
    QCOMPARE(sim::SetSysClock(2), 1);

    // A second change to the same name; the scope object then holds two entries for it and undoes
    // them in reverse.
    environment.Set("QUILLON_SIM_BUSY", std::nullopt);
    QCOMPARE(sim::OptionsFromEnvironment().busyPath, std::string());
}

void TestCallLog::logFileFromEnvironment()
{
    const QString logPath = testsupport::SandboxRoot() + "/calls.log";
    // Existing text must survive, which shows that logging appends to the file.
    testsupport::WriteFile(logPath, "earlier line\n");
    EnvironmentScope environment;
    environment.Set("QUILLON_SIM_LOG", logPath.toUtf8());
    sim::Configure(sim::OptionsFromEnvironment());
    sim::SetMute(0x10002, 0);
    sim::GetMuteState(0x10002);
    // The file is read while the logger is still configured, so each line has to be in the file by
    // the time its call returns. The code 0x10002 appears as 65538.
    QCOMPARE(testsupport::ReadFile(logPath),
             QByteArray("earlier line\n_SetMute 65538 0 -> 1\n_GetMuteState 65538 -> 0\n"));

    environment.Set("QUILLON_SIM_LOG", std::nullopt);
    QVERIFY(!sim::OptionsFromEnvironment().log);
}

QTEST_GUILESS_MAIN(TestCallLog)
#include "TestCallLog.moc"

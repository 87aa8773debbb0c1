#include "controls/BitmapHelpers.h"
#include "resources/CommandIds.h"
#include "resources/Geometry.h"
#include "resources/ResourceIds.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/QlnmsgRun.h"
#include "tests/e2e/VeyraLink.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <functional>

// A request of qlnmsg against the same edit made on the page, each on the
// real panel under an X server of the test's own, from the same start: the
// card gets the same setter calls, `state --json` says the same, and the
// page shows the same. A comparison is one row of kComparisons.

using namespace e2e;

namespace {

const QString kPanel = QStringLiteral(QUILLON_PANEL_PATH);
const QString kQlnmsg = QStringLiteral(QUILLON_QLNMSG_PATH);

using Run = e2e::QlnmsgRun;

Run Qlnmsg(const QStringList& arguments)
{
    return e2e::RunQlnmsg(kQlnmsg, arguments, kWaitMs);
}

// The calls that change something, from line `from` of the log on: every
// tick reads the meters and buttons, so the reads are left out.
QStringList SettersFrom(int from)
{
    QStringList setters;
    const QStringList lines = Log().split('\n', Qt::SkipEmptyParts);
    static const QStringList kReads{"_Get", "_WFGet", "_i", "DLLGetVer", "_IRP_MJ_CLOSE"};
    for (const QString& line : lines.mid(from))
        if (std::none_of(kReads.begin(), kReads.end(),
                         [&](const QString& read) { return line.startsWith(read); }))
            setters << line;
    return setters;
}

int LogLines()
{
    return static_cast<int>(Log().split('\n', Qt::SkipEmptyParts).size());
}

Point Offset(Point origin, Point by)
{
    return {origin.x + by.x, origin.y + by.y};
}

Point Wave1LeftFader()
{
    return Offset(geometry::StripOrigin(0), geometry::kChannelVolumeFader.left);
}

Point Wave1RightFader()
{
    return Offset(geometry::StripOrigin(0), geometry::kChannelVolumeFader.right);
}

class Session;

// One comparison: the page the panel starts on, what both sessions do
// first, the page's gesture, the request that makes the same edit, and what
// `state --json` shows of card 1.
struct Comparison
{
    const char* name;
    const char* page;
    QList<QStringList> prepare;
    std::function<bool(Session&)> gesture;
    QStringList request;
    std::function<bool(const QJsonObject& card)> stateShows;
    // What the page shows of the edit, the same after the gesture and the
    // request, and different before; -1 where the page is not drawn yet.
    std::function<QList<int>(const QImage& page)> pageShows;
};

// The panel on the display, started on a page from a fresh card and profile.
class Session
{
public:
    explicit Session(Desktop& display) : display_(display) {}
    ~Session() { End(); }

    bool Start(const QString& page)
    {
        testsupport::ClearProfile();
        // The last-setting file of the session before would bring its boxes back.
        QDir(qEnvironmentVariable("XDG_DATA_HOME") + "/Quillon/Panel").removeRecursively();
        QFile::remove(LogFile());
        QFile::remove(qEnvironmentVariable("QUILLON_SIM_STATE"));
        panel_.setProcessEnvironment(display_.Environment());
        panel_.setProcessChannelMode(QProcess::ForwardedChannels);
        panel_.start(kPanel, {page});
        if (!panel_.waitForStarted(kWaitMs))
            return false;
        return WaitFor([this] { return Window().has_value(); }) &&
               WaitFor([] { return Qlnmsg({"presence"}).exitCode == 0; });
    }

    void End()
    {
        if (panel_.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(panel_.processId()), SIGTERM);
        if (!panel_.waitForFinished(kWaitMs)) {
            panel_.kill();
            panel_.waitForFinished();
        }
    }

    std::optional<PanelOnScreen> Window() const
    {
        const auto pid = static_cast<pid_t>(panel_.processId());
        for (quint64 window : display_.VisibleWindows(pid))
            if (display_.Xdo({"getwindowname", QString::number(window)})
                    .contains("Fennix by Korvane"))
                return PanelOnScreen{window, display_.Geometry(window)};
        return std::nullopt;
    }

    // The page area as the window shows it.
    QImage Page() const
    {
        display_.PointerAway();
        const std::optional<PanelOnScreen> window = Window();
        if (!window)
            return {};
        const QImage image = display_.Grab(window->window);
        return image.copy(0, window->MenuHeight(), image.width(), geometry::kPageHeight);
    }

    // A click on the thumb (it takes the focus and moves nothing), then a key.
    bool KeyOnFader(Point fader, const QString& key)
    {
        const QImage page = Page();
        const std::optional<int> top = ThumbTop(page, fader);
        const std::optional<PanelOnScreen> window = Window();
        if (!top || !window)
            return false;
        const QSize thumb = controls::BitmapResourceSize(res::kChannelFaderThumb);
        const Point grip{fader.x + geometry::kFaderThumbX + thumb.width() / 2,
                         *top + thumb.height() / 2};
        display_.Click(window->OnScreen(grip));
        display_.Xdo({"key", key});
        return true;
    }

    // A press on one point of the page, moved to another and released there.
    bool Drag(Point from, Point to)
    {
        const std::optional<PanelOnScreen> window = Window();
        if (!window)
            return false;
        display_.Drag(window->OnScreen(from), window->OnScreen(to));
        return true;
    }

private:
    Desktop& display_;
    QProcess panel_;
};

QJsonObject Card1State()
{
    const Run state = Qlnmsg({"state", "--json"});
    if (state.exitCode != 0)
        return {};
    return QJsonDocument::fromJson(state.output).object().value("cards").toArray().at(0).toObject();
}

QJsonObject StripSide(const QJsonObject& card, int strip, const char* side)
{
    return card.value("mixer")
        .toObject()
        .value("strips")
        .toArray()
        .at(strip)
        .toObject()
        .value(side)
        .toObject();
}

const QList<Comparison>& Comparisons()
{
    static const QList<Comparison> comparisons{
        {"Wave 1 both to -12 dB",
         "/m",
         // From -8 dB one Page Down (four steps) reaches -12 dB; Uniform
         // Volume Control is on in a fresh profile, so the right side follows.
         {{"volume", "1", "Wave 1", "both", "-8"}},
         [](Session& session) { return session.KeyOnFader(Wave1LeftFader(), "Next"); },
         {"volume", "1", "Wave 1", "both", "-12"},
         [](const QJsonObject& card) {
             return StripSide(card, 1, "left").value("volume").toInt() == -12 &&
                    StripSide(card, 1, "right").value("volume").toInt() == -12;
         },
         [](const QImage& page) {
             return QList<int>{ThumbTop(page, Wave1LeftFader()).value_or(-1),
                               ThumbTop(page, Wave1RightFader()).value_or(-1)};
         }},
        {"Input 1/2 onto the Veyra A's In 1,2",
         "/n",
         // A Veyra A from Add Inputs, in row 1.
         {{"raw", "0x111", QString::number(cmd::AddVeyraA), "0"}},
         [](Session& session) {
             return session.Drag(veyralink::LinkPort(), veyralink::LinkJack());
         },
         {"link", "1", "Input 1/2", "Veyra A In 1,2"},
         [](const QJsonObject& card) {
             for (const QJsonValue& input :
                  card.value("routing").toObject().value("inputs").toArray())
                 if (input.toObject().value("port") == "Input 1/2")
                     return input.toObject().value("link") == "Veyra A 1 In 1,2";
             return false;
         },
         [](const QImage& page) {
             if (!veyralink::ShowsBox(page))
                 return QList<int>{-1};
             return QList<int>{
                 ShareInColour(page, veyralink::LinkPixels(), veyralink::LinkColour()) >= 0.95};
         }},
    };
    return comparisons;
}

} // namespace

class TestRemoteRequests : public QObject
{
    Q_OBJECT

    Desktop display;

private slots:
    void initTestCase()
    {
        if (const QString why = display.Start(); !why.isEmpty())
            QSKIP(qPrintable("No X server for the session (" + why + ")"));
        QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(),
                 "xdotool is not installed (./run test installs it)");
    }

    void cleanupTestCase() { display.Stop(); }

    void aRequestEqualsThePageGesture_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < Comparisons().size(); ++row)
            QTest::newRow(Comparisons().at(row).name) << row;
    }
    void aRequestEqualsThePageGesture()
    {
        QFETCH(int, row);
        const Comparison& comparison = Comparisons().at(row);
        const auto run = [&](bool onThePage, QStringList& setters, QList<int>& shown) {
            Session session(display);
            QVERIFY2(session.Start(comparison.page), "the panel shows its first page");
            for (const QStringList& words : comparison.prepare)
                QCOMPARE(Qlnmsg(words).exitCode, 0);
            QList<int> before;
            QVERIFY(WaitFor([&] {
                before = comparison.pageShows(session.Page());
                return !before.contains(-1);
            }));
            const int mark = LogLines();
            if (onThePage) {
                QVERIFY(comparison.gesture(session));
            } else {
                const Run request = Qlnmsg(comparison.request);
                QCOMPARE(request.errors, QByteArray());
                QCOMPARE(request.exitCode, 0);
            }
            QVERIFY2(WaitFor([&] { return comparison.stateShows(Card1State()); }),
                     "state --json shows the edit");
            setters = SettersFrom(mark);
            QVERIFY2(WaitFor([&] {
                         shown = comparison.pageShows(session.Page());
                         return !shown.contains(-1) && shown != before;
                     }),
                     "the page shows the edit");
        };
        QStringList onPage;
        QList<int> pageShown;
        run(true, onPage, pageShown);
        if (QTest::currentTestFailed())
            return;
        QStringList byRequest;
        QList<int> requestShown;
        run(false, byRequest, requestShown);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!onPage.isEmpty());
        QCOMPARE(byRequest, onPage);
        QCOMPARE(requestShown, pageShown);
    }
};

QTEST_MAIN(TestRemoteRequests)
#include "TestRemoteRequests.moc"

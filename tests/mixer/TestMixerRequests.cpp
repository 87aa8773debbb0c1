/*
 * Sends the mixer's worded requests to a recording card and checks three things: the calls that
 * reach the card, the commands sent out, and the answer's text. Most cases are rows of one table;
 * Run picks the method for the row's verb and Changes gathers the effects as text to compare.
 * RequestFixture first brings the card to a known state and then clears its log, so a row sees the
 * request's own calls. The remaining tests cover what one request leaves behind for the next:
 * fader positions, the travel's range, the solo lock and the state as read back.
 */
#include "mixer/MixerRequests.h"
#include "tests/mixer/MixerTestSupport.h"

#include <QJsonArray>
#include <QTest>

using namespace mixer;
using testsupport::MixerFixture;

namespace {

// The commands a click or a menu choice would send to the main window.
class RecordingCommands : public platform::CommandTarget
{
public:
    // Kept in the order sent, so a command sent twice would show twice.
    QList<int> ids;
    void OnCommand(platform::Command command) override { ids << command.Id(); }
};

// The card calls that change something, in order, and the commands sent.
QStringList Changes(const testsupport::RecordingCard& card, const RecordingCommands& commands)
{
    // _InitSolo and _SetMute are listed even though no row expects the first, so a solo request
    // that touched either would fail its row.
    QStringList changes =
        card.CallsNamed({"_SetVolume", "_SetPan", "_SetMute", "_SetSoloState", "_InitSolo"});
    // Commands are put after the card calls whatever their real order, so a row expecting both
    // could not tell which came first.
    for (const int id : commands.ids)
        changes << QStringLiteral("command %1").arg(id);
    return changes;
}

struct RequestFixture : MixerFixture
{
    // The base is built first, so card, cards and model exist by the time requests is given them.
    explicit RequestFixture(int kind)
        : MixerFixture(kind), requests(card.Api(), cards, model, commands)
    {
        // Every channel at 0 dB and unmuted, no solo: a card as a user left it.
        const auto& faders = model.Faders();
        // Faders that are not volumes are passed over, so the pans stay as MixerFixture left them;
        // theStateReadsTheCard later reads Wave 1's left pan as -100.
        for (int i = 0; i < model.ActiveFaders(); ++i)
            if (faders[static_cast<std::size_t>(i)].IsVolume())
                card.Api().SetVolume(faders[static_cast<std::size_t>(i)].channelCode, 0);
        // The row that turns an unmuted strip off expects no card call, which holds only because
        // the mutes are cleared here.
        for (int i = 0; i < model.ActiveButtons(); ++i)
            card.Api().SetMute(MixerButtonTable()[static_cast<std::size_t>(i)].channelCode, 0);
        // Drops the calls made just above, or they would come first in what Changes returns.
        card.Clear();
    }

    // A verb not named here runs as a selector request, so a misspelt verb in a row shows up as a
    // wrong answer, not as an unknown verb.
    RequestAnswer Run(const QString& verb, const QStringList& words)
    {
        if (verb == "volume")
            return requests.Volume(words);
        if (verb == "pan")
            return requests.Pan(words);
        if (verb == "mute")
            return requests.Mute(words);
        if (verb == "solo")
            return requests.Solo(words);
        if (verb == "preset")
            return requests.Preset(words);
        return requests.Selector(words);
    }

    // Must stay declared before requests: members are built in this order, and requests is given
    // this object in its constructor.
    RecordingCommands commands;
    MixerRequests requests;
};

} // namespace

// Each test builds its own RequestFixture, so a solo or a range set in one starts afresh in the
// next.
class TestMixerRequests : public QObject
{
    Q_OBJECT

private slots:
    // Each verb's names and values, on each edition: the card calls (or the
    // command) the page's gesture sends, or the one line that refuses it.
    void verbs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("volBoth");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("changes");
        // An empty rejection means the request must be done; otherwise it must fail with exactly
        // this text. An empty changes list fits both cases, since a request can succeed with
        // nothing to do.
        QTest::addColumn<QString>("rejection");

        const QStringList none;
        // The card counts half decibels below 0 dB, so -12 dB is sent as 24. Code 1 is Wave 1's
        // left side and code 2 its right.
        QTest::newRow("one side, options off")
            << 0 << 0 << "volume" << QStringList{"Wave 1", "left", "-12"}
            << QStringList{"_SetVolume 1 24 -> 1"} << "";
        // The named side is written first and the other follows, hence code 2 before code 1. Names
        // and sides match in any case.
        QTest::newRow("one side follows Uniform Volume Control")
            << 0 << 1 << "volume" << QStringList{"wave 1", "RIGHT", "-12"}
            << QStringList{"_SetVolume 2 24 -> 1", "_SetVolume 1 24 -> 1"} << "";
        // -12.5 dB would be 25 half decibels, but the fader moves in whole decibels: it goes to
        // -13 dB, sent as 26.
        QTest::newRow("both gangs with the option off, rounded to the step")
            << 0 << 0 << "volume" << QStringList{"1", "both", "-12.5"}
            << QStringList{"_SetVolume 1 26 -> 1", "_SetVolume 2 26 -> 1"} << "";
        // Strip 0 is the Master. Its right side is 10 * 65536 + 2 = 655362, and 72 dB is 144 half
        // decibels.
        QTest::newRow("the master by number, to the narrow range's end")
            << 0 << 0 << "volume" << QStringList{"0", "right", "-72"}
            << QStringList{"_SetVolume 655362 144 -> 1"} << "";
        // One step past the end is refused outright, not cut back to -72.
        QTest::newRow("beyond the fader's travel")
            << 0 << 0 << "volume" << QStringList{"Input 4", "left", "-73"} << none
            << "-73 dB is beyond the fader's travel; the Input 4 faders go from 0 down to -72 dB "
               "on card 1";
        QTest::newRow("an unknown strip")
            << 0 << 0 << "volume" << QStringList{"Wave 9", "both", "-12"} << none
            << "no strip \"Wave 9\" on card 1; the strips are Master, Wave 1, Wave 2, Wave 3, "
               "Wave 4, S/PDIF Out, S/PDIF In, Input 1, Input 2, Input 3, Input 4 (or 0-10)";
        // Names and the number range both shrink with the edition: kind 2 has eight strips, so
        // 0-7.
        QTest::newRow("a strip the edition lacks")
            << 2 << 0 << "mute" << QStringList{"Input 3", "left", "on"} << none
            << "no strip \"Input 3\" on card 1; the strips are Master, Wave 1, Wave 2, Wave 3, "
               "Wave 4, S/PDIF Out, S/PDIF In, Input 1 (or 0-7)";
        QTest::newRow("kind 6's MIDI strip")
            << 6 << 0 << "volume" << QStringList{"midi", "left", "-3"}
            << QStringList{"_SetVolume 393217 6 -> 1"} << "";
        QTest::newRow("an unknown side")
            << 0 << 0 << "volume" << QStringList{"Wave 1", "middle", "-3"} << none
            << "no side \"middle\"; the sides are left, right, both";
        // Input 1 is strip 7 by number, but its codes are 5 * 65536 + 1 and + 2, so a strip's
        // number cannot be used to work out its code.
        QTest::newRow("pan both: the left pan, then the right")
            << 0 << 1 << "pan" << QStringList{"Input 1", "both", "0"}
            << QStringList{"_SetPan 327681 0 -> 1", "_SetPan 327682 0 -> 1"} << "";
        QTest::newRow("a pan out of range")
            << 0 << 0 << "pan" << QStringList{"Wave 2", "left", "101"} << none
            << "no pan \"101\"; a pan goes from -100 (full left) through 0 (centre) to 100 "
               "(full right)";
        QTest::newRow("the master has no pan")
            << 4 << 0 << "pan" << QStringList{"master", "left", "0"} << none
            << "the Master strip has no pan; the strips with pans are Wave 1, Wave 2, Wave 3, "
               "Wave 4, S/PDIF Out, S/PDIF In, Input 1";
        QTest::newRow("mute both gangs")
            << 0 << 0 << "mute" << QStringList{"Wave 2", "both", "on"}
            << QStringList{"_SetMute 65537 1 -> 1", "_SetMute 65538 1 -> 1"} << "";
        // Both sides of the Master share code 655363, so "right" mutes the whole strip with one
        // call.
        QTest::newRow("the master's one mute")
            << 0 << 0 << "mute" << QStringList{"Master", "right", "1"}
            << QStringList{"_SetMute 655363 1 -> 1"} << "";
        // The request still counts as done although the card hears nothing.
        QTest::newRow("a mute already in the state is left alone")
            << 0 << 0 << "mute" << QStringList{"Wave 2", "both", "off"} << none << "";
        QTest::newRow("an unknown state")
            << 0 << 0 << "mute" << QStringList{"Wave 2", "left", "maybe"} << none
            << "no state \"maybe\"; the states are on, off, 1, 0";
        QTest::newRow("solo both counts once and keeps the mutes")
            << 0 << 0 << "solo" << QStringList{"S/PDIF In", "both", "on"}
            << QStringList{"_SetSoloState 589825 1 -> 1", "_SetSoloState 589826 1 -> 1"} << "";
        QTest::newRow("the master has no solo")
            << 0 << 0 << "solo" << QStringList{"Master", "left", "on"} << none
            << "the Master strip has no solo; the strips with a solo are Wave 1, Wave 2, Wave 3, "
               "Wave 4, S/PDIF Out, S/PDIF In, Input 1, Input 2, Input 3, Input 4";
        // The command is the request's whole effect; it makes none of the card calls that Changes
        // lists.
        QTest::newRow("a preset as its button's click")
            << 0 << 0 << "preset" << QStringList{"3"} << QStringList{"command 4713"} << "";
        QTest::newRow("no preset 5") << 0 << 0 << "preset" << QStringList{"5"} << none
                                     << "no preset \"5\"; the presets are 1, 2, 3, 4";
        QTest::newRow("a selector's entry as the menu's command")
            << 2 << 0 << "selector" << QStringList{"s/pdif out", "S/PDIF In"}
            << QStringList{"command 32816"} << "";
        QTest::newRow("a selector's entry by numbers")
            << 2 << 0 << "selector" << QStringList{"2", "3"} << QStringList{"command 32818"} << "";
        // Entries are numbered from 1, unlike strips, which start at 0.
        QTest::newRow("an entry the selector lacks")
            << 2 << 0 << "selector" << QStringList{"Output 1/2", "Wave S/PDIF Out"} << none
            << "no entry \"Wave S/PDIF Out\" in the Output 1/2 selector; its entries are Output "
               "Mixer, S/PDIF In, Wave Out, Input 1/2 In (or 1-4)";
        QTest::newRow("an edition without selectors")
            << 6 << 0 << "selector" << QStringList{"S/PDIF Out", "1"} << none
            << "card 1 has no source selectors on its Mixer page";
    }
    void verbs()
    {
        QFETCH(int, kind);
        QFETCH(int, volBoth);
        QFETCH(QString, verb);
        QFETCH(QStringList, words);
        QFETCH(QStringList, changes);
        QFETCH(QString, rejection);
        RequestFixture f(kind);
        // Set after the fixture is built, so it bears on the request alone and not on the setup.
        f.model.volBoth = volBoth;
        const RequestAnswer answer = f.Run(verb, words);
        // The text is compared before the flag, so a failing row prints the answer it got.
        QCOMPARE(answer.text, rejection);
        QCOMPARE(answer.done, rejection.isEmpty());
        QCOMPARE(Changes(f.card, f.commands), changes);
        // Moving both sides must not leave the user's own option switched on; the "both" row that
        // starts at 0 would show it.
        QCOMPARE(f.model.volBoth, volBoth);
    }

    // The faders move at once: the moved one and the side that follows.
    void theFadersShowAGangedVolume()
    {
        RequestFixture f(0);
        f.model.volBoth = 0;
        QVERIFY(f.requests.Volume({"Wave 1", "both", "-12"}).done);
        // Positions 1 and 9 are the volume faders of Wave 1's left and right sides.
        QCOMPARE(f.controls.shown.value(1), -12);
        QCOMPARE(f.controls.shown.value(9), -12);
        QVERIFY(f.requests.Pan({"Wave 1", "left", "-40"}).done);
        // A pan fader shows the pan plus 100: -40 + 100 = 60.
        QCOMPARE(f.controls.shown.value(16), 60);
    }

    // The wide range lets a channel fader go to -144 dB; the master keeps
    // its 73 positions until a range is chosen from the menu.
    void theRangeRuleSetsTheTravel()
    {
        RequestFixture f(0);
        // Sets the field alone, without SelectRange. That is enough for the channel faders but
        // leaves the Master at 0 to -72.
        f.model.selectRange = 1;
        QVERIFY(f.requests.Volume({"Wave 1", "left", "-144"}).done);
        QVERIFY(!f.requests.Volume({"Master", "left", "-73"}).done);
        // Choosing the range properly also widens the Master, so the same strip now accepts -144.
        f.model.SelectRange(1);
        QVERIFY(f.requests.Volume({"Master", "left", "-144"}).done);
        // Two calls and no more: the refused -73 sent nothing, and SelectRange wrote no volume.
        // 144 dB is 288 half decibels.
        QCOMPARE(f.card.CallsNamed({"_SetVolume"}),
                 QStringList({"_SetVolume 1 288 -> 1", "_SetVolume 655361 288 -> 1"}));
    }

    // A solo in force locks the channel mutes: the request says so and the
    // card gets nothing; the master's mute still acts.
    void aSoloLocksTheChannelMutes()
    {
        RequestFixture f(0);
        QVERIFY(f.requests.Solo({"Wave 1", "left", "on"}).done);
        QCOMPARE(f.model.m_nSolo, 1);
        f.card.Clear();
        // Wave 3 is not the soloed strip, which shows that the lock covers the other channels too.
        const RequestAnswer locked = f.requests.Mute({"Wave 3", "left", "on"});
        QVERIFY(!locked.done);
        QCOMPARE(locked.text, QStringLiteral("the mutes of card 1 are locked while a solo is in "
                                             "force; only the Master mute acts"));
        QVERIFY(f.requests.Mute({"Master", "both", "on"}).done);
        // The single entry also proves that the locked request reached no mute on the card.
        QCOMPARE(f.card.CallsNamed({"_SetMute"}), QStringList({"_SetMute 655363 1 -> 1"}));
    }

    // Reading sets nothing and says what the page would show.
    void theStateReadsTheCard()
    {
        RequestFixture f(0);
        QVERIFY(f.requests.Volume({"Wave 1", "both", "-12"}).done);
        QVERIFY(f.requests.Mute({"Wave 1", "right", "on"}).done);
        // From here on the log holds only what ReadState does, so an empty Changes means the read
        // altered nothing.
        f.card.Clear();
        const QJsonObject state = f.requests.ReadState();
        QCOMPARE(Changes(f.card, f.commands), QStringList());
        const QJsonArray strips = state.value("strips").toArray();
        QCOMPARE(strips.size(), 11);
        const QJsonObject wave1 = strips.at(1).toObject();
        QCOMPARE(wave1.value("name").toString(), QStringLiteral("Wave 1"));
        QCOMPARE(wave1.value("left").toObject().value("volume").toInt(), -12);
        QCOMPARE(wave1.value("right").toObject().value("volume").toInt(), -12);
        QCOMPARE(wave1.value("right").toObject().value("mute").toBool(), true);
        QCOMPARE(wave1.value("left").toObject().value("pan").toInt(), -100);
        // The key is left out altogether, so a reader can tell "no pan" from a pan of 0.
        QVERIFY(!strips.at(0).toObject().value("left").toObject().contains("pan"));
        // The text has a line for each side: this one says mute off although the right side is
        // muted. The padding is part of the comparison.
        QCOMPARE(MixerRequests::StateText(state).at(2),
                 QStringLiteral("Wave 1       left   -12 dB  pan -100  mute off  solo off"));
    }
};

QTEST_GUILESS_MAIN(TestMixerRequests)
#include "TestMixerRequests.moc"

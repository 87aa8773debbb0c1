#include "app/PanelWindow.h"
#include "card/RequestVerbs.h"
#include "controls/CSlider.h"
#include "mixer/MixerPage.h"
#include "tests/app/PanelShellFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

platform::ChannelMessage Request(const QStringList& words)
{
    return {platform::message::Request, 0, 0, card::request::EncodeWords(words)};
}

} // namespace

using shelltest::Setters;

// The request message on the whole main window and a recording card: the
// card word, the card's selection as its card button makes it, and the reads
// of state addressing the current card again.
class TestRemoteRequests : public shelltest::PanelFixture
{
    Q_OBJECT

    platform::ChannelReply Send(app::PanelWindow& window, const QStringList& words)
    {
        return window.OnChannelMessage(Request(words), platform::Companion{});
    }

private slots:
    void init() { Reset(); }

    // Another card is selected first, exactly as its card button does,
    // and then the gesture runs on it; the page's faders show it.
    void anotherCardIsSelectedFirst()
    {
        auto viaButton = Start(0, {}, 2);
        QVERIFY(viaButton);
        card->Clear();
        viaButton->SelectCard(1);
        const QStringList buttonCalls = Setters(*card);
        QVERIFY(!buttonCalls.isEmpty());
        QCOMPARE(buttonCalls.first(), QStringLiteral("_WFSetCardNumber 1 -> 1"));
        viaButton.reset();

        Reset();
        auto window = Start(0, {}, 2);
        QVERIFY(window);
        card->Clear();
        const platform::ChannelReply reply =
            Send(*window, {"volume", "2", "Wave 1", "both", "-12"});
        QCOMPARE(reply.result, card::request::kDone);
        QCOMPARE(reply.data, QByteArray());
        QCOMPARE(window->Cards().currentCard, 1);
        const QStringList gesture{"_SetVolume 1 24 -> 1", "_SetVolume 2 24 -> 1"};
        QCOMPARE(Setters(*card), buttonCalls + gesture);
        // Entry 1 and 9: Wave1's left and right volume faders.
        for (const int entry : {1, 9}) {
            auto* fader =
                qobject_cast<controls::CSlider*>(window->MixerControlsPage()->FaderWindow(entry));
            QVERIFY(fader);
            QCOMPARE(fader->ReportedValue() - (window->Mixer().FaderPositions(entry) - 1), -12);
        }
    }

    void theCardWordIsChecked_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("beyond the cards") << QStringList{"mute", "3", "Wave 1", "left", "on"}
                                          << QByteArray("no card \"3\"; the cards are 1 to 2");
        QTest::newRow("cards count from 1")
            << QStringList{"preset", "0", "1"} << QByteArray("no card \"0\"; the cards are 1 to 2");
        QTest::newRow("too few words") << QStringList{"volume", "1", "Wave 1"}
                                       << QByteArray("no verb \"volume\" takes 2 words");
    }
    void theCardWordIsChecked()
    {
        QFETCH(QStringList, words);
        QFETCH(QByteArray, text);
        auto window = Start(0, {}, 2);
        QVERIFY(window);
        card->Clear();
        const platform::ChannelReply reply = Send(*window, words);
        QCOMPARE(reply.result, card::request::kRejected);
        QCOMPARE(reply.data, text);
        QCOMPARE(Setters(*card), QStringList());
        QCOMPARE(window->Cards().currentCard, 0);
    }

    // A request refused on another card gives the current card back, as its
    // card button would: the panel ends as it was.
    void aRefusalOnAnotherCardSelectsTheCurrentOneAgain()
    {
        auto window = Start(0, {}, 2);
        QVERIFY(window);
        card->Clear();
        const platform::ChannelReply reply =
            Send(*window, {"volume", "2", "Wave 9", "both", "-12"});
        QCOMPARE(reply.result, card::request::kRejected);
        QVERIFY(reply.data.startsWith("no strip \"Wave 9\" on card 2"));
        QCOMPARE(window->Cards().currentCard, 0);
        const QStringList setters = Setters(*card);
        QVERIFY(!setters.isEmpty());
        QCOMPARE(setters.first(), QStringLiteral("_WFSetCardNumber 1 -> 1"));
        QVERIFY(setters.lastIndexOf(QStringLiteral("_WFSetCardNumber 0 -> 1")) > 0);
        QVERIFY(!setters.join('\n').contains("_SetVolume"));
    }

    // The other card is addressed for its reads only; nothing is set and
    // the current card stays selected and addressed.
    void stateReadsEveryCardAndKeepsTheCurrentOne()
    {
        auto window = Start(0, {}, 2);
        QVERIFY(window);
        QCOMPARE(Send(*window, {"volume", "1", "Master", "left", "-5"}).result,
                 card::request::kDone);
        card->Clear();
        const platform::ChannelReply reply = Send(*window, {"state", "--json"});
        QCOMPARE(reply.result, card::request::kDone);
        QCOMPARE(Setters(*card),
                 QStringList({"_WFSetCardNumber 1 -> 1", "_WFSetCardNumber 0 -> 1"}));
        QCOMPARE(window->Cards().currentCard, 0);
        const QJsonArray cards =
            QJsonDocument::fromJson(reply.data).object().value("cards").toArray();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0).toObject().value("current").toBool(), true);
        const QJsonObject master = cards.at(0)
                                       .toObject()
                                       .value("mixer")
                                       .toObject()
                                       .value("strips")
                                       .toArray()
                                       .at(0)
                                       .toObject();
        QCOMPARE(master.value("left").toObject().value("volume").toInt(), -5);
        const QJsonObject hardware = cards.at(1).toObject().value("hardware").toObject();
        QCOMPARE(hardware.value("clockSource").toString(), QStringLiteral("Internal Master Clock"));
        QVERIFY(hardware.value("latency").toString().endsWith(" ms"));
    }
};

QTEST_MAIN(TestRemoteRequests)
#include "TestRemoteRequests.moc"

#include "mixer/MixerModel.h"
#include "tests/support/RecordingCard.h"

#include <QTest>

using namespace mixer;

class TestMixerModel : public QObject
{
    Q_OBJECT

private slots:
    void buttonTableOrderAndTexts()
    {
        const auto& table = MixerButtonTable();
        QCOMPARE(table[0].id, 3011);
        QCOMPARE(table[0].channelCode, 0xA0003);
        QCOMPARE(QLatin1String(table[0].tooltip), QLatin1String("Mute Master Volume"));
        QCOMPARE(QLatin1String(table[1].tooltip), QLatin1String("Mute Wave1 Left"));
        QCOMPARE(table[2].id, 4000);
        // S/PDIF In sits on strip 5 but is channel 9.
        QCOMPARE(QLatin1String(table[11].tooltip), QLatin1String("Mute S/PDIF In Left"));
        QCOMPARE(table[11].channelCode, 9 * 65536 + 1);
        QCOMPARE(table[11].id, 3005);
        QCOMPARE(QLatin1String(table[15].tooltip), QLatin1String("Solo Wave1 Left"));
        QCOMPARE(table[15].id, 6000);
        QCOMPARE(QLatin1String(table[28].tooltip), QLatin1String("Solo Input1 Right"));
        QCOMPARE(QLatin1String(table[31].tooltip), QLatin1String("Solo Input2 Left"));
        QCOMPARE(QLatin1String(table[35].tooltip), QLatin1String("Mute Input4 Left"));
        QCOMPARE(table[35].channelCode, 8 * 65536 + 1);
        QCOMPARE(QLatin1String(table[40].tooltip), QLatin1String("Solo Input4 Right"));
        QCOMPARE(table[40].id, 7009);
    }

    void activeCountsAndSolosByEdition_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("solos");
        QTest::newRow("full") << 0 << 41 << 20;
        QTest::newRow("kind 2") << 2 << 29 << 14;
        QTest::newRow("kind 4") << 4 << 29 << 14;
        QTest::newRow("kind 6") << 6 << 33 << 16;
    }
    void activeCountsAndSolosByEdition()
    {
        QFETCH(int, kind);
        QFETCH(int, buttons);
        QFETCH(int, solos);
        const ActiveCounts counts = ActiveEntryCounts(kind);
        QCOMPARE(counts.buttons, buttons);
        int found = 0;
        for (int i = 0; i < counts.buttons; ++i)
            found += MixerButtonTable()[static_cast<std::size_t>(i)].IsSolo() ? 1 : 0;
        QCOMPARE(found, solos);
    }

    void restoreSolosSendsTheSnapshotOfTheCurrentCard()
    {
        testsupport::RecordingCard card(2);
        card::CardContext cards;
        cards.cardCount = 2;
        cards.currentCard = 1;
        MixerModel model(card.Api(), cards);
        model.soloCount[1] = 3;
        model.soloSnapshot[1][15] = 1;
        model.soloSnapshot[0][16] = 1;
        model.RestoreSolos();
        QCOMPARE(model.m_nSolo, 3);
        const QStringList solos = card.CallsNamed({"_SetSoloState"});
        QCOMPARE(solos.size(), 20);
        QCOMPARE(solos.first(), QStringLiteral("_SetSoloState 1 1 -> 1"));
        QCOMPARE(solos.at(1), QStringLiteral("_SetSoloState 2 0 -> 1"));
    }
};

QTEST_GUILESS_MAIN(TestMixerModel)
#include "TestMixerModel.moc"

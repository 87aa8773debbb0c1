/*
 * Drives MixerFile against a recording card and checks how settings travel between an INI-style
 * file, the card and the panel. The card logs each call as text, such as "_SetVolume 1 20 -> 1":
 * function, arguments, result. A typical test prepares values, runs one load, save or
 * initialization, then compares the log, the card's values and the controls. Units change on the
 * way: the card counts half decibels of attenuation, while file and faders use whole decibels.
 * Pans run from -100 to 100 on the card and in the file, and from 0 to 200 on the faders.
 */
#include "mixer/MixerFile.h"
#include "mixer/MixerModel.h"
#include "tests/mixer/MixerTestSupport.h"
#include "tests/support/RecordingCard.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace mixer;
using testsupport::MixerFixture;

namespace {

QStringList CallsNamed(const testsupport::RecordingCard& card, const char* name)
{
    return card.CallsNamed({QString::fromLatin1(name)});
}

// Everything the mixer files cover, read from the card.
struct CardMixerState
{
    // Index i is entry i of the kind 0 table, so volumes (0 to 288 half decibels) and pans (-100
    // to 100) share one list and need the table to tell them apart.
    QList<int> faders;  // volume or pan per fader entry
    QList<int> buttons; // mute or solo per button entry

    // Reads through the card's getters and not the model, so a comparison shows what the card
    // ended up with even where the panel displays something else.
    static CardMixerState Read(const card::CardApi& api)
    {
        CardMixerState state;
        for (const MixerFaderEntry& e : MixerFaderTable(0))
            state.faders << (e.IsVolume() ? api.GetVolume(e.channelCode)
                                          : api.GetPan(e.channelCode));
        for (const MixerButtonEntry& e : MixerButtonTable())
            state.buttons << (e.IsMute() ? api.GetMuteState(e.channelCode)
                                         : api.GetSoloState(e.channelCode));
        return state;
    }
};

} // namespace

class TestMixerFile : public QObject
{
    Q_OBJECT

private slots:
    // Cards count from 0 and presets from 1. The first digit is the card plus one, the second the
    // preset as given: card 2 with preset 2 gives save32.env.
    void presetPath_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("path");
        QTest::newRow("first") << 0 << 1 << "/data/save11.env";
        QTest::newRow("card 3, preset 2") << 2 << 2 << "/data/save32.env";
        QTest::newRow("last") << 3 << 4 << "/data/save44.env";
    }
    void presetPath()
    {
        QFETCH(int, card);
        QFETCH(int, preset);
        QFETCH(QString, path);
        QCOMPARE(MixerFile::PresetPath(QStringLiteral("/data"), card, preset), path);
    }

    // A reset needs both at least 20 mutes on and at least 20 volumes at the bottom. The rows
    // straddle that limit: 21 mutes less 1 still resets, less 2 does not; 22 volumes less 2 still
    // resets, less 3 does not.
    void freshCardIsReset_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("unmuted"); // channel mutes switched off first
        QTest::addColumn<int>("raised");  // channel volumes raised first
        QTest::addColumn<bool>("reset");
        QTest::newRow("22 down, 21 mutes on") << 0 << 0 << 0 << true;
        QTest::newRow("20 mutes on") << 0 << 1 << 0 << true;
        QTest::newRow("19 mutes on") << 0 << 2 << 0 << false;
        QTest::newRow("20 down") << 0 << 0 << 2 << true;
        QTest::newRow("19 down") << 0 << 0 << 3 << false;
        // Kind 2 has 15 active mutes, which could not reach 20, so the count has to take in the
        // inactive strips too.
        QTest::newRow("kind 2 counts every entry") << 2 << 0 << 0 << true;
        QTest::newRow("kind 2, 19 mutes on") << 2 << 2 << 0 << false;
    }
    void freshCardIsReset()
    {
        QFETCH(int, kind);
        QFETCH(int, unmuted);
        QFETCH(int, raised);
        QFETCH(bool, reset);
        QTemporaryDir systemDir;
        // Pans are kept under [Volume] beside the volumes. The pans not given here must fall back
        // to their defaults, and Input4's is applied even on kind 2, where that strip is inactive.
        testsupport::WriteFile(systemDir.filePath("current.env"),
                               "[Volume]\r\nWave1 Left Pan=-30\r\nInput4 Right Pan=12\r\n");
        MixerFixture f(kind);
        // Both loops start at entry 1 because entry 0 belongs to the master.
        for (int i = 1; i <= unmuted; ++i)
            f.Api().SetMute(MixerButtonTable()[static_cast<std::size_t>(i)].channelCode, 0);
        for (int i = 1; i <= raised; ++i)
            f.Api().SetVolume(MixerFaderTable(kind)[static_cast<std::size_t>(i)].channelCode, 100);
        // Drops the calls made by the setup but keeps the card's values, which the checks below
        // depend on.
        f.card.Clear();
        MixerFile files(f.Api(), f.cards, f.model);
        files.InitFreshCard(systemDir.path());

        const ActiveCounts active = ActiveEntryCounts(kind);
        if (!reset) {
            QCOMPARE(f.card.CallsNamed({"_SetVolume", "_SetPan", "_SetMute", "_SetSoloState"}),
                     QStringList{});
            // A volume raised to 100 half decibels shows as -50; an untouched one sits at 288 and
            // shows as -144.
            QCOMPARE(f.controls.asked.value(1), raised >= 1 ? -50 : -144);
            QCOMPARE(f.controls.asked.value(16), 0);
            QCOMPARE(f.controls.buttons.value(1), unmuted >= 1 ? 0 : 1);
            QCOMPARE(f.controls.buttons.value(3), 1);
            QCOMPARE(f.controls.asked.size(), active.faders);
            QCOMPARE(f.controls.buttons.size(), active.buttons);
            return;
        }
        QStringList volumes;
        QStringList pans;
        // The expected calls walk the whole table, while the control counts below use the active
        // entries: the card is reset even where the panel has no fader.
        for (const MixerFaderEntry& e : MixerFaderTable(kind)) {
            if (e.IsVolume()) {
                volumes << QStringLiteral("_SetVolume %1 0 -> 1").arg(e.channelCode);
                continue;
            }
            const QString key = QString::fromLatin1(e.tooltip);
            // A default is a fader position, so 100 comes off to get the card's pan: 200 becomes
            // 100 and 0 becomes -100.
            const int pan = key == "Wave1 Left Pan"     ? -30
                            : key == "Input4 Right Pan" ? 12
                                                        : e.defaultPosition - 100;
            pans << QStringLiteral("_SetPan %1 %2 -> 1").arg(e.channelCode).arg(pan);
        }
        QCOMPARE(volumes.size(), 22);
        QCOMPARE(CallsNamed(f.card, "_SetVolume"), volumes);
        QCOMPARE(CallsNamed(f.card, "_SetPan"), pans);
        QStringList mutes;
        for (const MixerButtonEntry& e : MixerButtonTable())
            if (e.IsMute())
                mutes << QStringLiteral("_SetMute %1 0 -> 1").arg(e.channelCode);
        QCOMPARE(CallsNamed(f.card, "_SetMute"), mutes);
        QCOMPARE(f.card.CallsNamed({"_SetSoloState", "_InitSolo"}), QStringList{});

        QCOMPARE(f.controls.asked.size(), active.faders);
        QCOMPARE(f.controls.asked.value(1), 0);
        QCOMPARE(f.controls.asked.value(0), 0);
        // The file's -30 plus 100 gives position 70. Wave1 Right Pan is not in the file and stays
        // at its default, 200.
        QCOMPARE(f.controls.asked.value(16), 70);
        QCOMPARE(f.controls.asked.value(17), 200);
        QCOMPARE(f.controls.buttons.size(), active.buttons);
        for (int state : f.controls.buttons)
            QCOMPARE(state, 0);
    }

    void saveAndLoadReproduceTheCard()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("mine.env");
        MixerFixture f;
        const auto& faders = MixerFaderTable(0);
        // The remainders keep volumes within 0 to 288 and pans within -100 to 100. Neighbouring
        // entries of a kind get different values, so one stored under the wrong key would show.
        for (std::size_t i = 0; i < faders.size(); ++i) {
            const int n = static_cast<int>(i);
            if (faders[i].IsVolume())
                f.Api().SetVolume(faders[i].channelCode, (n * 13 + 8) % 289);
            else
                f.Api().SetPan(faders[i].channelCode, (n * 17) % 201 - 100);
        }
        f.Api().SetVolume(1, 21); // Wave1 left at -10.5 dB
        const auto& buttons = MixerButtonTable();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].IsMute())
                f.Api().SetMute(buttons[i].channelCode, static_cast<int>(i % 2));
        // These are the solos of Wave2 left and Input4 right, entries 17 and 40. They go through
        // the model, not the card, so that the count and the snapshot are filled too.
        f.model.OnSoloPressed(6001, 1);
        f.model.OnSoloPressed(7009, 1);
        QCOMPARE(f.model.soloCount[0], 2);
        const CardMixerState saved = CardMixerState::Read(f.Api());

        MixerFile files(f.Api(), f.cards, f.model);
        QVERIFY(files.SaveMixerFile(path));
        const QByteArray text = testsupport::ReadFile(path);
        QVERIFY(text.contains("[Volume]"));
        // The file holds whole decibels, cut towards zero: 21 half steps are written as -10 and
        // load again as 20.
        QVERIFY(text.contains("Wave1 Left Volume=-10\n"));
        // The key is the table's tooltip exactly as spelled, with no space before Volume. With a
        // different text, files already saved would no longer match and the default would load.
        QVERIFY(text.contains("S/PDIF Out RightVolume="));
        QVERIFY(text.contains("Solo Wave2 Left=1\n"));
        QVERIFY(text.contains("Solo Input4 Right=1\n"));
        QVERIFY(text.contains("m_nSolo=2\n"));

        // The card powered afresh, the panel's solo record gone.
        testsupport::RecordingCard fresh;
        f.model.soloCount = {};
        f.model.soloSnapshot = {};
        f.model.m_nSolo = 0;
        files.LoadMixerFile(path);

        const CardMixerState loaded = CardMixerState::Read(f.Api());
        for (int i = 0; i < saved.faders.size(); ++i) {
            const bool volume = faders[static_cast<std::size_t>(i)].IsVolume();
            // Whole decibels: an odd number of half-decibel steps loses one.
            const int expected = volume ? saved.faders[i] / 2 * 2 : saved.faders[i];
            QCOMPARE(loaded.faders[i], expected);
        }
        QCOMPARE(loaded.faders[1], 20);
        QCOMPARE(loaded.buttons, saved.buttons);
        // The count comes back from m_nSolo in the file and the snapshot from the solo keys.
        QCOMPARE(f.model.m_nSolo, 2);
        QCOMPARE(f.model.soloCount[0], 2);
        QCOMPARE(f.model.soloSnapshot[0][17], 1);
        QCOMPARE(f.model.soloSnapshot[0][40], 1);
        QCOMPARE(f.model.soloSnapshot[0][15], 0);
        QCOMPARE(f.controls.asked.value(1), -10);
        QCOMPARE(f.controls.buttons.value(17), 1);
    }

    // The expected lines are a fresh card's values: volume -144, right pan 100, mute 1, solo 0.
    void saveWritesTheActiveEntries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("full") << 0 << QStringList{"Input4 Right Pan=100", "Solo Input4 Right=0"}
                              << QStringList{"Midi"};
        QTest::newRow("kind 2") << 2 << QStringList{"Input1 Right Pan=100", "Solo Input1 Right=0"}
                                << QStringList{"Input2", "Input3", "Input4"};
        // On kind 6 the fader table says Midi while the button table keeps Input2, so one file
        // uses both names for the same strip.
        QTest::newRow("kind 6") << 6
                                << QStringList{"Midi Left Volume=-144", "Midi Right Pan=100",
                                               "Mute Input2 Left=1"}
                                << QStringList{"Input2 Left Volume", "Input3", "Input4"};
    }
    void saveWritesTheActiveEntries()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QTemporaryDir dir;
        // Saving updates an existing file in place, so a section the mixer does not use has to
        // survive.
        const QString path =
            testsupport::WriteFile(dir.filePath("kept.env"), "[Other]\nkeep=yes\n");
        MixerFixture f(kind);
        MixerFile files(f.Api(), f.cards, f.model);
        QVERIFY(files.SaveMixerFile(path));
        const QString text = QString::fromLatin1(testsupport::ReadFile(path));
        QVERIFY(text.startsWith("[Other]\nkeep=yes\n"));
        for (const QString& line : present)
            QVERIFY2(text.contains(line + "\n"), qPrintable(line));
        for (const QString& word : absent)
            QVERIFY2(!text.contains(word), qPrintable(word));
    }

    void saveReportsAFolderThatCannotBeWritten()
    {
        QTemporaryDir dir;
        // A plain file stands where a folder is needed, so the save fails whatever rights the user
        // has.
        const QString blocker = testsupport::WriteFile(dir.filePath("file"), "x");
        MixerFixture f;
        MixerFile files(f.Api(), f.cards, f.model);
        QVERIFY(!files.SaveMixerFile(blocker + "/mine.env"));
        QCOMPARE(testsupport::ReadFile(blocker), QByteArray("x"));
    }

    void fullEditionFileLoadsOnKind2()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("full.env");
        {
            MixerFixture full;
            // Input3 left and the Input2 mute belong to strips kind 2 lacks; the 30 on Input1 left
            // has to arrive.
            full.Api().SetVolume(7 * 65536 + 1, 50);
            full.Api().SetVolume(5 * 65536 + 1, 30);
            full.Api().SetMute(6 * 65536 + 1, 0);
            MixerFile files(full.Api(), full.cards, full.model);
            QVERIFY(files.SaveMixerFile(path));
        }
        MixerFixture f(2);
        MixerFile files(f.Api(), f.cards, f.model);
        files.LoadMixerFile(path);
        for (const QString& call : f.card.Calls()) {
            // The second word is the channel code: 327681 / 65536 is channel 5. Channels 6 to 8
            // are Input2 to Input4.
            const int channel = call.section(' ', 1, 1).toInt() / 65536;
            QVERIFY2(channel < 6 || channel > 8, qPrintable(call));
        }
        // Three missing strips with two sides each take 6 off the full edition's 22, 20, 21 and
        // 20.
        QCOMPARE(CallsNamed(f.card, "_SetVolume").size(), 16);
        QCOMPARE(CallsNamed(f.card, "_SetPan").size(), 14);
        QCOMPARE(CallsNamed(f.card, "_SetMute").size(), 15);
        QCOMPARE(CallsNamed(f.card, "_SetSoloState").size(), 14);
        QVERIFY(CallsNamed(f.card, "_SetVolume").contains("_SetVolume 327681 30 -> 1"));
    }

    // Values are converted but not held to a range. The card may refuse one, seen as "-> 0", and
    // the panel still shows it. A row names some of the expected calls, not the full list.
    void hostileFilesArePassedOn_data()
    {
        static constexpr char kBinary[] = "\x00\xff\xfe[Vol\x00ume]\n\x01\x02=\x03\n[Volume]\r\n"
                                          "Wave1 Left Volume=-3junk\r\n\xff\xff=\x80\n[Mute";
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("count");
        const QString top = QString::number(std::numeric_limits<int32_t>::max());
        // Without keys, volumes load as 0 dB, buttons as off, and pans as hard left or hard right
        // by side.
        QTest::newRow("empty") << QByteArray()
                               << QStringList{"_SetVolume 655361 0 -> 1", "_SetPan 2 100 -> 1"}
                               << QStringList{"fader 0 0", "fader 17 200", "button 15 0"} << 0;
        QTest::newRow("missing keys")
            << QByteArray("[Volume]\nWave1 Left Volume=-10\n")
            << QStringList{"_SetVolume 1 20 -> 1", "_SetVolume 2 0 -> 1", "_SetPan 1 -100 -> 1"}
            << QStringList{"fader 1 -10", "fader 16 0"} << 0;
        // The -50 under [Other] is ignored. Section and key names match in any case, so -7 is
        // found and sent as 14.
        QTest::newRow("foreign sections and keys")
            << QByteArray("[Other]\nWave1 Left Volume=-50\n[Volume]\nBogus=3\n"
                          "wave1 LEFT volume=-7\n[mute]\nSolo Nothing=1\nMUTE WAVE1 LEFT=1\n")
            << QStringList{"_SetVolume 1 14 -> 1", "_SetMute 1 1 -> 1"}
            << QStringList{"fader 1 -7", "button 1 1"} << 0;
        // The volume is doubled and negated: +20 becomes -40, which the card refuses, yet fader 2
        // is asked for 20.
        QTest::newRow("volume above 0")
            << QByteArray("[Volume]\nWave2 Left Volume=+20\n")
            << QStringList{"_SetVolume 65537 -40 -> 0"} << QStringList{"fader 2 20"} << 0;
        QTest::newRow("pan 500") << QByteArray("[Volume]\nWave1 Right Pan=500\n")
                                 << QStringList{"_SetPan 2 500 -> 0"} << QStringList{"fader 17 600"}
                                 << 0;
        QTest::newRow("mute 7") << QByteArray("[Mute]\nMute Wave1 Left=7\n")
                                << QStringList{"_SetMute 1 7 -> 1"} << QStringList{"button 1 7"}
                                << 0;
        QTest::newRow("solo 3, count -4")
            << QByteArray("[Mute]\nSolo Wave1 Left=3\nm_nSolo=-4\n")
            << QStringList{"_SetSoloState 1 3 -> 1"} << QStringList{"button 15 3"} << -4;
        // The explicit length keeps the embedded zero bytes, where a C string would end, and
        // leaves out the terminator. "-3junk" is read as -3 and sent as 6.
        QTest::newRow("binary bytes")
            << QByteArray(kBinary, sizeof(kBinary) - 1)
            << QStringList{"_SetVolume 1 6 -> 1", "_SetMute 655363 0 -> 1"}
            << QStringList{"fader 1 -3"} << 0;
        // Both values end at the 32-bit maximum instead of wrapping, and the 100 added for the
        // pan's position does not push it over.
        QTest::newRow("beyond 32 bits")
            << QByteArray("[Volume]\nWave1 Left Volume=-99999999999\nWave1 Left Pan=99999999999\n")
            << QStringList{"_SetVolume 1 " + top + " -> 0", "_SetPan 1 " + top + " -> 0"}
            << QStringList{"fader 16 " + top} << 0;
    }
    void hostileFilesArePassedOn()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, shown);
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString path = testsupport::WriteFile(dir.filePath("hostile.env"), contents);
        MixerFixture f;
        // A leftover count, so that a file without m_nSolo is seen to set 0 and not just leave the
        // old value.
        f.model.m_nSolo = 5;
        MixerFile files(f.Api(), f.cards, f.model);
        files.LoadMixerFile(path);
        const QStringList made = f.card.Calls();
        for (const QString& call : calls)
            QVERIFY2(made.contains(call), qPrintable(call));
        for (const QString& line : shown)
            QVERIFY2(f.controls.log.contains(line), qPrintable(line));
        // Every entry is loaded, whatever the file lacks.
        QCOMPARE(CallsNamed(f.card, "_SetVolume").size(), 22);
        QCOMPARE(CallsNamed(f.card, "_SetPan").size(), 20);
        QCOMPARE(CallsNamed(f.card, "_SetMute").size(), 21);
        QCOMPARE(CallsNamed(f.card, "_SetSoloState").size(), 20);
        QCOMPARE(f.model.m_nSolo, count);
        QCOMPARE(f.model.soloCount[0], count);
    }

    void missingPresetFileSetsTheDefaults()
    {
        QTemporaryDir dir;
        MixerFixture f;
        // A fresh card already has its pans at the defaults and its solos off, so both are moved
        // away first; otherwise a load that skipped them would pass.
        for (const MixerFaderEntry& e : MixerFaderTable(0))
            if (e.IsPan())
                f.Api().SetPan(e.channelCode, 0);
        f.Api().SetSoloState(65537, 1);
        f.model.m_nSolo = 1;
        f.model.soloCount[0] = 1;
        MixerFile files(f.Api(), f.cards, f.model);
        files.LoadMixerFile(MixerFile::PresetPath(dir.path(), 0, 3));

        const CardMixerState state = CardMixerState::Read(f.Api());
        const auto& faders = MixerFaderTable(0);
        for (int i = 0; i < state.faders.size(); ++i) {
            const MixerFaderEntry& e = faders[static_cast<std::size_t>(i)];
            // The low half of the code is the side: 1 is left, with its pan at position 0, and 2
            // is right, at position 200.
            const int side = e.channelCode % 65536;
            QCOMPARE(state.faders[i], e.IsVolume() ? 0 : side == 1 ? -100 : 100);
            QCOMPARE(f.controls.asked.value(i), e.IsVolume() ? 0 : side == 1 ? 0 : 200);
        }
        QCOMPARE(state.buttons, QList<int>(41, 0));
        QCOMPARE(f.controls.buttons.size(), 41);
        for (int shown : f.controls.buttons)
            QCOMPARE(shown, 0);
        QCOMPARE(f.model.m_nSolo, 0);
        QCOMPARE(f.model.soloCount[0], 0);
        QVERIFY(!QFile::exists(MixerFile::PresetPath(dir.path(), 0, 3)));
    }
};

// Runs without a display, since the controls are recorded and not drawn. The .moc include is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMixerFile)
#include "TestMixerFile.moc"

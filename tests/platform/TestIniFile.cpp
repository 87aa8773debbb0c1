/*
 * Checks an INI reader and writer against real files below the sandbox root: lookup, typed reads,
 * edits of the held text and what a save does to its target. Table rows supply raw bytes, which go
 * through WriteFile into an IniFile, and the tests compare a found value or the whole text. Edits
 * change the text that Contents returns; the disk is reached by Save, so the save tests read the
 * file back on their own. The folder is removed before a test or row starts, which lets fixed file
 * names be used again. The stage test also shares a list with the save observer it installs.
 */
#include "platform/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

using platform::IniFile;

namespace {

// Byte strings that may hold NUL bytes.
template <size_t N> QByteArray Bytes(const char (&text)[N])
{
    // N counts the literal's closing NUL, so N - 1 drops that one and keeps the NULs inside:
    // "a\0b" has N = 4 and gives 3 bytes. Built from the pointer alone, the array would end at the
    // first NUL.
    return QByteArray(text, N - 1);
}

QString IniDir()
{
    return testsupport::SandboxRoot() + QStringLiteral("/ini");
}

QString IniPath(const QString& name)
{
    return IniDir() + u'/' + name;
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row, so no row can
    // read a file that an earlier one left.
    void init() { QDir(IniDir()).removeRecursively(); }

    void find_data();
    void find();
    void missingFileGivesDefaults();
    void typedReads_data();
    void typedReads();
    void write_data();
    void write();
    void writeInt_data();
    void writeInt();
    void loadSaveKeepsEveryByte();
    void parseProfileInt_data();
    void parseProfileInt();
    void saveMakesFolderAndLeavesNoTemporary();
    void saveOntoFolderFails();
    void failedSaveKeepsPreviousFile();
    void saveStagesKeepTheTargetWhole();
    void writesKeepTheIndexInStepWithTheText();
};

// Rows with found set to false carry an empty value, which find() doesn't compare.
void TestIniFile::find_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("value");

    // 1 << 20 is 1048576 bytes. The rows below use it as a value, as a line to get past and as a
    // last line with no newline.
    const QByteArray big(1 << 20, 'x');
    QTest::newRow("names ignore case") << QByteArray("[Setup]\nPath=D:\\Cards\n") << "sETUP"
                                       << "path" << true << QByteArray("D:\\Cards");
    // Blanks and tabs go from around the section name, the key and the value, but the blank inside
    // "x y" stays.
    QTest::newRow("blanks trimmed")
        << QByteArray("  [ Setup ]  \n \t Path  =   x y \t\n") << "Setup"
        << "Path" << true << QByteArray("x y");
    QTest::newRow("first duplicated key") << QByteArray("[S]\nk=1\nK=2\n") << "S"
                                          << "k" << true << QByteArray("1");
    // This row and the next use the same text. The search settles on the first section whose name
    // matches: a gives 1 and not 3, and b, which stands only under the later [s], counts as
    // missing.
    QTest::newRow("first duplicated section")
        << QByteArray("[S]\na=1\n[T]\nb=2\n[s]\na=3\nb=4\n") << "S"
        << "a" << true << QByteArray("1");
    QTest::newRow("key only in a later duplicate section")
        << QByteArray("[S]\na=1\n[T]\nb=2\n[s]\na=3\nb=4\n") << "S"
        << "b" << false << QByteArray();
    QTest::newRow("key of the next section") << QByteArray("[S]\na=1\n[T]\nb=2\n") << "S"
                                             << "b" << false << QByteArray();
    QTest::newRow("missing section") << QByteArray("[S]\nk=1\n") << "T"
                                     << "k" << false << QByteArray();
    QTest::newRow("comment is no key") << QByteArray("[S]\n;k=1\nk=2\n") << "S"
                                       << "k" << true << QByteArray("2");
    // A line with no equals sign holds no key, and it doesn't end the search either: k=2 on the
    // next line is still found.
    QTest::newRow("line without equals") << QByteArray("[S]\nk\nk=2\n") << "S"
                                         << "k" << true << QByteArray("2");
    QTest::newRow("key before any section") << QByteArray("k=1\n[S]\n") << "S"
                                            << "k" << false << QByteArray();
    // An empty value is a found value. The optional has to be set and hold no bytes, unlike the
    // rows where the key is missing.
    QTest::newRow("empty value") << QByteArray("[S]\nk=\n") << "S"
                                 << "k" << true << QByteArray("");
    // The first equals sign divides the line, so later ones belong to the value.
    QTest::newRow("equals sign in value") << QByteArray("[S]\nk=a=b\n") << "S"
                                          << "k" << true << QByteArray("a=b");
    QTest::newRow("text after section name") << QByteArray("[S] ; note\nk=1\n") << "S"
                                             << "k" << true << QByteArray("1");
    QTest::newRow("CRLF") << QByteArray("[S]\r\nk=7\r\n") << "S"
                          << "k" << true << QByteArray("7");
    QTest::newRow("last line without newline") << QByteArray("[S]\nk=7") << "S"
                                               << "k" << true << QByteArray("7");
    // A value runs on to its line end, through a NUL byte. Code that treated the line as a C
    // string would return "a".
    QTest::newRow("NUL bytes in value") << Bytes("[S]\nk=a\0b\n") << "S"
                                        << "k" << true << Bytes("a\0b");
    // Lines that aren't text must neither open a section nor end one: the binary line after [S]
    // leaves k inside S.
    QTest::newRow("binary lines around")
        << Bytes("\xff\xfe\0\x01garbage\n[S]\n\x80\x81\0\n k = v \n\xc0[\n") << "S"
        << "k" << true << QByteArray("v");
    QTest::newRow("1 MB value") << "[S]\nbig=" + big + "\nk=5\n"
                                << "S"
                                << "big" << true << big;
    QTest::newRow("key after 1 MB line") << "[S]\nbig=" + big + "\nk=5\n"
                                         << "S"
                                         << "k" << true << QByteArray("5");
    QTest::newRow("1 MB line without newline") << "[S]\nk=5\n" + big << "S"
                                               << "k" << true << QByteArray("5");
}

void TestIniFile::find()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QByteArray, value);

    const IniFile ini(testsupport::WriteFile(IniPath("find.ini"), contents));
    QVERIFY(ini.Existed());
    const auto result = ini.Find(section, key);
    QCOMPARE(result.has_value(), found);
    // Reading an empty optional is undefined, so the value is looked at only where the row expects
    // one. The comparison above has already shown that both agree.
    if (found)
        QCOMPARE(*result, value);
    // Loading and searching leave the text as it was read, with its blanks, line ends and binary
    // bytes.
    QCOMPARE(ini.Contents(), contents);
}

void TestIniFile::missingFileGivesDefaults()
{
    const QString path = IniPath("missing.ini");
    const IniFile ini(path);
    QVERIFY(!ini.Existed());
    QCOMPARE(ini.ReadInt("Inner", "SpdifOut_Card0", 9999), 9999);
    QCOMPARE(ini.ReadString("Setup", "Path", "@"), QString("@"));
    QVERIFY(!ini.Find("Setup", "Path"));
    QVERIFY(ini.Contents().isEmpty());
    // Reading defaults must not create the file as a side effect.
    QVERIFY(!QFileInfo::exists(path));
}

void TestIniFile::typedReads_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("number") << QByteArray("k=12") << 12 << "12";
    QTest::newRow("blanks around number") << QByteArray("k= -7 ") << -7 << "-7";
    // A key that is there but holds no number reads as 0, not as the caller's default. The default
    // 4242 stands for a missing key alone.
    QTest::newRow("not a number") << QByteArray("k=abc") << 0 << "abc";
    QTest::newRow("empty") << QByteArray("k=") << 0 << "";
    QTest::newRow("missing key gives defaults") << QByteArray("other=1") << 4242 << "dflt";
    // A matching pair of quotes is taken off for both reads, so the number inside still parses.
    QTest::newRow("double quotes dropped") << QByteArray("k=\"12\"") << 12 << "12";
    // Blanks inside the quotes survive, which gives a file a way to hold text that starts or ends
    // with a blank.
    QTest::newRow("single quotes dropped") << QByteArray("k=' a b '") << 0 << " a b ";
    // A quote without its partner stays in the text, and as it is no digit the number reads as 0.
    QTest::newRow("unmatched quote kept") << QByteArray("k=\"12") << 0 << "\"12";
    QTest::newRow("UTF-8 text") << QByteArray("k=Z\xc3\xbcrich") << 0
                                << QString::fromUtf8("Zürich");
}

void TestIniFile::typedReads()
{
    QFETCH(QByteArray, line);
    QFETCH(int, number);
    QFETCH(QString, text);

    // The defaults asked for below, 4242 and "dflt", are the expected result of the missing-key
    // row alone, so a default returned by mistake shows in the other rows.
    const IniFile ini(testsupport::WriteFile(IniPath("typed.ini"), "[S]\n" + line + "\n"));
    QCOMPARE(ini.ReadInt("S", "k", 4242), number);
    QCOMPARE(ini.ReadString("S", "k", "dflt"), text);
}

void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // The whole line is rebuilt: "  k = 5 " becomes "k=9" and loses its blanks. The section is
    // asked for as "s" and matches [S], while the k under [T] is left alone.
    QTest::newRow("replace in place, other lines kept")
        << QByteArray("; head\n[S]\nA=1\n  k = 5 \n; mid\nB=2\n[T]\nk=3\n") << "s"
        << "9" << QByteArray("; head\n[S]\nA=1\nk=9\n; mid\nB=2\n[T]\nk=3\n");
    QTest::newRow("replace the first duplicated key") << QByteArray("[S]\nk=1\nk=2\n") << "S"
                                                      << "9" << QByteArray("[S]\nk=9\nk=2\n");
    QTest::newRow("replace in the first duplicated section")
        << QByteArray("[S]\nk=1\n[s]\nk=2\n") << "S"
        << "9" << QByteArray("[S]\nk=9\n[s]\nk=2\n");
    // The new key goes right after a=1, ahead of the two blank lines, so the gap before [T] keeps
    // its size.
    QTest::newRow("append after the last non-blank line")
        << QByteArray("[S]\na=1\n\n\n[T]\nb=2\n") << "S"
        << "9" << QByteArray("[S]\na=1\nK=9\n\n\n[T]\nb=2\n");
    // A comment counts as a non-blank line, so the key lands below it and above the trailing blank
    // line.
    QTest::newRow("append after a trailing comment") << QByteArray("[S]\na=1\n; c\n\n") << "S"
                                                     << "9" << QByteArray("[S]\na=1\n; c\nK=9\n\n");
    QTest::newRow("append to the first duplicated section")
        << QByteArray("[S]\na=1\n[T]\n[S]\nb=2\n") << "S"
        << "9" << QByteArray("[S]\na=1\nK=9\n[T]\n[S]\nb=2\n");
    // The last line gets the newline it lacked before the key is added; otherwise the result would
    // be "a=1K=9".
    QTest::newRow("append where the file lacks its last newline")
        << QByteArray("[S]\na=1") << "S"
        << "9" << QByteArray("[S]\na=1\nK=9\n");
    // A new section is set off by one blank line. The next row shows that a blank line already at
    // the end is used for this and no second one is added.
    QTest::newRow("new section after a blank line") << QByteArray("[S]\na=1\n") << "T"
                                                    << "9" << QByteArray("[S]\na=1\n\n[T]\nK=9\n");
    QTest::newRow("new section, file ends blank") << QByteArray("[S]\na=1\n\n") << "T"
                                                  << "9" << QByteArray("[S]\na=1\n\n[T]\nK=9\n");
    QTest::newRow("new section, file lacks its last newline")
        << QByteArray("[S]\na=1") << "T"
        << "9" << QByteArray("[S]\na=1\n\n[T]\nK=9\n");
    // With no text before it, the new section gets no blank line, and with no first line to copy
    // from its line end is a plain newline.
    QTest::newRow("empty file") << QByteArray() << "T"
                                << "9" << QByteArray("[T]\nK=9\n");
    // Replacing a line keeps that line's own ending, and the last line, z=2, still has no newline
    // afterwards.
    QTest::newRow("CRLF replace") << QByteArray("[S]\r\nk=1\r\nz=2") << "S"
                                  << "9" << QByteArray("[S]\r\nk=9\r\nz=2");
    QTest::newRow("CRLF append") << QByteArray("[S]\r\na=1\r\n") << "S"
                                 << "9" << QByteArray("[S]\r\na=1\r\nK=9\r\n");
    QTest::newRow("CRLF new section") << QByteArray("[S]\r\na=1\r\n") << "T"
                                      << "9" << QByteArray("[S]\r\na=1\r\n\r\n[T]\r\nK=9\r\n");
    // An added line takes its ending from the first line of the file, not from its neighbour: a=1
    // keeps its CRLF and K=9 gets a plain newline.
    QTest::newRow("first line decides the line end") << QByteArray("[S]\na=1\r\n") << "S"
                                                     << "9" << QByteArray("[S]\na=1\r\nK=9\n");
    QTest::newRow("garbage and binary lines kept")
        << Bytes("\x01\x02\xff\n[S]\n\x80garbage\0\n") << "S"
        << "9" << Bytes("\x01\x02\xff\n[S]\n\x80garbage\0\nK=9\n");
    QTest::newRow("UTF-8 value") << QByteArray("[S]\nk=1\n") << "S" << QString::fromUtf8("Zürich")
                                 << QByteArray("[S]\nk=Z\xc3\xbcrich\n");
    // The value is cut at its line break. Written whole, "[X]" would stand on a line of its own
    // and open a section that the caller never asked for.
    QTest::newRow("value ends at a line break") << QByteArray("[S]\nk=1\n") << "S"
                                                << "a\r\n[X]\nb" << QByteArray("[S]\nk=a\n");
}

void TestIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    const QString path = testsupport::WriteFile(IniPath("write.ini"), before);
    IniFile ini(path);
    // A replaced line keeps the file's spelling of the key, a new line the caller's.
    ini.WriteString(section, "K", value);
    QCOMPARE(ini.Contents(), after);
    QVERIFY(ini.Save());
    QCOMPARE(testsupport::ReadFile(path), after);

    const IniFile reread(path);
    // section(u'\r', 0, 0) is the part before the first CR: "a" for the row with a line break in
    // its value, the whole value for the others. The key is read as "k" although it was written as
    // "K".
    QCOMPARE(reread.ReadString(section, "k", "missing"), value.section(u'\r', 0, 0));
}

void TestIniFile::writeInt_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("zero") << 0 << QByteArray("Router0=0");
    QTest::newRow("negative") << -42 << QByteArray("Router0=-42");
    QTest::newRow("largest") << INT_MAX << QByteArray("Router0=2147483647");
    // INT_MIN has no positive counterpart in an int, so code that negated the number before
    // printing its digits would overflow here.
    QTest::newRow("smallest") << INT_MIN << QByteArray("Router0=-2147483648");
}

void TestIniFile::writeInt()
{
    QFETCH(int, value);
    QFETCH(QByteArray, line);

    // The file doesn't exist and isn't saved: the text is built in memory from nothing, and both
    // checks below look at that text.
    IniFile ini(IniPath("int.ini"));
    ini.WriteInt("Inner", "Router0", value);
    QCOMPARE(ini.Contents(), "[Inner]\n" + line + "\n");
    QCOMPARE(ini.ReadInt("inner", "router0", 7), value);
}

void TestIniFile::loadSaveKeepsEveryByte()
{
    // A file with CRLF line ends, 8-bit text, comments, odd spacing, a NUL
    // byte, a long binary line and no newline after the last line.
    QByteArray binary;
    // As 7 is odd, any 256 steps in a row give all 256 byte values. The newline is swapped for
    // 'n', first at i = 1 where 1 * 7 + 3 = 10, so the 300000 bytes stay one line; NUL and CR
    // remain in it.
    for (int i = 0; i < 300000; ++i)
        binary += static_cast<char>((i * 7 + 3) % 256 == '\n' ? 'n' : (i * 7 + 3) % 256);
    // The literal is split after the second \xe9 because the next letter, c, is a hex digit and
    // would be read as part of the escape.
    const QByteArray fileBytes = Bytes("; Fr\xe9quence d'\xe9"
                                       "chantillonnage\r\n"
                                       "[Hardware]\r\n"
                                       "  CodecSampleRate_Card0 = 44100  \r\n"
                                       "Unknown\tKey=\0x\r\n"
                                       "\r\n") +
                                 binary + "\r\n[Solo]\r\nm_nSolo0=3";
    const QString path = testsupport::WriteFile(IniPath("crlf.ini"), fileBytes);

    // A save without an edit must write back what was loaded, byte for byte.
    QVERIFY(IniFile(path).Save());
    QCOMPARE(testsupport::ReadFile(path), fileBytes);

    IniFile ini(path);
    ini.WriteInt("HARDWARE", "codecsamplerate_card0", 48000);
    QVERIFY(ini.Save());
    QByteArray expected = fileBytes;
    // Only the line's text changes in the expected bytes. Its CRLF and everything around it, the
    // binary line included, must come through the edit.
    expected.replace("  CodecSampleRate_Card0 = 44100  ", "CodecSampleRate_Card0=48000");
    QCOMPARE(testsupport::ReadFile(path), expected);
}

void TestIniFile::parseProfileInt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("digits") << QByteArray("12") << 12;
    QTest::newRow("blanks and minus") << QByteArray(" -7 ") << -7;
    QTest::newRow("tab and plus") << QByteArray("\t+5") << 5;
    QTest::newRow("leading zeros") << QByteArray("007") << 7;
    // Parsing stops at the first character that isn't a digit and keeps what it has: 12 here, 0
    // for the rows where no digit comes first.
    QTest::newRow("digits then letters") << QByteArray("12abc") << 12;
    QTest::newRow("letters") << QByteArray("abc") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("minus alone") << QByteArray("-") << 0;
    QTest::newRow("blank between sign and digits") << QByteArray("- 3") << 0;
    // No hex is read: the leading 0 is the number and the x ends it.
    QTest::newRow("hex prefix") << QByteArray("0x10") << 0;
    QTest::newRow("largest") << QByteArray("2147483647") << INT_MAX;
    QTest::newRow("smallest") << QByteArray("-2147483648") << INT_MIN;
    // Numbers too large for an int stop at its limits rather than wrap. The row of 5000 nines
    // shows that this must hold however many digits follow.
    QTest::newRow("saturates up") << QByteArray("99999999999") << INT_MAX;
    QTest::newRow("saturates down") << QByteArray("-99999999999") << INT_MIN;
    QTest::newRow("very long") << QByteArray(5000, '9') << INT_MAX;
    // The literal is in two pieces because "\05" would be one octal escape. Bytes() then gives
    // three bytes: '4', NUL and '5'.
    QTest::newRow("NUL ends digits") << Bytes("4\0"
                                              "5")
                                     << 4;
}

void TestIniFile::parseProfileInt()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QCOMPARE(platform::ParseProfileInt(text), value);
}

void TestIniFile::saveMakesFolderAndLeavesNoTemporary()
{
    const QString folder = IniDir() + QStringLiteral("/a/b/c");
    IniFile ini(folder + QStringLiteral("/new.ini"));
    ini.WriteInt("MAIN Setting", "CurrentCardNumber", 1);
    // None of the folders a, b and c exists yet, so Save has to create all three levels.
    QVERIFY(ini.Save());
    QCOMPARE(testsupport::ReadFile(ini.Path()),
             QByteArray("[MAIN Setting]\nCurrentCardNumber=1\n"));
    // Hidden entries are listed too, so a temporary file with a dot name would also be caught.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"new.ini"});
}

void TestIniFile::saveOntoFolderFails()
{
    // A folder sits where the file should go, and a file can't be renamed over a folder, so Save
    // has to report failure and leave the folder in place.
    const QString path = IniPath("taken");
    QVERIFY(QDir().mkpath(path));
    IniFile ini(path);
    ini.WriteInt("S", "k", 1);
    QVERIFY(!ini.Save());
    QVERIFY(QFileInfo(path).isDir());
}

void TestIniFile::failedSaveKeepsPreviousFile()
{
    // Permission bits don't hold root back, so as root the save below would succeed and the test
    // would prove nothing.
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
    const QString folder = IniDir() + QStringLiteral("/readonly");
    const QByteArray old("[S]\r\nk=1\r\n; keep me\r\n");
    const QString path = testsupport::WriteFile(folder + QStringLiteral("/old.ini"), old);
    IniFile ini(path);
    ini.WriteInt("S", "k", 2);
    ini.WriteInt("T", "n", 3);

    QVERIFY(chmod(QFile::encodeName(folder).constData(), 0500) == 0);
    // The write permission comes back even when a check below returns early; without it init()
    // couldn't delete old.ini from this folder for the next test.
    const auto restore = qScopeGuard([&] { chmod(QFile::encodeName(folder).constData(), 0700); });
    QVERIFY(!ini.Save());
    QCOMPARE(testsupport::ReadFile(path), old);
    // The failed save must leave no temporary file behind either.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"old.ini"});
}

namespace {

// What the target held at each stage of a save the observer saw.
struct StageRecord
{
    platform::SaveStage stage;
    QString path;
    QByteArray target;
};
// The observer lambda captures nothing and appends here, so the test clears the list before it
// saves.
QList<StageRecord> g_stages;

} // namespace

void TestIniFile::saveStagesKeepTheTargetWhole()
{
    const QByteArray old("[S]\nk=1\n");
    const QString path = testsupport::WriteFile(IniPath("staged.ini"), old);
    IniFile ini(path);
    // A hundred added keys make the new text far longer than the 8 old bytes, so a target written
    // in part would match neither version.
    for (int key = 0; key < 100; ++key)
        ini.WriteInt("S", QStringLiteral("k%1").arg(key), key);
    g_stages.clear();
    // The target is read from disk inside the callback. Once Save has returned, the state at the
    // earlier stages can no longer be seen.
    platform::SetSaveObserver([](platform::SaveStage stage, const QString& saved) {
        g_stages.append({stage, saved, testsupport::ReadFile(saved)});
    });
    // The observer isn't tied to this IniFile, so it is taken out again however the test ends;
    // otherwise saves of later tests would reach it.
    const auto unset = qScopeGuard([] { platform::SetSaveObserver(nullptr); });
    QVERIFY(ini.Save());

    using platform::SaveStage;
    // Checked first, as the loop below indexes three records.
    QCOMPARE(g_stages.size(), 3);
    const SaveStage order[] = {SaveStage::PartWritten, SaveStage::Written, SaveStage::Renamed};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(g_stages[i].stage, order[i]);
        QCOMPARE(g_stages[i].path, path);
    }
    // Until the rename the target is the old file, whole; then the new one.
    QCOMPARE(g_stages[0].target, old);
    QCOMPARE(g_stages[1].target, old);
    QCOMPARE(g_stages[2].target, ini.Contents());
}

// The index a file keeps while it is written to finds what a fresh read of
// the text it would save finds, after every write of a long mixed sequence:
// names in other cases, keys of duplicate sections, keys before any section,
// new sections and keys, blank lines and comments where keys get appended, and
// a key and value that make their line open a section.
void TestIniFile::writesKeepTheIndexInStepWithTheText()
{
    const QByteArray start("k=0\r\n[S]\r\na=1\r\n\r\n; note\r\n[T]\r\nb=2\r\n[s]\r\na=3\r\nc=4\r\n"
                           "[ U ] tail\r\n\r\n");
    IniFile ini(testsupport::WriteFile(IniPath("index.ini"), start));
    const QStringList sections{"S", "s", "T", "t", "U", "V", "w", ""};
    // "[w" with a value holding "]" makes a line that opens a section.
    const QStringList keys{"a", "A", "b", "c", "C", "k", "new", "NEW", "[w"};
    // The seed is fixed, so the sequence is the same on every run and the step number in a failure
    // message leads back to the same write.
    quint32 seed = 12345;
    const auto next = [&seed](int bound) {
        // The unsigned product wraps at 32 bits by definition. The result comes from the upper
        // half, because the low bits of such a generator repeat after few steps, and lies between
        // 0 and bound - 1.
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 16) % quint32(bound));
    };
    for (int step = 0; step < 300; ++step) {
        const QString section = sections[next(int(sections.size()))];
        const QString key = keys[next(int(keys.size()))];
        // Strings start with "]" at steps divisible by 7. If step 14 writes such a string under
        // the key "[w", the line reads "[w=]14" and opens a section called "w=".
        if (next(2) == 0)
            ini.WriteInt(section, key, step);
        else
            ini.WriteString(section, key,
                            QString::fromLatin1(step % 7 == 0 ? "]%1" : "v%1").arg(step));
        // The fresh object parses the current text from scratch, while ini relies on what it kept
        // up to date through its writes. Comparing all 8 * 9 = 72 name pairs after each step ties
        // a mismatch to the write that caused it; two missing values count as equal.
        const IniFile fresh(testsupport::WriteFile(IniPath("fresh.ini"), ini.Contents()));
        for (const QString& s : sections)
            for (const QString& k : keys)
                QVERIFY2(ini.Find(s, k) == fresh.Find(s, k),
                         qPrintable(QStringLiteral("step %1, [%2] %3").arg(step).arg(s, k)));
    }
    // Lines the writes did not touch keep their CRLF endings.
    QVERIFY(ini.Contents().startsWith("k="));
    QVERIFY(ini.Contents().contains("\r\n; note\r\n"));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "TestIniFile.moc"

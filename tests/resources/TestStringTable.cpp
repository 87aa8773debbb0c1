/*
 * Checks the text that res::LoadString gives for an id, both for ids that have one and for ids
 * that do not. text_data() fills a table of ids and expected strings, and Qt Test runs text() once
 * per row, so a new string needs only a new row. A null QString in the table stands for an id
 * without text.
 */
#include "resources/StringTable.h"

#include <QTest>

class TestStringTable : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
};

void TestStringTable::text_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");

    QTest::newRow("drivers in use")
        << 57000
        << QStringLiteral("Some Application has opened the drivers.\n"
                          "This operation requires the drivers to be closed "
                          "before it can proceed.\n"
                          "Please Quit all applications using the audio "
                          "hardware.");
    QTest::newRow("Default") << 57006 << QStringLiteral("Default");
    QTest::newRow("More Colours") << 57007 << QStringLiteral("More Colours...");
    QTest::newRow("default file question")
        << 57008 << QStringLiteral("This will Modify default file.\n\nContinue?");
    QTest::newRow("warning caption") << 57009 << QStringLiteral("Warning!");
    QTest::newRow("help page not opened")
        << 57010
        << QStringLiteral("The help page %1 could not be opened: no program to open it was found.");
    QTest::newRow("short name") << 57344 << QStringLiteral("WF");
    QTest::newRow("product name") << 57345 << QStringLiteral("Wirefield");
    QTest::newRow("Remove Inputs") << 57346 << QStringLiteral("Remove Inputs");
    QTest::newRow("box 1") << 131 << QStringLiteral("Veyra A");
    QTest::newRow("box 2") << 175 << QStringLiteral("Universal Box");
    QTest::newRow("box 3") << 133 << QStringLiteral("Corral Master");
    QTest::newRow("box 4") << 134 << QStringLiteral("Plinth Synth");
    QTest::newRow("box 5") << 177 << QStringLiteral("Ormand Station");
    QTest::newRow("box 6") << 179 << QStringLiteral("Tessel Input");
    QTest::newRow("box 7") << 185 << QStringLiteral("Strand Modulator");
    QTest::newRow("box 8") << 186 << QStringLiteral("Stelle Converter");
    QTest::newRow("box 9") << 566 << QStringLiteral("Veyra B");
    // The ids without text sit in a gap between known ids, at zero, below zero and past the
    // highest; -131 is the negative of the known id 131, so a lookup that dropped the sign would
    // return a name here.
    QTest::newRow("unknown, between two") << 57001 << QString();
    QTest::newRow("unknown, below all") << 0 << QString();
    QTest::newRow("unknown, negative") << -131 << QString();
    QTest::newRow("unknown, above all") << 65535 << QString();
    QTest::newRow("picture without a name") << 138 << QString();
}

void TestStringTable::text()
{
    QFETCH(int, id);
    QFETCH(QString, expected);
    const QString text = res::LoadString(id);
    QCOMPARE(text, expected);
    // QCOMPARE treats a null QString and an empty one as equal, so this second check is what tells
    // a missing text from an empty one.
    QCOMPARE(text.isNull(), expected.isNull());
}

QTEST_GUILESS_MAIN(TestStringTable)
#include "TestStringTable.moc"

// The manual pages as a reader gets them: formatted by groff without a
// warning, rendered by man, and naming everything the program's --help lists.
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

QString PagePath(const QString& page)
{
    return QStringLiteral(QUILLON_MAN_DIR "/") + page;
}

// The page as man shows it on an 80-column terminal.
testsupport::Finished Rendered(const QString& page)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MANWIDTH", "80");
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("MANPAGER", "cat");
    return testsupport::RunProgram("man", {"-l", PagePath(page)}, environment);
}

// The rendered text with the words hyphenated at a line's end joined again.
QString RenderedText(const QString& page)
{
    return QString::fromUtf8(Rendered(page).out)
        .replace(QRegularExpression(QStringLiteral("\u2010\\n\\s*")), QString());
}

// The macro lines of a page: ".SH NAME" gives {"SH", "NAME"}, quotes and
// the escaped hyphen undone.
QList<QStringList> MacroLines(const QString& page)
{
    QList<QStringList> lines;
    for (QString line : QString::fromUtf8(testsupport::ReadFile(PagePath(page))).split('\n')) {
        if (!line.startsWith('.'))
            continue;
        line.replace(QLatin1String("\\-"), QLatin1String("-"));
        QStringList words;
        for (const QRegularExpressionMatch& word :
             QRegularExpression(QStringLiteral("\"([^\"]*)\"|(\\S+)")).globalMatch(line.mid(1)))
            words.append(word.captured(1) + word.captured(2));
        lines.append(words);
    }
    return lines;
}

// The first word of each .TP entry's tag: an option, a command, a variable.
QSet<QString> TaggedWords(const QString& page)
{
    QSet<QString> tags;
    const QList<QStringList> lines = MacroLines(page);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].value(0) == u"TP" && lines[i + 1].size() > 1)
            tags.insert(lines[i + 1][1]);
    return tags;
}

// What the usage lists: the "--word" options anywhere, and the commands,
// the words that begin an entry of the usage's indented list.
QStringList Options(const QString& usage)
{
    QStringList options;
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("(?<![\\w-])(--[a-z][a-z0-9-]*)")).globalMatch(usage))
        if (!options.contains(match.captured(1)))
            options.append(match.captured(1));
    return options;
}
QStringList Commands(const QString& usage)
{
    QStringList commands;
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("^  ([a-z][a-z0-9-]*)(?= |$)"),
                            QRegularExpression::MultilineOption)
             .globalMatch(usage))
        commands.append(match.captured(1));
    return commands;
}

bool HasWord(const QString& text, const QString& word)
{
    return text.contains(QRegularExpression(
        QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(word))));
}

void AddPages()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("hasCommands");
    QTest::newRow("quillonpanel") << "quillonpanel.1" << QStringLiteral(QUILLON_PANEL_PATH)
                                  << false;
    QTest::newRow("WF") << "WF.1" << QStringLiteral(QUILLON_WF_PATH) << false;
    QTest::newRow("qlnmsg") << "qlnmsg.1" << QStringLiteral(QUILLON_QLNMSG_PATH) << true;
}

} // namespace

class TestManPages : public QObject
{
    Q_OBJECT

private slots:
    void groffFormatsEveryPageWithoutAWarning_data() { AddPages(); }
    void groffFormatsEveryPageWithoutAWarning()
    {
        QFETCH(QString, page);
        const testsupport::Finished groff =
            testsupport::RunProgram("groff", {"-ww", "-z", "-man", PagePath(page)});
        QCOMPARE(groff.status, 0);
        QCOMPARE(groff.err, QByteArray());
    }

    void manRendersEveryPage_data() { AddPages(); }
    void manRendersEveryPage()
    {
        QFETCH(QString, page);
        const testsupport::Finished man = Rendered(page);
        QCOMPARE(man.status, 0);
        QCOMPARE(man.err, QByteArray());
        const QString text = QString::fromUtf8(man.out);
        const QString name = page.section('.', 0, 0);
        QVERIFY2(text.startsWith(name.toUpper() + "(1)"), qPrintable(text.left(200)));
        QVERIFY2(text.contains("\nNAME\n       " + name + " - "), qPrintable(text));
        // No line runs past the 80 columns.
        for (const QString& line : text.split('\n'))
            QVERIFY2(line.size() <= 80, qPrintable(line));
    }

    void everyPageHasItsSectionsInOrderAndTheVersion_data() { AddPages(); }
    void everyPageHasItsSectionsInOrderAndTheVersion()
    {
        QFETCH(QString, page);
        QStringList sections;
        QStringList title;
        for (const QStringList& line : MacroLines(page)) {
            if (line.value(0) == u"SH")
                sections.append(line.mid(1).join(' '));
            if (line.value(0) == u"TH")
                title = line;
        }
        const QStringList wanted = {"NAME",  "SYNOPSIS",    "DESCRIPTION", "OPTIONS", "ENVIRONMENT",
                                    "FILES", "EXIT STATUS", "EXAMPLES",    "SEE ALSO"};
        qsizetype next = 0;
        for (const QString& section : wanted) {
            next = sections.indexOf(section, next);
            QVERIFY2(next >= 0, qPrintable(section + " in " + sections.join(", ")));
        }
        QCOMPARE(title.value(1), page.section('.', 0, 0).toUpper());
        QCOMPARE(title.value(2), "1");
        QVERIFY2(title.value(4).endsWith(" " QUILLON_VERSION), qPrintable(title.join(' ')));
    }

    // Each option and command of the usage is the tag of an entry of its
    // own, and the reader sees it.
    void everyPageNamesWhatTheUsageLists_data() { AddPages(); }
    void everyPageNamesWhatTheUsageLists()
    {
        QFETCH(QString, page);
        QFETCH(QString, program);
        QFETCH(bool, hasCommands);
        const testsupport::Finished help = testsupport::RunProgram(program, {"--help"});
        QCOMPARE(help.status, 0);
        const QString usage = QString::fromUtf8(help.out);
        const QStringList options = Options(usage);
        QVERIFY2(options.contains("--help") && options.contains("--version"), qPrintable(usage));
        const QStringList commands = Commands(usage);
        QCOMPARE(!commands.isEmpty(), hasCommands);

        const QString text = RenderedText(page);
        const QSet<QString> tags = TaggedWords(page);
        for (const QString& word : options + commands) {
            QVERIFY2(tags.contains(word), qPrintable(word + " has no entry in " + page));
            QVERIFY2(HasWord(text, word), qPrintable(word + " is not shown by " + page));
        }
    }
};

QTEST_GUILESS_MAIN(TestManPages)
#include "TestManPages.moc"

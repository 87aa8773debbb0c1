/*
 * Checks what PutOnRecentList leaves in the profile, one data row per starting list. A row's
 * entries are written as File0, File1 and so on, one path is put on the list, and all 30 slots are
 * read back. The expected list is padded with empty strings to the same 30 entries, so leftovers
 * in later slots show as a difference. That needs the profile cleared before each row, which
 * init() does.
 */
#include "platform/Profile.h"
#include "settings/RecentFiles.h"
#include "tests/support/TestSupport.h"

#include <QTest>

namespace {

const QString kSection = QStringLiteral("LastFile List");

void SetList(platform::Profile& profile, const QStringList& entries)
{
    for (int i = 0; i < entries.size(); ++i)
        profile.WriteText(kSection, QStringLiteral("File%1").arg(i), entries[i]);
}

// All 30 entries; the profile's default for a missing one is empty.
QStringList List(const platform::Profile& profile)
{
    QStringList list;
    for (int i = 0; i < 30; ++i)
        list.append(profile.ReadText(kSection, QStringLiteral("File%1").arg(i), QString()));
    return list;
}

QStringList Padded(QStringList list)
{
    while (list.size() < 30)
        list.append(QString());
    return list;
}

QStringList Numbered(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("/w/%1.wf").arg(i));
    return list;
}

} // namespace

class TestRecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void init() { testsupport::ClearProfile(); }

    void putOnRecentList_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("empty list") << QStringList{} << "/w/a.wf" << QStringList{"/w/a.wf"};
        QTest::newRow("newest first") << QStringList{"/w/a.wf", "/w/b.wf"} << "/w/c.wf"
                                      << QStringList{"/w/c.wf", "/w/a.wf", "/w/b.wf"};
        QTest::newRow("equal but for case: once, at 0, in the new case")
            << QStringList{"/w/a.wf", "/W/Live.WF", "/w/b.wf"} << "/w/live.wf"
            << QStringList{"/w/live.wf", "/w/a.wf", "/w/b.wf"};
        // A gap, even in File0, does not end the list: entries behind it are kept and packed
        // together.
        QTest::newRow("empty entries skipped")
            << QStringList{"", "/w/a.wf", "", "/w/b.wf"} << "/w/c.wf"
            << QStringList{"/w/c.wf", "/w/a.wf", "/w/b.wf"};
        QTest::newRow("moved up, none left twice")
            << QStringList{"/w/a.wf", "/w/c.wf", "", "/w/b.wf"} << "/w/c.wf"
            << QStringList{"/w/c.wf", "/w/a.wf", "/w/b.wf"};
        // The new path takes slot 0, Numbered(29) moves to slots 1 to 29, and /w/29.wf drops out.
        QTest::newRow("full: 30 kept, the oldest dropped")
            << Numbered(30) << "/w/new.wf" << (QStringList{"/w/new.wf"} + Numbered(29));
        // The path leaves slot 29 as it enters slot 0, so no other entry is lost.
        QTest::newRow("full, the last one again")
            << Numbered(30) << "/w/29.wf" << (QStringList{"/w/29.wf"} + Numbered(29));
    }
    void putOnRecentList()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, path);
        QFETCH(QStringList, after);
        platform::Profile profile;
        SetList(profile, before);
        settings::PutOnRecentList(profile, path);
        QCOMPARE(List(profile), Padded(after));
        // A shift one slot too far would create File30. The default "none" tells a missing key
        // from an empty one.
        QVERIFY(profile.ReadText(kSection, QStringLiteral("File30"), QStringLiteral("none")) ==
                QStringLiteral("none"));
    }
};

QTEST_MAIN(TestRecentFiles)
#include "TestRecentFiles.moc"

#include "resources/Geometry.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WirefieldPanel.h"

#include <QTest>

// Settings files the fuzzer found, loaded and painted on the Wirefield page:
// what a file loads is drawn, and a value the file carries as it is (a box row
// far off the page) draws nothing where it cannot be.
class TestLoadedWirefield : public QObject
{
    Q_OBJECT

private slots:
    void init() { testsupport::ClearProfile(); }

    void foundFilesPaint_data()
    {
        QTest::addColumn<int>("cardCount");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("row");
        // Its number picture lies 3 pixels below an origin already at the largest int.
        QTest::newRow("a numbered box in a row past the largest int")
            << 2
            << QByteArray("[Inner]\nSpdifOut_Card0=1\n[NewSignel BOX0]\nBox02 Type=5\n"
                          "Box02 BoxPosition=77777777o")
            << 2 << 5 << 77777777;
    }

    void foundFilesPaint()
    {
        QFETCH(int, cardCount);
        QFETCH(QByteArray, contents);
        QFETCH(int, slot);
        QFETCH(int, kind);
        QFETCH(int, row);

        testsupport::WirefieldPanel panel(cardCount);
        panel.file.LoadSettings(
            testsupport::WriteFile(testsupport::SandboxRoot() + "/found.wf", contents));
        const routing::BoxView& box = panel.routing.boxSlots[0][static_cast<std::size_t>(slot - 1)];
        QCOMPARE(box.kind, kind);
        QCOMPARE(box.boxRow, row);
        QCOMPARE(box.rect.Height(), geometry::kBoxHeight);

        // The box lies far below the page: its column there stays black.
        const QImage picture = panel.Paint();
        const QRect column(geometry::kBoxColumnX, geometry::BoxOrigin(1).y, geometry::kBoxWidth,
                           geometry::kPageHeight - geometry::BoxOrigin(1).y);
        for (int y = column.top(); y <= column.bottom(); ++y)
            for (int x = column.left(); x <= column.right(); ++x)
                QVERIFY2(picture.pixel(x, y) == qRgb(0, 0, 0),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
};

QTEST_MAIN(TestLoadedWirefield)
#include "TestLoadedWirefield.moc"

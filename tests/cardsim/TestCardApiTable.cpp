/*
 * Checks that a table of function pointers built from the panel's operation list reaches the
 * matching functions of the simulated card. The same list macro is expanded twice, once to fill
 * the table and once to call each entry and compare the name it logs, so an operation added to the
 * list is covered by both.
 */
#include "card/CardApi.h"
#include "tests/cardsim/SimFixture.h"

#include <QtTest>

using namespace cardsimtest;
namespace sim = quillonsim;

namespace {

// Every operation of the simulated card, in the panel's table.
card::CardApi SimulatedCardApi()
{
    card::CardApi api;
// Matching goes by member name, so a listed operation the simulator lacks, or one whose signature
// differs, fails to compile. The other two macro arguments are not needed here.
#define QUILLON_FILL_MEMBER(member, symbol, type) api.member = &quillonsim::member;
    QUILLONCTL_OPERATIONS(QUILLON_FILL_MEMBER)
#undef QUILLON_FILL_MEMBER
    return api;
}

// Calls an operation with zero for every number and null for every buffer.
template <typename Result, typename... Arguments>
Result CallWithNothing(Result (*operation)(Arguments...))
{
    return operation(Arguments{}...);
}

} // namespace

class TestCardApiTable : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        StartFresh(1, &lines);
        lines.clear();
    }

    void everyEntryReachesItsOperation();
    void callsThroughTheTable();

private:
    std::vector<std::string> lines;
};

// Each entry logs under its own exported name, so no two entries are swapped.
void TestCardApiTable::everyEntryReachesItsOperation()
{
    const card::CardApi api = SimulatedCardApi();
// The log is cleared per entry, and the text before the first space is the name, whether or not
// arguments follow it.
#define QUILLON_CHECK_MEMBER(member, symbol, type)                                                 \
    lines.clear();                                                                                 \
    QVERIFY2(api.member != nullptr, symbol);                                                       \
    CallWithNothing(api.member);                                                                   \
    QCOMPARE(lines.size(), std::size_t(1));                                                        \
    QCOMPARE(QString::fromStdString(lines.front()).section(' ', 0, 0), QString(symbol));
    QUILLONCTL_OPERATIONS(QUILLON_CHECK_MEMBER)
#undef QUILLON_CHECK_MEMBER
}

void TestCardApiTable::callsThroughTheTable()
{
    const card::CardApi api = SimulatedCardApi();
    QCOMPARE(api.DLLGetVer(), sim::DLLGetVer());
    QCOMPARE(api.SetVolume(0x40002, 30), 1);
    QCOMPARE(api.GetVolume(0x40002), 30);
    QCOMPARE(sim::GetVolume(0x40002), 30);
    int32_t list[8] = {};
    QCOMPARE(api.GetASIOLatencyList(list, 8), 1);
    QCOMPARE(list[5], 2048);
    // The card was started as a single one, so index 1 is refused.
    QCOMPARE(api.WFSetCardNumber(1), 0);
}

QTEST_GUILESS_MAIN(TestCardApiTable)
#include "TestCardApiTable.moc"

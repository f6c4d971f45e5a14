#include "fes/fesboxregistry.h"

#include <QtTest>

class TestFesBoxRegistry : public QObject
{
    Q_OBJECT
private slots:
    void discoveryOnlyOfKnownBoxesOnce();
    void connectsLowestFoundBoxFirst();
    void hubReportsChangeConnectionStates_data();
    void hubReportsChangeConnectionStates();
    void muscleFlagsOnlyForBoxes();
};

namespace {

QByteArray address(int box)
{
    return QByteArray::fromHex("0A0B0C0D0E0" + QByteArray::number(box));
}

FesBoxRegistry tableOfFour()
{
    FesBoxRegistry registry;
    QMap<QByteArray, int> table;
    for (int box = 1; box <= 4; ++box)
        table.insert(address(box), box);
    registry.setKnownAddresses(table);
    return registry;
}

} // namespace

// A row for each box of the table the hub reports, once, in the order reported.
void TestFesBoxRegistry::discoveryOnlyOfKnownBoxesOnce()
{
    FesBoxRegistry registry = tableOfFour();
    QVERIFY(!registry.boxFound(QByteArray::fromHex("112233445566")));
    QVERIFY(registry.takeUnshown().isEmpty());

    QVERIFY(registry.boxFound(address(3)));
    QVERIFY(registry.boxFound(address(1)));
    QVERIFY(!registry.boxFound(address(3)));
    QCOMPARE(registry.takeUnshown(), (QList<QByteArray>{address(3), address(1)}));
    QVERIFY(!registry.boxFound(address(1)));
    QVERIFY(registry.takeUnshown().isEmpty());
    QVERIFY(registry.isFound(1) && registry.isFound(3) && !registry.isFound(2));
    QCOMPARE(registry.foundAddressOf(3), address(3));
    QCOMPARE(registry.tableAddressOf(2), address(2));
    QCOMPARE(registry.tableAddressOf(5), QByteArray());
}

// One box at a time, always the lowest-numbered found box not connected; a
// dropped connection is taken up again, a box switched off is not.
void TestFesBoxRegistry::connectsLowestFoundBoxFirst()
{
    FesBoxRegistry registry = tableOfFour();
    QCOMPARE(registry.nextToConnect(), 0);
    registry.boxFound(address(3));
    registry.boxFound(address(1));
    QCOMPARE(registry.nextToConnect(), 1);
    QCOMPARE(registry.nextToConnect(), 1); // until it is connected
    registry.boxConnected(1);
    QCOMPARE(registry.nextToConnect(), 3);
    registry.boxConnected(3);
    QCOMPARE(registry.nextToConnect(), 0);
    registry.boxDisconnected(3);
    QCOMPARE(registry.nextToConnect(), 3);
    registry.boxConnected(3);
    registry.boxSwitchedOff(1);
    QCOMPARE(registry.nextToConnect(), 0);
    QVERIFY(!registry.isDeviceConnected(1));

    // Closed by the user: not connected again, whatever the hub answers and
    // even after the hub itself was away, until the user asks.
    registry.closedByUser(3);
    registry.boxDisconnected(3);
    QCOMPARE(registry.nextToConnect(), 0);
    registry.hubLost();
    QCOMPARE(registry.nextToConnect(), 1);
    registry.boxConnected(1);
    QCOMPARE(registry.nextToConnect(), 0);
    registry.connectAskedByUser(3);
    QCOMPARE(registry.nextToConnect(), 3);
}

void TestFesBoxRegistry::hubReportsChangeConnectionStates_data()
{
    QTest::addColumn<QString>("reports");
    QTest::addColumn<QList<uint8_t>>("states");

    // Box 2 is found; the reports are "c N" connected, "d N" disconnected,
    // "o N" switched off.
    QTest::newRow("connected") << "c 2" << QList<uint8_t>{0, 1, 0, 0};
    QTest::newRow("connected, then gone") << "c 2,d 2" << QList<uint8_t>{0, 0, 0, 0};
    QTest::newRow("connected, then switched off") << "c 2,o 2" << QList<uint8_t>{0, 0, 0, 0};
    QTest::newRow("a box without a row is not connected") << "c 4" << QList<uint8_t>{0, 0, 0, 0};
    QTest::newRow("box numbers outside 1-4 change nothing") << "c 2,o 0,o 5,d 9,c 200"
                                                            << QList<uint8_t>{0, 1, 0, 0};
}

void TestFesBoxRegistry::hubReportsChangeConnectionStates()
{
    QFETCH(QString, reports);
    QFETCH(QList<uint8_t>, states);
    FesBoxRegistry registry = tableOfFour();
    registry.boxFound(address(2));
    for (const QString &report : reports.split(QLatin1Char(','))) {
        const int box = report.mid(2).toInt();
        if (report.startsWith(QLatin1Char('c')))
            registry.boxConnected(box);
        else if (report.startsWith(QLatin1Char('d')))
            registry.boxDisconnected(box);
        else
            registry.boxSwitchedOff(box);
    }
    QCOMPARE(registry.connectStates(), states);
}

void TestFesBoxRegistry::muscleFlagsOnlyForBoxes()
{
    FesBoxRegistry registry;
    registry.setMuscleOpen(2, true);
    registry.setMuscleOpen(0, true);
    registry.setMuscleOpen(5, true);
    QVERIFY(registry.isMuscleOpen(2));
    QVERIFY(!registry.isMuscleOpen(1) && !registry.isMuscleOpen(0) && !registry.isMuscleOpen(5));
    registry.setMuscleOpen(2, false);
    QVERIFY(!registry.isMuscleOpen(2));
}

QTEST_GUILESS_MAIN(TestFesBoxRegistry)
#include "tst_fesboxregistry.moc"

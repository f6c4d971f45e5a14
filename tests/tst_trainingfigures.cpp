/*
 * Checks the figures taken from controller real-time records. RealTimeRecord::fromFrame decodes a
 * frame built by RealTimeFrame. BalanceRule::sides turns each record into a left share, which
 * TrainingSamples collects, and TrainingSamples::computeReportFigures writes the balance,
 * resistance and speed results into an ST_TrainReport. DeviceModes is checked on its own, for how
 * each mode code's seconds are accounted and which tip text it has. Each data row builds fresh
 * samples, so no state passes between rows.
 */
#include "data/datarecords.h"
#include "framehelpers.h"
#include "training/balancerule.h"
#include "training/devicemodes.h"
#include "comm/realtimerecord.h"
#include "training/trainingsamples.h"

#include <QtTest>

using TestFrames::RealTimeFrame;

class TestTrainingFigures : public QObject
{
    Q_OBJECT
private slots:
    void recordFields();
    void balanceFigures_data();
    void balanceFigures();
    void resistanceAndSpeedFigures_data();
    void resistanceAndSpeedFigures();
    void modeAccounting_data();
    void modeAccounting();
};

void TestTrainingFigures::recordFields()
{
    // Each 16-bit field gets two different bytes (0x1234, 0xABCD, 513 = 0x0201), so a swapped byte
    // order or a shifted offset fails its comparison; -5 checks that the upper balance byte is
    // read as signed.
    const QByteArray frame = RealTimeFrame()
                                 .mode(10).lowerSpeed(31).upperSpeed(140).upperBalance(-5).lowerBalance(60)
                                 .upperDistance(0x1234).lowerDistance(513).emergency(true).spasm(true)
                                 .upperPower(300).lowerPower(0xABCD)
                                 .bytes();
    const RealTimeRecord record = RealTimeRecord::fromFrame(frame);
    QCOMPARE(record.deviceMode, quint8(10));
    QCOMPARE(record.lowerSpeed, quint8(31));
    QCOMPARE(record.upperSpeed, quint8(140));
    QCOMPARE(record.upperBalance, qint8(-5));
    QCOMPARE(record.lowerBalance, qint8(60));
    QCOMPARE(record.upperDistance, quint16(0x1234));
    QCOMPARE(record.lowerDistance, quint16(513));
    QCOMPARE(record.emergency, quint8(1));
    QCOMPARE(record.spasm, quint8(1));
    QCOMPARE(record.upperPower, quint16(300));
    QCOMPARE(record.lowerPower, quint16(0xABCD));

    // A short frame still gives its safety byte; bytes it lacks read 0.
    const RealTimeRecord idle = RealTimeRecord::fromFrame(frame.left(28));
    // The first 28 bytes still hold the emergency byte set above, while the lower power lies past
    // them and so reads 0.
    QCOMPARE(idle.emergency, quint8(1));
    QCOMPARE(idle.lowerPower, quint16(0));
}

void TestTrainingFigures::balanceFigures_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<QList<int>>("samples"); // upper, lower balance byte pairs
    QTest::addColumn<int>("upperSpeed");
    QTest::addColumn<int>("lowerSpeed");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");

    // The upper cranks give the left hand's share, the lower ones the right foot's.
    QTest::newRow("upper limb: mean of the upper balance, truncated")
        << 0 << QList<int>{40, 90, 41, 90, 42, 90} << 30 << 0 << 41 << 59;
    // Worked: the left share of each record is 100 less the lower balance, 39 and 38. Their mean,
    // 38.5, truncates to 38, which leaves 100 - 38 = 62 on the right. The upper-limb row above
    // likewise gives (40 + 41 + 42) / 3 = 41 and 59.
    QTest::newRow("lower limb: 100 less the lower balance")
        << 1 << QList<int>{10, 61, 10, 62} << 0 << 30 << 38 << 62;
    // With both parts the faster crank pair chooses the balance used: upper 30 against lower 20
    // takes the upper bytes 70 and 71, whose mean 70.5 truncates to 70.
    QTest::newRow("upper and lower, upper cranks faster: the upper balance")
        << 2 << QList<int>{70, 20, 71, 20} << 30 << 20 << 70 << 30;
    // The same bytes with the lower cranks faster take 100 less the lower balance 20, so 80 left
    // and 20 right.
    QTest::newRow("upper and lower, lower cranks faster: the lower balance")
        << 2 << QList<int>{70, 20, 71, 20} << 20 << 30 << 80 << 20;
    // Part 3 gives 50/50 whatever the balance bytes hold.
    QTest::newRow("vertical upper limb: 50/50") << 3 << QList<int>{90, 90} << 30 << 0 << 50 << 50;
    // -3 and -4 average -3.5, which truncates to -3 rather than -4; the right figure 100 - (-3) =
    // 103 shows it is not clamped to 0..100.
    QTest::newRow("negative mean truncates toward zero")
        << 0 << QList<int>{-3, 0, -4, 0} << 30 << 0 << -3 << 103;
    // An empty list adds no left shares, and computeReportFigures then gives an even split.
    QTest::newRow("no samples: 50/50") << 1 << QList<int>{} << 0 << 30 << 50 << 50;
}

void TestTrainingFigures::balanceFigures()
{
    QFETCH(int, part);
    QFETCH(QList<int>, samples);
    QFETCH(int, upperSpeed);
    QFETCH(int, lowerSpeed);
    TrainingSamples figures;
    // Steps two values at a time; an odd trailing value would be skipped because i + 1 must still
    // be in range.
    for (int i = 0; i + 1 < samples.size(); i += 2) {
        RealTimeRecord record;
        record.upperBalance = qint8(samples.at(i));
        record.lowerBalance = qint8(samples.at(i + 1));
        record.upperSpeed = quint8(upperSpeed);
        record.lowerSpeed = quint8(lowerSpeed);
        // Only the left share is stored; the right figure comes from computeReportFigures.
        figures.addLeftShare(BalanceRule::sides(part, record).left);
    }
    ST_TrainReport report;
    figures.computeReportFigures(part, 5, 20, report);
    QTEST(report.leftBalance, "left");
    QTEST(report.rightBalance, "right");
}

void TestTrainingFigures::resistanceAndSpeedFigures_data()
{
    QTest::addColumn<QList<int>>("resistances");
    QTest::addColumn<QList<int>>("speeds");
    QTest::addColumn<QList<double>>("expected"); // max, min, average resistance, average and max speed

    // With no samples every one of the five figures takes the values passed to
    // computeReportFigures: 7 for the three resistances and 25 for both speeds.
    QTest::newRow("no samples: the shown values") << QList<int>{} << QList<int>{} << QList<double>{7, 7, 7, 25, 25};
    // Worked: resistances 3, 4, 4, 10 give max 10, min 3 and 21 / 4 = 5.25, truncated to 5; speeds
    // 20, 21, 30 give 71 / 3 = 23.67, truncated to 23, and max 30.
    QTest::newRow("samples: integer means")
        << QList<int>{3, 4, 4, 10} << QList<int>{20, 21, 30} << QList<double>{10, 3, 5, 23, 30};
}

void TestTrainingFigures::resistanceAndSpeedFigures()
{
    QFETCH(QList<int>, resistances);
    QFETCH(QList<int>, speeds);
    QFETCH(QList<double>, expected);
    TrainingSamples figures;
    for (int value : resistances)
        figures.addResistance(quint8(value));
    for (int value : speeds)
        figures.addSpeed(value);
    ST_TrainReport report;
    figures.computeReportFigures(0, 7, 25, report);
    QCOMPARE(double(report.maxResistance), expected.at(0));
    QCOMPARE(double(report.minResistance), expected.at(1));
    QCOMPARE(double(report.averangeResistance), expected.at(2));
    QCOMPARE(double(report.averageSpeed), expected.at(3));
    QCOMPARE(double(report.maxSpeed), expected.at(4));
}

void TestTrainingFigures::modeAccounting_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("accounting");
    QTest::addColumn<QString>("tip");
    using A = DeviceModes::Accounting;
    QTest::newRow("0") << 0 << int(A::Passive) << "被动";
    QTest::newRow("1") << 1 << int(A::Active) << "主动";
    QTest::newRow("2") << 2 << int(A::ActiveWhenFaster) << "";
    QTest::newRow("7") << 7 << int(A::Nothing) << "主被动";
    // Codes 9 and 10 share their accounting with 0 and 1 but have different tips, so each code is
    // checked through both functions.
    QTest::newRow("9") << 9 << int(A::Passive) << "主动";
    QTest::newRow("10") << 10 << int(A::Active) << "主被动";
    QTest::newRow("11") << 11 << int(A::Both) << "";
    QTest::newRow("12") << 12 << int(A::Both) << "";
    // Code 3 maps to Nothing with an empty tip: the same accounting as 7, but without 7's tip.
    QTest::newRow("3") << 3 << int(A::Nothing) << "";
}

void TestTrainingFigures::modeAccounting()
{
    QFETCH(int, code);
    QTEST(int(DeviceModes::accounting(code)), "accounting");
    QTEST(DeviceModes::tipText(code), "tip");
}

QTEST_GUILESS_MAIN(TestTrainingFigures)
#include "tst_trainingfigures.moc"

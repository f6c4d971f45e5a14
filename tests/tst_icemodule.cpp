/*
 * Unit tests for IceModule: its values after construction, that a bicycle parameter record comes
 * out of signalSetBicycleParam byte for byte as it went in, that channel currents set one by one
 * are sent as one array with a debug line per channel, that the train kind is stored and logged,
 * and that TrainingTypes::trainModeName names each mode index, including indexes outside its
 * table.
 */
#include "training/icemodule.h"

#include <QtTest>

#include <cstring>

class TestIceModule : public QObject
{
    Q_OBJECT
private slots:
    void initialValues();
    void recordArrivesByteIdentical();
    void channelCurrentsCarried();
    void trainKindLogged();
    void modeNames_data();
    void modeNames();
};

void TestIceModule::initialValues()
{
    IceModule hub;
    QCOMPARE(hub.isConnected(), quint8(1));
    QCOMPARE(hub.isEmergency(), quint8(0));
    QCOMPARE(hub.getTorqueLevel(), quint8(0));
    QCOMPARE(hub.getLowVersion(), QString());
    for (int i = 0; i < IceModule::ChannelCount; ++i)
        QCOMPARE(hub.channelCurrent(i), 0);
}

void TestIceModule::recordArrivesByteIdentical()
{
    IceModule hub;
    QSignalSpy spy(&hub, &IceModule::signalSetBicycleParam);
    // The final comparison holds only if ST_BicycleParam is exactly as large as these 13 bytes.
    const QByteArray bytes = QByteArray::fromHex("01030A0103025AA5012C1401FF");
    ST_BicycleParam sent;
    std::memcpy(&sent, bytes.constData(), sizeof sent);
    hub.setBicycleParam(sent);

    QCOMPARE(spy.size(), 1);
    const ST_BicycleParam received = spy.first().at(0).value<ST_BicycleParam>();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&received), sizeof received), bytes);
}

void TestIceModule::channelCurrentsCarried()
{
    IceModule hub;
    QVector<int> received;
    connect(&hub, &IceModule::signalSetFesBParam, this, [&received](int *data, int size) {
        received = QVector<int>(data, data + size);
    });
    hub.setChannelCurrent(1, 12);
    hub.setChannelCurrent(7, 30);
    hub.setChannelCurrent(8, 99); // no such channel
    // Like channel 8, a negative index is expected to be ignored, so neither 99 reaches the array.
    hub.setChannelCurrent(-1, 99);
    // emitChannelCurrents is expected to log one debug line per channel, in channel order; an
    // ignored message that never appears fails the test.
    for (int current : {0, 12, 0, 0, 0, 0, 0, 30})
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("电流 %1").arg(current)));
    hub.emitChannelCurrents();
    QCOMPARE(received, (QVector<int>{0, 12, 0, 0, 0, 0, 0, 30}));
}

void TestIceModule::trainKindLogged()
{
    IceModule hub;
    QTest::ignoreMessage(QtDebugMsg, "游戏类型： 2");
    hub.setTrainKind(E_TRAIN_KIND_FES_CYCLING);
    QCOMPARE(hub.getTrainKind(), quint8(2));
}

void TestIceModule::modeNames_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    const QStringList names = {"被动", "主动", "助力", "等速", "被动", "上肢带下肢",
                               "下肢带上肢", "主被动", "FES", "主动", "主被动"};
    // The row index is the mode, so modes 0 to 10 map to the eleven names; 11 and -1 fall outside
    // the table and expect an empty string.
    for (int mode = 0; mode < names.size(); ++mode)
        QTest::addRow("mode %d", mode) << mode << names.at(mode);
    QTest::newRow("unknown") << 11 << QString();
    QTest::newRow("negative") << -1 << QString();
}

void TestIceModule::modeNames()
{
    QFETCH(int, mode);
    QTEST(TrainingTypes::trainModeName(mode), "name");
}

QTEST_GUILESS_MAIN(TestIceModule)
#include "tst_icemodule.moc"

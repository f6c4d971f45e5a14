/*
 * Checks the byte payloads sent to the FES boxes, the frame wrapped around a payload, how the
 * trainer's real-time record becomes box data, and how box addresses are read from text. Each
 * payload row is compared against hand-written hex. Frames are checked for a 0xAA head, a length
 * byte, a checksum that is the payload's byte sum modulo 256, and a 0x55 tail. The real-time case
 * builds a raw trainer frame and follows its bytes through RealTimeRecord into an 0x80 payload.
 */
#include "comm/realtimerecord.h"
#include "fes/fesframes.h"

#include <QtTest>

class TestFesFrames : public QObject
{
    Q_OBJECT
private slots:
    void payloads_data();
    void payloads();
    void frameCarriesChecksumAndTail();
    void realtimeDataFromRecord();
    void addressText_data();
    void addressText();
};

namespace {

QByteArray hex(const char *text)
{
    // Removes spaces so that expected bytes can be grouped freely, as in "0028 012C".
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

ST_FesChannelParam channelParam()
{
    ST_FesChannelParam param;
    param.frequency = 40;
    param.pulseWidth = 300;
    param.riseTime = 1000;
    param.openTime = 5000;
    param.fallTime = 1000;
    // A value with two different bytes shows the order on the wire: it is expected as 12 34, high
    // byte first.
    param.closeTime = 0x1234;
    return param;
}

ST_FesCrankChannelParam crankParam()
{
    ST_FesCrankChannelParam param;
    param.frequency = 35;
    param.pulseWidth = 250;
    param.forwardStartAngle = 300;
    param.forwardStopAngle = 60;
    param.reverseStartAngle = 120;
    param.reverseStopAngle = 240;
    param.minCurrent = 5;
    param.maxCurrent = 0x0128; // only the low byte travels
    param.limb = 2;
    param.side = 1;
    return param;
}

} // namespace

// Every command's payload, values of two bytes high byte first.
void TestFesFrames::payloads_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("expected");

    ST_FesRealtimeData data;
    data.byte0 = 0x11;
    data.byte1 = 0x22;
    data.valueA = 0x0102;
    data.valueB = 0x0304;
    data.byte6 = 0x33;

    // 300 is expected as 01 2C, the same high-byte-first order every row below relies on.
    QTest::newRow("pulse width") << FesFrames::channelPulseWidth(1, 2, 300) << hex("70 01 02 01 2C");
    QTest::newRow("channel parameters")
        << FesFrames::channelParam(3, 1, channelParam()) << hex("71 03 01 02 00 01 0028 012C 03E8 1388 03E8 1234");
    QTest::newRow("output on") << FesFrames::outputSwitch(2, 2, true) << hex("72 02 02 01");
    QTest::newRow("output off") << FesFrames::outputSwitch(2, 1, false) << hex("72 02 01 00");
    QTest::newRow("current") << FesFrames::channelCurrent(4, 1, 25) << hex("73 04 01 19");
    QTest::newRow("adjust mode") << FesFrames::channelAdjustMode(1, 1, true) << hex("76 01 01 01");
    QTest::newRow("battery query") << FesFrames::batteryQuery(3) << hex("78 03 00 00");
    QTest::newRow("disconnect one box") << FesFrames::closeDevice(2, 0) << hex("7A 02 00 00");
    QTest::newRow("close all") << FesFrames::closeDevice(1, 1) << hex("7A 01 00 01");
    QTest::newRow("scan") << FesFrames::scan() << hex("7B 00 00 01");
    QTest::newRow("connect") << FesFrames::connect(2, hex("0A0B0C0D0E02")) << hex("7D 02 00 0A 0B 0C 0D 0E 02");
    QTest::newRow("frequency") << FesFrames::channelFrequency(1, 2, 1000) << hex("7F 01 02 03 E8");
    QTest::newRow("real-time data") << FesFrames::realtimeData(4, data) << hex("80 04 00 11 22 01 02 03 04 33");
    QTest::newRow("crank parameters")
        << FesFrames::crankChannelParam(1, 2, crankParam())
        << hex("81 01 02 02 01 01 0023 00FA 012C 003C 0078 00F0 05 28 02 01");
}

void TestFesFrames::payloads()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, expected);
    // Comparing spaced hex text means a failure prints bytes that can be read.
    QCOMPARE(payload.toHex(' '), expected.toHex(' '));
}

void TestFesFrames::frameCarriesChecksumAndTail()
{
    // Traced: AA, then length 04, payload 7B 00 00 01, checksum 7B + 01 = 7C, and tail 55.
    QCOMPARE(FesFrames::packFrame(FesFrames::scan()), hex("AA 04 7B 00 00 01 7C 55"));
    // The checksum wraps at 256: 0x81 + 0x01 + 0x02 + ... of the crank record.
    const QByteArray payload = FesFrames::crankChannelParam(1, 2, crankParam());
    const QByteArray frame = FesFrames::packFrame(payload);
    // Four bytes are added around the payload: head, length, checksum and tail.
    QCOMPARE(frame.size(), payload.size() + 4);
    QCOMPARE(quint8(frame.at(1)), quint8(payload.size()));
    int sum = 0;
    for (char byte : payload)
        sum += quint8(byte);
    // Makes sure this payload's sum really overflows one byte, so the modulo is exercised rather
    // than passing by accident.
    QVERIFY(sum > 255);
    QCOMPARE(quint8(frame.at(frame.size() - 2)), quint8(sum % 256));
    QCOMPARE(frame.back(), '\x55');
}

// The boxes get record bytes 3, 2, 4-5, 6-7 and 1 of the trainer's record.
void TestFesFrames::realtimeDataFromRecord()
{
    QByteArray frame = hex("BA 22 00");
    frame.append(hex("07 09 0A 0B 34 12 78 56"));
    // Zero bytes pad the trainer frame to 40 bytes; the values under test are the eight bytes
    // after BA 22 00.
    frame.append(QByteArray(40 - frame.size(), '\0'));
    const ST_FesRealtimeData data = FesFrames::realtimeDataOf(RealTimeRecord::fromFrame(frame));
    // Traced: 0B and 0A come first in swapped order. 34 12 and 78 56 arrive low byte first and
    // leave as 12 34 and 56 78. 09 comes last.
    QCOMPARE(FesFrames::realtimeData(1, data), hex("80 01 00 0B 0A 12 34 56 78 09"));
}

void TestFesFrames::addressText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("address");
    // Twelve hex digits in either case give six bytes. Any other length, a separator, or a
    // non-ASCII digit gives an empty array.
    QTest::newRow("upper case") << "0A0B0C0D0E01" << hex("0A0B0C0D0E01");
    QTest::newRow("lower case") << "a1b2c3d4e5f6" << hex("A1B2C3D4E5F6");
    QTest::newRow("too short") << "0A0B0C0D0E" << QByteArray();
    QTest::newRow("not hexadecimal") << "0A0B0C0D0EZZ" << QByteArray();
    QTest::newRow("separators") << "0A:0B:0C:0D" << QByteArray();
    QTest::newRow("other script's digits") << QString::fromUtf8("aabbcc\u0661\u0661\u0662\u0662\u0663\u0663")
                                           << QByteArray();
}

void TestFesFrames::addressText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, address);
    QCOMPARE(FesFrames::addressFromText(text), address);
}

QTEST_GUILESS_MAIN(TestFesFrames)
#include "tst_fesframes.moc"

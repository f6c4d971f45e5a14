#ifndef FRAMEHELPERS_H
#define FRAMEHELPERS_H

#include <QByteArray>
#include <QList>

class QSignalSpy;

// Frames and spy look-ups the transport tests share.
namespace TestFrames {

// "AB 04 05 ..." with or without spaces.
QByteArray hex(const char *text);
QByteArray heartBeat();
QByteArray alive();

// The frames a spy on signalReadyRead(QByteArray) has seen.
QList<QByteArray> seen(const QSignalSpy &spy);
bool hasFrame(const QSignalSpy &spy, const QByteArray &frame);

} // namespace TestFrames


namespace TestFrames {

// A controller real-time frame (BA 20 00, the 31-byte record, 00 DC) built
// field by field; record byte k is frame byte 3 + k.
class RealTimeFrame
{
public:
    RealTimeFrame();
    RealTimeFrame &mode(int code) { return set(0, code); }
    RealTimeFrame &lowerSpeed(int rpm) { return set(2, rpm); }
    RealTimeFrame &upperSpeed(int rpm) { return set(3, rpm); }
    RealTimeFrame &upperBalance(int percent) { return set(12, percent); }
    RealTimeFrame &lowerBalance(int percent) { return set(13, percent); }
    RealTimeFrame &upperDistance(int count) { return setWord(14, count); }
    RealTimeFrame &lowerDistance(int count) { return setWord(16, count); }
    RealTimeFrame &emergency(bool pressed) { return set(18, pressed ? 1 : 0); }
    RealTimeFrame &spasm(bool detected) { return set(19, detected ? 1 : 0); }
    RealTimeFrame &upperPower(int watts) { return setWord(23, watts); }
    RealTimeFrame &lowerPower(int watts) { return setWord(25, watts); }
    QByteArray bytes() const;

private:
    RealTimeFrame &set(int recordByte, int value);
    RealTimeFrame &setWord(int recordByte, int value);

    QByteArray m_record;
};

// The host frames (AB N payload 00 CD) in a byte stream, in order.
QList<QByteArray> hostFrames(const QByteArray &stream);

} // namespace TestFrames

#endif // FRAMEHELPERS_H

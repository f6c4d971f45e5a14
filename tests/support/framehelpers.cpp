/*
 * Builds and parses the byte frames that the transport tests send and expect. hex turns spaced hex
 * text into bytes for the fixed frames and for RealTimeFrame. seen and hasFrame read the first
 * argument of each signal a QSignalSpy caught.
 */
#include "framehelpers.h"

#include <QSignalSpy>

namespace TestFrames {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray heartBeat()
{
    return hex("AB 04 05 00 00 00 00 CD");
}

QByteArray alive()
{
    return hex("BA 04 02 00 00 00 00 DC");
}

QList<QByteArray> seen(const QSignalSpy &spy)
{
    QList<QByteArray> frames;
    for (const QList<QVariant> &args : spy)
        frames << args.at(0).toByteArray();
    return frames;
}

bool hasFrame(const QSignalSpy &spy, const QByteArray &frame)
{
    return seen(spy).contains(frame);
}

} // namespace TestFrames

namespace TestFrames {

RealTimeFrame::RealTimeFrame()
    : m_record(31, '\0')
{
    // Record bytes 12 and 13 start at 50; all others stay zero until set.
    m_record[12] = 50;
    m_record[13] = 50;
}

RealTimeFrame &RealTimeFrame::set(int recordByte, int value)
{
    // Only the low byte of value is kept; setWord stores the low byte first.
    m_record[recordByte] = char(quint8(value));
    return *this;
}

RealTimeFrame &RealTimeFrame::setWord(int recordByte, int value)
{
    m_record[recordByte] = char(quint8(value & 0xFF));
    m_record[recordByte + 1] = char(quint8((value >> 8) & 0xFF));
    return *this;
}

QByteArray RealTimeFrame::bytes() const
{
    return hex("BA 20 00") + m_record + hex("00 DC");
}

QList<QByteArray> hostFrames(const QByteArray &stream)
{
    QList<QByteArray> frames;
    int at = 0;
    while (at + 1 < stream.size()) {
        if (quint8(stream.at(at)) != 0xAB) {
            ++at;
            continue;
        }
        // Length is the byte after AB plus 4: heartBeat's 04 gives 8 bytes ending on CD. An AB
        // with no CD at that offset is skipped one byte at a time, and a frame cut off at the end
        // stops the scan.
        const int length = quint8(stream.at(at + 1)) + 4;
        if (at + length > stream.size())
            break;
        if (quint8(stream.at(at + length - 1)) == 0xCD) {
            frames << stream.mid(at, length);
            at += length;
        } else {
            ++at;
        }
    }
    return frames;
}

} // namespace TestFrames

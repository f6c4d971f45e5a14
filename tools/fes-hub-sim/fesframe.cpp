/*
 * pack builds head, length byte, payload, checksum, tail. payload drops the two leading and two
 * trailing bytes.
 */
#include "fesframe.h"

QByteArray FesFrame::pack(const QByteArray &payload)
{
    QByteArray frame;
    frame.reserve(payload.size() + 4);
    frame.append(Head).append(char(payload.size())).append(payload);
    frame.append(char(checksum(payload))).append(Tail);
    return frame;
}

quint8 FesFrame::checksum(const QByteArray &payload)
{
    quint8 sum = 0;
    for (const char byte : payload)
        sum = quint8(sum + quint8(byte));
    return sum;
}

QByteArray FesFrame::payload(const QByteArray &frame)
{
    return frame.size() < 4 ? QByteArray() : frame.mid(2, frame.size() - 4);
}

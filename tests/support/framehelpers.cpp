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

/*
 * Gives every transport a default flush and byte count that work on whatever open QIODevice
 * children it owns, so a transport whose channels are direct children needs no code of its own for
 * either.
 */
#include "comm/ccommunicationinterface.h"

#include <QDeadlineTimer>
#include <QIODevice>
#include <QList>

CCommunicationInterface::CCommunicationInterface(QObject *parent)
    : QObject(parent)
{
}

namespace {

// Only open direct children count; a closed device, or one held deeper in the object tree, is
// neither waited on nor counted.
QList<QIODevice *> openChannels(const QObject *transport)
{
    QList<QIODevice *> channels;
    for (QIODevice *device : transport->findChildren<QIODevice *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (device->isOpen())
            channels << device;
    }
    return channels;
}

} // namespace

bool CCommunicationInterface::flush(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // All channels share one deadline, so time spent waiting on an earlier channel is taken from
    // the later ones.
    for (QIODevice *channel : openChannels(this)) {
        while (channel->isOpen() && channel->bytesToWrite() > 0 && !deadline.hasExpired()) {
            if (!channel->waitForBytesWritten(int(deadline.remainingTime())))
                break;
        }
    }
    return bytesToWrite() == 0;
}

qint64 CCommunicationInterface::bytesToWrite() const
{
    qint64 bytes = 0;
    for (QIODevice *channel : openChannels(this))
        bytes += channel->bytesToWrite();
    return bytes;
}

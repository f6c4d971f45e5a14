/*
 * Forwards each SimLink call to its PtyPort and feeds what the port receives into the base's
 * stream cutter.
 */
#include "ptylink.h"

PtyLink::PtyLink(const QString &linkPath, QObject *parent)
    : SimLink(parent)
    , m_port(linkPath)
{
    connect(&m_port, &PtyPort::bytesReceived, this, &PtyLink::receiveStream);
}

bool PtyLink::open(QString *error)
{
    if (!m_port.open(error))
        return false;
    // Drops bytes left buffered from an earlier open so they cannot prefix the new stream's first
    // frame.
    resetStream();
    return true;
}

void PtyLink::close()
{
    m_port.close();
}

bool PtyLink::isOpen() const
{
    return m_port.isOpen();
}

QString PtyLink::endpoint() const
{
    return m_port.linkPath();
}

QString PtyLink::device() const
{
    return m_port.device();
}

void PtyLink::send(const QByteArray &bytes)
{
    m_port.send(bytes);
}

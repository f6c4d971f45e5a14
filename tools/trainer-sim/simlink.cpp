/*
 * Wraps outgoing payloads in a device frame and turns received bytes into frameReceived and
 * junkReceived signals. Streams share one cutter across calls, while each datagram gets a fresh
 * cutter, so a frame never spans two datagrams.
 */
#include "simlink.h"

QString SimLink::device() const
{
    return endpoint();
}

QByteArray SimLink::frame(const QByteArray &payload) const
{
    return streamFrame(payload);
}

QByteArray SimLink::streamFrame(const QByteArray &payload)
{
    QByteArray bytes;
    bytes.reserve(payload.size() + 4);
    bytes.append(char(0xBA)).append(char(payload.size())).append(payload);
    bytes.append('\0').append(char(0xDC));
    return bytes;
}

QByteArray SimLink::datagramFrame(const QByteArray &payload)
{
    QByteArray bytes;
    bytes.reserve(payload.size() + 8);
    bytes.append(char(0xAB)).append(char(payload.size())).append(payload);
    bytes.append('\0').append(char(0xCD));
    bytes.append(QByteArray(4, '\0'));
    return bytes;
}

void SimLink::receiveStream(const QByteArray &bytes)
{
    emitPieces(m_cutter.feed(bytes));
}

void SimLink::receiveDatagram(const QByteArray &datagram)
{
    HostFrameCutter cutter;
    emitPieces(cutter.feed(datagram));
    // A frame cut short at the datagram's end comes out as junk instead of waiting for bytes that
    // will never join it.
    const QByteArray rest = cutter.takePending();
    if (!rest.isEmpty())
        emit junkReceived(rest);
}

void SimLink::resetStream()
{
    // The returned pending bytes are discarded, which empties the cutter.
    m_cutter.takePending();
}

void SimLink::emitPieces(const QVector<HostFrameCutter::Piece> &pieces)
{
    for (const HostFrameCutter::Piece &piece : pieces) {
        if (piece.isFrame)
            emit frameReceived(piece.bytes);
        else
            emit junkReceived(piece.bytes);
    }
}

#pragma once

#include "hostframecutter.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// The simulator's end of the link to the console. Subclasses open a pseudo
// terminal, a UDP socket or a TCP listener; this base cuts what arrives into
// host frames and wraps outgoing payloads in the device frame of the link.
class SimLink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool open(QString *error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // What "ready" names: the link path, "udp PORT" or "tcp PORT".
    virtual QString endpoint() const = 0;
    // The device behind the endpoint, e.g. the pseudo-terminal's slave path.
    virtual QString device() const;
    // Wraps one reply payload in this link's device frame.
    virtual QByteArray frame(const QByteArray &payload) const;
    virtual void send(const QByteArray &bytes) = 0;

    // "BA L payload 00 DC": the device frame over serial and TCP.
    static QByteArray streamFrame(const QByteArray &payload);
    // "AB L payload 00 CD 00 00 00 00": the device frame as a UDP datagram.
    static QByteArray datagramFrame(const QByteArray &payload);

signals:
    void frameReceived(const QByteArray &frame);
    void junkReceived(const QByteArray &bytes);
    void linkEvent(const QString &text);

protected:
    void receiveStream(const QByteArray &bytes);
    void receiveDatagram(const QByteArray &datagram);
    void resetStream();

private:
    void emitPieces(const QVector<HostFrameCutter::Piece> &pieces);

    HostFrameCutter m_cutter;
};

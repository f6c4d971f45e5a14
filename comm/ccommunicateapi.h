#ifndef CCOMMUNICATEAPI_H
#define CCOMMUNICATEAPI_H

#include "comm/controllerprotocol.h"
#include "comm/realtimerecord.h"
#include "training/trainingtypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class CCommunicationInterface;

// The single gateway to the trainer's controller: owns the transport chosen by
// config.xml, wraps every command into a frame (0xAB, N, payload, 0x00, 0xCD)
// and hands out every complete incoming frame, and what it carries, decoded
// once. Frames are handed out only after the transport's read handler has
// returned (queued), so no listener ever runs inside it: a transport whose
// handler is still running gets no further data from Qt.
class CCommunicateAPI : public QObject
{
    Q_OBJECT
public:
    static CCommunicateAPI *getInstance();

    // A separate gateway with its own transport; the process uses getInstance().
    explicit CCommunicateAPI(QObject *parent = nullptr);
    ~CCommunicateAPI() override;

    // Turns the payload into a frame in place and writes it; dropped without a transport.
    void sendFrame(QByteArray &payload);
    void sendBicycleParam(ST_BicycleParam param);
    void sendControlCommand(int subCommand, int value);
    void sendHeartBeat();
    void sendVersionQuery();
    void reinitCommunication();
    // Waits, at most timeoutMs, until the commands sent so far have left the
    // process (see CCommunicationInterface::flush); for the quit, when no
    // event loop writes them out any more. True when nothing is left.
    bool flush(int timeoutMs);

    bool hasTransport() const { return m_interface != nullptr; }
    // The transport itself (e.g. for its reconnect interval); null without one.
    CCommunicationInterface *transport() const { return m_interface; }
    int communicateType() const { return m_communicateType; }

    // The version text of a CMD_VERSION reply: its data bytes (at most four) up
    // to the first zero byte, as UTF-8.
    static QString versionText(const QByteArray &frame);

signals:
    // Every incoming frame, as it came.
    void signalReadyRead(QByteArray frame);
    // What the frames carry: a sign-of-life reply, the version text, a real-time record.
    void signalAliveReceived();
    void signalVersionReceived(QString version);
    void signalRealTimeRecord(RealTimeRecord record);
    void signalCommunicateChanged(QString text);

private slots:
    void slotFrameReceived(const QByteArray &frame);

private:
    static CCommunicationInterface *createTransport(int communicateType);

    int m_communicateType = -1;
    CCommunicationInterface *m_interface = nullptr;
};

#endif // CCOMMUNICATEAPI_H

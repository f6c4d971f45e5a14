#ifndef TRAINERLINK_H
#define TRAINERLINK_H

#include "comm/heartbeatcheck.h"
#include "comm/realtimerecord.h"
#include "training/trainingtypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class CCommunicationInterface;
class Clock;
class ClockTimer;

// The trainer's controller as one device object: it owns the transport that
// config.xml chooses, builds every frame to the controller (0xAB, N,
// payload, 0x00, 0xCD), decodes every frame from it once, keeps the heartbeat
// going and judges the link by its replies. It lives on the device thread;
// everything it hands out (records, replies, link state) reaches the pages
// through queued signals.
//
// A stop asked for while the link is down (a pulled cable) is not lost: it is
// kept and written first when the link comes back, so a trainer that went on
// moving meanwhile is stopped as soon as it can hear it.
class TrainerLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int HeartIntervalMs = 1000;

    // Takes the transport (may be null: no link) and the clock.
    TrainerLink(CCommunicationInterface *transport, Clock *clock, QObject *parent = nullptr);
    ~TrainerLink() override;

    // The transport config.xml's communicateType chooses (null for none).
    static CCommunicationInterface *createTransport(int communicateType, Clock *clock);

    // A heartbeat every second from now on; every fourth judges the replies.
    void startHeartbeat();
    bool isHeartbeatRunning() const;

    void sendFrame(QByteArray &payload);
    void sendBicycleParam(const ST_BicycleParam &param);
    void sendControlCommand(int subCommand, int value);
    void sendHeartBeat();
    void sendVersionQuery();
    void reinitCommunication();
    // Waits at most timeoutMs until what was sent has left the process.
    bool flush(int timeoutMs);

    bool hasTransport() const { return m_transport != nullptr; }
    CCommunicationInterface *transport() const { return m_transport; }
    bool isLinkUp() const;
    // The last failed attempt to open the channel (CCommunicationInterface::
    // OpenTrouble), -1 when none failed since it was last up.
    int lastOpenTrouble() const;
    // A stop is waiting for the link to come back.
    bool hasPendingStop() const { return !m_pendingStops.isEmpty(); }

    // The frame of a payload: 0xAB, N, payload, 0x00, 0xCD.
    static QByteArray frameOf(const QByteArray &payload);
    static QByteArray bicycleParamPayload(const ST_BicycleParam &param);
    static QByteArray controlPayload(int subCommand, int value);
    // The version text of a CMD_VERSION reply: its data bytes (at most four)
    // up to the first zero byte, as UTF-8.
    static QString versionText(const QByteArray &frame);

signals:
    // Every incoming frame, as it came.
    void signalReadyRead(QByteArray frame);
    void signalAliveReceived();
    void signalVersionReceived(QString version);
    void signalRealTimeRecord(RealTimeRecord record);
    // The transport's error text; empty: no error.
    void signalCommunicateChanged(QString text);
    // The transport's channel came up or went down.
    void signalLinkChanged(bool up);
    // An attempt to open the channel failed (CCommunicationInterface::OpenTrouble).
    void signalOpenTrouble(int trouble);
    // Every fourth heartbeat: whether the controller answered in that window.
    void signalAliveVerdict(bool connected);

private slots:
    void slotFrameReceived(const QByteArray &frame);
    void slotHeartTimer();
    void slotLinkChanged(bool up);

private:
    void write(const QByteArray &frame);
    static bool isStopFrame(const QByteArray &payload);
    void keepStop(const QByteArray &payload);

    CCommunicationInterface *m_transport;
    ClockTimer *m_heartTimer;
    HeartbeatCheck m_heartbeat;
    // Stops asked for while the link was down, by command (the run command's
    // stop, the end of one-click boarding), sent when it comes back.
    QList<QByteArray> m_pendingStops;
};

#endif // TRAINERLINK_H

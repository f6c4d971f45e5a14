#ifndef CCOMMUNICATEAPI_H
#define CCOMMUNICATEAPI_H

#include "training/trainingtypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class CCommunicationInterface;

// Command codes of the frames to the controller.
constexpr quint8 CMD_BICYCLE_PARAM = 0x01;
constexpr quint8 CMD_CONTROL = 0x02;
constexpr quint8 CMD_HEART_BEAT = 0x05;
constexpr quint8 CMD_VERSION = 0x08;

// Sub-commands of CMD_CONTROL.
constexpr quint8 SUB_RESISTANCE = 0x01;
constexpr quint8 SUB_SPEED = 0x02;
constexpr quint8 SUB_DIRECTION = 0x04;
constexpr quint8 SUB_SPASM_RESUME = 0x10;
constexpr quint8 SUB_HEIGHT = 0x11;
constexpr quint8 SUB_MACHINE_START = 0x12;

// Reply codes of the frames from the controller (CMD_VERSION answers with its own code).
constexpr quint8 RSP_REALTIME = 0x00;
constexpr quint8 RSP_REALTIME_ALT = 0x01;
constexpr quint8 RSP_ALIVE = 0x02;

// The single gateway to the trainer's controller: owns the transport chosen by
// config.xml, wraps every command into a frame (0xAB, N, payload, 0x00, 0xCD)
// and hands out every complete incoming frame.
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

    bool hasTransport() const { return m_interface != nullptr; }
    int communicateType() const { return m_communicateType; }

    // The version text of a CMD_VERSION reply: its data bytes (at most four) up
    // to the first zero byte, as UTF-8.
    static QString versionText(const QByteArray &frame);

signals:
    void signalReadyRead(QByteArray frame);
    void signalCommunicateChanged(QString text);

private:
    static CCommunicationInterface *createTransport(int communicateType);

    int m_communicateType = -1;
    CCommunicationInterface *m_interface = nullptr;
};

#endif // CCOMMUNICATEAPI_H

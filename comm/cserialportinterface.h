#ifndef CSERIALPORTINTERFACE_H
#define CSERIALPORTINTERFACE_H

#include "comm/ccommunicationinterface.h"
#include "comm/framecutter.h"

class Clock;
class SerialLink;

// The serial link to the trainer's controller (the production path). Opens the
// configured port at construction; when the port breaks it closes it and tries
// to reopen it every second until the device is back (SerialLink). It shows
// nothing itself: a port that will not open is told through
// signalOpenTrouble, and the link's error texts through signalDisplayError.
class CSerialportInterface : public CCommunicationInterface
{
    Q_OBJECT
public:
    static constexpr int ReconnectIntervalMs = 1000;

    explicit CSerialportInterface(QObject *parent = nullptr);
    CSerialportInterface(Clock *clock, QObject *parent);
    ~CSerialportInterface() override;

    bool initCommunication() override;
    void sendData(QByteArray data) override;
    bool isLinkUp() const override;
    bool flush(int timeoutMs) override;
    qint64 bytesToWrite() const override;
    int lastOpenTrouble() const override { return m_lastTrouble; }

    bool isOpen() const;
    bool isReconnecting() const;
    // The pause between reopen attempts while the link is down.
    void setReconnectInterval(int ms);
    SerialLink *serialLink() const { return m_link; }

private slots:
    void slotBytes(const QByteArray &bytes);
    void slotLinkChanged(bool open);

private:
    SerialLink *m_link;
    FrameCutter m_frameCutter;
    int m_lastTrouble = -1;
};

#endif // CSERIALPORTINTERFACE_H

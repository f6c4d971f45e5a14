#ifndef CSERIALPORTINTERFACE_H
#define CSERIALPORTINTERFACE_H

#include "comm/ccommunicationinterface.h"
#include "app/retrywarningbox.h"
#include "comm/framecutter.h"

#include <QSerialPort>
#include <QTimer>

struct ST_SerialPortConfig;

// The serial link to the trainer's controller (the production path). Opens the
// configured port at construction; when the port breaks it closes it and tries
// to reopen it every second until the device is back. Failures are shown in one
// warning box that never blocks the link: the retries go on while it is open,
// and it closes by itself when the port opens.
class CSerialportInterface : public CCommunicationInterface
{
    Q_OBJECT
public:
    // While the device is away, one reopen failure in this many is logged.
    static constexpr int ReopenLogEvery = 60;
    explicit CSerialportInterface(QObject *parent = nullptr);
    ~CSerialportInterface() override;

    bool initCommunication() override;
    void sendData(QByteArray data) override;

    bool isOpen() const { return m_serialPort->isOpen(); }
    bool isReconnecting() const { return m_reconnectTimer->isActive(); }
    // The pause between reopen attempts while the link is down.
    void setReconnectInterval(int ms) { m_reconnectTimer->setInterval(ms); }

    static const int ReconnectIntervalMs = 1000;

private slots:
    void slotReadyRead();
    void displayError(QSerialPort::SerialPortError error);
    void slotReconnectTick();

private:
    enum class OpenResult { Opened, ConfigInvalid, OpenFailed };

    OpenResult openPort();
    bool reopenSerialPort();
    void applyLineSettings(const ST_SerialPortConfig &config);
    static bool meansDeviceGone(QSerialPort::SerialPortError error);
    void closeGonePort();
    void startReconnect();
    void showOpenFailed();
    static QString errorText(QSerialPort::SerialPortError error);

    QSerialPort *m_serialPort;
    FrameCutter m_frameCutter;
    QTimer *m_reconnectTimer;
    // Failed reopen attempts since the device went away.
    int m_failedReopens = 0;
    // The one warning box of the open and reconnect paths; shown without a
    // modal loop, so that the link's handlers never wait for an answer.
    RetryWarningBox m_warningBox;
};

#endif // CSERIALPORTINTERFACE_H

#ifndef CSERIALPORTINTERFACE_H
#define CSERIALPORTINTERFACE_H

#include "comm/ccommunicationinterface.h"
#include "comm/framecutter.h"

#include <QSerialPort>
#include <QTimer>

struct ST_SerialPortConfig;

// The serial link to the trainer's controller (the production path). Opens the
// configured port at construction; when the port breaks it closes it and tries
// to reopen it every second until the device is back.
class CSerialportInterface : public CCommunicationInterface
{
    Q_OBJECT
public:
    explicit CSerialportInterface(QObject *parent = nullptr);
    ~CSerialportInterface() override;

    bool initCommunication() override;
    void sendData(QByteArray data) override;

    bool isOpen() const { return m_serialPort->isOpen(); }
    bool isReconnecting() const { return m_reconnectTimer->isActive(); }

private slots:
    void slotReadyRead();
    void displayError(QSerialPort::SerialPortError error);
    void slotReconnectTick();

private:
    enum class OpenResult { Opened, ConfigInvalid, OpenFailed };

    OpenResult openPort();
    bool reopenSerialPort();
    void applyLineSettings(const ST_SerialPortConfig &config);
    void startReconnect();
    void showOpenFailed();
    void showWarning(const QString &title, const QString &text);
    static QString errorText(QSerialPort::SerialPortError error);

    QSerialPort *m_serialPort;
    FrameCutter m_frameCutter;
    QTimer *m_reconnectTimer;
    // A modal box of the open or reconnect path is showing; errors that arrive
    // meanwhile neither stack a further box nor start another reopen.
    bool m_boxOpen = false;
};

#endif // CSERIALPORTINTERFACE_H

#ifndef SERIALLINK_H
#define SERIALLINK_H

#include "comm/configtypes.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <functional>

class Clock;
class ClockTimer;

// One serial line to a device (the trainer's controller, the FES hub) that
// looks after itself: it opens the configured port, closes it at the first
// sign that the device has gone (a read, resource or write error: a port
// whose device is gone stays readable with nothing to read and reports an
// error at every turn of the event loop), writes one log line per loss, and
// tries to reopen it every second until the device is back. It never shows
// anything: what goes wrong is told through signals, and the pages decide how
// to show it without blocking a tap.
class SerialLink : public QObject
{
    Q_OBJECT
public:
    // What an attempt to open the port ran into.
    enum class Trouble { ConfigInvalid, OpenFailed };
    Q_ENUM(Trouble)

    static constexpr int ReconnectIntervalMs = 1000;
    // While the device is away, one reopen failure in this many is logged.
    static constexpr int ReopenLogEvery = 60;
    static constexpr int ReadBufferSize = 200;

    // Reads the port's settings; false when the configuration has none.
    using SettingsReader = std::function<bool(ST_SerialPortConfig *config)>;

    // name is the link's name in the log ("controller link", "FES link").
    SerialLink(const QString &name, SettingsReader settings, Clock *clock, QObject *parent = nullptr);
    ~SerialLink() override;

    // Opens the configured port now; when that fails, the reconnect cycle
    // keeps trying. True when the port is open.
    bool open();
    // Opens a port by name with the configured line settings (the service
    // engineer's choice in a link dialog); no reconnect cycle on failure.
    bool openNamed(const QString &portName);
    // Closes on purpose: no reconnect cycle.
    void close();
    bool isOpen() const { return m_port->isOpen(); }
    bool isReconnecting() const;
    QString portName() const { return m_port->portName(); }
    // Writes while the port is open; drops the bytes otherwise.
    bool write(const QByteArray &bytes);
    // Waits at most timeoutMs until everything written has left.
    bool flush(int timeoutMs);
    qint64 bytesToWrite() const;
    void setReconnectInterval(int ms);
    QSerialPort *port() const { return m_port; }

    // The text for an error of the port: the error's name for the errors the
    // operator can act on, empty for the others (and for no error).
    static QString errorText(QSerialPort::SerialPortError error);

signals:
    void signalBytes(QByteArray bytes);
    // The port opened, or went away (not when closed on purpose).
    void signalLinkChanged(bool open);
    // An attempt to open the port failed (once per attempt made on purpose
    // and once per loss, not at every reconnect attempt).
    void signalTrouble(SerialLink::Trouble trouble);
    // The port's error as a text; empty: the error is over.
    void signalErrorText(QString text);

private slots:
    void slotReadyRead();
    void slotError(QSerialPort::SerialPortError error);
    void slotReconnectTick();

private:
    enum class OpenResult { Opened, ConfigInvalid, OpenFailed };

    OpenResult openPort(const QString &forcedName = QString());
    void applyLineSettings(qint32 baud);
    static bool meansDeviceGone(QSerialPort::SerialPortError error);
    void closeGonePort();
    void startReconnect();
    void tellTrouble(OpenResult result);

    QString m_name;
    SettingsReader m_settings;
    QSerialPort *m_port;
    ClockTimer *m_reconnectTimer;
    int m_failedReopens = 0;
};

#endif // SERIALLINK_H

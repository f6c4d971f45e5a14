#include "comm/seriallink.h"

#include "app/logcategories.h"
#include "comm/clock.h"

SerialLink::SerialLink(const QString &name, SettingsReader settings, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_settings(std::move(settings))
    , m_port(new QSerialPort(this))
    , m_reconnectTimer(clock->createTimer(this))
{
    m_reconnectTimer->setInterval(ReconnectIntervalMs);
    connect(m_reconnectTimer, &ClockTimer::timeout, this, &SerialLink::slotReconnectTick);
    connect(m_port, &QSerialPort::readyRead, this, &SerialLink::slotReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialLink::slotError);
}

SerialLink::~SerialLink()
{
    // Closing must not run the error handler on a half-destroyed object.
    disconnect(m_port, nullptr, this, nullptr);
    m_port->close();
}

bool SerialLink::open()
{
    const OpenResult result = openPort();
    if (result == OpenResult::Opened)
        return true;
    tellTrouble(result);
    // The device may be plugged in later: look for it every second.
    if (result == OpenResult::OpenFailed)
        startReconnect();
    return false;
}

bool SerialLink::openNamed(const QString &portName)
{
    m_reconnectTimer->stop();
    const OpenResult result = openPort(portName);
    if (result != OpenResult::Opened)
        tellTrouble(result);
    return result == OpenResult::Opened;
}

void SerialLink::close()
{
    m_reconnectTimer->stop();
    if (!m_port->isOpen())
        return;
    const QSignalBlocker quiet(m_port);
    m_port->close();
    m_port->clearError();
    qCInfo(lcComm).noquote() << m_name << "closed";
    emit signalLinkChanged(false);
}

bool SerialLink::isReconnecting() const
{
    return m_reconnectTimer->isActive();
}

bool SerialLink::write(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return false;
    return m_port->write(bytes) == bytes.size();
}

bool SerialLink::flush(int timeoutMs)
{
    if (!m_port->isOpen())
        return true;
    while (m_port->isOpen() && m_port->bytesToWrite() > 0) {
        if (!m_port->waitForBytesWritten(timeoutMs))
            return false;
    }
    return true;
}

qint64 SerialLink::bytesToWrite() const
{
    return m_port->isOpen() ? m_port->bytesToWrite() : 0;
}

void SerialLink::setReconnectInterval(int ms)
{
    m_reconnectTimer->setInterval(ms);
}

SerialLink::OpenResult SerialLink::openPort(const QString &forcedName)
{
    // Closing a port that is not open would report NotOpenError to the listeners.
    if (m_port->isOpen()) {
        const QSignalBlocker quiet(m_port);
        m_port->close();
        emit signalLinkChanged(false);
    }
    ST_SerialPortConfig config;
    if (!m_settings(&config) && forcedName.isEmpty())
        return OpenResult::ConfigInvalid;
    // A full path (a virtual port, a symbolic link) is opened as it stands.
    m_port->setPortName(forcedName.isEmpty() ? config.portName : forcedName);
    m_port->setReadBufferSize(ReadBufferSize);
    if (!m_port->open(QIODevice::ReadWrite))
        return OpenResult::OpenFailed;
    applyLineSettings(config.baud);
    qCInfo(lcComm).noquote() << m_name << "open on" << m_port->portName();
    emit signalLinkChanged(true);
    return OpenResult::Opened;
}

void SerialLink::applyLineSettings(qint32 baud)
{
    if (baud > 0)
        m_port->setBaudRate(baud, QSerialPort::AllDirections);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
}

void SerialLink::slotReadyRead()
{
    emit signalBytes(m_port->readAll());
}

QString SerialLink::errorText(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError: return QStringLiteral("DeviceNotFoundError");
    case QSerialPort::PermissionError: return QStringLiteral("PermissionError");
    case QSerialPort::OpenError: return QStringLiteral("OpenError");
    case QSerialPort::ReadError: return QStringLiteral("ReadError");
    case QSerialPort::UnknownError: return QStringLiteral("UnknownError");
    case QSerialPort::NotOpenError: return QStringLiteral("NotOpenError");
    default: return QString();
    }
}

bool SerialLink::meansDeviceGone(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ReadError || error == QSerialPort::ResourceError ||
           error == QSerialPort::WriteError;
}

void SerialLink::slotError(QSerialPort::SerialPortError error)
{
    // Each reopen attempt starts by clearing the port's error; that is no
    // recovery, and would clear the listeners' error display at every attempt.
    if (error == QSerialPort::NoError && !m_port->isOpen() && m_reconnectTimer->isActive())
        return;
    if (meansDeviceGone(error)) {
        // Once per loss: the closed port reports nothing more, and the
        // reconnect cycle waits for the device, one attempt per interval.
        if (m_port->isOpen()) {
            qCWarning(lcComm).noquote() << m_name << "device gone:" << error << m_port->errorString()
                                        << "- port closed, reconnecting";
            closeGonePort();
            emit signalLinkChanged(false);
        }
        startReconnect();
    }
    emit signalErrorText(errorText(error));
}

void SerialLink::closeGonePort()
{
    // Tearing down a port whose device is gone fails again (restoring its line
    // settings); those errors belong to this loss and are not reported twice.
    const QSignalBlocker quiet(m_port);
    m_port->close();
    m_port->clearError();
}

void SerialLink::startReconnect()
{
    if (m_reconnectTimer->isActive())
        return;
    m_reconnectTimer->start();
    m_failedReopens = 0;
    qCDebug(lcComm).noquote() << QStringLiteral("定时器开始运行");
    const OpenResult result = openPort();
    if (result != OpenResult::Opened)
        tellTrouble(result);
}

void SerialLink::slotReconnectTick()
{
    if (m_port->isOpen()) {
        qCDebug(lcComm).noquote() << QStringLiteral("串口重新打开成功");
        m_reconnectTimer->stop();
        emit signalErrorText(QString());
        return;
    }
    openPort();
    // A device away for hours must not fill the log: the first failed attempt
    // is written, then one line for every ReopenLogEvery attempts.
    if (!m_port->isOpen() && m_failedReopens++ % ReopenLogEvery == 0)
        qCDebug(lcComm).noquote() << QStringLiteral("串口重新打开失败") << "(" << m_name << "attempt"
                                  << m_failedReopens << ")";
}

void SerialLink::tellTrouble(OpenResult result)
{
    if (result == OpenResult::ConfigInvalid) {
        qCWarning(lcComm).noquote() << m_name << "has no valid port in the configuration";
        emit signalTrouble(Trouble::ConfigInvalid);
    } else if (result == OpenResult::OpenFailed) {
        qCWarning(lcComm).noquote() << m_name << "cannot open" << m_port->portName() << m_port->errorString();
        emit signalTrouble(Trouble::OpenFailed);
    }
}

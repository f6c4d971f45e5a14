#include "comm/cserialportinterface.h"

#include "app/languagemanager.h"
#include "app/logcategories.h"
#include "comm/configreader.h"

CSerialportInterface::CSerialportInterface(QObject *parent)
    : CCommunicationInterface(parent)
    , m_serialPort(new QSerialPort(this))
    , m_reconnectTimer(nullptr)
{
    connect(m_serialPort, &QSerialPort::readyRead, this, &CSerialportInterface::slotReadyRead);
    connect(m_serialPort, &QSerialPort::errorOccurred, this, &CSerialportInterface::displayError);
    initCommunication();

    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setInterval(ReconnectIntervalMs);
    connect(m_reconnectTimer, &QTimer::timeout, this, &CSerialportInterface::slotReconnectTick);
}

CSerialportInterface::~CSerialportInterface()
{
    // Closing must not run the error handler on a half-destroyed object.
    disconnect(m_serialPort, nullptr, this, nullptr);
    m_serialPort->close();
}

bool CSerialportInterface::initCommunication()
{
    const OpenResult result = openPort();
    if (result == OpenResult::Opened)
        return true;
    if (result == OpenResult::OpenFailed)
        showOpenFailed();
    return false;
}

void CSerialportInterface::sendData(QByteArray data)
{
    if (m_serialPort->isOpen())
        m_serialPort->write(data);
}

CSerialportInterface::OpenResult CSerialportInterface::openPort()
{
    // Closing a port that is not open would report NotOpenError to the listeners.
    if (m_serialPort->isOpen())
        m_serialPort->close();
    ST_SerialPortConfig config;
    if (!ConfigReader::getInstance()->getSerialPortConfig(config)) {
        m_warningBox.show(tr("警告"), tr("获取串口配置失败"));
        return OpenResult::ConfigInvalid;
    }
    // A full path (a virtual port, a symbolic link) is opened as it stands.
    m_serialPort->setPortName(config.portName);
    m_serialPort->setReadBufferSize(200);
    m_frameCutter.clear();
    if (!m_serialPort->open(QIODevice::ReadWrite))
        return OpenResult::OpenFailed;
    applyLineSettings(config);
    // The device is back: a warning still on the screen is out of date.
    m_warningBox.close();
    return OpenResult::Opened;
}

bool CSerialportInterface::reopenSerialPort()
{
    return openPort() == OpenResult::Opened;
}

void CSerialportInterface::applyLineSettings(const ST_SerialPortConfig &config)
{
    m_serialPort->setBaudRate(config.baud, QSerialPort::AllDirections);
    m_serialPort->setDataBits(QSerialPort::Data8);
    m_serialPort->setParity(QSerialPort::NoParity);
    m_serialPort->setStopBits(QSerialPort::OneStop);
    m_serialPort->setFlowControl(QSerialPort::NoFlowControl);
}

void CSerialportInterface::slotReadyRead()
{
    const QList<QByteArray> frames = m_frameCutter.append(m_serialPort->readAll());
    for (const QByteArray &frame : frames)
        emit signalReadyRead(frame);
}

QString CSerialportInterface::errorText(QSerialPort::SerialPortError error)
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

// A device that has gone away (a pulled cable, a simulator that closed its end)
// leaves the port readable with nothing to read, so the port reports a read or
// resource error at every turn of the event loop; a write on it fails.
bool CSerialportInterface::meansDeviceGone(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ReadError || error == QSerialPort::ResourceError
        || error == QSerialPort::WriteError;
}

void CSerialportInterface::displayError(QSerialPort::SerialPortError error)
{
    // Each reopen attempt starts by clearing the port's error; that is no
    // recovery, and would clear the listeners' error display at every attempt.
    if (error == QSerialPort::NoError && !m_serialPort->isOpen() && m_reconnectTimer
        && m_reconnectTimer->isActive())
        return;
    if (meansDeviceGone(error)) {
        // Once per loss: the closed port reports nothing more, and the
        // reconnect cycle waits for the device, one attempt per interval.
        if (m_serialPort->isOpen()) {
            qCWarning(lcComm) << "serial device gone:" << error << m_serialPort->errorString()
                              << "- port closed, reconnecting";
            closeGonePort();
        }
        startReconnect();
    }
    emit signalDisplayError(errorText(error));
}

void CSerialportInterface::closeGonePort()
{
    // Tearing down a port whose device is gone fails again (restoring its line
    // settings); those errors belong to this loss and are not reported twice.
    const QSignalBlocker quiet(m_serialPort);
    m_serialPort->close();
    m_serialPort->clearError();
}

void CSerialportInterface::startReconnect()
{
    if (!m_reconnectTimer || m_reconnectTimer->isActive())
        return;
    m_reconnectTimer->start();
    m_failedReopens = 0;
    qCDebug(lcComm).noquote() << QStringLiteral("定时器开始运行");
    initCommunication();
}

// Runs whether or not a warning box is on the screen.
void CSerialportInterface::slotReconnectTick()
{
    if (m_serialPort->isOpen()) {
        qCDebug(lcComm).noquote() << QStringLiteral("串口重新打开成功");
        m_reconnectTimer->stop();
        displayError(QSerialPort::NoError);
        return;
    }
    reopenSerialPort();
    // A device away for hours must not fill the log: the first failed attempt
    // is written, then one line for every ReopenLogEvery attempts.
    if (m_failedReopens++ % ReopenLogEvery == 0)
        qCDebug(lcComm).noquote() << QStringLiteral("串口重新打开失败") << "(attempt" << m_failedReopens << ")";
}

void CSerialportInterface::showOpenFailed()
{
    // The language is chosen by its index, also when the English translation is missing.
    const int language = LanguageManager::getInstance()->getLanguage();
    if (language != E_LANGUAGE_CN)
        m_warningBox.show(QStringLiteral("Warning"), QStringLiteral("Failed to open the serial port"));
    else
        m_warningBox.show(tr("警告"), tr("串口打开失败"));
    qCDebug(lcComm) << "current language index:" << language;
}


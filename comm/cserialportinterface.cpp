#include "comm/cserialportinterface.h"

#include "app/languagemanager.h"
#include "app/logcategories.h"
#include "comm/configreader.h"

#include <QMessageBox>

CSerialportInterface::CSerialportInterface(QObject *parent)
    : CCommunicationInterface(parent)
    , m_serialPort(new QSerialPort(this))
    , m_reconnectTimer(nullptr)
{
    connect(m_serialPort, &QSerialPort::readyRead, this, &CSerialportInterface::slotReadyRead);
    connect(m_serialPort, &QSerialPort::errorOccurred, this, &CSerialportInterface::displayError);
    initCommunication();

    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setInterval(1000);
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
    if (m_boxOpen)
        return false;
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
        showWarning(tr("警告"), tr("获取串口配置失败"));
        return OpenResult::ConfigInvalid;
    }
    // A full path (a virtual port, a symbolic link) is opened as it stands.
    m_serialPort->setPortName(config.portName);
    m_serialPort->setReadBufferSize(200);
    m_frameCutter.clear();
    if (!m_serialPort->open(QIODevice::ReadWrite))
        return OpenResult::OpenFailed;
    applyLineSettings(config);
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

void CSerialportInterface::displayError(QSerialPort::SerialPortError error)
{
    // A device that went away keeps the port open and floods resource (or write)
    // errors while writes still seem to succeed: close at once and reconnect.
    if (error == QSerialPort::WriteError || error == QSerialPort::ResourceError) {
        qCWarning(lcComm) << "serial port error" << error << m_serialPort->errorString();
        m_serialPort->close();
        startReconnect();
    }
    emit signalDisplayError(errorText(error));
}

void CSerialportInterface::startReconnect()
{
    if (m_boxOpen || !m_reconnectTimer || m_reconnectTimer->isActive())
        return;
    m_reconnectTimer->start();
    qCDebug(lcComm).noquote() << QStringLiteral("定时器开始运行");
    initCommunication();
}

void CSerialportInterface::slotReconnectTick()
{
    if (m_boxOpen)
        return;
    if (m_serialPort->isOpen()) {
        qCDebug(lcComm).noquote() << QStringLiteral("串口重新打开成功");
        m_reconnectTimer->stop();
        displayError(QSerialPort::NoError);
        return;
    }
    reopenSerialPort();
    qCDebug(lcComm).noquote() << QStringLiteral("串口重新打开失败");
}

void CSerialportInterface::showOpenFailed()
{
    // The language is chosen by its index, also when the English translation is missing.
    const int language = LanguageManager::getInstance()->getLanguage();
    if (language != E_LANGUAGE_CN)
        showWarning(QStringLiteral("Warning"), QStringLiteral("Failed to open the serial port"));
    else
        showWarning(tr("警告"), tr("串口打开失败"));
    qCDebug(lcComm) << "current language index:" << language;
}

void CSerialportInterface::showWarning(const QString &title, const QString &text)
{
    if (m_boxOpen)
        return;
    m_boxOpen = true;
    QMessageBox::warning(nullptr, title, text, QMessageBox::Retry);
    m_boxOpen = false;
}

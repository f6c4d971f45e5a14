/*
 * Adapts SerialLink to the transport interface: writes, flushes and link state are passed through
 * to it, while the raw bytes it reads are cut into frames by a FrameCutter and emitted one by one.
 * Open troubles are mapped to the interface's OpenTrouble codes and remembered for lastOpenTrouble
 * until the link next comes up.
 */
#include "comm/cserialportinterface.h"

#include "comm/clock.h"
#include "comm/configreader.h"
#include "comm/seriallink.h"

namespace {

// Handed to SerialLink as its source of port settings; each call reads the process-wide
// ConfigReader, and its result says whether the settings are usable.
bool controllerPortSettings(ST_SerialPortConfig *config)
{
    return ConfigReader::getInstance()->getSerialPortConfig(*config);
}

} // namespace

CSerialportInterface::CSerialportInterface(QObject *parent)
    : CSerialportInterface(Clock::system(), parent)
{
}

CSerialportInterface::CSerialportInterface(Clock *clock, QObject *parent)
    : CCommunicationInterface(parent)
    , m_link(new SerialLink(QStringLiteral("controller link"), controllerPortSettings, clock, this))
{
    connect(m_link, &SerialLink::signalBytes, this, &CSerialportInterface::slotBytes);
    connect(m_link, &SerialLink::signalLinkChanged, this, &CSerialportInterface::slotLinkChanged);
    connect(m_link, &SerialLink::signalErrorText, this, &CCommunicationInterface::signalDisplayError);
    connect(m_link, &SerialLink::signalTrouble, this, [this](SerialLink::Trouble trouble) {
        // ConfigInvalid maps to TroubleConfigInvalid and any other trouble to TroubleOpenFailed.
        m_lastTrouble = trouble == SerialLink::Trouble::ConfigInvalid ? TroubleConfigInvalid : TroubleOpenFailed;
        emit signalOpenTrouble(m_lastTrouble);
    });
    initCommunication();
}

CSerialportInterface::~CSerialportInterface() = default;

bool CSerialportInterface::initCommunication()
{
    // Partial frame bytes from before the reopen are discarded so they cannot be joined to the new
    // stream's first bytes.
    m_frameCutter.clear();
    return m_link->open();
}

void CSerialportInterface::sendData(QByteArray data)
{
    m_link->write(data);
}

bool CSerialportInterface::isLinkUp() const
{
    return m_link->isOpen();
}

bool CSerialportInterface::flush(int timeoutMs)
{
    return m_link->flush(timeoutMs);
}

qint64 CSerialportInterface::bytesToWrite() const
{
    return m_link->bytesToWrite();
}

bool CSerialportInterface::isOpen() const
{
    return m_link->isOpen();
}

bool CSerialportInterface::isReconnecting() const
{
    return m_link->isReconnecting();
}

void CSerialportInterface::setReconnectInterval(int ms)
{
    m_link->setReconnectInterval(ms);
}

void CSerialportInterface::slotBytes(const QByteArray &bytes)
{
    const QList<QByteArray> frames = m_frameCutter.append(bytes);
    for (const QByteArray &frame : frames)
        emit signalReadyRead(frame);
}

void CSerialportInterface::slotLinkChanged(bool open)
{
    if (open)
        m_lastTrouble = -1;
    // A reopened port starts a fresh stream.
    m_frameCutter.clear();
    emit signalLinkChanged(open);
}

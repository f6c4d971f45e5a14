#include "comm/ccommunicateapi.h"

#include "app/logcategories.h"
#include "comm/configreader.h"
#include "comm/cserialportinterface.h"
#include "comm/ctcpsocketinterface.h"
#include "comm/cudpinterface.h"

namespace {
constexpr char FrameHead = '\xAB';
constexpr char FrameTail = '\xCD';
constexpr char CheckByte = '\x00';
constexpr int ParamBytesSent = 12;
} // namespace

CCommunicateAPI *CCommunicateAPI::getInstance()
{
    static CCommunicateAPI *instance = new CCommunicateAPI;
    return instance;
}

CCommunicateAPI::CCommunicateAPI(QObject *parent)
    : QObject(parent)
    , m_communicateType(ConfigReader::getInstance()->getCommunicateType())
    , m_interface(createTransport(m_communicateType))
{
    if (!m_interface)
        return;
    qRegisterMetaType<RealTimeRecord>("RealTimeRecord");
    // Queued: the frame is handled once the transport's read handler has returned.
    connect(m_interface, &CCommunicationInterface::signalReadyRead, this, &CCommunicateAPI::slotFrameReceived,
            Qt::QueuedConnection);
    connect(m_interface, &CCommunicationInterface::signalDisplayError, this,
            &CCommunicateAPI::signalCommunicateChanged);
}

CCommunicateAPI::~CCommunicateAPI()
{
    delete m_interface;
}

CCommunicationInterface *CCommunicateAPI::createTransport(int communicateType)
{
    switch (communicateType) {
    case 0: return new CSerialportInterface;
    case 1: return new CUdpInterface;
    case 2: return new CTcpSocketInterface;
    default:
        qCWarning(lcComm) << "no transport for communicateType" << communicateType;
        return nullptr;
    }
}

void CCommunicateAPI::slotFrameReceived(const QByteArray &frame)
{
    emit signalReadyRead(frame);
    if (frame.size() < 3)
        return;
    switch (quint8(frame.at(2))) {
    case RSP_ALIVE:
        emit signalAliveReceived();
        break;
    case CMD_VERSION:
        emit signalVersionReceived(versionText(frame));
        break;
    case RSP_REALTIME:
    case RSP_REALTIME_ALT:
        emit signalRealTimeRecord(RealTimeRecord::fromFrame(frame));
        break;
    default:
        break;
    }
}

void CCommunicateAPI::sendFrame(QByteArray &payload)
{
    payload.prepend(char(quint8(payload.size())));
    payload.prepend(FrameHead);
    payload.append(CheckByte);
    payload.append(FrameTail);
    if (m_interface)
        m_interface->sendData(payload);
}

void CCommunicateAPI::sendBicycleParam(ST_BicycleParam param)
{
    QByteArray payload(1, char(CMD_BICYCLE_PARAM));
    payload.append(reinterpret_cast<const char *>(&param), ParamBytesSent);
    sendFrame(payload);
}

void CCommunicateAPI::sendControlCommand(int subCommand, int value)
{
    QByteArray payload;
    payload.append(char(CMD_CONTROL));
    payload.append(char(quint8(subCommand)));
    payload.append(char(quint8(value)));
    payload.append('\0');
    sendFrame(payload);
}

void CCommunicateAPI::sendHeartBeat()
{
    QByteArray payload(4, '\0');
    payload[0] = char(CMD_HEART_BEAT);
    sendFrame(payload);
}

void CCommunicateAPI::sendVersionQuery()
{
    QByteArray payload(4, '\0');
    payload[0] = char(CMD_VERSION);
    sendFrame(payload);
}

void CCommunicateAPI::reinitCommunication()
{
    if (m_interface)
        m_interface->initCommunication();
}

bool CCommunicateAPI::flush(int timeoutMs)
{
    if (!m_interface)
        return true;
    if (m_interface->flush(timeoutMs))
        return true;
    qCWarning(lcComm) << "controller link:" << m_interface->bytesToWrite() << "bytes could not be written within"
                      << timeoutMs << "ms";
    return false;
}

QString CCommunicateAPI::versionText(const QByteArray &frame)
{
    // Only the reply's data bytes (3 .. L + 1) count, never its check or tail byte.
    const int dataBytes = qBound(0, frame.size() - 5, 4);
    QByteArray text = frame.mid(3, dataBytes);
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    return QString::fromUtf8(text);
}

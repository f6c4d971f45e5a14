/*
 * Builds and writes frames to the controller, routes each received frame by its command byte to a
 * typed signal, drives the heartbeat through HeartbeatCheck, and holds back stop commands while
 * the link is down. The transport's signals arrive through the constructor's connections.
 * slotLinkChanged writes any kept stops before it forwards the link state, and the send methods
 * all pass through sendFrame, frameOf and write.
 */
#include "comm/trainerlink.h"

#include "app/logcategories.h"
#include "comm/clock.h"
#include "comm/controllerprotocol.h"
#include "comm/cserialportinterface.h"
#include "comm/ctcpsocketinterface.h"
#include "comm/cudpinterface.h"

namespace {
constexpr char FrameHead = '\xAB';
constexpr char FrameTail = '\xCD';
constexpr char CheckByte = '\x00';
// Only this many bytes of ST_BicycleParam go into a parameter payload.
constexpr int ParamBytesSent = 12;
} // namespace

TrainerLink::TrainerLink(CCommunicationInterface *transport, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_transport(transport)
    , m_heartTimer(clock->createTimer(this))
{
    // Registering the type lets RealTimeRecord travel through queued signals to other threads.
    qRegisterMetaType<RealTimeRecord>("RealTimeRecord");
    m_heartTimer->setInterval(HeartIntervalMs);
    connect(m_heartTimer, &ClockTimer::timeout, this, &TrainerLink::slotHeartTimer);
    // Without a transport the heartbeat timer still exists, but every write is dropped and
    // isLinkUp stays false.
    if (!m_transport)
        return;
    // As its Qt parent, the link deletes the transport with itself.
    m_transport->setParent(this);
    // Queued: the frame is handled once the transport's read handler has
    // returned (Qt gives a serial port whose handler still runs no more data).
    connect(m_transport, &CCommunicationInterface::signalReadyRead, this, &TrainerLink::slotFrameReceived,
            Qt::QueuedConnection);
    connect(m_transport, &CCommunicationInterface::signalDisplayError, this,
            &TrainerLink::signalCommunicateChanged);
    connect(m_transport, &CCommunicationInterface::signalLinkChanged, this, &TrainerLink::slotLinkChanged);
    connect(m_transport, &CCommunicationInterface::signalOpenTrouble, this, &TrainerLink::signalOpenTrouble);
}

TrainerLink::~TrainerLink() = default;

// Values outside 0..2 are logged and give null, which the constructor accepts as no link.
CCommunicationInterface *TrainerLink::createTransport(int communicateType, Clock *clock)
{
    switch (communicateType) {
    case 0: return new CSerialportInterface(clock, nullptr);
    case 1: return new CUdpInterface;
    case 2: return new CTcpSocketInterface;
    default: qCWarning(lcComm) << "no transport for communicateType" << communicateType; return nullptr;
    }
}

void TrainerLink::startHeartbeat()
{
    m_heartTimer->start();
}

bool TrainerLink::isHeartbeatRunning() const
{
    return m_heartTimer->isActive();
}

bool TrainerLink::isLinkUp() const
{
    return m_transport && m_transport->isLinkUp();
}

// ---------------------------------------------------------------- receiving

void TrainerLink::slotFrameReceived(const QByteArray &frame)
{
    emit signalReadyRead(frame);
    // Frames shorter than three bytes are still forwarded raw, but they have no command byte to
    // dispatch on.
    if (frame.size() < 3)
        return;
    // Byte 2 is the command code; byte 0 is the head and byte 1 the length.
    switch (quint8(frame.at(2))) {
    case RSP_ALIVE:
        m_heartbeat.replyReceived();
        emit signalAliveReceived();
        break;
    case CMD_VERSION: emit signalVersionReceived(versionText(frame)); break;
    case RSP_REALTIME:
    case RSP_REALTIME_ALT: emit signalRealTimeRecord(RealTimeRecord::fromFrame(frame)); break;
    default: break;
    }
}

void TrainerLink::slotHeartTimer()
{
    // The heartbeat goes out before the tick, so its reply can only arrive after this verdict and
    // is counted in the next window.
    sendHeartBeat();
    const HeartbeatCheck::Verdict verdict = m_heartbeat.tick();
    if (verdict != HeartbeatCheck::Verdict::None)
        emit signalAliveVerdict(verdict == HeartbeatCheck::Verdict::Connected);
}

int TrainerLink::lastOpenTrouble() const
{
    return m_transport ? m_transport->lastOpenTrouble() : -1;
}

void TrainerLink::slotLinkChanged(bool up)
{
    if (up && !m_pendingStops.isEmpty()) {
        qCWarning(lcComm) << "controller link back:" << m_pendingStops.size()
                          << "stop(s) asked for while it was down sent now";
        // The list is copied and then cleared before the writes, so hasPendingStop is already
        // false, and the kept stops are written before listeners learn the link is up.
        const QList<QByteArray> stops = m_pendingStops;
        m_pendingStops.clear();
        for (const QByteArray &payload : stops)
            write(frameOf(payload));
    }
    emit signalLinkChanged(up);
}

// ---------------------------------------------------------------- sending

QByteArray TrainerLink::frameOf(const QByteArray &payload)
{
    QByteArray frame;
    // Example: a 4-byte heartbeat payload becomes AB 04, the four payload bytes, 00 CD: 8 bytes. N
    // is the payload size cut to one byte.
    frame.reserve(payload.size() + 4);
    frame.append(FrameHead);
    frame.append(char(quint8(payload.size())));
    frame.append(payload);
    frame.append(CheckByte);
    frame.append(FrameTail);
    return frame;
}

QByteArray TrainerLink::bicycleParamPayload(const ST_BicycleParam &param)
{
    QByteArray payload(1, char(CMD_BICYCLE_PARAM));
    // Copies the first ParamBytesSent bytes of the struct as they lie in memory, after the command
    // byte.
    payload.append(reinterpret_cast<const char *>(&param), ParamBytesSent);
    return payload;
}

QByteArray TrainerLink::controlPayload(int subCommand, int value)
{
    QByteArray payload;
    payload.append(char(CMD_CONTROL));
    payload.append(char(quint8(subCommand)));
    payload.append(char(quint8(value)));
    // The trailing zero keeps every control payload at four bytes.
    payload.append('\0');
    return payload;
}

bool TrainerLink::isStopFrame(const QByteArray &payload)
{
    // Both kinds of stop need the byte after the command code, so a shorter payload is never a
    // stop.
    if (payload.size() < 2)
        return false;
    const quint8 code = quint8(payload.at(0));
    if (code == CMD_BICYCLE_PARAM)
        return quint8(payload.at(1)) == E_CONTROL_STOP;
    return code == CMD_CONTROL && payload.size() >= 3 && quint8(payload.at(1)) == SUB_MACHINE_START &&
           payload.at(2) == 0;
}

void TrainerLink::keepStop(const QByteArray &payload)
{
    // One of each kind (the run command's stop, the end of boarding): the latest.
    for (QByteArray &kept : m_pendingStops) {
        // Kinds differ only by command byte, so a newer stop of the same kind replaces the older
        // one, and the list holds at most one per command.
        if (kept.at(0) == payload.at(0)) {
            kept = payload;
            return;
        }
    }
    m_pendingStops.append(payload);
    qCWarning(lcComm) << "controller link down: the stop is kept until it comes back";
}

void TrainerLink::sendFrame(QByteArray &payload)
{
    const bool stop = isStopFrame(payload);
    // A kept stop is still handed to the transport now. Without a transport nothing is kept.
    if (m_transport && !m_transport->isLinkUp() && stop)
        keepStop(payload);
    // The caller's payload is overwritten with the full frame.
    payload = frameOf(payload);
    write(payload);
}

void TrainerLink::write(const QByteArray &frame)
{
    if (m_transport)
        m_transport->sendData(frame);
}

void TrainerLink::sendBicycleParam(const ST_BicycleParam &param)
{
    QByteArray payload = bicycleParamPayload(param);
    sendFrame(payload);
}

void TrainerLink::sendControlCommand(int subCommand, int value)
{
    QByteArray payload = controlPayload(subCommand, value);
    sendFrame(payload);
}

void TrainerLink::sendHeartBeat()
{
    // Heartbeat and version query share one shape: the command byte and three zero bytes.
    QByteArray payload(4, '\0');
    payload[0] = char(CMD_HEART_BEAT);
    sendFrame(payload);
}

void TrainerLink::sendVersionQuery()
{
    QByteArray payload(4, '\0');
    payload[0] = char(CMD_VERSION);
    sendFrame(payload);
}

void TrainerLink::reinitCommunication()
{
    if (m_transport)
        m_transport->initCommunication();
}

bool TrainerLink::flush(int timeoutMs)
{
    if (!m_transport)
        return true;
    if (m_transport->flush(timeoutMs))
        return true;
    qCWarning(lcComm) << "controller link:" << m_transport->bytesToWrite()
                      << "bytes could not be written within" << timeoutMs << "ms";
    return false;
}

QString TrainerLink::versionText(const QByteArray &frame)
{
    // Only the reply's data bytes (3 .. L + 1) count, never its check or tail byte.
    const int dataBytes = qBound(0, frame.size() - 5, 4);
    QByteArray text = frame.mid(3, dataBytes);
    // A zero byte ends the text early, so a zero after two characters leaves a two-character
    // version.
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    return QString::fromUtf8(text);
}

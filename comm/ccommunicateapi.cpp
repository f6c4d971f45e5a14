/*
 * Gives the rest of the console one object for the trainer link, whatever thread it is called
 * from. The object either builds its own TrainerLink, using the configured communicate type and
 * the system clock, or wraps one it is given. relay() re-emits eight of the link's signals as this
 * object's own. Each send or reinit call is run through onLink(), which calls the link directly on
 * the link's thread and otherwise queues the call to that thread in order. flush() blocks until
 * the link's thread has flushed.
 */
#include "comm/ccommunicateapi.h"

#include "app/devices.h"
#include "comm/clock.h"
#include "comm/configreader.h"
#include "comm/trainerlink.h"

#include <QThread>

CCommunicateAPI *CCommunicateAPI::getInstance()
{
    return Devices::instance()->trainerApi();
}

// Only this constructor sets m_ownsLink, so only a link built here is deleted in the destructor.
CCommunicateAPI::CCommunicateAPI(QObject *parent)
    : QObject(parent)
    , m_link(new TrainerLink(TrainerLink::createTransport(ConfigReader::getInstance()->getCommunicateType(),
                                                          Clock::system()),
                             Clock::system()))
    , m_ownsLink(true)
{
    relay();
}

CCommunicateAPI::CCommunicateAPI(TrainerLink *link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
    relay();
}

CCommunicateAPI::~CCommunicateAPI()
{
    if (m_ownsLink)
        delete m_link;
}

void CCommunicateAPI::relay()
{
    // These two values are captured once, when the object is built.
    m_hasTransport = m_link->hasTransport();
    m_communicateType = ConfigReader::getInstance()->getCommunicateType();
    // These are signal-to-signal connections, so a link on another thread reaches receivers as
    // queued calls.
    connect(m_link, &TrainerLink::signalReadyRead, this, &CCommunicateAPI::signalReadyRead);
    connect(m_link, &TrainerLink::signalAliveReceived, this, &CCommunicateAPI::signalAliveReceived);
    connect(m_link, &TrainerLink::signalVersionReceived, this, &CCommunicateAPI::signalVersionReceived);
    connect(m_link, &TrainerLink::signalRealTimeRecord, this, &CCommunicateAPI::signalRealTimeRecord);
    connect(m_link, &TrainerLink::signalCommunicateChanged, this, &CCommunicateAPI::signalCommunicateChanged);
    connect(m_link, &TrainerLink::signalLinkChanged, this, &CCommunicateAPI::signalLinkChanged);
    connect(m_link, &TrainerLink::signalOpenTrouble, this, &CCommunicateAPI::signalOpenTrouble);
    connect(m_link, &TrainerLink::signalAliveVerdict, this, &CCommunicateAPI::signalAliveVerdict);
}

// On the link's own thread at once; from another, posted to it in order.
void CCommunicateAPI::onLink(std::function<void(TrainerLink *)> action)
{
    TrainerLink *link = m_link;
    // Queued calls run in the order they were posted, so separate sends reach the link in call
    // order. Each action captures its arguments by value because it may run later.
    if (link->thread() == QThread::currentThread())
        action(link);
    else
        QMetaObject::invokeMethod(link, [link, action] { action(link); }, Qt::QueuedConnection);
}

void CCommunicateAPI::sendFrame(QByteArray &payload)
{
    // The caller gets the framed bytes back at once, while the link receives the original unframed
    // copy, taken before the buffer is overwritten.
    const QByteArray copy = payload;
    payload = TrainerLink::frameOf(payload);
    onLink([copy](TrainerLink *link) {
        // A local copy is needed because captured values are const inside a non-mutable lambda.
        QByteArray framed = copy;
        link->sendFrame(framed);
    });
}

void CCommunicateAPI::sendBicycleParam(ST_BicycleParam param)
{
    onLink([param](TrainerLink *link) { link->sendBicycleParam(param); });
}

void CCommunicateAPI::sendControlCommand(int subCommand, int value)
{
    onLink([subCommand, value](TrainerLink *link) { link->sendControlCommand(subCommand, value); });
}

void CCommunicateAPI::sendHeartBeat()
{
    onLink([](TrainerLink *link) { link->sendHeartBeat(); });
}

void CCommunicateAPI::sendVersionQuery()
{
    onLink([](TrainerLink *link) { link->sendVersionQuery(); });
}

void CCommunicateAPI::reinitCommunication()
{
    onLink([](TrainerLink *link) { link->reinitCommunication(); });
}

bool CCommunicateAPI::flush(int timeoutMs)
{
    // A link whose thread has ended is flushed from here: nothing else runs it.
    if (m_link->thread() == QThread::currentThread() || !m_link->thread()->isRunning())
        return m_link->flush(timeoutMs);
    bool flushed = false;
    // A blocking call from the link's own thread would deadlock, which the branch above avoids.
    // The result comes back through flushed.
    QMetaObject::invokeMethod(
        m_link, [this, timeoutMs] { return m_link->flush(timeoutMs); }, Qt::BlockingQueuedConnection, &flushed);
    return flushed;
}

CCommunicationInterface *CCommunicateAPI::transport() const
{
    return m_link->transport();
}

QString CCommunicateAPI::versionText(const QByteArray &frame)
{
    return TrainerLink::versionText(frame);
}

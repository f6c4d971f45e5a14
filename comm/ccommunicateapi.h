#ifndef CCOMMUNICATEAPI_H
#define CCOMMUNICATEAPI_H

#include "comm/controllerprotocol.h"
#include "comm/realtimerecord.h"
#include "training/trainingtypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class CCommunicationInterface;
class TrainerLink;

// The pages' face of the trainer's link. The link itself (TrainerLink) lives
// on the device thread: what is sent here is posted to it, and what it hands
// out (frames, decoded records and replies, link state) reaches the pages
// here, queued. Runs and stops of the trainer are not sent here but asked of
// the owner of motion (MotionOwner); this face sends the rest (version query,
// heartbeat, settings of a running training through the owner).
class CCommunicateAPI : public QObject
{
    Q_OBJECT
public:
    // The face of the console's trainer link (built at start-up).
    static CCommunicateAPI *getInstance();

    // A separate gateway with a link and transport of its own, on this thread.
    explicit CCommunicateAPI(QObject *parent = nullptr);
    // The face of a link that may live on another thread.
    explicit CCommunicateAPI(TrainerLink *link, QObject *parent = nullptr);
    ~CCommunicateAPI() override;

    // Turns the payload into a frame in place and sends it.
    void sendFrame(QByteArray &payload);
    void sendBicycleParam(ST_BicycleParam param);
    void sendControlCommand(int subCommand, int value);
    void sendHeartBeat();
    void sendVersionQuery();
    void reinitCommunication();
    // Waits, at most timeoutMs, until the commands sent so far have left the
    // process; for the quit, when no event loop writes them out any more.
    bool flush(int timeoutMs);

    bool hasTransport() const { return m_hasTransport; }
    // The transport itself (tests on the link's own thread); null without one.
    CCommunicationInterface *transport() const;
    int communicateType() const { return m_communicateType; }
    TrainerLink *link() const { return m_link; }

    static QString versionText(const QByteArray &frame);

signals:
    // Every incoming frame, as it came.
    void signalReadyRead(QByteArray frame);
    // What the frames carry: a sign-of-life reply, the version text, a real-time record.
    void signalAliveReceived();
    void signalVersionReceived(QString version);
    void signalRealTimeRecord(RealTimeRecord record);
    void signalCommunicateChanged(QString text);
    // The transport's channel came up or went down.
    void signalLinkChanged(bool up);
    // An attempt to open the channel failed (CCommunicationInterface::OpenTrouble).
    void signalOpenTrouble(int trouble);
    // Every fourth heartbeat: whether the controller answered.
    void signalAliveVerdict(bool connected);

private:
    void relay();
    void onLink(std::function<void(TrainerLink *)> action);

    TrainerLink *m_link;
    bool m_ownsLink = false;
    bool m_hasTransport = false;
    int m_communicateType = -1;
};

#endif // CCOMMUNICATEAPI_H

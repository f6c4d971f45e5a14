#ifndef CCOMMUNICATIONINTERFACE_H
#define CCOMMUNICATIONINTERFACE_H

#include <QByteArray>
#include <QObject>
#include <QString>

// A transport to the trainer's controller: opens its channel, writes whole
// frames and hands out each complete incoming frame.
class CCommunicationInterface : public QObject
{
    Q_OBJECT
public:
    explicit CCommunicationInterface(QObject *parent = nullptr);

    // (Re)opens the channel.
    virtual bool initCommunication() = 0;
    // Writes one frame; dropped when the channel is not open.
    virtual void sendData(QByteArray data) = 0;

signals:
    // One complete incoming frame.
    void signalReadyRead(QByteArray frame);
    // A link error text; the empty text means that there is no error.
    void signalDisplayError(QString text);
    void signalStateChanged(int state);
};

#endif // CCOMMUNICATIONINTERFACE_H

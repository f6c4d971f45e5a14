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
    // Whether frames written now can reach the device: the port is open, the
    // connection stands (always for a datagram link).
    virtual bool isLinkUp() const { return true; }
    // Waits, at most timeoutMs, until the bytes written so far have left the
    // process. A channel buffers what it is given and writes it out from the
    // event loop; once the loop has ended (at quit) this is what puts a last
    // command on the line. The channels are the transport's own QIODevice
    // children (serial port, socket). True when nothing is left unwritten.
    virtual bool flush(int timeoutMs);
    // The last failed attempt to open the channel (OpenTrouble), -1 when
    // none failed since it was last up.
    virtual int lastOpenTrouble() const { return -1; }
    // The bytes still waiting in the open channels.
    virtual qint64 bytesToWrite() const;

signals:
    // One complete incoming frame.
    void signalReadyRead(QByteArray frame);
    // A link error text; the empty text means that there is no error.
    void signalDisplayError(QString text);
    void signalStateChanged(int state);
    // The channel came up or went down (isLinkUp changed).
    void signalLinkChanged(bool up);
    // An attempt to open the channel failed: the configuration names no
    // usable port, or the port would not open. Told once per attempt made on
    // purpose and once per loss; the pages show it without blocking.
    void signalOpenTrouble(int trouble);

public:
    enum OpenTrouble { TroubleConfigInvalid = 0, TroubleOpenFailed = 1 };
};

#endif // CCOMMUNICATIONINTERFACE_H

#ifndef FESHUBLINK_H
#define FESHUBLINK_H

#include "comm/framecutter.h"
#include "fes/fesboxregistry.h"
#include "fes/fesframes.h"
#include "fes/fesrecords.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <cstdint>

class Clock;
class ClockTimer;
class SerialLink;

// The FES radio hub as one device object: it owns the serial line to the hub
// (closed at the first sign that the hub has gone, reopened every second),
// cuts and decodes the hub's frames once, keeps track of the stimulator boxes
// (found, connected, battery, configured muscles), connects found boxes by
// itself, polls their batteries, and builds and writes every FES frame. It
// lives on the device thread; the link dialog and the FES page hear it
// through queued signals.
//
// Whenever the line comes up (at start-up, after a pulled cable) every
// channel of every box is switched off before anything else: a console that
// crashed or a hub that was away may have left a box stimulating.
class FesHubLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int AutoConnectIntervalMs = 1000;
    static constexpr int ConnectDelayMs = 200;
    static constexpr int BatteryPollMs = 5000;
    static constexpr int BaudRate = 115200;

    // Takes the serial line (made with serialLink() for the console) and the clock.
    FesHubLink(SerialLink *link, Clock *clock, QObject *parent = nullptr);
    ~FesHubLink() override;

    // The line to the hub config.xml names (serialPortA), at 115200 baud.
    static SerialLink *serialLink(Clock *clock);

    // The installation's box table: six-byte addresses by box number.
    void setKnownAddresses(const QMap<QByteArray, int> &macToDeviceNo);

    // Opens the configured port; the reconnect cycle keeps trying when it fails.
    bool open();
    // Opens a port chosen in the link dialog; closes on purpose.
    bool openNamed(const QString &portName);
    void close();
    bool isLinkOpen() const;
    // Closes the line and lists the ports that can be opened (the configured
    // one too, since a pseudo-terminal is not listed by the system).
    QStringList refreshPorts();
    // Waits at most timeoutMs until every written frame has left.
    bool flush(int timeoutMs);
    SerialLink *link() const { return m_link; }

    void writeFrame(const QByteArray &frame);
    void sendChannelPulseWidth(uint8_t dev, uint8_t ch, uint16_t microseconds);
    void sendChannelParam(uint8_t dev, uint8_t ch, const ST_FesChannelParam &param);
    void sendOutputSwitch(uint8_t dev, uint8_t ch, bool on);
    void sendChannelCurrent(uint8_t dev, uint8_t ch, uint8_t milliamperes);
    void sendChannelAdjustMode(uint8_t dev, uint8_t ch, bool on);
    void sendBatteryQuery(uint8_t dev);
    void sendCloseDevice(uint8_t dev, uint8_t all);
    void sendScan();
    void sendConnect(uint8_t dev, const QByteArray &address);
    void sendChannelFrequency(uint8_t dev, uint8_t ch, uint16_t hertz);
    void sendRealtimeData(uint8_t dev, const ST_FesRealtimeData &data);
    void sendCrankChannelParam(uint8_t dev, uint8_t ch, const ST_FesCrankChannelParam &param);

    // Both channels of every box off (0x72): of the connected boxes and those
    // with a configured muscle, or of all four when the state is unknown.
    void switchOffChannels(bool allBoxes);
    // A user's connect or disconnect of one box (the link dialog's rows).
    void connectDevice(bool connect, uint8_t device);

    bool isDeviceConnected(int dev) const { return m_boxes.isDeviceConnected(dev); }
    QList<uint8_t> connectStates() const { return m_boxes.connectStates(); }
    bool isMuscleOpen(int dev) const { return m_boxes.isMuscleOpen(dev); }
    void setMuscleOpen(int dev, bool open);
    const FesBoxRegistry &boxes() const { return m_boxes; }

    // Timing of the automatic connection; for tests.
    void setAutoConnectTiming(int intervalMs, int delayMs);

signals:
    // The line to the hub came up or went down.
    void signalLinkChanged(bool open);
    // An attempt to open the configured port failed (SerialLink::Trouble).
    void signalOpenTrouble(int trouble);
    // A box of the table was found for the first time (its row is due).
    void signalBoxFound(uint8_t device, QByteArray address);
    // A box's connection changed (0x7D, 0x7E, 0x7A, the hub gone).
    void signalBoxConnectionChanged(uint8_t device, bool connected);
    // The four connection bytes, box 1 first, after every change.
    void signalDeviceStateChanged(QList<uint8_t> states);
    // The four configured-muscle flags, box 1 first, after every change.
    void signalMuscleFlagsChanged(QList<uint8_t> flags);
    void signalGetBattery(int deviceNo, int batteryValue);

private slots:
    void slotBytes(const QByteArray &bytes);
    void slotLinkChanged(bool open);
    void slotConnectFes();
    void slotPollBatteries();

private:
    void sendPayload(const QByteArray &payload, const char *logText = nullptr);
    void dispatchFrame(const QByteArray &frame);
    void handleBattery(const QByteArray &frame);
    void handleSwitchedOff(int device);
    void handleFound(const QByteArray &frame);
    void handleConnected(int device);
    void handleDisconnected(int device);
    void publishStates();
    QList<uint8_t> muscleFlags() const;

    SerialLink *m_link;
    FrameCutter m_cutter{FesFrames::FrameHead, FesFrames::FrameTail};
    FesBoxRegistry m_boxes;
    ClockTimer *m_autoConnectTimer;
    ClockTimer *m_batteryTimer;
    ClockTimer *m_connectDelay;
    int m_pendingConnect = 0;
};

#endif // FESHUBLINK_H

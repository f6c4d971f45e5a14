/*
 * Drives the FES hub over its serial line. Received bytes are cut into frames by m_cutter and
 * dispatched by command code to handlers that update the box registry m_boxes and emit signals.
 * Everything sent goes through FesFrames and writeFrame to the line. Three timers share the
 * registry: the auto-connect tick picks the next box and arms a one-shot delay that sends the
 * connect request, and the battery timer queries each connected box. slotLinkChanged starts the
 * timers when the line comes up and stops them when it goes down, and it clears the cutter in both
 * cases.
 */
#include "fes/feshublink.h"

#include "app/logcategories.h"
#include "comm/clock.h"
#include "comm/configreader.h"
#include "comm/seriallink.h"
#include "fes/musclerecords.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace {

// Frame positions of the fields the hub reports.
constexpr int CodePos = 2;
// Positions are counted from the head byte, following packFrame's layout: head, length, then the
// payload. The code therefore sits at 2 and the box number at 3.
constexpr int DevicePos = 3;
constexpr int BatteryPos = 7;
constexpr int AddressPos = 5;
constexpr int AddressSize = 6;
// Used with the box numbers 1 to BoxCount to address every channel of every box.
constexpr uint8_t ChannelsPerBox = 2;

// The hub always speaks 115200 baud, whatever the configuration says.
bool hubPortSettings(ST_SerialPortConfig *config)
{
    // If the configuration cannot be read, false is returned and the baud rate is left unchanged.
    if (!ConfigReader::getInstance()->getSerialPortAConfig(*config))
        return false;
    config->baud = FesHubLink::BaudRate;
    return true;
}

bool canOpen(const QString &portName)
{
    // A throwaway port opened and closed at once. A name that fails to open is left out of the
    // list.
    QSerialPort probe;
    probe.setPortName(portName);
    if (!probe.open(QIODevice::ReadWrite))
        return false;
    probe.close();
    return true;
}

} // namespace

FesHubLink::FesHubLink(SerialLink *link, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_autoConnectTimer(clock->createTimer(this))
    , m_batteryTimer(clock->createTimer(this))
    , m_connectDelay(clock->createTimer(this))
{
    // The link becomes a Qt child, so it is deleted together with this object.
    m_link->setParent(this);
    m_autoConnectTimer->setInterval(AutoConnectIntervalMs);
    m_batteryTimer->setInterval(BatteryPollMs);
    m_connectDelay->setInterval(ConnectDelayMs);
    m_connectDelay->setSingleShot(true);
    connect(m_autoConnectTimer, &ClockTimer::timeout, this, &FesHubLink::slotConnectFes);
    connect(m_batteryTimer, &ClockTimer::timeout, this, &FesHubLink::slotPollBatteries);
    // The request is sent only when the delay ends. The box may have connected during the 200 ms
    // wait, so its state is checked again here.
    connect(m_connectDelay, &ClockTimer::timeout, this, [this] {
        // This path uses the address the scan reported, whereas a user's connect in connectDevice
        // uses the table address.
        if (m_pendingConnect != 0 && !m_boxes.isDeviceConnected(m_pendingConnect))
            sendConnect(uint8_t(m_pendingConnect), m_boxes.foundAddressOf(m_pendingConnect));
        // Cleared whether a request was sent or not, so the next tick can choose a box again.
        m_pendingConnect = 0;
    });
    connect(m_link, &SerialLink::signalBytes, this, &FesHubLink::slotBytes);
    connect(m_link, &SerialLink::signalLinkChanged, this, &FesHubLink::slotLinkChanged);
    connect(m_link, &SerialLink::signalTrouble, this,
            [this](SerialLink::Trouble trouble) { emit signalOpenTrouble(int(trouble)); });
}

FesHubLink::~FesHubLink() = default;

SerialLink *FesHubLink::serialLink(Clock *clock)
{
    return new SerialLink(QStringLiteral("FES link"), hubPortSettings, clock);
}

void FesHubLink::setKnownAddresses(const QMap<QByteArray, int> &macToDeviceNo)
{
    m_boxes.setKnownAddresses(macToDeviceNo);
}

// ---------------------------------------------------------------- the line

bool FesHubLink::open()
{
    // An open line is left as it is, so calling this again does not close and reopen the port.
    if (m_link->isOpen())
        return true;
    return m_link->open();
}

bool FesHubLink::openNamed(const QString &portName)
{
    return m_link->openNamed(portName);
}

void FesHubLink::close()
{
    m_link->close();
}

bool FesHubLink::isLinkOpen() const
{
    return m_link->isOpen();
}

QStringList FesHubLink::refreshPorts()
{
    // The line is closed first, so the port it held is probed like every other port.
    m_link->close();
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        if (canOpen(info.portName()))
            names.append(info.portName());
    }
    ST_SerialPortConfig config;
    // The return value is ignored. If the configuration cannot be read, config.portName is
    // whatever a default-constructed config holds.
    hubPortSettings(&config);
    const QString configured = config.portName;
    // The configured name is compared both as written and as QSerialPortInfo names it, so a path
    // such as /dev/ttyUSB0 and its short name ttyUSB0 count as the same port.
    if (!configured.isEmpty() && !names.contains(configured) &&
        !names.contains(QSerialPortInfo(configured).portName()) && canOpen(configured))
        names.append(configured);
    return names;
}

bool FesHubLink::flush(int timeoutMs)
{
    return m_link->flush(timeoutMs);
}

// Every time the line comes up the boxes are switched off first, then asked
// for. A line that goes away leaves no box connected.
void FesHubLink::slotLinkChanged(bool open)
{
    // Drops any partial frame from before the change, so its bytes cannot join with the new
    // stream.
    m_cutter.clear();
    if (open) {
        qCInfo(lcFes) << "FES link up: every channel switched off, then the boxes are looked for";
        // The switch-off frames are written before the scan, so they reach the hub before any box
        // is connected again.
        switchOffChannels(true);
        sendScan();
        m_autoConnectTimer->start();
        m_batteryTimer->start();
    } else {
        qCWarning(lcFes) << "FES link down: no box is reachable until the hub is back";
        m_autoConnectTimer->stop();
        m_batteryTimer->stop();
        m_connectDelay->stop();
        m_pendingConnect = 0;
        // States are read before hubLost resets them, so only boxes that were connected get a
        // disconnect signal.
        const QList<uint8_t> before = m_boxes.connectStates();
        m_boxes.hubLost();
        for (int box = 1; box <= FesBoxRegistry::BoxCount; ++box) {
            // QList::value returns 0 for a missing index, so a short list counts as not connected.
            if (before.value(box - 1) == 1)
                emit signalBoxConnectionChanged(uint8_t(box), false);
        }
        publishStates();
    }
    // Forwarded last, after the registry and the box signals have already changed.
    emit signalLinkChanged(open);
}

// ---------------------------------------------------------------- sending

void FesHubLink::writeFrame(const QByteArray &frame)
{
    m_link->write(frame);
}

void FesHubLink::sendPayload(const QByteArray &payload, const char *logText)
{
    // With no logText the frame is sent without a log line, as happens for current, adjust-mode,
    // battery, close, scan and connect.
    const QByteArray frame = FesFrames::packFrame(payload);
    if (logText)
        qCDebug(lcFes).noquote() << QString::fromUtf8(logText) + FesFrames::hexText(frame);
    writeFrame(frame);
}

void FesHubLink::sendChannelPulseWidth(uint8_t dev, uint8_t ch, uint16_t microseconds)
{
    sendPayload(FesFrames::channelPulseWidth(dev, ch, microseconds), "发送带宽：");
}

void FesHubLink::sendChannelParam(uint8_t dev, uint8_t ch, const ST_FesChannelParam &param)
{
    sendPayload(FesFrames::channelParam(dev, ch, param), "发送实时参数：");
}

void FesHubLink::sendOutputSwitch(uint8_t dev, uint8_t ch, bool on)
{
    sendPayload(FesFrames::outputSwitch(dev, ch, on), "发送FES输出开关指令：");
}

void FesHubLink::sendChannelCurrent(uint8_t dev, uint8_t ch, uint8_t milliamperes)
{
    sendPayload(FesFrames::channelCurrent(dev, ch, milliamperes));
}

void FesHubLink::sendChannelAdjustMode(uint8_t dev, uint8_t ch, bool on)
{
    sendPayload(FesFrames::channelAdjustMode(dev, ch, on));
}

void FesHubLink::sendBatteryQuery(uint8_t dev)
{
    sendPayload(FesFrames::batteryQuery(dev));
}

void FesHubLink::sendCloseDevice(uint8_t dev, uint8_t all)
{
    if (dev == 1 && all == 1)
        qCInfo(lcFes).noquote() << QStringLiteral("关闭所有设备");
    sendPayload(FesFrames::closeDevice(dev, all));
}

void FesHubLink::sendScan()
{
    sendPayload(FesFrames::scan());
}

void FesHubLink::sendConnect(uint8_t dev, const QByteArray &address)
{
    sendPayload(FesFrames::connect(dev, address));
}

void FesHubLink::sendChannelFrequency(uint8_t dev, uint8_t ch, uint16_t hertz)
{
    sendPayload(FesFrames::channelFrequency(dev, ch, hertz), "发送频率：");
}

// One frame per box for every record of the trainer: its line belongs to the
// high-rate real-time category.
void FesHubLink::sendRealtimeData(uint8_t dev, const ST_FesRealtimeData &data)
{
    // Bypasses sendPayload so that this high-rate frame is logged under the real-time category and
    // not under lcFes.
    const QByteArray frame = FesFrames::packFrame(FesFrames::realtimeData(dev, data));
    qCDebug(lcRealtime).noquote() << QStringLiteral("电刺激实时数据：") + FesFrames::hexText(frame);
    writeFrame(frame);
}

void FesHubLink::sendCrankChannelParam(uint8_t dev, uint8_t ch, const ST_FesCrankChannelParam &param)
{
    sendPayload(FesFrames::crankChannelParam(dev, ch, param), "发送数据：");
}

void FesHubLink::switchOffChannels(bool allBoxes)
{
    // With the line closed nothing is written, and nothing is kept to be sent later.
    if (!m_link->isOpen())
        return;
    for (uint8_t box = 1; box <= FesBoxRegistry::BoxCount; ++box) {
        // At most two frames per box; with allBoxes set every box gets both of its frames.
        if (!allBoxes && !m_boxes.isDeviceConnected(box) && !m_boxes.isMuscleOpen(box))
            continue;
        for (uint8_t channel = 1; channel <= ChannelsPerBox; ++channel)
            sendOutputSwitch(box, channel, false);
    }
}

void FesHubLink::connectDevice(bool connect, uint8_t device)
{
    // The address is looked up before either branch, but only a connect uses it.
    const QByteArray address = m_boxes.tableAddressOf(device);
    if (connect) {
        m_boxes.connectAskedByUser(device);
        // The request is sent at once, without the auto-connect delay.
        sendConnect(device, address);
        return;
    }
    // The registry is updated before the close frame is sent. The muscle flag is cleared
    // afterwards, which also emits the new flags.
    m_boxes.closedByUser(device);
    sendCloseDevice(device, 0);
    setMuscleOpen(device, false);
}

void FesHubLink::setMuscleOpen(int dev, bool open)
{
    m_boxes.setMuscleOpen(dev, open);
    qCDebug(lcFes).noquote() << (open ? QStringLiteral("打开设备的肌肉：")
                                      : QStringLiteral("关闭设备的肌肉："))
                             << dev;
    // Every change emits all the flags, one byte per box with 1 meaning open.
    emit signalMuscleFlagsChanged(muscleFlags());
}

QList<uint8_t> FesHubLink::muscleFlags() const
{
    QList<uint8_t> flags;
    for (int box = 1; box <= FesBoxRegistry::BoxCount; ++box)
        flags << uint8_t(m_boxes.isMuscleOpen(box) ? 1 : 0);
    return flags;
}

void FesHubLink::setAutoConnectTiming(int intervalMs, int delayMs)
{
    m_autoConnectTimer->setInterval(intervalMs);
    m_connectDelay->setInterval(delayMs);
}

// One request per tick, for the lowest-numbered found box not connected.
void FesHubLink::slotConnectFes()
{
    // Returns 0 when there is no box to connect. A tick that arrives while the delay runs is
    // dropped, so at most one request is pending.
    const int device = m_boxes.nextToConnect();
    if (device == 0 || m_connectDelay->isActive())
        return;
    m_pendingConnect = device;
    m_connectDelay->start();
}

void FesHubLink::slotPollBatteries()
{
    // Only connected boxes are asked; the answers arrive later through handleBattery.
    for (uint8_t box = 1; box <= FesBoxRegistry::BoxCount; ++box) {
        if (m_boxes.isDeviceConnected(box))
            sendBatteryQuery(box);
    }
}

// ---------------------------------------------------------------- receiving

void FesHubLink::slotBytes(const QByteArray &bytes)
{
    // The cutter may return no frame, one frame, or several frames for one read, and it keeps any
    // tail bytes for the next read.
    const QList<QByteArray> frames = m_cutter.append(bytes);
    for (const QByteArray &frame : frames) {
        // Every frame from the hub (the boxes' battery answers every few
        // seconds among them): real-time traffic, off unless switched on.
        qCDebug(lcRealtime).noquote() << QStringLiteral("FES所有数据：") + FesFrames::hexText(frame);
        dispatchFrame(frame);
    }
}

void FesHubLink::dispatchFrame(const QByteArray &frame)
{
    // A frame of four bytes or fewer holds no box number and is ignored.
    if (frame.size() <= DevicePos)
        return;
    // The box number is read once here for the handlers that take only a number.
    const int device = quint8(frame.at(DevicePos));
    switch (quint8(frame.at(CodePos))) {
    case FesFrames::CMD_BATTERY: handleBattery(frame); break;
    case FesFrames::CMD_CLOSE_DEVICE: handleSwitchedOff(device); break;
    // The hub's echo of a scan is only logged. Codes not listed here are dropped.
    case FesFrames::CMD_SCAN: qCDebug(lcFes).noquote() << QStringLiteral("搜索设备"); break;
    case FesFrames::CMD_DEVICE_FOUND: handleFound(frame); break;
    case FesFrames::CMD_CONNECT: handleConnected(device); break;
    case FesFrames::CMD_DISCONNECTED: handleDisconnected(device); break;
    default: break;
    }
}

void FesHubLink::handleBattery(const QByteArray &frame)
{
    const int device = quint8(frame.at(DevicePos));
    // A frame that ends before the battery byte reports 0.
    const int battery = frame.size() > BatteryPos ? quint8(frame.at(BatteryPos)) : 0;
    // Numbers above BoxCount are not reported.
    if (device <= FesBoxRegistry::BoxCount)
        emit signalGetBattery(device, battery);
}

void FesHubLink::handleSwitchedOff(int device)
{
    qCInfo(lcFes).noquote() << device << QStringLiteral("关机断开");
    // The registry is told even for a box that was never found, but only a found box causes a
    // signal.
    m_boxes.boxSwitchedOff(device);
    if (m_boxes.isFound(device)) {
        emit signalBoxConnectionChanged(uint8_t(device), false);
        publishStates();
    }
}

void FesHubLink::handleFound(const QByteArray &frame)
{
    // A frame shorter than eleven bytes cannot hold the six address bytes and is ignored.
    if (frame.size() < AddressPos + AddressSize)
        return;
    // If the registry rejects the address, nothing is announced.
    if (!m_boxes.boxFound(frame.mid(AddressPos, AddressSize)))
        return;
    // Every address the registry has not announced yet is signalled once, with its box number.
    const QList<QByteArray> unshown = m_boxes.takeUnshown();
    for (const QByteArray &address : unshown) {
        const auto device = uint8_t(m_boxes.deviceOf(address));
        qCInfo(lcFes).noquote() << "FES box found:" << FesChannel::boxLetterOf(device) << FesFrames::hexText(address);
        emit signalBoxFound(device, address);
    }
}

void FesHubLink::handleConnected(int device)
{
    // An answer for a box that was never found, or for a number above BoxCount, changes nothing.
    if (!m_boxes.isFound(device) || device > FesBoxRegistry::BoxCount)
        return;
    m_boxes.boxConnected(device);
    emit signalBoxConnectionChanged(uint8_t(device), true);
    publishStates();
}

void FesHubLink::handleDisconnected(int device)
{
    qCInfo(lcFes).noquote() << device << QStringLiteral("断开");
    // The log line is written even when the answer is then ignored.
    if (!m_boxes.isFound(device) || device > FesBoxRegistry::BoxCount)
        return;
    m_boxes.boxDisconnected(device);
    emit signalBoxConnectionChanged(uint8_t(device), false);
    publishStates();
}

void FesHubLink::publishStates()
{
    // Called after each change of connection, so the list always covers every box, box 1 first.
    const QList<uint8_t> states = m_boxes.connectStates();
    QStringList shown;
    for (uint8_t connected : states)
        shown.append(QString::number(connected));
    // Logged as a space-separated line such as "1 0 0 1".
    qCDebug(lcFes).noquote() << QStringLiteral("设备状态发生变化") << shown.join(QLatin1Char(' '));
    emit signalDeviceStateChanged(states);
}

#include "fes/fescontroldialog.h"
#include "ui_fescontroldialog.h"

#include "app/logcategories.h"
#include "comm/configreader.h"
#include "comm/configtypes.h"
#include "data/fesboxqueries.h"
#include "fes/bleitem.h"
#include "fes/musclerecords.h"

#include <QListWidgetItem>
#include <QSerialPortInfo>
#include <QTimer>

namespace {

// Frame positions of the fields the hub reports.
constexpr int CodePos = 2;
constexpr int DevicePos = 3;
constexpr int BatteryPos = 7;
constexpr int AddressPos = 5;
constexpr int AddressSize = 6;

// Size of a box's row in the list.
const QSize RowSize(100, 65);

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

// The pictures of the link dialog are compiled into the static library; their
// initialiser must be called by name (and outside any namespace), or the
// linker drops it.
static void registerFesResources()
{
    Q_INIT_RESOURCE(fes);
}

FesControlDialog *FesControlDialog::s_instance = nullptr;

FesControlDialog *FesControlDialog::getInstance()
{
    if (!s_instance)
        s_instance = new FesControlDialog;
    return s_instance;
}

// Stimulation must stop whenever the program ends. Only a link that exists
// can be open, so none is made for this.
void FesControlDialog::closeAllDevices(int timeoutMs)
{
    if (!s_instance || !s_instance->isLinkOpen())
        return;
    s_instance->sendCloseDevice(1, 1);
    if (!s_instance->flush(timeoutMs))
        qCWarning(lcFes) << "FES link: the switch-off could not be written within" << timeoutMs << "ms";
}

FesControlDialog::FesControlDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::FesControlDialog)
    , m_autoConnectTimer(new QTimer(this))
{
    static const bool registered = (registerFesResources(), true);
    Q_UNUSED(registered);
    ui->setupUi(this);
    ui->queryDevice_Btn->hide();
    m_autoConnectTimer->setInterval(AutoConnectIntervalMs);
    connect(m_autoConnectTimer, &QTimer::timeout, this, &FesControlDialog::slotConnectFes);
    connect(ui->listWidget, &QListWidget::itemClicked, this, &FesControlDialog::on_listWidgetClicked);
}

FesControlDialog::~FesControlDialog()
{
    if (s_instance == this)
        s_instance = nullptr;
    if (m_serialPort) {
        // Closing must not run the error handler on a half-destroyed object.
        disconnect(m_serialPort, nullptr, this, nullptr);
        m_serialPort->close();
    }
}

// ---------------------------------------------------------------- the port

QSerialPort *FesControlDialog::port()
{
    if (!m_serialPort) {
        m_serialPort = new QSerialPort(this);
        connect(m_serialPort, &QSerialPort::readyRead, this, &FesControlDialog::receiveDataInterface);
        connect(m_serialPort, &QSerialPort::errorOccurred, this, &FesControlDialog::displayError);
    }
    return m_serialPort;
}

bool FesControlDialog::isLinkOpen() const
{
    return m_serialPort && m_serialPort->isOpen();
}

bool FesControlDialog::openFesLink()
{
    ST_SerialPortConfig config;
    if (!ConfigReader::getInstance()->getSerialPortAConfig(config)) {
        qCWarning(lcFes) << "FES link: no port configured (serialPortA)";
        return false;
    }
    if (!refreshSerialPorts())
        return false;
    if (!openSerialPort(config.portName)) {
        m_warningBox.show(tr("警告"), tr("FES串口打开失败"));
        return false;
    }
    sendScan();
    m_autoConnectTimer->start();
    show();
    return true;
}

bool FesControlDialog::refreshSerialPorts()
{
    port()->close();
    showPortState();
    const QStringList names = openablePorts();
    if (names.isEmpty()) {
        qCWarning(lcFes) << "FES link: no serial port can be opened";
        m_warningBox.show(tr("警告"), tr("FES无可用串口"));
        return false;
    }
    ui->serial_ComboBox->clear();
    ui->serial_ComboBox->addItems(names);
    return true;
}

// Ports the system lists, and the configured FES port: a pseudo-terminal (a
// simulated hub) is not listed by the system but opens like any port.
QStringList FesControlDialog::openablePorts() const
{
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        if (canOpen(info.portName()))
            names.append(info.portName());
    }
    ST_SerialPortConfig config;
    ConfigReader::getInstance()->getSerialPortAConfig(config);
    const QString configured = config.portName;
    if (!configured.isEmpty() && !names.contains(configured)
        && !names.contains(QSerialPortInfo(configured).portName()) && canOpen(configured))
        names.append(configured);
    return names;
}

bool FesControlDialog::canOpen(const QString &portName)
{
    QSerialPort probe;
    probe.setPortName(portName);
    if (!probe.open(QIODevice::ReadWrite))
        return false;
    probe.close();
    return true;
}

bool FesControlDialog::openSerialPort(const QString &portName)
{
    QSerialPort *serial = port();
    serial->setPortName(portName);
    serial->setReadBufferSize(ReadBufferSize);
    m_receiveBuffer.clear();
    if (!serial->open(QIODevice::ReadWrite)) {
        qCWarning(lcFes).noquote() << "FES link: cannot open" << portName << serial->errorString();
        return false;
    }
    // The hub always speaks 115200 baud, whatever the configuration says.
    serial->setBaudRate(BaudRate, QSerialPort::AllDirections);
    serial->setDataBits(QSerialPort::Data8);
    serial->setParity(QSerialPort::NoParity);
    serial->setStopBits(QSerialPort::OneStop);
    serial->setFlowControl(QSerialPort::NoFlowControl);
    qCInfo(lcFes).noquote() << "FES link open on" << portName;
    // The list shows the port in use.
    const int listed = ui->serial_ComboBox->findText(portName);
    if (listed >= 0)
        ui->serial_ComboBox->setCurrentIndex(listed);
    showPortState();
    return true;
}

void FesControlDialog::showPortState()
{
    ui->openSerial_Btn->setText(isLinkOpen() ? tr("关闭") : tr("打开"));
}

void FesControlDialog::on_openSerial_Btn_clicked()
{
    if (!isLinkOpen()) {
        if (!openSerialPort(ui->serial_ComboBox->currentText()))
            m_warningBox.show(tr("警告"), tr("串口打开失败"));
        return;
    }
    m_serialPort->close();
    qCInfo(lcFes) << "FES link closed";
    showPortState();
    refreshSerialPorts();
}

void FesControlDialog::on_flushSerial_Btn_clicked()
{
    refreshSerialPorts();
}

// Serial errors are not acted on: a hub that goes away shows as boxes that no
// longer answer.
void FesControlDialog::displayError(QSerialPort::SerialPortError error)
{
    Q_UNUSED(error);
}

bool FesControlDialog::flush(int timeoutMs)
{
    if (!isLinkOpen())
        return true;
    while (m_serialPort->bytesToWrite() > 0) {
        if (!m_serialPort->waitForBytesWritten(timeoutMs))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- sending

QByteArray FesControlDialog::packFrame(const QByteArray &payload)
{
    return FesFrames::packFrame(payload);
}

void FesControlDialog::writeFrame(const QByteArray &frame)
{
    if (!isLinkOpen())
        return;
    m_serialPort->write(frame);
}

void FesControlDialog::sendPayload(const QByteArray &payload, const char *logText)
{
    const QByteArray frame = packFrame(payload);
    if (logText)
        qCDebug(lcFes).noquote() << QString::fromUtf8(logText) + hexOf(frame);
    writeFrame(frame);
}

void FesControlDialog::sendChannelPulseWidth(uint8_t dev, uint8_t ch, uint16_t microseconds)
{
    sendPayload(FesFrames::channelPulseWidth(dev, ch, microseconds), "发送带宽：");
}

void FesControlDialog::sendChannelParam(uint8_t dev, uint8_t ch, const ST_FesChannelParam &param)
{
    sendPayload(FesFrames::channelParam(dev, ch, param), "发送实时参数：");
}

void FesControlDialog::sendOutputSwitch(uint8_t dev, uint8_t ch, bool on)
{
    sendPayload(FesFrames::outputSwitch(dev, ch, on), "发送FES输出开关指令：");
}

void FesControlDialog::sendChannelCurrent(uint8_t dev, uint8_t ch, uint8_t milliamperes)
{
    sendPayload(FesFrames::channelCurrent(dev, ch, milliamperes));
}

void FesControlDialog::sendChannelAdjustMode(uint8_t dev, uint8_t ch, bool on)
{
    sendPayload(FesFrames::channelAdjustMode(dev, ch, on));
}

void FesControlDialog::sendBatteryQuery(uint8_t dev)
{
    sendPayload(FesFrames::batteryQuery(dev));
}

void FesControlDialog::sendCloseDevice(uint8_t dev, uint8_t all)
{
    if (dev == 1 && all == 1)
        qCInfo(lcFes).noquote() << QStringLiteral("关闭所有设备");
    sendPayload(FesFrames::closeDevice(dev, all));
}

void FesControlDialog::sendScan()
{
    sendPayload(FesFrames::scan());
}

void FesControlDialog::sendConnect(uint8_t dev, const QByteArray &address)
{
    sendPayload(FesFrames::connect(dev, address));
}

void FesControlDialog::sendChannelFrequency(uint8_t dev, uint8_t ch, uint16_t hertz)
{
    sendPayload(FesFrames::channelFrequency(dev, ch, hertz), "发送频率：");
}

// One frame per box for every record of the trainer: its line belongs to the
// high-rate real-time category.
void FesControlDialog::sendRealtimeData(uint8_t dev, const ST_FesRealtimeData &data)
{
    const QByteArray frame = packFrame(FesFrames::realtimeData(dev, data));
    qCDebug(lcRealtime).noquote() << QStringLiteral("电刺激实时数据：") + hexOf(frame);
    writeFrame(frame);
}

void FesControlDialog::sendCrankChannelParam(uint8_t dev, uint8_t ch, const ST_FesCrankChannelParam &param)
{
    sendPayload(FesFrames::crankChannelParam(dev, ch, param), "发送数据：");
}

// ---------------------------------------------------------------- receiving

// Runs on the port's readyRead: it only updates state, rows and signals and
// never waits for an answer, so the port keeps delivering.
void FesControlDialog::receiveDataInterface()
{
    const QList<QByteArray> frames = m_receiveBuffer.append(m_serialPort->readAll());
    for (const QByteArray &frame : frames) {
        qCDebug(lcFes).noquote() << QStringLiteral("FES所有数据：") + hexOf(frame);
        dispatchFrame(frame);
    }
}

void FesControlDialog::dispatchFrame(const QByteArray &frame)
{
    if (frame.size() <= DevicePos)
        return;
    const int device = quint8(frame.at(DevicePos));
    switch (quint8(frame.at(CodePos))) {
    case FesFrames::CMD_BATTERY:
        handleBattery(frame);
        break;
    case FesFrames::CMD_CLOSE_DEVICE:
        handleSwitchedOff(device);
        break;
    case FesFrames::CMD_SCAN:
        qCDebug(lcFes).noquote() << QStringLiteral("搜索设备");
        break;
    case FesFrames::CMD_DEVICE_FOUND:
        handleFound(frame);
        break;
    case FesFrames::CMD_CONNECT:
        handleConnected(device);
        break;
    case FesFrames::CMD_DISCONNECTED:
        handleDisconnected(device);
        break;
    default:
        break;
    }
}

void FesControlDialog::handleBattery(const QByteArray &frame)
{
    const int device = quint8(frame.at(DevicePos));
    const int battery = frame.size() > BatteryPos ? quint8(frame.at(BatteryPos)) : 0;
    if (device <= FesBoxRegistry::BoxCount)
        emit signalGetBattery(device, battery);
}

void FesControlDialog::handleSwitchedOff(int device)
{
    qCInfo(lcFes).noquote() << device << QStringLiteral("关机断开");
    m_boxes.boxSwitchedOff(device);
    if (BLEItem *item = m_deviceItems.value(uint8_t(device)))
        item->setConnectState(false);
}

void FesControlDialog::handleFound(const QByteArray &frame)
{
    if (frame.size() < AddressPos + AddressSize)
        return;
    if (!m_boxes.boxFound(frame.mid(AddressPos, AddressSize)))
        return;
    addRowsForNewDevices();
}

void FesControlDialog::addRowsForNewDevices()
{
    const QList<QByteArray> unshown = m_boxes.takeUnshown();
    for (const QByteArray &address : unshown) {
        const auto device = uint8_t(m_boxes.deviceOf(address));
        auto *item = new BLEItem;
        item->setDeviceNo(device);
        m_deviceItems.insert(device, item);
        connect(item, &BLEItem::signalConnectDevice, this, &FesControlDialog::slotConnectDevice);
        connect(item, &BLEItem::signalBtnStateChanged, this, &FesControlDialog::deviceStateChanged);
        auto *row = new QListWidgetItem(ui->listWidget);
        row->setSizeHint(RowSize);
        ui->listWidget->setItemWidget(row, item);
        qCInfo(lcFes).noquote() << "FES box found:" << FesChannel::boxLetterOf(device) << hexOf(address);
    }
}

void FesControlDialog::handleConnected(int device)
{
    BLEItem *item = m_deviceItems.value(uint8_t(device));
    if (!item || device > FesBoxRegistry::BoxCount)
        return;
    m_boxes.boxConnected(device);
    item->setConnectState(true);
}

void FesControlDialog::handleDisconnected(int device)
{
    qCInfo(lcFes).noquote() << device << QStringLiteral("断开");
    BLEItem *item = m_deviceItems.value(uint8_t(device));
    if (!item || device > FesBoxRegistry::BoxCount)
        return;
    m_boxes.boxDisconnected(device);
    item->setConnectState(false);
}

// ---------------------------------------------------------------- boxes

void FesControlDialog::showEvent(QShowEvent *event)
{
    loadKnownDevices();
    PromptDialogBase::showEvent(event);
}

void FesControlDialog::loadKnownDevices()
{
    QList<ST_BLEDeviceMsg> rows;
    if (!FesBoxQueries::readBoxes(&rows))
        qCWarning(lcFes) << "FES link: the box table cannot be read";
    QMap<QByteArray, int> macToDeviceNo;
    for (const ST_BLEDeviceMsg &row : qAsConst(rows)) {
        const QByteArray address = FesFrames::addressFromText(row.deviceMac);
        if (address.isEmpty())
            qCWarning(lcFes).noquote() << "FES link: box" << row.deviceNo << "has no valid address:" << row.deviceMac;
        else
            macToDeviceNo.insert(address, row.deviceNo);
    }
    m_boxes.setKnownAddresses(macToDeviceNo);
}

void FesControlDialog::setAutoConnectTiming(int intervalMs, int delayMs)
{
    m_autoConnectTimer->setInterval(intervalMs);
    m_connectDelayMs = delayMs;
}

// One request per tick, for the lowest-numbered found box not connected.
void FesControlDialog::slotConnectFes()
{
    const int device = m_boxes.nextToConnect();
    if (device == 0)
        return;
    QTimer::singleShot(m_connectDelayMs, this, [this, device] {
        sendConnect(uint8_t(device), m_boxes.foundAddressOf(device));
    });
}

void FesControlDialog::slotConnectDevice(bool connect, uint8_t device)
{
    const QByteArray address = m_boxes.tableAddressOf(device);
    if (connect) {
        sendConnect(device, address);
        return;
    }
    sendCloseDevice(device, 0);
    setMuscleOpen(device, false);
}

void FesControlDialog::deviceStateChanged(uint8_t device, bool state)
{
    qCDebug(lcFes).noquote() << QStringLiteral("设备状态发生变化") << device << state;
    const QList<uint8_t> states = m_boxes.connectStates();
    QStringList shown;
    for (uint8_t connected : states)
        shown.append(QString::number(connected));
    qCDebug(lcFes).noquote() << shown.join(QLatin1Char(' '));
    emit signalDeviceStateChanged(states);
}

bool FesControlDialog::isDeviceConnected(int dev) const
{
    return m_boxes.isDeviceConnected(dev);
}

bool FesControlDialog::isMuscleOpen(int dev) const
{
    return m_boxes.isMuscleOpen(dev);
}

void FesControlDialog::setMuscleOpen(int dev, bool open)
{
    m_boxes.setMuscleOpen(dev, open);
    qCDebug(lcFes).noquote() << (open ? QStringLiteral("打开设备的肌肉：") : QStringLiteral("关闭设备的肌肉：")) << dev;
}

// ---------------------------------------------------------------- dialog

void FesControlDialog::on_scanDevice_Btn_clicked()
{
    sendScan();
}

void FesControlDialog::on_queryDevice_Btn_clicked()
{
    sendBatteryQuery(1);
}

void FesControlDialog::on_listWidgetClicked(QListWidgetItem *item)
{
    Q_UNUSED(item);
}

void FesControlDialog::on_close_Btn_clicked()
{
    close();
}

void FesControlDialog::retranslateForm()
{
    ui->retranslateUi(this);
    showPortState();
}

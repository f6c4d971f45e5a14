/*
 * Fronts a FesHubLink that may run on the device thread, and shows its boxes as a list of rows.
 * Each call from the pages goes through onHub, which runs it at once on the hub's own thread, or
 * when that thread is not running, and otherwise posts it queued so frames keep their order.
 * askHub does the same but blocks for an answer; it serves the dialog's port actions and the
 * start-up snapshot. The hub's signals come back to slots that add one BLEItem row per found box
 * and keep local copies of the connection bytes and muscle flags, which the getters read without
 * crossing threads.
 */
#include "fes/fescontroldialog.h"
#include "ui_fescontroldialog.h"

#include "app/devices.h"
#include "app/logcategories.h"
#include "comm/clock.h"
#include "comm/configreader.h"
#include "comm/configtypes.h"
#include "comm/seriallink.h"
#include "data/fesboxqueries.h"
#include "fes/bleitem.h"
#include "fes/feshublink.h"
#include "fes/musclerecords.h"
#include "settings/noticedialog.h"

#include <QListWidgetItem>
#include <QThread>

namespace {

// Size of a box's row in the list.
const QSize RowSize(100, 65);

// Four zero bytes, one per box: the fallback whenever the hub does not give a full set of states
// or flags.
QList<uint8_t> noBoxes()
{
    return QList<uint8_t>{0, 0, 0, 0};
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
    // Made lazily around the hub owned by Devices; this constructor leaves m_ownsHub false, so the
    // face never deletes that hub.
    if (!s_instance)
        s_instance = new FesControlDialog(Devices::instance()->fesHub());
    return s_instance;
}

// Stimulation must stop whenever the program ends: every channel off, every
// box switched off, written out before the program goes on.
void FesControlDialog::closeAllDevices(int timeoutMs)
{
    // Nothing is sent when no face exists or when the link is closed according to the state this
    // face last recorded.
    if (!s_instance || !s_instance->isLinkOpen())
        return;
    // Both frames go in one posted call, channels off before the close-all (dev 1, all 1), so they
    // reach the link in that order.
    s_instance->onHub([](FesHubLink *hub) {
        hub->switchOffChannels(false);
        hub->sendCloseDevice(1, 1);
    });
    // flush blocks through askHub until the frames are written or timeoutMs passes; a timeout is
    // only logged.
    if (!s_instance->flush(timeoutMs))
        qCWarning(lcFes) << "FES link: the switch-off could not be written within" << timeoutMs << "ms";
}

// A self-contained dialog: it makes its own link on the system clock, on this thread, and deletes
// it in the destructor.
FesControlDialog::FesControlDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::FesControlDialog)
    , m_hub(new FesHubLink(FesHubLink::serialLink(Clock::system()), Clock::system()))
    , m_ownsHub(true)
{
    setUp();
}

FesControlDialog::FesControlDialog(FesHubLink *hub, QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::FesControlDialog)
    , m_hub(hub)
{
    setUp();
}

void FesControlDialog::setUp()
{
    // The function-local static runs the resource registration only on the first setUp, however
    // many dialogs are built.
    static const bool registered = (registerFesResources(), true);
    Q_UNUSED(registered);
    // Registered so that the hub's queued signals can carry these types across threads.
    qRegisterMetaType<QList<uint8_t>>("QList<uint8_t>");
    qRegisterMetaType<uint8_t>("uint8_t");
    ui->setupUi(this);
    ui->queryDevice_Btn->hide();
    // Four zero bytes from the start keep the indexed writes in slotBoxConnectionChanged and
    // slotConnectDevice in range, even before the snapshot arrives.
    m_connectStates = noBoxes();
    m_muscleFlags = noBoxes();
    connect(ui->listWidget, &QListWidget::itemClicked, this, &FesControlDialog::on_listWidgetClicked);
    connect(m_hub, &FesHubLink::signalBoxFound, this, &FesControlDialog::slotBoxFound);
    connect(m_hub, &FesHubLink::signalBoxConnectionChanged, this, &FesControlDialog::slotBoxConnectionChanged);
    connect(m_hub, &FesHubLink::signalLinkChanged, this, &FesControlDialog::slotLinkChanged);
    // Battery reports are passed straight on as this dialog's own signal.
    connect(m_hub, &FesHubLink::signalGetBattery, this, &FesControlDialog::signalGetBattery);
    connect(m_hub, &FesHubLink::signalMuscleFlagsChanged, this,
            [this](const QList<uint8_t> &flags) { m_muscleFlags = flags; });
    // Signals are connected before the snapshot, so a box found meanwhile is still reported;
    // addRow ignores a box that already has a row.
    syncWithHub();
}

FesControlDialog::~FesControlDialog()
{
    if (s_instance == this)
        s_instance = nullptr;
    if (m_ownsHub)
        delete m_hub;
}

// What the link knew before this face existed: its rows and states.
void FesControlDialog::syncWithHub()
{
    // Everything is read in one call on the hub's thread, so the found boxes, states and flags
    // describe the same moment.
    struct Snapshot
    {
        bool open = false;
        QList<QPair<int, QByteArray>> found;
        QList<uint8_t> states;
        QList<uint8_t> flags;
    };
    const Snapshot snapshot = askHub<Snapshot>([](FesHubLink *hub) {
        Snapshot taken;
        taken.open = hub->isLinkOpen();
        for (int box = 1; box <= FesBoxRegistry::BoxCount; ++box) {
            if (hub->boxes().isFound(box))
                taken.found.append({box, hub->boxes().foundAddressOf(box)});
            // One flag is appended for each box from 1 to 4, so the list always holds four
            // entries.
            taken.flags << uint8_t(hub->isMuscleOpen(box) ? 1 : 0);
        }
        taken.states = hub->connectStates();
        return taken;
    });
    m_linkOpen = snapshot.open;
    // A state list without exactly four bytes is replaced by zeros, which keeps the rule that both
    // lists hold one byte per box.
    m_connectStates = snapshot.states.size() == FesBoxRegistry::BoxCount ? snapshot.states : noBoxes();
    m_muscleFlags = snapshot.flags.size() == FesBoxRegistry::BoxCount ? snapshot.flags : noBoxes();
    for (const auto &box : snapshot.found) {
        addRow(uint8_t(box.first), box.second);
        // Box n reads state byte n-1. addRow has just made the row, or it already existed, so the
        // lookup finds it.
        m_deviceItems.value(uint8_t(box.first))->setConnectState(m_connectStates.value(box.first - 1) == 1);
    }
    showPortState();
}

void FesControlDialog::onHub(std::function<void(FesHubLink *)> action)
{
    // Runs the action directly when the hub is on this thread, or when its thread is not running
    // and could not process a posted call. Otherwise the action is queued, so calls made from one
    // thread reach the hub in the order they were made, and this call returns at once.
    FesHubLink *hub = m_hub;
    if (hub->thread() == QThread::currentThread() || !hub->thread()->isRunning())
        action(hub);
    else
        QMetaObject::invokeMethod(hub, [hub, action] { action(hub); }, Qt::QueuedConnection);
}

// The device thread never waits for this one, so waiting for it cannot lock.
template<typename T>
T FesControlDialog::askHub(std::function<T(FesHubLink *)> question)
{
    FesHubLink *hub = m_hub;
    // A blocking queued call made from the hub's own thread would wait on itself, which is why
    // that case runs directly.
    if (hub->thread() == QThread::currentThread() || !hub->thread()->isRunning())
        return question(hub);
    // The blocking connection holds this frame until the lambda has written answer, so capturing
    // it by reference holds.
    T answer{};
    QMetaObject::invokeMethod(
        hub, [hub, question, &answer] { answer = question(hub); }, Qt::BlockingQueuedConnection);
    return answer;
}

// ---------------------------------------------------------------- the port

bool FesControlDialog::openFesLink()
{
    // Without a serialPortA entry nothing is opened and the box table is not even loaded.
    ST_SerialPortConfig config;
    if (!ConfigReader::getInstance()->getSerialPortAConfig(config)) {
        qCWarning(lcFes) << "FES link: no port configured (serialPortA)";
        return false;
    }
    // The box table goes to the hub before opening, so the first found reports can be matched to
    // box numbers.
    loadKnownDevices();
    if (!m_linkOpen) {
        // refreshSerialPorts marks the link closed and fills the port list; when no port is
        // listed, no open is attempted.
        if (!refreshSerialPorts())
            return false;
        m_linkOpen = askHub<bool>([](FesHubLink *hub) { return hub->open(); });
        showPortState();
        if (!m_linkOpen) {
            NoticeDialog::showNotice(tr("警告"), tr("FES串口打开失败"));
            return false;
        }
    }
    // The list shows the port in use.
    const QString inUse = askHub<QString>([](FesHubLink *hub) { return hub->link()->portName(); });
    if (ui->serial_ComboBox->findText(inUse) < 0)
        ui->serial_ComboBox->addItem(inUse);
    ui->serial_ComboBox->setCurrentIndex(ui->serial_ComboBox->findText(inUse));
    // The dialog is shown whether the link was already open or has just been opened.
    show();
    return true;
}

bool FesControlDialog::refreshSerialPorts()
{
    const QStringList names = askHub<QStringList>([](FesHubLink *hub) { return hub->refreshPorts(); });
    // Listing the ports closes the link first, so the flag and the button are reset before the
    // list is filled.
    m_linkOpen = false;
    showPortState();
    if (names.isEmpty()) {
        qCWarning(lcFes) << "FES link: no serial port can be opened";
        NoticeDialog::showNotice(tr("警告"), tr("FES无可用串口"));
        return false;
    }
    ui->serial_ComboBox->clear();
    ui->serial_ComboBox->addItems(names);
    // The hub's port stays the one offered: 打开 reopens it, not whatever the
    // system lists first.
    ST_SerialPortConfig config;
    if (ConfigReader::getInstance()->getSerialPortAConfig(config)) {
        // When the configured port is not listed, the combo box keeps the first name, which clear
        // and addItems leave selected.
        const int configured = ui->serial_ComboBox->findText(config.portName);
        if (configured >= 0)
            ui->serial_ComboBox->setCurrentIndex(configured);
    }
    return true;
}

void FesControlDialog::showPortState()
{
    ui->openSerial_Btn->setText(m_linkOpen ? tr("关闭") : tr("打开"));
}

void FesControlDialog::on_openSerial_Btn_clicked()
{
    if (!m_linkOpen) {
        // Opening uses whichever port is selected now, which may differ from the configured one.
        const QString name = ui->serial_ComboBox->currentText();
        m_linkOpen = askHub<bool>([name](FesHubLink *hub) { return hub->openNamed(name); });
        showPortState();
        if (!m_linkOpen)
            NoticeDialog::showNotice(tr("警告"), tr("串口打开失败"));
        return;
    }
    // The close is posted and the flag is cleared without waiting for the hub; the port list is
    // then scanned again.
    onHub([](FesHubLink *hub) { hub->close(); });
    m_linkOpen = false;
    qCInfo(lcFes) << "FES link closed";
    showPortState();
    refreshSerialPorts();
}

void FesControlDialog::on_flushSerial_Btn_clicked()
{
    refreshSerialPorts();
}

// The hub's link looks after its own errors (FesHubLink).
void FesControlDialog::displayError(QSerialPort::SerialPortError error)
{
    Q_UNUSED(error);
}

bool FesControlDialog::flush(int timeoutMs)
{
    return askHub<bool>([timeoutMs](FesHubLink *hub) { return hub->flush(timeoutMs); });
}

void FesControlDialog::slotLinkChanged(bool open)
{
    // Reports from the hub overwrite the flag that this dialog's own open and close set, and are
    // passed on to the pages.
    m_linkOpen = open;
    showPortState();
    emit signalLinkChanged(open);
}

// ---------------------------------------------------------------- sending

QByteArray FesControlDialog::packFrame(const QByteArray &payload)
{
    return FesFrames::packFrame(payload);
}

void FesControlDialog::writeFrame(const QByteArray &frame)
{
    onHub([frame](FesHubLink *hub) { hub->writeFrame(frame); });
}

void FesControlDialog::sendChannelPulseWidth(uint8_t dev, uint8_t ch, uint16_t microseconds)
{
    // Like every send below, the lambda captures its arguments by value, so the posted call does
    // not depend on the caller's variables after this returns.
    onHub([=](FesHubLink *hub) { hub->sendChannelPulseWidth(dev, ch, microseconds); });
}

void FesControlDialog::sendChannelParam(uint8_t dev, uint8_t ch, const ST_FesChannelParam &param)
{
    onHub([=](FesHubLink *hub) { hub->sendChannelParam(dev, ch, param); });
}

void FesControlDialog::sendOutputSwitch(uint8_t dev, uint8_t ch, bool on)
{
    onHub([=](FesHubLink *hub) { hub->sendOutputSwitch(dev, ch, on); });
}

void FesControlDialog::sendChannelCurrent(uint8_t dev, uint8_t ch, uint8_t milliamperes)
{
    onHub([=](FesHubLink *hub) { hub->sendChannelCurrent(dev, ch, milliamperes); });
}

void FesControlDialog::sendChannelAdjustMode(uint8_t dev, uint8_t ch, bool on)
{
    onHub([=](FesHubLink *hub) { hub->sendChannelAdjustMode(dev, ch, on); });
}

void FesControlDialog::sendBatteryQuery(uint8_t dev)
{
    onHub([=](FesHubLink *hub) { hub->sendBatteryQuery(dev); });
}

void FesControlDialog::sendCloseDevice(uint8_t dev, uint8_t all)
{
    onHub([=](FesHubLink *hub) { hub->sendCloseDevice(dev, all); });
}

void FesControlDialog::sendScan()
{
    onHub([](FesHubLink *hub) { hub->sendScan(); });
}

void FesControlDialog::sendConnect(uint8_t dev, const QByteArray &address)
{
    onHub([=](FesHubLink *hub) { hub->sendConnect(dev, address); });
}

void FesControlDialog::sendChannelFrequency(uint8_t dev, uint8_t ch, uint16_t hertz)
{
    onHub([=](FesHubLink *hub) { hub->sendChannelFrequency(dev, ch, hertz); });
}

void FesControlDialog::sendRealtimeData(uint8_t dev, const ST_FesRealtimeData &data)
{
    onHub([=](FesHubLink *hub) { hub->sendRealtimeData(dev, data); });
}

void FesControlDialog::sendCrankChannelParam(uint8_t dev, uint8_t ch, const ST_FesCrankChannelParam &param)
{
    onHub([=](FesHubLink *hub) { hub->sendCrankChannelParam(dev, ch, param); });
}

// ---------------------------------------------------------------- boxes

void FesControlDialog::slotBoxFound(uint8_t device, const QByteArray &address)
{
    addRow(device, address);
}

void FesControlDialog::addRow(uint8_t device, const QByteArray &address)
{
    // There is one row per box number: later reports for the same box, even with another address,
    // are ignored.
    if (m_deviceItems.contains(device))
        return;
    auto *item = new BLEItem;
    item->setDeviceNo(device);
    m_deviceItems.insert(device, item);
    // The row's connect button is routed to slotConnectDevice, and the row's state changes to
    // deviceStateChanged, which publishes all four states.
    connect(item, &BLEItem::signalConnectDevice, this, &FesControlDialog::slotConnectDevice);
    connect(item, &BLEItem::signalBtnStateChanged, this, &FesControlDialog::deviceStateChanged);
    auto *row = new QListWidgetItem(ui->listWidget);
    row->setSizeHint(RowSize);
    ui->listWidget->setItemWidget(row, item);
    qCDebug(lcFes).noquote() << "FES box row:" << FesChannel::boxLetterOf(device) << FesFrames::hexText(address);
}

// The state is taken first, so that what the row publishes is already true.
void FesControlDialog::slotBoxConnectionChanged(uint8_t device, bool connected)
{
    // An out-of-range box number leaves the bytes unchanged; with no row found for it, the
    // unchanged states are still published.
    if (device >= 1 && device <= FesBoxRegistry::BoxCount)
        m_connectStates[device - 1] = connected ? 1 : 0;
    if (BLEItem *item = m_deviceItems.value(device))
        item->setConnectState(connected);
    else
        emit signalDeviceStateChanged(m_connectStates);
}

void FesControlDialog::showEvent(QShowEvent *event)
{
    // Reloaded on every show, so changes to the box table are picked up each time the dialog
    // appears.
    loadKnownDevices();
    PromptDialogBase::showEvent(event);
}

void FesControlDialog::loadKnownDevices()
{
    QList<ST_BLEDeviceMsg> rows;
    // A failed read is only logged; the map built below is then empty and is still handed to the
    // hub.
    if (!FesBoxQueries::readBoxes(&rows))
        qCWarning(lcFes) << "FES link: the box table cannot be read";
    QMap<QByteArray, int> macToDeviceNo;
    for (const ST_BLEDeviceMsg &row : qAsConst(rows)) {
        const QByteArray address = FesFrames::addressFromText(row.deviceMac);
        // Rows whose text does not parse to an address are left out of the map, so the hub cannot
        // match them.
        if (address.isEmpty())
            qCWarning(lcFes).noquote() << "FES link: box" << row.deviceNo << "has no valid address:" << row.deviceMac;
        else
            macToDeviceNo.insert(address, row.deviceNo);
    }
    onHub([macToDeviceNo](FesHubLink *hub) { hub->setKnownAddresses(macToDeviceNo); });
}

void FesControlDialog::setAutoConnectTiming(int intervalMs, int delayMs)
{
    onHub([=](FesHubLink *hub) { hub->setAutoConnectTiming(intervalMs, delayMs); });
}

void FesControlDialog::slotConnectDevice(bool connect, uint8_t device)
{
    // Disconnecting a box clears this face's muscle flag for it at once, before the hub is told.
    if (!connect && device >= 1 && device <= FesBoxRegistry::BoxCount)
        m_muscleFlags[device - 1] = 0;
    onHub([=](FesHubLink *hub) { hub->connectDevice(connect, device); });
}

void FesControlDialog::deviceStateChanged(uint8_t device, bool state)
{
    qCDebug(lcFes).noquote() << QStringLiteral("设备状态发生变化") << device << state;
    QStringList shown;
    // Logs the four state bytes on one line, box 1 first, for example "1 0 0 0".
    for (uint8_t connected : qAsConst(m_connectStates))
        shown.append(QString::number(connected));
    qCDebug(lcFes).noquote() << shown.join(QLatin1Char(' '));
    // The whole four-byte list is published, not just the box that changed.
    emit signalDeviceStateChanged(m_connectStates);
}

bool FesControlDialog::isDeviceConnected(int dev) const
{
    // Reads the local copy kept by slotBoxConnectionChanged, so it never waits on the hub's
    // thread.
    return dev >= 1 && dev <= FesBoxRegistry::BoxCount && m_connectStates.value(dev - 1) == 1;
}

bool FesControlDialog::isMuscleOpen(int dev) const
{
    return dev >= 1 && dev <= FesBoxRegistry::BoxCount && m_muscleFlags.value(dev - 1) == 1;
}

void FesControlDialog::setMuscleOpen(int dev, bool open)
{
    // Set locally at once, so isMuscleOpen answers before the hub has processed the change; the
    // hub's next flags report replaces the whole list.
    if (dev >= 1 && dev <= FesBoxRegistry::BoxCount)
        m_muscleFlags[dev - 1] = open ? 1 : 0;
    onHub([=](FesHubLink *hub) { hub->setMuscleOpen(dev, open); });
}

// ---------------------------------------------------------------- dialog

void FesControlDialog::on_scanDevice_Btn_clicked()
{
    sendScan();
}

void FesControlDialog::on_queryDevice_Btn_clicked()
{
    // Asks box 1 only for its battery; the answer comes back through signalGetBattery.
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
    // Retranslating resets the open button to the form's text, so it is set again from the link
    // state.
    showPortState();
}

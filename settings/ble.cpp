/*
 * Drives a Bluetooth Low Energy session as a chain of asynchronous steps. A low-energy search
 * fills the list of found devices, and connectDevice picks one by address and creates a central
 * controller for it. Once connected, service discovery runs; each service gets an object that
 * discovers its details. When a service is discovered, its characteristics get notifications
 * switched on, then a probe write or a read. Values read, written or notified are only logged. One
 * controller exists at a time, and releaseController tears it down with all the service state that
 * depended on it.
 */
#include "settings/ble.h"

#include "app/logcategories.h"

#include <QLowEnergyDescriptor>
#include <QMetaEnum>

namespace {
// Switches notifications on in a characteristic's client configuration.
const char *const NotifyOn = "0100";
// Length of the probe written to writable characteristics; it holds the bytes 0, 1, ..., 19.
constexpr int WriteProbeBytes = 20;
} // namespace

BLE::BLE(QObject *parent)
    : QObject(parent)
    , m_discoveryAgent(new QBluetoothDeviceDiscoveryAgent(this))
{
    m_discoveryAgent->setLowEnergyDiscoveryTimeout(DiscoveryTimeoutMs);
    connect(m_discoveryAgent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
            &BLE::slotDeviceDiscovered);
    connect(m_discoveryAgent, &QBluetoothDeviceDiscoveryAgent::finished, this, &BLE::slotScanFinished);
    // Without a usable adapter the agent reports its error inside start():
    // the handler is connected before any search begins.
    connect(m_discoveryAgent,
            QOverload<QBluetoothDeviceDiscoveryAgent::Error>::of(&QBluetoothDeviceDiscoveryAgent::error), this,
            &BLE::slotScanError);
}

BLE::~BLE()
{
    releaseController();
}

void BLE::startScanDevices()
{
    // A second press while a search runs is ignored; m_scanning is cleared when the search
    // finishes or fails.
    if (m_scanning)
        return;
    // Found devices are cleared before each search, so connectDevice only finds devices from the
    // latest search.
    m_devices.clear();
    m_discoveryAgent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    // m_scanning is set only when the agent is actually active, so a start that failed leaves the
    // next press free to try again.
    if (m_discoveryAgent->isActive()) {
        qCInfo(lcSettings) << "Scanning.";
        m_scanning = true;
    }
}

void BLE::slotDeviceDiscovered(const QBluetoothDeviceInfo &info)
{
    // Classic-only devices are dropped; dual-mode devices, whose configuration includes the
    // low-energy bit, are kept.
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    qCInfo(lcSettings).noquote() << info.name() << info.address().toString();
    m_devices.append(info);
}

void BLE::slotScanFinished()
{
    if (m_devices.isEmpty())
        qCInfo(lcSettings) << "No Low Energy devices found...";
    else
        qCInfo(lcSettings) << "Scan finished!";
    // The signal is emitted before m_scanning is cleared, so a receiver that calls
    // startScanDevices from inside it is ignored.
    emit signal_scanFinished();
    m_scanning = false;
}

void BLE::slotScanError(QBluetoothDeviceDiscoveryAgent::Error error)
{
    switch (error) {
    case QBluetoothDeviceDiscoveryAgent::PoweredOffError:
        qCWarning(lcSettings) << "The Bluetooth is powered off.";
        break;
    case QBluetoothDeviceDiscoveryAgent::InputOutputError:
        qCWarning(lcSettings) << "Writing or reading from the device resulted in an error.";
        break;
    default:
        qCWarning(lcSettings).noquote() << "Bluetooth search failed:" << m_discoveryAgent->errorString();
        break;
    }
    // A search that failed is over: the next press of the search button may
    // start another one.
    m_scanning = false;
}

void BLE::connectDevice(const QString &address)
{
    // Addresses are compared as text, so the caller must pass the same string form that
    // QBluetoothAddress::toString produces.
    const auto found = std::find_if(m_devices.cbegin(), m_devices.cend(), [&address](const QBluetoothDeviceInfo &info) {
        return info.address().toString() == address;
    });
    if (found == m_devices.cend()) {
        qCWarning(lcSettings) << "Not a valid device";
        return;
    }
    // The previous controller, its service and its characteristics are released before a new
    // controller is created. The collected service IDs are cleared so they do not mix with the new
    // device's services.
    releaseController();
    m_serviceIds.clear();
    m_controller = QLowEnergyController::createCentral(*found, this);
    connect(m_controller, &QLowEnergyController::connected, this, [this] {
        qCInfo(lcSettings) << "Device connect success.";
        // Service discovery starts only once the link is up.
        m_controller->discoverServices();
    });
    connect(m_controller, &QLowEnergyController::disconnected, this,
            [] { qCInfo(lcSettings) << "Device disconnected."; });
    connect(m_controller, QOverload<QLowEnergyController::Error>::of(&QLowEnergyController::error), this,
            [this] { qCWarning(lcSettings).noquote() << "Error : " << m_controller->errorString(); });
    connect(m_controller, &QLowEnergyController::serviceDiscovered, this,
            [this](const QBluetoothUuid &id) { m_serviceIds.append(id); });
    connect(m_controller, &QLowEnergyController::discoveryFinished, this, &BLE::slotServiceScanDone);
    m_controller->connectToDevice();
}

void BLE::releaseController()
{
    if (!m_controller)
        return;
    // Removing this object's connections first keeps its handlers, including the error handler
    // that reads m_controller, from running during teardown.
    m_controller->disconnect(this);
    m_controller->disconnectFromDevice();
    delete m_controller;
    m_controller = nullptr;
    // Service objects are children of the controller and were deleted with it; m_service pointed
    // at one of them, so it is cleared.
    m_service = nullptr;
    m_characteristics.clear();
}

void BLE::slotServiceScanDone()
{
    qCInfo(lcSettings) << "Services scan finished.";
    for (const QBluetoothUuid &id : qAsConst(m_serviceIds)) {
        // Parenting each service to the controller ties its lifetime to the current connection.
        QLowEnergyService *service = m_controller->createServiceObject(id, m_controller);
        if (!service)
            continue;
        watchService(service);
        // Detail discovery is requested for every service at once; each service reports back
        // through stateChanged when it is done.
        service->discoverDetails();
    }
    // Emitted right after detail discovery was requested, not after it completes; completion is
    // reported per service by signal_findcharsFinished.
    emit signal_findservicesFinished();
}

void BLE::watchService(QLowEnergyService *service)
{
    connect(service, &QLowEnergyService::stateChanged, this, &BLE::serviceDetailsDiscovered);
    connect(service, &QLowEnergyService::characteristicChanged, this, &BLE::slotCharacteristicChanged);
    connect(service, &QLowEnergyService::characteristicRead, this, &BLE::slotCharacteristicRead);
    connect(service, &QLowEnergyService::characteristicWritten, this, &BLE::slotCharacteristicWritten);
    connect(service, &QLowEnergyService::descriptorWritten, this, &BLE::slotDescriptorWritten);
    connect(service, QOverload<QLowEnergyService::ServiceError>::of(&QLowEnergyService::error), this,
            &BLE::slotServiceError);
}

void BLE::serviceDetailsDiscovered(QLowEnergyService::ServiceState newState)
{
    qCInfo(lcSettings).noquote() << "State :"
                                 << QMetaEnum::fromType<QLowEnergyService::ServiceState>().valueToKey(newState);
    // Intermediate states, such as discovering, are only logged.
    if (newState != QLowEnergyService::ServiceDiscovered)
        return;
    auto *service = qobject_cast<QLowEnergyService *>(sender());
    if (!service)
        return;
    // With several services, m_service and m_characteristics hold whichever service finished its
    // discovery last.
    m_service = service;
    m_characteristics = service->characteristics();
    for (const QLowEnergyCharacteristic &characteristic : qAsConst(m_characteristics)) {
        if (characteristic.isValid())
            useCharacteristic(service, characteristic);
    }
    emit signal_findcharsFinished();
}

void BLE::useCharacteristic(QLowEnergyService *service, const QLowEnergyCharacteristic &characteristic)
{
    qCInfo(lcSettings).noquote() << characteristic.uuid().toString();
    const QLowEnergyCharacteristic::PropertyTypes properties = characteristic.properties();
    if (properties & QLowEnergyCharacteristic::Notify) {
        const QLowEnergyDescriptor config =
            characteristic.descriptor(QBluetoothUuid::ClientCharacteristicConfiguration);
        // A characteristic without this descriptor gets no notifications; otherwise changed values
        // arrive at slotCharacteristicChanged.
        if (config.isValid())
            service->writeDescriptor(config, QByteArray::fromHex(NotifyOn));
    }
    // Write with response is preferred when both kinds of write are offered; a characteristic is
    // read only when it cannot be written.
    const bool withResponse = properties & QLowEnergyCharacteristic::Write;
    if (withResponse || (properties & QLowEnergyCharacteristic::WriteNoResponse)) {
        QByteArray probe(WriteProbeBytes, '\0');
        for (int i = 0; i < WriteProbeBytes; ++i)
            probe[i] = char(i);
        service->writeCharacteristic(characteristic, probe,
                                     withResponse ? QLowEnergyService::WriteWithResponse
                                                  : QLowEnergyService::WriteWithoutResponse);
    } else if (properties & QLowEnergyCharacteristic::Read) {
        service->readCharacteristic(characteristic);
    }
}

void BLE::logValue(const QBluetoothUuid &id, const char *phrase, const QByteArray &value)
{
    // Logs the UUID, a phrase saying what happened to the value, and the value in hex.
    qCInfo(lcSettings).noquote() << QStringLiteral("BLE设备-") + id.toString() + QString::fromUtf8(phrase)
                                        + QString::fromLatin1(value.toHex());
}

void BLE::slotCharacteristicChanged(const QLowEnergyCharacteristic &characteristic, const QByteArray &value)
{
    logValue(characteristic.uuid(), "特性值发生变化：", value);
}

void BLE::slotCharacteristicRead(const QLowEnergyCharacteristic &characteristic, const QByteArray &value)
{
    logValue(characteristic.uuid(), "特性值读取到的值：", value);
}

void BLE::slotCharacteristicWritten(const QLowEnergyCharacteristic &characteristic, const QByteArray &value)
{
    logValue(characteristic.uuid(), "特性值成功写入值：", value);
}

void BLE::slotDescriptorWritten(const QLowEnergyDescriptor &descriptor, const QByteArray &value)
{
    logValue(descriptor.uuid(), "描述符成功写入值：", value);
}

void BLE::slotServiceError(QLowEnergyService::ServiceError error)
{
    qCWarning(lcSettings).noquote() << serviceErrorText(error);
}

// Maps each service error to its log text; UnknownError and any unlisted value share the last
// text.
QString BLE::serviceErrorText(QLowEnergyService::ServiceError error)
{
    switch (error) {
    case QLowEnergyService::NoError: return QStringLiteral("没有发生错误。");
    case QLowEnergyService::OperationError: return QStringLiteral("错误: 当服务没有准备好时尝试进行操作!");
    case QLowEnergyService::CharacteristicWriteError: return QStringLiteral("尝试为特性写入新值失败!");
    case QLowEnergyService::DescriptorWriteError: return QStringLiteral("尝试向描述符写入新值失败!");
    case QLowEnergyService::CharacteristicReadError: return QStringLiteral("尝试读取特征值失败!");
    case QLowEnergyService::DescriptorReadError: return QStringLiteral("尝试读取描述符值失败!");
    case QLowEnergyService::UnknownError:
    default: return QStringLiteral("与服务交互时发生未知错误!");
    }
}

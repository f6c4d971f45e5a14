#ifndef BLE_H
#define BLE_H

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothUuid>
#include <QList>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>

// A Bluetooth Low Energy client for the pulse oximeter: searches for LE
// devices, connects to one by its address and walks its services, switching
// notifications on. Everything it learns goes to the log; no measurement is
// decoded (the device's layout is its maker's).
class BLE : public QObject
{
    Q_OBJECT
public:
    static constexpr int DiscoveryTimeoutMs = 5000;

    explicit BLE(QObject *parent = nullptr);
    ~BLE() override;

    // Starts a search unless one runs; the list is emptied first.
    void startScanDevices();
    bool isScanning() const { return m_scanning; }
    QList<QBluetoothDeviceInfo> getDevices() const { return m_devices; }
    // Connects to the found device with this address text and discovers its services.
    void connectDevice(const QString &address);

signals:
    void signal_scanFinished();
    void signal_findservicesFinished();
    void signal_findcharsFinished();

public slots:
    void serviceDetailsDiscovered(QLowEnergyService::ServiceState newState);

private slots:
    void slotDeviceDiscovered(const QBluetoothDeviceInfo &info);
    void slotScanFinished();
    void slotScanError(QBluetoothDeviceDiscoveryAgent::Error error);
    void slotServiceScanDone();
    void slotCharacteristicChanged(const QLowEnergyCharacteristic &characteristic, const QByteArray &value);
    void slotCharacteristicRead(const QLowEnergyCharacteristic &characteristic, const QByteArray &value);
    void slotCharacteristicWritten(const QLowEnergyCharacteristic &characteristic, const QByteArray &value);
    void slotDescriptorWritten(const QLowEnergyDescriptor &descriptor, const QByteArray &value);
    void slotServiceError(QLowEnergyService::ServiceError error);

private:
    void releaseController();
    void watchService(QLowEnergyService *service);
    void useCharacteristic(QLowEnergyService *service, const QLowEnergyCharacteristic &characteristic);
    static QString serviceErrorText(QLowEnergyService::ServiceError error);
    static void logValue(const QBluetoothUuid &id, const char *phrase, const QByteArray &value);

    QBluetoothDeviceDiscoveryAgent *m_discoveryAgent;
    QList<QBluetoothDeviceInfo> m_devices;
    bool m_scanning = false;
    QLowEnergyController *m_controller = nullptr;
    QList<QBluetoothUuid> m_serviceIds;
    QLowEnergyService *m_service = nullptr;
    QList<QLowEnergyCharacteristic> m_characteristics;
};

#endif // BLE_H

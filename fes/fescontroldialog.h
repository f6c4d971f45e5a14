#ifndef FESCONTROLDIALOG_H
#define FESCONTROLDIALOG_H

#include "fes/fesboxregistry.h"
#include "fes/fesframes.h"
#include "fes/fesrecords.h"
#include "settings/promptdialogbase.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSerialPort>

#include <cstdint>
#include <functional>
#include <memory>

class QListWidgetItem;
class BLEItem;
class FesHubLink;

namespace Ui {
class FesControlDialog;
}

// The pages' face of the FES hub's link, and the dialog in which the service
// engineer sees the stimulator boxes, connects or disconnects them and picks
// the hub's port. The link itself (FesHubLink: the serial line, the frames,
// the boxes, the automatic connection, the battery poll) lives on the device
// thread; every FES frame the pages send is posted to it here, and its
// reports come back here queued: rows for found boxes, connection states,
// batteries.
class FesControlDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    static constexpr int AutoConnectIntervalMs = 1000;
    static constexpr int ConnectDelayMs = 200;
    static constexpr int BaudRate = 115200;

    // The face of the console's hub link (built at start-up), made on first use.
    static FesControlDialog *getInstance();
    // Switches every box off and writes it out: the program is about to end.
    static void closeAllDevices(int timeoutMs = QuitFlushMs);
    static constexpr int QuitFlushMs = 1000;

    // A separate dialog with a hub link of its own, on this thread.
    explicit FesControlDialog(QWidget *parent = nullptr);
    // The face of a hub link that may live on another thread.
    explicit FesControlDialog(FesHubLink *hub, QWidget *parent = nullptr);
    ~FesControlDialog() override;

    // Opens the configured link (serialPortA) and shows the dialog; false
    // when no hub is configured (or, on this thread, its port will not open).
    bool openFesLink();
    // Lists the ports that can be opened now (closing the link first).
    bool refreshSerialPorts();
    bool isLinkOpen() const { return m_linkOpen; }
    FesHubLink *hub() const { return m_hub; }

    static QByteArray packFrame(const QByteArray &payload);
    void writeFrame(const QByteArray &frame);
    // Waits at most timeoutMs until every written frame has left.
    bool flush(int timeoutMs);

    void sendChannelPulseWidth(uint8_t dev, uint8_t ch, uint16_t microseconds);
    void sendChannelParam(uint8_t dev, uint8_t ch, const ST_FesChannelParam &param);
    void sendOutputSwitch(uint8_t dev, uint8_t ch, bool on);
    void sendChannelCurrent(uint8_t dev, uint8_t ch, uint8_t milliamperes);
    void sendChannelAdjustMode(uint8_t dev, uint8_t ch, bool on);
    void sendBatteryQuery(uint8_t dev);
    // all = 1 with dev = 1 switches every box off.
    void sendCloseDevice(uint8_t dev, uint8_t all);
    void sendScan();
    void sendConnect(uint8_t dev, const QByteArray &address);
    void sendChannelFrequency(uint8_t dev, uint8_t ch, uint16_t hertz);
    void sendRealtimeData(uint8_t dev, const ST_FesRealtimeData &data);
    void sendCrankChannelParam(uint8_t dev, uint8_t ch, const ST_FesCrankChannelParam &param);

    // What the link last reported.
    bool isDeviceConnected(int dev) const;
    QList<uint8_t> connectStates() const { return m_connectStates; }
    bool isMuscleOpen(int dev) const;
    void setMuscleOpen(int dev, bool open);

    // The row of a found box, or null.
    BLEItem *deviceItem(uint8_t dev) const { return m_deviceItems.value(dev); }
    // A tap on a row does nothing: the row's own button acts. (Connected by
    // hand: the list's signal is not named in the slot's name.)
    void on_listWidgetClicked(QListWidgetItem *item);

    // Timing of the automatic connection; for tests.
    void setAutoConnectTiming(int intervalMs, int delayMs);

signals:
    void signalDeviceStateChanged(QList<uint8_t> states);
    void signalGetBattery(int deviceNo, int batteryValue);
    // The line to the hub came up or went down.
    void signalLinkChanged(bool open);

public slots:
    void on_openSerial_Btn_clicked();
    void on_scanDevice_Btn_clicked();
    void displayError(QSerialPort::SerialPortError error);
    void slotConnectDevice(bool connect, uint8_t device);
    void on_queryDevice_Btn_clicked();
    void on_flushSerial_Btn_clicked();
    void deviceStateChanged(uint8_t device, bool state);
    void on_close_Btn_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void retranslateForm() override;

private slots:
    void slotBoxFound(uint8_t device, const QByteArray &address);
    void slotBoxConnectionChanged(uint8_t device, bool connected);
    void slotLinkChanged(bool open);

private:
    void setUp();
    void syncWithHub();
    // On the hub's thread at once; from another, posted to it in order.
    void onHub(std::function<void(FesHubLink *)> action);
    // On the hub's thread, waiting for it (the dialog's own port actions).
    template<typename T>
    T askHub(std::function<T(FesHubLink *)> question);
    void showPortState();
    void loadKnownDevices();
    void addRow(uint8_t device, const QByteArray &address);

    static FesControlDialog *s_instance;

    std::unique_ptr<Ui::FesControlDialog> ui;
    FesHubLink *m_hub;
    bool m_ownsHub = false;
    bool m_linkOpen = false;
    QList<uint8_t> m_connectStates;
    QList<uint8_t> m_muscleFlags;
    QMap<uint8_t, BLEItem *> m_deviceItems;
};

#endif // FESCONTROLDIALOG_H

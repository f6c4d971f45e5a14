#ifndef FESCONTROLDIALOG_H
#define FESCONTROLDIALOG_H

#include "app/retrywarningbox.h"
#include "comm/framecutter.h"
#include "fes/fesboxregistry.h"
#include "fes/fesframes.h"
#include "fes/fesrecords.h"
#include "settings/promptdialogbase.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSerialPort>

#include <cstdint>
#include <memory>

class QListWidgetItem;
class QTimer;
class BLEItem;

namespace Ui {
class FesControlDialog;
}

// The serial link to the FES radio hub and the dialog in which the therapist
// sees the stimulator boxes and connects or disconnects them. Every FES frame
// the console sends is built and written here; the hub's frames come back
// through the same port: boxes found, connected, disconnected or switched off,
// and battery replies. Once the link is open, found boxes are connected
// automatically, the lowest-numbered one first, one request a second, and a
// box that loses its connection is connected again.
class FesControlDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    static constexpr int AutoConnectIntervalMs = 1000;
    static constexpr int ConnectDelayMs = 200;
    static constexpr int ReadBufferSize = 200;
    static constexpr int BaudRate = 115200;

    // The process-wide link, made on first use.
    static FesControlDialog *getInstance();
    // Switches every box off through the process-wide link, when it exists
    // and is open, and waits at most timeoutMs for the frame to leave: the
    // program is about to end.
    static void closeAllDevices(int timeoutMs = QuitFlushMs);
    static constexpr int QuitFlushMs = 1000;

    explicit FesControlDialog(QWidget *parent = nullptr);
    ~FesControlDialog() override;

    // Opens the configured link (serialPortA), asks the hub for its boxes,
    // starts the automatic connection and shows the dialog.
    bool openFesLink();
    // Lists the ports that can be opened now (closing the link first).
    bool refreshSerialPorts();
    bool isLinkOpen() const;

    static QByteArray packFrame(const QByteArray &payload);
    // Writes a frame while the link is open; drops it otherwise.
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

    bool isDeviceConnected(int dev) const;
    // The four boxes' connection bytes, box 1 first.
    QList<uint8_t> connectStates() const { return m_boxes.connectStates(); }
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

public slots:
    void on_openSerial_Btn_clicked();
    void on_scanDevice_Btn_clicked();
    void receiveDataInterface();
    void displayError(QSerialPort::SerialPortError error);
    void slotConnectDevice(bool connect, uint8_t device);
    void on_queryDevice_Btn_clicked();
    void on_flushSerial_Btn_clicked();
    void slotConnectFes();
    void deviceStateChanged(uint8_t device, bool state);
    void on_close_Btn_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void retranslateForm() override;

private:
    QSerialPort *port();
    bool openSerialPort(const QString &portName);
    QStringList openablePorts() const;
    static bool canOpen(const QString &portName);
    void showPortState();
    void loadKnownDevices();
    void sendPayload(const QByteArray &payload, const char *logText = nullptr);

    void dispatchFrame(const QByteArray &frame);
    void handleBattery(const QByteArray &frame);
    void handleSwitchedOff(int device);
    void handleFound(const QByteArray &frame);
    void handleConnected(int device);
    void handleDisconnected(int device);
    void addRowsForNewDevices();

    static FesControlDialog *s_instance;

    std::unique_ptr<Ui::FesControlDialog> ui;
    QSerialPort *m_serialPort = nullptr;
    FrameCutter m_receiveBuffer{FesFrames::FrameHead, FesFrames::FrameTail};
    FesBoxRegistry m_boxes;
    QMap<uint8_t, BLEItem *> m_deviceItems;
    QTimer *m_autoConnectTimer;
    int m_connectDelayMs = ConnectDelayMs;
    RetryWarningBox m_warningBox;
};

#endif // FESCONTROLDIALOG_H

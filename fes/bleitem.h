#ifndef BLEITEM_H
#define BLEITEM_H

#include <QWidget>

#include <cstdint>
#include <memory>

namespace Ui {
class BLEItem;
}

// One stimulator box in the FES link dialog's list: its name ("电刺激盒A" ..
// "电刺激盒D"), whether it is connected, and the button that connects or
// disconnects it.
class BLEItem : public QWidget
{
    Q_OBJECT
public:
    explicit BLEItem(QWidget *parent = nullptr);
    ~BLEItem() override;

    void setDeviceNo(uint8_t deviceNo);
    uint8_t deviceNo() const { return m_deviceNo; }
    // Shows the box connected ("断开" on the button) or not ("连接"), and
    // tells the link that the box's state changed.
    void setConnectState(bool connected);
    bool isShownConnected() const { return m_connected; }

signals:
    void signalConnectDevice(bool connect, uint8_t device);
    void signalBtnStateChanged(uint8_t deviceNo, bool state);

private slots:
    void on_connectBLE_Btn_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showTexts();

    std::unique_ptr<Ui::BLEItem> ui;
    uint8_t m_deviceNo = 0;
    bool m_connected = false;
};

#endif // BLEITEM_H

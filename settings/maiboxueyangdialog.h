#ifndef MAIBOXUEYANGDIALOG_H
#define MAIBOXUEYANGDIALOG_H

#include <QDialog>

#include <memory>

class BLE;

namespace Ui {
class MaiBoXueyangDialog;
}

// The pulse oximeter's dialog: searches for Bluetooth LE devices and lists
// their addresses.
class MaiBoXueyangDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MaiBoXueyangDialog(QWidget *parent = nullptr);
    ~MaiBoXueyangDialog() override;

    BLE *ble() const { return m_ble; }

signals:
    void signalConnectStateChanged(bool connected);

private slots:
    void on_serach_Btn_clicked();
    void on_connect_Btn_clicked();
    void on_close_Btn_clicked();
    void slotShowDevices();

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::MaiBoXueyangDialog> ui;
    BLE *m_ble;
};

#endif // MAIBOXUEYANGDIALOG_H

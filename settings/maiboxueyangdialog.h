#ifndef MAIBOXUEYANGDIALOG_H
#define MAIBOXUEYANGDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

class BLE;

namespace Ui {
class MaiBoXueyangDialog;
}

// The pulse oximeter's dialog, a card over the dimmed page: searches for
// Bluetooth LE devices and lists their addresses.
class MaiBoXueyangDialog : public PromptDialogBase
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
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::MaiBoXueyangDialog> ui;
    BLE *m_ble;
};

#endif // MAIBOXUEYANGDIALOG_H

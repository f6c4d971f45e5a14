#include "settings/maiboxueyangdialog.h"
#include "ui_maiboxueyangdialog.h"

#include "settings/ble.h"


MaiBoXueyangDialog::MaiBoXueyangDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::MaiBoXueyangDialog)
    , m_ble(new BLE(this))
{
    ui->setupUi(this);
    // One handler, however often the search is started.
    connect(m_ble, &BLE::signal_scanFinished, this, &MaiBoXueyangDialog::slotShowDevices);
}

MaiBoXueyangDialog::~MaiBoXueyangDialog() = default;

// A search already running is not started again (the client sees to it).
void MaiBoXueyangDialog::on_serach_Btn_clicked()
{
    m_ble->startScanDevices();
}

// Connecting to an oximeter from here is not offered.
void MaiBoXueyangDialog::on_connect_Btn_clicked() {}

void MaiBoXueyangDialog::on_close_Btn_clicked()
{
    close();
}

void MaiBoXueyangDialog::slotShowDevices()
{
    ui->listWidget->clear();
    for (const QBluetoothDeviceInfo &info : m_ble->getDevices())
        ui->listWidget->addItem(info.address().toString());
}

void MaiBoXueyangDialog::retranslateForm()
{
    ui->retranslateUi(this);
}

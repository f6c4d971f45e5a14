/*
 * Shows one stimulator box's row and turns taps on its button into connect or disconnect requests.
 * The box number and the connected flag are its only state; every setter and each language change
 * redraw all three texts from them through showTexts.
 */
#include "fes/bleitem.h"
#include "ui_bleitem.h"

#include "app/logcategories.h"
#include "fes/musclerecords.h"

#include <QEvent>

BLEItem::BLEItem(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::BLEItem)
{
    ui->setupUi(this);
    // Draws the texts from the defaults (box 0, not connected), so the row shows texts before
    // setDeviceNo is called.
    showTexts();
}

BLEItem::~BLEItem() = default;

void BLEItem::setDeviceNo(uint8_t deviceNo)
{
    m_deviceNo = deviceNo;
    showTexts();
}

void BLEItem::setConnectState(bool connected)
{
    m_connected = connected;
    showTexts();
    // Emitted on every call, even when the state is the same as before.
    emit signalBtnStateChanged(m_deviceNo, connected);
    qCDebug(lcFes).noquote() << QStringLiteral("数量和状态：") << m_deviceNo << connected;
}

// The button's caption tells what a tap does: connect a box that is not
// connected, disconnect one that is.
void BLEItem::on_connectBLE_Btn_clicked()
{
    if (!m_connected) {
        qCDebug(lcFes).noquote() << QStringLiteral("点击连接");
        emit signalConnectDevice(true, m_deviceNo);
    } else {
        emit signalConnectDevice(false, m_deviceNo);
    }
}

void BLEItem::showTexts()
{
    ui->BLEName_Label->setText(tr("电刺激盒%1").arg(FesChannel::boxLetterOf(m_deviceNo)));
    ui->connectBLE_Btn->setText(m_connected ? tr("断开") : tr("连接"));
    ui->connectState_Label->setText(m_connected ? tr("已连接") : tr("未连接"));
}

void BLEItem::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi resets the labels to the form's texts, so the box name and state are drawn
        // again afterwards.
        showTexts();
    }
    QWidget::changeEvent(event);
}

/*
 * Shows the FES boxes' connection, batteries and any running pure FES treatment in one label. The
 * control dialog's connection and battery signals fill two four-entry arrays, and the motion
 * owner's state and minute signals set whether it stimulates and the minutes left. Each change
 * ends in showState, which rebuilds the label and stop button from those fields alone. Without a
 * configured hub or devices the chip stays hidden and listens to nothing.
 */
#include "fes/fesstatuschip.h"
#include "ui_fesstatuschip.h"

#include "app/devices.h"
#include "app/logcategories.h"
#include "comm/configreader.h"
#include "comm/configtypes.h"
#include "fes/fescontroldialog.h"
#include "fes/musclerecords.h"
#include "training/motionowner.h"

#include <QEvent>
#include <QStyle>

namespace {

const char *const ConnectedColour = "#2e7d32";
const char *const AbsentColour = "#9aa5b1";

} // namespace

FesStatusChip::FesStatusChip(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FesStatusChip)
{
    ui->setupUi(this);
    // -1 means no battery reading yet; showState then draws a tick for a connected box instead of
    // a percentage.
    m_battery.fill(-1);
    ST_SerialPortConfig hub;
    // Without a configured hub, or before the device side was built (a page
    // made on its own), there is nothing to show.
    if (!ConfigReader::getInstance()->getSerialPortAConfig(hub) || !Devices::exists()) {
        hide();
        // Still run so the hidden label holds a box list and stateText returns readable text.
        showState();
        return;
    }
    FesControlDialog *fes = FesControlDialog::getInstance();
    connect(fes, &FesControlDialog::signalDeviceStateChanged, this, &FesStatusChip::slotDeviceStateChanged);
    connect(fes, &FesControlDialog::signalGetBattery, this, &FesStatusChip::slotBatteryChanged);
    MotionOwner *owner = Devices::instance()->owner();
    connect(owner, &MotionOwner::signalStateChanged, this, &FesStatusChip::slotMotionStateChanged,
            Qt::QueuedConnection);
    connect(owner, &MotionOwner::signalPureFesTick, this, &FesStatusChip::slotTreatmentMinutes,
            Qt::QueuedConnection);
    // Signals only report later changes, so the present states are taken at once.
    slotDeviceStateChanged(fes->connectStates());
}

FesStatusChip::~FesStatusChip() = default;

void FesStatusChip::slotDeviceStateChanged(QList<uint8_t> states)
{
    // Only four boxes are read; QList::value gives 0 past the end, so a short list marks the rest
    // absent, e.g. {1} leaves boxes 2 to 4 absent with battery -1.
    for (int box = 0; box < int(m_connected.size()); ++box) {
        m_connected.at(size_t(box)) = states.value(box) == 1;
        if (!m_connected.at(size_t(box)))
            m_battery.at(size_t(box)) = -1;
    }
    showState();
}

void FesStatusChip::slotBatteryChanged(int deviceNo, int batteryValue)
{
    // deviceNo counts from 1: device 1 fills m_battery[0]. Readings for boxes not connected are
    // dropped, so no stale percentage shows.
    if (deviceNo < 1 || deviceNo > int(m_battery.size()) || !m_connected.at(size_t(deviceNo - 1)))
        return;
    m_battery.at(size_t(deviceNo - 1)) = batteryValue;
    showState();
}

void FesStatusChip::slotMotionStateChanged(MotionState state)
{
    const bool stimulating = state.active == MotionDriver::PureFes;
    // Only a switch into or out of pure FES repaints.
    if (stimulating == m_stimulating)
        return;
    m_stimulating = stimulating;
    showState();
}

void FesStatusChip::slotTreatmentMinutes(int remainingMinutes)
{
    m_minutesLeft = remainingMinutes;
    showState();
}

void FesStatusChip::on_stop_Btn_clicked()
{
    qCInfo(lcFes) << "pure FES stopped from the status chip";
    Devices::instance()->owner()->stopPureFes();
}

QString FesStatusChip::stateText() const
{
    return ui->state_Label->text();
}

void FesStatusChip::showState()
{
    ui->stop_Btn->setVisible(m_stimulating);
    ui->chip_Frame->setProperty("stimulating", m_stimulating);
    // Re-polishing makes the style sheet re-apply selectors on the changed "stimulating" property.
    ui->chip_Frame->style()->unpolish(ui->chip_Frame);
    ui->chip_Frame->style()->polish(ui->chip_Frame);
    if (m_stimulating) {
        ui->state_Label->setText(QStringLiteral("<b style='color:#c0392b'>%1</b>")
                                     .arg(tr("电刺激中 · 剩余 %1 min").arg(m_minutesLeft)));
        return;
    }
    QStringList boxes;
    for (int box = 1; box <= int(m_connected.size()); ++box) {
        const bool connected = m_connected.at(size_t(box - 1));
        const int battery = m_battery.at(size_t(box - 1));
        QString text = QStringLiteral("<b>%1</b>").arg(FesChannel::boxLetterOf(box));
        if (connected)
            text += battery >= 0 ? QStringLiteral(" %1%").arg(battery) : QStringLiteral(" ✓");
        else
            text += QStringLiteral(" –");
        boxes << QStringLiteral("<span style='color:%1'>%2</span>")
                     .arg(QLatin1String(connected ? ConnectedColour : AbsentColour), text);
    }
    ui->state_Label->setText(tr("电刺激盒") + QStringLiteral("&nbsp;&nbsp;")
                             + boxes.join(QStringLiteral("&nbsp;&nbsp;")));
}

void FesStatusChip::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets the label's text, so showState rebuilds it.
        ui->retranslateUi(this);
        showState();
    }
    QWidget::changeEvent(event);
}

/*
 * Builds a dialog whose combo boxes are filled from a table of value ranges and whose two switch
 * buttons show on or off pictures. The switches only flip member flags. Confirm reads every combo
 * box's current number and both flags into m_value, indexed by Field. Cancel leaves m_value
 * untouched. The dialog's resources are registered once per process, on the first construction.
 */
#include "training/advanceddialog.h"
#include "ui_advanceddialog.h"

#include <QComboBox>
#include <QIcon>
#include <QPushButton>

namespace {
const char SwitchOnPicture[] = ":/DependFile/Source/gamePage/switchOn.png";
const char SwitchOffPicture[] = ":/DependFile/Source/gamePage/switchOff.png";

// Values a combo box offers: from `first` to `last` in steps of one.
struct ValueRange
{
    AdvancedDialog::Field field;
    int first;
    int last;
};

// One row per combo-box field. PreheatFesSwitch and SkipPassive have no row because they are
// switches, so comboBoxFor returns null for them. A row may run downwards when last is below
// first.
const ValueRange Ranges[] = {
    {AdvancedDialog::PreheatContinueTime, 0, 60},
    {AdvancedDialog::PreheatAContinueTime, 0, 60},
    {AdvancedDialog::PreheatCompensate, -30, 30},
    {AdvancedDialog::PreheatMaxPower, 0, 50},
    {AdvancedDialog::TransitionalFesRise, 0, 100},
    {AdvancedDialog::PositiveFChiXuTime, 0, 120},
    {AdvancedDialog::PositiveFControlSpeed, 5, 60},
    {AdvancedDialog::PositiveBChiXuTime, 0, 120},
    {AdvancedDialog::PositiveBSpeedCompensate, -30, 30},
    {AdvancedDialog::PositiveBResistance, -20, 20},
    {AdvancedDialog::TimeLimit, 0, 240},
    {AdvancedDialog::SpeedLimit, -1, -50},
    {AdvancedDialog::NegativeSpeedCompensate, -30, 30},
    {AdvancedDialog::TiredContinueTime, 0, 30},
    {AdvancedDialog::TiredSpeedCompensate, 0, -30},
};
} // namespace

// The switch pictures are compiled into the static library; their initialiser
// must be called by name, outside any namespace, or the linker drops it.
static void registerAdvancedResources()
{
    Q_INIT_RESOURCE(advanced);
}

AdvancedDialog::AdvancedDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::AdvancedDialog)
    , m_value(FieldCount, 0)
{
    // A function-local static is initialised only once, so only the first dialog constructed
    // registers the resources.
    static const bool registered = (registerAdvancedResources(), true);
    Q_UNUSED(registered);
    // The form's widgets must exist before the combo boxes are filled and the switch pictures set.
    ui->setupUi(this);
    fillComboBoxes();
    // Both switch flags start true, so the buttons first show the on picture, even though m_value
    // holds 0 until the first confirmation.
    showSwitch(ui->preheatFesSwitch_Btn, m_preheatFesOn);
    showSwitch(ui->skipPassive_Btn, m_skipPassiveOn);
}

AdvancedDialog::~AdvancedDialog() = default;

void AdvancedDialog::retranslateForm()
{
    ui->retranslateUi(this);
}

void AdvancedDialog::fillComboBoxes()
{
    for (const ValueRange &range : Ranges) {
        QComboBox *box = comboBoxFor(range.field);
        // A descending range counts down. For SpeedLimit (-1 to -50) the step is -1 and the loop
        // stops at -51, giving 50 items from -1 to -50. PositiveFControlSpeed (5 to 60) gives 56
        // items.
        const int step = range.last >= range.first ? 1 : -1;
        // The test is != rather than <=, so the same loop serves both directions and always
        // includes last.
        for (int value = range.first; value != range.last + step; value += step)
            box->addItem(QString::number(value));
        // Each box starts on its range's first value, for example -1 for SpeedLimit.
        box->setCurrentIndex(0);
    }
}

QComboBox *AdvancedDialog::comboBoxFor(Field field) const
{
    // Returns null for the two switch fields and for FieldCount, and callers skip those.
    switch (field) {
    case PreheatContinueTime: return ui->preheatContinueTime_ComboBox;
    case PreheatAContinueTime: return ui->preheatAContinueTime_ComboBox;
    case PreheatCompensate: return ui->preheatCompensate_ComboBox;
    case PreheatMaxPower: return ui->preheatMaxPower_ComboBox;
    case TransitionalFesRise: return ui->transitionalFesRise_ComboBox;
    case PositiveFChiXuTime: return ui->positiveFChiXuTime_ComboBox;
    case PositiveFControlSpeed: return ui->positiveFControlSpeed_ComboBox;
    case PositiveBChiXuTime: return ui->positiveBChiXuTime_ComboBox;
    case PositiveBSpeedCompensate: return ui->positiveBSpeedCompensate_ComboBox;
    case PositiveBResistance: return ui->positiveBresistance_ComboBox;
    case TimeLimit: return ui->timeLimit_ComboBox;
    case SpeedLimit: return ui->speedLimit_ComboBox;
    case NegativeSpeedCompensate: return ui->negativeSpeedCompensate_ComboBox;
    case TiredContinueTime: return ui->tiredContinueTime_ComboBox;
    case TiredSpeedCompensate: return ui->tiredSpeedCompensate_ComboBox;
    case PreheatFesSwitch:
    case SkipPassive:
    case FieldCount:
        break;
    }
    return nullptr;
}

void AdvancedDialog::showSwitch(QPushButton *button, bool on)
{
    button->setIcon(QIcon(QString::fromLatin1(on ? SwitchOnPicture : SwitchOffPicture)));
}

void AdvancedDialog::on_confirm_Btn_clicked()
{
    // Walks every Field index. Fields without a combo box are skipped here and filled from the
    // switch flags below.
    for (int field = 0; field < FieldCount; ++field) {
        if (const QComboBox *box = comboBoxFor(static_cast<Field>(field)))
            m_value[field] = box->currentText().toInt();
    }
    // Switches are stored as 1 or 0 in their own Field slots, so the record keeps the
    // enumeration's order.
    m_value[PreheatFesSwitch] = m_preheatFesOn ? 1 : 0;
    m_value[SkipPassive] = m_skipPassiveOn ? 1 : 0;
    finishWith(ResultConfirm);
}

void AdvancedDialog::on_cancel_Btn_clicked()
{
    finishWith(ResultCancel);
}

void AdvancedDialog::on_skipPassive_Btn_clicked()
{
    // The flag persists across openings and is written to m_value only on confirm. Cancelling
    // after a toggle therefore keeps the old record, but the next opening shows the toggled
    // switch.
    m_skipPassiveOn = !m_skipPassiveOn;
    showSwitch(ui->skipPassive_Btn, m_skipPassiveOn);
}

void AdvancedDialog::on_preheatFesSwitch_Btn_clicked()
{
    m_preheatFesOn = !m_preheatFesOn;
    showSwitch(ui->preheatFesSwitch_Btn, m_preheatFesOn);
}

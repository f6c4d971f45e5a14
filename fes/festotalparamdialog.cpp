/*
 * A slider prompt for one integer. The caller sets the title, unit, range and starting value, then
 * reads getValue once the dialog finishes. The value label follows the slider. Confirming copies
 * the label's number into m_value, while cancelling leaves m_value as setValue stored it.
 */
#include "fes/festotalparamdialog.h"
#include "ui_festotalparamdialog.h"

FesTotalParamDialog::FesTotalParamDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::FesTotalParamDialog)
{
    ui->setupUi(this);
}

FesTotalParamDialog::~FesTotalParamDialog() = default;

void FesTotalParamDialog::setTitleAndUnit(const QString &title, const QString &unit)
{
    ui->title_Label->setText(title);
    ui->unit_Label->setText(unit);
}

void FesTotalParamDialog::setRange(int min, int max)
{
    ui->slider->setRange(min, max);
}

void FesTotalParamDialog::setValue(int value)
{
    ui->slider->setValue(value);
    // Reads the slider back because the slider clamps to its range, so call setRange first; with
    // range 0-100, a value of 120 shows as 100.
    ui->value_Label->setNum(ui->slider->value());
    m_value = value;
}

void FesTotalParamDialog::on_cancel_Btn_clicked()
{
    finishWith(ResultCancel);
}

void FesTotalParamDialog::on_confirm_Btn_clicked()
{
    m_value = ui->value_Label->text().toInt();
    finishWith(ResultConfirm);
}

void FesTotalParamDialog::on_minus_Btn_clicked()
{
    // The slider clamps at its ends, so minus at the minimum changes neither the value nor the
    // label.
    ui->slider->setValue(ui->slider->value() - 1);
}

void FesTotalParamDialog::on_plus_Btn_clicked()
{
    ui->slider->setValue(ui->slider->value() + 1);
}

void FesTotalParamDialog::on_slider_valueChanged(int value)
{
    ui->value_Label->setNum(value);
}

// The title and unit are the caller's; the language change keeps them.
void FesTotalParamDialog::retranslateForm()
{
    const QString title = ui->title_Label->text();
    const QString unit = ui->unit_Label->text();
    const QString value = ui->value_Label->text();
    ui->retranslateUi(this);
    setTitleAndUnit(title, unit);
    ui->value_Label->setText(value);
}
